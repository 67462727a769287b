#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// The settings record, kept byte for byte as "ClipZet.ini" (396 bytes).
namespace rovan {

inline constexpr int kSettingsSize = 396;
inline constexpr auto kSettingsFileName = "ClipZet.ini";
inline constexpr int kDataFolderWidth = 256;
inline constexpr int kProgNameWidth = 15;
inline constexpr int kProgTypeWidth = 3;
inline constexpr int kActivationKeyNone = 1;
// A window position closer than this to the right or bottom screen edge was
// saved on a larger screen and is reset.
inline constexpr int kWindowEdgeMarginTwips = 1000;

struct SettingsRecord {
    qint16 currentLibrary = 0;
    qint16 reserved2 = 0;
    qint32 windowTop = 0;
    qint32 windowLeft = 0;
    qint16 browseSpeed = 1;
    QString dataFolder = QStringLiteral("Default Folder");
    qint16 minimizeAfterPaste = 0;
    qint16 pasteMethod = 0;
    qint16 edgeTop = 0;
    qint16 edgeBottom = 0;
    qint16 edgeLeft = 0;
    qint16 edgeRight = 0;
    qint16 boldNames = 0;
    qint16 noReminder = 1;
    qint16 startMinimizedSet = 0;
    qint16 startMinimized = 0;
    qint16 reserved290 = 5;
    qint16 quickHelpOff = 0;
    qint16 secondLibrary = 0;
    qint16 reserved296 = 0;
    QString progName1 = QStringLiteral("NotePad");
    QString progName2 = QStringLiteral("WordPad/Word");
    QString progName3 = QStringLiteral("Unallocated");
    QString progName4 = QStringLiteral("Unallocated");
    QString progType1 = QStringLiteral("txt");
    QString progType2 = QStringLiteral("doc");
    QString progType3;
    QString progType4;
    qint16 onTopExplained = 0;
    qint16 pictureCounter = 0;
    qint16 activationKey = kActivationKeyNone;
    qint16 reserved376 = 0;
    qint16 hideStripButtons = 0;
    qint16 fileClips = 0;
    qint16 currentPalette = 0;
    qint16 minimizeToTray = 0;
    qint16 colouredColumns = 0;
    qint16 pasteMode = 0;
    qint16 clipboardOrder = 0;
    qint16 editorLargeFont = 0;
    qint16 modemPort = 0;

    // The 396 file bytes; text fields padded with spaces to their widths.
    QByteArray toBytes() const;
    // Reads a record; bytes missing from a short file count as zeros.
    static SettingsRecord fromBytes(const QByteArray &bytes);
    // Replaces out-of-range option values by their defaults.
    void applyRangeChecks();

    bool operator==(const SettingsRecord &) const = default;
};

// The settings file of the program folder and the program-wide record.
class SettingsFile
{
public:
    SettingsFile() = default;
    explicit SettingsFile(const QString &path) : m_path(path) {}
    void setPath(const QString &path) { m_path = path; }

    // Loads the record (writing the defaults on the first start), writes it
    // back once, applies the load checks, the data-folder rule and the
    // window-position rule for a screen of the given size in twips. A file
    // that cannot be read, or is a link, is never written: see problem().
    void load(QSize screenTwips);
    // Writes the record as the whole file; false when the file is left alone.
    bool save();
    // Why the settings are not saved this run, for the user; empty when they
    // are.
    QString problem() const { return m_problem; }

    SettingsRecord &record() { return m_record; }
    const SettingsRecord &record() const { return m_record; }
    QString path() const { return m_path; }

private:
    QString m_path;
    SettingsRecord m_record;
    QString m_problem;
};

} // namespace rovan
