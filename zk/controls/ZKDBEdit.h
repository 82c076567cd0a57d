#pragma once
#include "FieldDataLink.h"
#include "ZKEdits.h"

// Which fields a data-aware edit shows: the code while it has the focus,
// the name while it has not.
struct TZKLookupField {
    QString CodeField;
    QString NameField;
    bool Enabled = false;
};

// The edit bound to a field of a data set: it shows the current row's
// value, puts the data set into edit state when the operator starts typing
// (and stays read-only while it cannot), and writes its text into the field
// when it loses the focus. A text the field does not take keeps the focus in
// the edit, all selected, and the error is shown. Esc brings the field's value
// back.
class TZKDBEDIT : public TZKEdit {
    Q_OBJECT
public:
    explicit TZKDBEDIT(QWidget *parent = nullptr);

    data::DataSet *DataSource() const { return m_link.DataSource(); }
    void setDataSource(data::DataSet *dataSet);
    QString DataField() const { return m_link.FieldName(); }
    // Also names the code and name fields.
    void setDataField(const QString &field);
    // Read-only through the link: the field is shown but never written.
    bool DataReadOnly() const { return m_link.ReadOnly(); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }
    TZKLookupField &LookupField() { return m_lookup; }
    void setLookupField(const TZKLookupField &lookup);
    TFieldDataLink &DataLink() { return m_link; }

    bool IsEditable() override;
    // The edit's own button steps, then, on a writable plain-text edit with
    // its button shown, the lookup action of its field.
    void ButtonClick() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    void editingChanged();
    void fieldChanged();
    // The field shown now: the name field of a lookup while unfocused.
    QString shownField() const;

    TFieldDataLink m_link;
    TZKLookupField m_lookup;
    bool m_loading = false;
    bool m_maxFromField = false;
};
