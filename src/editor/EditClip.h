#pragma once

#include "editor/ClipEditorSession.h"

#include <QDialog>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace rovan {

class ImageLibrary;
class SettingsFile;

// The clip editor: the clip's text (or its thumbnail), its name and its
// highlight colour. Save writes them back; Esc, Cancel and the close box
// leave the clip as it was. An existing clip opens with its name ready to be
// typed over, a new one with the text box ready for typing.
class EditClip : public QDialog
{
    Q_OBJECT
public:
    EditClip(ClipEditorSession &session, SettingsFile &settings, ImageLibrary &images,
             const QString &dataFolder, QWidget *parent = nullptr);

    // Shows the editor modally, centred on the screen. The slot's new look
    // after a Save; nothing when the editor was closed without saving.
    static std::optional<SlotView> edit(QWidget *parent, ClipEditorSession &session, SettingsFile &settings,
                                        ImageLibrary &images, const QString &dataFolder);

    // For tests: the next edit() shows the window without blocking and hands
    // it to driver, which clicks and types; a window the driver leaves open
    // counts as closed without saving.
    static void driveNextShow(std::function<void(EditClip &)> driver);

    const std::optional<SlotView> &saved() const { return m_saved; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void load(ImageLibrary &images);
    void showPicture(const QByteArray &pictureFile);
    void toggleLargeFont();
    void save();
    QPlainTextEdit *shownText() const;

    ClipEditorSession &m_session;
    SettingsFile &m_settings;
    QString m_dataFolder;
    std::optional<SlotView> m_saved;
    bool m_newClip = false;
    bool m_nameHasFocus = false;
    QPlainTextEdit *m_text[2];
    QWidget *m_picture;
    QLabel *m_image;
    QCheckBox *m_largeFont;
    QLineEdit *m_name;
    QButtonGroup *m_colours;
    QWidget *m_holdFocus;
};

} // namespace rovan
