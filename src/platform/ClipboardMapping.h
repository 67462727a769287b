#pragma once

#include "platform/Clipboard.h"
#include "platform/FormatRegistry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

// How X11 selection targets become the format records of a clip data file:
// one text record (format 1) for all text targets, one picture record
// (format 8) for the image targets, a file-list record (format 15) with a
// "FileName" record for text/uri-list, "HTML Format" for text/html, and a
// named record for every other target.
namespace rovan {

enum class TargetRole { Text, Picture, FileList, Html, Named };

struct PlannedTarget {
    TargetRole role;
    QByteArray target; // the target to fetch
};

// Targets that belong to the selection protocol, never to the content.
bool isProtocolTarget(const QByteArray &target);

// True for a record name that may be offered back as a target: not a
// protocol target, no control characters.
bool isOfferableName(const QString &name);

// What to fetch, in the owner's order. The text and picture records stand
// where the owner lists its first text or image target, fetched through the
// best target of their kind; the other text and image targets are the same
// content again and are not fetched.
QList<PlannedTarget> planTargets(const QList<QByteArray> &targets);

// Targets whose content gives the source address of HTML (not stored for it).
QList<QByteArray> sourceUrlTargets(const QList<QByteArray> &targets);

// Builds the records from the fetched data; targets missing from the data did
// not arrive and are left out, as are pictures that do not decode. A picture
// whose bitmap would take more than a clip may keep is left out too, and
// tooLarge is set.
QList<ClipboardFormat> buildFormats(const QList<PlannedTarget> &plan,
                                    const QHash<QByteArray, QByteArray> &data, const QByteArray &sourceUrl,
                                    FormatRegistry &registry, bool *tooLarge = nullptr);

// Text of a source-address target (UTF-8 or UTF-16), first line only.
QByteArray sourceUrlFrom(const QByteArray &data);

// DROPFILES record (20-byte header, wide paths, double zero) for local paths.
QByteArray dropFilesRecord(const QStringList &paths);
// Local paths named by a text/uri-list.
QStringList localPathsFromUriList(const QByteArray &uriList);

} // namespace rovan
