#pragma once

#include <QString>

namespace rovan {

// The two files of a slot.
struct ClipPair {
    QString data;
    QString description;
};

} // namespace rovan
