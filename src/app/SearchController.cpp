/*
 * Runs the finder box's text search on a worker thread, one per Enter, and shows each hit in the
 * right group column. findNext scans from m_next. Its finished handler runs back on the window's
 * thread and passes the result to scanFinished only while that scan is still the awaited one. Each
 * started thread stays in m_scans until that handler runs, so the destructor can stop and wait for
 * any that remain.
 */
#include "SearchController.h"

#include "capture/CapturePoller.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/Twips.h"
#include "platform/Platform.h"
#include "search/FinderFrame.h"
#include "settings/Startup.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>

namespace rovan {

namespace {
// The pointer lands inside the slot, clear of the pasting-key letter.
constexpr int kPointerX = 1200;
constexpr int kPointerY = 50;
} // namespace

SearchController::SearchController(AppContext &context, ColumnState &columns, EditWindow &edit,
                                   CapturePoller &poller, Platform &platform)
    : m_context(context), m_columns(columns), m_libraries(columns.libraries()), m_model(columns.model()),
      m_edit(edit), m_poller(poller), m_platform(platform)
{
    // A restart only resets the next position, so the following Enter scans from the beginning;
    // the box and the shown group stay as they are.
    connect(&edit.finder(), &FinderFrame::restartRequested, this, [this] { restart(); });
    connect(&edit.finder(), &FinderFrame::cancelRequested, this, &SearchController::cancel);
}

SearchController::~SearchController()
{
    // Every stop flag is set before any wait, so the scans wind down together rather than one
    // after another.
    for (const Scan &scan : std::as_const(m_scans))
        scan.cancel->store(true);
    for (const Scan &scan : std::as_const(m_scans)) {
        scan.thread->wait();
        delete scan.thread;
    }
}

bool SearchController::isShown() const
{
    return m_edit.finder().isShown();
}

void SearchController::open()
{
    FinderFrame &finder = m_edit.finder();
    // Opening a hidden box starts a fresh search and records where the right column stood, the
    // place returnToStart goes back to. An open box keeps its position and only selects its text.
    if (!finder.isShown()) {
        finder.setShown(true);
        finder.text()->clear();
        restart();
        m_startLibrary = m_libraries.right.library;
        m_startGroup = m_libraries.right.group;
    } else {
        finder.text()->selectAll();
    }
    finder.text()->setFocus(Qt::OtherFocusReason);
}

void SearchController::findNext()
{
    m_model.clearPreview();
    // While a scan is awaited, a further Enter is ignored rather than queued.
    if (isSearching())
        return;
    const SearchText text(m_edit.finder().text()->text());
    if (text.isEmpty())
        return;
    const auto cancel = std::make_shared<std::atomic_bool>(false);
    const QString dataFolder = m_context.folders.dataFolder;
    const SearchPosition from = m_next;
    auto result = std::make_shared<std::optional<SearchPosition>>();
    // The worker gets copies of the folder, text and start position, plus the shared stop flag and
    // result, so it reads no member of the controller while it runs.
    QThread *thread = QThread::create([dataFolder, text, from, cancel, result] {
        *result = findNextClip(dataFolder, text, from, cancel.get());
    });
    // The thread leaves m_scans whatever happens. Its result counts only if it is still the
    // awaited scan and was not told to stop, so a dropped scan that ends later changes nothing.
    connect(thread, &QThread::finished, this, [this, thread, result, cancel] {
        m_scans.removeIf([thread](const Scan &scan) { return scan.thread == thread; });
        thread->deleteLater();
        if (m_thread != thread)
            return;
        m_thread = nullptr;
        if (!cancel->load())
            scanFinished(*result);
    });
    // Registered before start, so the destructor knows of the thread even if it ends at once.
    m_scans.append({thread, cancel});
    m_thread = thread;
    thread->start();
}

void SearchController::dropScan()
{
    if (!m_thread)
        return;
    // Only the awaited scan is told to stop; it stays in m_scans until it ends, so the destructor
    // still waits for it.
    for (const Scan &scan : std::as_const(m_scans)) {
        if (scan.thread == m_thread)
            scan.cancel->store(true);
    }
    m_thread = nullptr;
}

void SearchController::scanFinished(std::optional<SearchPosition> hit)
{
    if (!isShown())
        return;
    if (hit) {
        showHit(*hit);
        return;
    }
    {
        // The hold lasts only for this block, around the sound and the modal box, and ends before
        // the column changes.
        const CaptureHold hold(m_poller);
        m_platform.sound->play();
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Clipboard"), QStringLiteral("Search complete !"),
                        QMessageBox::Ok, &m_edit);
        box.setObjectName(QStringLiteral("SearchComplete"));
        box.exec();
    }
    m_edit.finder().text()->selectAll();
    // Nothing more was found: the next Enter starts from the beginning, and the column goes back
    // to the group shown when the box opened.
    restart();
    returnToStart();
    m_model.hideActionButtons();
    m_model.previewed.slot = -1;
    m_context.settings.save();
    emit searchComplete();
}

void SearchController::showPosition(int library, int group)
{
    if (m_libraries.right.library == library && !m_libraries.right.libraryFolder.isEmpty())
        m_columns.showGroup(GroupColumn::Right, group);
    else
        m_columns.showLibrary(GroupColumn::Right, library, group);
}

void SearchController::showHit(const SearchPosition &hit)
{
    showPosition(hit.library, hit.group);
    // The next scan starts just after this hit, so repeated Enters step through successive hits.
    m_next = positionAfter(hit);
    const QLabel *slot = m_edit.slotLabel(ColumnKind::Group, hit.slot);
    QCursor::setPos(slot->mapToGlobal(QPoint(px(kPointerX), px(kPointerY))));
    // A hit in the slot the pointer was on already brings no pointer move:
    // the viewer is told directly.
    emit m_edit.slotHovered(ColumnKind::Group, hit.slot, Qt::NoModifier);
    emit hitShown(hit.library, hit.group, hit.slot);
}

void SearchController::returnToStart()
{
    m_model.restoreHoverHighlight();
    showPosition(m_startLibrary, m_startGroup);
}

void SearchController::cancel()
{
    if (!isShown())
        return;
    dropScan();
    m_edit.finder().setShown(false);
    m_edit.holdFocus();
    m_model.clearPreview();
    returnToStart();
    m_context.settings.save();
}

void SearchController::hideForOtherApplication()
{
    // Unlike cancel, the column stays on the last hit and the settings are not saved.
    dropScan();
    m_edit.finder().setShown(false);
}

} // namespace rovan
