// specs.cfg as the start-up reads it: ten records, each validated.

#include "fuzz_support.h"
#include "model/spec_record.h"

// Writes the input as the program folder's specs.cfg, reads it as start-up does, and builds the
// paste list from what was read, its result discarded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppState& s = fuzz::state();
    fuzz::writeFile(QStringLiteral("specs.cfg"), data, size);
    ReadSpecsFile(s);
    (void)PasteListItems(s.Specs);
    // Records are indexed 1..10, and both rules must hold for every record, whatever the file
    // held: short, long or garbled.
    for (int i = 1; i <= 10; ++i) {
        const SpecRecord& r = s.Specs[i];
        fuzz::require(r.DeltaTIdx >= 1 && r.DeltaTIdx <= 5, "a slope window of 1..5");
        fuzz::require(std::isfinite(r.MaxRisingLow) && std::isfinite(r.MaxRisingHigh) &&
                          std::isfinite(r.MaxFallingLow) && std::isfinite(r.MaxFallingHigh),
                      "finite slope limits");
    }
    return 0;
}
