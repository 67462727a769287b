#pragma once

#include "platform/Clipboard.h"

#include <QList>
#include <QMimeData>
#include <QPair>

namespace rovan {

// A clip's formats offered to other applications, the reverse of capture:
// text as text/plain (Qt adds UTF8_STRING, STRING and TEXT), the picture as
// image/png and image/bmp, the file list as text/uri-list and
// x-special/gnome-copied-files, "HTML Format" as text/html without its
// envelope, every named record under its own name, and the own marker.
// Pictures are encoded only when an application asks for them.
class ClipMimeData : public QMimeData
{
    Q_OBJECT
public:
    explicit ClipMimeData(const QList<ClipboardFormat> &formats);

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    const QString &decodedText() const;

private:
    QList<QPair<QString, QByteArray>> m_offers; // target name, data (the picture's DIB for images)
    QByteArray m_textBytes;                     // the stored text, decoded only when asked for
    mutable QString m_text;
    mutable bool m_textDecoded = false;
};

} // namespace rovan
