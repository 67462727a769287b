#pragma once

#include "mainwindow/ColumnModel.h"
#include "mainwindow/SlotActions.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace rovan {

class ImageLibrary;

inline constexpr int kClipNameCharacters = 46;
inline constexpr auto kInsufficientMemory = "Insufficient Memory to show this clip.";

// What the clip editor shows when it opens on a slot.
struct LoadedClip {
    bool newClip = false;   // no description file yet: Save creates the clip
    bool picture = false;   // the description holds a thumbnail: only name and colour change
    QByteArray pictureFile; // the description file, when it is a picture
    QString text;           // for the text box
    QString name;           // for the name box
    int colourIndex = -1;   // the colour option to select; -1 for none
};

// What the user leaves in the editor's boxes when saving.
struct ClipEdit {
    QString name;
    int colourIndex = -1; // the first selected colour option; -1 for none
    QString text;         // the text box's text (as textOfBox gives it)
};

// The clip editor's state and its reading and writing of one clip: loads
// the clip of a slot and saves a new name, colour and text back into its
// two files.
class ClipEditorSession
{
public:
    ClipEditorSession(ColumnKind kind, int slot, const ClipPair &files);

    ColumnKind kind() const { return m_kind; }
    int slot() const { return m_slot; }
    const ClipPair &files() const { return m_files; }
    bool isPicture() const { return m_picture; }

    // Reads the clip: its name and colour from the description's tail, its
    // thumbnail or its text. A text that cannot be read shows as the
    // "Insufficient Memory" message.
    LoadedClip load(ImageLibrary &images);

    // The text box's text in the clip's own line breaks: the box keeps each
    // line break as a paragraph separator (Shift+Enter types a line
    // separator), the clip as CR LF (when it had them) or LF.
    QString textOfBox(const QString &rawBoxText) const;
    // The text box's content right after loading; a text that differs from
    // it at Save replaces the clip's content.
    void setLoadedText(const QString &text) { m_loadedText = text; }

    // Saves the edit: a picture gets only its name and colour; a changed
    // text replaces the clip data file (plain text) and the description
    // (preview, name, colour) together, as one step that survives a crash;
    // an unchanged text rewrites only the name and colour. Gives the slot's
    // look as the files now hold it, or nothing when they could not be
    // written (both are then as they were).
    std::optional<SlotView> save(const ClipEdit &edit, const QString &dataFolder);

private:
    bool saveText(const QString &text, const QString &name, quint32 colour, const QString &dataFolder);

    ColumnKind m_kind;
    int m_slot;
    ClipPair m_files;
    bool m_picture = false;
    QString m_lineBreak = QStringLiteral("\n");
    QString m_loadedText;
};

// The name Save writes: blanks trimmed from both ends, "Untitled" when
// nothing is left.
QString editorClipName(const QString &nameBox);

// The colour of a colour option; white for none.
quint32 editorColour(int colourIndex);

// After a Save the column has read the slot again (through the store's
// change report); a slot under the pointer is painted back in its saved
// colour with black text, not left highlighted.
void paintBackEditedSlot(ColumnModel &model, ColumnKind kind, int slot);

} // namespace rovan
