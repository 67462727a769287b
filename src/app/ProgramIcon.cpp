#include "ProgramIcon.h"

#include <QDirIterator>
#include <QGuiApplication>

namespace rovan {

QIcon programIcon()
{
    // The build renders the drawing at each size an icon theme has. (Not
    // under ":/icons", which Qt searches for icon themes.)
    QIcon builtIn;
    QDirIterator pictures(QStringLiteral(":/program-icon"), {QStringLiteral("*.png")}, QDir::Files);
    while (pictures.hasNext())
        builtIn.addFile(pictures.next());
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
