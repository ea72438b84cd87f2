#pragma once
// State of the profile graph: the view window, scale, cursors, zoom and overlays.

#include "platform/bytes.h"
#include "platform/palette.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The graph window's readouts as shown (the printed page copies them verbatim). Index k - 1 is
// cursor tk, channel ch at ch - 1; spans and slopes between tk and tk+1 at k - 1.
struct GraphReadouts {
    std::array<QString, 10> MaxTemp; // lblMaxTemp: S1..S8, X-v, Z-v
    std::array<QString, 10> MaxSec;  // lblMaxSec
    std::array<QString, 6> CursorTime;
    std::array<QString, 5> CursorSpan;
    std::array<std::array<QString, 8>, 6> CursorTemp;
    std::array<std::array<QString, 8>, 5> CursorSlope;
    // The legend box of line k + 1 is greyed: the shown profile does not use the line.
    std::array<bool, 10> LegendGreyed{};
    // The logger's readings of the status line (lblMaxIntTemp, lblBatVolt): blank for none.
    QString IntTemp;
    QString Battery;
};

// A curve on the picture: the set (slot) and channel it draws, its curve line (1..10) and colour
// row, and the start offset its samples were drawn from (the sample at the view's time 0, counted
// from 0). A band set's temperature curves show the envelope of the band; an acceleration curve
// lies one major division higher than a temperature of the same value.
struct DrawnCurve {
    enum class Band : uint8_t { None, High, Low };
    int slot = 0;
    int channel = 0;
    int line = 0;
    int row = 0;
    int offset = 0;
    double interval = 0; // seconds per sample the curve was drawn with
    // Drawn on the acceleration rule, one major division higher (the whole-profile and live
    // frames); a view window draws acceleration on its own mapping and records it as false.
    bool acceleration = false;
    Band band = Band::None;
    // Drawn by the frame as the active set (the page's active-set rule), rather than as one of
    // the shown sets drawn over it.
    bool activeSet = false;
    bool operator==(const DrawnCurve&) const = default;
};

// A set on the picture and the checker model its channels were laid out by: which channels it
// has and on which curve lines (S1.., X-v, Z-v) they lie. A set shown with every curve hidden
// is on the picture all the same.
struct DrawnSet {
    int slot = 0;
    int model = -1;
    bool operator==(const DrawnSet&) const = default;
};

// An oven zone's mark on the picture: the time its boundary line stands at (when the window
// shows it), and whether and where its name "Zn" stands: over the middle of the zone, at the
// left axis (the zone that reaches into the window from the left) or near the right edge (the
// zone that runs past it). Times are seconds of the view's time axis; `red` names a zone the
// Tavo judgement found NG.
struct DrawnZoneMark {
    enum class Label : uint8_t { None, AtMiddle, AtLeftAxis, AtRightEdge };
    int zone = 0;
    bool boundary = false;
    double end = 0;
    double middle = 0;
    Label label = Label::None;
    bool red = false;
    bool operator==(const DrawnZoneMark&) const = default;
};

// What the picture shows since it was last cleared: the kind of frame and every curve drawn
// on it, in drawing order. The printed graph draws these curves and no others, each from the
// offset the screen drew it with, and its legend names these sets by the models they were
// drawn with, so the page is the screen whatever changed since.
struct DrawnPicture {
    // Live: the frame of a live run, whose curves the run draws sample by sample.
    enum class Frame : uint8_t { None, Whole, View, Live };
    Frame frame = Frame::None;
    // The set the frame was drawn for (1..9; 0 none) and whether it was the combined view of a
    // judgement or a simulation, every set from its first sample: painting the picture again
    // (at a new size, after a model choice) paints these, whatever the active set is since.
    int activeSlot = 0;
    bool combined = false;
    std::vector<DrawnCurve> curves;
    // Frames drawn since the start: the picture on screen is the one of this number.
    unsigned number = 0;
    // The sets on the picture, each once, in the order they were first drawn.
    std::vector<DrawnSet> sets;
    // The oven-zone marks the frame placed, and the seconds their time window starts after the
    // view's (the Tavo comparison lines the zones up with its aligned sets; 0 otherwise). The
    // printed graph marks these zones at these times.
    std::vector<DrawnZoneMark> zones;
    double zoneShift = 0;

