#include "report/report_sections.h"

#include "graph/curve_mapping.h"
#include "graph/graph_geometry.h"
#include "graph/legend_format.h"
#include "graph/zone_window.h"
#include "model/app_state.h"
#include "platform/numeric.h"
#include "platform/palette.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace report {

namespace {

constexpr Rgb Black(0, 0, 0);
constexpr Rgb Red(255, 0, 0);

QString fmt(double v, const char* pattern) {
    return num::format(v, QString::fromLatin1(pattern));
}

QString sensor(int c) {
    return QStringLiteral("S") + fmt(c, "0");
}

// A settings text at its full length; the zero bytes of a field never written print as blanks.
template <size_t N> QString fixed(const FixedText<N>& f) {
    QString t = f.text();
    t.replace(QChar(0), u' ');
    return t;
}

int tempChannelRows(const AppState& s) {
    return std::clamp<int>(s.PcbTempChannelCount, 0, 8);
}

// The stored PWI grid the panel shows, when one is.
const PwiResultRecord* shownPwiGrid(const AppState& s) {
    const int i = s.Analysis.Texts.ShownPwiRef;
    if (i < 0 || i >= int(s.Analysis.PwiResults.size()))
        return nullptr;
    const PwiResultRecord& r = s.Analysis.PwiResults[size_t(i)];
    return r.Stored ? &r : nullptr;
}

// Rows of the PWI table: the temperature channels of the model in use, as the panel shows them
// and the legend boxes tick them; a grid measured with more channels keeps them for a model
// that has them.
int pwiTableRows(const AppState& s) {
    return tempChannelRows(s);
}

// The four sides of a table frame plus its dividers, as the analysis tables draw them.
void drawTableFrame(PrintPage& p, double top, double rule, double bottom, double right,
                    std::initializer_list<double> dividers) {
    p.DrawStyle = DrawSolid;
    p.DrawWidth = 2;
    const double h = bottom - top;
    p.lineStep(50, top, right - 50, 0);
    p.lineStep(50, rule, right - 50, 0);
    p.lineStep(50, bottom, right - 50, 0);
    p.lineStep(50, top, 0, h);
    for (double x : dividers)
        p.lineStep(x - 50, top, 0, h);
    p.lineStep(right, top, 0, h);
}

// Whether a box of the Temp Zone view holds a limit other than 0 (the upper box of "Caldro",
// which the view hides, aside).
bool zoneBoxesHoldAWindow(const AnalysisTexts& a) {
    for (size_t k = 0; k < a.TempA.size(); ++k)
        if (num::Val(a.TempA[k]) != 0 || (k != 3 && num::Val(a.TempB[k]) != 0))
            return true;
    return false;
}

void underlinedHeading(PrintPage& p, const QString& title) {
    p.setFontUnderline(true);
    p.tab(25).println(title);
    p.setFontUnderline(false);
}

// Graph box of the page and its view window.
struct Box {
    double T = 0, H = 0, W = 0;
    double tStart = 0, tEnd = 0, vMin = 0, vMax = 0;
    bool timeOk() const { return tEnd > tStart; }
    bool tempOk() const { return vMax > vMin; }
    double xOfTime(double t) const {
        return W * 40 / 1040 + (t - tStart) / (1.1 * (tEnd - tStart)) * W * 1000 / 1040;
    }
    double yOfTemp(double v) const {
        return T + (vMin + 1.1 * (vMax - vMin) - v) / (vMax - vMin) * H * (40.0 / 44) * 1000 / 1060;
    }
    double gridY(int i, int n) const { return T + (1000 - 1000.0 * i / n) * H / 1060; }
    double divisionX(int k) const { return (1000.0 * k / 44 + 40) * W / 1040; }
};

Box boxOf(const AppState& s) {
    Box b;
    b.T = s.Report.PrintGraphTop;
    b.H = s.Report.PrintGraphHeight;
    b.W = s.Report.PrintGraphWidth;
    b.tStart = s.Graph.ViewTimeStart;
    b.tEnd = s.Graph.ViewTimeEnd;
    b.vMin = s.Graph.ViewTempMin;
    b.vMax = s.Graph.ViewTempMax;
    return b;
}

// Divisions of the temperature grid and divisions per major line; the frame's own pair when
// no graph has been drawn yet.
std::pair<int, int> gridDivisions(const AppState& s) {
    const int n = s.Graph.TempGridDivisions;
    const int m = s.Graph.TempGridMajorEvery;
    if (n > 0 && m > 0 && n % m == 0 && n > m)
        return {n, m};
    return {55, 5};
}

// The curve line is shown and its legend box says the profile uses it.
bool lineShown(const AppState& s, int row, int line) {
    if (line < 1 || line > 10 || row < 1 || row > 7)
        return false;
    return s.Options.CurveShow(row, line) != 0 && !s.Graph.Readouts.LegendGreyed[size_t(line - 1)];
}

bool channelInMask(const QString& mask, int channel) {
    return channel >= 1 && channel <= mask.size() && mask[channel - 1] == u'1';
}

// Sample s (0-based) of a channel, or "no sample" outside the record.
int sampleAt(const AppState& s, int slot, int channel, long s0) {
    const long i = s0 + 1;
    if (i < 1 || i > SamplesPerChannel)
        return SampleNone;
    return s.Store.at(slot, channel).Samples[i];
}

// The picture holds a record of its curves: a whole-profile or view frame drew it. (A live frame's
// curves are drawn by the run sample by sample; the page then draws the active set itself.)
bool screenRecorded(const AppState& s) {
    const auto f = s.Graph.Drawn.frame;
    return f == DrawnPicture::Frame::Whole || f == DrawnPicture::Frame::View;
}

// First and last sample of the printed window for an offset; false when the window holds no
// span to divide by.
bool sampleWindow(const AppState& s, double dt, int offset, long& first, long& last) {
    const auto& g = s.Graph;
    if (dt <= 0 || !(g.ViewTimeEnd > g.ViewTimeStart) || !(g.ViewTempMax > g.ViewTempMin))
        return false;
    first = std::min<long>(32767, long(std::floor(g.ViewTimeStart / dt)) + offset);
    last = std::min<long>(
        32767, long(std::floor((g.ViewTimeStart + (g.ViewTimeEnd - g.ViewTimeStart) * 1.1) / dt)) +
                   offset);
    return last > first;
}

// The curve line (1..10) the page draws channel ch of the active set on, or 0 when it draws
// none; acceleration says whether it is a vibration curve.
int activeSetLine(const AppState& s, int ch, bool& acceleration) {
    const OptionsRecord& o = s.Options;
    const int temps = std::clamp<int>(s.PcbTempChannelCount, 0, 8);
    const int channels = std::clamp<int>(s.PcbChannelCount, 0, 8);
    acceleration = HasVibration(o.PcbModel) && ch > temps;
    const int line = acceleration ? ch + 10 - channels : ch;
    const int row = CurveRowOfSlot(s.ActiveSlot + 1);
    return channelInMask(o.ChannelMask.text(), ch) && lineShown(s, row, line) ? line : 0;
}

// Channels of a shown set by the data model: how many, how many measure temperature, and the
// mask; false for a model the page draws no curves of.
bool dataModelPlan(int model, int& channels, int& temps, QString& mask) {
    if (!IsKnownDeviceModel(model))
        return false;
    const ProfileChannels c = ModelChannels(model, DeviceModelTable(model).channelCount);
    channels = c.channelCount;
    temps = c.tempChannelCount;
    mask = c.mask;
    return true;
}

// The curve line of channel c of a shown set drawn in colour row `row`, or 0 when the page draws
// none; vibration says whether it is a vibration curve.
int shownSetLine(const AppState& s, const QString& mask, int channels, int temps, int row, int c,
                 bool& vibration) {
    vibration = HasVibration(s.DataModel) && c > temps;
    // The data model's own channel count puts its vibration channels on lines 9 and 10.
    const int line = vibration ? c + 10 - channels : c;
    return channelInMask(mask, c) && lineShown(s, row, line) ? line : 0;
}

// Whether the page draws a vibration curve: only then does it carry the acceleration scale.
bool printsVibration(const AppState& s) {
    long first = 0, last = 0;
    // The page draws the curves the screen drew: the scale belongs to those. A zoomed window
    // draws the vibration lines (X-v, Z-v) on its temperature mapping, beside its own g scale.
    if (screenRecorded(s)) {
        for (const DrawnCurve& c : s.Graph.Drawn.curves)
            if ((c.acceleration || c.line >= 9) && c.slot >= 1 && c.slot <= 9 && c.line <= 10 &&
                c.row >= 1 && c.row <= 7 && lineShown(s, c.row, c.line) &&
                sampleWindow(s, c.interval, c.offset, first, last))
                return true;
        return false;
    }
    const double dt = s.sampleInterval(s.Options.SampleTimeIdx);
    const int active = s.ActiveSlot + 1;
    if (active >= 1 && active <= 9 && !s.SlotFileName[active].isEmpty() &&
        sampleWindow(s, dt, s.Graph.StartSampleOffset, first, last))
        for (int ch = 1; ch <= std::clamp<int>(s.PcbChannelCount, 0, 8); ++ch) {
            bool acceleration = false;
            if (activeSetLine(s, ch, acceleration) != 0 && acceleration)
                return true;
        }
    int channels = 0, temps = 0;
    QString mask;
    if (!dataModelPlan(s.DataModel, channels, temps, mask))
        return false;
    const double setDt = s.sampleInterval(s.Store.at(1, 1).SampleTimeIdx);
    for (int slot = 1; slot <= 9; ++slot) {
        if (s.SlotFileName[slot].isEmpty() || s.ShownSlotMask.mid(slot - 1, 1) != u"1" ||
            !sampleWindow(s, setDt, s.Graph.SlotStartOffset[slot], first, last))
            continue;
        for (int c = 1; c <= channels; ++c) {
            bool vibration = false;
            if (shownSetLine(s, mask, channels, temps, CurveRowOfSlot(slot), c, vibration) != 0 &&
                vibration)
                return true;
        }
    }
    return false;
}

} // namespace

