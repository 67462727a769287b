// What a screen reader hears from every window: each control a user can
// reach has a human name, never an empty one or an internal identifier.

#include "ChooserFixture.h"
#include "StartedStore.h"
#include "activation/EdgeForm.h"
#include "capture/RemindForm.h"
#include "editor/EditClip.h"
#include "help/FAQForm.h"
#include "help/QuickHelp.h"
#include "library/ChooserActions.h"
#include "library/GroupControls.h"
#include "library/GroupNavigator.h"
#include "library/HighlightsForm.h"
#include "library/LibForm.h"
#include "mainwindow/DropPanels.h"
#include "mainwindow/EditWindow.h"
#include "mainwindow/OnTopExplanation.h"
#include "mainwindow/OverwriteForm.h"
#include "mainwindow/QuickHelpPanel.h"
#include "paste/BulkForm.h"
#include "platform/QtImageLibrary.h"
#include "settings/MoreOptionsForm.h"
#include "settings/MoreSettings.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsRecord.h"
#include "viewer/ActionButtons.h"
#include "viewer/ClipViewer.h"
#include "viewer/PhoneForm.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace rovan;

namespace {

// A window under test, with whatever it works on kept alive beside it.
struct Built {
    std::shared_ptr<void> keep;
    QWidget *window = nullptr;
};
using WindowMaker = std::function<Built(const QString &folder)>;

// The main window as the program assembles it: columns, panels, group
// controls, viewer and action buttons, with the pasting keys placed.
struct MainRig {
    StartedStore store;
    EditWindow edit{store.model};
    GroupNavigator navigator{store.context, store.libraries, store.model, *store.columns};
    explicit MainRig(const QString &folder) : store(folder)
    {
        new GroupControls(navigator, 1, edit.groupPanel());
        new ClipViewer(&edit);
        new ActionButtons(&edit);
        store.model.pastingKeys = {1, 1};
        edit.pastingKeys().place();
        edit.showCaptureOff(true);
        edit.showIndirectFaces(true);
    }
};

struct EditorRig {
    SettingsFile settings;
    QtImageLibrary images;
    ClipEditorSession session;
    EditClip editor;
    explicit EditorRig(const QString &folder)
        : settings(folder + "/ClipZet.ini"),
          session(ColumnKind::Palette4, 0, {folder + "/4Pal0.img", folder + "/4Pal0.tmb"}),
          editor(session, settings, images, folder + "/")
    {}
};

struct OptionsRig {
    SettingsFile settings;
    FakeAttentionSound sound;
    SettingsForm form;
    explicit OptionsRig(const QString &folder)
        : settings(folder + "/ClipZet.ini"), form(settings, folder + "/", sound)
    {}
};

struct MoreOptionsRig {
    MoreSettings settings;
    FakeAttentionSound sound;
    MoreOptionsForm form{settings, sound};
};

struct BulkRig {
    BulkSettings settings;
    BulkForm form{settings, false};
};

// The chooser on the small data folder of the chooser's tests.
struct ChooserRig {
    fixture::ChooserFixture data;
    std::unique_ptr<ChooserActions> actions;
    std::unique_ptr<ChooserState> state;
    std::unique_ptr<LibForm> form;
    ChooserRig(const QString &folder, ChooserMode mode)
    {
        if (!data.setUp(folder))
            qFatal("the chooser's data folder could not be laid out");
        actions = std::make_unique<ChooserActions>(mode, data.context, data.columns);
        state = std::make_unique<ChooserState>(actions->currentEntry(), actions->loadEntries());
        form = std::make_unique<LibForm>(*actions, *state);
    }
};

// A window that needs nothing but itself.
template <typename Window>
Built alone(std::unique_ptr<Window> window)
{
    QWidget *shown = window.get();
    return {std::shared_ptr<Window>(std::move(window)), shown};
}

// A name that reads as code rather than words: one word with a capital or
// a digit inside it ("SaveBtn", "Text1"), brackets or an underscore
// ("Item(3)", "qt_viewport"). Names of several words are read as words.
bool looksLikeIdentifier(const QString &name)
{
    static const QRegularExpression inside(QStringLiteral("[a-z][A-Z]|[A-Za-z][0-9]|[_()]"));
    return !name.contains(QLatin1Char(' ')) && inside.match(name).hasMatch();
}

// What is wrong with the name a reader speaks for a control; empty when nothing is.
QString nameFault(const QString &spoken, const QString &objectName)
{
    const QString name = spoken.trimmed();
    if (name.isEmpty())
        return QStringLiteral("no name");
    if (name == objectName)
        return QStringLiteral("its object name");
    if (looksLikeIdentifier(name))
        return QStringLiteral("an identifier");
    // Symbols and single letters ("<<", "P") say nothing on their own.
    if (name.count(QRegularExpression(QStringLiteral("\\p{L}"))) < 2)
        return QStringLiteral("no word");
    return {};
}

bool insideQtParts(const QWidget *widget, const QWidget *window)
{
    for (; widget && widget != window; widget = widget->parentWidget()) {
        if (widget->objectName().startsWith(QLatin1String("qt_")))
            return true;
    }
    return false;
}

// The widgets a user can reach: the window and every widget in it, shown or
// hidden (hidden ones come into view later), except Qt's own parts of a
// compound control (a text box's viewport and scroll bars) and pure
// containers: a plain widget or frame with no role of its own that takes no
// keyboard focus, holds other widgets and was given no name.
QList<QWidget *> reachableWidgets(QWidget *window)
{
    QList<QWidget *> reachable{window};
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (insideQtParts(widget, window))
            continue;
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(widget)->role();
        const bool container = role == QAccessible::Client || role == QAccessible::Border ||
                               role == QAccessible::Grouping || role == QAccessible::Pane;
        const bool holdsWidgets = !widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty();
        if (container && widget->focusPolicy() == Qt::NoFocus && holdsWidgets &&
            widget->accessibleName().isEmpty())
            continue;
        reachable.append(widget);
    }
    return reachable;
}

