#pragma once

#include <QObject>

namespace rovan {

class CapturePoller;
class ColumnModel;
class PasteEngine;
struct LibraryState;

// Publishes what the main loop decides, one line at a time on standard
// output, when ROVAN_STATE_REPORT is set in the environment. End-to-end
// tests wait for these lines instead of guessing how long things take.
class StateReport : public QObject
{
    Q_OBJECT
public:
    static bool enabled();
    StateReport(CapturePoller &poller, PasteEngine &engine, QObject *parent = nullptr);

    // "group <library> <group>" each time the name boxes show a group.
    void watchGroups(ColumnModel &model, const LibraryState &libraries);

    static void line(const QByteArray &text);
};

} // namespace rovan
