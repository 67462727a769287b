#pragma once

#include "settings/OptionRows.h"

#include <QObject>

#include <functional>

class QWidget;

namespace rovan {

class ColumnModel;
class ColumnState;
class EditWindow;
class ClipViewer;
struct AppContext;
struct LibraryState;
struct Platform;

// Opens the Options window and applies what each choice changes in the
// main window at once; also applies the look of the settings at start-up.
class OptionsController : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        AppContext &context;
        LibraryState &libraries;
        ColumnState &columns;
        ColumnModel &model;
        EditWindow &edit;
        ClipViewer &viewer;
        Platform &platform;
    };
    explicit OptionsController(const Parts &parts);

    // Shows the Options window modally; one at a time.
    void open();
    // Applies an effect from the settings as they are now.
    void apply(OptionEffect effect);

    // Set by the program: the parts that live elsewhere.
    std::function<void()> rearmActivationKey;
    std::function<void(bool on)> setTrayMode;
    std::function<void()> edgesChanged;
    std::function<void()> leaveTwoGroups;
    // Whether a drag, the editor, a bulk paste or "Edit in" holds capture:
    // the data folder stays while one does.
    std::function<bool()> captureHeld;

    // Shows the "More Options" window modally over parent.
    void openMoreOptions(QWidget *parent);
    // Removes every clip of the clipboard column (asked before).
    void clearClipboard();

private:
    void applyDataFolder();
    void applyProgramNames();

    Parts m_parts;
    bool m_open = false;
};

} // namespace rovan
