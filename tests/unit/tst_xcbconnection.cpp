#include "platform/x11/XcbAtoms.h"
#include "platform/x11/XcbConnection.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <poll.h>

using namespace rovan;

namespace {

// A failing wait gives up after this; a passing one ends as soon as it sees
// what it waits for.
constexpr int kBoundMs = 5000;

enum class RoundTrip { Reply, RequestCheck, AtomLookup };

// A connection with an input-only window of its own whose property changes
// it hears, and a record of what the handler was given.
struct Fixture {
    XcbConnection connection;
    xcb_window_t window = 0;
    QList<xcb_atom_t> heard;
    std::function<void()> onHeard;

    bool open()
    {
        if (!connection.open())
            return false;
        window = createInputWindow(c(), XCB_EVENT_MASK_PROPERTY_CHANGE);
        connection.setHandler([this](xcb_generic_event_t *event) {
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                return;
            heard.append(reinterpret_cast<xcb_property_notify_event_t *>(event)->atom);
            if (onHeard)
                onHeard();
        });
        return true;
    }
    xcb_connection_t *c() const { return connection.get(); }
    xcb_atom_t intern(const char *name)
    {
        XcbAtoms atoms;
        atoms.setConnection(c());
        return atoms.atom(name);
    }
    // Buffered only: it reaches the server with the next round trip.
    void changeProperty(xcb_atom_t property)
    {
        xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_STRING, 8, 1, "x");
    }
    void roundTrip(RoundTrip kind)
    {
        switch (kind) {
        case RoundTrip::Reply: free(xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr)); break;
        case RoundTrip::RequestCheck:
            // Deleting a property the window lacks changes nothing, so it
            // adds no event of its own.
            free(xcb_request_check(c(), xcb_delete_property_checked(c(), window, XCB_ATOM_CUT_BUFFER7)));
            break;
        case RoundTrip::AtomLookup: intern("ROVAN_TEST_FRESH_ATOM"); break;
        }
    }
    // A property change whose event the round trip reads along with its
    // answer, so it ends in XCB's queue; gives the property.
    xcb_atom_t leaveEventQueued(RoundTrip kind)
    {
        const xcb_atom_t property = intern("ROVAN_TEST_QUEUED");
        changeProperty(property);
        roundTrip(kind);
        return property;
    }
    bool socketHasData() const
    {
        pollfd fd{xcb_get_file_descriptor(c()), POLLIN, 0};
        return poll(&fd, 1, 0) > 0;
    }
};

} // namespace

Q_DECLARE_METATYPE(RoundTrip)

// Needs an X server (scripts/with-xserver); skipped without one.
class TestXcbConnection : public QObject
{
    Q_OBJECT

    static void addRoundTripRows()
    {
        QTest::addColumn<RoundTrip>("roundTrip");
        QTest::newRow("reply") << RoundTrip::Reply;
        QTest::newRow("request check") << RoundTrip::RequestCheck;
        QTest::newRow("atom lookup") << RoundTrip::AtomLookup;
    }

private slots:
    void initTestCase()
    {
        XcbConnection probe;
        if (qEnvironmentVariableIsEmpty("DISPLAY") || !probe.open())
            QSKIP("No X server");
    }

    // The event comes before the round trip's answer, so XCB reads it along
    // with the answer and the socket is left empty: the event loop must find
    // it in XCB's queue, with nothing else happening on the connection.
    void eventLeftQueuedByARoundTripReachesTheHandler_data() { addRoundTripRows(); }
    void eventLeftQueuedByARoundTripReachesTheHandler()
    {
        QFETCH(RoundTrip, roundTrip);
        Fixture fixture;
        QVERIFY(fixture.open());
        fixture.connection.watch();

        const xcb_atom_t property = fixture.leaveEventQueued(roundTrip);
        QVERIFY(!fixture.socketHasData());
        // Never inside the caller's own round trip.
        QVERIFY(fixture.heard.isEmpty());

        QEventLoop loop;
        fixture.onHeard = [&] { loop.quit(); };
        QTimer::singleShot(kBoundMs, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(fixture.heard, QList<xcb_atom_t>{property});
    }

    // A loop of its own (the copy-key helper's) must not sleep on a socket
    // that is empty because the event already sits in XCB's queue.
    void waitForEventSeesAQueuedEvent_data() { addRoundTripRows(); }
    void waitForEventSeesAQueuedEvent()
    {
        QFETCH(RoundTrip, roundTrip);
        Fixture fixture;
        QVERIFY(fixture.open());

        const xcb_atom_t property = fixture.leaveEventQueued(roundTrip);
        QVERIFY(!fixture.socketHasData());
        QVERIFY(fixture.connection.waitForEvent(kBoundMs));
        fixture.connection.drain();
        QCOMPARE(fixture.heard, QList<xcb_atom_t>{property});
    }

    // Waiting for one event hands every earlier one on, in order, and gives
    // up at its deadline or when stopped. The events are all read already,
    // so the outcome does not hang on the server's speed.
    void waitForHandsOtherEventsOn_data()
    {
        QTest::addColumn<bool>("matchComes");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<bool>("stopped");
        QTest::newRow("the match comes") << true << kBoundMs << false;
        QTest::newRow("deadline passes") << false << 200 << false;
        QTest::newRow("stopped") << false << 600000 << true;
    }
    void waitForHandsOtherEventsOn()
    {
        QFETCH(bool, matchComes);
        QFETCH(int, deadlineMs);
        QFETCH(bool, stopped);
        Fixture fixture;
        QVERIFY(fixture.open());
        const xcb_atom_t first = fixture.intern("ROVAN_TEST_FIRST");
        const xcb_atom_t second = fixture.intern("ROVAN_TEST_SECOND");
        const xcb_atom_t wanted = fixture.intern("ROVAN_TEST_WANTED");

        fixture.changeProperty(first);
        fixture.changeProperty(second);
        if (matchComes)
            fixture.changeProperty(wanted);
        fixture.roundTrip(RoundTrip::Reply);
        const QDeadlineTimer deadline(deadlineMs);
        const XcbEvent found = fixture.connection.waitFor(
            [&](xcb_generic_event_t *event) {
                return (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                       reinterpret_cast<xcb_property_notify_event_t *>(event)->atom == wanted;
            },
            deadline, [&] { return stopped && fixture.heard.size() == 2; });

        QCOMPARE(bool(found), matchComes);
        QCOMPARE(fixture.heard, (QList<xcb_atom_t>{first, second}));
        if (stopped)
            QVERIFY(!deadline.hasExpired());
    }
};

QTEST_GUILESS_MAIN(TestXcbConnection)

#include "tst_xcbconnection.moc"
