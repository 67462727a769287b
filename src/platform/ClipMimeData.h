#pragma once

#include "platform/Clipboard.h"

#include <QList>
#include <QMimeData>

namespace rovan {

// A clip's formats offered to other applications, the reverse of capture:
// text as text/plain (Qt adds UTF8_STRING, STRING and TEXT), the picture as
// image/png and image/bmp (a picture kept as its file under its own type
// too, byte for byte), the file list as text/uri-list and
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
    // How an offer's bytes become what is handed out.
    enum class Made { AsStored, PngOfDib, BmpOfDib, PngOfFile, BmpOfFile };
    struct Offer {
        QString name;
        QByteArray data; // as stored: the picture's DIB or file for the made ones
        Made made = Made::AsStored;
    };
    QList<Offer> m_offers;
    QByteArray m_textBytes;                     // the stored text, decoded only when asked for
    mutable QString m_text;
    mutable bool m_textDecoded = false;
};

} // namespace rovan
