#include "ClipFixture.h"
#include "FormControls.h"
#include "MainWindowRig.h"

#include "mainwindow/Question.h"
#include "settings/MoreOptionsForm.h"
#include "settings/MoreSettings.h"
#include "settings/SettingsForm.h"
#include "store/StoreFolders.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace rovan;
using fixture::control;

namespace {

// The main window, the Options window's controller and a clipboard column
// and palette with clips, over a fresh program folder.
struct Rig : MainWindowRig {
    QStringList messages;

    Rig()
    {
        MoreOptionsForm::recordMessages(&messages);
        const QString clips = store.context.folders.clipsFolder;
        for (int s = 0; s < 3; ++s)
            fixture::writePair(clips + ClipFiles::clipboardData(s),
                               clips + ClipFiles::clipboardDescription(s), "clip" + QByteArray::number(s));
        fixture::writePair(clips + ClipFiles::paletteData(0, 4), clips + ClipFiles::paletteDescription(0, 4),
                           "kept");
        store.context.changes.report(ClipLocation::clipboard(clips));
        store.context.changes.report(ClipLocation::palette(clips, 0));
    }
    ~Rig() { MoreOptionsForm::recordMessages(nullptr); }

    // Opens More Options from the Options window, lets driver work it, and
    // closes both.
    void withMoreOptions(const std::function<void(MoreOptionsForm &)> &driver)
    {
        bool opened = false;
        MoreOptionsForm::driveNextShow([&](MoreOptionsForm &form) {
            opened = true;
            driver(form);
            form.close();
        });
        SettingsForm::driveNextShow([](SettingsForm &form) {
            QTest::mouseClick(control(form, "MoreOptionsBtn"), Qt::LeftButton);
            form.close();
        });
        options.open();
        QVERIFY(opened);
    }
    QStringList clipboardCaptions() const
    {
        QStringList captions;
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            if (const QString caption = store.model.slot(ColumnKind::Clipboard, s).caption;
                !caption.isEmpty())
                captions << caption;
        }
        return captions;
    }
    QString savedText() const { return QString::fromUtf8(readWholeFile(store.context.more.path())); }
};

void click(QWidget &form, const QString &name)
{
    QTest::mouseClick(control(form, name), Qt::LeftButton);
}

} // namespace

class TestMoreOptionsForm : public QObject
{
    Q_OBJECT
private slots:
    // Every switch and the number of days are stored and saved at once.
    void eachSwitchIsStoredAtOnce()
    {
        Rig rig;
        MoreSettings &more = rig.store.context.more;
        rig.withMoreOptions([&](MoreOptionsForm &form) {
            QVERIFY(!control<QCheckBox>(form, "KeepSelectedOption")->isChecked());
            QVERIFY(control<QCheckBox>(form, "TerminalOption")->isChecked());
            QVERIFY(!control<QCheckBox>(form, "ForgetOption")->isChecked());

            click(form, "KeepSelectedOption");
            QVERIFY(more.keepSelectedText());
            QVERIFY(rig.savedText().contains("KeepSelectedText=true"));
            click(form, "TerminalOption");
            QVERIFY(!more.pasteTerminalsWithShiftInsert());
            QVERIFY(rig.savedText().contains("TerminalShiftInsert=false"));

            auto *days = control<QSpinBox>(form, "ForgetDays");
            days->setValue(12);
            QCOMPARE(more.forgetAfterDays(), 0); // the switch is off
            click(form, "ForgetOption");
            QCOMPARE(more.forgetAfterDays(), 12);
            days->setValue(45);
            QCOMPARE(more.forgetAfterDays(), 45);
            QVERIFY(rig.savedText().contains("ForgetAfterDays=45"));
            // The option never keeps the focus.
            QVERIFY(!control(form, "ForgetOption")->hasFocus());
        });
        // Shown as stored the next time.
        rig.withMoreOptions([&](MoreOptionsForm &form) {
            QVERIFY(control<QCheckBox>(form, "KeepSelectedOption")->isChecked());
            QVERIFY(!control<QCheckBox>(form, "TerminalOption")->isChecked());
            QVERIFY(control<QCheckBox>(form, "ForgetOption")->isChecked());
            QCOMPARE(control<QSpinBox>(form, "ForgetDays")->value(), 45);
            click(form, "ForgetOption");
        });
        QCOMPARE(more.forgetAfterDays(), 0);
        QVERIFY(rig.messages.isEmpty());
    }

