// A whole program folder from the input, then the program's start-up over it
// and a run of what the user does with groups and libraries: stepping
// through groups, choosing libraries and groups in the chooser, Two Groups,
// picking clips, and starting again. Every number the store reads back is
// used here the way the program uses it, so one out of range shows as a
// crash, whichever file it came from.
//
// Input: files, each a byte naming one of the store's files (0xFF ends
// them), a 16-bit length and the content; then the actions, a byte each,
// some followed by the bytes of their arguments.
#include "FuzzSupport.h"

#include "library/ChooserActions.h"
#include "library/ChooserState.h"
#include "library/GroupNavigator.h"
#include "library/LibraryState.h"
#include "mainwindow/ColumnModel.h"
#include "mainwindow/ColumnState.h"
#include "platform/fake/FakePlatform.h"
#include "settings/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

using namespace rovan;

namespace {

const char *const kFiles[] = {
    "ClipZet.ini",
    "Clips.dat",
    "Bulk.dat",
    "Data/LibNames.dat",
    "Data/LastLib.dat",
    "Data/LastLib2.dat",
    "Data/Transfer.dat",
    "Data/Lib0/GroupNames.dat",
    "Data/Lib0/LastGroup.dat",
    "Data/Lib0/Arrange.dat",
    "Data/Lib0/Group0.0",
    "Data/Lib0/Thumb0.0",
    "Data/Lib0/Group1.29",
    "Data/Lib0/Thumb1.29",
    "Data/Lib0/Group99.0",
    "Data/Lib0/Thumb99.0",
    "Data/Lib1/GroupNames.dat",
    "Data/Lib1/LastGroup.dat",
    "Data/Lib1/Group0.0",
    "Data/Lib1/Thumb0.0",
    "Data/Clips/Clip0.img",
    "Data/Clips/Clip0.tmb",
    "Data/Clips/Clip29.img",
    "Data/Clips/Clip29.tmb",
    "Data/Clips/0Pal0.img",
    "Data/Clips/0Pal0.tmb",
    "Data/Clips/2Pal29.img",
    "Data/Clips/2Pal29.tmb",
    "Data/Clips/Clip0.img.new",
};
constexpr int kFileCount = int(sizeof(kFiles) / sizeof(kFiles[0]));

// Reads the input front to back; past its end every read gives zeros.
struct Reader {
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    bool atEnd() const { return at >= size; }
    int byte() { return at < size ? data[at++] : 0; }
    int number() { return qint16(quint16(byte() | (byte() << 8))); }
};

// The program's state over one program folder, set up as start-up does.
struct Program {
    FakePlatform fake;
    AppContext context;
    LibraryState libraries;
    ColumnModel model;
    std::unique_ptr<ColumnState> columns;
    std::unique_ptr<GroupNavigator> navigator;

    explicit Program(const QString &folder)
    {
        fake.system->folder = folder;
        prepareStore(context, *fake.system, fake.screen->sizeTwips);
        loadBulkKeys(context);
        columns = std::make_unique<ColumnState>(context, libraries, model);
        columns->applyColumnColours();
        columns->loadAllColumns();
        columns->refreshNameDisplays();
        navigator = std::make_unique<GroupNavigator>(context, libraries, model, *columns);
    }
};

GroupColumn columnOf(int value)
{
    return value % 2 ? GroupColumn::Centre : GroupColumn::Right;
}

void useChooser(Program &program, Reader &input)
{
    static const ChooserMode kModes[] = {ChooserMode::RightLibrary, ChooserMode::RightGroup,
                                         ChooserMode::CentreLibrary, ChooserMode::CentreGroup};
    ChooserActions actions(kModes[input.byte() % 4], program.context, *program.columns);
    ChooserState state(actions.currentEntry(), actions.loadEntries());
    fuzz::require(state.entries().size() == kCatalogueEntries, "the chooser lists 100 entries");
    // What the chooser window draws first: the current entry.
    const int current = state.currentEntry();
    fuzz::require(current >= 0 && current < kCatalogueEntries, "the current entry is one of the 100");
    state.entry(current);
    state.isNamed(current);
    if (input.byte() % 2) {
        const int source = input.byte() % kCatalogueEntries;
        actions.arrange(state, source, input.byte() % kCatalogueEntries);
    } else {
        state.choose(input.byte() % kCatalogueEntries);
    }
    actions.applyChoice(state);
}

void pickEveryColumn(Program &program, int slot)
{
    for (ColumnKind kind : {ColumnKind::Clipboard, ColumnKind::Group, ColumnKind::Centre, ColumnKind::Palette4}) {
        const ClipRef ref = program.columns->pick(kind, slot);
        program.columns->resolve(ref);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_datafolder";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const QString folder = fuzz::sandbox() + QStringLiteral("program/");
    QDir(folder).removeRecursively();
    Reader input{data, size};
    while (!input.atEnd()) {
        const int index = input.byte();
        if (index == 0xFF)
            break;
        const int length = quint16(input.number());
        const QString path = folder + QLatin1String(kFiles[index % kFileCount]);
        QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            const qint64 available = qint64(input.size) - qint64(input.at);
            const qint64 taken = qMax<qint64>(0, qMin<qint64>(length, available));
            file.write(reinterpret_cast<const char *>(data + input.at), taken);
            input.at += size_t(taken);
        }
    }

    auto program = std::make_unique<Program>(folder);
    for (int actions = 0; actions < 64 && !input.atEnd(); ++actions) {
        switch (input.byte() % 10) {
        case 0: program->navigator->step(BrowseDirection::Forward); break;
        case 1: program->navigator->step(BrowseDirection::Backward); break;
        case 2: program->navigator->nextEmptyGroup(); break;
        case 3: {
            const GroupColumn column = columnOf(input.byte());
            program->columns->showGroup(column, input.number());
            break;
        }
        case 4: {
            const GroupColumn column = columnOf(input.byte());
            const int library = input.number();
            program->columns->showLibrary(column, library, input.number());
            break;
        }
        case 5: program->columns->setTwoGroups(input.byte() % 2); break;
        case 6: useChooser(*program, input); break;
        case 7: program->navigator->setControlColumn(columnOf(input.byte())); break;
        case 8: pickEveryColumn(*program, input.byte() % 31); break;
        default:
            // Started again over what the last run left.
            program.reset();
            program = std::make_unique<Program>(folder);
            break;
        }
    }
    return 0;
}
