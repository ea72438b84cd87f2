/*
 * Turns a profile header's raw integers into the text the legend and read-outs show. Maxima are
 * divided by their stored scale before formatting, slot numbers become role names and paths lose
 * their folder. The battery and internal-temperature values become Readouts whose text and colours
 * come from the optional value and the alarm limits. A raw 0 gives no value, so its Readout keeps
 * its default blank text on black and white.
 */
#include "graph/legend_format.h"

#include "model/profile_store.h"
#include "platform/numeric.h"

#include <QDir>

namespace graph {

QString FormatMaxValue(int raw, bool temperature) {
    // Temperature maxima are stored in tenths, so a raw 1234 shows as 123.4; vibration maxima are
    // divided by VibrationUnitsPerG.
    return temperature ? num::format(raw / 10.0, QStringLiteral("##0.0"))
                       : num::format(raw / VibrationUnitsPerG, QStringLiteral("##0.00"));
}

QString FormatMaxTime(float seconds, int sampleTimeIdx) {
    // Codes 3 and up take the whole-second form and codes 0 to 2 keep one decimal.
    return num::format(seconds,
                       sampleTimeIdx > 2 ? QStringLiteral("####0") : QStringLiteral("####0.0"));
}

QString SetRoleName(int slot, bool simulationView) {
    if (simulationView && slot == 2)
        return QStringLiteral("Simulation");
    if (simulationView && slot == 3)
        return QStringLiteral("Original");
    static const char* const roles[] = {"Profile", "Cur Tavo", "Ref Tavo", "High T/P", "Low T/P",
                                        "Ref PCB", "Cur PCB",  "High T/P", "Low T/P"};
    // The table holds nine names, so slots 8 and 9 repeat the band names of 4 and 5. Slot 0, 10 or
    // any other number outside 1..9 gives an empty string instead of reading past the table.
    return slot >= 1 && slot <= 9 ? QString::fromLatin1(roles[slot - 1]) : QString();
}

QString SetFileName(const QString& slotFileName) {
    const QString path = QDir::fromNativeSeparators(slotFileName.trimmed());
    // lastIndexOf gives -1 when there is no slash, so mid(0) keeps the whole name; a blank name
    // stays empty after trimming.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString FormatFileTime(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss"));
}

namespace {
// White on light red for a value out of its limit, black on white otherwise.
void colourFor(Readout& r, bool alarm) {
    r.fore = alarm ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
    r.back = alarm ? Rgb(255, 0, 0) : Rgb(255, 255, 255);
}
} // namespace

std::optional<double> BatteryVolts(int milliVolt) {
    if (milliVolt == 0)
        return std::nullopt;
    return milliVolt / 1000.0;
}

std::optional<double> IntTempDegrees(int tempX10) {
    if (tempX10 == 0)
        return std::nullopt;
    return tempX10 / 10.0;
}

Readout BatteryReadout(int milliVolt) {
    // No reading: nothing to alarm about, whatever the profile before said.
    Readout r;
    if (const auto volts = BatteryVolts(milliVolt)) {
        r.text = num::format(*volts, QStringLiteral("0.00"));
        // The alarm test reads the raw millivolts, not the formatted volts: 3400 mV shows 3.40 in
        // white on red.
        colourFor(r, BatteryLow(milliVolt));
    }
    return r;
}

Readout IntTempReadout(int tempX10) {
    Readout r;
    if (const auto degrees = IntTempDegrees(tempX10)) {
        r.text = num::format(*degrees, QStringLiteral("##0.0"));
        colourFor(r, IntTempHigh(tempX10));
    }
    return r;
}

} // namespace graph