    // The lists, one name per line, are stored as the window closes; a
    // pasted list of 10,000 lines is cut to the bound, and the user told.
    void listsAreStoredAsTheWindowCloses()
    {
        Rig rig;
        MoreSettings &more = rig.store.context.more;
        QString tenThousand;
        for (int i = 0; i < 10000; ++i)
            tenThousand += QStringLiteral("term%1\n").arg(i);
        rig.withMoreOptions([&](MoreOptionsForm &form) {
            auto *excluded = control<QPlainTextEdit>(form, "ExcludedList");
            QVERIFY(excluded->toPlainText().startsWith("keepassxc\n"));
            excluded->setPlainText(" keepassxc\n\nPasswords \nkeepassxc\n");
            control<QPlainTextEdit>(form, "TerminalList")->setPlainText(tenThousand);
            QVERIFY(more.excludedApplications().contains("Bitwarden"));
        });
        QCOMPARE(more.excludedApplications(), (QStringList{"keepassxc", "Passwords"}));
        QCOMPARE(more.terminalApplications().size(), kMaxListNames);
        QCOMPARE(rig.messages.size(), 1);
        QVERIFY(rig.messages.first().contains(QString::number(10000 - kMaxListNames)));
        QVERIFY(rig.savedText().contains("ExcludedApplications=keepassxc, Passwords\n"));
    }

    // Clearing asks first; No keeps everything, Yes empties the clipboard
    // column on disk and in the window, and leaves the palettes alone.
    void clearingAsksFirst()
    {
        Rig rig;
        QCOMPARE(rig.clipboardCaptions(), (QStringList{"clip0", "clip1", "clip2"}));
        rig.withMoreOptions([&](MoreOptionsForm &form) {
            answerNextQuestion(false);
            click(form, "ClearClipboardBtn");
            QCOMPARE(lastQuestion(), MoreOptionsForm::clearQuestion());
            QCOMPARE(rig.clipboardCaptions().size(), 3);

            answerNextQuestion(true);
            click(form, "ClearClipboardBtn");
            QVERIFY(rig.clipboardCaptions().isEmpty());
        });
        const QString clips = rig.store.context.folders.clipsFolder;
        for (int s = 0; s < 3; ++s)
            QVERIFY(!QFile::exists(clips + ClipFiles::clipboardData(s)));
        QCOMPARE(readWholeFile(clips + ClipFiles::paletteData(0, 4)), QByteArray("data of kept"));
        QCOMPARE(rig.store.model.slot(ColumnKind::Centre, 4).caption, QStringLiteral("kept"));
        QVERIFY(rig.messages.isEmpty());
    }

    // While a clip is held (dragged, edited, pasted) the column stays, and
    // the user is told instead of asked.
    void clearingWaitsForAHeldClip()
    {
        Rig rig;
        rig.options.captureHeld = [] { return true; };
        answerNextQuestion(true);
        const QString asked = lastQuestion();
        rig.withMoreOptions([&](MoreOptionsForm &form) { click(form, "ClearClipboardBtn"); });
        QCOMPARE(lastQuestion(), asked);
        QCOMPARE(rig.clipboardCaptions().size(), 3);
        QCOMPARE(rig.messages.size(), 1);
        // The answer given for this question is not spent on another.
        QVERIFY(takeNextAnswer(QString()).has_value());
    }
};

QTEST_MAIN(TestMoreOptionsForm)
#include "tst_moreoptionsform.moc"
