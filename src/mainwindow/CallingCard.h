#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace rovan {

// The Dial button dropped on a clip that holds a calling-card access number:
// the number to dial becomes the clip's text, "?" and the dragged number.
// Nothing when the clip's description is too short to hold a text, or its
// text is longer than 60 characters or holds anything but the characters of
// a dialling string ("1234567890() -,?").
std::optional<QString> callingCardNumber(const QByteArray &description, const QString &numberToDial);

} // namespace rovan
