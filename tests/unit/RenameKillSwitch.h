#pragma once

// Kills the process just before its n-th change of a file name (rename,
// link or unlink, Qt's own included), the moments where a crash can split
// what belongs together. Link the executable with ENABLE_EXPORTS so the
// calls of the libraries linked into it land here.
namespace rovan::killswitch {

// Starts counting; 0 never kills.
void arm(long killAt);
// Stops counting and gives the number of changes counted.
long disarm();

} // namespace rovan::killswitch
