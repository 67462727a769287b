#pragma once

#include "store/SharedLibrary.h"

#include <QString>

namespace rovan {

// What the user is told, once, after the conflicts of a shared library were
// settled (numbers as the chooser shows them, from 1); empty when there is
// nothing to tell.
QString conflictNotice(int library, const ConflictOutcome &outcome);

} // namespace rovan
