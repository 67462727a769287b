#include "BulkPaste.h"

#include "mainwindow/SlotActions.h"
#include "paste/Keystrokes.h"
#include "paste/PasteEngine.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QFile>

namespace rovan {

namespace {
constexpr int kTakeWaitMs = 2000;
// One bulk paste at a time in the program: the events processed between
// clips could deliver a second drop.
bool s_running = false;
} // namespace

QStringList columnClipPaths(ColumnKind kind, const StoreFolders &folders, const LibraryState &libraries,
                            int currentPalette)
{
    QStringList paths;
    for (int slot = 0; slot < kSlotsPerColumn; ++slot)
        paths.append(clipDataPath(kind, slot, folders, libraries, currentPalette));
    return paths;
}

BulkPaste::BulkPaste(PasteEngine &engine, PasteHost &host, Platform &platform)
    : m_engine(engine), m_host(host), m_platform(platform)
{}

// True when the clip went to the target with its paste keystroke.
bool BulkPaste::pasteOne(const QString &clipPath)
{
    bool finished = false;
    bool typed = false;
    const QMetaObject::Connection connection =
        QObject::connect(&m_engine, &PasteEngine::pasteFinished, [&](bool pasted) {
            finished = true;
            typed = pasted;
        });
    m_engine.pasteClipFile(clipPath);
    QObject::disconnect(connection);
    return finished && typed;
}

BulkPaste::Outcome BulkPaste::run(const QStringList &clipPaths, const BulkSettings &settings)
{
    m_pasted = 0;
    if (s_running || m_engine.isBusy())
        return Outcome::NotStarted;
    s_running = true;
    m_host.pauseCapture();
    const bool formFill = m_engine.formFill();
    m_engine.setFormFill(false);
    m_engine.setDirect(true);
    m_engine.setTextOnly(settings.strip == 1);

    const QList<KeyStroke> spacing = parseKeystrokes(settings.keys).keys;
    const WindowId target = m_host.targetWindow();
    Outcome outcome = Outcome::Finished;
    for (const QString &path : clipPaths) {
        if (!QFile::exists(path))
            continue;
        // The spacing keys go to the active window: only while that is still
        // the target the clip was pasted into.
        const bool pasted = pasteOne(path);
        if (!pasted && !QFile::exists(path))
            continue; // removed meanwhile: passed over like any missing clip
        if (pasted)
            ++m_pasted;
        if (!pasted) {
            outcome = Outcome::TargetLost;
            break;
        }
        // The spacing keys and the next clip wait until the target has taken
        // this one: a target that reads the clipboard only after the paste key
        // (GTK's) would get the spacing first, and the next clip replaces this
        // one on the clipboard.
        m_platform.clipboard->waitForDataRequest(kTakeWaitMs);
        QCoreApplication::processEvents();
        if (m_host.targetWindow() != target || m_platform.windows->foregroundWindow() != target) {
            outcome = Outcome::TargetLost;
            break;
        }
        if (!spacing.isEmpty())
            m_platform.keyboard->send(spacing, false);
    }

    m_engine.setTextOnly(false);
    m_engine.setFormFill(formFill);
    m_host.resumeCapture();
    s_running = false;
    return outcome;
}

} // namespace rovan
