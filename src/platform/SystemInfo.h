#pragma once

#include <QString>

namespace rovan {

// The operating system's version numbers; platformId -1 when the system is
// none of those the file-list handling knows.
struct OsVersion {
    int platformId = -1;
    int major = 0;
    int minor = 0;
};

// Facts about the running system.
class SystemInfo
{
public:
    SystemInfo() = default;
    virtual ~SystemInfo() = default;
    SystemInfo(const SystemInfo &) = delete;
    SystemInfo &operator=(const SystemInfo &) = delete;

    // Folder of the running executable, with a trailing "/".
    virtual QString executableFolder() const = 0;
    // Version of the operating system, for the OS code.
    virtual OsVersion osVersion() const = 0;
    // Milliseconds since an arbitrary start, wrapping at 2^32 like a tick counter.
    virtual quint32 tickCount() const = 0;
};

} // namespace rovan
