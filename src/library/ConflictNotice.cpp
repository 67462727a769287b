/*
 * Builds one message from up to three sentences, joined by spaces: clips whose other version was
 * put elsewhere, clips still waiting for a free slot, and groups named differently. Each sentence
 * appears only when its part of the outcome is non-empty, so an outcome with nothing in it gives
 * an empty string.
 */
#include "ConflictNotice.h"

#include <QStringList>

namespace rovan {

QString conflictNotice(int library, const ConflictOutcome &outcome)
{
    QStringList parts;
    // The outcome counts library, group and slot from 0, and the text counts them from 1: library
    // 2, group 0, slot 4 reads "library 3" and "group 1, slot 5".
    const QString inLibrary = QStringLiteral("library %1").arg(library + 1);
    if (!outcome.placed.isEmpty()) {
        QStringList places;
        for (const ConflictOutcome::Placed &placed : outcome.placed)
            places << QStringLiteral("group %1, slot %2").arg(placed.group + 1).arg(placed.slot + 1);
        // One placed clip names its single place; several clips list their places joined by "; ".
        parts << (outcome.placed.size() == 1
                      ? QStringLiteral("A clip of %1 was changed on this machine and on another at the same time. "
                                       "Both versions are kept: the other one is now in %2.")
                            .arg(inLibrary, places.front())
                      : QStringLiteral("%1 clips of %2 were changed on this machine and on another at the same "
                                       "time. Both versions of each are kept: the others are now in %3.")
                            .arg(outcome.placed.size())
                            .arg(inLibrary, places.join(QStringLiteral("; "))));
    }
    if (outcome.waiting > 0)
        parts << QStringLiteral("%1 clip(s) changed on two machines at once wait for a free slot in %2.")
                     .arg(outcome.waiting)
                     .arg(inLibrary);
    if (!outcome.namesDiffering.isEmpty()) {
        QStringList groups;
        for (int group : outcome.namesDiffering)
            groups << QString::number(group + 1);
        // The group numbers are joined by ", ", for example "Groups 2, 7 of library 1".
        parts << (groups.size() == 1 ? QStringLiteral("Group %1 of %2 was named differently on another machine; "
                                                      "the name on this machine is kept.")
                                     : QStringLiteral("Groups %1 of %2 were named differently on another machine; "
                                                      "the names on this machine are kept."))
                     .arg(groups.join(QStringLiteral(", ")), inLibrary);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace rovan
