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
};

} // namespace rovan
