#pragma once
#include "ClassStatistics.h"
#include "frame/QueryWindowBase.h"

struct ItemKind;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

// A statistics window by class: holdings (FrmQryBookDataS, FrmQryMagzDataS)
// or loans in a period (FrmQryBorrowS, FrmQryBorrowqS).
struct ClassStatForm {
    QString formName;
    QString caption;
    const ItemKind *kind = nullptr;
    bool loans = false;
    QString printSubtitle; // loans only
};

const ClassStatForm &HoldingsStatForm(const ItemKind &kind);
const ClassStatForm &LoansStatForm(const ItemKind &kind);

// The statistics by class: one row per child of the chosen class (the top
// level when none is chosen). The class box takes a code, typed or picked;
// a typed code takes the first class with it, an unknown one is refused,
// an empty box is the top level. The window sets up its period and runs the
// top-level query on its first show only, so the dates and the class stay
// as the librarian left them while the picker or the chart was open.
class TFrmQryClassStat : public TMDIBaseQuery {
    Q_OBJECT
public:
    explicit TFrmQryClassStat(const ClassStatForm &form, QWidget *parent = nullptr);

    QLineEdit *EditSort = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *CmbState = nullptr; // holdings only: 在馆, 外借, 报废
    QDateEdit *DateFrom = nullptr; // loans only
    QDateEdit *DateTo = nullptr;
    QToolButton *BtChart = nullptr;

    // The key of the class whose children are listed.
    const QString &classKey() const { return m_classKey; }

protected:
    void InitForm() override;
    void BtFindClick() override;

private:
    void BuildHoldingsBoxes();
    void BuildLoanBoxes();
    void PickClass();
    // Takes the class of the box's code; false (and says so) when no class has it.
    bool TakeTypedClass();
    void RunQuery();
    void ShowChart();

    const ClassStatForm &m_form;
    QString m_classKey = circulation::kTopClassKey;
    QString m_classCode; // the code m_classKey was taken for
    bool m_started = false;
};
