/*
 * Carries out the main window's group and library commands: choosing a group or library, renaming
 * either through the highlights form, and deleting a library. connectTo wires them to the group
 * controls and to the window's name clicks. Every command works on the navigator's control column.
 * A rename holds capture while it runs, and choosing or deleting first stops group browsing.
 */
#include "LibraryActions.h"

#include "capture/CapturePoller.h"
#include "library/GroupControls.h"
#include "library/HighlightsForm.h"
#include "library/LibraryDeletion.h"
#include "store/SharedLibrary.h"
#include "library/NameStoring.h"
#include "library/RunChooser.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/Question.h"
#include "platform/Platform.h"

#include <QApplication>

namespace rovan {

// Every argument is kept by reference, so those objects must outlive this one.
LibraryActions::LibraryActions(AppContext &context, LibraryState &libraries, ColumnModel &model,
                               ColumnState &columns, GroupNavigator &navigator, EditWindow &edit,
                               Platform &platform, CapturePoller &poller)
    : m_context(context),
      m_libraries(libraries),
      m_model(model),
      m_columns(columns),
      m_navigator(navigator),
      m_edit(edit),
      m_platform(platform),
      m_poller(poller)
{}

void LibraryActions::connectTo(GroupControls &controls)
{
    connect(&controls, &GroupControls::deleteLibraryRequested, this, &LibraryActions::deleteLibrary);
    connect(&controls, &GroupControls::nameGroupRequested, this, &LibraryActions::nameGroup);
    connect(&controls, &GroupControls::nameLibraryRequested, this, &LibraryActions::nameLibrary);
    connect(&m_edit, &EditWindow::groupNameClicked, this, &LibraryActions::chooseGroup);
    connect(&m_edit, &EditWindow::libraryNameClicked, this, &LibraryActions::chooseLibrary);
}

void LibraryActions::chooseGroup()
{
    chooseGroupOf(m_navigator.controlColumn());
}

void LibraryActions::chooseGroupOf(GroupColumn column)
{
    m_navigator.stopBrowsing();
    const bool centre = column == GroupColumn::Centre;
    // floatingColumn may be unset, which counts as false.
    runChooser(&m_edit, centre ? ChooserMode::CentreGroup : ChooserMode::RightGroup, m_context, m_columns,
               floatingColumn && floatingColumn());
}

void LibraryActions::chooseLibrary()
{
    m_navigator.stopBrowsing();
    const bool centre = m_navigator.controlColumn() == GroupColumn::Centre;
    const ChooserOutcome outcome =
        runChooser(&m_edit, centre ? ChooserMode::CentreLibrary : ChooserMode::RightLibrary, m_context,
                   m_columns, floatingColumn && floatingColumn());
    // The library chooser can ask for the group chooser straight after it; the group chooser then
    // runs on the current control column.
    if (outcome.groupChooserNext)
        chooseGroup();
}

NameLabel LibraryActions::editName(const NameLabel &shown)
{
    QString name = shown.caption;
    // Bold and italic are stored as 1 or 0, and the back colour passes through unchanged.
    HighlightRecord record{qint16(shown.highlight.bold ? 1 : 0), qint16(shown.highlight.italic ? 1 : 0),
                           shown.highlight.backColour};
    const QRect main = m_edit.frameGeometry();
    const QSize size = HighlightsForm::frameSizeLike(&m_edit);
    // Places the form at the main window's bottom-right corner: a main frame at (100, 50) sized
    // 800×600 with a 300×200 form gives a top-left of (600, 450).
    const QPoint topLeft(main.x() + main.width() - size.width(), main.y() + main.height() - size.height());
    HighlightsForm::edit(&m_edit, topLeft, name, record);
    // Whatever name and record hold once the form returns is what gets stored.
    return NameLabel{name, record};
}

void LibraryActions::nameGroup()
{
    // The hold covers both the edit and the store, until the function returns.
    const CaptureHold hold(m_poller);
    const NameLabel edited = editName(m_model.shownGroupName());
    storeGroupName(m_context, m_columns, m_navigator.controlColumn(), edited);
}

void LibraryActions::nameLibrary()
{
    const CaptureHold hold(m_poller);
    const NameLabel edited = editName(m_model.shownLibraryName());
    storeLibraryName(m_context, m_columns, m_navigator.controlColumn(), edited);
}

void LibraryActions::deleteLibrary()
{
    m_navigator.stopBrowsing();
    const GroupColumn column = m_navigator.controlColumn();
    // The name is read first so that the question can show it.
    const QString name = m_libraries.column(column).libName.caption;
    QString question = QStringLiteral("Are you sure you want to delete the entire contents of \"%1\" ?").arg(name);
    // Syncthing carries the removal to every machine that shares the folder.
    if (isSharedLibrary(m_libraries.column(column).libraryFolder))
        question += QStringLiteral("\n\nThis library is shared with other machines: its clips will be deleted "
                                   "there too.");
    // A No leaves the library as it was.
    if (!askYesNo(&m_edit, *m_platform.sound, QStringLiteral("Clipboard"), question))
        return;
    // Deletion runs to the end under a wait cursor, which is restored once it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rovan::deleteLibrary(m_context, m_columns, column);
    QApplication::restoreOverrideCursor();
}

} // namespace rovan
