#pragma once

#include <QString>

namespace rovan {

// The quick help of the bulk paste window: a title and a text for the key
// the control under the mouse sends.
class BulkHelp
{
public:
    // Shows the help of key. False when nothing changes: the key is the one
    // shown last, or unknown (it is remembered all the same).
    bool show(const QString &key);
    // Forgets the last key, as the window opens.
    void reset() { m_lastKey.clear(); }

    const QString &title() const { return m_title; }
    const QString &text() const { return m_text; }

private:
    QString m_lastKey;
    QString m_title;
    QString m_text;
};

} // namespace rovan
