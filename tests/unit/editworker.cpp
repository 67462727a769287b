// Saves a changed text in the clip editor on palette 1's first clip of a
// program folder, and can kill itself just before its n-th change of a file
// name.
//
// Usage: editworker PROGRAM_FOLDER KILL_AT
// KILL_AT 0 never kills; the worker then prints the number of file-name
// changes the save made and exits 0 when the save succeeded.

#include "RenameKillSwitch.h"
#include "StartedStore.h"
#include "editor/ClipEditorSession.h"
#include "platform/QtImageLibrary.h"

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
    const rovan::ClipPair files =
        rovan::slotClipFiles(rovan::ColumnKind::Centre, 0, store.context.folders, store.libraries, 0);
    rovan::ClipEditorSession session(rovan::ColumnKind::Centre, 0, files);
    rovan::QtImageLibrary images;
    const rovan::LoadedClip loaded = session.load(images);
    session.setLoadedText(loaded.text);
    rovan::killswitch::arm(std::atol(argv[2]));
    const bool saved = session
                           .save({QStringLiteral("Edited"), 9, QStringLiteral("the new text")},
                                 store.context.folders.dataFolder)
                           .has_value();
    std::printf("%ld\n", rovan::killswitch::disarm());
    return saved ? 0 : 1;
}
