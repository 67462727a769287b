#pragma once

#include "InstanceRequest.h"

#include <QString>

namespace rovan {

enum class HandOver {
    Taken,          // the running copy answered that it took the request
    NoCopyRunning,  // nobody listens on the socket
    NotTaken,       // a copy listens, but it did not take the request in time
};

// How long a second start waits for the running copy's answer.
inline constexpr int kHandOverBoundMs = 3000;

// Hands the request to the copy listening on the socket and waits, at most
// timeoutMs in all, for its answer.
HandOver handOverRequest(const QString &socketPath, InstanceRequest request, int timeoutMs = kHandOverBoundMs);

} // namespace rovan
