#pragma once
#include "FieldDataLink.h"
#include "ZKComboBoxs.h"

// The combo box bound to a field of a data set: it shows the field's text
// (choosing the matching item, or, when the box is editable and no item
// matches, showing the text itself), puts the data set into edit state when
// the operator types, picks or opens the list, and writes its text into the
// field when it loses the focus. While the data set cannot be edited the
// arrows do nothing and a pick is undone.
class TZKDBComboBox : public TZKComboBox {
    Q_OBJECT
public:
    explicit TZKDBComboBox(QWidget *parent = nullptr);

    data::DataSet *DataSource() const { return m_link.DataSource(); }
    void setDataSource(data::DataSet *dataSet);
    QString DataField() const { return m_link.FieldName(); }
    void setDataField(const QString &field);
    bool DataReadOnly() const { return m_link.ReadOnly(); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }
    TFieldDataLink &DataLink() { return m_link; }

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    void editingChanged();
    void picked();

    TFieldDataLink m_link;
    bool m_loading = false;
};
