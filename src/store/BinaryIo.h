/*
 * Reads and writes the 16- and 32-bit fields of the store files, either as a stream from a
 * QIODevice or at a byte offset inside a QByteArray. The append functions build a record field by
 * field, the put functions overwrite a field already in place, and the write functions send one
 * field to a device and report whether all of its bytes went out.
 */
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

// Little-endian integer fields of the store files. A read past the end of a
// file yields 0, so a truncated file reads as zeros rather than failing.
namespace rovan {

inline qint32 readLong(QIODevice &in)
{
    char bytes[4];
    if (in.read(bytes, 4) != 4)
        return 0;
    return qFromLittleEndian<qint32>(bytes);
}

inline qint16 readInt16(QIODevice &in)
{
    char bytes[2];
    if (in.read(bytes, 2) != 2)
        return 0;
    return qFromLittleEndian<qint16>(bytes);
}

// The check covers the whole field, so a field that starts inside the data but runs past its end
// also reads as 0.
inline qint32 longAt(const QByteArray &data, qsizetype offset)
{
    if (offset < 0 || offset + 4 > data.size())
        return 0;
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

inline qint16 int16At(const QByteArray &data, qsizetype offset)
{
    if (offset < 0 || offset + 2 > data.size())
        return 0;
    return qFromLittleEndian<qint16>(data.constData() + offset);
}

inline void appendLong(QByteArray &out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

inline void appendInt16(QByteArray &out, qint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// The caller must keep offset + 4 within out, because this function does no bounds check and does
// not grow the array; putInt16 needs offset + 2 in the same way.
inline void putLong(QByteArray &out, qsizetype offset, qint32 value)
{
    qToLittleEndian(value, out.data() + offset);
}

inline void putInt16(QByteArray &out, qsizetype offset, qint16 value)
{
    qToLittleEndian(value, out.data() + offset);
}

// The field is built in a small buffer first so that one write call sends all four bytes, and a
// short write returns false.
inline bool writeLong(QIODevice &out, qint32 value)
{
    QByteArray bytes;
    appendLong(bytes, value);
    return out.write(bytes) == 4;
}

inline bool writeInt16(QIODevice &out, qint16 value)
{
    QByteArray bytes;
    appendInt16(bytes, value);
    return out.write(bytes) == 2;
}

} // namespace rovan