TavoPanelTexts TavoPanelTextsOf(const AppState& s) {
    const TavoLabels& l = s.Tavo.Labels;
    // A verdict's colour follows from its text, as on the panel.
    auto verdictColour = [](const QString& v) {
        return v == u"OK" ? QBColor(9) : v == u"NG" ? QBColor(12) : Black;
    };
    TavoPanelTexts t;
    t.FileName = l.lblTavoFileName;
    t.OkNg = l.lblTavoOKNG;
    for (size_t i = 0; i < t.OkNg.size(); ++i)
        t.OkNgColor[i] = verdictColour(t.OkNg[i]);
    t.TotalOkNg = l.lblTavoTotalOKNG;
    t.TotalOkNgColor = verdictColour(t.TotalOkNg);
    const JudgeChecks& j = s.Report.Window.Judge;
    t.RefGraph = j.chkRefGraph;
    t.TargetGraph = j.chkTargetGraph;
    t.TolGraph = j.chkTolGraph;
    t.RefPcb = j.chkRefPCB;
    t.TargetPcb = j.chkTargetPCB;
    t.TolPcb = j.chkTolPCB;
    return t;
}

int CurveRowOfSlot(int slot) {
    if (slot == 8)
        return 4;
    if (slot == 9)
        return 5;
    return slot;
}

void ApplyPrintLineStyle(PrintPage& p, OptionsRecord& o, int line) {
    int16_t& style = o.PrintLineStyle[line];
    if (style > 5)
        style = 0;
    static const int widths[] = {1, 2, 3, 1, 4, 5};
    if (style < 0) {
        p.DrawStyle = DrawSolid;
        return;
    }
    p.DrawStyle = style == 3 ? DrawDotted : DrawSolid;
    p.DrawWidth = widths[style];
}

// ---------------------------------------------------------------------------------------------
// Page, header and footer

void PrintPageSetUp(PrintPage& p) {
    p.ColorMode = 2;
    p.setFontSize(20);
    p.setFontUnderline(true);
    p.setFontBold(true);
    p.CurrentX = 0;
    p.ForeColor = Black;
    p.DrawMode = 13;
    p.ScaleLeft = -300;
    // A fresh page's pen, so the zone table's frames do not depend on an earlier print.
    p.DrawStyle = DrawSolid;
    p.DrawWidth = 1;
}

void PrintRuroderUeport(PrintPage& p, AppState& s, const TavoPanelTexts& tavo) {
    PrintPageHead(p, s, tavo);
    PrintPageGraph(p, s, tavo);
}

void PrintPageHead(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo) {
    PrintPageSetUp(p);
    p.endLine();
    p.endLine();
    p.tab(18).println(QStringLiteral("Temperature Profile"));
    p.ForeColor = Black;
    p.setFontSize(10);
    p.setFontUnderline(false);
    p.setFontBold(false);
    p.endLine();

    PageFrame frame;
    frame.top = p.CurrentY - 100;
    frame.left = 0;
    PrintHeaderBlock(p, s, frame);
    PrintZoneSettingTable(p, s);
    switch (s.Report.Window.View) {
    case GraphView::TimeAnalysis:
        PrintTimeAnalysisSection(p, s, tavo, frame);
        break;
    case GraphView::TempZone:
        PrintZoneAnalysisSection(p, s, tavo, frame);
        break;
    case GraphView::TavoPwi:
        PrintTavoPwiSection(p, s, tavo, frame);
        break;
    case GraphView::FullTavo:
        PrintFullTavoSection(p, s, tavo, frame);
        break;
    case GraphView::Simulation:
        break;
    }
}

void PrintPageGraph(PrintPage& p, AppState& s, const TavoPanelTexts& tavo) {
    PrintGraphLegend(p, s, tavo);
    PrintGraphAxes(p, s);
    PrintZoneMarks(p, s);
    PrintGraphScales(p, s);
    PrintActiveSetCurves(p, s);
    PrintCursorLines(p, s);
    PrintZoneLimitLines(p, s);
    PrintDotGrid(p, s);
    PrintFooter(p, s, s.clock.now());
}

void PrintHeaderBlock(PrintPage& p, const AppState& s, PageFrame& frame) {
    const OptionsRecord& o = s.Options;
    const GraphWindowTexts& w = s.Report.Window;
    p.tab(2).text(QStringLiteral("Checked at ")).println(w.FileTime);

    // The name behind the last folder separator that is not the caption's final character.
    const QString& path = w.FileName;
    if (!path.isEmpty()) {
        const qsizetype L = path.size();
        QString name = path;
        for (qsizetype i = 1; i < L; ++i) {
            const QChar c = path[L - i - 1];
            if (c == u'\\' || c == u'/') {
                name = path.right(i);
                break;
            }
        }
        p.tab(2).text(QStringLiteral("File Name(Graph): ")).println(name);
    }

    p.tab(2).text(QStringLiteral("Customer: ")).text(fixed(o.Customer));
    p.tab(38).text(QStringLiteral("Job No: ")).text(fixed(o.JobNo));
    p.tab(75).text(QStringLiteral("Batch No: ")).text(fixed(o.BatchNo));
    p.tab(109);
    frame.right = p.CurrentX;
    p.endLine();

    // The logger's readings as the status line shows them, judged by their values; a reading
    // the status line leaves blank (a profile no checker's header speaks for) is neither printed
    // nor judged.
    const GraphReadouts& shown = s.Graph.Readouts;
    auto reading = [&p](const QString& text, const QString& unit, bool alarm) {
        if (text.trimmed().isEmpty())
            return;
        p.text(text).text(unit).text(alarm ? QStringLiteral("(NG)") : QStringLiteral("(OK)"));
    };
    p.tab(2).text(QStringLiteral("Internal Temp: "));
    reading(shown.IntTemp, QStringLiteral(" 'C "), graph::IntTempHigh(s.ProfileMaxIntTemp));
    p.tab(38).text(QStringLiteral("Battery Voltage: "));
    reading(shown.Battery, QStringLiteral(" V "), graph::BatteryLow(s.ProfileBatteryMv));
    p.tab(75).text(QStringLiteral("Solder Type: ")).println(fixed(o.SolderType));

    // The channels the window shows: those of the profile shown, by the channels it is drawn
    // with (the checker's settings may name others, programmed since), less the lines the
    // legend hides or greys.
    p.tab(2).text(QStringLiteral("Channels: "));
    const QString mask = s.DataChannelMask.isEmpty() ? o.ChannelMask.text() : s.DataChannelMask;
    for (int i = 1; i <= 8; ++i)
        if (channelInMask(mask, i) && lineShown(s, 1, i))
            p.text(sensor(i) + u' ');
    p.tab(38).text(QStringLiteral("Sample Time: "));
    p.text(PlainNumber(s.sampleInterval(o.SampleTimeIdx))).text(QStringLiteral("sec"));
    p.tab(75)
        .text(QStringLiteral("Total Samples: "))
        .text(PlainNumber(s.sampleCount(o.SampleCountIdx)));
    p.endLine();
    p.endLine();
}

