#include "X11Clipboard.h"

#include "SelectionReader.h"

#include "platform/ClipMimeData.h"

#include <QClipboard>
#include <QCoreApplication>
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
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Clipboard::~X11Clipboard()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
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

bool X11Clipboard::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
        const auto *request = static_cast<xcb_selection_request_event_t *>(message);
        if (request->requestor != m_readerWindow) {
            ++m_requests;
            if (m_requestLoop)
                m_requestLoop->quit();
        }
    }
    return false; // Qt serves the request as usual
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

void X11Clipboard::setContent(const QList<ClipboardFormat> &formats, bool alsoPrimary)
{
    m_requests = 0;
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
