// The attachment list of a clip data file and its restore: every file it
// writes lies inside the temporary folder given to it (here a sandbox).
#include "FuzzSupport.h"

#include "paste/AttachmentRestore.h"
#include "store/ClipDataFile.h"

#include <QDir>
#include <QFileInfo>

using namespace rovan;

// The folder the seeds' attachment paths name; it stands for the system's
// temporary folder and is emptied after every input. In memory, since every
// restored file is synced.
static const QString kTempFolder = QStringLiteral("/dev/shm/rovan-fuzz-attachments");

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir().mkpath(kTempFolder);
    const QString path = fuzz::writeInput(QStringLiteral("Word.img"), data, size);
    const QString canonical = QFileInfo(kTempFolder).canonicalFilePath() + QLatin1Char('/');
    for (const Attachment &attachment : readAttachmentList(path)) {
        if (isSafeAttachmentPath(attachment.path, kTempFolder))
            fuzz::require(attachment.path.startsWith(canonical) ||
                              attachment.path.startsWith(kTempFolder + QLatin1Char('/')),
                          "accepted paths lie inside the folder");
    }
    restoreAttachments(path, kTempFolder);
    QDir(kTempFolder).removeRecursively();
    return 0;
}
