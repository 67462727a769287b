/*
 * Drives the Options window over a main-window rig on a fresh program folder and checks what each
 * choice does: the saved settings record, the main window's look, the callbacks OptionsController
 * hands its effects to, the autostart entry and the data-folder checks. Each test builds a Rig and
 * works the form through withForm, which registers a driver that SettingsForm runs on its next
 * show and then closes the window. Checks inside a driver therefore run while the form is open,
 * and checks after withForm see what closing left behind. The form's messages are collected into
 * the rig's list, and the XDG config folders point into a temporary folder set before any test
 * runs.
 */
#include "ClipFixture.h"
#include "FormControls.h"
#include "MainWindowRig.h"

#include "app/OptionsController.h"
#include "mainwindow/ColumnFaces.h"
#include "mainwindow/ControlPanel.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/QuickHelpPanel.h"
#include "settings/DataFolderChoice.h"
#include "settings/SettingsForm.h"
#include "store/StoreFile.h"
#include "viewer/ClipViewer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;
using fixture::control;

namespace {

// The main window and the Options window over a fresh program folder.
struct Rig : MainWindowRig {
    // Messages the form reports while this rig lives; tests compare their count and text against
    // it.
    QStringList messages;

    // Collects the form's messages, shows the edit window and sets the model's pasting keys before
    // place is called on the pasting-keys control, so the form opens over a visible main window in
    // a known state.
    Rig()
    {
        SettingsForm::recordMessages(&messages);
        edit.show();
        store.model.pastingKeys = {1, 1};
        edit.pastingKeys().place();
    }
    // Unregisters the list before it goes away, so a later form never writes into a destroyed
    // QStringList.
    ~Rig() { SettingsForm::recordMessages(nullptr); }

    // Opens the Options window, lets driver work it, and closes it.
    void withForm(const std::function<void(SettingsForm &)> &driver)
    {
        // The hook is registered before open because it runs when the form is shown; closing the
        // form after the driver means that once withForm returns, close-time effects such as the
        // names stored on close can be checked.
        SettingsForm::driveNextShow([&](SettingsForm &form) {
            driver(form);
            form.close();
        });
        options.open();
    }
    // Reads the settings file from disk, so comparisons see what was actually saved rather than
    // the record in memory.
    QByteArray savedRecord() const { return readWholeFile(store.context.settings.path()); }
};

// Left-clicks the control that fixture::control finds in the form under the given object name.
void click(QWidget &form, const QString &name)
{
    QTest::mouseClick(control(form, name), Qt::LeftButton);
}

} // namespace

