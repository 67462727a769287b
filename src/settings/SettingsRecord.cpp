#include "SettingsRecord.h"

#include "store/BinaryIo.h"
#include "store/StoreFile.h"
#include "store/StoreText.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace rovan {

namespace {

QString settingsUnreadableMessage(const QString &path)
{
    return QStringLiteral("The settings file %1 cannot be read. The program runs on its default settings "
                          "and leaves the file as it is: changes to the settings are not saved until the "
                          "file can be read again.")
        .arg(path);
}

QString settingsLinkedMessage(const QString &path)
{
    return QStringLiteral("The settings file %1 is a symbolic link. Its settings are used, but changes to "
                          "them are not saved, so that the file it points to is never overwritten.")
        .arg(path);
}

struct Int16Field {
    int offset;
    qint16 SettingsRecord::*field;
};

struct TextField {
    int offset;
    int width;
    QString SettingsRecord::*field;
};

struct RangeCheck {
    qint16 SettingsRecord::*field;
    qint16 min;
    qint16 max;
    qint16 replacement;
};

using R = SettingsRecord;

const Int16Field kInt16Fields[] = {
    {0, &R::currentLibrary},       {2, &R::reserved2},         {12, &R::browseSpeed},
    {270, &R::minimizeAfterPaste}, {272, &R::pasteMethod},     {274, &R::edgeTop},
    {276, &R::edgeBottom},         {278, &R::edgeLeft},        {280, &R::edgeRight},
    {282, &R::boldNames},          {284, &R::noReminder},      {286, &R::startMinimizedSet},
    {288, &R::startMinimized},     {290, &R::reserved290},     {292, &R::quickHelpOff},
    {294, &R::secondLibrary},      {296, &R::reserved296},     {370, &R::onTopExplained},
    {372, &R::pictureCounter},     {374, &R::activationKey},   {376, &R::reserved376},
    {378, &R::hideStripButtons},   {380, &R::fileClips},       {382, &R::currentPalette},
    {384, &R::minimizeToTray},     {386, &R::colouredColumns}, {388, &R::pasteMode},
    {390, &R::clipboardOrder},     {392, &R::editorLargeFont}, {394, &R::modemPort},
};

const TextField kTextFields[] = {
    {14, kDataFolderWidth, &R::dataFolder}, {298, kProgNameWidth, &R::progName1},
    {313, kProgNameWidth, &R::progName2},   {328, kProgNameWidth, &R::progName3},
    {343, kProgNameWidth, &R::progName4},   {358, kProgTypeWidth, &R::progType1},
    {361, kProgTypeWidth, &R::progType2},   {364, kProgTypeWidth, &R::progType3},
    {367, kProgTypeWidth, &R::progType4},
};

constexpr int kWindowTopOffset = 4;
constexpr int kWindowLeftOffset = 8;

const RangeCheck kRangeChecks[] = {
    {&R::browseSpeed, 0, 2, 1},      {&R::minimizeAfterPaste, 0, 1, 0}, {&R::pasteMethod, 0, 1, 0},
    {&R::edgeTop, 0, 1, 0},          {&R::edgeBottom, 0, 1, 0},         {&R::edgeLeft, 0, 1, 0},
    {&R::edgeRight, 0, 1, 0},        {&R::boldNames, 0, 1, 0},          {&R::noReminder, 0, 1, 0},
    {&R::startMinimized, 0, 1, 0},   {&R::reserved290, 3, 9, 5},        {&R::quickHelpOff, 0, 1, 0},
    {&R::onTopExplained, 0, 1, 0},   {&R::pictureCounter, 0, 100, 0},   {&R::activationKey, 1, 12, 1},
    {&R::hideStripButtons, 0, 1, 0}, {&R::fileClips, 0, 1, 0},          {&R::currentPalette, 0, 2, 0},
    {&R::colouredColumns, 0, 1, 0},  {&R::pasteMode, 0, 1, 0},          {&R::clipboardOrder, 0, 1, 0},
    {&R::editorLargeFont, 0, 1, 0},  {&R::modemPort, 0, 7, 0},
};

} // namespace

