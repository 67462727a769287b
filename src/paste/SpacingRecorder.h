#pragma once

#include <QString>
#include <Qt>

namespace rovan {

// Turns the keys the user types into spacing keys: each key that comes up
// adds one entry to the keystroke string (keystroke notation) and to the
// display text that shows it ("TAB ", "Shift+ENTER ", "SPACE ", "x").
// A typed character is recorded as typed, with its shift; a key without a
// character (Tab, Enter with Ctrl, arrows, F-keys, Ctrl+letter) by its name
// with the Shift, Ctrl and Alt held as it came up.
class SpacingRecorder
{
public:
    // Starts anew: no keys, nothing displayed, nothing pending.
    void clear();
    // A key went down, typing text (empty for none) with these modifiers.
    void keyPressed(int qtKey, const QString &text, Qt::KeyboardModifiers modifiers);
    // A key came up: appends one entry; false when the key records nothing.
    bool keyReleased(int qtKey, Qt::KeyboardModifiers modifiers);

    const QString &keys() const { return m_keys; }
    const QString &display() const { return m_display; }

private:
    struct Entry {
        QString display;
        QString keys;
    };
    Entry characterEntry(char16_t character, bool *withModifiers) const;
    static Entry namedKeyEntry(int qtKey);
    bool append(const Entry &entry);

    QString m_keys;
    QString m_display;
    qsizetype m_keysBytes = 0; // their sizes in the file
    qsizetype m_displayBytes = 0;
    char16_t m_character = 0; // the character of the last key down, 0 for none
    bool m_tabPending = false;
};

} // namespace rovan
