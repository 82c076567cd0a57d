/*
 * Builds a two-page dialog that charts a grid's numeric columns with Qt Charts: a settings page
 * offering two ways to chart, and a result page holding one chart view. The constructor lays both
 * pages into a stacked widget, fills the three lists from the grid's visible columns and shows the
 * settings page. Each OK button rebuilds the series of the shared chart and switches to the result
 * page, whose back button returns to the settings. List entries are matched to grid columns by
 * title caption, and grid columns to dataset fields by field name.
 */
#include "ZKDBGridChart.h"

#include "ZKDBGrid.h"
#include "dataset/DataSetModel.h"
#include "prompt/Prompter.h"
#include "zk/controls/ZKGroupBox.h"
#include "zk/controls/ZKListBox.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

enum class ChartKind {
    None,
    Bar,
    Line,
    Pie
};

// Maps a chart-type combo text to a kind. The combos are editable, so typed text other than the
// three listed items gives None, and both OK handlers then draw nothing.
ChartKind KindOf(const QString &text)
{
    if (text == QStringLiteral("柱形"))
        return ChartKind::Bar;
    if (text == QStringLiteral("线形"))
        return ChartKind::Line;
    if (text == QStringLiteral("饼形"))
        return ChartKind::Pie;
    return ChartKind::None;
}

// Values are charted as money would be kept: to four decimal places.
double FourPlaces(double value)
{
    // Example: 12.345678 times 10000 is 123456.78, which std::round makes 123457, and dividing
    // back gives 12.3457; halves round away from zero.
    return std::round(value * 10000.0) / 10000.0;
}

// Makes an editable combo with the given items and starts it on text; being editable, its current
// text may later be something not in items.
QComboBox *Combo(const QStringList &items, const QString &text, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->addItems(items);
    combo->setEditable(true);
    combo->setCurrentText(text);
    return combo;
}

void Warn(const QString &text)
{
    prompt::info(text);
}

} // namespace

// m_chart has no parent here; it is handed to m_chartView when the result page is built, and
// QChartView takes ownership of its chart.
TFrmdbGridChart::TFrmdbGridChart(TZKDBGrid &grid, QWidget *parent)
    : QDialog(parent)
    , m_grid(grid)
    , m_notebook(new QStackedWidget(this))
    , m_chart(new QChart)
{
    setObjectName(QStringLiteral("FrmdbGridChart"));
    setWindowTitle(QStringLiteral("图形分析表"));
    resize(691, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_notebook);
    // The order of addWidget sets the page indices, settings 0 and result 1, which showPage and
    // PageIndex rely on.
    m_notebook->addWidget(buildSettingPage());
    m_notebook->addWidget(buildResultPage());
    // fill needs m_x, m_y and m_compared, which buildSettingPage creates, so it runs only after
    // both pages are built.
    fill();
    showPage(0);
}

QWidget *TFrmdbGridChart::buildSettingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Setting"));
    auto *layout = new QHBoxLayout(page);

    auto *methodOne = new TZKGroupBox(QStringLiteral("方式一 "), page);
    auto *one = new QGridLayout(methodOne);
    m_x = new TZKListBox(methodOne);
    m_x->setObjectName(QStringLiteral("lbx1X"));
    m_y = new TZKListBox(methodOne);
    m_y->setObjectName(QStringLiteral("lbx1Y"));
    // Y entries carry check boxes: BtnOK1Click draws a series for each checked entry, whatever is
    // selected.
    m_y->setListBoxStyle(TListBoxStyleFlag::lbsCheckBox);
    m_y->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_type1 = Combo(
        {QStringLiteral("柱形"), QStringLiteral("线形"), QStringLiteral("饼形")}, QStringLiteral("柱形"), methodOne);
    auto *ok1 = new QPushButton(QStringLiteral("确定"), methodOne);
    ok1->setObjectName(QStringLiteral("BtnOK1"));
    one->addWidget(new QLabel(QStringLiteral("X坐标"), methodOne), 0, 0);
    one->addWidget(new QLabel(QStringLiteral("Y坐标"), methodOne), 0, 1);
    one->addWidget(m_x, 1, 0);
    one->addWidget(m_y, 1, 1);
    one->addWidget(new QLabel(QStringLiteral("图表类型："), methodOne), 2, 0);
    one->addWidget(m_type1, 2, 1);
    one->addWidget(ok1, 3, 1);

    auto *methodTwo = new TZKGroupBox(QStringLiteral("方式二"), page);
    auto *two = new QGridLayout(methodTwo);
    m_compared = new TZKListBox(methodTwo);
    m_compared->setObjectName(QStringLiteral("lbxCurr"));
    m_compared->setListBoxStyle(TListBoxStyleFlag::lbsCheckBox);
    m_compared->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_type2 = Combo(
        {QStringLiteral("柱形"), QStringLiteral("线形"), QStringLiteral("饼形")}, QStringLiteral("饼形"), methodTwo);
    m_data = Combo({QStringLiteral("最后一行"), QStringLiteral("当前行"), QStringLiteral("合计")},
        QStringLiteral("最后一行"), methodTwo);
    auto *ok2 = new QPushButton(QStringLiteral("确定"), methodTwo);
    ok2->setObjectName(QStringLiteral("BtnOK2"));
    two->addWidget(new QLabel(QStringLiteral("当前比较字段"), methodTwo), 0, 0, 1, 2);
    two->addWidget(m_compared, 1, 0, 1, 2);
    two->addWidget(new QLabel(QStringLiteral("图表类型："), methodTwo), 2, 0);
    two->addWidget(m_type2, 2, 1);
    two->addWidget(new QLabel(QStringLiteral("数据："), methodTwo), 3, 0);
    two->addWidget(m_data, 3, 1);
    two->addWidget(ok2, 4, 1);

    // Rows as high as the column dialog's: a check box or a caption's "_"
    // fits in its row instead of touching the next one or being cut off.
    for (TZKListBox *list : {m_x, m_y, m_compared})
        list->setItemHeight(20);
    layout->addWidget(methodOne);
    layout->addWidget(methodTwo);
    connect(ok1, &QPushButton::clicked, this, &TFrmdbGridChart::BtnOK1Click);
    connect(ok2, &QPushButton::clicked, this, &TFrmdbGridChart::BtnOK2Click);
    return page;
}

