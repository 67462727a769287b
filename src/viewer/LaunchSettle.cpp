/*
 * Polls the foreground window every pollMs until one eligible window has stayed in front for
 * settleMs.
 */
#include "LaunchSettle.h"

namespace rovan {

std::optional<WindowId> waitForSettledWindow(const LaunchWatch &watch)
{
    WindowId candidate = 0;
    int inFront = 0;
    for (int waited = 0;; waited += watch.pollMs) {
        const WindowId now = watch.foreground();
        if (now != 0 && watch.eligible(now)) {
            // With pollMs 100 and settleMs 500, the same window must be seen on six polls in a
            // row.
            inFront = now == candidate ? inFront + watch.pollMs : 0;
            candidate = now;
            if (inFront >= watch.settleMs)
                return candidate;
        } else {
            candidate = 0;
            inFront = 0;
        }
        if (waited >= watch.slowStartMs)
            return std::nullopt;
        watch.wait(watch.pollMs);
    }
}

} // namespace rovan
