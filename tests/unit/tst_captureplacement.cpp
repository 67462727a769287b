#include "store/CapturePlacement.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreChanges.h"
#include "store/StoreFile.h"
#include "store/StoreFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace rovan;

// Putting a staged capture into the clipboard column, and finishing one that
// a kill cut short.
class TestCapturePlacement : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_clips;

    QString clip(int slot, const char *type) const { return m_clips + QStringLiteral("Clip%1.%2").arg(slot).arg(type); }
    void fill(int clips)
    {
        for (int s = 0; s < clips; ++s) {
            QVERIFY(writePlainText(clip(s, "img"), "text " + QByteArray::number(s)));
            QVERIFY(writeTextDescription(clip(s, "tmb"), QStringLiteral("clip %1").arg(s)));
        }
    }
    QStringList names() const
    {
        QStringList found;
        for (int s = 0; s < kSlotsPerColumn; ++s) {
            if (const auto tail = readDescriptionTail(clip(s, "tmb")))
                found << tail->name;
        }
        return found;
    }

private slots:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        m_clips = m_dir.filePath("Clips/");
        QVERIFY(QDir().mkpath(m_clips));
    }

    // Nothing staged (swept, or never written): no clip moves, none goes.
    void nothingMovesWithoutAStagedClip()
    {
        fill(kSlotsPerColumn);
        StoreChanges changes;
        QCOMPARE(placeCapturedClip(m_clips, ClipboardOrder::LatestLast, changes).slot, -1);
        QCOMPARE(names().size(), kSlotsPerColumn);
        QCOMPARE(names().first(), QStringLiteral("clip 0"));
    }

    // A folder under the journal's name would stop every capture into a full
    // column: it is moved aside and the capture goes in.
    void aFolderUnderTheJournalsNameIsSetAside()
    {
        fill(kSlotsPerColumn);
        QVERIFY(QDir().mkdir(m_clips + "Capture.dat"));
        QVERIFY(writePlainText(m_clips + kStagedCaptureData, "new"));
        QVERIFY(writeTextDescription(m_clips + kStagedCaptureDescription, QStringLiteral("new")));
        StoreChanges changes;
        QCOMPARE(placeCapturedClip(m_clips, ClipboardOrder::LatestLast, changes).slot, kSlotsPerColumn - 1);
        QCOMPARE(names().last(), QStringLiteral("new"));
        QVERIFY(QFileInfo(m_clips + "Capture.dat.damaged").isDir());
        QVERIFY(!QFileInfo::exists(m_clips + "Capture.dat"));
    }

    // Killed between the new clip's data and description renames, in a
    // column with room (no journal): the clip keeps its own description, a
    // picture's thumbnail and name, not one made up from its data.
    void aKillBetweenTheTwoRenamesKeepsTheStagedDescription()
    {
        fill(5);
        QVERIFY(writePlainText(clip(5, "img"), "picture data stands in"));
        const QByteArray description = "thumbnail bytes " + QByteArray(kGraphicClipName).leftJustified(46, ' ') +
                                       QByteArray(4, '\0');
        QVERIFY(replaceFileContent(m_clips + kStagedCaptureDescription, description));
        finishInterruptedCapture(m_clips);
        QCOMPARE(readWholeFile(clip(5, "tmb")), description);
        QVERIFY(!QFileInfo::exists(m_clips + kStagedCaptureDescription));
    }
};

QTEST_GUILESS_MAIN(TestCapturePlacement)
#include "tst_captureplacement.moc"
