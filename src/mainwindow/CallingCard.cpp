/*
 * Builds a dial string from a clip's description text and a dragged number, but only when that
 * text is a short dialling string.
 */
#include "CallingCard.h"

#include "store/DescriptionFile.h"
#include "store/StoreText.h"

namespace rovan {

std::optional<QString> callingCardNumber(const QByteArray &description, const QString &numberToDial)
{
    if (description.size() <= kDescriptionTailSize)
        return std::nullopt;
    // The text is everything in the description before its fixed-size tail.
    QString text = StoreText::decode(description.left(description.size() - kDescriptionTailSize));
    constexpr int kLongestText = 60;
    if (text.size() > kLongestText)
        return std::nullopt;
    for (QChar c : std::as_const(text)) {
        if (!QStringLiteral("1234567890() -,?").contains(c))
            return std::nullopt;
    }
    // Exactly one "?" separates the two parts: "1800 555,?" and "?0123" give "1800 555,?0123".
    if (text.endsWith(QLatin1Char('?')))
        text.chop(1);
    QString number = numberToDial;
    if (number.startsWith(QLatin1Char('?')))
        number.remove(0, 1);
    return text + QLatin1Char('?') + number;
}

} // namespace rovan
