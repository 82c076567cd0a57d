/*
 * Edits the stored column layout named by a layout code in a four-column table: title, a
 * visibility check box, width and order. InitForm loads the layout's columns from GridLayoutStore
 * into m_rows and fills one table row for each. editedRows copies m_rows and overwrites those four
 * values from the table by row index, so any other field of a column passes through unchanged. 确定
 * saves the edited rows and then accepts, and ShowSetInterface reports whether that happened.
 */
#include "ColumnSettingsDialog.h"

#include "DataModule.h"
#include "prompt/Prompter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The table's column indexes, in the order of the header labels set in the constructor.
enum Column {
    kTitle,
    kVisible,
    kWidth,
    kOrder
};

const QColor kFixedColor(157, 231, 255);

// The value is stored under EditRole as an int, so the cell edits as a number and reads back with
// toInt.
QTableWidgetItem *numberItem(int value)
{
    auto *item = new QTableWidgetItem;
    item->setData(Qt::EditRole, value);
    return item;
}

} // namespace

TFrmSetInterface::TFrmSetInterface(const QString &layoutCode, QWidget *parent)
    : TFrmBaseD(parent)
    , m_layoutCode(layoutCode)
{
    setObjectName(QStringLiteral("FrmSetInterface"));
    setWindowTitle(QStringLiteral("界面设置"));
    resize(380, 420);

    Panel1 = MakeNamed<QFrame>(QStringLiteral("Panel1"), this);
    DBGridEh1 = MakeNamed<QTableWidget>(QStringLiteral("DBGridEh1"), 0, 4, Panel1);
    DBGridEh1->setHorizontalHeaderLabels(
        {QStringLiteral("列名"), QStringLiteral("显示否"), QStringLiteral("列宽"), QStringLiteral("列序")});
    DBGridEh1->setColumnWidth(kTitle, 92);
    DBGridEh1->setColumnWidth(kVisible, 66);
    DBGridEh1->setColumnWidth(kWidth, 71);
    DBGridEh1->verticalHeader()->setVisible(false);
    DBGridEh1->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }").arg(kFixedColor.name()));
    auto *note = new QLabel(QStringLiteral("注意:以上各列允许修改!"), Panel1);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->addWidget(DBGridEh1);
    panelLayout->addWidget(note);

    BitBtn1 = MakeNamed<QPushButton>(QStringLiteral("BitBtn1"), QStringLiteral("确定"), this);
    BitBtn2 = MakeNamed<QPushButton>(QStringLiteral("BitBtn2"), QStringLiteral("取消"), this);
    auto *buttons = ButtonRow({BitBtn1, BitBtn2});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Panel1, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TFrmSetInterface::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    SetCancelButton(BitBtn2);
}

void TFrmSetInterface::InitForm()
{
    TFrmBaseD::InitForm();
    ColourBackground(this, kDialogColour);
    ColourBackground(Panel1, kDialogColour);
    // The table is rebuilt from the store on every InitForm. m_rows keeps the loaded columns for
    // editedRows to start from.
    m_rows = GridLayoutStore(DMData->ADOConnection1()).columns(m_layoutCode, false);
    DBGridEh1->setRowCount(int(m_rows.size()));
    for (int row = 0; row < m_rows.size(); ++row) {
        const LayoutColumn &column = m_rows.at(row);
        DBGridEh1->setItem(row, kTitle, new QTableWidgetItem(column.title));
        auto *visible = new QTableWidgetItem;
        // ItemIsEditable is left out, so this cell changes only through its check box and has no
        // text to type.
        visible->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        visible->setCheckState(column.visible ? Qt::Checked : Qt::Unchecked);
        DBGridEh1->setItem(row, kVisible, visible);
        DBGridEh1->setItem(row, kWidth, numberItem(column.width));
        DBGridEh1->setItem(row, kOrder, numberItem(column.order));
    }
    if (!m_rows.isEmpty())
        DBGridEh1->setCurrentCell(0, kTitle);
}

QList<LayoutColumn> TFrmSetInterface::editedRows() const
{
    QList<LayoutColumn> rows = m_rows;
    // Rows are matched to m_rows by index, so the table must keep the row count and order that
    // InitForm gave it.
    for (int row = 0; row < rows.size(); ++row) {
        LayoutColumn &column = rows[row];
        // Titles keep the column's declared length.
        column.title = DBGridEh1->item(row, kTitle)->text().left(20);
        column.visible = DBGridEh1->item(row, kVisible)->checkState() == Qt::Checked;
        column.width = DBGridEh1->item(row, kWidth)->data(Qt::EditRole).toInt();
        column.order = DBGridEh1->item(row, kOrder)->data(Qt::EditRole).toInt();
    }
    return rows;
}

void TFrmSetInterface::BitBtn1Click()
{
    // A save that fails throws past accept(): the error is reported and the
    // dialog stays open with the operator's edits.
    GridLayoutStore(DMData->ADOConnection1()).saveRows(editedRows());
    // accept() is reached only after saveRows returns, so an accepted dialog means the rows are
    // stored.
    accept();
}

bool ShowSetInterface(const QString &layoutCode)
{
    TFrmSetInterface dialog(layoutCode);
    // Returns true only when BitBtn1Click saved and accepted. A failed save leaves the dialog
    // open, so false comes from 取消, Esc or closing.
    return Prompter::current().runModal(dialog) == QDialog::Accepted;
}
