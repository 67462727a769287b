#pragma once

#include <QObject>

#include <array>

class QFrame;
class QLabel;

namespace rovan {

// The faces over the clipboard and palette 4 columns: red while capture is
// off ("RedFrown"), yellow while the default paste mode is Indirect
// ("Frown"). A click on either kind switches that state back.
class ColumnFaces : public QObject
{
    Q_OBJECT
public:
    // The frames of the clipboard and palette 4 columns.
    ColumnFaces(QFrame *clipboardFrame, QFrame *palette4Frame);

    QLabel *redFrown(int index) const { return m_redFrowns[index]; }
    QLabel *indirectFace(int index) const { return m_frowns[index]; }
    void showCaptureOff(bool off);
    void showIndirect(bool shown);

signals:
    void captureToggleRequested();
    void directPasteRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QLabel *, 2> m_redFrowns{};
    std::array<QLabel *, 2> m_frowns{};
};

} // namespace rovan
