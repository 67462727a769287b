/*
 * Tests two pasting helpers. parseKeystrokes turns a brace notation into a list of KeyStroke
 * values with an ok flag. The picture functions build the bytes of an HTML clipboard fragment and
 * of a temporary page for an image file. The named and character helpers build the expected stroke
 * for a key name or for one character, with its modifier flags. The fragment tests pin the exact
 * bytes and check that each numeric header offset points at the text it labels, both for short and
 * for long paths.
 */
#include "paste/Keystrokes.h"
#include "paste/PictureFragment.h"

#include <QTest>

using namespace rovan;

// Name-only stroke: the character stays a null QChar, as the parser is expected to give for key
// names such as Insert or Prior.
static KeyStroke named(const char *name, bool shift = false, bool ctrl = false, bool alt = false)
{
    return {QLatin1String(name), QChar(), shift, ctrl, alt};
}

// Character-only stroke with an empty name; all modifiers default to off.
static KeyStroke character(char c, bool shift = false, bool ctrl = false, bool alt = false)
{
    return {QString(), QLatin1Char(c), shift, ctrl, alt};
}

class TestKeystrokes : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("notation");
        QTest::addColumn<QList<KeyStroke>>("keys");
        QTest::addColumn<bool>("ok");
        // ^ means Ctrl, + Shift and % Alt, as the expected flags show, and each applies to the
        // next key only.
        QTest::newRow("paste") << "^{v}" << QList<KeyStroke>{character('v', false, true)} << true;
        QTest::newRow("secondary paste") << "+{INSERT}" << QList<KeyStroke>{named("Insert", true)} << true;
        QTest::newRow("form fill") << "{HOME}+{END}{BACKSPACE}"
                                   << QList<KeyStroke>{named("Home"), named("End", true), named("BackSpace")}
                                   << true;
        QTest::newRow("modifiers combine")
            << "^+%{TAB}" << QList<KeyStroke>{named("Tab", true, true, true)} << true;
        QTest::newRow("modifier holds one key only")
            << "+ab" << QList<KeyStroke>{character('a', true), character('b')} << true;
        // Braces quote a single character so modifier and grouping symbols are typed literally;
        // {{} and {}} give the braces themselves.
        QTest::newRow("special characters in braces")
            << "{+}{^}{%}{(}{)}{[}{]}{{}{}}{~}"
            << QList<KeyStroke>{character('+'), character('^'), character('%'), character('('),
                                character(')'), character('['), character(']'), character('{'),
                                character('}'), character('~')}
            << true;
        // A raw carriage return in the text becomes the Return key, the same name that {ENTER}
        // gives.
        QTest::newRow("carriage return is Enter")
            << "\r\r" << QList<KeyStroke>{named("Return"), named("Return")} << true;
        // Names match without regard to case ({f12}); function keys run up to F24, and F25 is
        // rejected further down.
        QTest::newRow("function keys")
            << "{F9}{f12}{F24}" << QList<KeyStroke>{named("F9"), named("F12"), named("F24")} << true;
        // PGUP and PGDN come out under the names Prior and Next.
        QTest::newRow("arrows and pages")
            << "{UP}{DOWN}{LEFT}{RIGHT}{PGUP}{PGDN}{ENTER}{END}"
            << QList<KeyStroke>{named("Up"),    named("Down"), named("Left"),   named("Right"),
                                named("Prior"), named("Next"), named("Return"), named("End")}
            << true;
        QTest::newRow("plain text") << "a b~("
                                    << QList<KeyStroke>{character('a'), character(' '), character('b'),
                                                        character('~'), character('(')}
                                    << true;
        // An unknown name drops that key together with the modifiers before it, parsing goes on,
        // and ok turns false; an unclosed brace keeps only what came before it.
        QTest::newRow("unknown name skipped with its modifiers")
            << "^{NOPE}x" << QList<KeyStroke>{character('x')} << false;
        QTest::newRow("F25 is unknown") << "{F25}" << QList<KeyStroke>{} << false;
        QTest::newRow("open brace") << "a{TAB" << QList<KeyStroke>{character('a')} << false;
        // Empty input gives no keys and still counts as ok.
        QTest::newRow("empty") << "" << QList<KeyStroke>{} << true;
    }
    void parse()
    {
        QFETCH(QString, notation);
        QFETCH(QList<KeyStroke>, keys);
        QFETCH(bool, ok);
        const ParsedKeystrokes parsed = parseKeystrokes(notation);
        QCOMPARE(parsed.keys, keys);
        QCOMPARE(parsed.ok, ok);
    }

    // Offsets are nine-digit zero-padded byte positions in the whole buffer: StartHTML 174 is the
    // DOCTYPE, StartFragment 287 is the IMG tag right after its marker, EndFragment 333 is the end
    // marker, and EndHTML 365 is the total size. The selection offsets repeat the fragment ones.
    void pictureFragmentIsByteExact()
    {
        // Arguments in the order the expected text bears out: folder for SourceURL, picture path,
        // width 2, height 3.
        const QByteArray fragment = htmlPictureFragment("/d/", "/d/OL1.jpg", 2, 3);
        const QByteArray expected = "Version:1.0\r\n"
                                    "StartHTML:000000174\r\n"
                                    "EndHTML:000000365\r\n"
                                    "StartFragment:000000287\r\n"
                                    "EndFragment:000000333\r\n"
                                    "StartSelection:000000287\r\n"
                                    "EndSelection:000000333\r\n"
                                    "SourceURL:/d/Temp.htp\r\n"
                                    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                                    "\r\n"
                                    "<HTML><HEAD></HEAD><BODY>\r\n"
                                    "<!--StartFragment-->"
                                    "<IMG Height=3 src=\"file:///d/OL1.jpg\" width=2>"
                                    "<!--EndFragment-->"
                                    "</body></html>";
        QCOMPARE(fragment, expected);
        QCOMPARE(fragment.mid(174, 9), QByteArray("<!DOCTYPE"));
        QCOMPARE(fragment.mid(287, 4), QByteArray("<IMG"));
        QCOMPARE(fragment.mid(333, 18), QByteArray("<!--EndFragment-->"));
        QCOMPARE(fragment.size(), 365);
    }

    void offsetsFollowLongPaths()
    {
        // Three copies of a folder name with a space make every offset larger than in the short
        // case, so they must follow the real lengths.
        const QString folder = QStringLiteral("/home/user/Clip Data/").repeated(3);
        const QByteArray fragment = htmlPictureFragment(folder, folder + "OL100.jpg", 3840, 2160);
        // Reads the nine digits after a label as a number, e.g. offset("StartHTML:") gives the
        // byte where the DOCTYPE starts.
        auto offset = [&](const char *label) {
            return fragment.mid(fragment.indexOf(label) + qstrlen(label), 9).toInt();
        };
        QCOMPARE(fragment.mid(offset("StartHTML:"), 9), QByteArray("<!DOCTYPE"));
        QCOMPARE(fragment.mid(offset("StartFragment:"), 16), QByteArray("<IMG Height=2160"));
        QCOMPARE(fragment.mid(offset("EndSelection:"), 18), QByteArray("<!--EndFragment-->"));
        // The space in the folder name is written as %20 in the file URL.
        QVERIFY(fragment.contains("src=\"file:///home/user/Clip%20Data/"));
        // EndHTML equals the buffer size, so offsets count the header bytes as well.
        QCOMPARE(offset("EndHTML:"), fragment.size());
    }

    void tempPage()
    {
        // The temporary page carries the same IMG tag, height first, in CRLF-ended lines, without
        // the Version header or the fragment markers.
        QCOMPARE(
            tempHtmlPage("/d/OL7.jpg", 20, 10),
            QByteArray("<HTML><HEAD></HEAD><BODY>\r\n<IMG Height=10 src=\"file:///d/OL7.jpg\" width=20>\r\n"
                       "</body></html>\r\n"));
        // Copy names are OL followed by the number and .jpg.
        QCOMPARE(pictureCopyName(7), QStringLiteral("OL7.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestKeystrokes)
#include "tst_keystrokes.moc"
