/*
 * Builds a fixed-size dialog that sets which of a grid's columns are shown and which take the
 * cursor. The left list shows every column, checked when it is visible; the right list shows every
 * column unchecked. Both lists are filled in the grid's column order, so entry i stands for column
 * i, and Apply relies on that when it writes the checks back. ShowDBGridDlg runs the dialog
 * modally and calls Apply only when OK closed it.
 */
#include "ZKDBGridDlg.h"

#include "ZKDBGrid.h"
#include "prompt/Prompter.h"
#include "zk/controls/ZKBitBtn.h"
#include "zk/controls/ZKLabel.h"
#include "zk/controls/ZKListBox.h"
#include "zk/controls/ZKPopupMenu.h"

#include <QApplication>
#include <QFrame>
#include <QStyle>

namespace {

// The pictures of the list entries: a column (0), and a cursor stop (3).
QList<QPixmap> EntryPictures()
{
    // Entries 1 and 2 fill the places between the column picture 0 and the cursor-stop picture 3,
    // so setImageIndex can use those indices.
    QList<QPixmap> pictures;
    const QStyle *style = QApplication::style();
    pictures << style->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16)
             << style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16)
             << style->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16)
             << style->standardIcon(QStyle::SP_ArrowRight).pixmap(16, 16);
    return pictures;
}

const QString kListHint = QStringLiteral(
    "通过此功能，您可以设定那些数据显示，那些数据不显示.并可以设定输入时光标只在您选定的列上来回跳动。");

} // namespace

TFrmDBGridDlg::TFrmDBGridDlg(TZKDBGrid &grid, int mode, QWidget *parent)
    : QDialog(parent)
    , m_grid(grid)
    , m_mode(mode)
    , m_columns(new TZKListBox(this))
    , m_tabStops(new TZKListBox(this))
    , m_columnMenu(new TZKPopupMenu(this))
{
    setObjectName(QStringLiteral("FrmDBGridDlg"));
    setWindowTitle(QStringLiteral("数据编辑框参数设定"));
    setWindowFlags(
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(344, 301);

    auto *columnsLabel = new TZKLabel(QStringLiteral("显示字段设定："), this);
    columnsLabel->setGeometry(8, 8, 152, 16);
    auto *tabStopLabel = new TZKLabel(QStringLiteral("列跳转设定："), this);
    tabStopLabel->setGeometry(176, 8, 159, 16);

    const QList<QPixmap> pictures = EntryPictures();
    // Both lists get the same style, pictures, row height and hint; only their names and geometry
    // differ.
    const struct {
        TZKListBox *list;
        const char *name;
        QRect bounds;
    } lists[]
        = {{m_columns, "LbxColumns", QRect(8, 26, 152, 231)}, {m_tabStops, "LbxTabStop", QRect(176, 26, 159, 230)}};
    for (const auto &entry : lists) {
        entry.list->setObjectName(QLatin1String(entry.name));
        entry.list->setGeometry(entry.bounds);
        entry.list->setListBoxStyle(TListBoxStyleFlag::lbsCheckBox | TListBoxStyleFlag::lbsBitmap);
        entry.list->setImageList(pictures);
        entry.list->setItemHeight(20);
        entry.list->setToolTip(kListHint);
    }

    m_columnMenu->setObjectName(QStringLiteral("PMColumn"));
    m_columnMenu->addAction(QStringLiteral("全部选定"), this, [this] {
        for (int i = 0; i < m_columns->count(); ++i)
            m_columns->setChecked(i, true);
    });
    m_columnMenu->addAction(QStringLiteral("设为默认值"), this, &TFrmDBGridDlg::checkColumnEntries);
    m_columnMenu->addSeparator();
    m_columnMenu->addAction(QStringLiteral("清除所选列表"), this, [this] {
        for (int i = 0; i < m_columns->count(); ++i)
            m_columns->setChecked(i, false);
    });
    m_columns->setContextMenuPolicy(Qt::CustomContextMenu);
    // The context-menu position arrives in the list's viewport coordinates, so it is mapped from
    // the viewport to open the menu under the cursor.
    connect(m_columns, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { m_columnMenu->popup(m_columns->viewport()->mapToGlobal(at)); });

    auto *bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(8, 263, 328, 2);
    auto *ok = new TZKBitBtn(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setGeometry(176, 270, 75, 25);
    auto *cancel = new TZKBitBtn(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BtnCancel"));
    cancel->setGeometry(260, 270, 75, 25);
    // m_okPressed is set only here; Cancel or the window's close button leaves it false.
    connect(ok, &QAbstractButton::clicked, this, [this] {
        m_okPressed = true;
        accept();
    });
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    fill();
}

void TFrmDBGridDlg::fill()
{
    const TZKDBGridColumns &columns = m_grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const QString caption = columns.Items(i)->Title.Caption;
        m_columns->addItem(caption);
        m_columns->setImageIndex(i, 0);
        m_tabStops->addItem(caption);
        m_tabStops->setImageIndex(i, 3);
        m_tabStops->setChecked(i, false);
        m_columns->setChecked(i, false);
    }
    // A second pass checks the visible columns by caption. With two columns of the same caption,
    // the first item findItems returns is checked, whichever of them is visible.
    for (int i = 0; i < columns.Count(); ++i) {
        if (!columns.Items(i)->Visible)
            continue;
        const auto found = m_columns->findItems(columns.Items(i)->Title.Caption, Qt::MatchExactly);
        if (!found.isEmpty())
            m_columns->setChecked(m_columns->row(found.first()), true);
    }
}

void TFrmDBGridDlg::checkColumnEntries()
{
    const TZKDBGridColumns &columns = m_grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        // Every entry was added from a column caption, so this checks each entry whose caption
        // still matches a column.
        const auto found = m_columns->findItems(columns.Items(i)->Title.Caption, Qt::MatchExactly);
        if (!found.isEmpty())
            m_columns->setChecked(m_columns->row(found.first()), true);
    }
}

void TFrmDBGridDlg::Apply()
{
    // Window painting is held off during the change and afterwards set back to its previous state,
    // not simply turned on.
    QWidget *owner = m_grid.window();
    const bool updating = owner->updatesEnabled();
    owner->setUpdatesEnabled(false);
    TZKDBGridColumns &columns = m_grid.Columns();
    bool anyTabStop = false;
    // With no tab stop checked, every column takes the cursor; with any checked, only the checked
    // ones do. The i < count tests cover columns beyond the lists, which become hidden.
    for (int i = 0; i < m_tabStops->count(); ++i)
        anyTabStop = anyTabStop || m_tabStops->Checked(i);
    for (int i = 0; i < columns.Count(); ++i) {
        TZKColumn *column = columns.Items(i);
        column->Visible = i < m_columns->count() && m_columns->Checked(i);
        column->TabStop = !anyTabStop || (i < m_tabStops->count() && m_tabStops->Checked(i));
    }
    // Changed and SetColumnAttributes run once, after every column has been set.
    columns.Changed();
    m_grid.SetColumnAttributes();
    owner->setUpdatesEnabled(updating);
}

void ShowDBGridDlg(TZKDBGrid &grid, int mode)
{
    TFrmDBGridDlg dialog(grid, mode, grid.window());
    // A runModal result above 0 means the dialog was accepted, and OkPressed confirms that the OK
    // button closed it.
    if (Prompter::current().runModal(dialog) > 0 && dialog.OkPressed())
        dialog.Apply();
}
