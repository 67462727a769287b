/*
 * Reads the PRIMARY selection through a SelectionReader on its own thread and X connection, both
 * made only when open() first runs, which watchChanges triggers. readText hands the read to the
 * reader and waits with events processed via readBesideEvents. Excluded application names are
 * stored here as well, so a reader created later still receives them.
 */
#include "X11PrimarySelection.h"

#include "ReadBesideEvents.h"
#include "SelectionReader.h"

namespace rovan {

X11PrimarySelection::X11PrimarySelection() = default;

bool X11PrimarySelection::open()
{
    // Only the first call builds the reader; later calls return that first result, a failed open
    // included.
    if (m_reader)
        return m_open;
    m_thread.setObjectName(QStringLiteral("selection reader"));
    m_reader = new SelectionReader(m_registry, "PRIMARY", true);
    m_reader->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    m_thread.start();
    // Blocking: the reader opens on its own thread, and m_open is set before this call returns.
    QMetaObject::invokeMethod(
        m_reader, [this] { m_open = m_reader->open(); }, Qt::BlockingQueuedConnection);
    m_reader->setExcludedApplications(m_excluded);
    return m_open;
}

X11PrimarySelection::~X11PrimarySelection()
{
    if (!m_reader)
        return;
    // Stopping before quit ends a read in progress, so the thread can finish and deleteLater frees
    // the reader.
    m_reader->stop();
    m_thread.quit();
    // A read ends within one poll step once stopped; the bound is a guard.
    m_thread.wait(5000);
}

bool X11PrimarySelection::watchChanges(std::function<void()> onChange)
{
    if (!open() || !m_reader->watchesChanges())
        return false;
    QObject::connect(m_reader, &SelectionReader::changed, &m_context, std::move(onChange), Qt::QueuedConnection);
    return true;
}

ClipboardContent X11PrimarySelection::readText()
{
    // readText never opens the reader, so before watchChanges succeeds it returns empty content.
    if (!m_open)
        return {};
    SelectionReader *reader = m_reader;
    return readBesideEvents(reader, &m_context, [reader] { return reader->readContent(); });
}

bool X11PrimarySelection::buttonHeld()
{
    // XCB requests may come from any thread.
    return m_open && m_reader->pointerButtonHeld();
}

void X11PrimarySelection::setExcludedApplications(const QStringList &names)
{
    m_excluded = names;
    if (m_reader)
        m_reader->setExcludedApplications(names);
}

} // namespace rovan
