#pragma once

#include "settings/SettingsRecord.h"

#include <QList>
#include <QString>

#include <array>
#include <utility>

namespace rovan {

// What choosing an option changes at once, besides the settings record.
enum class OptionEffect { None, QuickHelp, BoldNames, ColouredColumns, PasteMode, ActivationKey, Edges, Tray };

// One row of the Options window: a group of buttons, each standing for the
// value it stores in its settings field, or a check box of its own.
struct OptionRow {
    const char *objectName;
    // The row's label, or its frame's caption when framed.
    const char *caption;
    bool framed;
    qint16 SettingsRecord::*field;
    // (stored value, caption) in the order shown; a check box has one entry.
    QList<std::pair<qint16, const char *>> buttons;
    OptionEffect effect;
    bool checkBox = false;
};

// The frame around the check boxes of the screen edges.
inline constexpr auto kEdgeFrameCaption = "Actvation - By Screen Edge Button";

// Every option row, in the order the window shows them.
const QList<OptionRow> &optionRows();

// Stores a choice in the record; false when the value is not one of the
// row's (the record is then left as it was).
bool chooseOption(SettingsRecord &record, const OptionRow &row, qint16 value);

inline constexpr int kProgramNameBytes = 15;
inline constexpr int kProgramTypeBytes = 3;
inline constexpr auto kUnallocatedProgram = "Unallocated";

// The favourite programs' names as the buttons show them.
std::array<QString, 4> programNames(const SettingsRecord &record);

// The favourite programs' names and file types as the Options window closes
// with them: an empty name is "Unallocated", types are kept as typed.
void storeFavouritePrograms(SettingsRecord &record, std::array<QString, 4> names, const std::array<QString, 4> &types);

} // namespace rovan
