# Precompiled headers: the Qt and standard headers that most files include,
# parsed once per kind of target instead of once per file. Each layer has its
# own list, so the core's holds Qt Core only (the core may include nothing of
# Qt Gui or Widgets). A file still includes what it uses: the lists only make
# parsing cheaper.
set(ROVAN_PCH_CORE
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QList>
    <QObject> <QString> <QStringList> <QTimer>
    <array> <functional> <memory> <optional> <vector>)
set(ROVAN_PCH_PLATFORM ${ROVAN_PCH_CORE} <QGuiApplication> <QImage>)
set(ROVAN_PCH_GUI ${ROVAN_PCH_PLATFORM}
    <QApplication> <QDialog> <QFrame> <QLabel> <QLineEdit> <QMessageBox>
    <QMouseEvent> <QPushButton> <QWidget>)
set(ROVAN_PCH_TEST <QSignalSpy> <QTemporaryDir> <QTest>)
