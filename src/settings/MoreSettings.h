#pragma once

#include "settings/KeyValueText.h"

#include <QObject>
#include <QStringList>

namespace rovan {

// The settings the fixed record has no room for, kept in a key = value text
// file beside it that a person can read and edit.
inline constexpr auto kMoreSettingsFileName = "MoreOptions.ini";
// A file larger than this was not written by the program: it is not read.
inline constexpr qint64 kMoreSettingsReadLimit = 64 * 1024;
// The lists hold application names (window classes or app ids): a list
// longer than this, or a longer name, is no such list.
inline constexpr int kMaxListNames = 200;
inline constexpr int kMaxApplicationNameLength = 100;
// Ten years: the longest a clip may be kept before it is forgotten.
inline constexpr int kMaxForgetDays = 3650;

namespace MoreKeys {
inline constexpr auto kKeepSelectedText = "Capture/KeepSelectedText";
inline constexpr auto kExcludedApplications = "Capture/ExcludedApplications";
inline constexpr auto kTerminalShiftInsert = "Paste/TerminalShiftInsert";
inline constexpr auto kTerminals = "Paste/Terminals";
inline constexpr auto kForgetAfterDays = "Clipboard/ForgetAfterDays";
} // namespace MoreKeys

// The one owner of these settings for the whole program; whatever depends
// on them follows changed(). Each setter writes the file at once, and only
// when the value changes. A file that cannot be used (unreadable, damaged,
// too large, not a regular file) leaves the defaults in memory and is never
// written; a linked file is read and never written. Either way problem()
// says so, for one notice to the user.
class MoreSettings : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }

    // Reads the file (a missing file is the defaults, and is not written
    // until a value changes). Values of the wrong kind give their defaults.
    void load();
    // Why the settings are not read or not saved, for the user; empty when
    // all is well.
    QString problem() const { return m_problem; }

    bool keepSelectedText() const { return m_keepSelectedText; }
    QStringList excludedApplications() const { return m_excludedApplications; }
    bool pasteTerminalsWithShiftInsert() const { return m_terminalShiftInsert; }
    QStringList terminalApplications() const { return m_terminals; }
    // 0: clips are kept however old they are.
    int forgetAfterDays() const { return m_forgetAfterDays; }

    void setKeepSelectedText(bool on);
    // Names are cleaned as cleanNames() does.
    void setExcludedApplications(const QStringList &names);
    void setPasteTerminalsWithShiftInsert(bool on);
    void setTerminalApplications(const QStringList &names);
    // Outside 0..kMaxForgetDays counts as 0.
    void setForgetAfterDays(int days);

    static QStringList defaultExcludedApplications();
    static QStringList defaultTerminalApplications();

    // A list of names as it is kept: blanks around each name and empty
    // names removed, repeats (in any case) left out, a name with a comma or
    // a control character or longer than kMaxApplicationNameLength left
    // out, and at most kMaxListNames names. dropped, when given, counts the
    // names left out for those reasons other than being empty or repeated.
    static QStringList cleanNames(const QStringList &names, int *dropped = nullptr);

signals:
    void changed();

private:
    // Stores the text of a changed value and writes the file.
    void store(const char *key, const QString &text);
    void useDefaults();

    QString m_path;
    QString m_problem;
    bool m_writable = true;
    KeyValueText m_text;

    bool m_keepSelectedText = false;
    QStringList m_excludedApplications = defaultExcludedApplications();
    bool m_terminalShiftInsert = true;
    QStringList m_terminals = defaultTerminalApplications();
    int m_forgetAfterDays = 0;
};

} // namespace rovan
