#include "PipeTransfer.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace rovan {

namespace {

constexpr qsizetype kChunkBytes = 64 * 1024;

void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

PipeReadResult readPipe(int fd, const PipeReadBounds &bounds)
{
    setNonBlocking(fd);
    PipeReadResult result;
    QEventLoop loop;
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QTimer timer;
    timer.setSingleShot(true);
    // The next moment the read gives up unless data comes.
    auto arm = [&] {
        const qint64 wait =
            std::min({qint64(bounds.idleMs), bounds.overall->remainingTime(), bounds.limit.remainingTime()});
        timer.start(int(qMax<qint64>(0, wait)));
    };
    auto end = [&](PipeReadEnd how) {
        result.end = how;
        notifier.setEnabled(false);
        timer.stop();
        loop.quit();
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { end(PipeReadEnd::TimedOut); });
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char buffer[kChunkBytes];
        // A few chunks at a time, then back to the event loop.
        for (int i = 0; i < 16; ++i) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got == 0) {
                end(PipeReadEnd::Complete);
                return;
            }
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN)
                    end(PipeReadEnd::Failed);
                break;
            }
            if (result.data.size() + got > bounds.budget) {
                end(PipeReadEnd::TooLarge);
                return;
            }
            result.data.append(buffer, got);
        }
        if (bounds.limit.hasExpired()) {
            end(PipeReadEnd::TimedOut);
            return;
        }
        // A large transfer is flowing: the whole read may go on while it
        // does. Small answers do not extend it, however many types a source
        // offers.
        if (result.data.size() >= kChunkBytes && bounds.overall->remainingTime() < bounds.extendMs)
            bounds.overall->setRemainingTime(qMin<qint64>(bounds.extendMs, bounds.limit.remainingTime()));
        arm();
    });
    arm();
    loop.exec();
    ::close(fd);
    if (result.end != PipeReadEnd::Complete)
        result.data.clear();
    return result;
}

void PipeWriter::start(int fd, const QByteArray &data, int idleMs, QObject *parent)
{
    new PipeWriter(fd, data, idleMs, parent);
}

PipeWriter::PipeWriter(int fd, const QByteArray &data, int idleMs, QObject *parent)
    : QObject(parent), m_fd(fd), m_data(data), m_idleMs(idleMs), m_idle(idleMs)
{
    setNonBlocking(fd);
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PipeWriter::writeMore);
    // A client that stops reading is given up on.
    auto *idleCheck = new QTimer(this);
    connect(idleCheck, &QTimer::timeout, this, [this] {
        if (m_idle.hasExpired())
            finish();
    });
    idleCheck->start(qMax(100, idleMs / 4));
}

PipeWriter::~PipeWriter()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void PipeWriter::writeMore()
{
    while (m_sent < m_data.size()) {
        const ssize_t put = ::write(m_fd, m_data.constData() + m_sent, qMin(kChunkBytes, m_data.size() - m_sent));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            // Full for now (EAGAIN): the notifier says when there is room.
            // Anything else (the client closed its end): the transfer ends.
            if (errno != EAGAIN)
                finish();
            return;
        }
        m_sent += put;
        m_idle.setRemainingTime(m_idleMs);
    }
    finish();
}

void PipeWriter::finish()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
    deleteLater();
}

} // namespace rovan
