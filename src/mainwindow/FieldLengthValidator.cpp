#include "FieldLengthValidator.h"

#include "store/StoreText.h"

namespace rovan {

QValidator::State FieldLengthValidator::validate(QString &input, int &position) const
{
    const auto fits = [this](const QString &text) { return StoreText::encode(text).size() <= m_fieldBytes; };
    // What was just typed or pasted stands before the cursor: it is cut back
    // until the text fits, as a box full by character count refuses more.
    position = qBound(0, position, int(input.size()));
    while (!fits(input) && position > 0) {
        const int length = position >= 2 && input.at(position - 1).isLowSurrogate() &&
                                   input.at(position - 2).isHighSurrogate()
                               ? 2
                               : 1;
        input.remove(position - length, length);
        position -= length;
    }
    if (!fits(input))
        input = StoreText::fittingPrefix(input, m_fieldBytes);
    return Acceptable;
}

} // namespace rovan
