#pragma once

#include <QString>

#include <optional>

namespace rovan {

// "Start with the desktop": a desktop entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart), named as the application menu's entry, that
// the session runs at login. An entry under the name earlier versions gave
// it still counts, and is replaced by the first change. The entry names the executable it was written
// for, so a portable copy starts from its own folder and keeps its own data.
class AutostartEntry
{
public:
    enum class State {
        Off,      // no entry, or one that tells the session to skip it
        On,       // the session starts the program at login
        Unmanaged // a link or other non-regular file holds the entry's name: left as it is
    };

    // executable: the program the entry starts (the running one).
    explicit AutostartEntry(QString executable);

    // The user's entry; empty when there is no configuration folder.
    QString path() const;

    // What the session will do at the next login. The user's entry decides;
    // without one, an entry of the system's autostart folders
    // ($XDG_CONFIG_DIRS/autostart) does.
    State state() const;
    bool isEnabled() const { return state() == State::On; }
    // The user's entry (of either name) that is not a regular file; empty
    // when there is none.
    QString unmanagedEntry() const;

    // Writes the user's entry or takes it away (an entry of the system is
    // overridden by a user's entry that hides it). False when that cannot be
    // done: the entry is then as it was, and errorString() says why.
    bool setEnabled(bool enabled);
    QString errorString() const { return m_error; }

    // The Exec value that starts exactly this executable: the path quoted and
    // escaped for a desktop entry. Nothing for a path no entry can hold
    // (relative, or with control characters).
    static std::optional<QString> execValue(const QString &executable);

private:
    static QString userEntryPath(const char *name);
    bool settleEntry(const char *name, bool starts);
    bool writeEntry(const QString &path, bool hidden);
    bool removeEntry(const QString &path);

    QString m_executable;
    QString m_error;
};

} // namespace rovan
