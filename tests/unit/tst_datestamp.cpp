/*
 * Pins the date stamp format: weekday, two spaces, day with ordinal suffix, month abbreviation,
 * two-digit year, three spaces, then the time. It also checks the captions built from the stamp.
 * mainCaption puts the title and ten blanks before the stamp. runningCopyCaptions returns that
 * caption plus a second one ending in the stamp for one minute earlier.
 */
#include "capture/DateStamp.h"

#include <QTest>

using namespace rovan;

class TestDateStamp : public QObject
{
    Q_OBJECT
private slots:
    void stamp_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("stamp");
        // Hours use a 12-hour clock with no leading zero and no am/pm: 15:07 shows as 3:07 and
        // 23:59 as 11:59.
        QTest::newRow("afternoon") << QDateTime(QDate(2004, 11, 29), QTime(15, 7))
                                   << "Monday  29th Nov 04   3:07";
        QTest::newRow("1st") << QDateTime(QDate(2026, 12, 1), QTime(9, 30)) << "Tuesday  1st Dec 26   9:30";
        QTest::newRow("2nd") << QDateTime(QDate(2026, 1, 2), QTime(10, 0)) << "Friday  2nd Jan 26   10:00";
        QTest::newRow("3rd") << QDateTime(QDate(2026, 2, 3), QTime(11, 5)) << "Tuesday  3rd Feb 26   11:05";
        // 11th to 13th take "th", while 21st, 22nd, 23rd and 31st follow their last digit.
        QTest::newRow("11th") << QDateTime(QDate(2026, 3, 11), QTime(8, 0))
                              << "Wednesday  11th Mar 26   8:00";
        QTest::newRow("12th") << QDateTime(QDate(2026, 3, 12), QTime(8, 0)) << "Thursday  12th Mar 26   8:00";
        QTest::newRow("21st") << QDateTime(QDate(2026, 3, 21), QTime(8, 0)) << "Saturday  21st Mar 26   8:00";
        QTest::newRow("22nd") << QDateTime(QDate(2026, 3, 22), QTime(8, 0)) << "Sunday  22nd Mar 26   8:00";
        QTest::newRow("23rd") << QDateTime(QDate(2026, 3, 23), QTime(8, 0)) << "Monday  23rd Mar 26   8:00";
        QTest::newRow("31st") << QDateTime(QDate(2026, 3, 31), QTime(8, 0)) << "Tuesday  31st Mar 26   8:00";
        // The hour after midnight is written "00", not "12", while noon stays 12.
        QTest::newRow("midnight hour")
            << QDateTime(QDate(2026, 12, 13), QTime(0, 9)) << "Sunday  13th Dec 26   00:09";
        QTest::newRow("noon") << QDateTime(QDate(2026, 12, 13), QTime(12, 45))
                              << "Sunday  13th Dec 26   12:45";
        QTest::newRow("23h") << QDateTime(QDate(2009, 7, 4), QTime(23, 59)) << "Saturday  4th Jul 09   11:59";
    }
    void stamp()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, stamp);
        QCOMPARE(dateStamp(moment), stamp);
    }

    void captionHasTitleAndTenBlanks()
    {
        const QDateTime moment(QDate(2026, 12, 13), QTime(9, 41));
        QCOMPARE(mainCaption(moment), QStringLiteral(" Rovan Clipboard          Sunday  13th Dec 26   9:41"));
    }

    void runningCopyCaptions_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("earlier");
        QTest::newRow("same hour") << QDateTime(QDate(2026, 12, 13), QTime(9, 41))
                                   << "Sunday  13th Dec 26   9:40";
        QTest::newRow("hour change") << QDateTime(QDate(2026, 12, 13), QTime(10, 0))
                                     << "Sunday  13th Dec 26   9:59";
        // A minute before 1:00 is hour 0, so it shows as 00:59.
        QTest::newRow("1 am") << QDateTime(QDate(2026, 12, 13), QTime(1, 0)) << "Sunday  13th Dec 26   00:59";
        QTest::newRow("1 pm") << QDateTime(QDate(2026, 12, 13), QTime(13, 0))
                              << "Sunday  13th Dec 26   12:59";
        // At midnight the earlier stamp falls on the previous day, the 13th at 11:59.
        QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 14), QTime(0, 0))
                                  << "Sunday  13th Dec 26   11:59";
    }
    void runningCopyCaptions()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, earlier);
        const QStringList captions = rovan::runningCopyCaptions(now);
        QCOMPARE(captions.size(), 2);
        QCOMPARE(captions[0], mainCaption(now));
        // Only the ending is checked: ten blanks, then the stamp one minute before now.
        QVERIFY(captions[1].endsWith(QStringLiteral("          ") + earlier));
    }
};

QTEST_GUILESS_MAIN(TestDateStamp)
#include "tst_datestamp.moc"
