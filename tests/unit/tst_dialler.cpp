/*
 * Checks dialling a phone number through a modem. The tests turn viewer text into dial characters
 * and parts, choose which serial ports to try, and recognise an OK answer. They also run whole
 * conversations driven by PhoneCall. Each conversation lays out a temporary device folder where
 * links to pseudo-terminals play modems with chosen behaviours, next to regular files and FIFOs,
 * and QtSerialPorts is pointed at that folder instead of /dev. Every PtyModem records what it was
 * sent. The tests compare those transcripts with the expected sequence: the ATZ/AT probe, one
 * "ATDT<part>;" per part, and ATH on hang-up.
 */
#include "PtyModem.h"

#include "platform/QtSerialPorts.h"
#include "viewer/Dialling.h"
#include "viewer/ModemReply.h"
#include "viewer/PhoneCall.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace rovan;

namespace {

// What stands at a device name of the test's device folder.
enum class Device {
    // Every value except RegularFile and Fifo becomes a pseudo-terminal, and behaviourOf gives its
    // PtyModem behaviour.
    Modem,
    Silent,
    Garbage,
    HangsUp,
    HangsUpOnDial,
    EchoingModem,
    BootLog,
    RegularFile,
    Fifo,
    // Answers like Modem, but a second open of the line is held before the call starts.
    HeldModem
};
using Layout = QList<QPair<QString, Device>>;
using Transcripts = QMap<QString, QByteArray>;

PtyModem::Behaviour behaviourOf(Device device)
{
    switch (device) {
    case Device::Silent: return PtyModem::Silent;
    case Device::Garbage: return PtyModem::Garbage;
    case Device::HangsUp: return PtyModem::HangsUp;
    case Device::HangsUpOnDial: return PtyModem::HangsUpOnDial;
    case Device::EchoingModem: return PtyModem::Echoes;
    case Device::BootLog: return PtyModem::BootLog;
    // Modem and HeldModem fall through to here. RegularFile and Fifo never arrive, because lay
    // handles them before asking.
    default: return PtyModem::Answers;
    }
}

// A device folder standing in for /dev: links to pseudo-terminals that play
// modems, and a regular file or a FIFO where a test wants one.
struct DeviceFolder {
    QTemporaryDir dir;
    // Keyed by the name inside the folder. Owning each pseudo-terminal here keeps it alive as long
    // as the folder.
    std::map<QString, std::unique_ptr<PtyModem>> modems;
    // Lines another program holds open.
    QtSerialPorts otherProgram;
    // Lines held open by otherProgram stay open until the folder is destroyed.
    std::vector<std::unique_ptr<SerialLine>> held;

    // Returns false at the first entry it cannot create, leaving earlier entries in place.
    bool lay(const Layout &layout)
    {
        for (const auto &[name, device] : layout) {
            const QString path = dir.filePath(name);
            if (device == Device::RegularFile) {
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly))
                    return false;
            } else if (device == Device::Fifo) {
                // A named pipe with mode 0600, present at a port name without being a terminal.
                if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
                    return false;
            } else {
                auto modem = std::make_unique<PtyModem>(behaviourOf(device));
                // The folder entry is a symbolic link to the pseudo-terminal's device path.
                if (!modem->isOpen() || !QFile::link(modem->device(), path))
                    return false;
                modems[name] = std::move(modem);
                if (device == Device::HeldModem) {
                    // A null line means the second open failed, so the layout is not what the row
                    // needs.
                    held.push_back(otherProgram.open(path));
                    if (!held.back())
                        return false;
                }
            }
        }
        return true;
    }
    QByteArray transcript(const QString &name) const
    {
        const auto found = modems.find(name);
        // A name with no modem, such as a regular file or FIFO, gives an empty transcript.
        return found == modems.end() ? QByteArray() : found->second->transcript;
    }
};

} // namespace

class TestDialler : public QObject
{
    Q_OBJECT
private slots:
    void numberToDialKeepsTheDialCharacters_data()
    {
        QTest::addColumn<QString>("viewerText");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("parts");
        // Digits, commas and question marks are kept, while brackets, blanks, hyphens, plus signs
        // and letters are dropped.
        QTest::newRow("area code, blank, hyphen") << "(555) 123-4567"
                                                  << "5551234567" << QStringList{"5551234567"};
        // numberParts splits at each '?'.
        QTest::newRow("three groups, two question marks")
            << "  123 ? 456 ? 7890  "
            << "123?456?7890" << QStringList{"123", "456", "7890"};
        // A trailing '?' leaves an empty last part.
        QTest::newRow("question mark at the end") << "0800,,12?"
                                                  << "0800,,12?" << QStringList{"0800,,12", ""};
        QTest::newRow("empty") << ""
                               << "" << QStringList{""};
        // Text with nothing to dial still gives one empty part, so a call always has a first part.
        QTest::newRow("no dial character") << " (call me) - "
                                           << "" << QStringList{""};
        QTest::newRow("letters and digits mixed") << "+1 (800) FLOWERS 2"
                                                  << "18002" << QStringList{"18002"};
        const QString longNumber(10000, QLatin1Char('7'));
        QTest::newRow("10 000 characters") << longNumber << longNumber << QStringList{longNumber};
    }
    void numberToDialKeepsTheDialCharacters()
    {
        QFETCH(QString, viewerText);
        QFETCH(QString, number);
        QFETCH(QStringList, parts);
        QCOMPARE(numberToDial(viewerText), number);
        QCOMPARE(numberParts(number), parts);
    }

