#pragma once

#include "store/Catalogue.h"
#include "store/DescriptionFile.h"
#include "store/StoreFolders.h"

#include <QObject>
#include <QString>

#include <array>

namespace rovan {

// The four columns of the main window by their kind codes.
enum class ColumnKind : qint16 { Clipboard = 1, Group = 2, Centre = 3, Palette4 = 4 };
inline constexpr int kColumnKinds = 4;
// The system's button-face colour, as stored colours name it.
inline constexpr quint32 kButtonFace = 0x8000000F;

struct SlotView {
    QString caption;
    quint32 backColour = kWhite;
    bool operator==(const SlotView &) const = default;
};

struct HeaderView {
    QString caption;
    quint32 backColour = kWhite;
    bool bold = false;
    bool italic = false;
    bool operator==(const HeaderView &) const = default;
};

// The clip shown in the viewer; -1 for none.
struct PreviewedSlot {
    qint16 kind = -1;
    qint16 slot = -1;
};

// The slot painted in the highlight colours under the mouse; kind 0 when
// there is nothing to paint back.
struct HoverHighlight {
    qint16 slot = -1;
    qint16 kind = 0;
    quint32 savedColour = kWhite;
};

// The column that shows the pasting keys and the one they are to move to.
struct PastingKeyColumn {
    qint16 current = 1;
    qint16 requested = 1;
};

// Slot reading rule: name and colour from a description file; an empty slot
// when the file is missing or 50 bytes or shorter.
SlotView readSlot(const QString &descriptionPath);

// What the main window's columns show: captions and colours of the 120 slots,
// the headers, frames and the control column's name displays. The window
// follows it through the change signals.
class ColumnModel : public QObject
{
    Q_OBJECT
public:
    explicit ColumnModel(QObject *parent = nullptr);

    // A kind or slot outside the columns reads as an empty slot and is never
    // written: slot numbers come from file names and stored values.
    static bool isValidSlot(ColumnKind kind, int slot);
    const SlotView &slot(ColumnKind kind, int slot) const;
    void setSlot(ColumnKind kind, int slot, const SlotView &view);
    void clearColumn(ColumnKind kind);
    // A filled slot: not above the last used slot in the clipboard column, a
    // non-empty caption elsewhere.
    bool slotHoldsClip(ColumnKind kind, int slot) const;

    const HeaderView &header(ColumnKind kind) const;
    void setHeader(ColumnKind kind, const HeaderView &view);

    quint32 frameColour(ColumnKind kind) const;
    void setFrameColour(ColumnKind kind, quint32 colour);
    quint32 pastingKeyColour() const { return m_pastingKeyColour; }
    void setPastingKeyColour(quint32 colour);

    const NameLabel &shownGroupName() const { return m_showGroupName; }
    const NameLabel &shownLibraryName() const { return m_showLibName; }
    const QString &shownFolder() const { return m_showFolder; }
    void setNameDisplays(const NameLabel &group, const NameLabel &library, const QString &folder);

    // Paints the hover-highlighted slot back in its saved colour with black text.
    void restoreHoverHighlight();
    // Hides the viewer's action buttons.
    void hideActionButtons();
    // Action buttons hidden, previewed slot forgotten, hover highlight painted back.
    void clearPreview();

    int lastUsedSlot = -1;
    PreviewedSlot previewed;
    HoverHighlight hover;
    PastingKeyColumn pastingKeys;

signals:
    void hoverRestored(int kind, int slot);
    void actionButtonsHidden();
    void slotChanged(int kind, int slot);
    void headerChanged(int kind);
    void frameChanged(int kind);
    void pastingKeyColourChanged();
    void nameDisplaysChanged();

private:
    static int index(ColumnKind kind) { return int(kind) - 1; }

    std::array<std::array<SlotView, kSlotsPerColumn>, kColumnKinds> m_slots;
    std::array<HeaderView, kColumnKinds> m_headers;
    std::array<quint32, kColumnKinds> m_frames;
    quint32 m_pastingKeyColour = kButtonFace;
    NameLabel m_showGroupName;
    NameLabel m_showLibName;
    QString m_showFolder;
};

} // namespace rovan
