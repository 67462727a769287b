/*
 * Posts the read to the reader's thread, which posts its result back through context; meanwhile a
 * local event loop runs here until that answer or the guard ends it.
 */
#include "ReadBesideEvents.h"

#include <QEventLoop>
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

ClipboardContent readBesideEvents(QObject *reader, QObject *context, std::function<ClipboardContent()> read)
{
    // Shared, since both lambdas may outlive this call when the guard gives up first.
    auto pending = std::make_shared<PendingRead>();
    QMetaObject::invokeMethod(
        reader,
        [pending, context, read = std::move(read)] {
            ClipboardContent content = read();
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
    // Cleared so a late answer does not quit a destroyed loop; after a timeout the content is
    // still default-constructed.
    pending->loop = nullptr;
    return pending->content;
}

} // namespace rovan
