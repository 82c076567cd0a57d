// The data grid's title menu and what it reaches: the column dialog, the
// locate box, marking every record, and the chart.
#include "ZKDBGrid.h"
#include "ZKDBGridChart.h"
#include "ZKDBGridDlg.h"
#include "ZKFindEdit.h"
#include "ZKGridExport.h"
#include "zk/controls/ZKPopupMenu.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

namespace {

struct TitleMenuEntry {
    int tag;
    const char16_t *caption;
};

// In display order; the separators have tags too, as entries of the menu.
constexpr TitleMenuEntry kTitleMenu[] = {
    {0, u"输入及显示控制"},
    {1, u"数据转入转出"},
    {2, u"数据定位"},
    {3, u"全部选定"},
    {4, u"清除所选"},
    {10, u"-"},
    {5, u"保存设置"},
    {6, u"恢复设置"},
    {7, u"-"},
    {8, u"数据输出"},
    {9, u"数据图表"},
};

} // namespace

void TZKDBGrid::ShowTitleMenu(const QPoint &globalPos)
{
    m_titleMenu->clear();
    for (const TitleMenuEntry &entry : kTitleMenu) {
        const QString caption = QString::fromUtf16(entry.caption);
        QAction *action = caption == QLatin1String("-") ? m_titleMenu->addSeparator() : m_titleMenu->addAction(caption);
        action->setData(entry.tag);
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this, [this, tag = entry.tag] { TitleMenuClick(tag); });
    }
    m_titleMenu->popup(globalPos);
}

void TZKDBGrid::CornerRightClicked(const QPoint &globalPos)
{
    ShowTitleMenu(globalPos);
}

void TZKDBGrid::TitleMenuClick(int tag)
{
    switch (tag) {
    case 0:
    case 1:
        ShowDBGridDlg(*this, tag);
        break;
    case 2: {
        QKeyEvent find(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06"));
        KeyDown(find);
        break;
    }
    case 3:
        SelectAll();
        break;
    case 4:
        m_selected.Clear();
        m_selecting = false;
        viewport()->update();
        verticalHeader()->viewport()->update();
        break;
    case 5:
        DoSaveTitleClick();
        break;
    case 8:
        ShowGridExport(*this);
        break;
    case 9:
        ShowGridChart(*this);
        break;
    default:
        // "恢复设置" restores nothing: the owner keeps the layouts.
        break;
    }
}

void TZKDBGrid::SelectAll()
{
    if (!linkActive() || m_dataSet->isEmpty())
        return;
    // The marks are record ids, so no record needs to be visited.
    for (int row = 0; row < m_dataSet->recordCount(); ++row)
        m_selected.Insert(m_dataSet->recordIdAt(row));
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void TZKDBGrid::ShowFindEdit()
{
    if (!linkActive() || m_dataSet->isEmpty() || !currentIndex().isValid()) {
        QApplication::beep();
        return;
    }
    if (!m_findEdit) {
        QWidget *host = parentWidget() ? parentWidget() : this;
        m_findEdit = new TFindEdit(*this, host);
    }
    m_findEdit->Open();
}

TFindEdit *TZKDBGrid::FindEdit() const
{
    return m_findEdit;
}
