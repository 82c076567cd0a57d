#pragma once
#include <QDialog>

class TZKDBGrid;
class TZKListBox;
class QAbstractSeries;
class QChart;
class QChartView;
class QComboBox;
class QStackedWidget;

// "图形分析表": charts of a grid's numeric columns. Method one draws one
// series per checked Y column over the records, labelled by the X column;
// method two compares the checked columns in one series, each by the value
// of the last row, the current row or their sum.
class TFrmdbGridChart : public QDialog {
    Q_OBJECT
public:
    explicit TFrmdbGridChart(TZKDBGrid &grid, QWidget *parent = nullptr);

    TZKListBox *Lbx1X() const { return m_x; }
    TZKListBox *Lbx1Y() const { return m_y; }
    TZKListBox *LbxCurr() const { return m_compared; }
    QComboBox *CbxGType1() const { return m_type1; }
    QComboBox *CbxGType() const { return m_type2; }
    QComboBox *CbxData() const { return m_data; }
    QChart *Chart() const { return m_chart; }
    // The page shown: 0 "Setting", 1 "Result".
    int PageIndex() const;

    // Method one and method two, as their buttons "确定" run them.
    void BtnOK1Click();
    void BtnOK2Click();

private:
    void fill();
    void showPage(int page);
    // The value of a column for method two, by the choice in cbxData.
    double comparedValue(int field) const;
    QWidget *buildSettingPage();
    QWidget *buildResultPage();

    TZKDBGrid &m_grid;
    QStackedWidget *m_notebook;
    TZKListBox *m_x;
    TZKListBox *m_y;
    TZKListBox *m_compared;
    QComboBox *m_type1;
    QComboBox *m_type2;
    QComboBox *m_data;
    QChart *m_chart;
    QChartView *m_chartView;
};

// Opens a new chart dialog for the grid, modally (through the prompter).
void ShowGridChart(TZKDBGrid &grid);
