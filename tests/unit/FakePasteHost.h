#pragma once

#include "paste/PasteEngine.h"
#include "platform/fake/FakePlatform.h"

#include <QStringList>

namespace rovan {

// A paste host that counts what pasting asked of it.
class FakePasteHost : public PasteHost
{
public:
    int pauses = 0;
    int resumes = 0;
    WindowId target = 77;
    bool onTop = false;
    int minimizes = 0;
    bool altDown = false;
    void pauseCapture() override { ++pauses; }
    void resumeCapture() override { ++resumes; }
    WindowId targetWindow() const override { return target; }
    bool isOnTopMode() const override { return onTop; }
    void minimizeMainWindow() override { ++minimizes; }
    bool isAltHeld() const override { return altDown; }
};

// Keys of every send, in the notation's terms, e.g. "^v" or "{Home}".
inline QStringList typed(const FakeKeyboard &keyboard)
{
    QStringList sends;
    for (const auto &[keys, wait] : keyboard.sent) {
        QString text;
        for (const KeyStroke &key : keys)
            text += QString(key.shift ? "+" : "") + (key.ctrl ? "^" : "") + (key.alt ? "%" : "") +
                    (key.keyName.isEmpty() ? QString(key.character) : "{" + key.keyName + "}");
        sends.append(text + (wait ? "" : " (no wait)"));
    }
    return sends;
}

} // namespace rovan
