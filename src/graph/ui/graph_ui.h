#pragma once
// The graph side of the graph window: the picture with its scroll bars, the legend of the ten
// curve lines, the four window boxes and the time-analysis readouts, with the drawing operations
// that work on them. The graph window (app/frmGraph) creates one, places its areas and calls the
// operations; nothing here knows the window's menus or panels. What the graph needs of the
// window's other controls comes through the hooks at the end.
//
// The operations live by concern:
//   graph_ui.cpp            the controls, the legend boxes, the mouse pointer
//   graph_ui_redraw.cpp     whole-profile view, live-run frame, view window, a loaded profile,
//                           a new picture size: what each resets and leaves behind
//   graph_ui_frame.cpp      frame and scales: axes, ticks, dot grid, 'C, g and sec scales, zones
//   graph_ui_curves.cpp     the curve painters (samples to pixels)
//   graph_ui_comparison.cpp every shown set, bands, legend colours, comparison window
//   graph_ui_cursors.cpp    cursor lines, tracking line, readouts, mouse clicks and moves,
//                           zone-limit lines
//   graph_ui_zoom_scroll.cpp zoom, scroll bars, the typed window

#include "graph/graph_geometry.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct AppState;
class ElidedLabel;
class PictureBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;
namespace graph {
struct FullScale;
struct Readout;
namespace parts {
struct WholeProfilePlan;
struct ViewPlan;
} // namespace parts
} // namespace graph

// A curve colour of the settings record (RgbFromRecord) and back.
QColor colorFromRecord(int32_t v);
int32_t colorToRecord(const QColor& c);

// A logger read-out (internal temperature, battery) on its label: text and colours.
void ShowReadout(QLabel* l, const graph::Readout& r);

class GraphUi : public QObject {
    Q_OBJECT
  public:
    GraphUi(AppState& state, QWidget* parent);
    ~GraphUi() override;

    // Areas for the graph window to place.
    QWidget* plotArea() const { return plotArea_; }     // picGraph, HScroll1, VScroll1
    QWidget* legendArea() const { return legendArea_; } // ten legend lines
    QWidget* windowBoxArea() const {
        return windowBoxArea_;
    }                                                               // typed window, "Window Disp ",
                                                                    // lblSec and lblTemp
    QWidget* timeAnalysisArea() const { return timeAnalysisArea_; } // cursor readouts
    // The sets drawn, named (under the legend).
    QWidget* setNameArea() const { return setNameArea_; }

    // Controls, named as on the graph window.
    PictureBox* picGraph = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::array<PictureBox*, 10> picLine{};
    std::array<QCheckBox*, 10> chkColor{};
    std::array<QPushButton*, 10> sscmdColor{};
    std::array<QLabel*, 10> lblMaxTemp{};
    std::array<QLabel*, 10> lblMaxSec{};
    // While the picture draws a set besides slot 1's: each set drawn, in the order drawn, with a
    // sample of its colour row, its role and the file it holds (none for a computed set); the
    // places past the sets drawn are hidden. They stand in setNameArea(), under the legend, in
    // three rows at most.
    std::array<PictureBox*, 9> picSetLine{};
    std::array<QLabel*, 9> lblSetRole{};
    std::array<ElidedLabel*, 9> lblSetFile{};
    QLineEdit* txtSecStart = nullptr;
    QLineEdit* txtSecEnd = nullptr;
    QLineEdit* txtTempStart = nullptr;
    QLineEdit* txtTempEnd = nullptr;
    QPushButton* sscmdReDisplay = nullptr;
    QLabel* lblSec = nullptr;  // time under the mouse
    QLabel* lblTemp = nullptr; // temperature under the mouse

    // Time-analysis readouts. Index k - 1 is cursor tk: lblTTime[0] is lblT1Time; lblTDiff[0]
    // is lblT1T2Time; lblTTemp[k - 1][ch - 1] is lblTkTemp(ch - 1); lblTSlope[0][ch - 1] is
    // lblT1T2Slope(ch - 1).
    std::array<QLabel*, 6> lblTTime{};
    std::array<QLabel*, 5> lblTDiff{};
    std::array<std::array<QLabel*, 8>, 6> lblTTemp{};
    std::array<std::array<QLabel*, 8>, 5> lblTSlope{};

