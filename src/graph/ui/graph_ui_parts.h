#pragma once
// What the files of the graph side share besides GraphUi itself: the colours the picture is drawn
// in, the rounding of positions to whole twips and to pixels, and the curve painters.

#include "graph/curve_mapping.h"
#include "graph/graph_geometry.h"
#include "graph/graph_scale.h"
#include "model/profile_store.h"
#include "platform/ui/picture_box.h"

#include <QColor>
#include <algorithm>
#include <vector>

namespace graph::parts {

inline const QColor Black(0, 0, 0);
inline const QColor Grey(128, 128, 128);
inline const QColor Red(255, 0, 0);
inline const QColor White(255, 255, 255);

// Whole twips of a position: nearest, halves to even, held within the range of a whole number.
inline int nearestInt(double v) {
    return wholeTwips(v);
}
// Pixel of a position in twips.
inline int px(double twips) {
    return PictureBox::toPixel(twips);
}
inline int px(int twips) {
    return pixelOf(twips);
}

// ---------------------------------------------------------------------------------------------
// Curve painters. Each paints what its plan names from the samples and the picture's geometry;
// none reads or writes anything else of the program's state. What a redraw leaves behind (start
// offsets, sample windows, maxima, legend boxes) is settled before the painter runs.

// One channel's curve: its channel, pen, whether it is an acceleration channel and the curve
// line (1..10) it is drawn as.
struct ChannelCurve {
    int channel = 0;
    QColor pen;
    bool acceleration = false;
    int line = 0;
};

// The active set in the whole-profile view: `count` samples from `first` fill ten elevenths of
// the plot on the full-scale temperature mapping; `last` is the last sample drawn.
struct WholeProfilePlan {
    const ProfileSet* set = nullptr;
    PlotGeometry geometry;
    int first = 1;
    int last = 0;
    int count = 1;
    double peak = 0;      // the full scale in tenths (ScalePeakTemp)
    int tempChannels = 0; // later channels end at their first "no sample"
    std::vector<ChannelCurve> curves;
};
void paintWholeProfileCurves(PictureBox& p, const WholeProfilePlan& plan);

// The active set in a view window, every channel on the window mapping.
struct ViewPlan {
    const ProfileSet* set = nullptr;
    PlotGeometry geometry;
    ViewWindow view;
    SampleWindow window;
    int recordLength = 0;
    std::vector<ChannelCurve> curves;
};
void paintViewCurves(PictureBox& p, const ViewPlan& plan);

// Every shown set in the current window: band sets plot the envelope of their temperature
// channels. Acceleration channels lie one major division higher in the whole-profile frame,
// whose g scale labels that height; a view window labels its g scale on its own mapping and draws
// every set's acceleration there, as it draws the active set's, so that the same values stand at
// the same height whichever set holds them.
struct ShownSet {
    enum class Band { None, High, Low };
    const ProfileSet* set = nullptr;
    SampleWindow window;
    Band band = Band::None;
    std::vector<ChannelCurve> curves;
};
struct ShownSetsPlan {
    PlotGeometry geometry;
    ViewWindow view;
    int recordLength = 0;
    int tempChannels = 0;
    bool raiseAcceleration = true; // false in a view window
    std::vector<ShownSet> sets;
};
void paintShownSets(PictureBox& p, const ShownSetsPlan& plan);

} // namespace graph::parts
