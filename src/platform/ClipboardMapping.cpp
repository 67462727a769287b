/*
 * Maps X11 selection targets to the format records of a clip and back again. planTargets runs
 * first: it decides, in the owner's order, which targets to fetch, folding every text, image and
 * file-list target into one fetch each through a preference list. sourceUrlTargets and
 * sourceUrlFrom supply the page address that goes with HTML. buildFormats then turns the fetched
 * bytes into records: UTF-8 text ending in a zero, pictures kept as they came, local uri lists as
 * a DROPFILES record plus the FileName record, and HTML wrapped with its address. isProtocolTarget
 * and isOfferableName keep selection-protocol names out of content in both directions.
 */
#include "ClipboardMapping.h"

#include <QBuffer>
#include <QImageReader>

#include "HtmlEnvelope.h"

#include <QImage>
#include <QStringDecoder>
#include <QUrl>
#include <QtEndian>

namespace rovan {

namespace {

// Tried in this order and matched without regard to case by best(), so UTF8_STRING wins over the
// Latin-1 STRING when both are offered.
const QByteArray kTextPreference[] = {"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT",
                                      "text/plain"};
const QByteArray kImagePreference[] = {"image/png", "image/bmp", "image/jpeg"};
// The first three kFileListTargets entries, tried in that order.
const QByteArray kFileListPreference[] = {kFileListTargets[0], kFileListTargets[1], kFileListTargets[2]};

// Targets that name something of the owner's process or session (a
// drawable, a window, a pointer into its memory, who and where it runs):
// worthless, or wrong, once the owner lets go.
const QByteArray kOwnerBoundTargets[] = {"PIXMAP",
                                         "BITMAP",
                                         "DRAWABLE",
                                         "COLORMAP",
                                         "WINDOW",
                                         "CLIENT_WINDOW",
                                         "HOSTNAME",
                                         "NAME",
                                         "OWNER_OS",
                                         "USER",
                                         "PROCESS",
                                         "TASK",
                                         "GTK_TEXT_BUFFER_CONTENTS",
                                         "chromium/x-internal-source-rfh-token"};

bool isOwnerBoundTarget(const QByteArray &target)
{
    // An exact, case-sensitive match against the list above.
    return std::find(std::begin(kOwnerBoundTargets), std::end(kOwnerBoundTargets), target) !=
           std::end(kOwnerBoundTargets);
}

bool isTextTarget(const QByteArray &target)
{
    const QByteArray lower = target.toLower();
    // X11 atom names must match exactly, while MIME types match in any case, with or without
    // parameters. For example, "Text/Plain;charset=utf-8" counts as text, but "text/html" does
    // not.
    return target == "UTF8_STRING" || target == "STRING" || target == "TEXT" || target == "COMPOUND_TEXT" ||
           lower == "text/plain" || lower.startsWith("text/plain;");
}

bool isImageTarget(const QByteArray &target)
{
    return target.toLower().startsWith("image/");
}

bool isFileListTarget(const QByteArray &target)
{
    return isFileListName(QString::fromLatin1(target));
}

// The first loop walks the preference list, not the owner's list, so the owner's order does not
// matter among preferred targets. The owner's own spelling is what gets returned. For example,
// targets {"TEXT", "UTF8_STRING"} give "UTF8_STRING". Otherwise the first target of the kind in
// the owner's order is used.
template <typename List>
QByteArray best(const QList<QByteArray> &targets, const List &preference, bool (*isKind)(const QByteArray &))
{
    for (const QByteArray &wanted : preference) {
        for (const QByteArray &target : targets) {
            if (target.toLower() == wanted.toLower())
                return target;
        }
    }
    for (const QByteArray &target : targets) {
        if (isKind(target))
            return target;
    }
    return {};
}

QByteArray toUtf8Text(const QByteArray &target, const QByteArray &data)
{
    // STRING is Latin-1 by definition. Any other target is kept when it is valid UTF-8 and is read
    // as Latin-1 otherwise: a lone byte 0xE9 becomes "é", the two bytes C3 A9.
    if (target == "STRING")
        return QString::fromLatin1(data).toUtf8();
    return QUtf8StringView(data).isValidUtf8() ? data : QString::fromLatin1(data).toUtf8();
}

// HTML arrives as UTF-8, or as UTF-16 from some programs (with a byte-order mark).
QByteArray htmlAsUtf8(const QByteArray &data)
{
    // Only data that starts with a byte-order mark is decoded. The whole data, mark included, goes
    // to the decoder; UTF-16 without a mark passes through unchanged.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringConverter::Utf16);
        return QString(utf16.decode(data)).toUtf8();
    }
    return data;
}

} // namespace

