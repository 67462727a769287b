#pragma once

#include <QString>

#include <optional>

namespace rovan {

// The plain mail address a text holds: a local part and a domain, with an
// optional "mailto:" before them and spaces around. Anything more (quotes,
// commas, percent escapes, a "?" with header fields, path separators) is no
// plain address: a mail program would read it as more recipients, headers
// or an attachment.
std::optional<QString> plainMailAddress(const QString &text);

// The "mailto:" address handed to the mail program for a plain address.
QString mailtoFor(const QString &plainAddress);

} // namespace rovan
