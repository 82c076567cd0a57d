// The data grid's cell editing: the editor's text from and to the field,
// and the edit button.
#include "ZKDBGrid.h"
#include "ZKDBGridInplaceEdit.h"
#include "ZKDataGridSteps.h"
#include "dataset/DataSetModel.h"
#include "zk/controls/LookupHooks.h"

TZKInplaceEdit *TZKDBGrid::CreateEditor(QWidget *parent)
{
    return new TZKDBGridInplaceEdit(*this, parent);
}

bool TZKDBGrid::CanEditModify() const
{
    const TZKColumn *column = SelectedColumn();
    const data::Field *field = SelectedField();
    return linkActive() && !m_readOnly && m_options.testFlag(TZKDBGridOption::dgEditing) && column && !column->ReadOnly
        && field && !field->readOnly;
}

QString TZKDBGrid::GetEditText(const QModelIndex &index) const
{
    const int field = m_model && index.isValid() ? m_model->fieldOfColumn(index.column()) : -1;
    if (!linkActive() || field < 0 || index.row() >= m_dataSet->rowsRead())
        return {};
    return data::DataSetModel::displayText(*m_dataSet, index.row(), field);
}

int TZKDBGrid::GetEditLimit(const QModelIndex &index) const
{
    const int field = m_model && index.isValid() ? m_model->fieldOfColumn(index.column()) : -1;
    if (!linkActive() || field < 0)
        return TZKCustomGrid::GetEditLimit(index);
    const data::Field &definition = m_dataSet->fields().at(field);
    return definition.type == data::FieldType::String && definition.size > 0 ? definition.size
                                                                             : TZKCustomGrid::GetEditLimit(index);
}

void TZKDBGrid::SetEditText(const QModelIndex &index, const QString &text)
{
    const int field = m_model && index.isValid() ? m_model->fieldOfColumn(index.column()) : -1;
    if (!linkActive() || field < 0 || index.row() >= m_dataSet->rowsRead())
        return;
    const data::Field &definition = m_dataSet->fields().at(field);
    // A Yes/No cell has no text: its editor turns the value over directly.
    if (definition.type == data::FieldType::Boolean)
        return;
    // An unchanged text leaves the record as it is.
    if (text == data::DataSetModel::displayText(*m_dataSet, index.row(), field))
        return;
    if (GridStructureTakesText(m_dataSet, index.row(), field, text))
        return;
    m_model->setData(index, GridCellValue(definition, text), Qt::EditRole);
}

void TZKDBGrid::EditButtonClick()
{
    if (m_onEditButtonClick) {
        if (!m_readOnly)
            m_onEditButtonClick();
        return;
    }
    if (m_readOnly) {
        ShowPopupEditor(SelectedColumn());
        return;
    }
    // A Date field has no time of day: it takes the lookup action like any
    // other field; only a date and time opens the date dialog.
    const data::Field *field = SelectedField();
    if (field && field->type == data::FieldType::DateTime) {
        if (const auto &pickDate = zk::LookupHooks().PickDate)
            pickDate(m_dataSet, m_dataSet->fieldIndex(field->name));
        // The open editor shows what the dialog wrote, and gives it back on closing.
        if (TZKInplaceEdit *editor = InplaceEditor())
            editor->UpdateContents();
        return;
    }
    RunLookupAction();
}
