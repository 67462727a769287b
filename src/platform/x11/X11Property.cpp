/*
 * Wraps XGetWindowProperty so the data Xlib allocates is freed by a unique_ptr deleter, then hands
 * typed results: bytes for 8-bit properties, unsigned longs for 32-bit ones. Each public reader
 * goes through readProperty, which leaves format at 0 when the call fails or the type differs.
 * Callers then return an empty result or nullopt.
 */
#include "X11Property.h"

#include <X11/Xatom.h>

#include <memory>

namespace rovan::x11 {

namespace {

// Data stays null when the call fails, so the deleter skips XFree then.
struct XFreeDeleter {
    void operator()(unsigned char *data) const
    {
        if (data)
            XFree(data);
    }
};
using XData = std::unique_ptr<unsigned char, XFreeDeleter>;

struct RawProperty {
    XData data;
    int format = 0;
    unsigned long items = 0;
};

RawProperty readProperty(Display *display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char *data = nullptr;
    RawProperty result;
    // The length is counted in 4-byte units, so up to 1<<20 of them are read, and the property is
    // not deleted.
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, False, type, &actualType, &format, &items,
                           &remaining, &data) == Success) {
        // Data is owned even on a type mismatch so it is still freed; format stays 0, and every
        // reader treats that as missing.
        result.data.reset(data);
        if (actualType == type) {
            result.format = format;
            result.items = items;
        }
    }
    return result;
}

} // namespace

QByteArray textProperty(Display *display, Window window, Atom property, Atom type)
{
    const RawProperty raw = readProperty(display, window, property, type);
    if (raw.format != 8)
        return {};
    return QByteArray(reinterpret_cast<const char *>(raw.data.get()), qsizetype(raw.items));
}

QList<unsigned long> longProperty(Display *display, Window window, Atom property, Atom type)
{
    const RawProperty raw = readProperty(display, window, property, type);
    QList<unsigned long> items;
    if (raw.format != 32)
        return items;
    // Xlib hands 32-bit items as longs.
    const auto *values = reinterpret_cast<const unsigned long *>(raw.data.get());
    items.reserve(qsizetype(raw.items));
    for (unsigned long i = 0; i < raw.items; ++i)
        items.append(values[i]);
    return items;
}

std::optional<QList<unsigned long>> longPropertyIfSet(Display *display, Window window, Atom property,
                                                      Atom type)
{
    const RawProperty raw = readProperty(display, window, property, type);
    // A missing or mistyped property gives nullopt; a present one with zero items gives an empty
    // list.
    if (raw.format != 32)
        return std::nullopt;
    const auto *values = reinterpret_cast<const unsigned long *>(raw.data.get());
    return QList<unsigned long>(values, values + raw.items);
}

Atom atom(Display *display, const char *name)
{
    // With only_if_exists False, a name the server lacks is created rather than yielding None.
    return XInternAtom(display, name, False);
}

} // namespace rovan::x11
