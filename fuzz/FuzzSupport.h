#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Helpers of the fuzz targets: the store's readers take paths, so each input
// is written to a file in a folder of this process's own first.
namespace rovan::fuzz {

// A folder for this process's files, made on first use, with a trailing "/".
QString sandbox();

// Writes the input to sandbox() + name and gives its path.
QString writeInput(const QString &name, const uint8_t *data, size_t size);

// Stops the run with a finding when a property of the readers does not hold.
void require(bool condition, const char *what);

} // namespace rovan::fuzz
