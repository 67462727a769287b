#pragma once

#include <QByteArray>

namespace rovan {

// What a device says back while it is asked whether it is a modem, read line
// by line as it arrives in pieces. Only a whole line that reads "OK" (blanks
// around it aside) is a modem's answer: a console or a boot log printing
// "[  OK  ] Started ..." on the port is not one.
class ModemReply
{
public:
    // Adds what arrived; true when a line that reads "OK" has been completed
    // by it or before.
    bool take(const QByteArray &received);
    void clear();

private:
    // The line not yet ended; dropped once it is longer than an answer can be.
    QByteArray m_line;
    bool m_lineTooLong = false;
    bool m_ok = false;
};

} // namespace rovan
