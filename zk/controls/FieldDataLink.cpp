/*
 * Binds a control to a named field of a data set through signals. setDataSource replaces the
 * connections to the data set, whose signals become DataChange and EditingChange. m_modified
 * records typing since the value was last shown. m_writing covers the span in which UpdateRecord
 * sets the value, so the data set's change signals do not reset the display. UpdateRecord writes
 * only after Modify and while the data set is in Edit or Insert state.
 */
#include "FieldDataLink.h"

#include "dataset/FieldText.h"

TFieldDataLink::TFieldDataLink(QObject *parent)
    : QObject(parent)
{
}

void TFieldDataLink::setDataSource(data::DataSet *dataSet)
{
    // Old connections are dropped first, so after a switch no signal from the previous data set
    // reaches the link.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        // A change of current row and a reset both go through dataSetChanged, which drops typed
        // text unless the link itself is writing.
        m_connections << connect(dataSet, &data::DataSet::currentChanged, this, &TFieldDataLink::dataSetChanged)
                      << connect(dataSet, &data::DataSet::reset, this, &TFieldDataLink::dataSetChanged)
                      << connect(dataSet, &data::DataSet::rowChanged, this,
                             [this] {
                                 // Another value of the row: what is being typed stays.
                                 if (!m_writing)
                                     Q_EMIT DataChange();
                             })
                      << connect(dataSet, &data::DataSet::stateChanged, this, [this] {
                             // Entering or leaving edit state discards what was typed.
                             m_modified = false;
                             Q_EMIT EditingChange();
                             Q_EMIT DataChange();
                         });
    }
    // The signals go out even for a null data set, so the control clears or refreshes its display.
    m_modified = false;
    Q_EMIT EditingChange();
    Q_EMIT DataChange();
}

void TFieldDataLink::setFieldName(const QString &name)
{
    m_fieldName = name;
    // Typed text belonged to the previous field.
    m_modified = false;
    Q_EMIT DataChange();
}

void TFieldDataLink::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    Q_EMIT EditingChange();
}

void TFieldDataLink::dataSetChanged()
{
    // A value written by this link needs no fresh display.
    if (m_writing)
        return;
    m_modified = false;
    Q_EMIT DataChange();
}

const data::Field *TFieldDataLink::Field() const
{
    if (!m_dataSet || m_fieldName.isEmpty())
        return nullptr;
    const int index = m_dataSet->fieldIndex(m_fieldName);
    // This is a pointer into the data set's field list, not a copy.
    return index < 0 ? nullptr : &m_dataSet->fields().at(index);
}

bool TFieldDataLink::Active() const
{
    return Field() && m_dataSet->isActive() && m_dataSet->recNo() >= 0;
}

bool TFieldDataLink::Editing() const
{
    return m_dataSet
        && (m_dataSet->state() == data::DataSet::State::Edit || m_dataSet->state() == data::DataSet::State::Insert);
}

bool TFieldDataLink::CanModify() const
{
    const data::Field *field = Field();
    return !m_readOnly && field && !field->readOnly && m_dataSet->isActive();
}

bool TFieldDataLink::Edit()
{
    if (!CanModify())
        return false;
    // A data set without a current row is not put into edit state; Editing() then decides, so an
    // insert already under way still counts.
    if (!Editing() && m_dataSet->recNo() >= 0) {
        try {
            m_dataSet->edit();
        } catch (const data::DataSetError &) {
            return false;
        }
    }
    return Editing();
}

void TFieldDataLink::Reset()
{
    m_modified = false;
    Q_EMIT DataChange();
}

QString TFieldDataLink::FieldText() const
{
    return FieldText(m_fieldName);
}

QString TFieldDataLink::FieldText(const QString &name) const
{
    // Without a current row the text is empty.
    if (!m_dataSet || m_dataSet->recNo() < 0)
        return {};
    const int index = m_dataSet->fieldIndex(name);
    if (index < 0)
        return {};
    return data::FieldValueText(m_dataSet->fields().at(index).type, m_dataSet->value(index));
}

void TFieldDataLink::UpdateRecord(const QString &text)
{
    const data::Field *field = Field();
    if (!m_modified || !field || !Editing())
        return;
    // Conversion happens before m_writing is set, so a failed conversion leaves both flags as they
    // were.
    const QVariant value = data::FieldValueFromText(field->type, text);
    m_writing = true;
    // m_writing is cleared on both paths, so a failed write does not leave the link ignoring later
    // changes; m_modified stays true after a failure, so the typed text is kept.
    try {
        m_dataSet->setValue(m_fieldName, value);
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    m_modified = false;
}
