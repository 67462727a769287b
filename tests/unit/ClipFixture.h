#pragma once

// Clip pairs written straight into a store's folders, for tests of moving
// and deleting clips: the data file holds "data of <name>" and the
// description names the clip.

#include "store/BinaryIo.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"

#include <QByteArray>
#include <QString>

namespace fixture {

inline QByteArray descriptionFor(const QByteArray &name, quint32 colour = rovan::kWhite)
{
    QByteArray bytes = "text of " + name + '\0' + name.leftJustified(46, ' ');
    rovan::appendLong(bytes, qint32(colour));
    return bytes;
}

inline bool writePair(const QString &data, const QString &description, const QByteArray &name,
                      quint32 colour = rovan::kWhite)
{
    return rovan::replaceFileContent(data, "data of " + name) &&
           rovan::replaceFileContent(description, descriptionFor(name, colour));
}

} // namespace fixture