QByteArray SettingsRecord::toBytes() const
{
    QByteArray bytes(kSettingsSize, '\0');
    for (const auto &f : kInt16Fields)
        putInt16(bytes, f.offset, this->*f.field);
    putLong(bytes, kWindowTopOffset, windowTop);
    putLong(bytes, kWindowLeftOffset, windowLeft);
    for (const auto &f : kTextFields)
        bytes.replace(f.offset, f.width, StoreText::fixedField(this->*f.field, f.width));
    return bytes;
}

// The text of a fixed-width field: zero bytes at its end only come from a
// file cut short and end the text like padding; trailing spaces are padding.
static QString readTextField(QByteArray bytes)
{
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return StoreText::trimTrailingSpaces(StoreText::decode(bytes));
}

// A text as its field holds it once written and read again. Text read as
// windows-1252 grows when written as UTF-8 and is cut to the field, so
// without this a record would not read back as it was written.
static QString asStored(const QString &text, int width)
{
    return readTextField(StoreText::fixedField(text, width));
}

SettingsRecord SettingsRecord::fromBytes(const QByteArray &source)
{
    QByteArray bytes = source.left(kSettingsSize);
    bytes.append(kSettingsSize - bytes.size(), '\0');
    SettingsRecord record;
    for (const auto &f : kInt16Fields)
        record.*f.field = int16At(bytes, f.offset);
    record.windowTop = longAt(bytes, kWindowTopOffset);
    record.windowLeft = longAt(bytes, kWindowLeftOffset);
    for (const auto &f : kTextFields)
        record.*f.field = asStored(readTextField(bytes.mid(f.offset, f.width)), f.width);
    return record;
}

void SettingsRecord::applyRangeChecks()
{
    for (const auto &check : kRangeChecks) {
        qint16 &value = this->*check.field;
        if (value < check.min || value > check.max)
            value = check.replacement;
    }
}

void SettingsFile::load(QSize screenTwips)
{
    m_record = SettingsRecord();
    m_problem.clear();
    const QByteArray native = QFile::encodeName(m_path);
    struct stat status {
    };
    if (::lstat(native.constData(), &status) != 0) {
        // The first start: the defaults are written out.
        save();
    } else {
        // Only the record is read: whatever follows it, however large, is
        // never looked at.
        QFile file(m_path);
        const bool linked = S_ISLNK(status.st_mode);
        if (linked ? openOutsideFileForReading(file) : openStoreFileForReading(file)) {
            m_record = SettingsRecord::fromBytes(file.read(kSettingsSize));
            // A linked settings file is read but never written: the link's
            // target may be any file.
            if (linked)
                m_problem = settingsLinkedMessage(m_path);
        } else {
            // Unreadable (a permission or a folder under the name): running on
            // the defaults, the file stays as it is so that nothing is lost.
            m_problem = settingsUnreadableMessage(m_path);
        }
        file.close();
        save();
    }

    m_record.applyRangeChecks();

    // Only an absolute path names a folder: a relative one would depend on
    // the folder the program happens to be started from.
    if (!m_record.dataFolder.startsWith(QLatin1Char('/')) &&
        m_record.dataFolder != QLatin1String("Default Folder"))
        m_record.dataFolder = QStringLiteral("Default Folder");

    if (m_record.windowTop > screenTwips.height() - kWindowEdgeMarginTwips ||
        m_record.windowLeft > screenTwips.width() - kWindowEdgeMarginTwips) {
        m_record.windowTop = 0;
        m_record.windowLeft = 0;
        save();
    }
    m_record.windowTop = qMax(m_record.windowTop, 0);
    m_record.windowLeft = qMax(m_record.windowLeft, 0);
}

bool SettingsFile::save()
{
    if (!m_problem.isEmpty())
        return false;
    const QByteArray content = m_record.toBytes();
    // Unchanged and already private: nothing to write (start-up saves the
    // record it has just read, and a sync costs time on a real disk). One byte
    // more than the record is read to see that nothing follows it.
    const QByteArray existing = readWholeFile(m_path, kSettingsSize + 1);
    constexpr auto kOthers =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    if (content == existing && !(QFileInfo(m_path).permissions() & kOthers))
        return true;
    return replaceFileContent(m_path, content);
}

} // namespace rovan
