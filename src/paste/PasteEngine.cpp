#include "PasteEngine.h"

#include "platform/ApplicationMatch.h"

#include "AttachmentRestore.h"
#include "Keystrokes.h"
#include "PictureFragment.h"
#include "capture/SnapshotCapture.h"
#include "platform/FormatRegistry.h"
#include "store/ClipDataFile.h"
#include "store/StoreFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <optional>

namespace rovan {

namespace {
constexpr int kAltWaitLimitMs = 60000;
constexpr int kMaxPictureCounter = 100;
// Some applications ask for the clipboard's formats as they gain the focus,
// and a paste key typed before that may find the old content. Wait this
// long at most for the question, at windows not yet known never to ask.
constexpr int kTargetAskWaitMs = 300;
} // namespace

PasteEngine::PasteEngine(AppContext &context, Platform &platform, PasteHost &host, QObject *parent)
    : QObject(parent), tempFolder(QDir::tempPath()), m_context(context), m_platform(platform), m_host(host)
{}

void PasteEngine::processEvents()
{
    QCoreApplication::processEvents();
}

void PasteEngine::request(const QString &clipPath, bool altHeld)
{
    const bool indirectMode = m_context.settings.record().pasteMode == 1;
    m_direct = indirectMode ? altHeld : !altHeld;
    if (indirectMode && altHeld && !waitForAltRelease())
        return;
    m_host.pauseCapture();
    pasteClipFile(clipPath);
    m_host.resumeCapture();
    const SettingsRecord &settings = m_context.settings.record();
    if (settings.minimizeAfterPaste == 1 && !m_host.isOnTopMode() && !m_formFill)
        m_host.minimizeMainWindow();
}

bool PasteEngine::waitForAltRelease()
{
    m_altWaiting = true;
    const int ticket = ++m_altNesting;
    m_altTicket = ticket;
    const QDeadlineTimer deadline(kAltWaitLimitMs);
    while (m_altWaiting && m_host.isAltHeld() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    m_altWaiting = false;
    const bool latest = m_altTicket == ticket;
    if (--m_altNesting == 0)
        m_altTicket = 0;
    return latest;
}

QList<ClipboardFormat> PasteEngine::restoreFormats(const QString &clipPath, bool *hasHtml)
{
    ClipDataReader reader(clipPath);
    QList<ClipboardFormat> formats;
    if (reader.isPlainText()) {
        formats.append({kFormatText, QString(), reader.plainText() + '\0'});
        return formats;
    }
    const bool fileClips = m_context.settings.record().fileClips == 1;
    bool onlyText = false;
    for (qint32 i = 0; i < reader.recordCount(); ++i) {
        const ClipDataReader::Header header = reader.nextHeader();
        const bool text = header.format == kFormatText || header.format == kFormatOemText;
        if ((m_textOnly || onlyText) && !text) {
            reader.skipData(header);
            continue;
        }
        if (header.name == QLatin1String(kHtmlFormatName))
            *hasHtml = true;
        // Without file clips, a file list pastes as its path text only. This
        // platform's file lists carry no "Shell IDList Array": the list record
        // itself starts the text-only part, and a file manager's own list
        // records are left out wherever they stand.
        if (!fileClips &&
            (header.name.toUpper() == QLatin1String("SHELL IDLIST ARRAY") || header.format == kFormatHDrop)) {
            onlyText = true;
            reader.skipData(header);
            continue;
        }
        if (!fileClips && isFileListName(header.name)) {
            reader.skipData(header);
            continue;
        }
        if (isLeftOutFormatName(header.name)) {
            reader.skipData(header);
            continue;
        }
        const qint32 number =
            header.name.isEmpty() ? header.format : m_platform.clipboard->registerFormat(header.name);
        formats.append({number, header.name, reader.readData(header)});
    }
    return formats;
}

void PasteEngine::addPictureCopy(const ClipboardFormat &picture, QList<ClipboardFormat> &formats, bool hasHtml)
{
    SettingsRecord &settings = m_context.settings.record();
    settings.pictureCounter =
        qint16(settings.pictureCounter + 1 > kMaxPictureCounter ? 1 : settings.pictureCounter + 1);
    m_context.settings.save();
    const QString dataFolder = m_context.folders.dataFolder;
    const QString jpegPath = dataFolder + pictureCopyName(settings.pictureCounter);
    QFile::remove(jpegPath);
    const QSize size = picture.number == kFormatDib ? m_platform.images->writeJpeg(picture.data, jpegPath)
                                                    : m_platform.images->writeJpegOfFile(picture.data, jpegPath);
    if (hasHtml || !size.isValid())
        return;
    replaceFileContent(dataFolder + QStringLiteral("Temp.htm"),
                       tempHtmlPage(jpegPath, size.width(), size.height()));
    formats.append({m_platform.clipboard->registerFormat(QLatin1String(kHtmlFormatName)),
                    QLatin1String(kHtmlFormatName),
                    htmlPictureFragment(dataFolder, jpegPath, size.width(), size.height())});
}

bool PasteEngine::send(const QString &notation, bool wait)
{
    return m_platform.keyboard->send(parseKeystrokes(notation).keys, wait);
}

bool PasteEngine::pastesWithShiftInsert(WindowId target) const
{
    // Terminals take Ctrl+V as a character of its own; Shift+Insert pastes
    // there (from the primary selection, which the clip is put on too).
    const MoreSettings &more = m_context.more;
    return m_context.settings.record().pasteMethod == 1 ||
           (more.pasteTerminalsWithShiftInsert() && target != 0 &&
            namesApplication(more.terminalApplications(), m_platform.windows->applicationOf(target)));
}

void PasteEngine::pasteClipFile(const QString &clipPath)
{
    if (m_busy || !QFile::exists(clipPath))
        return;
    m_busy = true;
    bool hasHtml = false;
    QList<ClipboardFormat> formats = restoreFormats(clipPath, &hasHtml);
    std::optional<ClipboardFormat> picture;
    for (const ClipboardFormat &format : formats) {
        if ((format.number == kFormatDib || isPictureFileName(format.name)) && !picture)
            picture = format;
    }
    if (picture)
        addPictureCopy(*picture, formats, hasHtml);
    const bool shiftInsert = pastesWithShiftInsert(m_host.targetWindow());
    m_platform.clipboard->setContent(formats, shiftInsert);
    // The restored content carries the own marker: capture never takes it.
    if (hasHtml)
        restoreAttachments(clipPath, tempFolder);

    // Without the target in front and holding the focus nothing is typed:
    // the clip stays on the clipboard for the user to paste.
    if (!m_platform.windows->showNormalAndActivate(m_host.targetWindow())) {
        m_busy = false;
        emit pasteFinished(false);
        return;
    }
    processEvents();
    const bool typing = m_direct || m_oneShot || m_formFill;
    const WindowId target = m_host.targetWindow();
    if (typing && m_asksWhenFocused.value(target, true))
        m_asksWhenFocused.insert(target, m_platform.clipboard->waitForRequest(kTargetAskWaitMs));
    bool typed = true;
    if (m_formFill) {
        typed = send(QStringLiteral("{HOME}"), true) && send(QStringLiteral("+{END}"), true) &&
                send(QStringLiteral("{BACKSPACE}"), true);
    }
    if (typed && typing) {
        m_oneShot = false;
        typed = send(shiftInsert ? QStringLiteral("+{INSERT}") : QStringLiteral("^{v}"), true);
    }
    processEvents();
    if (typed && m_formFill) {
        typed = send(QStringLiteral("{TAB}"), false);
        processEvents();
    }
    m_busy = false;
    emit pasteFinished(typing && typed);
}

} // namespace rovan
