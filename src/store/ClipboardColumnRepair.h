#pragma once

#include <QString>

namespace rovan {

// Puts the clipboard column back in order after a crash, before it is read
// at start-up: afterwards every slot from 0 up holds a whole clip pair (data
// and description file) and the filled slots have no gaps between them.
//
// - One data file and one description alone in the column are the halves of
//   a move cut short: the description joins the data file.
// - A description without a data file has nothing to paste: removed.
// - A data file without a description gets one made from its text (or the
//   placeholder of a clip without text), so its content stays.
// - Clips below a free slot move up, keeping their order.
// - Anything under a clip file's name that is neither a regular file nor a
//   link is set aside first (see below).
void repairClipboardColumn(const QString &clipsFolder);

// A folder, FIFO or other entry that is neither a regular file nor a link,
// standing under a clipboard clip file's name, would stop every clip from
// being placed in or moved through its slot. Each is renamed aside as
// "<name>.damaged" (numbered when that is taken), its content untouched, and
// told to the damaged-file handler (StoreFile.h). Gives how many were moved.
int setAsideDamagedClipFiles(const QString &clipsFolder);
// The same for one name of the store; true when something was moved aside.
bool setAsideDamagedFile(const QString &path);

} // namespace rovan
