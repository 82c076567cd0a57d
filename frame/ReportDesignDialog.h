#pragma once
#include "zk/print/GridReport.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QListWidget;
class QRadioButton;
class QSpinBox;

// "报表设计": a list window's report page (margins, paper, orientation),
// font sizes and the columns printed, in the grid's order.
class TFrmReportDesign : public QDialog {
    Q_OBJECT
public:
    TFrmReportDesign(
        const QList<zk::GridReportColumn> &columns, const zk::GridReportSettings &settings, QWidget *parent = nullptr);

    // The settings as the dialog shows them.
    zk::GridReportSettings Settings() const;

    QDoubleSpinBox *EdtTop = nullptr;
    QDoubleSpinBox *EdtBottom = nullptr;
    QDoubleSpinBox *EdtLeft = nullptr;
    QDoubleSpinBox *EdtRight = nullptr;
    QComboBox *CbPaper = nullptr;
    QRadioButton *RbPortrait = nullptr;
    QRadioButton *RbLandscape = nullptr;
    QSpinBox *EdtTitleSize = nullptr;
    QSpinBox *EdtDataSize = nullptr;
    QListWidget *LstColumns = nullptr;

private:
    QList<zk::GridReportColumn> m_columns;
    zk::GridReportSettings m_settings;
};
