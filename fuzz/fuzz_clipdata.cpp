// The clip data file: the paste reader's walk, the editor's text, the
// attachment list.
#include "FuzzSupport.h"

#include "store/ClipDataFile.h"

using namespace rovan;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::writeInput(QStringLiteral("Clip0.img"), data, size);

    ClipDataReader reader(path);
    // The count is multiplied in 64 bits so that a count near the qint32 maximum cannot overflow.
    // Ten records need 120 bytes, so a 100-byte file that claims ten is a finding.
    fuzz::require(qint64(reader.recordCount()) * 12 <= qint64(size), "record count fits the file");
    if (reader.isPlainText()) {
        fuzz::require(reader.plainText().size() <= qsizetype(size), "text fits the file");
    } else {
        for (qint32 i = 0; i < reader.recordCount(); ++i) {
            const ClipDataReader::Header header = reader.nextHeader();
            // Odd records are skipped and even ones read, so both the skip path and the read path
            // have to leave the reader at the next header.
            if (i % 2)
                reader.skipData(header);
            else
                fuzz::require(reader.readData(header).size() <= qsizetype(size), "record fits the file");
        }
    }
    // The readers that take the whole file then run over the same path.
    readAllRecords(path);
    fuzz::require(readTextForEditing(path).size() <= qsizetype(size), "edited text fits the file");
    readAttachmentList(path);
    return 0;
}