QWidget *TFrmdbGridChart::buildResultPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Result"));
    auto *layout = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("取消退出"), page);
    close->setObjectName(QStringLiteral("BtnClose"));
    auto *print = new QPushButton(QStringLiteral("打印"), page);
    print->setObjectName(QStringLiteral("BtnPrint"));
    auto *back = new QPushButton(QStringLiteral("上一页"), page);
    back->setObjectName(QStringLiteral("SpeedButton1"));
    for (QPushButton *button : {close, print, back}) {
        button->setFlat(true);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    m_chart->setTitle(QStringLiteral("图形分析"));
    m_chart->legend()->setAlignment(Qt::AlignRight);
    // Starts the chart with an empty pie series, so the result page has a series before any OK;
    // each OK removes all series before adding its own.
    m_chart->addSeries(new QPieSeries);
    m_chartView = new QChartView(m_chart, page);
    m_chartView->setObjectName(QStringLiteral("dbchart"));
    layout->addWidget(m_chartView, 1);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(back, &QPushButton::clicked, this, [this] { showPage(0); });
    // Draws the chart view onto the printer through one painter; a cancelled print dialog prints
    // nothing.
    connect(print, &QPushButton::clicked, this, [this] {
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (Prompter::current().runModal(dialog) != QDialog::Accepted)
            return;
        QPainter painter(&printer);
        m_chartView->render(&painter);
    });
    return page;
}

void TFrmdbGridChart::fill()
{
    const data::DataSet *dataSet = m_grid.DataSource();
    const TZKDBGridColumns &columns = m_grid.Columns();
    // Hidden columns go into none of the lists. X takes every visible column; Y and the compared
    // list take only columns bound to a numeric field while a dataset is present, added to both in
    // the same order, so entry i of m_y and entry i of m_compared carry the same caption.
    for (int i = 0; i < columns.Count(); ++i) {
        const TZKColumn *column = columns.Items(i);
        if (!column->Visible)
            continue;
        m_x->addItem(column->Title.Caption);
        const data::Field *field = column->Field();
        if (dataSet && field && data::isNumeric(field->type)) {
            m_y->addItem(column->Title.Caption);
            m_compared->addItem(column->Title.Caption);
        }
    }
}

int TFrmdbGridChart::PageIndex() const
{
    return m_notebook->currentIndex();
}

void TFrmdbGridChart::showPage(int page)
{
    m_notebook->setCurrentIndex(page);
}

