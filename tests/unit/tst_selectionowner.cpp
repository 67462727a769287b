// The program's own selection owner against a real X server: what another
// client pastes after the program restored a clip.

#include "platform/x11/SelectionOwner.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/XcbAtoms.h"
#include "platform/x11/XcbConnection.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

using namespace rovan;

namespace {

// A failing wait gives up after this.
constexpr int kBoundMs = 5000;

QList<ClipboardFormat> textClip(const QByteArray &text)
{
    return {{1, QStringLiteral("text/plain"), text}};
}

// Another application on a connection of its own: it copies (takes the
// clipboard) and pastes (asks the owner for text and reads the answer).
struct OtherApplication {
    XcbConnection connection;
    XcbAtoms atoms;
    xcb_window_t window = 0;

    bool open()
    {
        if (!connection.open())
            return false;
        atoms.setConnection(connection.get());
        window = createInputWindow(connection.get(), XCB_EVENT_MASK_PROPERTY_CHANGE);
        return true;
    }
    xcb_connection_t *c() const { return connection.get(); }

    // Takes the clipboard and waits until the server has done it; the owner
    // it takes it from is not told yet (its connection reads nothing meanwhile).
    bool copy()
    {
        xcb_set_selection_owner(c(), window, atoms.atom("CLIPBOARD"), XCB_CURRENT_TIME);
        XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            c(), xcb_get_selection_owner(c(), atoms.atom("CLIPBOARD")), nullptr));
        return owner && owner->owner == window;
    }

    // Asks for the clipboard's text, serving the owner's events (its
    // connection is on this thread's event loop) until the answer comes;
    // nothing when it was refused or never came. An owner on a thread of its
    // own needs none of this thread's events: they are left waiting then.
    std::optional<QByteArray> paste(bool handleEvents = true)
    {
        const xcb_atom_t property = atoms.atom("ROVAN_TEST_PASTE");
        xcb_convert_selection(c(), window, atoms.atom("CLIPBOARD"), atoms.atom("UTF8_STRING"), property,
                              XCB_CURRENT_TIME);
        xcb_flush(c());
        XcbEvent notify;
        const auto arrived = [&] {
            while (XcbEvent event{xcb_poll_for_event(c())}) {
                if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                    notify = std::move(event);
            }
            return bool(notify);
        };
        bool answered = false;
        if (handleEvents) {
            answered = QTest::qWaitFor(arrived, kBoundMs);
        } else {
            const QDeadlineTimer deadline(kBoundMs);
            while (!(answered = arrived()) && !deadline.hasExpired())
                QThread::msleep(5);
        }
        if (!answered)
            return std::nullopt;
        if (reinterpret_cast<xcb_selection_notify_event_t *>(notify.get())->property == XCB_NONE)
            return std::nullopt;
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c(), xcb_get_property(c(), 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr));
        if (!reply)
            return std::nullopt;
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }
};

// The program's selection owner and another application on the same display.
struct SharedDisplay {
    SelectionOwner owner{0};
    OtherApplication other;
    bool open() { return owner.open() && other.open(); }
};

} // namespace

class TestSelectionOwner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server");
    }

    void servesWhatItRestored()
    {
        SharedDisplay display;
        QVERIFY(display.open());
        auto &[owner, other] = display;
        owner.serve(textClip("first clip"), false);
        QCOMPARE(other.paste(), std::optional<QByteArray>("first clip"));
        owner.serve(textClip("second clip"), false);
        QCOMPARE(other.paste(), std::optional<QByteArray>("second clip"));
    }

    // Another application copies, and before the owner has heard of it the
    // program restores a clip again: the notice that the first ownership
    // ended comes while the owner waits for the server's time to take the
    // clipboard with. It must not empty the content just restored.
    void lateNoticeOfAnEndedOwnershipKeepsTheNewContent()
    {
        SharedDisplay display;
        QVERIFY(display.open());
        auto &[owner, other] = display;
        owner.serve(textClip("first clip"), false);
        QVERIFY(other.copy());
        owner.serve(textClip("restored clip"), false);
        QCOMPARE(other.paste(), std::optional<QByteArray>("restored clip"));
    }

    // A question about the clip restored before, reported only once the
    // next one is on the clipboard, is no question about the new one: a paste
    // that waits for the target to ask (or to take the data) must not end on it.
    void anEarlierContentsQuestionDoesNotCountForTheNext()
    {
        X11Clipboard clipboard;
        OtherApplication other;
        QVERIFY(other.open());
        clipboard.setContent(textClip("first clip"), false);
        // Answered on the owner's thread; its report waits for this one.
        QCOMPARE(other.paste(false), std::optional<QByteArray>("first clip"));
        clipboard.setContent(textClip("second clip"), false);
        QVERIFY(!clipboard.waitForRequest(300));
        QVERIFY(!clipboard.waitForDataRequest(300));
        QCOMPARE(other.paste(false), std::optional<QByteArray>("second clip"));
        QVERIFY(clipboard.waitForRequest(kBoundMs));
        QVERIFY(clipboard.waitForDataRequest(kBoundMs));
    }

    // A copy made after the restore does end it: the owner serves no more.
    void laterCopyEndsTheOwnership()
    {
        SharedDisplay display;
        QVERIFY(display.open());
        auto &[owner, other] = display;
        owner.serve(textClip("restored clip"), false);
        QCOMPARE(other.paste(), std::optional<QByteArray>("restored clip"));
        QVERIFY(other.copy());
        // The other application owns the clipboard now: its own request
        // reaches itself, and the owner, asked directly, refuses.
        QTRY_VERIFY_WITH_TIMEOUT(!owner.servesContent(), kBoundMs);
    }
};

QTEST_GUILESS_MAIN(TestSelectionOwner)
#include "tst_selectionowner.moc"
