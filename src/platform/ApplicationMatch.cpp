#include "ApplicationMatch.h"

namespace rovan {

namespace {
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A plain name against the last part of a reverse-domain one: two dotted
// names must agree whole ("org.gnome.seahorse.Application" is not every
// "….Application").
bool plainMatchesLastPart(const QString &plain, const QString &dotted)
{
    return !plain.contains(QLatin1Char('.')) && dotted.contains(QLatin1Char('.')) &&
           sameName(plain, dotted.section(QLatin1Char('.'), -1));
}
} // namespace

bool namesApplication(const QStringList &names, const QStringList &identities)
{
    for (const QString &identity : identities) {
        const QString id = identity.trimmed();
        if (id.isEmpty())
            continue;
        for (const QString &listed : names) {
            const QString name = listed.trimmed();
            if (name.isEmpty())
                continue;
            if (sameName(name, id) || plainMatchesLastPart(name, id) || plainMatchesLastPart(id, name))
                return true;
        }
    }
    return false;
}

} // namespace rovan
