// options.cfg as the start-up reads it: the record, then the validation of every field.

#include "fuzz_support.h"
#include "model/options_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppState& s = fuzz::state();
    fuzz::writeFile(QStringLiteral("options.cfg"), data, size);
    s.Options = OptionsRecord{};
    ReadSettingsFile(s);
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