// How a button's fixed caption is cut; empty when it is read whole.
QString captionCut(QAbstractButton *button)
{
    if (button->text().isEmpty() || button->width() <= 1)
        return {};
    // A push button's size hint has a minimum width of its own: its text and
    // margins are what must fit.
    const bool push = qobject_cast<QPushButton *>(button) != nullptr;
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const int needed =
        push ? button->fontMetrics().horizontalAdvance(button->text()) + margin : button->sizeHint().width();
    if (needed <= button->width())
        return {};
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4")
        .arg(button->objectName(), button->text())
        .arg(needed)
        .arg(button->width());
}

QString spokenName(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

QString spokenDescription(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

} // namespace

Q_DECLARE_METATYPE(WindowMaker)
Q_DECLARE_METATYPE(rovan::ColumnKind)

class TestAccessibleNames : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_folders = 0;

    QString freshFolder()
    {
        const QString folder = m_dir.filePath(QString::number(++m_folders));
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void everyControlHasAHumanName_data()
    {
        QTest::addColumn<WindowMaker>("make");
        QTest::newRow("main window") << WindowMaker([](const QString &folder) {
            auto rig = std::make_shared<MainRig>(folder);
            return Built{rig, &rig->edit};
        });
        QTest::newRow("main window, unnamed programs") << WindowMaker([](const QString &folder) {
            auto rig = std::make_shared<MainRig>(folder);
            rig->edit.controlPanel().setProgramNames(
                {QString(), QStringLiteral("Notes"), QString(), QString()});
            rig->edit.dropPanels().setProgramNames(
                {QString(), QStringLiteral("Notes"), QString(), QString()});
            rig->edit.controlPanel().showTwoGroups(true);
            return Built{rig, &rig->edit};
        });
        QTest::newRow("clip editor") << WindowMaker([](const QString &folder) {
            auto rig = std::make_shared<EditorRig>(folder);
            return Built{rig, &rig->editor};
        });
        QTest::newRow("options") << WindowMaker([](const QString &folder) {
            auto rig = std::make_shared<OptionsRig>(folder);
            return Built{rig, &rig->form};
        });
        QTest::newRow("more options") << WindowMaker([](const QString &) {
            auto rig = std::make_shared<MoreOptionsRig>();
            return Built{rig, &rig->form};
        });
        QTest::newRow("bulk paste") << WindowMaker([](const QString &) {
            auto rig = std::make_shared<BulkRig>();
            return Built{rig, &rig->form};
        });
        for (const ChooserMode mode : {ChooserMode::RightLibrary, ChooserMode::CentreGroup}) {
            QTest::newRow(isLibraryMode(mode) ? "library chooser" : "group chooser")
                << WindowMaker([mode](const QString &folder) {
                       auto rig = std::make_shared<ChooserRig>(folder, mode);
                       return Built{rig, rig->form.get()};
                   });
        }
        QTest::newRow("highlights editor") << WindowMaker([](const QString &) {
            return alone(std::make_unique<HighlightsForm>(QStringLiteral("Work"), HighlightRecord{}));
        });
        QTest::newRow("overwrite question")
            << WindowMaker([](const QString &) { return alone(std::make_unique<OverwriteForm>()); });
        QTest::newRow("on-top explanation")
            << WindowMaker([](const QString &) { return alone(std::make_unique<OnTopExplanation>(0)); });
        QTest::newRow("reminder") << WindowMaker(
            [](const QString &) { return alone(std::make_unique<RemindForm>()); });
        QTest::newRow("questions and answers")
            << WindowMaker([](const QString &) { return alone(std::make_unique<FAQForm>()); });
        QTest::newRow("dialling window") << WindowMaker([](const QString &) {
            struct PhoneRig {
                FakeSerialPorts ports;
                FakeAttentionSound sound;
                PhoneForm form{ports, sound, 0};
            };
            auto rig = std::make_shared<PhoneRig>();
            return Built{rig, &rig->form};
        });
    }

    void everyControlHasAHumanName()
    {
        QFETCH(WindowMaker, make);
        const Built built = make(freshFolder());
        QVERIFY(built.window);
        QStringList faults;
        int checked = 0;
        for (QWidget *widget : reachableWidgets(built.window)) {
            ++checked;
            const QString fault = nameFault(spokenName(widget), widget->objectName());
            if (!fault.isEmpty())
                faults << QStringLiteral("%1 \"%2\" speaks \"%3\": %4")
                              .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
                                   spokenName(widget), fault);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The walk reached the window's controls, not just the window.
        QVERIFY(checked > 3);
    }

    // Clip text, file and user names are shown as text: a clip named
    // <img src="/dev/zero"> must not make a label load a picture.
    void everyLabelShowsPlainText_data() { everyControlHasAHumanName_data(); }
    void everyLabelShowsPlainText()
    {
        QFETCH(WindowMaker, make);
        const Built built = make(freshFolder());
        QVERIFY(built.window);
        QStringList markup;
        const QList<QLabel *> labels = built.window->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->textFormat() != Qt::PlainText && !label->objectName().startsWith(QLatin1String("qt_")))
                markup << label->objectName();
        }
        QVERIFY2(markup.isEmpty(), qPrintable(markup.join(QLatin1Char(' '))));
        QVERIFY(!labels.isEmpty());
    }

    // A fixed caption is read whole: no button or check box cuts its text.
    void everyCaptionFits_data() { everyControlHasAHumanName_data(); }
    void everyCaptionFits()
    {
        QFETCH(WindowMaker, make);
        const Built built = make(freshFolder());
        QVERIFY(built.window);
        // Windows laid out by a layout get their sizes from it.
        if (QLayout *layout = built.window->layout())
            layout->activate();
        QStringList cut;
        const QList<QAbstractButton *> buttons = built.window->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (const QString fault = captionCut(button); !fault.isEmpty())
                cut << fault;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // What a label shows, the reader hears: in its name, or (where the name
    // says what the label is for) as its description.
    void everyLabelIsHeardAsShown_data() { everyControlHasAHumanName_data(); }
    void everyLabelIsHeardAsShown()
    {
        QFETCH(WindowMaker, make);
        const Built built = make(freshFolder());
        QVERIFY(built.window);
        // Help shown the way the program shows it, twice: the second text
        // must replace the first for the reader too.
        for (const HelpText &help : {HelpText{QStringLiteral("Palette"), QStringLiteral("Click a clip to paste it.")},
                                     HelpText{QStringLiteral("Options"), QStringLiteral("Choose how clips are kept.")}})
            QuickHelp::display(built.window, help);
        QStringList unheard;
        const QList<QLabel *> labels = built.window->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            // A name may say more than the label shows ("Pasting key A" for "A").
            const QString shown = label->text().trimmed();
            if (shown.isEmpty() || spokenName(label).contains(shown) || spokenDescription(label) == label->text())
                continue;
            unheard << QStringLiteral("%1 shows \"%2\", the reader hears \"%3\" / \"%4\"")
                           .arg(label->objectName(), shown, spokenName(label), spokenDescription(label));
        }
        QVERIFY2(unheard.isEmpty(), qPrintable(unheard.join(QLatin1Char('\n'))));
    }

    // The quick help speaks what it shows, and follows it as it changes.
    void quickHelpIsHeard()
    {
        MainRig rig(freshFolder());
        QLabel *title = rig.edit.quickHelp().title();
        QLabel *text = rig.edit.quickHelp().text();
        QuickHelp::display(&rig.edit, {QStringLiteral("Clipboard"), QStringLiteral("The last thirty clips.")});
        QCOMPARE(spokenName(title), QStringLiteral("Help title"));
        QCOMPARE(spokenDescription(title), QStringLiteral("Clipboard"));
        QCOMPARE(spokenDescription(text), QStringLiteral("The last thirty clips."));
        QuickHelp::display(&rig.edit, {QStringLiteral("Palette 4"), QString()});
        QCOMPARE(spokenDescription(title), QStringLiteral("Palette 4"));
        QCOMPARE(spokenDescription(text), QString());
    }

    // The screen-edge button is a window of one button: it speaks its
    // caption, which fits the button's 1056 twips.
    void edgeButtonSpeaksAndFits()
    {
        EdgeForm form;
        for (QWidget *widget : reachableWidgets(&form))
            QCOMPARE(nameFault(spokenName(widget), widget->objectName()), QString());
        QCOMPARE(spokenName(form.winBtn()), QStringLiteral("Clipboard"));
        QCOMPARE(captionCut(form.winBtn()), QString());
    }

    // The check itself: internal names are caught, words pass.
    void nameFaults_data()
    {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<bool>("faulty");
        QTest::newRow("caption") << "Save"
                                 << "SaveBtn" << false;
        QTest::newRow("description") << "Palette 2 slot 14"
                                     << "PalFrame" << false;
        QTest::newRow("shouted words") << "Press ENTER"
                                       << "" << false;
        QTest::newRow("empty") << ""
                               << "Text1" << true;
        QTest::newRow("blank") << "  "
                               << "" << true;
        QTest::newRow("object name") << "Holdfocus"
                                     << "Holdfocus" << true;
        QTest::newRow("camel case") << "WebButton"
                                    << "" << true;
        QTest::newRow("numbered") << "Picture1"
                                  << "" << true;
        QTest::newRow("indexed") << "Item(3)"
                                 << "" << true;
        QTest::newRow("symbol") << "<<"
                                << "Video" << true;
        QTest::newRow("one letter") << "P"
                                    << "PorFOption" << true;
    }

    void nameFaults()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, objectName);
        QFETCH(bool, faulty);
        QCOMPARE(!nameFault(spoken, objectName).isEmpty(), faulty);
    }

    // A slot speaks its column and number; the clip's name is its description.
    void slotsSayWhichSlotTheyAre_data()
    {
        QTest::addColumn<ColumnKind>("kind");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("clipboard") << ColumnKind::Clipboard << "Clipboard" << 2 << "Clipboard slot 3";
        QTest::newRow("palette") << ColumnKind::Centre << "Palette 2" << 13 << "Palette 2 slot 14";
        QTest::newRow("group") << ColumnKind::Group << "Drafts" << 29 << "Drafts slot 30";
        QTest::newRow("untitled column") << ColumnKind::Group << "" << 0 << "Group column slot 1";
    }

    void slotsSayWhichSlotTheyAre()
    {
        QFETCH(ColumnKind, kind);
        QFETCH(QString, header);
        QFETCH(int, slot);
        QFETCH(QString, spoken);
        ColumnModel model;
        EditWindow edit(model);
        model.setHeader(kind, {QStringLiteral("first"), kWhite});
        model.setHeader(kind, {header, kWhite});
        model.setSlot(kind, slot, {QStringLiteral("Meeting notes"), kWhite});
        QLabel *label = edit.slotLabel(kind, slot);
        QCOMPARE(label->text(), QStringLiteral("Meeting notes"));
        QCOMPARE(spokenName(label), spoken);
        QCOMPARE(spokenDescription(label), QStringLiteral("Meeting notes"));
        QCOMPARE(spokenName(edit.header(kind)), header.isEmpty() ? QStringLiteral("Group column") : header);
        model.setSlot(kind, slot, {});
        QCOMPARE(spokenDescription(label), QString());
    }

    // What changes on screen changes what the reader hears.
    void spokenNamesFollowTheWindow()
    {
        MainRig rig(freshFolder());
        EditWindow &edit = rig.edit;
        edit.showCaptureOff(false);
        QCOMPARE(spokenName(edit.captureButton()), QStringLiteral("Turn Clip Capture Off"));
        edit.showCaptureOff(true);
        QCOMPARE(spokenName(edit.captureButton()), QStringLiteral("Turn Clip Capture On"));

        const std::array<QString, 4> names = {QString(), QStringLiteral("Notes"), QString(), QString()};
        edit.controlPanel().setProgramNames(names);
        edit.dropPanels().setProgramNames(names);
        QCOMPARE(spokenName(edit.controlPanel().menuButton(ControlPanel::Prog1)),
                 QStringLiteral("Favourite program 1"));
        QCOMPARE(spokenName(edit.controlPanel().menuButton(ControlPanel::Prog1 + 1)),
                 QStringLiteral("Notes"));
        const QList<QPushButton *> targets = edit.dropPanels().editIn()->findChildren<QPushButton *>();
        QCOMPARE(targets.size(), 4);
        QCOMPARE(spokenName(targets[1]), QStringLiteral("Edit in Notes"));
        QCOMPARE(spokenName(targets[0]), QStringLiteral("Edit in favourite program 1"));
        edit.controlPanel().showTwoGroups(true);
        QCOMPARE(spokenName(edit.controlPanel().menuButton(ControlPanel::TwoGroups)),
                 QStringLiteral("Pallete and Group"));

        auto *viewer = edit.findChild<ClipViewer *>();
        viewer->showText(QStringLiteral("call Anna at noon"));
        QCOMPARE(spokenName(viewer->label()), QStringLiteral("Clip preview"));
        QCOMPARE(spokenDescription(viewer->label()), QStringLiteral("call Anna at noon"));

        rig.store.model.setNameDisplays({QStringLiteral("Drafts"), {}}, {QStringLiteral("Work"), {}},
                                        QStringLiteral("Library01"));
        QCOMPARE(spokenName(edit.shownLibraryName()), QStringLiteral("Library"));
        QCOMPARE(spokenDescription(edit.shownLibraryName()), QStringLiteral("Work"));
        QCOMPARE(spokenDescription(edit.shownGroupName()), QStringLiteral("Drafts"));
    }

    // A chooser entry speaks its number; its name, as shown, is its description.
    void chooserEntriesSayTheirNumber()
    {
        ChooserRig rig(freshFolder(), ChooserMode::RightLibrary);
        QCOMPARE(spokenName(rig.form->item(2)), QStringLiteral("Library 3"));
        QCOMPARE(spokenDescription(rig.form->item(2)), fixture::kLetters.name);
        QCOMPARE(spokenName(rig.form->hotkey(2)), QStringLiteral("Number 3"));
        ChooserRig groups(freshFolder(), ChooserMode::RightGroup);
        QCOMPARE(spokenName(groups.form->item(10)), QStringLiteral("Group 11"));
        QCOMPARE(spokenDescription(groups.form->item(10)), fixture::kTen.name);
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
