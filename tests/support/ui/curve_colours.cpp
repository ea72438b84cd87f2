/*
 * Gives every colour row and line of the settings a distinct colour. It then reads back which
 * (row, line) pairs a picture or a recorded page draws, by looking each pixel or line colour up in
 * a map built from the settings as they are at call time. Page lines are sorted by the y of their
 * end against the report's plot band: lines within the band are curves, and lines above it are
 * legend samples.
 */
#include "support/ui/curve_colours.h"

#include "model/app_state.h"
#include "platform/palette.h"
#include "report/print_page.h"

#include <map>

namespace {

Rgb colourOf(int row, int line) {
    return Rgb(uint8_t(20 + 30 * row), uint8_t(10 + 22 * line), uint8_t(90 + 9 * row + line));
}

// The row and line of each colour, by its 0xRRGGBB.
std::map<uint32_t, RowLine> rowLineByColour(const AppState& s) {
    std::map<uint32_t, RowLine> byColour;
    // When two settings share a colour, the later row and line overwrite the earlier one in the
    // map.
    for (int row = 1; row <= 7; ++row)
        for (int line = 1; line <= 10; ++line)
            byColour[RgbFromRecord(s.Options.CurveColor(row, line)).rgb()] = {row, line};
    return byColour;
}

// The row and line of each of the page's lines in a curve colour that `where` accepts.
template <class Where>
std::set<RowLine> pageLines(const report::RecordingPage& page, const AppState& s, Where where) {
    const std::map<uint32_t, RowLine> byColour = rowLineByColour(s);
    std::set<RowLine> found;
    for (const report::PageItem& l : page.lines())
        if (where(l))
            if (const auto it = byColour.find(l.color.rgb()); it != byColour.end())
                found.insert(it->second);
    return found;
}

} // namespace

void ColoursOfTheirOwn(AppState& s) {
    for (int row = 1; row <= 7; ++row)
        for (int line = 1; line <= 10; ++line)
            s.Options.CurveColor(row, line) = RgbToRecord(colourOf(row, line));
}

std::set<RowLine> PictureCurveLines(const QImage& picture, const AppState& s) {
    const std::map<uint32_t, RowLine> byColour = rowLineByColour(s);
    // After conversion each scan line is a run of QRgb, and dropping the top byte leaves the
    // 0xRRGGBB that the map is keyed by.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    std::set<uint32_t> colours;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            colours.insert(row[x] & 0xffffffu);
    }
    std::set<RowLine> found;
    for (const auto& [colour, rowLine] : byColour)
        if (colours.count(colour))
            found.insert(rowLine);
    return found;
}

std::set<RowLine> PageCurveLines(const report::RecordingPage& page, const AppState& s) {
    // One unit of slack on each side keeps lines drawn on the plot's edges.
    const double top = s.Report.PrintGraphTop, bottom = top + s.Report.PrintGraphHeight;
    return pageLines(
        page, s, [&](const report::PageItem& l) { return l.y2 >= top - 1 && l.y2 <= bottom + 1; });
}

std::set<RowLine> PageLegendLines(const report::RecordingPage& page, const AppState& s) {
    const double top = s.Report.PrintGraphTop;
    return pageLines(page, s, [&](const report::PageItem& l) { return l.y2 < top - 1; });
}

std::set<RowLine> CurvesTheLegendLeavesOut(const report::RecordingPage& page, const AppState& s) {
    const std::set<RowLine> legend = PageLegendLines(page, s);
    std::set<RowLine> left;
    for (const RowLine& drawn : PageCurveLines(page, s))
        if (!legend.count(drawn))
            left.insert(drawn);
    return left;
}
