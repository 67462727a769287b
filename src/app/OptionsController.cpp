/*
 * Runs the Options and More Options dialogs and turns their signals into changes in the main
 * window. Each OptionEffect is applied from the settings record as it stands, a changed data
 * folder reloads every column, and stored program names go to both panels. The dialogs call
 * refusal callbacks, which return an in-use message while captureHeld reports true. When reporting
 * is on, StateReport lines mark each dialog opening and closing and the outcome of folder and
 * clear actions.
 */
#include "OptionsController.h"

#include "StateReport.h"
#include "library/LibraryState.h"
#include "mainwindow/ColumnState.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/QuickHelpPanel.h"
#include "platform/Platform.h"
#include "settings/MoreOptionsForm.h"
#include "settings/SettingsForm.h"
#include "settings/Startup.h"
#include "store/ClipOperations.h"
#include "store/StoreStep.h"
#include "viewer/ClipViewer.h"

namespace rovan {

namespace {
// Returned by the refusal callbacks. An empty string lets the form go ahead.
constexpr auto kFolderInUseMessage = "The data folder cannot be changed while a clip is being dragged, edited or "
                                     "pasted. Apply it again once that is done.";
constexpr auto kClipsInUseMessage =
    "The clipboard column cannot be cleared while a clip is being dragged, edited "
    "or pasted. Clear it again once that is done.";
} // namespace

OptionsController::OptionsController(const Parts &parts) : m_parts(parts) {}

void OptionsController::open()
{
    // A second call while the window is up returns at once. form.run() blocks, so m_open stays set
    // until the dialog closes.
    if (m_open)
        return;
    m_open = true;
    AppContext &context = m_parts.context;
    SettingsForm form(context.settings, context.folders.programFolder, *m_parts.platform.sound, &m_parts.edit);
    connect(&form, &SettingsForm::optionChosen, this, &OptionsController::apply);
    connect(&form, &SettingsForm::dataFolderApplied, this, &OptionsController::applyDataFolder);
    form.folderSwitchRefusal = [this] {
        return captureHeld && captureHeld() ? QString::fromLatin1(kFolderInUseMessage) : QString();
    };
    connect(&form, &SettingsForm::programsStored, this, &OptionsController::applyProgramNames);
    // The form is captured by reference, which holds because it lives until run() returns.
    connect(&form, &SettingsForm::moreOptionsRequested, this, [this, &form] { openMoreOptions(&form); });
    if (StateReport::enabled())
        StateReport::line("options open");
    form.run();
    m_open = false;
    if (StateReport::enabled())
        StateReport::line("options closed");
}

void OptionsController::openMoreOptions(QWidget *parent)
{
    MoreOptionsForm form(m_parts.context.more, *m_parts.platform.sound, parent);
    form.clearRefusal = [this] {
        // An empty captureHeld never refuses.
        return captureHeld && captureHeld() ? QString::fromLatin1(kClipsInUseMessage) : QString();
    };
    connect(&form, &MoreOptionsForm::clearRequested, this, &OptionsController::clearClipboard);
    if (StateReport::enabled())
        StateReport::line("more options open");
    form.run();
    if (StateReport::enabled())
        StateReport::line("more options closed");
}

void OptionsController::clearClipboard()
{
    const QString clips = m_parts.context.folders.clipsFolder;
    // Listeners are told through a change report on the clips folder's clipboard location, after
    // the clear. The count of removed clips is used only in the report.
    const int removed = clearClipboardColumn(clips);
    m_parts.context.changes.report(ClipLocation::clipboard(clips));
    if (StateReport::enabled())
        StateReport::line("clipboard cleared " + QByteArray::number(removed));
}

void OptionsController::apply(OptionEffect effect)
{
    const SettingsRecord &settings = m_parts.context.settings.record();
    EditWindow &edit = m_parts.edit;
    switch (effect) {
    case OptionEffect::None: break;
    // Quick help is shown unless quickHelpOff is 1.
    case OptionEffect::QuickHelp: edit.quickHelp().showHelp(settings.quickHelpOff != 1); break;
    case OptionEffect::BoldNames:
        edit.setBoldNames(settings.boldNames == 1);
        m_parts.viewer.setBold(settings.boldNames == 1);
        break;
    case OptionEffect::ColouredColumns: {
        const bool coloured = settings.colouredColumns == 1;
        edit.controlPanel().setColoured(coloured);
        edit.quickHelp().setColoured(coloured);
        m_parts.columns.applyColumnColours();
        // With two groups the centre column shows a group rather than the palette, so the palette
        // is reloaded only when there is one group.
        if (!m_parts.libraries.twoGroups)
            m_parts.columns.loadPaletteColumn();
        // The pasting keys take the new colour where they stand.
        edit.pastingKeys().remove();
        edit.pastingKeys().place();
        break;
    }
    case OptionEffect::PasteMode: edit.showIndirectFaces(settings.pasteMode == 1); break;
    case OptionEffect::ActivationKey:
        if (rearmActivationKey)
            rearmActivationKey();
        break;
    case OptionEffect::Edges:
        if (edgesChanged)
            edgesChanged();
        break;
    case OptionEffect::Tray:
        if (setTrayMode)
            setTrayMode(settings.minimizeToTray == 1);
        break;
    }
}

void OptionsController::applyDataFolder()
{
    const StoreStep step;
    AppContext &context = m_parts.context;
    // Applying the folder in use changes nothing (and sweeps nothing that a
    // capture under way has staged there).
    if (dataFolderFor(context.folders.programFolder, context.settings.record().dataFolder) ==
        context.folders.dataFolder) {
        if (StateReport::enabled())
            StateReport::line("data folder " + context.folders.dataFolder.toUtf8());
        return;
    }
    // The centre column shows the palette of the new folder.
    if (m_parts.libraries.twoGroups && leaveTwoGroups)
        leaveTwoGroups();
    // The folders are resolved first. The centre header is then emptied before every column
    // reloads from the new folders.
    resolveDataFolders(context.folders, context.settings.record().dataFolder);
    ColumnModel &model = m_parts.model;
    model.setHeader(ColumnKind::Centre, {});
    m_parts.columns.loadAllColumns();
    m_parts.columns.refreshNameDisplays();
    if (StateReport::enabled())
        StateReport::line("data folder " + context.folders.dataFolder.toUtf8());
}

void OptionsController::applyProgramNames()
{
    // The same four names go to both the control panel and the drop panels, so the two always
    // match.
    const std::array<QString, 4> names = programNames(m_parts.context.settings.record());
    m_parts.edit.controlPanel().setProgramNames(names);
    m_parts.edit.dropPanels().setProgramNames(names);
}

} // namespace rovan
