#pragma once

#include "settings/OptionRows.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace rovan {

class AttentionSound;
class SettingsFile;

// The Options window: every option is stored and saved the moment it is
// clicked, and the window says which effect the main window is to apply.
// It also picks, checks and applies the data folder; the favourite
// programs' names and types are stored as it closes.
class SettingsForm : public QDialog
{
    Q_OBJECT
public:
    SettingsForm(SettingsFile &settings, QString programFolder, AttentionSound &sound, QWidget *parent = nullptr);

    // Shows the window modally, centred on the screen.
    void run();

    // For tests: the next run() shows the window without blocking and hands
    // it to driver; the window is closed after it.
    static void driveNextShow(std::function<void(SettingsForm &)> driver);
    // For tests: the next folder dialog returns this folder (empty: the
    // user cancelled) without showing.
    static void pickNextFolder(const QString &folder);
    // For tests: messages are recorded here instead of shown in a box.
    static void recordMessages(QStringList *sink);
    // Asked before a new data folder is applied: a text when the folder
    // cannot change now (a clip is in use), which the user is told instead.
    std::function<QString()> folderSwitchRefusal;

    QLineEdit *dataFolderBox() const { return m_dataFolder; }

signals:
    // An option was stored and saved; the main window applies the effect.
    void optionChosen(rovan::OptionEffect effect);
    // Apply accepted a data folder and saved it: the columns show its clips.
    void dataFolderApplied();
    // The window closed and stored the favourite programs.
    void programsStored();
    // "More Options..." was pressed.
    void moreOptionsRequested();

public slots:
    void done(int result) override;

private:
    QWidget *buildOptions();
    QWidget *buildRightSide();
    QWidget *buildRow(const OptionRow &row);
    QWidget *buildEdges(const QList<const OptionRow *> &edges);
    void choose(const OptionRow &row, qint16 value);
    void selectFolder();
    void applyFolder();
    void tell(const QString &message);

    SettingsFile &m_settings;
    QString m_programFolder;
    AttentionSound &m_sound;
    std::array<QLineEdit *, 4> m_names{};
    std::array<QLineEdit *, 4> m_types{};
    QLineEdit *m_dataFolder = nullptr;
    QWidget *m_holdFocus = nullptr;
    bool m_unloaded = false;
};

} // namespace rovan
