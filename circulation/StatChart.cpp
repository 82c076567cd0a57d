#include "StatChart.h"

#include "dataset/DataSet.h"
#include "dataset/DataSetModel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

QToolButton *MakeTypeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = MakeNamed<QToolButton>(name, parent);
    button->setText(caption);
    button->setAutoRaise(true);
    return button;
}

// Room round the legend's entries and between its lines, in pixels.
constexpr int kLegendMargin = 8;
constexpr int kLegendLineSpacing = 4;

QString Share(double value, double total)
{
    return QString::number(total == 0 ? 0.0 : value * 100.0 / total, 'f', 1) + QLatin1Char('%');
}

// The colour of slice index of count. The chart's theme shades one colour
// from slice to slice; here each slice has a hue of its own, spread evenly
// round the circle and dealt out about a third of it apart, so that
// neighbouring slices (the last and the first too) are told apart however
// many classes there are.
QColor SliceColour(int index, int count)
{
    int step = std::max(1, int(std::lround(count / 3.0)));
    while (step > 1 && std::gcd(step, count) != 1)
        --step;
    const int hue = int(qint64(index) * step % count * 360 / count);
    return QColor::fromHsv(hue, index % 2 == 0 ? 200 : 150, index % 3 == 0 ? 230 : 200);
}

// A count axis from 0 to at least top whose ticks fall on whole numbers:
// steps of 1, 2, 5, 10, 20, 50 … with at most ten of them.
void SetCountRange(QValueAxis &axis, double top)
{
    double step = 1;
    for (int i = 0; top / step > 10; ++i)
        step *= i % 3 == 1 ? 2.5 : 2;
    const double end = std::max(1.0, std::ceil(top / step)) * step;
    axis.setRange(0, end);
    axis.setTickCount(int(std::lround(end / step)) + 1);
    axis.setLabelFormat(QStringLiteral("%d"));
}

} // namespace

