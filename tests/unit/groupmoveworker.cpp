// Moves group 1 of a library folder to group 7 as the chooser does, and can
// kill itself just before its n-th change of a file name.
//
// Usage: groupmoveworker LIBRARY_FOLDER KILL_AT
// KILL_AT 0 never kills; the worker then prints the number of file-name
// changes the move made and exits 0 when the move succeeded.

#include "RenameKillSwitch.h"
#include "library/Arranging.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString folder = QFile::decodeName(argv[1]) + QLatin1Char('/');
    rovan::killswitch::arm(std::atol(argv[2]));
    const bool moved = rovan::moveGroupFiles(folder, 1, 7);
    std::printf("%ld\n", rovan::killswitch::disarm());
    return moved ? 0 : 1;
}