bool isProtocolTarget(const QByteArray &target)
{
    // Includes the program's own marker format, so the marker is never planned as content or
    // offered back as a name.
    static const QByteArray kProtocol[] = {"TARGETS", "MULTIPLE", "TIMESTAMP",      "SAVE_TARGETS",
                                           "DELETE",  "INCR",     kMarkerFormatName};
    for (const QByteArray &name : kProtocol) {
        if (target == name)
            return true;
    }
    return false;
}

bool isOfferableName(const QString &name)
{
    if (name.isEmpty() || isProtocolTarget(name.toLatin1()))
        return false;
    // A name holding any control character is refused as well.
    return std::none_of(name.cbegin(), name.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

QList<PlannedTarget> planTargets(const QList<QByteArray> &targets)
{
    QList<PlannedTarget> plan;
    bool textPlanned = false;
    bool picturePlanned = false;
    bool fileListPlanned = false;
    // Each of text, picture and file list gets one entry, placed where its first target stands,
    // though the target fetched may come later. For example, {"TARGETS", "STRING", "image/bmp",
    // "UTF8_STRING", "image/png"} gives Text via UTF8_STRING, then Picture via image/png. A target
    // listed twice is planned twice only as HTML or a named target.
    for (const QByteArray &target : targets) {
        if (isProtocolTarget(target) || isOwnerBoundTarget(target) || target.isEmpty())
            continue;
        if (isTextTarget(target)) {
            if (!textPlanned)
                plan.append({TargetRole::Text, best(targets, kTextPreference, isTextTarget)});
            textPlanned = true;
        } else if (isImageTarget(target)) {
            if (!picturePlanned)
                plan.append({TargetRole::Picture, best(targets, kImagePreference, isImageTarget)});
            picturePlanned = true;
        } else if (isFileListTarget(target)) {
            if (!fileListPlanned)
                plan.append({TargetRole::FileList, best(targets, kFileListPreference, isFileListTarget)});
            fileListPlanned = true;
        } else if (target == "text/html") {
            plan.append({TargetRole::Html, target});
        } else {
            plan.append({TargetRole::Named, target});
        }
    }
    return plan;
}

QList<QByteArray> sourceUrlTargets(const QList<QByteArray> &targets)
{
    QList<QByteArray> found;
    for (const QByteArray &target : targets) {
        // Only these two exact names count as source-address targets.
        if (target == "text/x-moz-url-priv" || target == "chromium/x-source-url")
            found.append(target);
    }
    return found;
}

QByteArray sourceUrlFrom(const QByteArray &data)
{
    QString text;
    // Data counts as UTF-16LE when it starts with the FF FE mark, or when its second byte is zero,
    // as in an ASCII character stored as two bytes. Anything else is read as UTF-8.
    if (data.size() >= 2 && (data.startsWith("\xFF\xFE") || data.at(1) == '\0'))
        text = QStringDecoder(QStringConverter::Utf16LE).decode(data);
    else
        text = QString::fromUtf8(data);
    // Removes the zero terminators some owners append, whichever decoding was used.
    text.remove(QChar(0));
    // Keeps the first line and trims it, which also drops a trailing carriage return:
    // "page\r\ntitle" gives "page".
    return text.section(QLatin1Char('\n'), 0, 0).trimmed().toUtf8();
}

QStringList localPathsFromUriList(const QByteArray &uriList)
{
    QStringList paths;
    for (const QByteArray &line : uriList.split('\n')) {
        // Trimming also removes the carriage return of CRLF lines. Lines starting with '#' are
        // uri-list comments.
        const QByteArray uri = line.trimmed();
        // GTK's list starts with what to do with the files.
        if (uri.isEmpty() || uri.startsWith('#') || uri == "copy" || uri == "cut")
            continue;
        const QUrl url = QUrl::fromEncoded(uri);
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// Layout: bytes 0–3 hold the list offset (20), bytes 4–15 stay zero, and bytes 16–19 set the
// wide-character flag. Then come the paths as UTF-16LE units, each ending in a zero unit, with one
// more zero unit closing the list. For example, {"/a"} gives 20 + 4 + 2 + 2 = 28 bytes.
QByteArray dropFilesRecord(const QStringList &paths)
{
    constexpr int kHeaderSize = 20;
    QByteArray record(kHeaderSize, '\0');
    qToLittleEndian<quint32>(kHeaderSize, record.data()); // offset of the list
    qToLittleEndian<quint32>(1, record.data() + 16);      // wide characters
    for (const QString &path : paths) {
        // QChar is a UTF-16 unit, so characters outside the BMP pass through as their two
        // surrogate units.
        for (QChar c : path) {
            char unit[2];
            qToLittleEndian<quint16>(c.unicode(), unit);
            record.append(unit, 2);
        }
        record.append(2, '\0');
    }
    record.append(2, '\0');
    return record;
}

// Every named record receives its number from the registry. Records come out in plan order.
QList<ClipboardFormat> buildFormats(const QList<PlannedTarget> &plan,
                                    const QHash<QByteArray, QByteArray> &data, const QByteArray &sourceUrl,
                                    FormatRegistry &registry, bool *tooLarge)
{
    QList<ClipboardFormat> formats;
    auto named = [&](const QString &name, const QByteArray &bytes) {
        formats.append({registry.registerFormat(name), name, bytes});
    };
    // A list of local files brings its own text, the paths; the owner's
    // text of it (often the file:// addresses) would be a second one.
    bool localFiles = false;
    // Runs as a separate pass first, because the text entry can stand before the file list in the
    // plan and must already know to skip itself.
    for (const PlannedTarget &planned : plan) {
        if (planned.role == TargetRole::FileList && data.contains(planned.target))
            localFiles = localFiles || !localPathsFromUriList(data.value(planned.target)).isEmpty();
    }
    for (const PlannedTarget &planned : plan) {
        const auto fetched = data.constFind(planned.target);
        // A target that did not arrive in time produces no record.
        if (fetched == data.constEnd())
            continue;
        const QByteArray &bytes = *fetched;
        switch (planned.role) {
        case TargetRole::Text:
            if (localFiles)
                break;
            // Format 1 always carries UTF-8 followed by one terminating zero byte.
            formats.append({1, QString(), toUtf8Text(planned.target, bytes) + '\0'});
            break;
        case TargetRole::Picture: {
            // Kept as the file it came as (PNG as PNG, byte for byte) under
            // its target's name: a bitmap is made only when an application
            // asks for one. A picture whose header does not read is no
            // picture; one beyond the clip's bound is refused as too large.
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            // Only the size is asked for, so the picture's header is checked without decoding its
            // pixels.
            if (!QImageReader(&buffer).size().isValid())
                break;
            // Compared against the whole clip budget, so a single picture may take all of it.
            if (bytes.size() > kClipBudgetBytes) {
                if (tooLarge)
                    *tooLarge = true;
                break;
            }
            // The name is lowercased, so "IMAGE/PNG" is stored as "image/png".
            named(QString::fromLatin1(planned.target.toLower()), bytes);
            break;
        }
        case TargetRole::FileList: {
            const QStringList paths = localPathsFromUriList(bytes);
            // A list without local files, such as remote addresses only, is kept byte for byte
            // under its target name.
            if (paths.isEmpty()) {
                named(QString::fromLatin1(planned.target), bytes);
                break;
            }
            formats.append({15, QString(), dropFilesRecord(paths)});
            // The FileName record holds only the first path, in UTF-8 with a zero terminator.
            named(QLatin1String(kFileNameFormatName), paths.first().toUtf8() + '\0');
            break;
        }
        case TargetRole::Html:
            // The data is converted to UTF-8 before it is wrapped together with the source
            // address.
            named(QLatin1String(kHtmlFormatName), wrapHtml(htmlAsUtf8(bytes), sourceUrl));
            break;
        case TargetRole::Named: named(QString::fromLatin1(planned.target), bytes); break;
        }
    }
    return formats;
}

} // namespace rovan
