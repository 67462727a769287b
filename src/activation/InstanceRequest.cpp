/*
 * Converts between InstanceRequest and its word on the socket. Parsing is an exact match on the
 * line without its break, so a trailing space or a different case gives nothing.
 */
#include "InstanceRequest.h"

namespace rovan {

namespace {
constexpr char kToggle[] = "toggle";
constexpr char kShow[] = "show";
} // namespace

QByteArray requestLine(InstanceRequest request)
{
    return QByteArray(request == InstanceRequest::Toggle ? kToggle : kShow) + '\n';
}

std::optional<InstanceRequest> requestOfLine(const QByteArray &line)
{
    if (line == kToggle)
        return InstanceRequest::Toggle;
    if (line == kShow)
        return InstanceRequest::Show;
    return std::nullopt;
}

} // namespace rovan
