#pragma once

// The long randomised and crash tests repeat the same code paths many times.
// Under the address and undefined-behaviour sanitizers every step costs
// several times as much, and a memory fault shows on the first pass through
// a path: the sanitizer build runs fewer repetitions, the plain build all.
#ifdef ROVAN_SANITIZED_BUILD
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
