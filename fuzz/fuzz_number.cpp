// The number reader and the display patterns: the input up to its first "|" is read as typed
// text, the rest (when any) is the pattern it is shown with.

#include "fuzz_support.h"
#include "platform/numeric.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype bar = bytes.indexOf('|');
    const QString text = QString::fromLatin1(bar < 0 ? bytes : bytes.left(bar));
    const QString pattern =
        bar < 0 ? QStringLiteral("##0.0") : QString::fromLatin1(bytes.mid(bar + 1).left(24));
    const double v = num::Val(text);
    fuzz::require(std::isfinite(v), "a read number is finite");
    (void)num::toInt16(v);
    (void)num::toInt32(v);
    (void)num::toInt16Clamped(v);
    (void)num::format(v, pattern);
    // A box's reading: a number that fits is read exactly; one past a double's reach is held at
    // the largest, never infinite.
    const auto exact = num::exactNumber(text);
    const auto held = num::heldNumber(text);
    fuzz::require(!held || std::isfinite(*held), "a held number is finite");
    fuzz::require(!exact || (held && *held == *exact), "a number that fits is held as read");
    // Shown to a tenth, the value reads back within half a tenth, at every magnitude the
    // decimal form holds exactly.
    if (std::fabs(v) < 1e15) {
        const double shown = num::Val(num::format(v, QStringLiteral("##0.0")));
        fuzz::require(std::fabs(shown - v) <= 0.05 + std::fabs(v) * 1e-15,
                      "a value shown to a tenth rounds to the nearest tenth");
    }
    return 0;
}
