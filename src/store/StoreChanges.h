#pragma once

#include "store/ClipLocation.h"

#include <QObject>

namespace rovan {

// The one channel through which everything that writes clip files, catalogue
// records or group moves says what it changed. Whatever shows a location
// follows these reports: a writer never refreshes a view itself, and two
// views of one location always agree with the disk.
class StoreChanges : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void report(const ClipLocation &location) { emit changed(location); }

signals:
    void changed(const rovan::ClipLocation &location);
};

} // namespace rovan
