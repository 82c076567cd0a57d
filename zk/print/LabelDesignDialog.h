#pragma once
#include "LabelLayout.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace data {
class DataSet;
}

namespace zk {
class ReportPageView;
}

// "报表设计" of a label layout: the paper and the label sheet's geometry,
// the items of one label in a table (one row each), and a preview of the
// first page over the rows to print (one label naming its fields when
// there are none). "保存" writes the layout file.
class TFrmLabelDesign : public QDialog {
    Q_OBJECT
public:
    TFrmLabelDesign(const zk::LabelLayout &layout, const data::DataSet &rows, QHash<QString, QString> variables,
        QString fileName, QWidget *parent = nullptr);
    ~TFrmLabelDesign() override;

    // The layout as the dialog shows it.
    zk::LabelLayout Layout() const;

    QComboBox *CbPaper = nullptr;
    QCheckBox *ChkLandscape = nullptr;
    QDoubleSpinBox *EdtPaperWidth = nullptr;
    QDoubleSpinBox *EdtPaperLength = nullptr;
    QDoubleSpinBox *EdtTop = nullptr;
    QDoubleSpinBox *EdtLeft = nullptr;
    QDoubleSpinBox *EdtLabelWidth = nullptr;
    QDoubleSpinBox *EdtLabelHeight = nullptr;
    QSpinBox *EdtColumns = nullptr;
    QSpinBox *EdtRows = nullptr;
    QDoubleSpinBox *EdtColumnGap = nullptr;
    QDoubleSpinBox *EdtRowGap = nullptr;
    QCheckBox *ChkFrame = nullptr;
    QTableWidget *GrdItems = nullptr;
    QPushButton *BtAddItem = nullptr;
    QPushButton *BtDeleteItem = nullptr;
    QPushButton *BtSave = nullptr;
    QPushButton *BtExit = nullptr;
    zk::ReportPageView *Preview = nullptr;

    void BtAddItemClick();
    void BtDeleteItemClick();
    // Writes the layout file and closes; a file that cannot be written is
    // said and the dialog stays open.
    void BtSaveClick();
    // Ctrl with an arrow key moves the current item, Shift with an arrow key
    // makes it wider, narrower, taller or lower, half a millimetre a step.
    bool NudgeItem(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPagePanel(const zk::LabelLayout &layout);
    QWidget *buildItemPanel(const zk::LabelLayout &layout);
    QWidget *buildPreview();
    void addItemRow(const zk::LabelItem &item);
    zk::LabelItem itemOfRow(int row) const;
    void refreshPreview();

    const data::DataSet &m_rows;
    QHash<QString, QString> m_variables;
    QString m_fileName;
    bool m_building = true;
};