    // Drawing operations.
    void ClearTimeAnalysis();
    void DrawFullProfileGraph();
    void DrawLiveGraphFrame();
    void DrawGraphView();
    void DrawProfileCurves();
    void ShowLoadedProfile();
    void EnableCursorLines();
    void EraseZoneLimitLines();
    // Draws the zone-limit line of a temperature (whole degrees) with the zone-limit pen in the
    // current window and lists it in ZoneLineTemp(entry); a temperature already listed is
    // neither drawn nor listed again.
    void AddZoneLimitLine(int entry, int tempDeg);
    // After the picture's widget changed size: paints the last frame again at the new size with
    // its curves, zone-limit lines and cursor lines (each at its time), so that what is drawn
    // and the mouse's times and temperatures agree. Connected to the picture's resize.
    void RepaintAtCurrentSize();
    // Paints the last frame again as it was drawn (the same set, view and window), with the
    // curves the show flags ask for now: a choice that changes which lines are shown takes
    // effect on the picture at once.
    void RepaintFrame();
    // After another start temperature: the curves start where it puts them, zoomed or not.
    void StartTempChanged();
    // RepaintFrame after the lines shown changed (another model): a zoomed picture keeps its
    // window, and the maxima beside the legend are the whole profile's for the lines now shown.
    void RepaintWithWholeProfileMaxima();
    // The cursor readouts show the rows of the first `channels` channels, the temperature
    // channels of another model chosen, read at the cursors placed: a channel it has not reads
    // nothing at any cursor.
    void KeepReadoutRows(int channels);

    // Commands of the View and Graph menus.
    void mnuViewZoomIn();
    void mnuViewZoomOut();
    void mnuViewZoom100();
    void mnuViewCursorOn();
    void mnuViewCursorOff();
    void mnuGraphCompare(); // the comparison-colour window

    // Events of the graph picture and its neighbours (connected here; public for the window and
    // for tests). Positions are twips of picGraph.
    void picGraph_MouseDown(int button, int shift, double x, double y);
    void picGraph_MouseMove(int button, int shift, double x, double y);
    // The mouse over the window outside the graph, or over the temperature-zone frame.
    void Form_MouseMove();
    void HScroll1_Change();
    void VScroll1_Change();
    void sscmdReDisplay_Click();
    void chkColor_Click(int index);
    // The user's click on legend box `index` (after chkColor_Click has set its line's show flags):
    // the line shows or goes at once.
    void legendBoxClicked(int index);
    void sscmdColor_Click(int index);

    // Legend box k (0..9): white with the curve's sample line, or greyed (button face).
    void setLegendLine(int k, const QColor& lineColor, bool greyed);
    bool legendGreyed(int k) const;
    // Shows in legend box k (0..9) whether the line is drawn in the set on screen, without the
    // box's click: a redraw shows the show flags in force and never changes what the user chose
    // to show in any row. The Tavo panel's sensor box follows.
    void showLegendTick(int k, bool on);
    static QColor buttonFace();

    // The mouse pointer last set on the graph: 0 default, 5 zoom in, 11 hourglass, 12 zoom
    // out, 14 cursor mode.
    int MousePointer = 0;
    void setMousePointer(int pointer);

    // Set by the graph window: what the graph needs of controls it does not own. Each has a
    // harmless default (a control looked up by its name where one exists).
    std::function<void()> requestRedraw;                   // enable the one-shot redraw timer
    std::function<bool()> simulationViewSelected;          // the "Simulation" view option is on
    std::function<int()> cvDeltaIndex;                     // list index of cboCVDelta (30 is "0")
    std::function<bool()> anyPcbBoxChecked;                // chkRefPCB, chkTargetPCB or chkTolPCB
    std::function<QString()> startTempText;                // text of txtStartTemp
    std::function<QLabel*(const QString&)> shellLabel;     // lblSampleTime, lblTotalSamples,
                                                           // lblMaxIntTemp, lblBatVolt
    std::function<void(double x, double y)> showPopupMenu; // the graph's right-button menu
    std::function<void(int index, bool checked)> chkColorChanged; // mirror into chkSensor
    // A legend click or the comparison window's OK has shown or hidden lines: the analysis
    // panel shown follows.
    std::function<void()> linesShownChanged;
    // Draws the live run recorded so far into a live frame painted again at a new size.
    std::function<void()> repaintLiveRun;
    // A profile loaded into slot 1 has put its header (sampling, product texts, oven, recipe)
    // into the settings: what shows the settings follows, before the profile is drawn.
    std::function<void()> settingsTakenFromProfile;

  signals:
    void mousePointerChanged(int pointer);

