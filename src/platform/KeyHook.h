#pragma once

namespace rovan {

// System-wide keys. Whatever the program is doing (busy, or stopped in a
// debugger), the hook never holds up the user's keyboard.
class KeyHook
{
public:
    KeyHook() = default;
    virtual ~KeyHook() = default;
    KeyHook(const KeyHook &) = delete;
    KeyHook &operator=(const KeyHook &) = delete;

    // Starts the copy-key repeat filter on Ctrl+C: a held-down Ctrl+C reaches
    // the application when pressed and then at most once a second. False
    // when the key cannot be watched (another program holds it); the program
    // then goes on without.
    virtual bool startCopyKeyFilter() = 0;
};

} // namespace rovan
