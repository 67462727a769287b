#pragma once

#include <QByteArray>
#include <QString>

// Text in store files is UTF-8. Files written by older versions hold
// single-byte windows-1252 text, so bytes that are not valid UTF-8 are read
// as windows-1252 and older data folders still show their names.
namespace rovan::StoreText {

// Decodes store bytes that are a whole text or field: bytes that are not
// UTF-8 throughout, an incomplete sequence at the end included ("caf\xE9"),
// are windows-1252.
QString decode(const QByteArray &bytes);

// Decodes the start of a longer text, cut by a read limit that may fall
// inside a character: an incomplete UTF-8 sequence at the very end is
// dropped, the rest decodes as decode() does.
QString decodeCut(const QByteArray &bytes);

// Encodes text for the store.
QByteArray encode(const QString &text);

// Encodes text into a fixed-width field: cut at a character boundary so it
// fits in width bytes, then padded with spaces to exactly width bytes.
QByteArray fixedField(const QString &text, int width);

// The longest start of the text, in whole characters, whose encoding fits in
// width bytes: what a fixed-width field of that width keeps of it.
QString fittingPrefix(const QString &text, int width);

// Removes trailing spaces (only spaces, as the fixed-width fields pad with them).
QString trimTrailingSpaces(const QString &text);

} // namespace rovan::StoreText
