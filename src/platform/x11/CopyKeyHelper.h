#pragma once

// The copy-key filter's helper process. It holds a synchronous grab of Ctrl+C
// on an X connection of its own and answers every press at once from its own
// count: the first press of a held key passes on to the application, repeats
// are swallowed until the key is released or a second has passed (the
// helper's own tick, so an idle program is never woken for it). Living in
// its own process, it keeps answering even when the program is stopped in a
// debugger; it ends when the program's end closes its standard input.
namespace rovan {

inline constexpr auto kCopyKeyHelperSwitch = "--copy-key-hook";
// The helper's own executable, built without Qt.
inline constexpr auto kCopyKeyHelperName = "rovan-copy-key";

// Runs the helper; returns its exit status.
int runCopyKeyHelper();

} // namespace rovan
