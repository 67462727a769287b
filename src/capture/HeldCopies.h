#pragma once

#include "platform/Clipboard.h"

#include <QList>
#include <QString>

#include <optional>

namespace rovan {

// The copies that arrive while capture is held, oldest first, until they can
// be stored. Up to a memory bound they are kept in memory; past it each one
// is written to a file of its own in the clips folder ("Held<n>.cap", swept
// at the next start if the program dies first) and read back when its turn
// comes. The column keeps 30 clips, so more copies than that would scroll
// out anyway: the oldest go first.
class HeldCopies
{
public:
    HeldCopies() = default;
    ~HeldCopies();
    HeldCopies(const HeldCopies &) = delete;
    HeldCopies &operator=(const HeldCopies &) = delete;

    enum class Kept { InMemory, OnDisk, Dropped };
    // Keeps a copy; Dropped when it was too large for memory and could not
    // be written to disk either.
    Kept hold(const ClipboardContent &content, const QString &clipsFolder);
    // The oldest copy, taken out; nothing when none is held, or when one
    // written to disk can no longer be read (its file is gone then).
    std::optional<ClipboardContent> takeOldest(bool *lost = nullptr);
    bool isEmpty() const { return m_copies.isEmpty(); }
    qsizetype size() const { return m_copies.size(); }

    // Bytes of copies kept in memory before the next ones go to disk.
    qint64 memoryBound = kClipBudgetBytes;

private:
    struct Copy {
        ClipboardContent content; // without its formats when spilled
        QString spilledTo;
        qint64 bytes = 0;
    };
    void dropOldest();

    QList<Copy> m_copies;
    qint64 m_bytesInMemory = 0;
    int m_nextFile = 1;
};

} // namespace rovan
