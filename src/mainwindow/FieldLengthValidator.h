#pragma once

#include <QValidator>

namespace rovan {

// Keeps a box's text to what its fixed-width store field holds: a name is
// measured in the bytes it takes, not in characters, so a box for a 46-byte
// field takes 46 letters of English but 23 of Greek, and never more than is
// saved. Typed or pasted text past the field is cut at a character boundary.
class FieldLengthValidator : public QValidator
{
public:
    FieldLengthValidator(int fieldBytes, QObject *parent) : QValidator(parent), m_fieldBytes(fieldBytes) {}
    State validate(QString &input, int &position) const override;

private:
    int m_fieldBytes;
};

} // namespace rovan