    void portsToTryFollowTheModemPortSetting()
    {
        DeviceFolder folder;
        QVERIFY(folder.lay({{"ttyUSB0", Device::RegularFile},
                            {"ttyACM10", Device::RegularFile},
                            {"ttyACM2", Device::RegularFile},
                            {"ttyUSBx", Device::RegularFile}}));
        QtSerialPorts ports(folder.dir.path());
        // Setting 3 tries only ttyS2, because the setting counts from 1 while device names count
        // from 0.
        QCOMPARE(modemPortsToTry(ports, 3), QStringList{folder.dir.filePath("ttyS2")});
        const QStringList autoFind = modemPortsToTry(ports, 0);
        // Setting 0 means Auto-Find. It lists ttyS0 to ttyS15 whether or not they exist, then the
        // ACM and USB devices found in the folder.
        QCOMPARE(autoFind.size(), 16 + 3);
        QCOMPARE(autoFind.first(), folder.dir.filePath("ttyS0"));
        QCOMPARE(autoFind.at(15), folder.dir.filePath("ttyS15"));
        // ACM devices come before USB, sorted by number, so ttyACM2 precedes ttyACM10. ttyUSBx has
        // no number and is left out.
        QCOMPARE(autoFind.mid(16),
                 (QStringList{folder.dir.filePath("ttyACM2"), folder.dir.filePath("ttyACM10"),
                              folder.dir.filePath("ttyUSB0")}));
        // Default-constructed ports name devices under /dev, with port 1 as ttyS0.
        QCOMPARE(QtSerialPorts().numberedPort(1), QStringLiteral("/dev/ttyS0"));
    }

    void conversation_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<int>("modemPort");
        QTest::addColumn<QString>("number");
        // How many times Continue Dialling is pressed after the modem is found.
        QTest::addColumn<int>("continues");
        // How long each port may take to answer before the next one is tried.
        QTest::addColumn<int>("answerWaitMs");
        QTest::addColumn<QString>("modemAt"); // empty: no modem found
        QTest::addColumn<Transcripts>("transcripts");

