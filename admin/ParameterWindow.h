/*
 * Declares TFrmParameter, a TFrmBaseD holding the settings, lending options and upgrade controls.
 * Accessors hand out each widget by the name the window's code uses. m_settings holds the last
 * settings read, which the save starts from. m_older holds the older database connection chosen
 * for the upgrade.
 */
#pragma once
#include "db/Connection.h"
#include "frame/FormBase.h"
#include "frame/LibrarySettings.h"

#include <memory>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

// The library settings (the AcctInfo row), the regeneration of missing input
// codes and a copy of the data upgrade. Nothing is written before "确认";
// "取消" drops the changes.
class TFrmParameter : public TFrmBaseD {
    Q_OBJECT
public:
    explicit TFrmParameter(QWidget *parent = nullptr);
    ~TFrmParameter() override;

    // Plain accessors; every widget is owned by the window's widget tree.
    QTabWidget *PageControl1() const { return m_pages; }
    QLineEdit *CorpName() const { return m_corpName; }
    QLineEdit *Tel() const { return m_tel; }
    QLineEdit *Fax() const { return m_fax; }
    QLineEdit *Addr() const { return m_addr; }
    QLineEdit *Remarks() const { return m_remarks; }
    QCheckBox *DBChkFine() const { return m_chkFine; }
    QCheckBox *ChkExcced() const { return m_chkExcced; }
    QCheckBox *ChkRepeat() const { return m_chkRepeat; }
    QDoubleSpinBox *EditPerFine() const { return m_perFine; }
    QDoubleSpinBox *EditPerFine1() const { return m_perFine1; }
    QSpinBox *EditDay() const { return m_day; }
    QLineEdit *EdtPath() const { return m_edtPath; }
    QToolButton *SpeedButton2() const { return m_speedButton2; }
    QPushButton *BitBtn1() const { return m_bitBtn1; }
    QCheckBox *ChkBook() const { return m_chkBook; }
    QCheckBox *ChkMagz() const { return m_chkMagz; }
    QCheckBox *ChkReader() const { return m_chkReader; }
    QPushButton *Button1() const { return m_button1; }
    QProgressBar *Pb1() const { return m_pb1; }
    QPushButton *BtSave() const { return m_btSave; }
    QPushButton *BtClose() const { return m_btClose; }

protected:
    // Sets the window title after the base's own set-up.
    void InitForm() override;

private:
    // The three pages of the window.
    QWidget *BuildBasicPage();
    QWidget *BuildOtherPage();
    QWidget *BuildUpgradePage();
    // Reads the settings from the database and fills every widget; it is called again after an
    // upgrade.
    void LoadSettings();
    void BtSaveClick();
    void Button1Click();

    // The settings as last read; a save copies it, so fields without a widget are written back
    // unchanged.
    LibrarySettings m_settings;
    // Owned by the window; empty until a database is chosen, and replaced on each new choice.
    std::unique_ptr<db::Connection> m_older;
    QTabWidget *m_pages;
    QLineEdit *m_corpName;
    QLineEdit *m_tel;
    QLineEdit *m_fax;
    QLineEdit *m_addr;
    QLineEdit *m_remarks;
    QCheckBox *m_chkFine;
    QCheckBox *m_chkExcced;
    QCheckBox *m_chkRepeat;
    // Per-day fines for books and for periodicals, shown in currency units and saved as integer
    // money units.
    QDoubleSpinBox *m_perFine;
    QDoubleSpinBox *m_perFine1;
    QSpinBox *m_day;
    QLineEdit *m_edtPath;
    QToolButton *m_speedButton2;
    QPushButton *m_bitBtn1;
    QCheckBox *m_chkBook;
    QCheckBox *m_chkMagz;
    QCheckBox *m_chkReader;
    QPushButton *m_button1;
    QProgressBar *m_pb1;
    QPushButton *m_btSave;
    QPushButton *m_btClose;
};

// The menu command: runs the window modally.
void ShowParameter(QWidget *parent);
