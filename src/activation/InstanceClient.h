#pragma once

#include "InstanceRequest.h"

#include <QString>

namespace rovan {

enum class HandOver {
    Taken,          // the running copy took the request and carries it out
    NoCopyRunning,  // nobody listens on the socket
    NotTaken,       // a copy listens, but it did not take the request in time
};

// How long a second start waits for the running copy's answer.
inline constexpr int kHandOverBoundMs = 3000;

// Hands the request to the copy listening on the socket and waits, at most
// timeoutMs in all, for its answer; then gives the go-ahead. Taken: the copy
// carries the request out. NotTaken: it does not, also when it comes to
// read the request later.
HandOver handOverRequest(const QString &socketPath, InstanceRequest request, int timeoutMs = kHandOverBoundMs);

} // namespace rovan