        // Every port tried receives this probe before it can count as the modem.
        const QByteArray probe = "ATZ\rAT\r\n";
        QTest::newRow("one number") << Layout{{"ttyS0", Device::Modem}} << 0 << "5551234567" << 0 << 1000
                                    << "ttyS0" << Transcripts{{"ttyS0", probe + "ATDT5551234567;\rATH\r"}};
        QTest::newRow("calling card, two Continue Dialling")
            << Layout{{"ttyS0", Device::Modem}} << 0 << "18005550100?1234?5551234567" << 2 << 1000 << "ttyS0"
            << Transcripts{{"ttyS0", probe + "ATDT18005550100;\rATDT1234;\rATDT5551234567;\rATH\r"}};
        // Silent and Garbage ports get the probe and are passed over. The regular file and FIFO
        // record nothing.
        QTest::newRow("Auto-Find skips what gives no OK")
            << Layout{{"ttyS0", Device::Silent},
                      {"ttyS1", Device::Garbage},
                      {"ttyS2", Device::RegularFile},
                      {"ttyS3", Device::Fifo},
                      {"ttyS4", Device::Modem}}
            << 0 << "5551234567" << 0 << 1000 << "ttyS4"
            << Transcripts{{"ttyS0", probe}, {"ttyS1", probe}, {"ttyS4", probe + "ATDT5551234567;\rATH\r"}};
        // The boot log holds "OK" only inside a longer line, so it does not count.
        QTest::newRow("a console line holding OK is no modem")
            << Layout{{"ttyS0", Device::BootLog}, {"ttyS1", Device::Modem}} << 0 << "5551234567" << 0 << 1000
            << "ttyS1" << Transcripts{{"ttyS0", probe}, {"ttyS1", probe + "ATDT5551234567;\rATH\r"}};
        // Echoed commands come back before the OK, and the transcript holds only what the modem
        // was sent.
        QTest::newRow("a modem echoing the commands")
            << Layout{{"ttyS0", Device::EchoingModem}} << 0 << "5551234567" << 0 << 1000 << "ttyS0"
            << Transcripts{{"ttyS0", probe + "ATDT5551234567;\rATH\r"}};
        // The held line receives nothing, and the search moves to ttyS1.
        QTest::newRow("a modem held by another program is skipped")
            << Layout{{"ttyS0", Device::HeldModem}, {"ttyS1", Device::Modem}} << 0 << "5551234567" << 0
            << 1000 << "ttyS1" << Transcripts{{"ttyS0", ""}, {"ttyS1", probe + "ATDT5551234567;\rATH\r"}};
        // With the setting at 3, ttyS0 and ttyS1 are never written to.
        QTest::newRow("Com 3 tries only port 3")
            << Layout{{"ttyS0", Device::Modem}, {"ttyS1", Device::Modem}, {"ttyS2", Device::Modem}} << 3
            << "5551234567" << 0 << 1000 << "ttyS2"
            << Transcripts{{"ttyS0", ""}, {"ttyS1", ""}, {"ttyS2", probe + "ATDT5551234567;\rATH\r"}};
        // None of the sixteen numbered ports exists here, so Auto-Find goes on to ttyACM0 and then
        // ttyUSB0.
        QTest::newRow("Auto-Find goes on to USB modems after port 16")
            << Layout{{"ttyACM0", Device::Silent}, {"ttyUSB0", Device::Modem}} << 0 << "5551234567" << 0
            << 1000 << "ttyUSB0"
            << Transcripts{{"ttyACM0", probe}, {"ttyUSB0", probe + "ATDT5551234567;\rATH\r"}};
        // After the last candidate fails, noModem is emitted once.
        QTest::newRow("no modem answers")
            << Layout{{"ttyS0", Device::Silent}, {"ttyS1", Device::Garbage}} << 0 << "5551234567" << 0 << 1000
            << "" << Transcripts{{"ttyS0", probe}, {"ttyS1", probe}};
        // Setting 2 looks only at ttyS1, which does not exist, so the modem on ttyS0 is never sent
        // anything.
        QTest::newRow("Com 2 with the modem on port 1")
            << Layout{{"ttyS0", Device::Modem}} << 2 << "5551234567" << 0 << 1000 << ""
            << Transcripts{{"ttyS0", ""}};
        // The bound is far off: the next port comes because the line broke.
        QTest::newRow("a port closing mid-conversation")
            << Layout{{"ttyS0", Device::HangsUp}, {"ttyS1", Device::Modem}} << 0 << "5551234567" << 0 << 60000
            << "ttyS1" << Transcripts{{"ttyS1", probe + "ATDT5551234567;\rATH\r"}};
        // The modem closes after the first ATDT. Continue Dialling is still pressed once, but
        // nothing more, not even ATH, reaches the line.
        QTest::newRow("the modem going away after dialling")
            << Layout{{"ttyS0", Device::HangsUpOnDial}} << 0 << "123?456" << 1 << 1000 << "ttyS0"
            << Transcripts{{"ttyS0", probe + "ATDT123;\r"}};
        // An empty number still dials, as a bare "ATDT;".
        QTest::newRow("no dial character") << Layout{{"ttyS0", Device::Modem}} << 0 << "" << 0 << 1000
                                           << "ttyS0" << Transcripts{{"ttyS0", probe + "ATDT;\rATH\r"}};
        const QByteArray longNumber(10000, '9');
        // A 10 000-digit number goes out as a single ATDT command.
        QTest::newRow("10 000 digits")
            << Layout{{"ttyS0", Device::Modem}} << 0 << QString::fromLatin1(longNumber) << 0 << 1000
            << "ttyS0" << Transcripts{{"ttyS0", probe + "ATDT" + longNumber + ";\rATH\r"}};
    }
    void conversation()
    {
        QFETCH(Layout, layout);
        QFETCH(int, modemPort);
        QFETCH(QString, number);
        QFETCH(int, continues);
        QFETCH(int, answerWaitMs);
        QFETCH(QString, modemAt);
        QFETCH(Transcripts, transcripts);
        DeviceFolder folder;
        QVERIFY(folder.lay(layout));
        QtSerialPorts ports(folder.dir.path());
        PhoneCall call(ports, answerWaitMs);
        QSignalSpy noModem(&call, &PhoneCall::noModem);
        QSignalSpy lastPart(&call, &PhoneCall::lastPartDialled);

        call.start(number, modemPort);
        const QStringList parts = numberParts(number);
        // The status shows the first part as soon as start returns, before any modem is found.
        QCOMPARE(call.status(), "Dialing....." + parts.first());
        QCOMPARE(call.moreParts(), parts.size() > 1);
        // Nothing is sent on from the window before the modem has dialled.
        QVERIFY(!call.canContinue());
        // Waits up to 30 seconds for the search to end, whether a modem was found or not.
        QTRY_VERIFY_WITH_TIMEOUT(!call.modem().searching(), 30000);
        QCOMPARE(noModem.count(), modemAt.isEmpty() ? 1 : 0);
        // The found device is the link in the folder, not the pseudo-terminal behind it.
        QCOMPARE(call.modem().modemDevice(), modemAt.isEmpty() ? QString() : folder.dir.filePath(modemAt));
        if (!modemAt.isEmpty()) {
            // Each press sends the next part and updates the status. lastPartDialled fires only
            // when the final part goes out, which for a one-part number is straight after the
            // modem is found.
            for (int i = 1; i <= continues; ++i) {
                QCOMPARE(lastPart.count(), 0);
                QVERIFY(call.moreParts());
                call.continueDialling();
                QCOMPARE(call.status(), "Dialing....." + parts.at(i));
            }
            QVERIFY(!call.moreParts());
            QCOMPARE(lastPart.count(), 1);
            // The user hangs up once the last part has gone out.
            if (folder.modems.at(modemAt)->isOpen())
                QTRY_VERIFY_WITH_TIMEOUT(
                    folder.transcript(modemAt).endsWith("ATDT" + parts.last().toLatin1() + ";\r"), 10000);
        }
        // The ATH reaches the modem asynchronously, so each transcript is polled for up to ten
        // seconds rather than read once.
        call.hangUp();
        for (auto expected = transcripts.cbegin(); expected != transcripts.cend(); ++expected)
            QTRY_COMPARE_WITH_TIMEOUT(folder.transcript(expected.key()), expected.value(), 10000);
        // A regular file is never written to.
        for (const auto &[name, device] : layout) {
            // Auto-Find may pass over a regular file, but it must leave it at zero bytes.
            if (device == Device::RegularFile)
                QCOMPARE(QFileInfo(folder.dir.filePath(name)).size(), 0);
        }
    }

    // Only a whole line that reads "OK" is the modem's answer.
    void okLine_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("isOk");
        QTest::newRow("verbose answer") << QByteArray("\r\nOK\r\n") << true;
        QTest::newRow("echo, then the answer") << QByteArray("AT\r\r\nOK\r\n") << true;
        QTest::newRow("blanks around, line feed only") << QByteArray(" \t OK  \n") << true;
        QTest::newRow("after another line") << QByteArray("RING\r\nOK\r") << true;
        QTest::newRow("start-up log line") << QByteArray("\r\n[  OK  ] Started Getty on ttyS0.\r\n") << false;
        QTest::newRow("inside a word") << QByteArray("NOK\r\nOKAY\r\n") << false;
        QTest::newRow("lower case") << QByteArray("ok\r\n") << false;
        QTest::newRow("line not finished") << QByteArray("\r\nOK") << false;
        QTest::newRow("error") << QByteArray("\r\nERROR\r\n") << false;
        QTest::newRow("nothing") << QByteArray() << false;
    }
    void okLine()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, isOk);
        // take reports true once a complete OK line has arrived.
        QCOMPARE(ModemReply().take(reply), isOk);
        // The same, arriving a byte at a time.
        ModemReply pieces;
        bool seen = false;
        for (const char c : reply)
            seen = pieces.take(QByteArray(1, c)) || seen;
        QCOMPARE(seen, isOk);
    }

    // Closing the window while the modem is still looked for stops the search.
    void hangingUpEndsTheSearch()
    {
        DeviceFolder folder;
        QVERIFY(folder.lay({{"ttyS0", Device::Silent}, {"ttyS1", Device::Modem}}));
        QtSerialPorts ports(folder.dir.path());
        // Each port gets 500 ms to answer.
        PhoneCall call(ports, 500);
        QSignalSpy noModem(&call, &PhoneCall::noModem);
        call.start(QStringLiteral("5551234567"), 0);
        // Once ttyS0 holds the probe, the search is known to be under way.
        QTRY_COMPARE(folder.transcript("ttyS0"), QByteArray("ATZ\rAT\r\n"));
        call.hangUp();
        // hangUp ends the search at once, without waiting out the silent port's answer time.
        QVERIFY(!call.modem().searching());
        // Well past the answer wait, port 2 has not been tried.
        QVERIFY(!QTest::qWaitFor([&] { return !folder.transcript("ttyS1").isEmpty(); }, 1500));
        // A search ended by hanging up does not count as finding no modem.
        QCOMPARE(noModem.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDialler)
#include "tst_dialler.moc"