  private:
    graph::PlotGeometry geom() const;
    graph::ViewWindow view() const;
    void setView(const graph::ViewWindow& w);
    double settingsInterval() const;
    double setInterval(int slot) const;
    int recordLength() const;
    double startTemp() const;
    bool simulation() const;
    graph::ZoneTable zoneTable() const;
    void writeWindowBoxes();
    void forgetOverlays();
    void drawFrameBase(double topLine, int div, int major);
    void drawZoneMarks(const graph::ZoneMarks& m);
    void drawScaleTexts(const std::vector<graph::PlacedText>& texts);
    void drawFrameTexts(const graph::ZoneMarks& zones,
                        const std::vector<graph::PlacedText>& temperatures,
                        const std::vector<graph::PlacedText>& accelerations,
                        const std::vector<graph::PlacedText>& times);
    void printAt(double x, double y, const QString& text, const QColor& color);
    void drawDotGrid(int div, int major);
    void drawWholeProfileFrame(const graph::FullScale& fs, double total, double zoneShift);
    graph::ZoneMarks markZones(graph::ZoneRule rule, const graph::ViewWindow& w, double shift);
    void drawLiveFrame(double total);
    void drawViewFrame();
    void resetZoomAndCursors();
    void paintWholeProfile(double zoneShift);
    graph::FullScale alignWholeProfile();
    bool activeSetShown() const;
    void asDrawn(const std::function<void()>& work);
    void paintLiveFrame();
    // A channel of the active set as the whole-profile view and a view window draw it: its
    // legend line (0: none), whether its curve is drawn (its box is greyed otherwise) and
    // whether it is painted (a simulated board paints no acceleration curve).
    struct ActiveChannel {
        int channel = 0;
        int line = 0;
        bool acceleration = false;
        bool drawn = false;
        bool painted = false;
    };
    std::pair<int, int> activeSampleSpan() const;
    std::vector<ActiveChannel> activeSetChannels(int first, int last) const;
    void showActiveLegendLine(const ActiveChannel& c);
    void showActiveLegend(const std::vector<ActiveChannel>& channels);
    void showMaxima(const std::vector<ActiveChannel>& channels);
    void parkScrollBars();
    graph::parts::WholeProfilePlan settleActiveSet();
    graph::parts::ViewPlan viewPlan() const;
    void applyScrollRanges();
    void scrollBarMoved(QScrollBar* bar, int& last,
                        const std::function<std::optional<graph::ViewWindow>(int p)>& windowFor);
    void zoomClick(double x, double y);
    // The view window drawn again after a zoom or scroll, with the lines drawn over it.
    void redrawView();
    void cursorClick(double x, double y);
    void placedReadouts(int k);
    // Channel ch read at cursor k (placed): its temperature, and its slope from the cursor before.
    void readAtCursor(int k, int ch);
    void setCursorPen();
    void setTrackPen();
    void drawCursor(int k);
    // Draws the cursor lines marked in `placed` (1..6) again at their times, each that lies in
    // the window shown; the others are not on the picture.
    void redrawCursorLines(const std::array<bool, 7>& placed);
    // The cursors placed (CursorPlaced), by index 1..6.
    std::array<bool, 7> placedCursors() const;
    void removeTrackLine();
    void enterZoomMode(bool zoomIn);
    // Clears the readouts of the cursor that follows the mouse (the one the next click places).
    void clearFollowingReadout();
    void removeCursorLines();
    void showMouseReadout();
    bool readingEnabled(int ch) const;
    QString readingAt(int ch, double t, bool limitToProfile) const;
    void setLabel(QLabel* l, const QString& text);
    QLabel* findShellLabel(const QString& name) const;
    // The legend's list of the sets the picture draws, as it now draws them.
    void showDrawnSetNames();
    // Every line a set of the picture draws is ticked in the legend.
    void tickDrawnLines();
    // What the list shows (slot, colour, role and file of each row), so that the redraws that
    // follow one another lay it out only when it changes.
    QStringList shownSetNames_;

    AppState& s_;
    // The frame the picture shows, as the last full redraw left it.
    enum class Frame { None, Whole, Live, View };
    Frame lastFrame_ = Frame::None;
    QWidget* plotArea_ = nullptr;
    QWidget* legendArea_ = nullptr;
    QWidget* windowBoxArea_ = nullptr;
    QWidget* timeAnalysisArea_ = nullptr;
    QWidget* setNameArea_ = nullptr;
};
