#include "ModemReply.h"

namespace rovan {

namespace {
// A line longer than this is not an answer; it need not be kept.
constexpr qsizetype kLongestAnswerLine = 256;

bool endsLine(char c)
{
    return c == '\r' || c == '\n';
}
} // namespace

bool ModemReply::take(const QByteArray &received)
{
    for (const char c : received) {
        if (m_ok)
            break;
        if (endsLine(c)) {
            m_ok = !m_lineTooLong && m_line.trimmed() == "OK";
            m_line.clear();
            m_lineTooLong = false;
        } else if (m_line.size() < kLongestAnswerLine) {
            m_line.append(c);
        } else {
            m_lineTooLong = true;
        }
    }
    return m_ok;
}

void ModemReply::clear()
{
    *this = ModemReply();
}

} // namespace rovan
