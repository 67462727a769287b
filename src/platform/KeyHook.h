#pragma once

#include <functional>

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
    // the application when pressed and then at most once a second. Returns
    // at once, false when the filter cannot be started at all; when another
    // program holds the key the filter stays off and the program goes on
    // without. onFilterChanged, when set, hears when the filter comes on and
    // when it goes off.
    virtual bool startCopyKeyFilter() = 0;
    std::function<void(bool on)> onFilterChanged;

    enum class ActivationWatch { Off, Watching, Taken, Unavailable };
    // Watches one function key system-wide, F2 to F12 given as 2 to 12 (any
    // other number turns the watch off), and swallows it: the application in
    // front never sees it and the keyboard is never held up. Taken when
    // another program holds the key already. onActivationKeyUp is called on
    // this thread, from the event loop, each time the key is let go.
    virtual ActivationWatch watchActivationKey(int functionKey) = 0;
    std::function<void()> onActivationKeyUp;
};

} // namespace rovan
