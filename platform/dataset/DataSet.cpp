/*
 * Base helpers: field lookup that raises DataSetError, state changes announced once, state guards,
 * and a nesting counter that holds view signals back.
 */
#include "DataSet.h"

namespace data {

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{
}

int DataSet::requireField(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
    return i;
}

void DataSet::setState(State state)
{
    // Setting the same state again sends no stateChanged.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void DataSet::requireBrowse(const char *operation) const
{
    if (m_state != State::Browse)
        throw DataSetError(
            QStringLiteral("Cannot %1: the data set is not in browse state").arg(QLatin1String(operation)));
}

void DataSet::requireEditing(int field) const
{
    if (!editing())
        throw DataSetError(QStringLiteral("Cannot change '%1': the data set is not in edit or insert state")
                               .arg(fields().value(field).name));
}

void DataSet::disableControls()
{
    // Disables nest. Only the first one sends aboutToReset, and only the matching last enable
    // sends reset and currentChanged. An enable without a disable is ignored.
    if (m_disabled++ == 0)
        Q_EMIT aboutToReset();
}

void DataSet::enableControls()
{
    if (m_disabled == 0 || --m_disabled > 0)
        return;
    Q_EMIT reset();
    Q_EMIT currentChanged(recNo());
}

} // namespace data
