#pragma once
#include "frame/FormBase.h"
#include "zk/data/ZKADOQuery.h"

class TZKDBGrid;

// The item picker ("请选择品种"): the items whose name matched; Enter or a
// double click takes the current one.
class TFrmSelectItemName : public TFrmDlgBase {
    Q_OBJECT
public:
    explicit TFrmSelectItemName(const db::Connection &connection, QWidget *parent = nullptr);

    TZKADOQuery Items;
    TZKDBGrid *DBGrid;

    // The code ("编号") of the chosen item; empty until one is chosen.
    const QString &ChosenCode() const { return m_chosen; }
    // Takes the current item and closes.
    void Choose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_chosen;
};
