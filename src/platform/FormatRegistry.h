#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

namespace rovan {

inline constexpr qint32 kFirstRegisteredFormat = 0xC000;
inline constexpr auto kMarkerFormatName = "rovanClipData";
inline constexpr auto kHtmlFormatName = "HTML Format";
inline constexpr auto kFileNameFormatName = "FileName";

// The names file managers give one list of files, best first.
inline constexpr const char *kFileListTargets[] = {"text/uri-list", "x-special/gnome-copied-files",
                                                   "application/x-kde4-urilist"};

inline bool isFileListName(const QString &name)
{
    for (const char *target : kFileListTargets) {
        if (name == QLatin1String(target))
            return true;
    }
    return false;
}

// Numbers for clipboard format names: each name gets one number from 0xC000
// upward for the life of the process, as registered formats do. Thread-safe.
class FormatRegistry
{
public:
    qint32 registerFormat(const QString &name)
    {
        QMutexLocker lock(&m_mutex);
        // Registered names compare without regard to case, as the system's do.
        const QString key = name.toLower();
        if (const auto found = m_numbers.constFind(key); found != m_numbers.constEnd())
            return *found;
        const qint32 number = kFirstRegisteredFormat + qint32(m_numbers.size());
        m_numbers.insert(key, number);
        m_names.insert(number, name);
        return number;
    }

    // The name of a registered number; empty for predefined formats.
    QString name(qint32 number) const
    {
        QMutexLocker lock(&m_mutex);
        return m_names.value(number);
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, qint32> m_numbers;
    QHash<qint32, QString> m_names;
};

} // namespace rovan
