// DD library metadata: the bytes as the library's JSON document. What loads must save and load
// again to the same packages.
#include "fuzz/fuzzsupport.h"

#include "dd/ddlibrarymetadata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QList<DdLibraryRecord> records;
    // Starts at -1 so that an accepted load which never sets it fails the check below.
    int skipped = -1;
    QString error;
    if (!loadDdLibraryMetadata(fuzzBytes(data, size), &records, &skipped, &error)) {
        // A refusal must carry a message and leave no records.
        fuzzCheck(!error.isEmpty() && records.isEmpty(), "refusal without a message or with records");
        return 0;
    }
    fuzzCheck(error.isEmpty() && skipped >= 0, "accepted document with an error");

    QList<DdLibraryRecord> again;
    int skippedAgain = -1;
    fuzzCheck(loadDdLibraryMetadata(saveDdLibraryMetadata(records), &again, &skippedAgain, &error),
              "saved document does not load");
    // Saving must write only packages that load back: none skipped and the same count.
    fuzzCheck(skippedAgain == 0 && again.size() == records.size(), "saved packages lost on reload");
    // Compared by position, so the order of the packages must survive too.
    for (qsizetype i = 0; i < records.size(); ++i) {
        fuzzCheck(again.at(i).id == records.at(i).id, "package id changed on reload");
        fuzzCheck(again.at(i).archiveSize == records.at(i).archiveSize, "archive size changed on reload");
    }
    return 0;
}
