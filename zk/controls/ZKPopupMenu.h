#pragma once
#include <QMenu>

// A popup menu that rolls out from top to bottom when it opens (where the
// desktop animates menus at all). Its captions keep the hot keys written in
// them; none is added.
class TZKPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TZKPopupMenu(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rollOut(int shownHeight);
};