TFrmBaseChart::TFrmBaseChart(
    data::DataSet *dataSet, const QString &labelField, const QString &valueField, QWidget *parent)
    : TFrmBaseD(parent)
    , m_dataSet(dataSet)
    , m_labelField(labelField)
    , m_valueField(valueField)
{
    setObjectName(QStringLiteral("FrmBaseChart"));
    setWindowTitle(QStringLiteral("统计图"));
    resize(720, 520);
    DBChart = new QChart;
    DBChart->setTitle(QStringLiteral("统计图"));
    // The chart's own legend lists its entries in one column, and those
    // that do not fit below the chart are cut off (a period without loans
    // names every class): the window's legend takes more columns instead.
    DBChart->legend()->hide();
    // The room for the marks is known once the chart is laid out, and
    // changes with the window's size.
    connect(DBChart, &QChart::plotAreaChanged, this, &TFrmBaseChart::FitLabels);
    ChartView = MakeNamed<QChartView>(QStringLiteral("DBChart"), DBChart, this);
    ChartView->setRenderHint(QPainter::Antialiasing);
    SbtType1 = MakeTypeButton(QStringLiteral("SbtType1"), QStringLiteral("饼形"), this);
    SbtType2 = MakeTypeButton(QStringLiteral("SbtType2"), QStringLiteral("柱形"), this);
    SbtType3 = MakeTypeButton(QStringLiteral("SbtType3"), QStringLiteral("线形"), this);
    CmbItem = MakeNamed<QComboBox>(QStringLiteral("CmbItem"), this);
    BtExit = MakeButton(this, QStringLiteral("BtExit"), QStringLiteral("退出(&E)"));
    Legend = MakeNamed<QWidget>(QStringLiteral("Legend"), this);
    ColourBackground(Legend, Qt::white);
    auto *legendLayout = new QVBoxLayout(Legend);
    legendLayout->setContentsMargins(kLegendMargin, kLegendMargin, kLegendMargin, kLegendMargin);
    Legend->hide();

    auto *bar = new QHBoxLayout;
    for (QWidget *widget :
        {static_cast<QWidget *>(SbtType1), static_cast<QWidget *>(SbtType2), static_cast<QWidget *>(SbtType3),
            static_cast<QWidget *>(new QLabel(QStringLiteral("统计项目："), this)), static_cast<QWidget *>(CmbItem)})
        bar->addWidget(widget);
    bar->addStretch();
    bar->addWidget(BtExit);
    auto *chartRow = new QHBoxLayout;
    chartRow->setSpacing(0);
    chartRow->addWidget(ChartView, 1);
    chartRow->addWidget(Legend);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(chartRow, 1);

    connect(SbtType1, &QToolButton::clicked, this, [this] { Draw(Kind::Pie); });
    connect(SbtType2, &QToolButton::clicked, this, [this] { Draw(Kind::Bar); });
    connect(SbtType3, &QToolButton::clicked, this, [this] { Draw(Kind::Line); });
    connect(BtExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmBaseChart::InitForm()
{
    TFrmBaseD::InitForm();
    Draw(m_kind);
}

void TFrmBaseChart::setValueField(const QString &field)
{
    m_valueField = field;
    Draw(m_kind);
}

QList<QPair<QString, double>> TFrmBaseChart::Points() const
{
    QList<QPair<QString, double>> points;
    const int label = m_dataSet->fieldIndex(m_labelField);
    const int value = m_dataSet->fieldIndex(m_valueField);
    if (label < 0 || value < 0)
        return points;
    for (int row = 0; row < m_dataSet->recordCount(); ++row)
        points.append(
            {data::DataSetModel::displayText(*m_dataSet, row, label), m_dataSet->valueAt(row, value).toDouble()});
    return points;
}

void TFrmBaseChart::Draw(Kind kind)
{
    m_kind = kind;
    DBChart->removeAllSeries();
    for (QAbstractAxis *axis : DBChart->axes()) {
        DBChart->removeAxis(axis);
        delete axis;
    }
    const QList<QPair<QString, double>> points = Points();
    if (kind == Kind::Pie) {
        double total = 0;
        for (const auto &point : points)
            total += point.second;
        auto *pie = new QPieSeries;
        for (const auto &point : points)
            pie->append(point.first + QLatin1Char(' ') + Share(point.second, total), point.second);
        DBChart->addSeries(pie);
        const QList<QPieSlice *> slices = pie->slices();
        for (qsizetype i = 0; i < slices.size(); ++i) {
            // Set after the series joined the chart, whose theme colours it.
            slices.at(i)->setColor(SliceColour(int(i), int(slices.size())));
        }
        FitLabels();
        return;
    }
    // One series: a legend would name only the counted figure.
    showLegend({});
    // Bars and lines are labelled by the class codes alone, which fit under
    // a bar where a code with its share would be cut to "...".
    auto *categories = new QBarCategoryAxis;
    for (const auto &point : points)
        categories->append(point.first);
    auto *values = new QValueAxis;
    DBChart->addAxis(categories, Qt::AlignBottom);
    DBChart->addAxis(values, Qt::AlignLeft);
    QAbstractSeries *series = nullptr;
    if (kind == Kind::Bar) {
        auto *set = new QBarSet(m_valueField);
        for (const auto &point : points)
            set->append(point.second);
        auto *bars = new QBarSeries;
        bars->append(set);
        series = bars;
    } else {
        auto *line = new QLineSeries;
        for (qsizetype i = 0; i < points.size(); ++i)
            line->append(double(i), points.at(i).second);
        series = line;
    }
    DBChart->addSeries(series);
    series->attachAxis(categories);
    series->attachAxis(values);
    double top = 0;
    for (const auto &point : points)
        top = std::max(top, point.second);
    SetCountRange(*values, top);
    FitLabels();
}

void TFrmBaseChart::FitLabels()
{
    const QList<QAbstractSeries *> series = DBChart->series();
    if (series.isEmpty())
        return;
    if (auto *pie = qobject_cast<QPieSeries *>(series.first())) {
        fitSliceLabels(*pie);
        return;
    }
    for (QAbstractAxis *axis : DBChart->axes(Qt::Horizontal)) {
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            fitCategoryLabels(*categories);
    }
}

void TFrmBaseChart::fitSliceLabels(QPieSeries &pie)
{
    // A slice's label stands outside the pie at the end of its arm, which
    // goes out from the middle of the slice's edge (angles run clockwise
    // from twelve o'clock) and turns level: on the right half the text runs
    // on to the right, on the left half it ends at the arm. The larger slices
    // are served first; a label that would meet another or leave the plot
    // area is not drawn, and the legend names its slice instead.
    const QRectF area = DBChart->plotArea();
    const double radius = pie.pieSize() * std::min(area.width(), area.height()) / 2;
    const QPointF centre(area.left() + area.width() * pie.horizontalPosition(),
        area.top() + area.height() * pie.verticalPosition());
    QList<QPieSlice *> slices = pie.slices();
    std::stable_sort(slices.begin(), slices.end(), [](const QPieSlice *a, const QPieSlice *b) {
        return a->value() > b->value();
    });
    QList<QRectF> taken;
    for (QPieSlice *slice : std::as_const(slices)) {
        const QFontMetricsF metrics(slice->labelFont());
        const double middle = slice->startAngle() + slice->angleSpan() / 2;
        const double turn = qDegreesToRadians(middle);
        const QPointF armEnd
            = centre + QPointF(std::sin(turn), -std::cos(turn)) * (radius * (1 + slice->labelArmLengthFactor()));
        const QSizeF text = metrics.size(0, slice->label());
        QRectF label(QPointF(), text);
        label.moveBottomLeft(std::fmod(middle, 360.0) < 180 ? armEnd : armEnd - QPointF(text.width(), 0));
        label.adjust(-3, -3, 3, 3);
        const bool room = slice->value() > 0 && area.contains(label)
            && std::none_of(taken.begin(), taken.end(), [&label](const QRectF &other) {
                   return other.intersects(label);
               });
        if (room)
            taken << label;
        if (slice->isLabelVisible() != room)
            slice->setLabelVisible(room);
    }
    QList<QPieSlice *> unlabelled;
    for (QPieSlice *slice : pie.slices()) {
        if (!slice->isLabelVisible())
            unlabelled << slice;
    }
    showLegend(unlabelled);
}

void TFrmBaseChart::showLegend(const QList<QPieSlice *> &slices)
{
    QStringList texts;
    for (const QPieSlice *slice : slices)
        texts << slice->label();
    const int height = ChartView->height();
    if (texts == m_legendTexts && height == m_legendHeight && m_legendEntries)
        return;
    m_legendTexts = texts;
    m_legendHeight = height;
    delete m_legendEntries;
    m_legendEntries = nullptr;
    Legend->setVisible(!slices.isEmpty());
    if (slices.isEmpty())
        return;
    // As many lines to a column as the chart's height holds, the columns
    // side by side: every slice named whole, however many there are.
    m_legendEntries = new QWidget(Legend);
    auto *columns = new QHBoxLayout(m_legendEntries);
    columns->setContentsMargins(0, 0, 0, 0);
    const QFontMetrics metrics(Legend->font());
    const int line = metrics.height() + kLegendLineSpacing;
    const int perColumn = std::max(1, (height - 2 * kLegendMargin + kLegendLineSpacing) / line);
    QList<QVBoxLayout *> lines;
    for (qsizetype i = 0; i < slices.size(); ++i) {
        if (i % perColumn == 0) {
            lines << new QVBoxLayout;
            lines.last()->setSpacing(kLegendLineSpacing);
            columns->addLayout(lines.last());
        }
        QPixmap colour(metrics.ascent(), metrics.ascent());
        colour.fill(slices.at(i)->color());
        auto *swatch = new QLabel(m_legendEntries);
        swatch->setPixmap(colour);
        auto *entry = new QHBoxLayout;
        entry->addWidget(swatch);
        entry->addWidget(new QLabel(slices.at(i)->label(), m_legendEntries), 1);
        lines.last()->addLayout(entry);
    }
    for (QVBoxLayout *column : std::as_const(lines))
        column->addStretch(1);
    Legend->layout()->addWidget(m_legendEntries);
}

void TFrmBaseChart::fitCategoryLabels(QBarCategoryAxis &axis)
{
    // Upright labels need only a line's height each: a library's class
    // codes (TP312.8) stay whole under twenty and more bars.
    const QStringList labels = axis.categories();
    if (labels.isEmpty())
        return;
    const QFontMetricsF metrics(axis.labelsFont());
    double widest = 0;
    for (const QString &label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const double room = DBChart->plotArea().width() / labels.size();
    const int angle = widest + metrics.averageCharWidth() > room ? -90 : 0;
    if (axis.labelsAngle() != angle)
        axis.setLabelsAngle(angle);
}

TFrmBorrowStatChart::TFrmBorrowStatChart(data::DataSet *dataSet, QWidget *parent)
    : TFrmBaseChart(dataSet, QStringLiteral("SortCode"), QStringLiteral("BookQty"), parent)
{
    setObjectName(QStringLiteral("FrmBorrowStatChart"));
    CmbItem->addItems({QStringLiteral("借书数"), QStringLiteral("已还数"), QStringLiteral("未还数")});
    connect(CmbItem, &QComboBox::currentIndexChanged, this, [this](int index) {
        static const QStringList fields
            = {QStringLiteral("BookQty"), QStringLiteral("BeQty"), QStringLiteral("NotQty")};
        if (index >= 0 && index < fields.size())
            setValueField(fields.at(index));
    });
}
