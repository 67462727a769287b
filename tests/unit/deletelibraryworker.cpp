// Deletes library 3 of a program folder, shown in the right column, as the
// "Delete Library" button does once the user said yes, and can kill itself
// just before its n-th change of a file name.
//
// Usage: deletelibraryworker PROGRAM_FOLDER KILL_AT
// KILL_AT 0 never kills; the worker then prints the number of file-name
// changes the deletion made and exits 0.

#include "RenameKillSwitch.h"
#include "StartedStore.h"
#include "library/LibraryDeletion.h"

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
    store.columns->showLibrary(rovan::GroupColumn::Right, 3);
    rovan::killswitch::arm(std::atol(argv[2]));
    rovan::deleteLibrary(store.context, *store.columns, rovan::GroupColumn::Right);
    std::printf("%ld\n", rovan::killswitch::disarm());
    return 0;
}
