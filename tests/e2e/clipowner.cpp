// A small clipboard owner for end-to-end tests: owns the CLIPBOARD selection
// and offers the targets given as TARGET=FILE arguments (the file's bytes are
// the target's data). With --silent it takes the selection but never answers
// a request, like a hung application; with --mute TARGET it never answers
// requests for that one target, like an owner too slow for it. With
// --cycle N it takes the selection anew N times, every --interval ms (20),
// each time with "-<i>" appended to every target's data, like a program
// that copies 50 times a second; with --renew-after TARGET it takes the
// selection anew right after answering for that target (the next cycle
// comes then, not by the interval). Requests asked at a time before its
// current ownership are refused, as the selection rules ask. With --class
// NAME its window has that class, as an application's own window would.
// Prints "ready" once it owns the selection, "asked" for every request, and
// ends when another owner takes it over or after --seconds N.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <poll.h>

namespace {

struct Target {
    xcb_atom_t atom;
    std::string data;
};

xcb_atom_t intern(xcb_connection_t *c, const std::string &name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.c_str()), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    free(reply);
    return atom;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

int main(int argc, char **argv)
{
    bool silent = false;
    int seconds = 60;
    int cycles = 1;
    int intervalMs = 20;
    std::vector<std::pair<std::string, std::string>> specs;
    std::vector<std::string> muted;
    std::string renewAfter;
    std::string windowClass;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--silent") {
            silent = true;
        } else if (arg == "--mute" && i + 1 < argc) {
            muted.push_back(argv[++i]);
        } else if (arg == "--cycle" && i + 1 < argc) {
            cycles = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--interval" && i + 1 < argc) {
            intervalMs = std::atoi(argv[++i]);
        } else if (arg == "--renew-after" && i + 1 < argc) {
            renewAfter = argv[++i];
        } else if (arg == "--class" && i + 1 < argc) {
            windowClass = argv[++i];
        } else if (arg == "--seconds" && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else if (const auto eq = arg.find('='); eq != std::string::npos) {
            specs.emplace_back(arg.substr(0, eq), readFile(arg.substr(eq + 1)));
        }
    }

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    if (!windowClass.empty()) {
        // WM_CLASS is "instance\0class\0"; both are the name given.
        const std::string value = windowClass + '\0' + windowClass + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(value.size()), value.data());
    }
    const xcb_atom_t clipboard = intern(c, "CLIPBOARD");
    const xcb_atom_t targetsAtom = intern(c, "TARGETS");
    const xcb_atom_t atomType = intern(c, "ATOM");
    std::vector<Target> targets;
    for (const auto &[name, data] : specs)
        targets.push_back({intern(c, name), data});
    const xcb_atom_t renewAfterAtom = renewAfter.empty() ? XCB_NONE : intern(c, renewAfter);
    std::vector<xcb_atom_t> mutedAtoms;
    for (const std::string &name : muted)
        mutedAtoms.push_back(intern(c, name));

    // A real timestamp: owners that claim with CurrentTime confuse some readers.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &mask);
    // Requests that come while it waits for the time are kept and answered
    // after: a reader asking meanwhile must not wait in vain.
    std::deque<xcb_generic_event_t *> held;
    auto serverTime = [&] {
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
        xcb_flush(c);
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
                held.push_back(event);
                continue;
            }
            time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            free(event);
            break;
        }
        return time;
    };
    const std::vector<Target> base = targets;
    auto own = [&](int cycle) {
        for (size_t t = 0; t < targets.size(); ++t)
            targets[t].data = cycles > 1 ? base[t].data + "-" + std::to_string(cycle) : base[t].data;
        const xcb_timestamp_t time = serverTime();
        xcb_set_selection_owner(c, window, clipboard, time);
        xcb_flush(c);
        return time;
    };
    int cycle = 0;
    xcb_timestamp_t owned = own(cycle);
    std::puts("ready");
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    auto nextCycle = Clock::now() + std::chrono::milliseconds(intervalMs);
    while (Clock::now() < end) {
        if (cycle + 1 < cycles && Clock::now() >= nextCycle) {
            owned = own(++cycle);
            nextCycle = Clock::now() + std::chrono::milliseconds(intervalMs);
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, !held.empty() ? 0 : cycle + 1 < cycles ? 5 : 200);
        auto next = [&]() -> xcb_generic_event_t * {
            if (held.empty())
                return xcb_poll_for_event(c);
            xcb_generic_event_t *event = held.front();
            held.pop_front();
            return event;
        };
        while (xcb_generic_event_t *event = next()) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_CLEAR) {
                free(event);
                return 0;
            }
            auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event);
            const bool mute = type == XCB_SELECTION_REQUEST && std::find(mutedAtoms.begin(), mutedAtoms.end(),
                                                                         request->target) != mutedAtoms.end();
            if (type == XCB_SELECTION_REQUEST) {
                // Every question is told, so a test can tell that nobody asked.
                std::puts("asked");
                std::fflush(stdout);
            }
            if (type == XCB_SELECTION_REQUEST && !silent && !mute) {
                xcb_atom_t property = request->property ? request->property : request->target;
                // Asked about an earlier content of ours: refused.
                bool known = request->time == XCB_CURRENT_TIME || request->time >= owned;
                if (!known) {
                } else if (request->target == targetsAtom) {
                    std::vector<xcb_atom_t> list{targetsAtom};
                    for (const Target &t : targets)
                        list.push_back(t.atom);
                    xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, atomType, 32,
                                        uint32_t(list.size()), list.data());
                } else {
                    known = false;
                    for (const Target &t : targets) {
                        if (t.atom == request->target) {
                            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                                t.atom, 8, uint32_t(t.data.size()), t.data.data());
                            known = true;
                        }
                    }
                }
                xcb_selection_notify_event_t notify{};
                notify.response_type = XCB_SELECTION_NOTIFY;
                notify.time = request->time;
                notify.requestor = request->requestor;
                notify.selection = request->selection;
                notify.target = request->target;
                notify.property = known ? property : XCB_NONE;
                xcb_send_event(c, 0, request->requestor, 0, reinterpret_cast<const char *>(&notify));
                xcb_flush(c);
                if (known && request->target == renewAfterAtom && cycle + 1 < cycles)
                    owned = own(++cycle);
            }
            free(event);
        }
    }
    return 0;
}
