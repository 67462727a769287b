#include "LibraryActions.h"

#include "capture/CapturePoller.h"
#include "library/GroupControls.h"
#include "library/LibraryDeletion.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/Question.h"
#include "platform/Platform.h"

#include <QApplication>

namespace rovan {

LibraryActions::LibraryActions(AppContext &context, LibraryState &libraries, ColumnModel &model,
                               ColumnLoader &loader, GroupNavigator &navigator, EditWindow &edit,
                               Platform &platform, CapturePoller &poller)
    : m_context(context),
      m_libraries(libraries),
      m_model(model),
      m_loader(loader),
      m_navigator(navigator),
      m_edit(edit),
      m_platform(platform),
      m_poller(poller)
{}

void LibraryActions::connectTo(GroupControls &controls)
{
    connect(&controls, &GroupControls::deleteLibraryRequested, this, &LibraryActions::deleteLibrary);
}

void LibraryActions::deleteLibrary()
{
    m_navigator.stopBrowsing();
    const GroupColumn column = m_navigator.controlColumn();
    const QString name = m_libraries.column(column).libName.caption;
    const QString question =
        QStringLiteral("Are you sure you want to delete the entire contents of \"%1\" ?").arg(name);
    if (!askYesNo(&m_edit, *m_platform.sound, QStringLiteral("Clipboard"), question))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    rovan::deleteLibrary(m_context, m_libraries, m_model, m_loader, column);
    QApplication::restoreOverrideCursor();
}

} // namespace rovan
