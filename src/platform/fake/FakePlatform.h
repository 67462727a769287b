#pragma once

#include "platform/FormatRegistry.h"
#include "platform/fake/FakeProcessStarter.h"
#include "platform/Platform.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>

// Inspectable stand-ins for the platform services, for tests: a test sets
// what the system reports and reads back what the program asked for.
namespace rovan {

class FakeSystemInfo : public SystemInfo
{
public:
    QString folder;
    OsVersion version;
    QList<quint32> ticks; // handed out in turn; the last one repeats
    mutable int tickReads = 0;

    QString executableFolder() const override { return folder; }
    OsVersion osVersion() const override { return version; }
    quint32 tickCount() const override
    {
        if (ticks.isEmpty())
            return 0;
        const int index = qMin(tickReads++, int(ticks.size()) - 1);
        return ticks.at(index);
    }
};

class FakeScreenInfo : public ScreenInfo
{
public:
    QSize sizeTwips{1920 * kTwipsPerPixel, 1080 * kTwipsPerPixel};
    int twips = kTwipsPerPixel;

    QSize screenSizeTwips() const override { return sizeTwips; }
    int twipsPerPixel() const override { return twips; }
};

// Monitors a test lays out, and the pointer a test moves: touch() and
// move() report as the desktop would; watches are recorded.
class FakeScreenEdges : public ScreenEdges
{
public:
    QList<QRect> screens{QRect(0, 0, 1920, 1080)};
    QList<EdgeStretch> watched;
    int watchCalls = 0;
    bool following = false;

    QList<QRect> monitors() const override { return screens; }
    bool watchStretches(const QList<EdgeStretch> &stretches) override
    {
        watched = stretches;
        ++watchCalls;
        return true;
    }
    void followPointer(bool on) override { following = on; }

    // The pointer brought onto a watched stretch.
    void touch(QPoint at)
    {
        for (const EdgeStretch &stretch : std::as_const(watched)) {
            if (QRect(stretch.first, stretch.last).contains(at) && onTouched)
                return onTouched(at);
        }
    }
    void move(QPoint to)
    {
        if (following && onPointerMoved)
            onPointerMoved(to);
    }
    void relayout(const QList<QRect> &monitors)
    {
        screens = monitors;
        if (onMonitorsChanged)
            onMonitorsChanged();
    }
};

class FakeWindowSystem : public WindowSystem
{
public:
    QMultiMap<QString, WindowId> windowsByTitle;
    QList<WindowId> activated;
    WindowId foreground = 0;
    QHash<WindowId, QStringList> applications; // what applicationOf() tells
    QStringList applicationOf(WindowId window) override { return applications.value(window); }

    WindowId findTopLevelWindow(const QString &title, WindowId excluding = 0) override
    {
        for (WindowId window : windowsByTitle.values(title)) {
            if (window != excluding)
                return window;
        }
        return 0;
    }
    WindowId foregroundWindow() override { return foreground; }
    QList<WindowId> closed; // windows that no longer exist
    bool showNormalAndActivate(WindowId window) override
    {
        activated.append(window);
        return window != 0 && !closed.contains(window);
    }
    QList<WindowId> skippingTaskbar;
    void setSkipTaskbar(WindowId window, bool skip) override
    {
        skippingTaskbar.removeAll(window);
        if (skip)
            skippingTaskbar.append(window);
    }
    // Change notifications: off unless a test turns them on.
    bool notifies = false;
    std::function<void()> onActiveChanged;
    std::function<void()> onListChanged;
    bool watchWindows(std::function<void()> active, std::function<void()> list) override
    {
        onActiveChanged = std::move(active);
        onListChanged = std::move(list);
        return notifies;
    }
};

class FakeAttentionSound : public AttentionSound
{
public:
    int plays = 0;
    void play() override { ++plays; }
};

// A clipboard a test fills: set content, and see what the program marked.
class FakeClipboard : public Clipboard
{
public:
    FormatRegistry registry;
    ClipboardContent content; // what is on the clipboard now (key.owner 0 = empty)
    ClipboardKey seen;
    int reads = 0;