    // The set of a slot on the picture, or null when the picture does not show it.
    const DrawnSet* set(int slot) const {
        for (const DrawnSet& d : sets)
            if (d.slot == slot)
                return &d;
        return nullptr;
    }
    // A new frame: nothing on it yet but what the frame itself draws.
    void restart(Frame f, int active, bool combinedView) {
        *this = {f, active, combinedView, {}, number + 1, {}, {}, 0};
    }
    // Notes that the picture shows a slot's set, laid out by `model`; a set drawn again (the
    // active set, which the frame draws and the shown sets' curves draw over) keeps its entry.
    void show(int slot, int model) {
        if (!set(slot))
            sets.push_back({slot, model});
    }
};

struct GraphState {
    // View window and frame parameters.
    float ViewTimeStart = 0; // seconds
    float ViewTimeEnd = 0;
    float ViewTempMin = 0; // tenths of a degree
    float ViewTempMax = 0;
    float FullScaleTemp = 0;
    int16_t ScalePeakTemp = 0;
    int16_t TempGridDivisions = 0;
    int16_t TempGridMajorEvery = 0;
    // Samples the shown profile's curves skip before they start: the start-temperature offset of
    // the active set as its frame was drawn (whole profile, view window; 0 in the live frame and
    // the combined views). Only the frames of the shown profile set it, never the curves of
    // another set, so that the per-channel maxima, the cursor readouts, the printed graph and
    // the analyses built on them share one time base.
    int16_t StartSampleOffset = 0;
    // The offset each slot's curves were last drawn with: with start alignment its own start,
    // without it the active set's. The printed graph draws each set as the screen did.
    OneBased<int16_t, 9> SlotStartOffset;
    // Samples of the active set from the start offset to the end of its valid data.
    int16_t ValidSampleSpan = 0;
    // Sample window of the last set the curve drawing handled.
    int16_t ViewFirstSample = 0;
    int16_t ViewLastSample = 0;
    // Last computed curve point, twips.
    int32_t PenX = 0;
    int32_t PenY = 0;

    // Curves start at the start temperature (the comparison window's choice).
    bool SyncStartTemp = false;

    // Cursor lines: 0 off, 1..6 the next click places t1..t6, 7 all placed.
    int16_t CursorStep = 0;
    float TrackLineX = 0;
    OneBased<float, 6> CursorX;    // CursorX1..CursorX6, twips; 0 = not placed
    OneBased<float, 6> CursorTime; // CursorTime1..CursorTime6, seconds
    // Cursor tk was placed and its readouts stand: its line is on the picture whenever the
    // window shows its time (CursorX then set), also after a zoom or a scroll.
    OneBased<bool, 6> CursorPlaced;
    float MouseTime = 0; // seconds
    float MouseTemp = 0; // tenths of a degree
    int SavedDrawMode = 13;
    int SavedDrawStyle = 0;
    Rgb SavedForeColor;

    // Zoom.
    bool ZoomInMode = false;
    bool ZoomOutMode = false;
    int16_t ZoomLevel = 0;
    bool FirstZoomPending = false;
    bool ViewResetPending = false;

    // Scroll bars: last accepted positions.
    int HScrollLast = 0;
    int VScrollLast = 0;

    // Zone-limit lines drawn in exclusive-or, by temperature (whole degrees); 0 = none.
    OneBased<int16_t, 12> ZoneLineTemp;

    // Per-channel maximum of the active set and its time, left by the full redraw.
    OneBased<int16_t, 8> ChannelMaxTemp;
    OneBased<float, 8> ChannelMaxTime;

    // Guards that make handlers return while code sets their controls.
    bool SuppressCheckEvents = false;
    bool ScrollGuard = false;

    GraphReadouts Readouts;

    DrawnPicture Drawn;
};
