/*
 * Unit tests for ChooserState and the chooser's help-line and title texts. ChooserState keeps a
 * current entry, a chosen entry, the number being typed and the entries' names and highlights.
 * Each test builds a state from a current entry and a list of entries, drives it with typeDigit,
 * enter, takeHelpKey, applyEdit or moveEntry, and checks the pointer, the chosen entry or the
 * entries. Entries are indexed from 0 while typed numbers count from 1, so typing 42 points at
 * entry 41.
 */
#include "library/ChooserMode.h"
#include "library/ChooserState.h"

#include <QTest>

using namespace rovan;

// Only the listed indices get a name ("Entry 3" for 3); the rest keep an empty name and count as
// blank.
static QList<CatalogueEntry> namedEntries(const QList<int> &named)
{
    QList<CatalogueEntry> entries(kCatalogueEntries);
    for (int n : named)
        entries[n].name = QStringLiteral("Entry %1").arg(n);
    return entries;
}

class TestChooserState : public QObject
{
    Q_OBJECT
private slots:
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("pointed");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("chosenByEnter");
        // The current entry is 41 (number 42).
        QTest::newRow("nothing typed: Enter keeps the current entry") << "" << 41 << true << 41;
        QTest::newRow("one digit") << "3" << 2 << true << 2;
        QTest::newRow("two digits") << "25" << 24 << true << 24;
        QTest::newRow("a third digit starts anew") << "257" << 6 << true << 6;
        QTest::newRow("1 0 0 is 100") << "100" << 99 << true << 99;
        QTest::newRow("leading zero") << "07" << 6 << true << 6;
        QTest::newRow("0 alone hides the mark") << "0" << 41 << false << 41;
        QTest::newRow("0 after a number") << "250" << 41 << false << 41;
        QTest::newRow("after 100 a digit starts anew") << "1004" << 3 << true << 3;
        QTest::newRow("1 0 then 5 starts anew") << "105" << 4 << true << 4;
        QTest::newRow("99") << "99" << 98 << true << 98;
    }
    void typedNumbers()
    {
        QFETCH(QString, digits);
        QFETCH(int, pointed);
        QFETCH(bool, visible);
        QFETCH(int, chosenByEnter);
        // Current entry 41 and no named entries, so typing works the same on blank entries.
        ChooserState state(41, namedEntries({}));
        for (QChar d : digits)
            state.typeDigit(d.digitValue());
        QCOMPARE(state.pointedEntry(), pointed);
        QCOMPARE(state.pointerVisible(), visible);
        // Typing only moves the pointer; the chosen entry stays 41 until enter, which returns true
        // in every row.
        QCOMPARE(state.chosenEntry(), 41);
        QVERIFY(state.enter());
        QCOMPARE(state.chosenEntry(), chosenByEnter);
    }

    void helpLines_data()
    {
        QTest::addColumn<ChooserMode>("mode");
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("onNumber");
        QTest::addColumn<QString>("text");
        // The expected texts are exact, including their leading space.
        const QString libItem = " CLICK = Select library and show last used group. DRAG = Arrange";
        const QString libHot = " CLICK = Select library and go directly to choose group window.";
        const QString libBlank = " CLICK names to select library showing last used group. CLICK numbers to "
                                 "select library and choose group.";
        const QString groupItem = " CLICK = Select Group. DRAG = Arrange.";
        const QString groupHot = " CLICK = Select Group.";
        const QString groupBlank = " CLICK names or numbers to select group.";
        // Entry 3 is named, entry 4 blank.
        QTest::newRow("library name") << ChooserMode::RightLibrary << 3 << false << libItem;
        QTest::newRow("library number") << ChooserMode::CentreLibrary << 3 << true << libHot;
        QTest::newRow("blank library name") << ChooserMode::RightLibrary << 4 << false << libBlank;
        QTest::newRow("blank library number") << ChooserMode::CentreLibrary << 4 << true << libBlank;
        QTest::newRow("group name") << ChooserMode::RightGroup << 3 << false << groupItem;
        QTest::newRow("group number") << ChooserMode::CentreGroup << 3 << true << groupHot;
        QTest::newRow("blank group") << ChooserMode::CentreGroup << 4 << false << groupBlank;
        QTest::newRow("blank group number") << ChooserMode::RightGroup << 4 << true << groupBlank;
    }
    void helpLines()
    {
        QFETCH(ChooserMode, mode);
        QFETCH(int, entry);
        QFETCH(bool, onNumber);
        QFETCH(QString, text);
        // A fresh state per row, so the first takeHelpKey always yields a key.
        ChooserState state(0, namedEntries({3}));
        const auto key = state.takeHelpKey(entry, onNumber);
        QVERIFY(key.has_value());
        QCOMPARE(helpLine(mode, *key), text);
    }

    void helpLineChangesOnlyWithItsKey()
    {
        ChooserState state(0, namedEntries({3, 5}));
        // A key comes back only when it differs from the last one returned: name of 5 is Item
        // again, so nullopt; number of 5 gives Hot; blank 7 gives Blank; blank 8 repeats Blank, so
        // nullopt.
        QCOMPARE(state.takeHelpKey(3, false), std::optional(HelpKey::Item));
        QCOMPARE(state.takeHelpKey(5, false), std::nullopt);
        QCOMPARE(state.takeHelpKey(5, true), std::optional(HelpKey::Hot));
        QCOMPARE(state.takeHelpKey(7, true), std::optional(HelpKey::Blank));
        QCOMPARE(state.takeHelpKey(8, false), std::nullopt);
    }

    void titles()
    {
        QCOMPARE(chooserTitleSuffix(ChooserMode::RightLibrary), " - Selecting library for right column");
        QCOMPARE(chooserTitleSuffix(ChooserMode::RightGroup), " - Selecting group for right column");
        QCOMPARE(chooserTitleSuffix(ChooserMode::CentreLibrary), " - Selecting library for centre column");
        QCOMPARE(chooserTitleSuffix(ChooserMode::CentreGroup), " - Selecting group for centre column");
    }

    void editedNames_data()
    {
        // Clearing a named entry gives Untitled, while an entry that was blank and is left blank
        // stays empty.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("renamed") << "Work"
                                 << "Home"
                                 << "Home";
        QTest::newRow("a cleared name becomes Untitled") << "Work"
                                                         << ""
                                                         << "Untitled";
        QTest::newRow("a blank entry left blank stays blank") << ""
                                                              << ""
                                                              << "";
    }
    void editedNames()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QList<CatalogueEntry> entries(kCatalogueEntries);
        entries[6].name = before;
        ChooserState state(0, entries);
        // Arguments are the entry index, the typed name and the label's highlight, whose first
        // field 1 is stored as -1.
        state.applyEdit(6, typed, {1, 0, 0x0000FFFF});
        QCOMPARE(state.entry(6).name, after);
        // The label reports a set flag as -1, and that is what the catalogue keeps.
        QCOMPARE(state.entry(6).highlight, (HighlightRecord{-1, 0, 0x0000FFFF}));
    }

    void movedEntryTakesNameAndHighlightAndTheCurrentFollows()
    {
        QList<CatalogueEntry> entries(kCatalogueEntries);
        entries[2] = {QStringLiteral("Letters"), {-1, -1, 0x00C0FFC0}};
        ChooserState state(2, entries);
        // The entry's name and highlight go to 9 and entry 2 is cleared; the current and chosen
        // entries follow because 2 was current.
        state.moveEntry(2, 9);
        QCOMPARE(state.entry(9), entries[2]);
        QCOMPARE(state.entry(2), CatalogueEntry{});
        QCOMPARE(state.currentEntry(), 9);
        QCOMPARE(state.chosenEntry(), 9);
        // A move between entries that are neither current nor chosen leaves the chosen entry at 9.
        state.moveEntry(40, 41);
        QCOMPARE(state.chosenEntry(), 9);
    }
};

QTEST_GUILESS_MAIN(TestChooserState)
#include "tst_chooserstate.moc"
