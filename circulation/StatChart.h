#pragma once
#include "frame/FormBase.h"

class QBarCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QPieSeries;
class QPieSlice;
class QPushButton;
class QToolButton;

namespace data {
class DataSet;
}

// 统计图: one series over the rows of a data set, labelled by one field and
// valued by another (a count), drawn as a pie (at start), bars or a line.
// The pie's slices, each in a colour of its own, carry their label and
// share of the total where it has room beside the pie; the legend beside
// the chart names the others, in as many columns as the chart's height asks. Bars and lines stand over their labels, turned upright
// when they would not fit side by side, on a count axis of whole numbers.
// The type buttons redraw in their kind, which is kept for later redraws.
class TFrmBaseChart : public TFrmBaseD {
    Q_OBJECT
public:
    enum class Kind {
        Pie,
        Bar,
        Line
    };

    TFrmBaseChart(
        data::DataSet *dataSet, const QString &labelField, const QString &valueField, QWidget *parent = nullptr);

    QChart *DBChart = nullptr;
    QChartView *ChartView = nullptr;
    QToolButton *SbtType1 = nullptr;
    QToolButton *SbtType2 = nullptr;
    QToolButton *SbtType3 = nullptr;
    QComboBox *CmbItem = nullptr;
    QPushButton *BtExit = nullptr;
    // The pie's legend: a colour and a text for each slice it names.
    QWidget *Legend = nullptr;

    Kind kind() const { return m_kind; }
    // Removes every series and draws one of the kind.
    void Draw(Kind kind);

protected:
    void InitForm() override;
    void setValueField(const QString &field);

private:
    // Each row's label with its share of the total, and its value.
    QList<QPair<QString, double>> Points() const;
    // Places the marks by the room the plot area gives them.
    void FitLabels();
    void fitSliceLabels(QPieSeries &pie);
    void fitCategoryLabels(QBarCategoryAxis &axis);
    // Names the slices in the legend, top to bottom and column by column.
    void showLegend(const QList<QPieSlice *> &slices);

    data::DataSet *m_dataSet;
    QString m_labelField;
    QString m_valueField;
    Kind m_kind = Kind::Pie;
    QWidget *m_legendEntries = nullptr;
    // What the legend shows and the height it was laid out for: it is
    // built again only when either changes.
    QStringList m_legendTexts;
    int m_legendHeight = -1;
};

// The chart of the loan statistics: 统计项目 chooses 借书数, 已还数 or 未还数.
class TFrmBorrowStatChart : public TFrmBaseChart {
    Q_OBJECT
public:
    explicit TFrmBorrowStatChart(data::DataSet *dataSet, QWidget *parent = nullptr);
};