// Holds one temporary config folder for the whole run, so every autostart write of every test
// lands inside it.
class TestSettingsForm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // Never the real autostart folder of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // The system config folders point there too, so entries from the machine's own folders
        // play no part in the run.
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_config.filePath("system")));
    }

    // Ticking "Start with the desktop" writes the autostart entry and
    // clearing it takes it away.
    void startWithTheDesktop()
    {
        Rig rig;
        // The entry's path under the temporary config home, which is where the program is expected
        // to write it.
        const QString entry = m_config.filePath("autostart/io.github.rovan.Clipboard.desktop");
        rig.withForm([&](SettingsForm &form) {
            auto *box = control<QCheckBox>(form, "AutostartOption");
            QVERIFY(!box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton);
            // Checked before the form closes: the entry is written at the click itself.
            QVERIFY(QFileInfo::exists(entry));
        });
        // In the second opening the box starts ticked, and the click clears it.
        rig.withForm([&](SettingsForm &form) {
            auto *box = control<QCheckBox>(form, "AutostartOption");
            QVERIFY(box->isChecked());
            QTest::mouseClick(box, Qt::LeftButton);
        });
        // Checked after the form closed: the entry is gone.
        QVERIFY(!QFileInfo::exists(entry));
        // Neither the tick nor the clear reported a problem.
        QVERIFY(rig.messages.isEmpty());
    }

    // Every button of every row stores its value in its field, and the file
    // holds exactly that record.
    void everyChoiceIsStoredAndSaved()
    {
        Rig rig;
        // Starts from the record as loaded; each click changes only its row's field, so the whole
        // expected record can be compared byte for byte after every click.
        SettingsRecord expected = rig.store.context.settings.record();
        QStringList seen;
        rig.withForm([&](SettingsForm &form) {
            for (const OptionRow &row : optionRows()) {
                for (const auto &[value, caption] : row.buttons) {
                    // A check-box row has one control named after the row; any other row has one
                    // button per value, named like BoldOption(1).
                    const QString name = row.checkBox ? QString::fromLatin1(row.objectName)
                                                      : QStringLiteral("%1(%2)").arg(row.objectName).arg(value);
                    auto *button = control<QAbstractButton>(form, name);
                    QCOMPARE(button->text(), QString::fromLatin1(caption));
                    // A check box is ticked, then cleared again.
                    for (int pass = 0; pass < (row.checkBox ? 2 : 1); ++pass) {
                        QTest::mouseClick(button, Qt::LeftButton);
                        // For a check box, pass 0 ticks (field 1) and pass 1 clears (field 0); for
                        // an option button the field takes the button's value.
                        expected.*row.field = row.checkBox ? qint16(pass == 0) : value;
                        // The file matches after every single click, so each choice is saved at
                        // once, not only when the form closes.
                        QCOMPARE(rig.savedRecord(), expected.toBytes());
                        // The option never keeps the focus.
                        QVERIFY(!button->hasFocus());
                    }
                }
                seen << QString::fromLatin1(row.objectName);
            }
        });
        // All 18 rows were walked, so a row missing from optionRows fails here.
        QCOMPARE(seen.size(), 18);
    }

    // What a choice changes in the main window at once.
    void choicesTakeEffectAtOnce()
    {
        Rig rig;
        // Slot 3 of the fourth palette column stands for the slot labels the bold choice reaches.
        QLabel *palette4Slot = rig.edit.slotLabel(ColumnKind::Palette4, 3);
        QVERIFY(!palette4Slot->font().bold());
        rig.withForm([&](SettingsForm &form) {
            // Bold reaches slot labels of more than one column and the viewer's label while the
            // form is still open.
            click(form, "BoldOption(1)");
            QVERIFY(palette4Slot->font().bold());
            QVERIFY(rig.edit.slotLabel(ColumnKind::Clipboard, 0)->font().bold());
            QVERIFY(control<QLabel>(rig.viewer, "Label1")->font().bold());

            // Paste choice 1 shows both indirect faces; choice 0 hides the first again.
            click(form, "PasteOption(1)");
            QVERIFY(!rig.edit.indirectFace(0)->isHidden());
            QVERIFY(!rig.edit.indirectFace(1)->isHidden());
            click(form, "PasteOption(0)");
            QVERIFY(rig.edit.indirectFace(0)->isHidden());

            QVERIFY(!rig.edit.quickHelp().helpFrame()->isHidden());
            // Help off hides the quick-help frame and shows the Minimize button in its place.
            click(form, "HelpOnOff(1)");
            QVERIFY(rig.edit.quickHelp().helpFrame()->isHidden());
            QVERIFY(!rig.edit.quickHelp().minimizeButton()->isHidden());

            const QColor before = rig.edit.controlPanel().palette().color(QPalette::Window);
            // Colour choice 1 sets the panel's window colour to the one compared and gives the
            // group and clipboard columns different frame colours; choice 0 restores the colour
            // from before.
            click(form, "ColorOption(1)");
            QCOMPARE(rig.edit.controlPanel().palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0x80));
            QVERIFY(rig.store.model.frameColour(ColumnKind::Group) != rig.store.model.frameColour(ColumnKind::Clipboard));
            click(form, "ColorOption(0)");
            QCOMPARE(rig.edit.controlPanel().palette().color(QPalette::Window), before);
        });
    }

    // Quick help off puts the Minimize button in the panel's place; a click
    // on either minimizes. A second Options window never opens.
    void quickHelpPanelAndMinimizeButton()
    {
        Rig rig;
        QSignalSpy minimize(&rig.edit.quickHelp(), &QuickHelpPanel::minimizeRequested);
        // A click on the help text itself is the first minimize request.
        QTest::mouseClick(rig.edit.quickHelp().text(), Qt::LeftButton);
        QCOMPARE(minimize.size(), 1);
        rig.withForm([&](SettingsForm &form) {
            click(form, "HelpOnOff(1)");
            rig.options.open(); // returns at once: one window at a time
            // Only one SettingsForm is a child of the edit window after the second open.
            QCOMPARE(rig.edit.findChildren<SettingsForm *>().size(), 1);
        });
        QPushButton *button = rig.edit.quickHelp().minimizeButton();
        QCOMPARE(button->text(), QStringLiteral("Minimize"));
        // Help off left the Minimize button showing after the form closed; its click is the second
        // request.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(minimize.size(), 2);
        // The button is released after the click, not left pressed.
        QVERIFY(!button->isDown());
    }

    void effectsReachTheirOwners()
    {
        Rig rig;
        QList<bool> tray;
        int rearmed = 0, edges = 0;
        // The test replaces OptionsController's effect callbacks with recorders, so each effect is
        // counted without a real tray or key grab.
        rig.options.setTrayMode = [&](bool on) { tray << on; };
        rig.options.rearmActivationKey = [&] { ++rearmed; };
        rig.options.edgesChanged = [&] { ++edges; };
        rig.withForm([&](SettingsForm &form) {
            // Two tray clicks give two calls, on then off, in that order.
            click(form, "TrayOption(1)");
            click(form, "TrayOption(0)");
            // Each activation-key change rearms the key, so two clicks rearm twice; the record
            // keeps the last value, 1.
            click(form, "FunctionOption(7)");
            click(form, "FunctionOption(1)");
            // The top-edge check box counts as exactly one edge change.
            click(form, "TopOption");
        });
        QCOMPARE(tray, (QList<bool>{true, false}));
        QCOMPARE(rearmed, 2);
        QCOMPARE(edges, 1);
        QCOMPARE(rig.store.context.settings.record().activationKey, qint16(1));
    }

    // Names are stored as the window closes; an emptied one is "Unallocated"
    // on its button and in the record.
    void favouriteProgramsAreStoredOnClose()
    {
        Rig rig;
        rig.withForm([&](SettingsForm &form) {
            // The second name starts as its default; clearing it must store Unallocated.
            auto *name = control<QLineEdit>(form, "ProgNames(1)");
            QCOMPARE(name->text(), QStringLiteral("WordPad/Word"));
            name->clear();
            auto *first = control<QLineEdit>(form, "ProgNames(0)");
            first->selectAll();
            first->insert(QStringLiteral("Écrire très longtemps")); // as a paste would

            // setText is enough: the extension is stored on close like the names.
            control<QLineEdit>(form, "ProgExts(0)")->setText("md");
        });
        const SettingsRecord saved = SettingsRecord::fromBytes(rig.savedRecord());
        QCOMPARE(saved.progName2, QStringLiteral("Unallocated"));
        QCOMPARE(saved.progType1, QStringLiteral("md"));
        // The box holds no more than the 15 bytes the field keeps.
        QCOMPARE(saved.progName1, QStringLiteral("Écrire très l"));
        // Menu button 2 shows the second name and button 1 the first, cut to the same text as the
        // record.
        QCOMPARE(rig.edit.controlPanel().menuButton(2)->text(), QStringLiteral("Unallocated"));
        QCOMPARE(rig.edit.controlPanel().menuButton(1)->text(), QStringLiteral("Écrire très l"));
    }

    void dataFolderChecks_data()
    {
        QTest::addColumn<QString>("typed"); // "<tmp>" stands for a temporary folder
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        // Most refusals share the missing-folder message; a path that is a file, or a folder with
        // a link below it, gets the unsuitable-media message instead.
        const QString missing = QLatin1String(kFolderMissingMessage);
        QTest::newRow("relative path") << "Clip_Data" << missing << "";
        QTest::newRow("parent missing") << "<tmp>/nowhere/Clip_Data" << missing << "";
        QTest::newRow("parent is a file") << "<tmp>/file/Clip_Data" << missing << "";
        QTest::newRow("a file by that name") << "<tmp>/file" << QString::fromLatin1(kUnsuitableMediaMessage) << "";
        // A trailing slash is accepted and stored without it.
        QTest::newRow("trailing slash") << "<tmp>/Clip_Data/" << "" << "<tmp>/Clip_Data";
        QTest::newRow("not ASCII") << "<tmp>/Données ☃" << "" << "<tmp>/Données ☃";
        // A path longer than the record's field is refused, not cut to fit.
        QTest::newRow("longer than the field") << "<tmp>/" + QString(300, 'x') << missing << "";
        QTest::newRow("default") << "Default Folder" << "" << "Default Folder";
        QTest::newRow("root") << "/" << missing << "";
        // The store writes through no link below the data folder.
        QTest::newRow("clips folder is a link") << "<tmp>/linkedClips" << QString::fromLatin1(kUnsuitableMediaMessage) << "";
        // Here the link sits one level deeper, inside the library folder's tree.
        QTest::newRow("a library folder is a link") << "<tmp>/linkedLib" << QString::fromLatin1(kUnsuitableMediaMessage) << "";
    }
    void dataFolderChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        // dir holds the user's file and the link cases; program is the folder that Default Folder
        // resolves under.
        QTemporaryDir dir;
        QTemporaryDir program;
        QVERIFY(replaceFileContent(dir.filePath("file"), "user's file"));
        QTemporaryDir decoy;
        // Both links point at decoy, which must stay empty: the check may create no Clips folder
        // through a link.
        QVERIFY(QDir().mkpath(dir.filePath("linkedClips")) && QDir().mkpath(dir.filePath("linkedLib/Clips")));
        QVERIFY(QFile::link(decoy.path(), dir.filePath("linkedClips/Clips")));
        QVERIFY(QFile::link(decoy.path(), dir.filePath("linkedLib/Lib3")));
        typed.replace("<tmp>", dir.path());
        stored.replace("<tmp>", dir.path());
        // The program folder is passed with a trailing slash.
        const DataFolderCheck check = checkDataFolder(typed, program.path() + "/");
        QCOMPARE(check.refusal, refusal);
        QCOMPARE(check.settingsText, stored);
        if (refusal.isEmpty()) {
            // An accepted folder gets its Clips folder; Default Folder resolves to Data inside the
            // program folder.
            const QString folder = stored == "Default Folder" ? program.filePath("Data") : stored;
            QVERIFY(QFileInfo(folder + "/Clips").isDir());
        }
        // Nothing of the user's is touched, and no probe is left.
        QCOMPARE(readWholeFile(dir.filePath("file")), QByteArray("user's file"));
        // Probe files the check writes are hidden and start with .rovan-probe; none may remain
        // afterwards.
        QVERIFY(QDir(dir.path()).entryList({".rovan-probe*"}, QDir::Hidden | QDir::Files).isEmpty());
        QVERIFY(QDir(decoy.path()).isEmpty());
    }

    // A refused folder keeps the old one; an accepted one is saved and the
    // columns then show its clips.
    void applyingAFolder()
    {
        Rig rig;
        QTemporaryDir other;
        const QString folder = other.filePath("Clip_Data");
        QVERIFY(QDir().mkpath(folder + "/Clips"));
        // The other folder already holds clip 0 captioned elsewhere, so the switch shows in the
        // Clipboard column.
        QVERIFY(fixture::writePair(folder + "/Clips/Clip0.img", folder + "/Clips/Clip0.tmb", "elsewhere"));
        const QString oldFolder = rig.store.context.folders.dataFolder;
        rig.withForm([&](SettingsForm &form) {
            // A missing parent is refused with one message and one sound, and the old folder is
            // kept.
            form.dataFolderBox()->setText(other.filePath("missing/Clip_Data"));
            click(form, "ApplyFolderBtn");
            QCOMPARE(rig.messages, QStringList{QLatin1String(kFolderMissingMessage)});
            QCOMPARE(rig.store.context.folders.dataFolder, oldFolder);
            QCOMPARE(rig.store.fake.sound->plays, 1);

            // pickNextFolder answers the next folder dialog with the other folder; the box then
            // shows Clip_Data inside it.
            SettingsForm::pickNextFolder(other.path());
            click(form, "SelectFolderBtn");
            QCOMPARE(form.dataFolderBox()->text(), folder);
            QCOMPARE(rig.store.context.folders.dataFolder, oldFolder); // not before Apply
            click(form, "ApplyFolderBtn");
        });
        // Still the one refusal: the accepted switch reported nothing.
        QCOMPARE(rig.messages.size(), 1);
        // In memory the folder ends with a slash; the record keeps it without.
        QCOMPARE(rig.store.context.folders.dataFolder, folder + "/");
        QCOMPARE(SettingsRecord::fromBytes(rig.savedRecord()).dataFolder, folder);
        QCOMPARE(rig.store.model.slot(ColumnKind::Clipboard, 0).caption, QStringLiteral("elsewhere"));
        QCOMPARE(rig.store.model.header(ColumnKind::Clipboard).caption, QStringLiteral("Clipboard"));

        // "Default Folder" goes back, making the folders it needs.
        QVERIFY(QDir(rig.dir.filePath("Data")).removeRecursively());
        rig.withForm([&](SettingsForm &form) {
            click(form, "DefaultFolderBtn");
            QCOMPARE(form.dataFolderBox()->text(), QStringLiteral("Default Folder"));
            click(form, "ApplyFolderBtn");
        });
        QCOMPARE(SettingsRecord::fromBytes(rig.savedRecord()).dataFolder, QStringLiteral("Default Folder"));
        QVERIFY(QFileInfo(rig.dir.filePath("Data/Clips")).isDir());
        // The default folder holds no clip, so slot 0 is empty again.
        QVERIFY(rig.store.model.slot(ColumnKind::Clipboard, 0).caption.isEmpty());
    }

    // While a clip is in use (dragged, edited, pasted) the folder stays, and
    // the user is told why.
    void noFolderSwitchWhileAClipIsInUse()
    {
        Rig rig;
        QTemporaryDir other;
        const QString oldFolder = rig.store.context.folders.dataFolder;
        const QByteArray oldRecord = rig.savedRecord();
        bool held = true;
        // captureHeld stands for a clip in use; while it returns true, Apply refuses before
        // touching any folder.
        rig.options.captureHeld = [&held] { return held; };
        rig.withForm([&](SettingsForm &form) {
            form.dataFolderBox()->setText(other.filePath("Clip_Data"));
            click(form, "ApplyFolderBtn");
            QCOMPARE(rig.messages.size(), 1);
            QVERIFY(rig.messages.first().contains("cannot be changed"));
            QCOMPARE(rig.store.context.folders.dataFolder, oldFolder);
            // The target is not even created while a clip is held.
            QVERIFY(!QFileInfo::exists(other.filePath("Clip_Data")));
            held = false;
            // Released, the same Apply goes through without a further message.
            click(form, "ApplyFolderBtn");
        });
        QCOMPARE(rig.messages.size(), 1);
        QCOMPARE(rig.store.context.folders.dataFolder, other.filePath("Clip_Data") + "/");
        // The switch reached the file as well.
        QVERIFY(rig.savedRecord() != oldRecord);
    }
};

QTEST_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
