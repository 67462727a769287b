/*
 * Reads and builds clip description files, laid out as a head of any length followed by a 50-byte
 * tail. Readers find the tail by counting back from the file's end and treat everything in front
 * of it as the head. Writers either append a padded name field to a new head or replace only the
 * tail, and they do so through replaceFileContent.
 */
#include "DescriptionFile.h"

#include "BinaryIo.h"
#include "StoreFile.h"
#include "StoreText.h"

#include <algorithm>

namespace rovan {

bool isHighlightColour(qint32 value)
{
    return std::find(kHighlightColours.begin(), kHighlightColours.end(), quint32(value)) !=
           kHighlightColours.end();
}

std::optional<DescriptionTail> readDescriptionTail(const QString &path)
{
    QFile file(path);
    // A file of exactly 50 bytes has a tail but no head, so it counts as missing, like any shorter
    // file.
    if (!openStoreFileForReading(file) || file.size() <= kDescriptionTailSize)
        return std::nullopt;
    file.seek(file.size() - kDescriptionTailSize);
    const QByteArray tail = file.read(kDescriptionTailSize);
    DescriptionTail result;
    result.name = StoreText::trimTrailingSpaces(StoreText::decode(tail.left(kDescriptionNameSize)));
    const qint32 colour = longAt(tail, kDescriptionNameSize);
    // Any stored value outside the 15 highlight colours leaves the white default in place.
    if (isHighlightColour(colour))
        result.colour = quint32(colour);
    return result;
}

QByteArray readDescription(const QString &path)
{
    QFile file(path);
    if (!openStoreFileForReading(file))
        return {};
    const qint64 size = file.size();
    // Files up to the limit plus the tail are read whole. Larger ones give their first limit bytes
    // and their last 50, so the tail still ends the result.
    if (size <= kDescriptionHeadReadLimit + kDescriptionTailSize)
        return file.read(size);
    QByteArray content = file.read(kDescriptionHeadReadLimit);
    if (!file.seek(size - kDescriptionTailSize))
        return {};
    content.append(file.read(kDescriptionTailSize));
    return content;
}

DescriptionPreview readDescriptionPreview(const QString &path)
{
    const QByteArray content = readDescription(path);
    if (content.size() <= kDescriptionTailSize)
        return {};
    return {false, content.left(content.size() - kDescriptionTailSize)};
}

static QString programSpecificName()
{
    return QString::fromLatin1(kProgramSpecificName).leftJustified(kDefaultNameSize, QLatin1Char(' '));
}

QString defaultClipName(const QString &text)
{
    qsizetype start = 0;
    // Skips leading spaces and control characters (code 32 and below). The line then ends at the
    // first control character but keeps inner spaces, so "  Hi there\r\nmore" gives "Hi there"
    // padded to 50.
    while (start < text.size() && text.at(start).unicode() <= 32)
        ++start;
    if (start == text.size())
        return programSpecificName();
    qsizetype end = start;
    while (end < text.size() && text.at(end).unicode() > 31)
        ++end;
    return text.mid(start, qMin<qsizetype>(end - start, kDefaultNameSize))
        .leftJustified(kDefaultNameSize, QLatin1Char(' '));
}

QString capturePreviewText(const QString &text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    // Tabs are expanded after the cut, so a 1000-character text containing tabs can yield a longer
    // preview.
    const QString cut = text.left(zero < 0 ? kPreviewCharacters : qMin(zero, qsizetype(kPreviewCharacters)));
    QString out;
    out.reserve(cut.size());
    for (QChar c : cut) {
        if (c == QLatin1Char('\t'))
            out.append(QStringLiteral("      "));
        else if (c.unicode() >= 32 || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            out.append(c);
    }
    return out;
}

QByteArray description(const QByteArray &head, const QString &name)
{
    // The name field here is 50 bytes and fills the whole tail. readDescriptionTail reads its
    // first 46 bytes as the name and its last 4 as a colour, which stays white unless those bytes
    // match a highlight colour.
    return head + StoreText::fixedField(name, kDefaultNameSize);
}

bool writeDescription(const QString &path, const QByteArray &head, const QString &name)
{
    return replaceFileContent(path, description(head, name));
}

QByteArray textDescription(const QString &text)
{
    const QString preview = capturePreviewText(text);
    const QString name = defaultClipName(preview);
    // The two are equal only when the preview holds nothing above code 32, since defaultClipName
    // then returns this same padded name.
    if (name == programSpecificName())
        return description(kUnableToDisplay, name);
    return description(StoreText::encode(preview), name);
}

bool writeTextDescription(const QString &path, const QString &text)
{
    return replaceFileContent(path, textDescription(text));
}

QByteArray nameAndColourTail(const QString &name, quint32 colour)
{
    QByteArray tail = StoreText::fixedField(name, kDescriptionNameSize);
    appendLong(tail, qint32(colour));
    return tail;
}

bool writeNameAndColour(const QString &path, const QString &name, quint32 colour)
{
    // The content is what readDescription returns, so a file above the head read limit is written
    // back with its head cut to that limit.
    QByteArray content = readDescription(path);
    const QByteArray tail = nameAndColourTail(name, colour);
    // A file of 50 bytes or less has no name to overwrite: it gets a head,
    // or the name written would read as missing again.
    if (content.size() <= kDescriptionTailSize)
        content = QByteArray(kNoClipPlaceholder) + tail;
    else
        content.replace(content.size() - kDescriptionTailSize, kDescriptionTailSize, tail);
    return replaceFileContent(path, content);
}

bool writeEditedText(const QString &path, const QString &text, const QString &name, quint32 colour)
{
    // An emptied text still needs a head: a description of only its tail
    // reads as an empty slot, losing the name and colour just saved.
    QByteArray head = StoreText::encode(text.left(kPreviewCharacters));
    if (head.isEmpty())
        head = kNoClipPlaceholder;
    return replaceFileContent(path, head + nameAndColourTail(name, colour));
}

} // namespace rovan
