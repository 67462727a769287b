#include "ColumnRoom.h"

#include <QFile>

namespace rovan {

namespace {

void removeFile(const QString &path)
{
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    QFile::remove(path);
}

// Moves the clip pair of slot from into slot to, replacing what is there.
void moveClip(const QString &clipsFolder, int from, int to, ColumnModel &model)
{
    const QString targetData = clipsFolder + ClipFiles::clipboardData(to);
    const QString targetDescription = clipsFolder + ClipFiles::clipboardDescription(to);
    removeFile(targetData);
    QFile::rename(clipsFolder + ClipFiles::clipboardData(from), targetData);
    removeFile(targetDescription);
    const QString sourceDescription = clipsFolder + ClipFiles::clipboardDescription(from);
    if (QFile::exists(sourceDescription))
        QFile::rename(sourceDescription, targetDescription);

    model.setSlot(ColumnKind::Clipboard, to, model.slot(ColumnKind::Clipboard, from));
    SlotView emptied = model.slot(ColumnKind::Clipboard, from);
    emptied.backColour = kWhite;
    model.setSlot(ColumnKind::Clipboard, from, emptied);
    if (model.hover.kind == qint16(ColumnKind::Clipboard) && model.hover.slot == from)
        model.hover.slot = qint16(to);
}

} // namespace

void scrollClipboardUp(const QString &clipsFolder, ColumnModel &model)
{
    model.clearPreview();
    for (int i = 1; i < kSlotsPerColumn; ++i)
        moveClip(clipsFolder, i, i - 1, model);
}

void shiftClipboardDown(const QString &clipsFolder, ColumnModel &model)
{
    model.clearPreview();
    for (int i = model.lastUsedSlot; i >= 0; --i) {
        if (i == kSlotsPerColumn - 1)
            continue;
        moveClip(clipsFolder, i, i + 1, model);
    }
}

} // namespace rovan
