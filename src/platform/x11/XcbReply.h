#pragma once

#include <cstdlib>
#include <memory>

namespace rovan {

// XCB replies are malloc'ed and freed by the caller: hold them in this.
struct XcbFree {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, XcbFree>;

} // namespace rovan
