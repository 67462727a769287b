#pragma once

#include <QObject>

namespace rovan {

class ActivationController;
class CapturePoller;
class Clipboard;
class ColumnModel;
class ColumnState;
class LibraryWatch;
class PasteEngine;
class SearchController;
class ViewerController;
class WindowModeController;
struct LibraryState;
struct Platform;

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
    // "shown <library> <group> <filled slots> <name>" whenever a group column
    // is filled (and at once for the columns shown now), and what settling
    // conflicts of a shared library did.
    void watchColumns(ColumnState &columns, LibraryWatch &watch);
    // The copy-key filter, the activation key and its attempts.
    void watchKeys(Platform &platform, ActivationController &activation);
    // "clipboard lost" and "clipboard back" as the clipboard's connection
    // goes and comes (Wayland: the compositor).
    void watchClipboard(Clipboard &clipboard);
    // On Top Mode, search hits, previews, launches and the dialling status.
    void watchWindows(WindowModeController &modes, SearchController &search, ViewerController &viewer);

    static void line(const QByteArray &text);
};

} // namespace rovan
