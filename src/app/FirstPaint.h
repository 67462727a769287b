#pragma once

#include <QWidget>

#include <functional>

namespace rovan {

// Runs the work once the window has been painted for the first time (at
// once when it starts minimized), so that start-up work nobody sees never
// holds up the window. A bound stands in for a paint that never comes.
void afterFirstPaint(QWidget &window, std::function<void()> work);

} // namespace rovan
