#pragma once

#include <QString>

#include <functional>

namespace rovan {

// The action button a viewer text gets; at most one is shown.
enum class ViewerAction { None, Dial, GoTo, Email, Run, Open, Strip };

// Texts longer than this are never telephone numbers.
inline constexpr int kTelephoneMaxCharacters = 60;

// Decides whether a path names an executable file; injected so that tests
// need no real files.
using ExecutablePredicate = std::function<bool(const QString &path)>;

// The predicate that asks the file system.
ExecutablePredicate isExecutableFileDefault();

// Which button a viewer text gets, first match wins: a telephone number
// (Dial), a web address (Go to), an e-mail address (Email), a path (Run for
// a program, Open otherwise, nothing for a list of paths), and any other
// text (Strip, unless the Strip buttons are hidden or the text is empty or a
// placeholder). A web address too wide for the viewer is wrapped by the
// viewer itself.
ViewerAction detectAction(const QString &text, bool hideStripButtons,
                          const ExecutablePredicate &isExecutable = isExecutableFileDefault());

// The text with one space after each character but the last, so a label may
// break it anywhere. A character outside the basic plane (a surrogate pair)
// counts as one.
QString wrappable(const QString &text);

} // namespace rovan
