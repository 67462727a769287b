#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace rovan {

// Bounds of one read from a source.
struct PipeReadBounds {
    int idleMs = 0;          // the source must write something this often
    qint64 budget = 0;       // at most this many bytes
    QDeadlineTimer *overall; // the whole read; extended while a large transfer flows
    int extendMs = 0;        // how far a flowing large transfer extends the whole read
    QDeadlineTimer limit;    // never past this, flowing or not
};

enum class PipeReadEnd { Complete, TimedOut, TooLarge, Failed };

struct PipeReadResult {
    PipeReadEnd end = PipeReadEnd::Failed;
    QByteArray data; // the whole content when Complete
};

// Reads the pipe until the source closes it, running a local event loop
// meanwhile (the user interface stays responsive); takes ownership of fd
// and closes it. A source that never writes, or writes forever, is cut off
// by the bounds.
PipeReadResult readPipe(int fd, const PipeReadBounds &bounds);

// Writes data to fd (a pipe a client reads) as the client takes it, from
// the event loop, never waiting; closes fd at the end, or when the client
// has taken nothing for idleMs. Deletes itself when done.
class PipeWriter : public QObject
{
    Q_OBJECT
public:
    static void start(int fd, const QByteArray &data, int idleMs, QObject *parent);
    ~PipeWriter() override;

private:
    PipeWriter(int fd, const QByteArray &data, int idleMs, QObject *parent);
    void writeMore();
    void finish();

    int m_fd;
    QByteArray m_data;
    qsizetype m_sent = 0;
    int m_idleMs;
    QDeadlineTimer m_idle;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace rovan
