#include "CopyKeyHelper.h"

#include "XcbKeys.h"
#include "XcbReply.h"
#include "capture/CopyKeyCounter.h"

#include <xcb/xinput.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace rovan {

namespace {

constexpr xcb_keysym_t kKeysymC = 0x0063;
constexpr int kReleasePollMs = 25;
constexpr int64_t kTickMs = 1000;

int64_t nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Grabs Ctrl+C on every key that types "c", in every lock state; false when
// another program holds one of them (or no key types "c").
bool grabCopyKeys(xcb_connection_t *c, xcb_window_t root, const std::vector<xcb_keycode_t> &keycodes)
{
    bool grabbed = !keycodes.empty();
    for (xcb_keycode_t keycode : keycodes) {
        for (uint16_t locks : lockCombinations(c)) {
            const auto cookie = xcb_grab_key_checked(c, 1, root, uint16_t(XCB_MOD_MASK_CONTROL | locks),
                                                     keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC);
            if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
                grabbed = false;
                free(error);
            }
        }
    }
    return grabbed;
}

bool keyIsDown(xcb_connection_t *c, xcb_keycode_t keycode)
{
    XcbReply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    return keymap && (keymap->keys[keycode / 8] & (1 << (keycode % 8)));
}

// Asks for the raw release of every key, whoever has the focus or a grab:
// the releases of presses passed on to the application come here too. Gives
// the XInput extension's opcode, 0 when the server lacks XInput 2.
uint8_t watchKeyReleases(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(c, &xcb_input_id);
    if (!xinput || !xinput->present)
        return 0;
    XcbReply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 0), nullptr));
    if (!version || version->major_version < 2)
        return 0;
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    xcb_input_xi_select_events(c, root, 1, &mask.head);
    return xinput->major_opcode;
}

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int runCopyKeyHelper()
{
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> connection(c, xcb_disconnect);
    if (xcb_connection_has_error(c)) {
        say("unavailable");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    std::vector<xcb_keycode_t> keycodes = keycodesFor(c, kKeysymC);
    if (!grabCopyKeys(c, root, keycodes)) {
        say("unavailable");
        return 1;
    }
    const uint8_t xinput = watchKeyReleases(c, root);
    xcb_flush(c);
    say("ready");

    CopyKeyCounter counter;
    xcb_keycode_t held = 0;
    int64_t nextTick = 0; // while a count runs: when it starts again
    const auto handle = [&](xcb_generic_event_t *event) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) {
            // Another keyboard layout or modifier map: "c" and the lock
            // keys may sit elsewhere now. Grab afresh.
            for (xcb_keycode_t keycode : keycodes)
                xcb_ungrab_key(c, keycode, root, XCB_MOD_MASK_ANY);
            keycodes = keycodesFor(c, kKeysymC);
            grabCopyKeys(c, root, keycodes);
            counter.release();
            held = 0;
            xcb_flush(c);
        } else if (type == XCB_KEY_PRESS) {
            const auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
            // Answer at once: the keyboard waits for this reply.
            const bool swallow = counter.press();
            if (!nextTick)
                nextTick = nowMs() + kTickMs;
            xcb_allow_events(c, swallow ? XCB_ALLOW_ASYNC_KEYBOARD : XCB_ALLOW_REPLAY_KEYBOARD, press->time);
            // A swallowed press leaves the keyboard grabbed until the key is
            // released; let go at once so the next press is decided afresh.
            if (swallow)
                xcb_ungrab_keyboard(c, press->time);
            xcb_flush(c);
            held = press->detail;
        } else if (type == XCB_KEY_RELEASE) {
            // Auto-repeat sends releases while the key is still down: only
            // a key that is really up counts.
            if (!keyIsDown(c, reinterpret_cast<xcb_key_release_event_t *>(event)->detail)) {
                counter.release();
                held = 0;
            }
        } else if (type == XCB_GE_GENERIC && xinput &&
                   reinterpret_cast<xcb_ge_generic_event_t *>(event)->extension == xinput &&
                   reinterpret_cast<xcb_ge_generic_event_t *>(event)->event_type == XCB_INPUT_RAW_KEY_RELEASE) {
            const auto released =
                xcb_keycode_t(reinterpret_cast<xcb_input_raw_key_release_event_t *>(event)->detail);
            if (std::find(keycodes.begin(), keycodes.end(), released) != keycodes.end()) {
                counter.release();
                held = 0;
            }
        }
    };
    while (true) {
        // Every event waiting, in order: those on the socket and those XCB
        // queued while a reply was read (a key-state query in the handler).
        while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(c)})
            handle(event.get());
        if (xcb_connection_has_error(c))
            return 1;
        // Without XInput 2 the release of a press passed on never comes here:
        // watch the key instead.
        if (!xinput && held && !keyIsDown(c, held)) {
            counter.release();
            held = 0;
        }
        if (nextTick && nowMs() >= nextTick) {
            counter.tick();
            nextTick = 0;
        }
        // A press read along with the key state above waits in XCB's queue,
        // with the keyboard frozen until it is answered: it is handled
        // before any sleep.
        if (XcbReply<xcb_generic_event_t> queued{xcb_poll_for_queued_event(c)}) {
            handle(queued.get());
            continue;
        }
        int timeout = nextTick ? int(std::max<int64_t>(1, nextTick - nowMs())) : -1;
        if (!xinput && held)
            timeout = timeout < 0 ? kReleasePollMs : std::min(timeout, kReleasePollMs);
        pollfd waits[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(waits, 2, timeout) < 0)
            continue;
        if (waits[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break; // the program ended
        }
    }
    return 0;
}

} // namespace rovan
