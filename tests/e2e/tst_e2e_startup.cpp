#include "E2eSupport.h"

#include "capture/DateStamp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>

using namespace e2e;

static const QString kTitlePattern = QStringLiteral("^ Rovan Clipboard {10}");

class TestE2eStartup : public QObject
{
    Q_OBJECT

    // Starts the program and waits for its main window; 0 when none came.
    quint64 startAndWaitForWindow(QProcess &process, const ProgramFolder &folder)
    {
        process.setProgram(folder.executable());
        process.setWorkingDirectory(folder.path());
        process.start();
        if (!process.waitForStarted(5000))
            return 0;
        QList<quint64> windows;
        waitUntil([&] { return !(windows = findWindows(kTitlePattern, process.processId())).isEmpty(); },
                  15000);
        return windows.value(0);
    }

    static void stop(QProcess &process)
    {
        process.terminate();
        if (!process.waitForFinished(5000))
            process.kill();
        process.waitForFinished(2000);
    }

private slots:
    void initTestCase()
    {
        if (!haveDisplay())
            QSKIP("needs an X display (run through scripts/test)");
    }

    void firstStartCreatesFilesAndShowsWindow()
    {
        ProgramFolder folder;
        QProcess program;
        const quint64 window = startAndWaitForWindow(program, folder);
        QVERIFY2(window, "the main window did not appear");

        const QString title = windowTitle(window);
        QVERIFY2(rovan::runningCopyCaptions(QDateTime::currentDateTime()).contains(title), qPrintable(title));

        const QList<QPair<QString, qint64>> files = {
            {"ClipZet.ini", 396},          {"Clips.dat", 2},           {"Bulk.dat", 19},
            {"Data/LibNames.dat", 6600},   {"Data/LastLib.dat", 2},    {"Data/LastLib2.dat", 2},
            {"Data/Lib0/GroupNames.dat", 6600}, {"Data/Lib0/LastGroup.dat", 2},
        };
        for (const auto &[name, size] : files) {
            const QFileInfo info(folder.file(name));
            QVERIFY2(info.exists(), qPrintable(name));
            QCOMPARE(info.size(), size);
        }
        QVERIFY(QFileInfo(folder.file("Data/Clips")).isDir());
        stop(program);
    }

    void secondCopyBringsTheFirstForwardAndEnds()
    {
        ProgramFolder folder;
        QProcess first;
        const quint64 window = startAndWaitForWindow(first, folder);
        QVERIFY(window);
        run(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QString::number(window)});
        QVERIFY(waitUntil([&] { return isMinimized(window); }, 5000));

        QProcess second;
        second.setProgram(folder.executable());
        second.start();
        QVERIFY(second.waitForStarted(5000));
        const qint64 secondPid = second.processId();
        QVERIFY2(second.waitForFinished(5000), "the second copy did not end");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(findWindows(kTitlePattern, secondPid).isEmpty());

        QVERIFY(waitUntil([&] { return activeWindow() == window && !isMinimized(window); }, 5000));
        QCOMPARE(findWindows(kTitlePattern).size(), 1);
        stop(first);
    }
};

QTEST_GUILESS_MAIN(TestE2eStartup)
#include "tst_e2e_startup.moc"
