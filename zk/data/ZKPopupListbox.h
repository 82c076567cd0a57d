#pragma once
#include <QElapsedTimer>
#include <QListWidget>

// The drop-down pick list of a grid cell: a borderless list beside its
// editor that never takes the focus (the editor hands it the keys) and looks
// up the first item beginning with what was typed. The typed text starts
// anew after two seconds without typing, and on Backspace or Esc; it keeps
// at most 32 characters.
class TPopupListbox : public QListWidget {
    Q_OBJECT
public:
    explicit TPopupListbox(QWidget *parent = nullptr);

    const QString &SearchText() const { return m_searchText; }

Q_SIGNALS:
    // An item was clicked: the editor takes it and closes the list.
    void ItemChosen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_searchText;
    QElapsedTimer m_sinceTyped;
};
