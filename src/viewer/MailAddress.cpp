#include "MailAddress.h"

#include "viewer/PathText.h"

#include <QRegularExpression>
#include <QUrl>

namespace rovan {

std::optional<QString> plainMailAddress(const QString &text)
{
    QString address = trimSpaces(text);
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        address = address.mid(7);
    // Letters and digits of any script, and the few marks addresses use.
    static const QRegularExpression plain(
        QStringLiteral(R"(^[\p{L}\p{N}._+-]+@[\p{L}\p{N}-]+(\.[\p{L}\p{N}-]+)*$)"));
    if (!plain.match(address).hasMatch())
        return std::nullopt;
    return address;
}

QString mailtoFor(const QString &plainAddress)
{
    // Letters beyond ASCII travel as UTF-8 escapes; the rest is left as it is.
    return QLatin1String("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(plainAddress, "@.+-_"));
}

} // namespace rovan
