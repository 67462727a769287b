/*
 * Keeps the More Options settings in memory and in a key = value text file through KeyValueText.
 * load() starts from the defaults and checks the path without following links. It refuses a file
 * it cannot read, that is too large or that does not parse; otherwise it converts each known key,
 * keeping the default for a missing or unusable value. Each setter changes its field only when the
 * value differs and then calls store(), which updates the kept text, writes the whole file when
 * m_writable allows and emits changed().
 */
#include "MoreSettings.h"

#include "store/StoreFile.h"

#include <QFile>

#include <algorithm>
#include <optional>

#include <cerrno>
#include <sys/stat.h>

namespace rovan {

namespace {

QString unusableMessage(const QString &path, const QString &why)
{
    return QStringLiteral("The settings file %1 %2. The program runs on the default settings of \"More "
                          "Options\" and leaves the file as it is: changes to them are not saved until the "
                          "file can be read again.")
        .arg(path, why);
}

QString linkedMessage(const QString &path)
{
    return QStringLiteral("The settings file %1 is a symbolic link. Its settings are used, but changes to "
                          "them are not saved, so that the file it points to is never overwritten.")
        .arg(path);
}

QString wrongValuesMessage(const QString &path, const QStringList &keys)
{
    return QStringLiteral("The settings file %1 holds values that cannot be used for %2: their defaults are "
                          "used, and the file keeps those lines until the option is changed in \"More "
                          "Options\".")
        .arg(path, keys.join(QStringLiteral(", ")));
}

// Case is ignored, so "TRUE" reads as true; anything else, such as "yes", makes the key count as
// wrong.
std::optional<bool> boolFrom(const QString &text)
{
    const QString lower = text.toLower();
    if (lower == QLatin1String("true") || lower == QLatin1String("1"))
        return true;
    if (lower == QLatin1String("false") || lower == QLatin1String("0"))
        return false;
    return std::nullopt;
}

QString textOf(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool isCleanName(const QString &name)
{
    // Commas separate names in the file, so a name holding one could not be read back;
    // Other_Control covers characters such as tab and newline.
    if (name.size() > kMaxApplicationNameLength || name.contains(QLatin1Char(',')))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The names of a list value, separated by commas; nothing when it is no
// list of names (too many, or a name too long or with control characters).
std::optional<QStringList> listFrom(const QString &text)
{
    QStringList names;
    // Empty parts are skipped, so "a, ,b," reads as a and b, and an empty value gives an empty
    // list rather than the defaults.
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        if (!isCleanName(name))
            return std::nullopt;
        names.append(name);
    }
    // Only a list longer than kMaxListNames can drop names here, since each name was checked
    // above; repeats in another case merge silently, so "xterm, XTERM" reads as one name.
    int dropped = 0;
    names = MoreSettings::cleanNames(names, &dropped);
    if (dropped > 0)
        return std::nullopt;
    return names;
}

QString textOf(const QStringList &names)
{
    return names.join(QStringLiteral(", "));
}

// Sets a field; false when it held the value already.
template <typename T>
bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

std::optional<int> daysFrom(const QString &text)
{
    bool ok = false;
    // Accepts 0 to kMaxForgetDays; a negative or larger number, or text that is not an integer,
    // makes the key count as wrong.
    const int days = text.toInt(&ok);
    if (!ok || days < 0 || days > kMaxForgetDays)
        return std::nullopt;
    return days;
}

} // namespace

QStringList MoreSettings::defaultExcludedApplications()
{
    // Window classes (X11) and app ids (Wayland) of password managers and
    // the desktops' password stores.
    return {QStringLiteral("keepassxc"),
            QStringLiteral("org.keepassxc.KeePassXC"),
            QStringLiteral("KeePass2"),
            QStringLiteral("Bitwarden"),
            QStringLiteral("1Password"),
            QStringLiteral("seahorse"),
            QStringLiteral("org.gnome.seahorse.Application"),
            QStringLiteral("kwalletmanager5"),
            QStringLiteral("org.kde.kwalletmanager5"),
            QStringLiteral("org.kde.kwalletmanager")};
}

QStringList MoreSettings::defaultTerminalApplications()
{
    return {QStringLiteral("xterm"),      QStringLiteral("uxterm"),         QStringLiteral("urxvt"),
            QStringLiteral("foot"),       QStringLiteral("kitty"),          QStringLiteral("alacritty"),
            QStringLiteral("konsole"),    QStringLiteral("gnome-terminal"), QStringLiteral("xfce4-terminal"),
            QStringLiteral("terminator"), QStringLiteral("tilix"),          QStringLiteral("wezterm"),
            // GNOME's terminal on Wayland: its app id does not end in its X11 class.
            QStringLiteral("org.gnome.Terminal")};
}

QStringList MoreSettings::cleanNames(const QStringList &names, int *dropped)
{
    QStringList kept;
    int left = 0;
    for (const QString &given : names) {
        const QString name = given.trimmed();
        // A repeat of a kept name is skipped before the other checks and is never counted: ["a",
        // "A", " b ", ""] gives ["a", "b"] with nothing dropped.
        if (name.isEmpty() || kept.contains(name, Qt::CaseInsensitive))
            continue;
        // Once kMaxListNames names are kept, every further new name is counted as dropped.
        if (!isCleanName(name) || kept.size() == kMaxListNames) {
            ++left;
            continue;
        }
        kept.append(name);
    }
    if (dropped)
        *dropped = left;
    return kept;
}

void MoreSettings::useDefaults()
{
    m_keepSelectedText = false;
    m_excludedApplications = defaultExcludedApplications();
    m_terminalShiftInsert = true;
    m_terminals = defaultTerminalApplications();
    m_forgetAfterDays = 0;
}

void MoreSettings::load()
{
    // Everything is reset first, so each early return below leaves the defaults, an empty text and
    // at most one problem.
    useDefaults();
    m_text = KeyValueText();
    m_problem.clear();
    m_writable = true;

    const QByteArray native = QFile::encodeName(m_path);
    struct stat status {
    };
    // lstat() describes the link itself, so a link is seen as a link and not as its target.
    if (::lstat(native.constData(), &status) != 0) {
        // Missing: the defaults, written once a value changes.
        if (errno == ENOENT)
            return;
        m_writable = false;
        m_problem = unusableMessage(m_path, QStringLiteral("cannot be read"));
        return;
    }
    const bool linked = S_ISLNK(status.st_mode);
    QFile file(m_path);
    // A link and a plain entry are opened by different helpers; if either fails, the file is not
    // read and is never written.
    if (!(linked ? openOutsideFileForReading(file) : openStoreFileForReading(file))) {
        m_writable = false;
        m_problem = unusableMessage(m_path, QStringLiteral("cannot be read"));
        return;
    }
    // One byte past the limit tells a file that is too large.
    const QByteArray bytes = file.read(kMoreSettingsReadLimit + 1);
    // For example, a 65,537-byte file reads 65,537 bytes, over the 65,536 limit, and is refused as
    // larger than 64 KB.
    if (bytes.size() > kMoreSettingsReadLimit) {
        m_writable = false;
        m_problem = unusableMessage(
            m_path, QStringLiteral("is larger than %1 KB").arg(kMoreSettingsReadLimit / 1024));
        return;
    }
    const std::optional<KeyValueText> text = KeyValueText::parse(bytes);
    if (!text) {
        m_writable = false;
        m_problem = unusableMessage(m_path, QStringLiteral("is damaged"));
        return;
    }
    m_text = *text;

    QStringList wrong;
    // A missing key keeps its default silently. A value that convert() rejects keeps the default
    // and adds the key to wrong, while its line stays in m_text until a setter replaces it.
    const auto read = [&](const char *key, auto convert, auto &field) {
        const std::optional<QString> stored = m_text.value(QLatin1String(key));
        if (!stored)
            return;
        if (const auto value = convert(*stored))
            field = *value;
        else
            wrong.append(QLatin1String(key));
    };
    read(MoreKeys::kKeepSelectedText, boolFrom, m_keepSelectedText);
    read(MoreKeys::kExcludedApplications, listFrom, m_excludedApplications);
    read(MoreKeys::kTerminalShiftInsert, boolFrom, m_terminalShiftInsert);
    read(MoreKeys::kTerminals, listFrom, m_terminals);
    read(MoreKeys::kForgetAfterDays, daysFrom, m_forgetAfterDays);

    // The link notice takes the place of any wrong-values notice, so problem() reports only one of
    // them.
    if (linked) {
        // The link's target may be any file: it is never written.
        m_writable = false;
        m_problem = linkedMessage(m_path);
    } else if (!wrong.isEmpty()) {
        m_problem = wrongValuesMessage(m_path, wrong);
    }
}

void MoreSettings::store(const char *key, const QString &text)
{
    // The kept text is updated even when nothing is written, and changed() is emitted either way,
    // so the program follows the new value in memory.
    m_text.setValue(QLatin1String(key), text);
    // A file the program would not read again is not written either. Without
    // a path the settings live in memory only.
    if (m_writable && !m_path.isEmpty()) {
        const QByteArray bytes = m_text.toBytes();
        // A text over the read limit is not written, since load() would refuse it next time.
        if (bytes.size() <= kMoreSettingsReadLimit)
            replaceFileContent(m_path, bytes);
    }
    emit changed();
}

void MoreSettings::setKeepSelectedText(bool on)
{
    if (assign(m_keepSelectedText, on))
        store(MoreKeys::kKeepSelectedText, textOf(on));
}

void MoreSettings::setExcludedApplications(const QStringList &names)
{
    // The cleaned list is what gets compared, so a list that differs only in blanks or repeats
    // stores nothing; a new order counts as a change.
    if (assign(m_excludedApplications, cleanNames(names)))
        store(MoreKeys::kExcludedApplications, textOf(m_excludedApplications));
}

void MoreSettings::setPasteTerminalsWithShiftInsert(bool on)
{
    if (assign(m_terminalShiftInsert, on))
        store(MoreKeys::kTerminalShiftInsert, textOf(on));
}

void MoreSettings::setTerminalApplications(const QStringList &names)
{
    if (assign(m_terminals, cleanNames(names)))
        store(MoreKeys::kTerminals, textOf(m_terminals));
}

void MoreSettings::setForgetAfterDays(int days)
{
    // A value out of range becomes 0, so 5000, for example, turns forgetting off.
    if (assign(m_forgetAfterDays, days >= 0 && days <= kMaxForgetDays ? days : 0))
        store(MoreKeys::kForgetAfterDays, QString::number(m_forgetAfterDays));
}

} // namespace rovan
