#pragma once
#include "CopyForm.h"
#include "CopyRules.h"
#include "frame/RecordDialogBase.h"

#include <QHash>

class QCheckBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The entry dialog of one copy of the catalogue (book or magazine) or one
// pre-catalogue record, driven by its CopyForm; the named dialogs derived
// from it hold only what their kind does besides.
//
// Opener: EditMode 1 adds; EditMode 2 edits the record whose Id is RecordId
// (or, from a list, whose KeyField column holds KeyValue). After the dialog
// LastSavedId is the Id of the record saved last (0 when none was) and
// LastSavedCode its value in the list's key column.
//
// The barcode is tested when its box is left and again when saving; leaving
// the class box tests the class and, for a new record, numbers it within
// the class. A save writes the title's input codes and runs the rules'
// writes to other tables in the same transaction.
class TFrmCopyDataEdit : public TFrmBaseDataEdit {
    Q_OBJECT
public:
    TFrmCopyDataEdit(const catalog::CopyForm &form, QWidget *parent);

    qint64 RecordId = 0;
    // The barcode the row held when its box last took the focus.
    QString OldCode;
    QString LastSavedCode;

    // The controls every form has, or nullptr where this one has none.
    QLineEdit *EditCode = nullptr;
    QLineEdit *EditISBN = nullptr;
    QLineEdit *EditSort = nullptr;
    QLineEdit *EditSCode = nullptr;
    QLineEdit *EditName = nullptr;
    QLineEdit *EditPublisher = nullptr;
    QLineEdit *EditSupplier = nullptr;
    QToolButton *SpeedButton1 = nullptr; // class
    QToolButton *SpeedButton2 = nullptr; // supplier
    QToolButton *SpeedButton3 = nullptr; // publisher
    QPlainTextEdit *EditRemarks = nullptr;
    QPlainTextEdit *EditRemarks1 = nullptr;
    QCheckBox *ChkCopy = nullptr;

    // A control of the form by its form name; nullptr when there is none.
    QWidget *control(const QString &name) const { return m_controls.value(name); }

protected:
    void FormShow() override;
    bool CheckData() override;
    bool SaveData() override;
    void BeforePost() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Enter in the ISBN box and leaving it: what the kind does there.
    virtual void EditISBNEnter() { }
    virtual void EditISBNExit() { }
    // Fills values of the row computed at save time besides the input codes.
    virtual void FillComputedValues() { }

    // Whether the ISBN box's text differs from what it held when it last
    // took the focus: only a typed change fetches another record's values.
    bool isbnChangedThisVisit() const;
    // The Id of the row being edited; null for a new one.
    QVariant rowId() const;
    bool hasRow() const;
    // Writes another record's copied columns into the row.
    void copyInto(const Row &values);
    // The publisher that alone holds a prefix of the ISBN, into the row.
    void fillPublisherFromIsbn();
    // Shows or hides a control with its caption.
    void setFieldVisible(const QString &name, bool visible);

    const catalog::CopyForm &m_form;
    catalog::CopyRules m_rules;
    // Check boxes and radio buttons below the form; ChkCopy is its last.
    QHBoxLayout *OptionsRow = nullptr;

private:
    QWidget *buildControl(const catalog::CopyField &field, QWidget *parent);
    void buildPanels();
    void fillVocabularies();
    void afterSaveAdd();
    // A row is ready for typing: the first field takes the focus.
    void rowStarted();
    void EditCodeExit();
    void EditSortExit();
    void pick(const catalog::CopyField &field);
    void openMemoBox(const catalog::CopyField &field);

    QHash<QString, QWidget *> m_controls;
    // The form layout and the row of each control, to show or hide a row.
    QHash<QString, std::pair<QFormLayout *, QWidget *>> m_rows;
    QString m_isbnOnEntry;
    // The class the row's call number was given for.
    QString m_numberedClass;
    Row m_lastSaved;
    bool m_saved = false;
};
