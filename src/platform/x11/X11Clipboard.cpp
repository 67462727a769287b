#include "X11Clipboard.h"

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

#include <memory>

namespace rovan {

namespace {
// The reader bounds every wait itself; this only guards against a reader
// that stopped answering altogether.
constexpr int kReadGuardMs = 70000;

struct PendingRead {
    ClipboardContent content;
    bool done = false;
    QEventLoop *loop = nullptr;
};
} // namespace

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
    const ClipboardKey key = m_reader->currentKey();
    return key.owner == 0 || key == m_seen;
}

void X11Clipboard::addMarker()
{
    if (m_open)
        m_seen = m_reader->currentKey();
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
    auto pending = std::make_shared<PendingRead>();
    QObject *context = &m_context;
    SelectionReader *reader = m_reader;
    QMetaObject::invokeMethod(
        reader,
        [reader, pending, context] {
            ClipboardContent content = reader->readContent();
            QMetaObject::invokeMethod(
                context,
                [pending, content] {
                    pending->content = content;
                    pending->done = true;
                    if (pending->loop)
                        pending->loop->quit();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);

    QEventLoop loop;
    pending->loop = &loop;
    QTimer::singleShot(kReadGuardMs, &loop, &QEventLoop::quit);
    if (!pending->done)
        loop.exec();
    pending->loop = nullptr;
    return pending->content;
}

} // namespace rovan
