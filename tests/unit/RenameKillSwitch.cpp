/*
 * Kills this process with SIGKILL just before an armed file-name change. Each exported function
 * below stands in for a C library call (rename, renameat, renameat2, link, linkat, unlink,
 * unlinkat). It calls beforeChange and then forwards to the next definition of that symbol. arm
 * sets the target and turns counting on, and disarm turns it off.
 */
#include "RenameKillSwitch.h"

#include <atomic>
#include <csignal>
#include <dlfcn.h>

namespace {

std::atomic<bool> g_counting = false;
std::atomic<long> g_changes = 0;
long g_killAt = 0;

void beforeChange()
{
    // The count is pre-incremented, so with killAt 3 the third change is never made. A killAt of 0
    // never equals a count, which is at least 1. SIGKILL cannot be caught, so no cleanup or flush
    // runs.
    if (g_counting && ++g_changes == g_killAt)
        ::raise(SIGKILL);
}

template <typename Function>
Function next(const char *name)
{
    // RTLD_NEXT skips this object's own definition, which avoids recursing back into the wrapper.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

namespace rovan::killswitch {

void arm(long killAt)
{
    // The target and count are set before counting turns on, so no change is checked against a
    // stale target.
    g_killAt = killAt;
    g_changes = 0;
    g_counting = true;
}

long disarm()
{
    // The count stays as it was after counting stops.
    g_counting = false;
    return g_changes;
}

} // namespace rovan::killswitch

// The file-name changes of this process pass through here.
extern "C" {
int rename(const char *from, const char *to)
{
    beforeChange();
    return next<int (*)(const char *, const char *)>("rename")(from, to);
}
int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    beforeChange();
    return next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2")(fromDir, from,
                                                                                          toDir, to, flags);
}
int link(const char *from, const char *to)
{
    beforeChange();
    return next<int (*)(const char *, const char *)>("link")(from, to);
}
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    beforeChange();
    return next<int (*)(int, const char *, int, const char *, int)>("linkat")(fromDir, from, toDir, to,
                                                                              flags);
}
int unlink(const char *path)
{
    beforeChange();
    return next<int (*)(const char *)>("unlink")(path);
}
int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    beforeChange();
    return next<int (*)(int, const char *, int, const char *)>("renameat")(fromDir, from, toDir, to);
}
int unlinkat(int dir, const char *path, int flags)
{
    beforeChange();
    return next<int (*)(int, const char *, int)>("unlinkat")(dir, path, flags);
}
}
