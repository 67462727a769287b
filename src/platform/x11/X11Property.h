#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

#include <X11/Xlib.h>

// Reading X window properties, with the X allocation released automatically.
// Only included by the X11 implementation's sources.
namespace rovan::x11 {

// The bytes of a property of 8-bit items (texts), empty when missing.
QByteArray textProperty(Display *display, Window window, Atom property, Atom type);

// The items of a property of 32-bit items (windows, atoms, cardinals).
QList<unsigned long> longProperty(Display *display, Window window, Atom property, Atom type);

// The same, or nothing when the window has no such property at all (an
// empty list means the property is there and empty).
std::optional<QList<unsigned long>> longPropertyIfSet(Display *display, Window window, Atom property,
                                                      Atom type);

Atom atom(Display *display, const char *name);

} // namespace rovan::x11