void TFrmdbGridChart::BtnOK1Click()
{
    // Only the X selection is read; with several entries selected, the last item of the returned
    // list supplies the labels.
    const QList<QListWidgetItem *> chosen = m_x->selectedItems();
    if (chosen.isEmpty()) {
        Warn(QStringLiteral("请设置X坐标字段"));
        return;
    }
    const TZKColumn *xColumn = ColumnByTitleCaption(m_grid, chosen.last()->text());
    // The page switch and the removal of old series come before Y is examined, so a run that draws
    // nothing leaves an empty chart on the result page.
    showPage(1);
    m_chart->removeAllSeries();
    data::DataSet *dataSet = m_grid.DataSource();
    // Gives -1 when the caption matches no column or there is no dataset; every label is then an
    // empty string.
    const int xField = xColumn && dataSet ? dataSet->fieldIndex(xColumn->FieldName) : -1;
    const ChartKind kind = KindOf(m_type1->currentText());
    int added = 0;
    for (int i = 0; i < m_y->count(); ++i) {
        if (!m_y->Checked(i))
            continue;
        // The caption is read from m_compared at the same index as the checked m_y entry, which
        // fill keeps equal.
        const QString caption = m_compared->item(i)->text();
        const TZKColumn *column = ColumnByTitleCaption(m_grid, caption);
        const int yField = column && dataSet ? dataSet->fieldIndex(column->FieldName) : -1;
        if (yField < 0)
            continue;
        if (kind == ChartKind::None)
            return;
        auto label
            = [&](int row) { return xField >= 0 ? data::DataSetModel::displayText(*dataSet, row, xField) : QString(); };
        auto value = [&](int row) { return FourPlaces(dataSet->valueAt(row, yField).toDouble()); };
        QAbstractSeries *series = nullptr;
        // Pie: one slice per record, labelled from the X field. Bars: one set named after the Y
        // column, one bar per record, with X unused. Line: the x value is the record number 0, 1,
        // 2 and so on.
        if (kind == ChartKind::Pie) {
            auto *pie = new QPieSeries;
            for (int row = 0; row < dataSet->recordCount(); ++row)
                pie->append(label(row), value(row));
            series = pie;
        } else if (kind == ChartKind::Bar) {
            auto *bars = new QBarSeries;
            auto *set = new QBarSet(caption);
            for (int row = 0; row < dataSet->recordCount(); ++row)
                set->append(value(row));
            bars->append(set);
            series = bars;
        } else {
            auto *line = new QLineSeries;
            for (int row = 0; row < dataSet->recordCount(); ++row)
                line->append(row, value(row));
            series = line;
        }
        series->setName(caption);
        m_chart->addSeries(series);
        ++added;
    }
    // added counts the series drawn; zero means no checked Y entry resolved to a dataset field.
    if (added == 0)
        Warn(QStringLiteral("请设置Y坐标字段"));
}

// field is a dataset field index, and the cbxData text picks how it is reduced. With records
// holding 1.5, 2 and 3.25, the last-row choice gives 3.25 and the current-row choice gives the
// record the dataset stands on. An empty dataset gives 0 for the last row, and typed text matching
// none of the three choices gives 0.
double TFrmdbGridChart::comparedValue(int field) const
{
    data::DataSet *dataSet = m_grid.DataSource();
    const QString how = m_data->currentText();
    if (how == QStringLiteral("最后一行"))
        return dataSet->isEmpty() ? 0 : FourPlaces(dataSet->valueAt(dataSet->recordCount() - 1, field).toDouble());
    if (how == QStringLiteral("当前行"))
        return FourPlaces(dataSet->value(field).toDouble());
    if (how == QStringLiteral("合计"))
        return FourPlaces(dataSet->sum(field));
    return 0;
}

void TFrmdbGridChart::BtnOK2Click()
{
    // The type is checked before anything changes, so an unknown type leaves both the page and the
    // chart as they are.
    const ChartKind kind = KindOf(m_type2->currentText());
    if (kind == ChartKind::None)
        return;
    // A selection is needed to go on, but the values come only from checked entries; with entries
    // selected and none checked, the chart is cleared and gets a series with no points.
    if (m_compared->selectedItems().isEmpty()) {
        Warn(QStringLiteral("请选择比较字段"));
        return;
    }
    data::DataSet *dataSet = m_grid.DataSource();
    QList<QPair<QString, double>> points;
    for (int i = 0; i < m_compared->count(); ++i) {
        if (!m_compared->Checked(i))
            continue;
        const QString caption = m_compared->item(i)->text();
        const TZKColumn *column = ColumnByTitleCaption(m_grid, caption);
        const int field = column && dataSet ? dataSet->fieldIndex(column->FieldName) : -1;
        if (field >= 0)
            points << qMakePair(caption, comparedValue(field));
    }
    QAbstractSeries *series = nullptr;
    // Pie: one slice per column. Bars: one single-value set per column, all in one series, so each
    // column has its own legend entry. Line: x is the column's position in points.
    if (kind == ChartKind::Pie) {
        auto *pie = new QPieSeries;
        for (const auto &[caption, value] : std::as_const(points))
            pie->append(caption, value);
        series = pie;
    } else if (kind == ChartKind::Bar) {
        auto *bars = new QBarSeries;
        for (const auto &[caption, value] : std::as_const(points)) {
            auto *set = new QBarSet(caption);
            set->append(value);
            bars->append(set);
        }
        series = bars;
    } else {
        auto *line = new QLineSeries;
        for (int i = 0; i < points.size(); ++i)
            line->append(i, points.at(i).second);
        series = line;
    }
    showPage(1);
    m_chart->removeAllSeries();
    m_chart->addSeries(series);
}

void ShowGridChart(TZKDBGrid &grid)
{
    // The dialog lives on the stack for the modal run and is destroyed when it returns; it is
    // parented to the grid's window.
    TFrmdbGridChart dialog(grid, grid.window());
    Prompter::current().runModal(dialog);
}
