#pragma once

#include "paste/BulkHelp.h"
#include "paste/BulkSettings.h"
#include "paste/SpacingRecorder.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace rovan {

class KeyCaptureBox;
struct ControlSpec;

// The window of a bulk paste that chooses its spacing: it shows the spacing
// keys, records new ones and sets text stripping. It works on the settings
// it is given, so keys recorded before a cancel stay in force.
class BulkForm : public QDialog
{
    Q_OBJECT
public:
    BulkForm(BulkSettings &settings, bool onTop, QWidget *parent = nullptr);

    // Shows the window modally, centred on the screen (above other windows
    // when onTop). True when the user chose "Paste"; false when the window
    // was cancelled or closed with its close box.
    static bool choose(QWidget *parent, BulkSettings &settings, bool onTop);

    // For tests: the next choose() shows the window without blocking and
    // hands it to driver, which clicks and types; a window the driver leaves
    // open counts as cancelled.
    static void driveNextShow(std::function<void(BulkForm &)> driver);

    bool isCancelled() const { return m_cancelled; }
    bool isRecording() const { return m_recording; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startRecording();
    void keyUp(int key, Qt::KeyboardModifiers modifiers);
    void showHelp(const QString &key);
    // The quick help shows the text of helpKey while the mouse is over control.
    void followHelp(QWidget *control, const QString &helpKey);
    QPushButton *addButton(const ControlSpec &spec, const QString &helpKey);

    BulkSettings &m_settings;
    SpacingRecorder m_recorder;
    BulkHelp m_help;
    bool m_cancelled = false;
    bool m_recording = false;
    QLabel *m_display;
    QLabel *m_helpTitle;
    QLabel *m_helpText;
    QCheckBox *m_strip;
    QPushButton *m_record;
    KeyCaptureBox *m_keyBox;
    QWidget *m_holdFocus;
};

} // namespace rovan
