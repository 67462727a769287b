// The floor of capture latency: the least any clipboard watcher does to keep
// a copy. It waits for XFixes to report a new clipboard owner, asks for the
// text, and stores what comes as the program stores a clip: written beside
// the file, synced to disk, then renamed (so a reader never sees half of it).
// No store layout, no window, no toolkit.
// Usage: bench_selection_floor OUTPUT
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

void writeAtomically(const std::string &path, const char *data, int length)
{
    const std::string staged = path + ".new";
    FILE *file = std::fopen(staged.c_str(), "wb");
    if (!file)
        return;
    std::fwrite(data, 1, size_t(length), file);
    std::fflush(file);
    ::fdatasync(fileno(file));
    std::fclose(file);
    std::rename(staged.c_str(), path.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    const std::string output = argv[1];
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = internAtom(connection, "CLIPBOARD");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    const xcb_atom_t property = internAtom(connection, "FLOOR_SELECTION");

    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return 1;
    std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 5, 0), nullptr));
    xcb_xfixes_select_selection_input(connection, window, clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
    xcb_flush(connection);
    // Ready: the bench starts copying once this file exists.
    writeAtomically(output + ".ready", "", 0);

    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const int type = event->response_type & 0x7f;
        if (type == xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t *>(event);
            xcb_convert_selection(connection, window, clipboard, utf8, property, notify->selection_timestamp);
            xcb_flush(connection);
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            if (notify->property != XCB_NONE) {
                xcb_get_property_reply_t *reply = xcb_get_property_reply(
                    connection,
                    xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                    nullptr);
                if (reply) {
                    writeAtomically(output, static_cast<const char *>(xcb_get_property_value(reply)),
                                    xcb_get_property_value_length(reply));
                    std::free(reply);
                }
            }
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
