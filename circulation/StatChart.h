#pragma once
#include "frame/FormBase.h"

class QBarCategoryAxis;
class QChart;
class QChartView;
class QComboBox;
class QPieSeries;
class QPushButton;
class QToolButton;

namespace data {
class DataSet;
}

// 统计图: one series over the rows of a data set, labelled by one field and
// valued by another (a count), drawn as a pie (at start), bars or a line.
// The pie's slices, each in a colour of its own, carry their label and
// share of the total where it has room beside the pie; the legend names
// the others. Bars and lines stand over their labels, turned upright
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

    data::DataSet *m_dataSet;
    QString m_labelField;
    QString m_valueField;
    Kind m_kind = Kind::Pie;
};

// The chart of the loan statistics: 统计项目 chooses 借书数, 已还数 or 未还数.
class TFrmBorrowStatChart : public TFrmBaseChart {
    Q_OBJECT
public:
    explicit TFrmBorrowStatChart(data::DataSet *dataSet, QWidget *parent = nullptr);
};
