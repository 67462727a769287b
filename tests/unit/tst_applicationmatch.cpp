/*
 * Table-driven check of namesApplication, which decides whether any identity of a window's owner
 * matches a name in a user-supplied list. The identities may be an X11 instance and class, or a
 * Wayland app id. The rows fix the rules: case is ignored, listed names are trimmed and blank ones
 * skipped, and a reverse-domain id matches a plain name in either direction by its last
 * dot-separated part. Two reverse-domain ids must agree whole, and a listed name inside a longer
 * identity never matches.
 */
#include "platform/ApplicationMatch.h"

#include <QTest>

using namespace rovan;

class TestApplicationMatch : public QObject
{
    Q_OBJECT

private slots:
    void namesMatchAnApplication_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("identities");
        QTest::addColumn<bool>("matches");
        // The shared list mixes plain names and a reverse-domain id so that each row can test one
        // way of matching against it.
        const QStringList managers{QStringLiteral("KeePassXC"), QStringLiteral("org.gnome.seahorse.Application"),
                                   QStringLiteral("1Password")};
        QTest::newRow("X11 class, other case") << managers << QStringList{"keepassxc", "KeePassXC"} << true;
        // Only the first identity is filled here; the blank second one must neither match nor stop
        // the first from matching.
        QTest::newRow("X11 instance only") << managers << QStringList{"1password", ""} << true;
        QTest::newRow("Wayland app id, plain name listed")
            << managers << QStringList{"org.keepassxc.KeePassXC"} << true;
        QTest::newRow("plain class, app id listed")
            << QStringList{"org.keepassxc.KeePassXC"} << QStringList{"keepassxc"} << true;
        QTest::newRow("app id listed whole") << managers << QStringList{"org.gnome.seahorse.Application"} << true;
        // Two reverse-domain names agree whole or not at all.
        QTest::newRow("other app id, same last part")
            << managers << QStringList{"org.example.Application"} << false;
        QTest::newRow("other application") << managers << QStringList{"xterm", "XTerm"} << false;
        // keepassxc-browser contains a listed name but is longer than it, so the test expects no
        // match.
        QTest::newRow("name inside a longer class") << managers << QStringList{"keepassxc-browser"} << false;
        QTest::newRow("blank lines in the list") << QStringList{"", "  "} << QStringList{"xterm"} << false;
        QTest::newRow("nothing known of the owner") << managers << QStringList{} << false;
        QTest::newRow("empty identity") << QStringList{"Bitwarden"} << QStringList{""} << false;
        QTest::newRow("spaces around a listed name") << QStringList{" Bitwarden "} << QStringList{"bitwarden"}
                                                      << true;
    }
    void namesMatchAnApplication()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, identities);
        QFETCH(bool, matches);
        // Each row's identities and names go straight to namesApplication, and its boolean result
        // must equal the row's expectation.
        QCOMPARE(namesApplication(names, identities), matches);
    }
};

QTEST_GUILESS_MAIN(TestApplicationMatch)
#include "tst_applicationmatch.moc"
