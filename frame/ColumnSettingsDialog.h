#pragma once
#include "FormBase.h"
#include "LayoutStore.h"

class QFrame;
class QPushButton;
class QTableWidget;

// "界面设置": the operator edits a layout's titles, visibility, widths and
// order. Nothing is stored until 确定; 取消, Esc and the close box store nothing.
class TFrmSetInterface : public TFrmBaseD {
    Q_OBJECT
public:
    TFrmSetInterface(const QString &layoutCode, QWidget *parent = nullptr);

    QFrame *Panel1 = nullptr;
    QTableWidget *DBGridEh1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // The rows as the operator left them.
    QList<LayoutColumn> editedRows() const;

protected:
    void InitForm() override;

private:
    void BitBtn1Click();

    QString m_layoutCode;
    QList<LayoutColumn> m_rows;
};

// Shows the column settings of a layout; true when the operator confirmed
// them (they are then stored).
bool ShowSetInterface(const QString &layoutCode);
