// options.cfg as the start-up reads it: the record, then the validation of every field.

#include "fuzz_support.h"
#include "model/options_record.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppState& s = fuzz::state();
    const QString path = fuzz::writeFile(QStringLiteral("options.cfg"), data, size);
    s.Options = OptionsRecord{};
    s.SettingsFile = {};
    const bool read = ReadSettingsFile(s);
    // A file that holds no whole record is said to be damaged and kept as it was.
    const QString kept = path + QStringLiteral(".damaged");
    fuzz::require(read == (size >= size_t(OptionsRecord::RecordSize)),
                  "a file of a whole record is read, a shorter one is not");
    fuzz::require(read == s.SettingsFile.damage.isEmpty(), "a file not read is reported");
    if (!read) {
        QFile f(kept);
        fuzz::require(f.open(QIODevice::ReadOnly) &&
                          f.readAll() ==
                              QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                      "a damaged settings file is kept byte for byte");
        f.close();
        QFile::remove(kept);
    }
    ValidateSamplingAndModels(s.Options);
    ValidateSettings(s.Options, [] {});
    // What the program writes back, it reads back the same.
    const QByteArray bytes = encodeOptions(s.Options);
    fuzz::require(bytes.size() == OptionsRecord::RecordSize, "the record is 1772 bytes");
    OptionsRecord again;
    decodeOptions(
        std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
        again);
    fuzz::require(encodeOptions(again) == bytes, "a written record reads back the same");
    return 0;
}
