#pragma once

namespace rovan {

// One change of the store in progress: the span in which its files are
// staged, journaled, renamed and reported. A step never waits: whatever it
// needs from the user, the clipboard or another program is fetched before it
// opens, and what it acts on (the data folder, the slot a picked clip has
// now) is resolved after. An event loop run inside a step could let another
// change of the store, or a switch of the data folder, happen halfway
// through this one.
//
// With the guard on (test and sanitizer builds, or ROVAN_STORE_STEP_GUARD in
// the environment) the program aborts the moment the thread that runs the
// window starts processing events while a step is open on it.
class StoreStep
{
public:
    StoreStep();
    ~StoreStep();
    StoreStep(const StoreStep &) = delete;
    StoreStep &operator=(const StoreStep &) = delete;

    // Whether a step is open on the calling thread.
    static bool isOpen();
    // Whether entering an event loop inside a step aborts the program.
    static bool guardOn();
};

} // namespace rovan
