// A measured-profile data file read into a set, as File Open reads it.

#include "fuzz_support.h"
#include "model/profile_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto set = std::make_unique<ProfileSet>();
    const QString path = fuzz::writeFile(QStringLiteral("input.qpx"), data, size);
    const DataFileResult r = ReadProfileDataFile(path, *set, 8);
    fuzz::require(r.recordsRead >= 0 && r.recordsRead <= 8, "at most eight records");
    fuzz::require(!r.ok || qint64(r.recordsRead) * ChannelRecord::RecordSize <= qint64(size),
                  "only whole records are read");
    return 0;
}
