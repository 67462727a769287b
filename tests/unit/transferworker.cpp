// Moves the whole clipboard column of a program folder into the empty
// palette, as a left drag of its header does, and can kill itself just before
// its n-th change of a file name.
//
// Usage: transferworker PROGRAM_FOLDER KILL_AT
// KILL_AT 0 never kills; the worker then prints the number of file-name
// changes the move made and exits 0 when the move succeeded.

#include "RenameKillSwitch.h"
#include "StartedStore.h"
#include "mainwindow/ClipTransfer.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    StartedStore store(QFile::decodeName(argv[1]));
    rovan::ClipTransfer transfer(store.context, *store.columns);
    rovan::DragSource drag;
    drag.kind = rovan::DragKind::ClipboardColumn;
    drag.button = 1;
    drag.picked = store.columns->pick(rovan::ColumnKind::Clipboard, -1);
    rovan::killswitch::arm(std::atol(argv[2]));
    const auto result = transfer.dropColumn(drag, rovan::ColumnKind::Centre);
    std::printf("%ld\n", rovan::killswitch::disarm());
    return result == rovan::ClipTransfer::Result::Done ? 0 : 1;
}
