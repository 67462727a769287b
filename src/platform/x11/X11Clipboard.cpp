#include "X11Clipboard.h"

#include "ReadBesideEvents.h"
#include "SelectionOwner.h"
#include "SelectionReader.h"

#include "platform/ClipMimeData.h"
#include "platform/RequestWait.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>


namespace rovan {

X11Clipboard::X11Clipboard()
{
    m_thread.setObjectName(QStringLiteral("clipboard reader"));
    m_reader = new SelectionReader(m_registry);
    m_reader->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_reader, &QObject::deleteLater);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_reader, [this] { m_open = m_reader->open(); }, Qt::BlockingQueuedConnection);
    m_readerWindow = m_reader->window();
}

X11Clipboard::~X11Clipboard()
{
    if (m_owner) {
        m_ownerThread.quit();
        m_ownerThread.wait(5000);
    }
    m_reader->stop();
    m_thread.quit();
    // A read ends within one poll step once stopped; the bound is a guard.
    m_thread.wait(5000);
}

bool X11Clipboard::hasMarker()
{
    if (!m_open)
        return true;
    if (m_readAhead && m_reader->hasQueued())
        return false;
    const ClipboardKey key = m_reader->currentKey();
    return key.owner == 0 || key == m_seen;
}

void X11Clipboard::addMarker()
{
    if (!m_open)
        return;
    m_reader->dropQueued();
    m_seen = m_reader->currentKey();
}

void X11Clipboard::setReadAhead(bool on)
{
    if (!m_open || on == m_readAhead)
        return;
    m_readAhead = on;
    m_reader->setReadAhead(on);
}

void X11Clipboard::setExcludedApplications(const QStringList &names)
{
    m_reader->setExcludedApplications(names);
}

bool X11Clipboard::watchChanges(std::function<void()> onChange)
{
    if (!m_open || !m_reader->watchesChanges())
        return false;
    // Queued onto this thread: the handler runs from the event loop.
    QObject::connect(m_reader, &SelectionReader::changed, &m_context, std::move(onChange),
                     Qt::QueuedConnection);
    return true;
}

bool X11Clipboard::startOwner()
{
    if (m_owner)
        return m_owning;
    m_ownerThread.setObjectName(QStringLiteral("clipboard owner"));
    m_owner = new SelectionOwner(m_readerWindow);
    m_owner->moveToThread(&m_ownerThread);
    QObject::connect(&m_ownerThread, &QThread::finished, m_owner, &QObject::deleteLater);
    // Applications asking for what we serve: a paste may type its key now.
    QObject::connect(m_owner, &SelectionOwner::requested, &m_context, [this](quint64 content) {
        if (content != m_contentNumber)
            return; // about a content served before: reported after the next came
        ++m_requests;
        if (m_requestLoop)
            m_requestLoop->quit();
    });
    QObject::connect(m_owner, &SelectionOwner::dataRequested, &m_context, [this](quint64 content) {
        if (content != m_contentNumber)
            return;
        ++m_dataRequests;
        if (m_dataRequestLoop)
            m_dataRequestLoop->quit();
    });
    m_ownerThread.start();
    QMetaObject::invokeMethod(
        m_owner, [this] { m_owning = m_owner->open(); }, Qt::BlockingQueuedConnection);
    return m_owning;
}

bool X11Clipboard::waitForRequest(int boundMs)
{
    if (m_requests == 0 && !m_requestLoop) {
        QEventLoop loop;
        m_requestLoop = &loop;
        QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
        loop.exec();
        m_requestLoop = nullptr;
    }
    return m_requests > 0;
}

bool X11Clipboard::waitForDataRequest(int boundMs)
{
    return waitForQuietRequests(m_dataRequests, m_dataRequestLoop, boundMs);
}

void X11Clipboard::setContent(const QList<ClipboardFormat> &formats, bool alsoPrimary)
{
    m_requests = 0;
    m_dataRequests = 0;
    const quint64 content = ++m_contentNumber;
    if (startOwner()) {
        // Served from the owner's own thread; it holds the selections once
        // this returns.
        SelectionOwner *owner = m_owner;
        QMetaObject::invokeMethod(
            owner, [owner, formats, alsoPrimary, content] { owner->serve(formats, alsoPrimary, content); },
            Qt::BlockingQueuedConnection);
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(new ClipMimeData(formats), QClipboard::Clipboard);
    if (alsoPrimary && clipboard->supportsSelection())
        clipboard->setMimeData(new ClipMimeData(formats), QClipboard::Selection);
}

ClipboardContent X11Clipboard::read()
{
    if (!m_open)
        return {};
    // Read ahead already: taken here, without a turn of the reader's thread.
    if (m_readAhead) {
        if (std::optional<ClipboardContent> content = m_reader->takeQueued())
            return *std::move(content);
    }
    SelectionReader *reader = m_reader;
    return readBesideEvents(reader, &m_context, [reader, readAhead = m_readAhead] {
        if (!readAhead)
            return reader->readContent();
        // The oldest content read ahead; what came since its last round is
        // read first (the reader's turn may not have come).
        reader->readAhead();
        ClipboardContent none;
        none.key = reader->currentKey();
        return reader->takeQueued().value_or(none);
    });
}

} // namespace rovan
