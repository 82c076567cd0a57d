#include "KeyReader.h"

#include "Connection.h"
#include "ReadService.h"

namespace db {

KeyReader::KeyReader(const Connection &connection, QObject *parent)
    : QObject(parent)
    , m_service(connection.readService())
{
    // Queued to this object's thread, and dropped if it goes first. A
    // connection made here rather than a call posted by the worker: what
    // is delivered was then made on this thread.
    connect(this, &KeyReader::told, this, &KeyReader::arrived, Qt::QueuedConnection);
}

KeyReader::~KeyReader()
{
    stop();
}

void KeyReader::start(ReadRequest request)
{
    stop();
    add(std::move(request));
}

void KeyReader::add(ReadRequest request)
{
    if (!m_ticket) {
        // Called on the service's lock, from its workers; the service drops
        // the callback when stop lets go of the ticket.
        m_ticket = m_service->newTicket([this] { Q_EMIT told(QPrivateSignal()); });
    }
    m_service->add(m_ticket, std::move(request));
}

void KeyReader::stop()
{
    if (m_ticket)
        m_service->stop(*m_ticket);
    m_ticket.reset();
}

std::optional<DbError> KeyReader::waitForEnd()
{
    return m_ticket ? m_service->waitForEnd(*m_ticket) : std::nullopt;
}

std::optional<DbError> KeyReader::stalled() const
{
    return m_ticket ? m_service->stallOf(*m_ticket) : std::nullopt;
}

KeyReader::Arrival KeyReader::take()
{
    return m_ticket ? m_service->take(*m_ticket) : Arrival{};
}

} // namespace db