void PrintFooter(PrintPage& p, const AppState& s, const QDateTime& now) {
    p.ForeColor = Black;
    p.CurrentY = p.ScaleHeight() - 900;
    // From the left, so the marks drawn last never push the footer a line down.
    p.CurrentX = 0;
    p.setFontSize(15);
    p.setFontBold(true);
    p.tab(10).text(QStringLiteral("VORDANEX"));
    if (const QString model = DeviceModelName(s.Options.PcbModel); !model.isEmpty())
        p.tab(32).text(model);
    p.setFontSize(10);
    p.setFontBold(false);
    p.tab(75).text(QStringLiteral("Printed at "));
    p.println(now.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss")));
}

// ---------------------------------------------------------------------------------------------
// Zone-setting table

namespace {

struct ZoneBlockFrame {
    double top = 0, labelLeft = 0, labelRight = 0, rowTop = 0, bottom = 0;
};

void drawZoneFrame(PrintPage& p, const ZoneBlockFrame& f) {
    const double h = f.bottom - f.top;
    p.lineStep(50, f.top, f.labelRight - 50, 0);
    p.lineStep(50, f.rowTop, f.labelRight - 50, 0);
    p.lineStep(50, f.bottom, f.labelRight - 50, 0);
    p.lineStep(50, f.top, 0, h);
    p.lineStep(f.labelLeft - 50, f.top, 0, h);
    p.lineStep(f.labelRight, f.top, 0, h);
}

// Labels of zones first..last of a block at columns 10, 15, ...; leaves the label line open.
void zoneLabels(PrintPage& p, int first, int last, ZoneBlockFrame& f) {
    f.top = p.CurrentY - 100;
    p.tab(10);
    f.labelLeft = p.CurrentX;
    for (int z = first; z <= last; ++z) {
        p.text(QStringLiteral("Z") + fmt(z, "#0"));
        p.tab(5 * (z - first + 1) + 10);
    }
    f.labelRight = p.CurrentX;
}

template <class Value>
void zoneRow(PrintPage& p, const QString& name, int first, int last, Value v) {
    p.tab(2).text(name);
    for (int z = first; z <= last; ++z)
        p.tab(5 * (z - first + 1) + 5).text(fmt(v(z), "##0"));
}

} // namespace

void PrintZoneSettingTable(PrintPage& p, const AppState& s) {
    const OptionsRecord& o = s.Options;
    const int n = std::clamp<int>(o.ZoneCountMinus1 + 1, 1, 24);
    auto upper = [&](int z) { return double(o.ZoneUpperTemp[z]); };
    auto lower = [&](int z) { return double(o.ZoneLowerTemp[z]); };
    auto length = [&](int z) { return double(o.ZoneLength[z]); };

    underlinedHeading(p, QStringLiteral("Zone Setting Temperature"));
    p.endLine();

    ZoneBlockFrame f;
    const int last1 = std::min(n, 12);
    zoneLabels(p, 1, last1, f);
    p.tab(72).text(QStringLiteral("Machine No : ")).println(fixed(o.MachineNo));
    p.tab(72).text(QStringLiteral("Line Speed : ")).text(fmt(o.LineSpeed, "##0"));
    p.println(QStringLiteral(" cm/min"));
    f.rowTop = p.CurrentY - 100;
    zoneRow(p, QStringLiteral("Upper"), 1, last1, upper);
    p.tab(72).text(QStringLiteral("Line Length : ")).text(PlainNumber(o.LineLength));
    p.println(QStringLiteral(" mm"));
    zoneRow(p, QStringLiteral("Lower"), 1, last1, lower);
    p.tab(72)
        .text(QStringLiteral("Start Temp : "))
        .text(fmt(num::Val(s.Report.Window.StartTemp), "##0"));
    p.println(QStringLiteral(" 'C"));
    zoneRow(p, QStringLiteral("Length"), 1, last1, length);
    p.tab(72).text(QStringLiteral("Solder Paste : ")).println(s.Report.Window.SolderPaste);
    f.bottom = p.CurrentY;
    drawZoneFrame(p, f);

    if (n < 13)
        return;
    p.endLine();
    zoneLabels(p, 13, n, f);
    p.endLine();
    p.endLine();
    f.rowTop = p.CurrentY - 100;
    zoneRow(p, QStringLiteral("TOP"), 13, n, upper);
    p.endLine();
    zoneRow(p, QStringLiteral("BOT"), 13, n, lower);
    p.endLine();
    zoneRow(p, QStringLiteral("Length"), 13, n, length);
    p.endLine();
    f.bottom = p.CurrentY;
    drawZoneFrame(p, f);
}

// ---------------------------------------------------------------------------------------------
// Analysis sections

namespace {

// The Tavo panel's largest PWI with its verdict, then the paste's limit. A figure that was not
// worked out prints nothing, neither its unit nor a verdict, as the panel shows nothing.
void maxPwiFigure(PrintPage& p, const AppState& s) {
    const AnalysisTexts& a = s.Analysis.Texts;
    if (!a.TavoMaxPwi.trimmed().isEmpty()) {
        p.ForeColor = a.TavoMaxPwiColor;
        p.text(a.TavoMaxPwi)
            .text(QStringLiteral(" % "))
            .text(a.TavoPwiOkNg)
            .text(QStringLiteral(" "));
        p.ForeColor = Black;
    }
    // A paste without limits has no PWI limit either.
    if (!NoLimitsStatement(s).isEmpty())
        return;
    const int paste = std::clamp<int>(s.Options.SolderPasteIdx, 0, 9) + 1;
    p.text(QStringLiteral("(") + fmt(s.Specs[paste].MaxPwi, "#0") + QStringLiteral(" %)"));
}

QString range(const QString& low, const QString& high, const QString& unit = {}) {
    return low + QStringLiteral("~") + high + unit;
}

// A reading with its unit, or nothing when there is no reading.
QString withUnit(const QString& value, const QString& unit) {
    return value.trimmed().isEmpty() ? QString() : value + unit;
}

} // namespace

void PrintPwiSummaryLine(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo) {
    p.text(QStringLiteral(" Max PWI : "));
    maxPwiFigure(p, s);
    p.text(QStringLiteral("  Graph OK/NG : "));
    p.ForeColor = tavo.TotalOkNgColor;
    p.text(tavo.TotalOkNg);
    p.ForeColor = Black;
    p.endLine();
}

void ClosePageFrame(PrintPage& p, const PageFrame& frame) {
    const double y = num::roundHalfEven(p.CurrentY);
    p.lineStep(frame.left, frame.top, frame.right - frame.left, 0);
    p.lineStep(frame.left, y, frame.right - frame.left, 0);
    p.lineStep(frame.left, frame.top, 0, y - frame.top);
    p.lineStep(frame.right, frame.top, 0, y - frame.top);
}

void PrintTimeAnalysisSection(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo,
                              const PageFrame& frame) {
    const GraphReadouts& r = s.Graph.Readouts;
    const QString sec = QStringLiteral(" sec");
    p.endLine();
    underlinedHeading(p, QStringLiteral("Time Analysis"));
    p.endLine();

    const double top = p.CurrentY - 100;
    p.tab(6);
    const double x6 = p.CurrentX;
    p.text(QStringLiteral("Max'C")).tab(13).text(QStringLiteral("at-sec")).tab(20);
    const double x20 = p.CurrentX;
    for (int k = 1; k <= 6; ++k)
        p.tab(20 + 6 * (k - 1)).text(QStringLiteral("t%1-'C").arg(k));
    p.tab(56);
    const double x56 = p.CurrentX;
    for (int k = 1; k <= 5; ++k)
        p.tab(56 + 6 * (k - 1)).text(QStringLiteral("/t%1-%2").arg(k + 1).arg(k));
    p.tab(86);
    const double x86 = p.CurrentX;
    // A cursor not placed lists its name alone, without a unit for a time it does not have.
    p.tab(87).text(QStringLiteral("t1: ")).println(withUnit(r.CursorTime[0], sec));
    p.tab(87).text(QStringLiteral("t2: ")).println(withUnit(r.CursorTime[1], sec));

    const double rowTop = p.CurrentY - 100;
    for (int c = 1; c <= tempChannelRows(s); ++c) {
        const size_t i = size_t(c - 1);
        p.tab(2).text(sensor(c));
        p.tab(6).text(r.MaxTemp[i]);
        p.tab(13).text(r.MaxSec[i]);
        for (int k = 0; k < 6; ++k)
            p.tab(20 + 6 * k).text(r.CursorTemp[size_t(k)][i]);
        for (int k = 0; k < 5; ++k)
            p.tab(56 + 6 * k).text(r.CursorSlope[size_t(k)][i]);
        if (c <= 4)
            p.tab(87)
                .text(QStringLiteral("t%1: ").arg(c + 2))
                .text(withUnit(r.CursorTime[size_t(c + 1)], sec));
        p.endLine();
    }
    const double bottom = p.CurrentY;
    drawTableFrame(p, top, rowTop, bottom, x86, {x6, x20, x56});
    p.endLine();

    if (HasVibration(s.Options.PcbModel)) {
        p.tab(2)
            .text(QStringLiteral("X-v"))
            .tab(6)
            .text(withUnit(r.MaxTemp[8], QStringLiteral("g")))
            .tab(13)
            .println(r.MaxSec[8]);
        p.tab(2)
            .text(QStringLiteral("Z-v"))
            .tab(6)
            .text(withUnit(r.MaxTemp[9], QStringLiteral("g")))
            .tab(13)
            .text(r.MaxSec[9]);
    }
    for (int k = 1; k <= 5; ++k)
        p.tab(28 + 14 * (k - 1))
            .text(QStringLiteral("t%1-%2: ").arg(k + 1).arg(k))
            .text(r.CursorSpan[size_t(k - 1)]);
    p.endLine();
    p.endLine();
    PrintPwiSummaryLine(p, s, tavo);
    ClosePageFrame(p, frame);
}

void PrintZoneAnalysisSection(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo,
                              const PageFrame& frame) {
    const AnalysisTexts& a = s.Analysis.Texts;
    const QString unit = QStringLiteral(" 'C");
    const QString perSec = QStringLiteral("'C/sec");
    p.endLine();
    underlinedHeading(p, QStringLiteral("Temperature Zone Analysis"));
    p.endLine();

    const double top = p.CurrentY - 100;
    p.tab(6);
    const double x6 = p.CurrentX;
    p.text(QStringLiteral("Temp Rising")).tab(20).text(QStringLiteral("Preheat1"));
    p.tab(34).text(QStringLiteral("Preheat2")).tab(48).text(QStringLiteral("Caldro"));
    p.tab(62).text(QStringLiteral("Cooling")).tab(76);
    const double x76 = p.CurrentX;
    p.text(QStringLiteral("MaxR"))
        .tab(84)
        .text(QStringLiteral("MaxF"))
        .tab(92)
        .text(QStringLiteral("PeakT"));
    p.tab(104);
    const double x104 = p.CurrentX;
    p.endLine();

    // A paste without limits (a fresh installation's) has no windows to print: the row of its
    // limits says so instead, as the Temp Zone and PWI panels say it. A window typed into the
    // view's boxes is the view's own, which its table was worked out for: the row names it.
    const QString none = zoneBoxesHoldAWindow(a) ? QString() : NoLimitsStatement(s);
    if (none.isEmpty()) {
        p.tab(6).text(range(a.TempA[0], a.TempB[0], unit));
        p.tab(20).text(range(a.TempA[1], a.TempB[1], unit));
        p.tab(34).text(range(a.TempA[2], a.TempB[2], unit));
        p.tab(48).text(range(a.TempA[3], QString(), unit));
        p.tab(62).text(range(a.TempA[4], a.TempB[4], unit));
    } else {
        p.tab(6).text(none);
    }
    p.tab(76).text(QStringLiteral("Slope")).tab(84).text(QStringLiteral("Slope"));
    if (none.isEmpty())
        p.tab(92).text(range(a.TempA[5], a.TempB[5], unit));
    p.endLine();

    for (int k = 0; k < 5; ++k)
        p.tab(6 + 14 * k).text(QStringLiteral("sec")).tab(13 + 14 * k).text(perSec);
    p.tab(76).text(perSec).tab(84).text(perSec).tab(92).text(QStringLiteral("'C"));
    p.endLine();
    p.endLine();

    const double rowTop = p.CurrentY - 100;
    for (int c = 1; c <= tempChannelRows(s); ++c) {
        const size_t i = size_t(c - 1);
        p.tab(2).text(sensor(c));
        for (int k = 0; k < 5; ++k) {
            p.tab(6 + 14 * k).text(a.ZoneSec[size_t(k)][i]);
            p.tab(13 + 14 * k).text(a.ZoneSlope[size_t(k)][i]);
        }
        p.tab(76).text(a.MaxRise[i]).tab(84).text(a.MaxFall[i]).tab(92).text(a.PeakT[i]);
        p.endLine();
    }
    const double bottom = p.CurrentY;
    drawTableFrame(p, top, rowTop, bottom, x104, {x6, x76});
    p.endLine();
    p.endLine();
    PrintPwiSummaryLine(p, s, tavo);
    ClosePageFrame(p, frame);
}

void PrintPwiTable(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo, bool judgement) {
    const AnalysisTexts& a = s.Analysis.Texts;
    const QString unit = QStringLiteral(" 'C");
    // The five printed statistics: PWI grid item, column of the value, column of the PWI.
    struct Stat {
        int item, valueCol, pwiCol;
    };
    static const Stat stats[] = {{PwiItemT2, 6, 12},
                                 {PwiItemT4, 20, 26},
                                 {PwiItemMaxRise, 34, 40},
                                 {PwiItemMaxFall, 48, 54},
                                 {PwiItemPeak, 62, 68}};

    const double top = p.CurrentY - 100;
    p.tab(6);
    const double x6 = p.CurrentX;
    p.text(QStringLiteral("Preheat")).tab(20).text(QStringLiteral("Caldro"));
    p.tab(34).text(QStringLiteral("Max Rise")).tab(48).text(QStringLiteral("Max Fall"));
    p.tab(62).text(QStringLiteral("Peak Temp")).tab(76);
    if (judgement)
        p.text(QStringLiteral("Graph")).tab(90);
    const double right = p.CurrentX;
    p.endLine();

    // Without limits the row of ranges below the table says so instead.
    const QString none = NoLimitsStatement(s);
    // The paste's windows the PWI is judged against, as the PWI panel shows them.
    if (none.isEmpty()) {
        p.tab(6).text(range(a.PwiTempA[1], a.PwiTempB[1], unit));
        p.tab(20).text(range(a.PwiTempA[3], QString(), unit));
    }
    p.tab(34).text(QStringLiteral("Slope")).tab(48).text(QStringLiteral("Slope"));
    if (none.isEmpty())
        p.tab(62).text(range(a.PwiTempA[5], a.PwiTempB[5], unit));
    if (judgement)
        p.tab(76).text(QStringLiteral("OK/NG"));
    p.endLine();

    p.tab(6).text(QStringLiteral("sec")).tab(12).text(QStringLiteral("%"));
    p.tab(20).text(QStringLiteral("sec")).tab(26).text(QStringLiteral("%"));
    p.tab(34).text(QStringLiteral("'C/s")).tab(40).text(QStringLiteral("%"));
    p.tab(48).text(QStringLiteral("'C/s")).tab(54).text(QStringLiteral("%"));
    p.tab(62).text(QStringLiteral("'C")).tab(68).text(QStringLiteral("%")).tab(76);
    p.endLine();
    p.endLine();

    const double rule = p.CurrentY - 100;
    for (int c = 1; c <= pwiTableRows(s); ++c) {
        const size_t i = size_t(c - 1);
        p.tab(2).text(sensor(c));
        for (const Stat& st : stats) {
            const size_t item = size_t(st.item - 1);
            p.tab(st.valueCol).text(a.PwiValue[item][i]);
            p.ForeColor = a.PwiColor[item][i];
            p.tab(st.pwiCol).text(a.Pwi[item][i]);
            p.ForeColor = Black;
        }
        if (judgement) {
            p.ForeColor = tavo.OkNgColor[i];
            p.tab(76).println(tavo.OkNg[i]);
            p.ForeColor = Black;
        }
    }
    p.tab(2).text(QStringLiteral("r"));
    if (none.isEmpty()) {
        p.tab(6).text(range(a.TimeLengthA[1], a.TimeLengthB[1]));
        p.tab(20).text(range(a.TimeLengthA[3], a.TimeLengthB[3]));
        p.tab(34).text(range(a.MaxRiseLow, a.MaxRiseHigh));
        p.tab(48).text(range(a.MaxFallLow, a.MaxFallHigh));
        p.tab(62).text(range(a.PeakTLow, a.PeakTHigh));
    } else {
        p.tab(6).text(none);
    }
    p.endLine();
    const double bottom = p.CurrentY;
    drawTableFrame(p, top, rule, bottom, right, {x6});
}

namespace {

// The file whose PWI the panel shows: the file the grid shown was measured from; without a
// stored grid, the Ref PCB file, else the predicted or loaded Cur PCB.
QString shownPwiFile(const AppState& s, const TavoPanelTexts& tavo) {
    if (const PwiResultRecord* grid = shownPwiGrid(s); grid && !grid->SourceName.isEmpty())
        return grid->SourceName;
    if (s.Analysis.Texts.ShownPwiRef == 0)
        return tavo.FileName[0];
    return tavo.FileName[3].isEmpty() ? tavo.FileName[4] : tavo.FileName[3];
}

void accelerationLines(PrintPage& p, const AppState& s, const QString& afterG) {
    if (!HasVibration(s.Options.PcbModel))
        return;
    const GraphReadouts& r = s.Graph.Readouts;
    for (int k : {8, 9}) {
        p.tab(2).text(k == 8 ? QStringLiteral("X-v : ") : QStringLiteral("Z-v : "));
        p.text(withUnit(r.MaxTemp[size_t(k)], afterG))
            .println(withUnit(r.MaxSec[size_t(k)], QStringLiteral(" sec")));
    }
}

} // namespace

void PrintTavoPwiSection(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo,
                         const PageFrame& frame) {
    const AnalysisTexts& a = s.Analysis.Texts;
    p.endLine();
    underlinedHeading(p, QStringLiteral("Tavo PWI"));
    p.endLine();
    PrintPwiTable(p, s, tavo, false);
    p.tab(2).text(a.ShownPwiRef == 0 ? QStringLiteral("Ref PCB File Name(PWI) : ")
                                     : QStringLiteral("Cur PCB File Name(PWI) : "));
    p.println(shownPwiFile(s, tavo).trimmed());
    p.endLine();
    accelerationLines(p, s, QStringLiteral("g  "));
    p.tab(2).text(QStringLiteral("Max PWI : "));
    maxPwiFigure(p, s);
    p.endLine();
    ClosePageFrame(p, frame);
}

void PrintFullTavoSection(PrintPage& p, const AppState& s, const TavoPanelTexts& tavo,
                          const PageFrame& frame) {
    p.endLine();
    underlinedHeading(p, QStringLiteral("Full Tavo"));
    p.endLine();
    PrintPwiTable(p, s, tavo, true);
    // The judgement column is empty where no limit is set: the page says so, as the panel does.
    if (const QString none = TavoNoLimitsStatement(s.Options); !none.isEmpty())
        p.tab(2).println(none);
    p.tab(2).text(s.Analysis.Texts.ShownPwiRef == 0 ? QStringLiteral("Ref PCB File Name : ")
                                                    : QStringLiteral("Cur PCB File Name(PWI) : "));
    p.println(shownPwiFile(s, tavo).trimmed());
    p.endLine();
    accelerationLines(p, s, QStringLiteral("g "));
    PrintPwiSummaryLine(p, s, tavo);
    p.tab(2).text(QStringLiteral("Ref PCB File Name : ")).println(tavo.FileName[0]);
    p.tab(2).text(QStringLiteral("Ref Tavo File Name : ")).println(tavo.FileName[1]);
    p.tab(2).text(QStringLiteral("Cur Tavo File Name : ")).println(tavo.FileName[2]);
    p.tab(2).text(QStringLiteral("Cur PCB File Name : "));
    p.println(tavo.FileName[3].isEmpty() ? tavo.FileName[4] : tavo.FileName[3]);
    ClosePageFrame(p, frame);
}

// ---------------------------------------------------------------------------------------------
// Legend and graph

namespace {

// Draws the legend's sample line of a curve line with its pen.
void legendSample(PrintPage& p, AppState& s, double x, double y, int row, int line) {
    if (line < 1 || line > 10)
        return;
    OptionsRecord& o = s.Options;
    if (o.PrintWhiteBlack != 0) {
        ApplyPrintLineStyle(p, o, line);
        p.lineStep(x, y, p.ScaleWidth() / 20, 0);
    } else {
        p.lineStep(x, y, p.ScaleWidth() / 20, 0, RgbFromRecord(o.CurveColor(row, line)));
    }
}

// The channels of a set as the legend names them: how many, how many measure temperature, and
// whether the last two are the vibration pair X-v and Z-v (curve lines 9 and 10).
struct LegendLayout {
    int channels = 0;
    int temps = 0;
    bool vibration = false;
};

// The layout of a checker model's sets, the plan the curves of a set are drawn by; none for a
// model the page draws no curves of.
std::optional<LegendLayout> modelLayout(int model) {
    int channels = 0, temps = 0;
    QString mask;
    if (!dataModelPlan(model, channels, temps, mask))
        return std::nullopt;
    return LegendLayout{channels, temps, HasVibration(model)};
}

// One row of the legend from x0 on, ending its line: "S1".."Sn" over the temperature channels
// and "X-v", "Z-v" over the vibration pair, each column with a sample of its channel's curve
// line in colour row `row`. The columns divide the room up to `right` by the channel count. A
// line the legend boxes hide (a model chosen without that channel, a box unticked, a channel
// without data) has no curve on the page and is named as little as the header names it.
// A row of the legend: the set's lines shown, in its colour row; where the page draws the screen's
// curves (`drawnSlot` the set's slot), only the lines the screen drew a curve of the set on, so
// that no line is named with nothing drawn for it.
void legendRow(PrintPage& p, AppState& s, double x0, double right, int row, const LegendLayout& m,
               int drawnSlot = 0) {
    const int count = std::clamp(m.channels, 0, 8);
    const int temps = std::clamp(m.temps, 0, count);
    auto colX = [&](int i) { return x0 + (i - 1) * (right - x0) / std::max(1, count); };
    // The line the set's curve of channel i is drawn on.
    auto lineOf = [&](int i) { return m.vibration && i > temps ? i + 10 - count : i; };
    const std::vector<DrawnCurve>& curves = s.Graph.Drawn.curves;
    auto named = [&](int i) {
        const int line = lineOf(i);
        return lineShown(s, row, line) &&
               (drawnSlot == 0 ||
                std::any_of(curves.begin(), curves.end(), [&](const DrawnCurve& c) {
                    return c.slot == drawnSlot && c.line == line;
                }));
    };
    for (int i = 1; i <= temps; ++i) {
        if (!named(i))
            continue;
        p.CurrentX = colX(i);
        p.text(sensor(i));
    }
    if (m.vibration && count >= 2)
        for (int i = count - 1; i <= count; ++i) {
            if (!named(i))
                continue;
            p.CurrentX = colX(i);
            p.text(i == count - 1 ? QStringLiteral("X-v") : QStringLiteral("Z-v"));
        }
    const double y0 = p.CurrentY;
    if (s.Options.PrintWhiteBlack == 0) {
        p.DrawWidth = 2;
        p.DrawStyle = DrawSolid;
    }
    for (int i = 1; i <= count; ++i)
        if (named(i))
            legendSample(p, s, colX(i) + 370, y0 + 80, row, lineOf(i));
    p.endLine();
}

// The slots of the sets the picture draws a curve of, in slot order.
std::vector<int> setsWithCurves(const DrawnPicture& pic) {
    std::vector<int> drawn;
    for (int slot = 1; slot <= 9; ++slot)
        if (pic.set(slot) && std::any_of(pic.curves.begin(), pic.curves.end(),
                                         [slot](const DrawnCurve& c) { return c.slot == slot; }))
            drawn.push_back(slot);
    return drawn;
}

// A line naming the file of each set drawn besides the profile, by the set's role, but for files
// the page names already (`named`): a comparison file added to the profile is named so.
void setFileLines(PrintPage& p, const AppState& s, const std::vector<int>& sets,
                  const std::array<QString, 6>& named = {}) {
    for (int slot : sets) {
        const QString file = graph::SetFileName(s.SlotFileName[slot]);
        if (slot == SlotMain || file.isEmpty() ||
            std::any_of(named.begin(), named.end(),
                        [&file](const QString& n) { return n.trimmed() == file; }))
            continue;
        p.tab(2).text(graph::SetRoleName(slot, false) + QStringLiteral(": ")).println(file);
    }
}

// " Tavo Graph ( Ref Cur H-L )" with the ticked boxes of a group; nothing when none is ticked.
void legendGroup(PrintPage& p, const QString& group, bool ref, bool cur, bool band) {
    if (!ref && !cur && !band)
        return;
    p.text(group);
    if (ref)
        p.text(QStringLiteral(" Ref"));
    if (cur)
        p.text(QStringLiteral(" Cur"));
    if (band)
        p.text(QStringLiteral(" H-L"));
    p.text(QStringLiteral(" )"));
}

} // namespace

void PrintGraphLegend(PrintPage& p, AppState& s, const TavoPanelTexts& tavo) {
    const OptionsRecord& o = s.Options;
    const double right = p.ScaleWidth() - 300;
    p.CurrentX = 0;
    p.CurrentY += 50;
    p.endLine();
    const DrawnPicture& pic = s.Graph.Drawn;
    const bool recorded = screenRecorded(s);

    if (s.Report.Window.View == GraphView::FullTavo) {
        legendGroup(p, QStringLiteral(" Tavo Graph ("), tavo.RefGraph, tavo.TargetGraph,
                    tavo.TolGraph);
        legendGroup(p, QStringLiteral(" PCB Graph ("), tavo.RefPcb, tavo.TargetPcb, tavo.TolPcb);
        p.endLine();
        static const char* names[] = {"",          "Cur Tavo ", "Ref Tavo ",
                                      "High T/P ", "Low T/P  ", "Ref PCB  ",
                                      "Cur PCB  ", "High T/P ", "Low T/P  "};
        int rows = 0;
        for (int slot = 1; slot <= 9; ++slot) {
            // A row per set the picture shows, by the model its curves were drawn with; without
            // a record of the picture, per shown set by the model the page draws them with.
            const DrawnSet* drawn = recorded ? pic.set(slot) : nullptr;
            if (recorded ? !drawn : s.ShownSlotMask.mid(slot - 1, 1) != u"1")
                continue;
            const std::optional<LegendLayout> layout =
                modelLayout(drawn ? drawn->model : s.DataModel);
            if (!layout)
                continue;
            p.text(QString::fromLatin1(names[slot - 1]));
            ++rows;
            legendRow(p, s, p.CurrentX, right, CurveRowOfSlot(slot), *layout, drawn ? slot : 0);
            if (rows >= 6)
                break;
        }
        // The Tavo files are named in the table above; a set added otherwise is named here.
        if (recorded)
            setFileLines(p, s, setsWithCurves(pic), tavo.FileName);
    } else if (const std::vector<int> sets = setsWithCurves(pic);
               recorded &&
               (sets.size() > 1 || (sets.size() == 1 && sets.front() != pic.activeSlot))) {
        // A row per set the picture draws (a comparison file added to the profile, or the one
        // set drawn where the frame's own is not shown), each named by its role as the
        // comparison window names its rows, and the files they hold.
        for (int slot : sets) {
            const DrawnSet* drawn = pic.set(slot);
            const std::optional<LegendLayout> layout = modelLayout(drawn->model);
            if (!layout)
                continue;
            p.text(graph::SetRoleName(slot, false).leftJustified(9));
            legendRow(p, s, p.CurrentX, right, CurveRowOfSlot(slot), *layout, slot);
        }
        setFileLines(p, s, sets);
    } else if (!recorded) {
        // One row for the active set, by the PCB model the page draws it with.
        const int count = std::clamp<int>(s.PcbChannelCount, 0, 8);
        const LegendLayout layout{count, std::clamp<int>(s.PcbTempChannelCount, 0, count),
                                  HasVibration(o.PcbModel) && count >= 2};
        legendRow(p, s, 0, right, CurveRowOfSlot(s.ActiveSlot + 1), layout);
    } else if (const DrawnSet* drawn = pic.set(pic.activeSlot)) {
        // One row for the set the frame was drawn for, by the model it was drawn with; none when
        // the picture does not show it.
        if (const auto layout = modelLayout(drawn->model))
            legendRow(p, s, 0, right, CurveRowOfSlot(drawn->slot), *layout, drawn->slot);
        else
            p.endLine();
    } else {
        p.endLine();
    }
    // The blank line below the rows holds the scales' unit labels.
    p.endLine();
}

void PrintGraphAxes(PrintPage& p, AppState& s) {
    const double T = p.CurrentY;
    const double H = p.ScaleHeight() - T - 1000;
    const double W = p.ScaleWidth() * 19 / 20;
    s.Report.PrintGraphTop = float(T);
    s.Report.PrintGraphHeight = float(H);
    s.Report.PrintGraphWidth = float(W);
    const Box b = boxOf(s);
    const auto [N, M] = gridDivisions(s);

    p.ForeColor = Black;
    p.DrawWidth = 3;
    p.DrawStyle = DrawSolid;
    p.line(W * 4 / 104, T, W * 4 / 104, T + H * 102 / 106);
    p.line(W * 3 / 104, T + H * 100 / 106, W, T + H * 100 / 106);
    for (int i = 1; i <= N; ++i) {
        const double y = b.gridY(i, N);
        p.line(i % M == 0 ? W * 30 / 1040 : W * 35 / 1040, y, W * 40 / 1040, y);
    }
    for (int k = 1; k <= 44; ++k) {
        const double x = b.divisionX(k);
        p.line(x, T + H * 1000 / 1060, x, T + H * (k % 4 == 0 ? 1020 : 1010) / 1060);
    }
}

namespace {

// A text of the graph and where its box starts.
struct PlacedText {
    QString text;
    double x = 0;
    double y = 0;
};

// The labels of the scales. The numbers stand beside their ticks, never on them: the temperature
// labels end half a blank before the major ticks and are centred on their lines, the
// acceleration labels end near the plot's right end, the time labels are centred under their
// ticks. The unit labels "'C" and "g" stand in the blank line above the plot, above their scales.
struct ScaleLabels {
    std::vector<PlacedText> temperature;
    std::vector<PlacedText> acceleration;
    std::vector<PlacedText> time;
    PlacedText tempUnit, accelUnit, timeUnit;
    bool accelerationScale = false; // the "g" scale is printed
};

double labelGap(const PrintPage& p) {
    return p.textWidth(QStringLiteral(" ")) / 2;
}

ScaleLabels layOutScaleLabels(const PrintPage& p, const AppState& s) {
    const Box b = boxOf(s);
    const double T = b.T, H = b.H, W = b.W;
    const auto [N, M] = gridDivisions(s);
    const double span = b.vMax - b.vMin;
    const double lh = p.lineHeight();
    const double gap = labelGap(p);
    ScaleLabels out;

    const double tempRight = W * 30 / 1040 - gap;
    for (int i = 0; i <= N - M; i += M) {
        const QString t = fmt((b.vMin + span * i / (N - M)) / 10, "##0");
        out.temperature.push_back({t, tempRight - p.textWidth(t), b.gridY(i, N) - lh / 2});
    }
    const QString degrees = QStringLiteral("'C");
    out.tempUnit = {degrees, tempRight - p.textWidth(degrees), T - lh};

    // The acceleration scale belongs to the vibration curves: a page without one has none. A
    // zoomed window's labels are the screen's: the window's own values on their grid lines, as
    // its curves are drawn on its temperature mapping (the time axis keeps its line to itself).
    out.accelerationScale = printsVibration(s);
    const double accelRight = W - 100;
    const bool zoomed = s.Graph.Drawn.frame == DrawnPicture::Frame::View;
    for (int i = zoomed ? M : 0; out.accelerationScale && i <= N - (zoomed ? 1 : 2) * M; i += M) {
        const QString t = zoomed ? fmt((b.vMin + span * i / (N - M)) / 3000, "##0.0#")
                                 : fmt(span * 0.1 * i / (300.0 * (N - M)), "##0.0#");
        out.acceleration.push_back(
            {t, accelRight - p.textWidth(t), b.gridY(zoomed ? i : i + M, N) - lh / 2});
    }
    const QString g = QStringLiteral("g");
    out.accelUnit = {g, accelRight - p.textWidth(g), T - lh};

    // Below the longest ticks, and not higher than the scale's own place for a tall graph.
    const double timeY = std::max(T + H * 1040 / 1060 - 100, T + H * 1020 / 1060 + gap);
    double lastRight = 0;
    for (int k = 0; k <= 40; k += 4) {
        QString t = fmt(b.tStart + (b.tEnd - b.tStart) * k / 40, "####0.#");
        if (t.endsWith(u'.'))
            t.chop(1);
        const double x = b.divisionX(k) - p.textWidth(t) / 2;
        out.time.push_back({t, x, timeY});
        lastRight = x + p.textWidth(t);
    }
    out.timeUnit = {QStringLiteral("sec"),
                    std::max(W - 400, lastRight + p.textWidth(QStringLiteral(" "))), timeY};
    return out;
}

void printAt(PrintPage& p, const PlacedText& t) {
    p.CurrentX = t.x;
    p.CurrentY = t.y;
    p.println(t.text);
}

} // namespace

// The zones the picture marks, at the times it marks them; a page printed before any frame was
// drawn marks the settings' zones in the view window.
void PrintZoneMarks(PrintPage& p, const AppState& s) {
    const OptionsRecord& o = s.Options;
    const Box b = boxOf(s);
    if (!b.timeOk())
        return;
    const DrawnPicture& drawn = s.Graph.Drawn;
    const std::vector<DrawnZoneMark> marks =
        drawn.frame != DrawnPicture::Frame::None ? drawn.zones
        : o.LineLength == 0
            ? std::vector<DrawnZoneMark>{}
            : graph::zoneMarksIn(b.tStart, b.tEnd, 0, graph::zoneTableOf(o, o.LineSpeed),
                                 graph::ZoneRule::WindowedStrict, graph::zoneNgFlagsOf(s));
    const double W = b.W;
    const double axis = W * 4 / 104;
    auto xOf = [&](double t) {
        return axis + (t - b.tStart) * (W * 100 / 104 * 10 / 11) / (b.tEnd - b.tStart);
    };
    enum class Align { Centre, Left, Right };
    struct Label {
        int zone;
        double at;
        Align align;
        bool red;
    };
    std::vector<double> ticks;
    std::vector<Label> labels;
    for (const DrawnZoneMark& m : marks) {
        if (m.boundary) {
            const double x = xOf(m.end);
            if (x <= W) {
                p.line(x, b.T, x, b.T + 150);
                ticks.push_back(x);
            }
        }
        switch (m.label) {
        case DrawnZoneMark::Label::None:
            break;
        case DrawnZoneMark::Label::AtMiddle:
            labels.push_back({m.zone, xOf(m.middle), Align::Centre, m.red});
            break;
        case DrawnZoneMark::Label::AtLeftAxis:
            labels.push_back({m.zone, axis, Align::Left, m.red});
            break;
        case DrawnZoneMark::Label::AtRightEdge:
            labels.push_back({m.zone, W, Align::Right, m.red});
            break;
        }
    }

    // A name sits between the boundary ticks of its zone. Where the zone is too narrow on paper
    // for it, or it would meet another text, it goes below the ticks, a line lower each time it
    // still meets one.
    const ScaleLabels scale = layOutScaleLabels(p, s);
    const double lh = p.lineHeight();
    const double tick = p.clearance();
    auto clear = [&](const QRectF& box) {
        for (double x : ticks)
            if (x > box.left() - tick && x < box.right() + tick && box.top() < b.T + 150 + tick)
                return false;
        for (const PlacedText& a : scale.acceleration)
            if (p.textBox(a.x, a.y, a.text).intersects(box))
                return false;
        return !p.overlapsText(box);
    };
    for (const Label& l : labels) {
        const QString text = QStringLiteral("Z") + fmt(l.zone, "#0");
        const double w = p.textWidth(text);
        double x = l.align == Align::Centre  ? l.at - w / 2
                   : l.align == Align::Right ? l.at - w
                                             : l.at;
        // Clear of the temperature axis, which runs down the plot's whole height.
        x = std::max(x, axis + tick);
        double y = b.T + 20;
        for (int tries = 0; tries < 5 && !clear(p.textBox(x, y, text)); ++tries)
            y = tries == 0 ? b.T + 150 + tick : y + lh;
        if (l.red)
            p.ForeColor = Red;
        printAt(p, {text, x, y});
        p.ForeColor = Black;
    }
}

void PrintGraphScales(PrintPage& p, const AppState& s) {
    const ScaleLabels l = layOutScaleLabels(p, s);
    for (const PlacedText& t : l.temperature)
        printAt(p, t);
    printAt(p, l.tempUnit);
    for (const PlacedText& t : l.acceleration)
        printAt(p, t);
    if (l.accelerationScale)
        printAt(p, l.accelUnit);
    for (const PlacedText& t : l.time)
        printAt(p, t);
    printAt(p, l.timeUnit);
}

// Drawn after every label of the graph, so it can leave out the dots that would fall on one.
void PrintDotGrid(PrintPage& p, const AppState& s) {
    const Box b = boxOf(s);
    const double T = b.T, H = b.H, W = b.W;
    const auto [N, M] = gridDivisions(s);
    for (int k = 1; k <= 43; ++k)
        for (int j = 1; j <= N - 1; ++j) {
            p.DrawWidth = k % 4 == 0 || j % M == 0 ? 4 : 2;
            p.pointClearOfText(W * 40 / 1040 + 1000 * W * k / 44 / 1040,
                               T + (1000.0 / 1060) * H * j / N);
        }
}

namespace {

// How one printed curve treats its samples. The page's active set tests the window's bottom
// before an invalid sample and keeps fractions; the shown sets' curves test an invalid sample
// first, put every y on a whole twip and end a position before the window's last.
struct CurveRule {
    bool invalidFirst = false;
    bool wholeY = false;
    // A vibration curve raised by one major division, cut at the plot's edges at that height.
    bool raised = false;
    // The window's last position left out, as the screen leaves it out of the shown sets.
    bool lastLeftOut = false;
};

void drawCurve(PrintPage& p, AppState& s, int slot, int channel, int row, int line, long first,
               long last, const CurveRule& rule) {
    OptionsRecord& o = s.Options;
    const Box b = boxOf(s);
    const long length = s.sampleCount(o.SampleCountIdx);
    // The graph's own mapping on the page's box. The page's plot spans its full width, as its
    // axes and ticks do: its window ends at ten elevenths of it, well left of the g labels.
    const graph::PlotGeometry page{b.W, b.H, 0};
    const graph::ViewWindow view{float(b.tStart), float(b.tEnd), float(b.vMin), float(b.vMax)};
    // The values on the plot at the height the curve is drawn at, bounds rounded as the
    // screen's.
    const graph::ValueRange range =
        graph::windowValueRange({0, 0, float(b.vMin), float(b.vMax)}, rule.raised);
    const double lo = num::roundHalfEven(range.low);
    const double hi = num::roundHalfEven(range.high);
    const double headroom = rule.raised ? 1.0 : 1.1;
    auto whole = [&](double y) { return rule.wholeY ? num::roundHalfEven(y) : y; };
    const Rgb colour = RgbFromRecord(o.CurveColor(row, line));
    // The labels standing on the plot itself, right of the temperature axis and above the time
    // axis: the g scale, the zones' names.
    const double axis = b.W * 40 / 1040;
    const std::vector<QRectF> labels =
        p.textsWithin(QRectF(axis, b.T, b.W - axis, b.H * 1000 / 1060));
    // A window may start before the record (a typed start below 0): the curve starts at the
    // first sample there is, as the screen's does, and joins nothing printed before it.
    const long start = std::max(0L, first);
    const long end = rule.lastLeftOut ? last - 1 : last;
    for (long i = start; i <= end; ++i) {
        if (i > length)
            break;
        const double x = graph::windowX(page, i - first, last - first);
        const int v = sampleAt(s, slot, channel, i);
        if (rule.invalidFirst && v >= SampleInvalidMin)
            break;
        if (v < lo) {
            p.CurrentX = x;
            p.CurrentY = whole(b.T + b.H * 1000 / 1060);
            continue;
        }
        if (v >= SampleInvalidMin)
            break;
        if (v >= hi) {
            p.CurrentX = x;
            p.CurrentY = whole(b.T);
            continue;
        }
        const double y = whole(graph::windowValueY(page, view, v, b.T, headroom));
        if (i == start) {
            p.CurrentX = x;
            p.CurrentY = y;
        } else if (o.PrintWhiteBlack != 0) {
            ApplyPrintLineStyle(p, o, line);
            p.curveToClearOf(labels, x, y);
        } else {
            p.curveToClearOf(labels, x, y, colour);
        }
    }
}

} // namespace

namespace {

// The curves the screen drew, either those its frame drew as the active set or those drawn over
// it as the shown sets, each from the offset the screen drew it with; of them only the lines the
// legend names, as it is laid out by the show flags and the legend boxes now, whatever changed
// them since the screen drew.
void printScreenCurves(PrintPage& p, AppState& s, bool activeSet) {
    OptionsRecord& o = s.Options;
    for (const DrawnCurve& c : s.Graph.Drawn.curves) {
        if (c.activeSet != activeSet || c.slot < 1 || c.slot > 9 || c.line < 1 || c.line > 10 ||
            c.row < 1 || c.row > 7 || !lineShown(s, c.row, c.line))
            continue;
        long first = 0, last = 0;
        const bool window = sampleWindow(s, c.interval, c.offset, first, last);
        s.Graph.ViewFirstSample = int16_t(first);
        s.Graph.ViewLastSample = int16_t(last);
        if (!window)
            continue;
        if (o.CurveColor(c.row, c.line) < 0)
            o.CurveColor(c.row, c.line) = 0;
        CurveRule rule;
        rule.invalidFirst = !activeSet;
        rule.wholeY = !activeSet;
        rule.raised = c.acceleration;
        rule.lastLeftOut = !activeSet;
        drawCurve(p, s, c.slot, c.channel, c.row, c.line, first, last, rule);
    }
}

} // namespace

void PrintActiveSetCurves(PrintPage& p, AppState& s) {
    const OptionsRecord& o = s.Options;
    const int slot = s.ActiveSlot + 1;

    p.DrawWidth = 2;
    p.DrawStyle = DrawSolid;
    // The active set as the screen's frame drew it (or did not): never a set the picture does not
    // show, nor from another offset.
    if (screenRecorded(s)) {
        printScreenCurves(p, s, true);
        return;
    }
    // Nothing to draw without a profile in the active set.
    if (slot < 1 || slot > 9 || s.SlotFileName[slot].isEmpty())
        return;
    const double dt = s.sampleInterval(o.SampleTimeIdx);
    const int row = CurveRowOfSlot(slot);
    const int channels = std::clamp<int>(s.PcbChannelCount, 0, 8);
    const bool simulation = s.Report.Window.View == GraphView::Simulation;

    for (int ch = 1; ch <= channels; ++ch) {
        bool acceleration = false;
        const int line = activeSetLine(s, ch, acceleration);
        if (line == 0)
            continue;
        long first = 0, last = 0;
        // The samples the screen's curves start from, so that the page draws what the window
        // shows and what the maxima beside it were counted from.
        if (!sampleWindow(s, dt, s.Graph.StartSampleOffset, first, last))
            return;
        s.Graph.ViewFirstSample = int16_t(first);
        s.Graph.ViewLastSample = int16_t(last);
        CurveRule rule;
        rule.raised = acceleration && !simulation;
        drawCurve(p, s, slot, ch, row, line, first, last, rule);
    }
}

void PrintCursorLines(PrintPage& p, const AppState& s) {
    const Box b = boxOf(s);
    p.DrawWidth = 1;
    p.DrawStyle = DrawSolid;
    p.ForeColor = Black;
    if (!b.timeOk())
        return;
    // The names stand low in the plot, above the time axis; a name that would meet another
    // text goes a line higher. The lines, drawn after the names, leave a gap at every text they
    // pass, the time labels included.
    const double lh = p.lineHeight();
    const double axisY = b.T + b.H * 100 / 106;
    const double low = std::min(b.T + b.H - 700, axisY - lh - labelGap(p));
    std::array<double, 7> x{};
    for (int k = 1; k <= 6; ++k) {
        if (s.Graph.CursorX[k] == 0)
            continue;
        x[size_t(k)] = b.xOfTime(s.Graph.CursorTime[k]);
        const QString name = QStringLiteral("t%1").arg(k);
        double y = low;
        for (int tries = 0; tries < 6 && p.overlapsText(p.textBox(x[size_t(k)] + 50, y, name));
             ++tries)
            y -= lh;
        printAt(p, {name, x[size_t(k)] + 50, y});
    }
    for (int k = 1; k <= 6; ++k)
        if (s.Graph.CursorX[k] != 0)
            p.lineClearOfText(x[size_t(k)], b.T, x[size_t(k)], b.T + b.H);
}

void PrintZoneLimitLines(PrintPage& p, const AppState& s) {
    const Box b = boxOf(s);
    if (s.Report.Window.View == GraphView::TempZone && b.tempOk()) {
        // The lines the picture shows (a repaint, a zoom among them, takes them off), each
        // once, and only where the plot is: a limit below a zoomed window once ran through the
        // page's footer.
        std::vector<int> drawn;
        p.ForeColor = Red;
        for (const int16_t temp : s.Graph.ZoneLineTemp) {
            if (temp == 0 || std::find(drawn.begin(), drawn.end(), temp) != drawn.end() ||
                !graph::TempOnPlot(temp * 10.0, b.vMin, b.vMax))
                continue;
            drawn.push_back(temp);
            const double y = b.yOfTemp(temp * 10.0);
            p.lineClearOfText(b.W * 40 / 1040, y, b.W, y);
        }
    }
    p.ForeColor = Black;
}

// ---------------------------------------------------------------------------------------------
// Curves of every shown set

void PrintProfileCurves(PrintPage& p, AppState& s) {
    OptionsRecord& o = s.Options;
    p.DrawStyle = DrawSolid;
    p.DrawWidth = 2;
    if (screenRecorded(s)) {
        printScreenCurves(p, s, false);
        return;
    }

    int N = 0, A = 0;
    QString mask;
    if (!dataModelPlan(s.DataModel, N, A, mask))
        return;
    s.DataChannelMask = mask;
    const double dt = s.sampleInterval(s.Store.at(1, 1).SampleTimeIdx);

    for (int slot = 1; slot <= 9; ++slot) {
        // Each set from the sample the screen drew it from (its own start when aligned).
        long first = 0, last = 0;
        const bool window = sampleWindow(s, dt, s.Graph.SlotStartOffset[slot], first, last);
        s.Graph.ViewFirstSample = int16_t(first);
        s.Graph.ViewLastSample = int16_t(last);
        if (!window || s.SlotFileName[slot].isEmpty() || s.ShownSlotMask.mid(slot - 1, 1) != u"1")
            continue;
        const int row = CurveRowOfSlot(slot);
        for (int c = 1; c <= N; ++c) {
            bool vibration = false;
            const int line = shownSetLine(s, mask, N, A, row, c, vibration);
            if (line == 0)
                continue;
            if (o.CurveColor(row, line) < 0)
                o.CurveColor(row, line) = 0;
            CurveRule rule;
            rule.invalidFirst = true;
            rule.wholeY = true;
            rule.raised = vibration && (row == 1 || row == 2 || row == 7);
            rule.lastLeftOut = true;
            drawCurve(p, s, slot, c, row, line, first, last, rule);
        }
    }
}

} // namespace report