    // Puts new content on the clipboard, as another application copying.
    void copy(const QList<ClipboardFormat> &formats)
    {
        content.key = {content.key.owner + 1, content.key.timestamp + 1};
        content.formats = formats;
        content.marked = false;
        content.secret = false;
        content.excluded = false;
        content.unreadable = false;
        content.cutOff = false;
    }
    qint32 registerFormat(const QString &name) override { return registry.registerFormat(name); }
    // Contents read ahead, oldest first, as a clipboard that reads each
    // change as it comes would hold them.
    QList<ClipboardContent> queued;
    bool readAhead = false;
    void setReadAhead(bool on) override
    {
        readAhead = on;
        if (!on)
            queued.clear();
    }
    QStringList excluded;
    void setExcludedApplications(const QStringList &names) override { excluded = names; }
    // Queues new content as read ahead, as another application copying.
    void copyReadAhead(const QList<ClipboardFormat> &formats)
    {
        copy(formats);
        queued.append(content);
    }
    bool hasMarker() override { return queued.isEmpty() && (content.key.owner == 0 || content.key == seen); }
    void addMarker() override
    {
        queued.clear();
        seen = content.key;
    }
    void markSeen(const ClipboardKey &key) override { seen = key; }
    // Runs inside a read, as events handled while an owner is slow would.
    std::function<void()> duringRead;
    ClipboardContent read() override
    {
        ++reads;
        if (!queued.isEmpty())
            return queued.takeFirst();
        const ClipboardContent before = content;
        if (duringRead)
            duringRead();
        ClipboardContent result = before;
        result.superseded = !(content.key == before.key);
        return result;
    }
    int requestWaits = 0;
    bool targetAsks = true; // whether the target asks when it gets the focus
    bool waitForRequest(int) override
    {
        ++requestWaits;
        return targetAsks;
    }
    int dataRequestWaits = 0;
    std::function<void()> duringDataRequestWait;
    bool waitForDataRequest(int) override
    {
        ++dataRequestWaits;
        if (duringDataRequestWait)
            duringDataRequestWait();
        return true;
    }
    bool notifies = false;
    std::function<void()> onChange;
    bool watchChanges(std::function<void()> handler) override
    {
        onChange = std::move(handler);
        return notifies;
    }
    // What the program put on the clipboard, as it would be read back.
    QList<ClipboardFormat> restored;
    bool restoredToPrimary = false;
    int contentSets = 0;
    void setContent(const QList<ClipboardFormat> &formats, bool alsoPrimary) override
    {
        restored = formats;
        restoredToPrimary = alsoPrimary;
        ++contentSets;
        content.key = {content.key.owner + 1, content.key.timestamp + 1};
        content.formats = formats;
        content.marked = true;
    }
};

class FakeKeyHook : public KeyHook
{
public:
    bool available = true;
    bool started = false;
    bool startCopyKeyFilter() override { return started = available; }
    ActivationWatch watchActivationKey(int functionKey) override
    {
        watchedKey = functionKey;
        return functionKey >= 2 && functionKey <= 12 ? ActivationWatch::Watching : ActivationWatch::Off;
    }
    int watchedKey = 0;
};

// Records what was typed: each send as its keys and whether it waited.
class FakeKeyboard : public Keyboard
{
public:
    QList<QPair<QList<KeyStroke>, bool>> sent;
    bool works = true;
    bool send(const QList<KeyStroke> &keys, bool waitUntilProcessed) override
    {
        if (works)
            sent.append({keys, waitUntilProcessed});
        return works;
    }
};

// A serial line a test talks to: what the program sent, and replies and
// failures the test makes arrive. It outlives the program's handle, which
// marks it closed.
class FakeSerialLine
{
public:
    QByteArray sent;
    QByteArray incoming;
    bool broken = false;
    bool closed = false;
    std::function<void()> onReceived;
    std::function<void()> onFailed;

