#include "mainwindow/CallingCard.h"

#include <QTest>

using namespace rovan;

static QByteArray description(const QByteArray &text)
{
    return text + QByteArray("card").leftJustified(46, ' ') + QByteArray(4, '\0');
}

class TestCallingCard : public QObject
{
    Q_OBJECT
private slots:
    void numberToDial_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("expected"); // empty: no calling card
        QTest::newRow("access number ending in ?") << description("1-800-555-0100?") << "5551234"
                                                   << "1-800-555-0100?5551234";
        QTest::newRow("dragged number starting with ?") << description("(0800) 123,,") << "?555"
                                                        << "(0800) 123,,?555";
        QTest::newRow("sixty characters")
            << description(QByteArray(60, '1')) << "2" << QString(60, '1') + "?2";
        QTest::newRow("sixty-one characters") << description(QByteArray(61, '1')) << "2" << QString();
        QTest::newRow("a letter") << description("0800 CALLME") << "2" << QString();
        QTest::newRow("a line break") << description("0800\r\n123") << "2" << QString();
        QTest::newRow("no text before the name") << QByteArray(50, ' ') << "2" << QString();
    }
    void numberToDial()
    {
        QFETCH(QByteArray, description);
        QFETCH(QString, dragged);
        QFETCH(QString, expected);
        QCOMPARE(callingCardNumber(description, dragged).value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestCallingCard)
#include "tst_callingcard.moc"
