/*
 * Sets up quick help, the FAQ window and the About window around the main window. The constructor
 * registers one help routine per window object name with QuickHelp. It also installs an
 * application-wide event filter so that F1 in four settings-type forms opens the FAQ window.
 * showFaq creates the FAQ window on first use and gives it any active modal window as transient
 * parent. showAbout runs the About window modally while the control panel is hidden.
 */
#include "HelpController.h"

#include "app/ProgramIcon.h"
#include "app/StateReport.h"
#include "help/AboutForm.h"
#include "help/FAQForm.h"
#include "help/HelpTables.h"
#include "library/LibraryState.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/QuickHelpPanel.h"
#include "mainwindow/Twips.h"
#include "platform/Platform.h"
#include "settings/Startup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

namespace rovan {

namespace {

// The modal windows in which F1 asks for the FAQ window.
bool f1OpensFaq(const QWidget *window)
{
    // The match is on object name only, so any window carrying one of these names counts.
    const QString name = window->objectName();
    return name == QLatin1String("SettingsForm") || name == QLatin1String("MoreOptionsForm") ||
           name == QLatin1String("LibForm") || name == QLatin1String("HighlightsForm");
}

HelpLookup withoutIndex(std::optional<HelpText> (*table)(const QString &))
{
    // Adapts a lookup that takes only a key to the key-and-index form; the index is dropped.
    return [table](const QString &key, int) { return table(key); };
}

} // namespace

HelpController::HelpController(AppContext &context, const LibraryState &libraries, const ColumnModel &model,
                               EditWindow &edit, Platform &platform)
    : m_context(context),
      m_edit(edit),
      m_launchers(*platform.processes, context.folders.programFolder),
      m_mainHelp(
          [&libraries, &model] {
              // Captured by reference, so libraries and model must outlive the controller; a slot
              // counts as filled when its caption is not empty.
              return MainHelpState{libraries.twoGroups, [&model](ColumnKind kind, int slot) {
                                       return !model.slot(kind, slot).caption.isEmpty();
                                   }};
          },
          [&context] { return context.settings.record().quickHelpOff == 1; }),
      m_optionsHelp(withoutIndex(&optionsHelp)),
      m_moreOptionsHelp(withoutIndex(&moreOptionsHelp)),
      m_editorHelp(withoutIndex(&editorHelp)),
      m_faqHelp(withoutIndex(&faqAnswer))
{
    // Both helpers capture the HelpRoutine by reference; the routines passed in are members of
    // this object and live as long as m_quickHelp.
    const auto routine = [](HelpRoutine &help) {
        return [&help](const QString &key, int index) { return help.show(key, index); };
    };
    const auto reset = [](HelpRoutine &help) { return [&help] { help.reset(); }; };
    // Windows are matched by object name; the main window's name is "Edit".
    m_quickHelp.addWindow(
        QStringLiteral("Edit"), HelpWindow::Main,
        [this](const QString &key, int index) { return m_mainHelp.show(key, index); },
        [this] { m_mainHelp.reset(); });
    m_quickHelp.addWindow(QStringLiteral("SettingsForm"), HelpWindow::Options, routine(m_optionsHelp),
                          reset(m_optionsHelp));
    m_quickHelp.addWindow(QStringLiteral("MoreOptionsForm"), HelpWindow::MoreOptions,
                          routine(m_moreOptionsHelp), reset(m_moreOptionsHelp));
    m_quickHelp.addWindow(QStringLiteral("EditClip"), HelpWindow::Editor, routine(m_editorHelp),
                          reset(m_editorHelp));
    m_quickHelp.addWindow(QStringLiteral("FAQForm"), HelpWindow::Faq, routine(m_faqHelp), reset(m_faqHelp));

    // Whether help is logged is decided once, at construction.
    if (StateReport::enabled()) {
        connect(&m_quickHelp, &QuickHelp::shown, this,
                [](const QString &window, const QString &key, int index) {
                    StateReport::line("help " + window.toUtf8() + ' ' + key.toUtf8() + ' ' +
                                      QByteArray::number(index));
                });
    }
    // A drag blanks the help area; what it remembers stays.
    connect(&edit.dropPanels(), &DropPanels::trashCameUp, this,
            [this] { QuickHelp::display(&m_edit, MainHelp::whileDragging()); });
    // The filter sees events for every object in the application until the destructor removes it.
    qApp->installEventFilter(this);
}

HelpController::~HelpController()
{
    qApp->removeEventFilter(this);
    // m_faq is a QPointer and is null once the window has been destroyed, so only a window still
    // alive is deleted; it has no parent that would delete it.
    delete m_faq;
}

bool HelpController::eventFilter(QObject *watched, QEvent *event)
{
    // Only a fresh F1 press on a widget counts, not its auto-repeats.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 &&
        watched->isWidgetType() && !static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
        const QWidget *window = static_cast<QWidget *>(watched)->window();
        if (f1OpensFaq(window)) {
            showFaq();
            // Returning true consumes the key, so the form's own F1 handling never sees it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void HelpController::showFaq()
{
    if (!m_faq) {
        // Created without a parent, as a top-level window, and reused by every later call.
        m_faq = new FAQForm;
        m_faq->setWindowIcon(programIcon());
        connect(m_faq, &FAQForm::manualRequested, this, [this] { m_launchers.openHelpPage(1); });
        connect(m_faq, &QObject::destroyed, this, [] {
            if (StateReport::enabled())
                StateReport::line("faq closed");
        });
    }
    // The FAQ window turns the main window's quick help on (saved with the
    // next save of the settings).
    m_context.settings.record().quickHelpOff = 0;
    m_edit.quickHelp().showHelp(true);

    // Over a modal window the FAQ window opens as that window's own, so it
    // takes input beside it; showing it again lets the modal block be
    // worked out anew.
    m_faq->hide();
    // winId forces a native window, so windowHandle below is not null.
    m_faq->winId();
    QWidget *modal = QApplication::activeModalWidget();
    // With no modal window the transient parent is cleared, so a FAQ window opened earlier over a
    // form stops belonging to it.
    m_faq->windowHandle()->setTransientParent(modal ? modal->windowHandle() : nullptr);
    // Centred on the modal window's screen, otherwise on the main window's.
    if (const QScreen *screen = modal ? modal->screen() : m_edit.screen()) {
        QRect frame = m_faq->frameGeometry();
        frame.moveCenter(screen->geometry().center());
        m_faq->move(frame.topLeft());
    }
    m_faq->show();
    m_faq->raise();
    m_faq->activateWindow();
    if (StateReport::enabled())
        StateReport::line("faq open");
}

void HelpController::showAbout()
{
    // On the stack: exec blocks, and the form is destroyed when this function returns.
    AboutForm about(programIcon(), &m_edit);
    connect(&about, &AboutForm::upgradesRequested, this,
            [this] { m_launchers.openManualPage(QStringLiteral("upgrades.htm")); });
    // Placed over the control panel, which stays hidden while the window is open.
    QWidget &panel = m_edit.controlPanel();
    const QPoint client = m_edit.mapToGlobal(QPoint(0, 0));
    // X counts from the outer frame's left edge and Y from the client area's top, each offset past
    // the panel's position by px(90) and px(60).
    about.move(m_edit.frameGeometry().left() + panel.x() + px(90), client.y() + panel.y() + px(60));
    panel.hide();
    if (StateReport::enabled())
        StateReport::line("about open");
    about.exec();
    // The panel comes back whatever the form returned.
    panel.show();
    if (StateReport::enabled())
        StateReport::line("about closed");
}

} // namespace rovan
