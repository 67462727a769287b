#pragma once

#include "search/SearchScan.h"

#include <QObject>

#include <atomic>
#include <memory>

class QThread;

namespace rovan {

struct AppContext;
struct LibraryState;
class ColumnModel;
class EditWindow;
class ColumnState;
class CapturePoller;
struct Platform;

// Text search over the stored groups of every library. The scan runs off the
// window's thread, so the window stays responsive over a large data folder
// and Esc ends it; a hit loads its group into the group column and puts the
// mouse pointer on the clip's slot.
class SearchController : public QObject
{
    Q_OBJECT
public:
    SearchController(AppContext &context, ColumnState &columns, EditWindow &edit, CapturePoller &poller,
                     Platform &platform);
    ~SearchController() override;

    bool isShown() const;
    bool isSearching() const { return m_thread != nullptr; }
    // "Find" or Space: shows the box (or selects its text) and focuses it.
    void open();
    // Enter: the next clip holding the text.
    void findNext();
    // "Cancel" or Esc: hides the box and shows the group shown before.
    void cancel();
    // Another application came to the front: the box goes, the group stays.
    void hideForOtherApplication();

signals:
    // A hit is shown with the pointer on it, or the search ended.
    void hitShown(int library, int group, int slot);
    void searchComplete();

private:
    void restart() { m_next = {}; }
    void scanFinished(std::optional<SearchPosition> hit);
    void showHit(const SearchPosition &hit);
    // The right column at a library and group, the library changed only when it differs.
    void showPosition(int library, int group);
    void returnToStart();
    // The awaited scan ends without a result; it may still be running, but a
    // new search no longer waits for it.
    void dropScan();

    AppContext &m_context;
    ColumnState &m_columns;
    const LibraryState &m_libraries;
    ColumnModel &m_model;
    EditWindow &m_edit;
    CapturePoller &m_poller;
    Platform &m_platform;
    SearchPosition m_next;
    int m_startLibrary = 0;
    int m_startGroup = 0;
    // Every scan thread that has not ended, with its stop flag; the last one
    // is awaited unless it was dropped.
    struct Scan {
        QThread *thread;
        std::shared_ptr<std::atomic_bool> cancel;
    };
    QList<Scan> m_scans;
    QThread *m_thread = nullptr;
};

} // namespace rovan
