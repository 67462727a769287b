#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace rovan {

// The program title, with its leading space, as the caption starts.
inline constexpr auto kProgramTitle = " Rovan Clipboard";
inline constexpr int kCaptionGap = 10;

// The caption's date stamp, for example "Monday  29th Nov 04   3:07": weekday,
// the day after a blank with its suffix, month, two-digit year, three blanks
// and the time on a 12-hour dial without AM/PM (hour 0 written "00").
QString dateStamp(const QDateTime &moment);

// The main window's caption at a moment: title, 10 blanks and the date stamp.
QString mainCaption(const QDateTime &moment);

// The captions a running copy can show at a moment: the current one, and the
// one of a minute earlier (its caption follows the clock only every few
// seconds). Both are computed from the clock, so the first minute after
// midnight or after 1 o'clock finds the earlier date and hour as displayed.
QStringList runningCopyCaptions(const QDateTime &now);

} // namespace rovan
