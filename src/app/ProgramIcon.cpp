#include "ProgramIcon.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace rovan {

QIcon programIcon()
{
    // The build renders the drawing at each size an icon theme has. (Not
    // under ":/icons", which Qt searches for icon themes.)
    // Read as PNG by name: adding them as files would have Qt probe their
    // content with every image plugin it has, loading all of them (some
    // megabytes) for pictures it reads itself.
    QIcon builtIn;
    QDirIterator pictures(QStringLiteral(":/program-icon"), {QStringLiteral("*.png")}, QDir::Files);
    while (pictures.hasNext()) {
        QImageReader reader(pictures.next(), "png");
        reader.setAutoDetectImageFormat(false);
        builtIn.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return QIcon::fromTheme(QLatin1String(kProgramIconName), builtIn);
}

void nameDesktopEntry()
{
    QGuiApplication::setDesktopFileName(QLatin1String(kProgramIconName));
}

void installProgramIcon()
{
    QGuiApplication::setWindowIcon(programIcon());
}

} // namespace rovan
