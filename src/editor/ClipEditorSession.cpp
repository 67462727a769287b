#include "ClipEditorSession.h"

#include "platform/ImageLibrary.h"
#include "store/ClipDataFile.h"
#include "store/DescriptionFile.h"
#include "store/StoreFile.h"
#include "store/StoreStep.h"
#include "store/StoreText.h"
#include "store/TransferJournal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <new>

namespace rovan {

namespace {

// The edited pair is written beside the clip under these names, then both are
// renamed into place as one journalled step.
constexpr auto kEditedSuffix = ".edit";

int colourIndexOf(quint32 colour)
{
    const auto found = std::find(kHighlightColours.begin(), kHighlightColours.end(), colour);
    return found == kHighlightColours.end() ? -1 : int(found - kHighlightColours.begin());
}

// The clip's text as the text box shows it: up to its first zero byte (a
// text record ends with one, and with whatever slack its block had). Nothing
// when the file cannot be read.
std::optional<QString> readClipText(const QString &dataPath)
{
    QFile probe(dataPath);
    if (!openStoreFileForReading(probe))
        return std::nullopt;
    probe.close();
    try {
        QByteArray bytes = readTextForEditing(dataPath);
        const qsizetype zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        return StoreText::decode(bytes);
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
}

} // namespace

ClipEditorSession::ClipEditorSession(ColumnKind kind, int slot, const ClipPair &files)
    : m_kind(kind), m_slot(slot), m_files(files)
{}

LoadedClip ClipEditorSession::load(ImageLibrary &images)
{
    LoadedClip loaded;
    m_picture = false;
    m_lineBreak = QStringLiteral("\n");
    m_loadedText.clear();
    if (!QFileInfo::exists(m_files.description)) {
        loaded.newClip = true;
        loaded.name = QLatin1String(kUntitled);
        loaded.colourIndex = 0;
        return loaded;
    }
    const QByteArray description = readDescription(m_files.description);
    if (!images.pictureSize(description).isEmpty()) {
        m_picture = true;
        loaded.picture = true;
        loaded.pictureFile = description;
    } else if (QFileInfo::exists(m_files.data)) {
        loaded.text = readClipText(m_files.data).value_or(QLatin1String(kInsufficientMemory));
        if (loaded.text.contains(QLatin1String("\r\n")))
            m_lineBreak = QStringLiteral("\r\n");
    }
    if (const auto tail = readDescriptionTail(m_files.description)) {
        loaded.name = tail->name;
        loaded.colourIndex = colourIndexOf(tail->colour);
    }
    return loaded;
}

QString ClipEditorSession::textOfBox(const QString &rawBoxText) const
{
    return QString(rawBoxText)
        .replace(QChar::ParagraphSeparator, m_lineBreak)
        .replace(QChar::LineSeparator, m_lineBreak);
}

std::optional<SlotView> ClipEditorSession::save(const ClipEdit &edit, const QString &dataFolder)
{
    const StoreStep step;
    const QString name = editorClipName(edit.name);
    const quint32 colour = editorColour(edit.colourIndex);
    const bool saved = !m_picture && edit.text != m_loadedText
                           ? saveText(edit.text, name, colour, dataFolder)
                           : writeNameAndColour(m_files.description, name, colour);
    if (!saved)
        return std::nullopt;
    m_loadedText.clear();
    return readSlot(m_files.description);
}

bool ClipEditorSession::saveText(const QString &text, const QString &name, quint32 colour,
                                 const QString &dataFolder)
{
    // The data file and the description's preview must belong to the same
    // text after a crash as well: both are written beside the clip first and
    // renamed into place together by the journal, which a start finishes.
    const QString data = m_files.data + QLatin1String(kEditedSuffix);
    const QString description = m_files.description + QLatin1String(kEditedSuffix);
    if (!writePlainText(data, StoreText::encode(text)) || !writeEditedText(description, text, name, colour)) {
        removeStoreFile(data);
        removeStoreFile(description);
        return false;
    }
    if (runFileSteps(dataFolder, {{FileStep::Rename, data, m_files.data},
                                  {FileStep::Rename, description, m_files.description}}))
        return true;
    removeStoreFile(data);
    removeStoreFile(description);
    return false;
}

QString editorClipName(const QString &nameBox)
{
    qsizetype start = 0;
    while (start < nameBox.size() && nameBox.at(start) == QLatin1Char(' '))
        ++start;
    const QString trimmed = StoreText::trimTrailingSpaces(nameBox.mid(start));
    return trimmed.isEmpty() ? QLatin1String(kUntitled) : trimmed;
}

quint32 editorColour(int colourIndex)
{
    if (colourIndex < 0 || colourIndex >= int(kHighlightColours.size()))
        return kWhite;
    return kHighlightColours[colourIndex];
}

void paintBackEditedSlot(ColumnModel &model, ColumnKind kind, int slot)
{
    // Painted back at once: the saved colour with black text.
    if (model.hover.kind == qint16(kind) && model.hover.slot == slot)
        model.restoreHoverHighlight();
}

} // namespace rovan
