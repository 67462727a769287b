#pragma once

#include "platform/Clipboard.h"

#include <QObject>

#include <functional>

namespace rovan {

// Runs the read on the thread the reader lives on and waits for its answer
// with this thread's events processed, so the window stays responsive while
// an owner is slow. The answer comes back through context, which lives on
// this thread. A reader that never answers is given up after a long guard.
ClipboardContent readBesideEvents(QObject *reader, QObject *context, std::function<ClipboardContent()> read);

} // namespace rovan
