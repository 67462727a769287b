#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QSpinBox;

namespace rovan {

class AttentionSound;
class MoreSettings;

// The "More Options" window, opened from the Options window: the settings
// kept beside the fixed record. A switch or a number is stored the moment it
// changes; the two lists of names as the window closes. "Clear Clipboard
// Column" asks first and then says what the program is to do.
class MoreOptionsForm : public QDialog
{
    Q_OBJECT
public:
    MoreOptionsForm(MoreSettings &settings, AttentionSound &sound, QWidget *parent = nullptr);

    // Shows the window modally, centred on the screen.
    void run();

    // For tests: the next run() shows the window without blocking and hands
    // it to driver; the window is closed after it.
    static void driveNextShow(std::function<void(MoreOptionsForm &)> driver);
    // For tests: messages are recorded here instead of shown in a box.
    static void recordMessages(QStringList *sink);

    // The question asked before the clipboard column is cleared.
    static QString clearQuestion();
    // Asked before the question: a text when the column cannot be cleared
    // now (a clip is in use), which the user is told instead.
    std::function<QString()> clearRefusal;

signals:
    // The user said Yes to clearing the clipboard column.
    void clearRequested();

public slots:
    void done(int result) override;

private:
    QWidget *buildSettings();
    QPlainTextEdit *addList(QWidget *parent, const QString &objectName, const QString &spoken,
                            const QStringList &names);
    void storeLists();
    void tell(const QString &message);

    MoreSettings &m_settings;
    AttentionSound &m_sound;
    QPlainTextEdit *m_excluded = nullptr;
    QPlainTextEdit *m_terminals = nullptr;
    QCheckBox *m_forget = nullptr;
    QSpinBox *m_days = nullptr;
    QWidget *m_holdFocus = nullptr;
    bool m_unloaded = false;
};

} // namespace rovan
