#pragma once

#include <QObject>

namespace rovan {

class CapturePoller;
class PasteEngine;

// Publishes what the main loop decides, one line at a time on standard
// output, when ROVAN_STATE_REPORT is set in the environment. End-to-end
// tests wait for these lines instead of guessing how long things take.
class StateReport : public QObject
{
    Q_OBJECT
public:
    static bool enabled();
    StateReport(CapturePoller &poller, PasteEngine &engine, QObject *parent = nullptr);

    static void line(const QByteArray &text);
};

} // namespace rovan
