#pragma once

#include <QStringList>

namespace rovan {

// True when one of the names, as a user lists them (a window class such as
// "keepassxc" or an app id such as "org.keepassxc.KeePassXC", in any case),
// names the application known by these identities (its window class and
// instance name on X11, its app id on Wayland). A plain name also matches
// the last part of a reverse-domain id, so "keepassxc" finds the
// application on both window systems.
bool namesApplication(const QStringList &names, const QStringList &identities);

} // namespace rovan
