#pragma once

#include <QString>

namespace rovan {

// The user's home folder: HOME when it is an absolute path to an existing
// folder; otherwise (unset, relative, missing) the password database's entry
// for this user. Empty when neither gives a folder.
QString homeFolder();

// The per-user data folder (XDG data home): XDG_DATA_HOME when it is an
// absolute path, otherwise the home folder + "/.local/share". Empty without
// a home folder.
QString userDataFolder();

// The per-user configuration folder (XDG config home): XDG_CONFIG_HOME when it
// is an absolute path, otherwise the home folder + "/.config". Empty without
// a home folder.
QString userConfigFolder();

} // namespace rovan
