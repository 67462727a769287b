#include "store/StoreStep.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <optional>

using namespace rovan;

// With the guard on, an event loop started while a store step is open ends
// the program at once; outside a step, or on another thread, it runs.
class TestStoreStep : public QObject
{
    Q_OBJECT

private slots:
    void eventLoopsOutsideAStepRun()
    {
        QVERIFY(StoreStep::guardOn());
        {
            const StoreStep outer;
            const StoreStep inner;
            QVERIFY(StoreStep::isOpen());
        }
        QVERIFY(!StoreStep::isOpen());
        bool ran = false;
        QTimer::singleShot(0, this, [&ran] { ran = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);

        // A step on a worker thread is that thread's: this one's loop runs.
        bool stepOpenThere = false;
        QEventLoop waiting;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            const StoreStep step;
            stepOpenThere = StoreStep::isOpen();
            QMetaObject::invokeMethod(&waiting, &QEventLoop::quit, Qt::QueuedConnection);
            QThread::msleep(50);
        }));
        worker->start();
        waiting.exec();
        worker->wait();
        QVERIFY(stepOpenThere);
    }

    void eventLoopInsideAStepAborts_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("processEvents") << "processEvents";
        QTest::newRow("a local event loop") << "exec";
        QTest::newRow("inside a nested step") << "nested";
    }
    void eventLoopInsideAStepAborts()
    {
        QFETCH(QString, how);
        QProcess self;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ROVAN_STORE_STEP_GUARD", "1");
        self.setProcessEnvironment(environment);
        self.start(QCoreApplication::applicationFilePath(), {"--enter-loop", how});
        QVERIFY(self.waitForFinished(20000));
        QCOMPARE(self.exitStatus(), QProcess::CrashExit);
        QVERIFY(self.readAllStandardError().contains("store step"));
    }
};

// Started by the test above: enters an event loop inside a step the way it
// is told, which the guard must not let return.
static int enterLoopInsideAStep(int argc, char **argv, const QByteArray &how)
{
    QCoreApplication app(argc, argv);
    const StoreStep step;
    if (how == "processEvents") {
        QCoreApplication::processEvents();
    } else {
        std::optional<StoreStep> nested;
        if (how == "nested")
            nested.emplace();
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--enter-loop")
        return enterLoopInsideAStep(argc, argv, argv[2]);
    qputenv("ROVAN_STORE_STEP_GUARD", "1");
    QCoreApplication app(argc, argv);
    TestStoreStep test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storestep.moc"