    void reply(const QByteArray &bytes)
    {
        incoming += bytes;
        if (onReceived)
            onReceived();
    }
    void fail()
    {
        broken = true;
        if (onFailed)
            onFailed();
    }
};

// Serial ports named "port<n>"; a test says which devices open, and sees
// every device tried and every line opened.
class FakeSerialPorts : public SerialPorts
{
public:
    QStringList others;
    QStringList openable;
    QStringList tried;
    QList<std::shared_ptr<FakeSerialLine>> lines;

    QString numberedPort(int number) const override { return QStringLiteral("port%1").arg(number); }
    QStringList otherModemPorts() const override { return others; }
    std::unique_ptr<SerialLine> open(const QString &device) override
    {
        tried.append(device);
        if (!openable.contains(device))
            return nullptr;
        lines.append(std::make_shared<FakeSerialLine>());
        return std::make_unique<Handle>(lines.last());
    }

private:
    struct Handle : SerialLine {
        explicit Handle(std::shared_ptr<FakeSerialLine> line) : line(std::move(line)) {}
        ~Handle() override { line->closed = true; }
        bool send(const QByteArray &bytes) override
        {
            if (!line->broken)
                line->sent += bytes;
            return !line->broken;
        }
        QByteArray takeReceived() override { return std::exchange(line->incoming, QByteArray()); }
        void discardReceived() override { line->incoming.clear(); }
        void discardUnsent() override {}
        void watch(std::function<void()> received, std::function<void()> failed) override
        {
            line->onReceived = std::move(received);
            line->onFailed = std::move(failed);
        }
        std::shared_ptr<FakeSerialLine> line;
    };
};

// A platform of fakes with typed access to each.
// A primary selection a test makes: select text, hold the button.
class FakePrimarySelection : public PrimarySelection
{
public:
    ClipboardContent content;
    bool held = false;
    int reads = 0;
    QStringList excluded;
    std::function<void()> onChange;

    // Selects text, as the user dragging over it in an application.
    void select(const QByteArray &text, quint64 owner = 7)
    {
        content = {};
        content.key = {owner, ++m_time, m_time};
        content.formats = {{1, {}, text + '\0'}}; // text
        if (onChange)
            onChange();
    }
    bool watchChanges(std::function<void()> handler) override
    {
        onChange = std::move(handler);
        return true;
    }
    ClipboardContent readText() override
    {
        ++reads;
        return content;
    }
    bool buttonHeld() override { return held; }
    void setExcludedApplications(const QStringList &names) override { excluded = names; }

private:
    quint64 m_time = 0;
};

struct FakePlatform {
    FakeSystemInfo *system;
    FakeScreenInfo *screen;
    FakeScreenEdges *edges;
    FakeWindowSystem *windows;
    FakeAttentionSound *sound;
    FakeClipboard *clipboard;
    FakePrimarySelection *primary;
    FakeKeyHook *keys;
    FakeKeyboard *keyboard;
    FakeProcessStarter *processes;
    FakeSerialPorts *serialPorts;
    std::unique_ptr<Platform> platform;

    FakePlatform() : platform(std::make_unique<Platform>())
    {
        platform->system = std::unique_ptr<SystemInfo>(system = new FakeSystemInfo);
        platform->screen = std::unique_ptr<ScreenInfo>(screen = new FakeScreenInfo);
        platform->edges = std::unique_ptr<ScreenEdges>(edges = new FakeScreenEdges);
        platform->windows = std::unique_ptr<WindowSystem>(windows = new FakeWindowSystem);
        platform->sound = std::unique_ptr<AttentionSound>(sound = new FakeAttentionSound);
        platform->clipboard = std::unique_ptr<Clipboard>(clipboard = new FakeClipboard);
        platform->primary = std::unique_ptr<PrimarySelection>(primary = new FakePrimarySelection);
        platform->keys = std::unique_ptr<KeyHook>(keys = new FakeKeyHook);
        platform->keyboard = std::unique_ptr<Keyboard>(keyboard = new FakeKeyboard);
        platform->processes = std::unique_ptr<ProcessStarter>(processes = new FakeProcessStarter);
        platform->serialPorts = std::unique_ptr<SerialPorts>(serialPorts = new FakeSerialPorts);
    }
};

} // namespace rovan
