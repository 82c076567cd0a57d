#pragma once
#include "BillModel.h"
#include "LendingDesk.h"
#include "frame/FormBase.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

// The base of the lending windows: the tool bar, the mode bar, the reader
// panel with its photo, the bill grid and the keys. It holds the bill and
// the desk's rules for the window's kind of item; the derived window gives
// the modes, the entries and the saves.
class TMDIBase : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TMDIBase(const ItemKind &kind, QWidget *parent = nullptr);

    QFrame *Panel5 = nullptr;
    QPushButton *BtSave = nullptr;
    QPushButton *BtExit = nullptr;
    QPushButton *BtClear = nullptr;
    QPushButton *SbtDest = nullptr;
    QPushButton *SbtReaderinfo = nullptr;
    QPushButton *BtInterface = nullptr;
    QPushButton *BtHelp = nullptr;

    QFrame *Panel2 = nullptr;
    QRadioButton *Rb1 = nullptr;
    QRadioButton *Rb2 = nullptr;
    QRadioButton *Rb3 = nullptr;
    QAction *AtBorrow = nullptr;
    QAction *AtRenew = nullptr;
    QAction *AtReturn = nullptr;

    QFrame *Panel1 = nullptr;
    QLineEdit *EditRCode = nullptr;
    QToolButton *SbtReader = nullptr;
    QLabel *LabelBCode = nullptr;
    QLineEdit *EditBCode = nullptr;
    QToolButton *SbtBook = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *EditRName = nullptr;
    QLineEdit *EditRsort = nullptr;
    QLineEdit *EditDept = nullptr;
    QLineEdit *EditCeQty = nullptr;
    QLineEdit *EditBeQty = nullptr;
    QLineEdit *EditDepo = nullptr;
    QLabel *Image1 = nullptr;

    QTableView *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N1 = nullptr;

    QFrame *Panel6 = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *EditQty = nullptr;
    QLabel *Label7 = nullptr;

    // The grid's layout code; it also names the mode.
    QString LayoutCode;
    QString HelpTopic;

    const circulation::LendingBill &Bill() const { return m_bill; }

    // "数据未存盘，是否退出？" when the bill holds rows.
    bool CloseQuery() override;

protected:
    void InitForm() override;
    void FormKeyDown(QKeyEvent *event) override;
    bool HasHelpPage() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    virtual void AddItem() { }
    // Asked before a save writes anything; false stops it.
    virtual bool SaveBill() { return true; }
    // Loads the reader named in the reader box into the bill.
    virtual void LoadReader();
    void SetGridColumns(const QString &code);

    // F2: loads a changed reader, asks SaveBill, then WriteBill.
    void BtSaveClick();
    virtual void WriteBill() { }
    virtual void BtClearClick();
    virtual void N1Click();
    virtual void SbtBookClick() { }
    virtual void SbtDestClick() { }
    virtual void GridDoubleClick(int row) { Q_UNUSED(row) }
    void BtHelpClick();
    void SbtReaderClick();
    void SbtReaderinfoClick();
    void BtInterfaceClick();
    // Del in the grid: the current row leaves the bill, with its counts.
    void DeleteCurrentRow();

    // Loads the reader box's code when it is not the bill's reader (after a
    // question when the bill holds unsaved rows); true when the box and the
    // bill name the same reader afterwards.
    bool LoadChangedReader();
    // The panel, the grid and the counter show the bill.
    void ShowBill();
    int CurrentRow() const;

    circulation::LendingDesk m_desk;
    circulation::LendingBill m_bill;
    circulation::BillModel m_model;

private:
    void BuildToolBar();
    void BuildModeBar();
    void BuildReaderPanel();
    void BuildGrid();
    void BuildFooter();
    void ShowPhoto();

    // A reader change (or the reader picker) is under way.
    bool m_readerChanging = false;
};
