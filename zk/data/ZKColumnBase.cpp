/*
 * Finds a column's bound field through its collection's data set, and derives the default cell
 * alignment from that field's type.
 */
#include "ZKColumnBase.h"

#include "dataset/DataSet.h"

const data::Field *TZKColumnBase::Field() const
{
    const data::DataSet *dataSet = m_owner ? m_owner->BoundDataSet() : nullptr;
    if (!dataSet || !dataSet->isActive())
        return nullptr;
    const int index = dataSet->fieldIndex(FieldName);
    // Looked up by name on each call; an unknown name gives nullptr.
    return index < 0 ? nullptr : &dataSet->fields().at(index);
}

Qt::Alignment TZKColumnBase::CellAlignment() const
{
    if (Alignment != Qt::Alignment())
        return Alignment;
    const data::Field *field = Field();
    // With no bound field the cells go left.
    return (field && data::isNumeric(field->type) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void TZKColumnBase::changed() const
{
    if (m_owner)
        m_owner->Changed();
}
