#include "graph_fixture.h"

// A zoom-in click on a narrow temperature window, through the graph's click handler: a window of
// exactly 20.0 degrees still zooms in, one a tenth of a degree narrower is refused and stays.
class ZoomRefusal : public GraphFixture {
  protected:
    void SetUp() override {
        GraphFixture::SetUp();
        s.Store.at(1, 1).SampleCountIdx = 0;
    }
    // A fresh whole-profile view in zoom-in mode, its temperature window replaced by min..max.
    void narrowWindow(float min, float max) {
        ui->ShowLoadedProfile();
        ui->mnuViewCursorOff();
        ui->mnuViewZoomIn();
        s.Graph.FirstZoomPending = false;
        s.Graph.ViewTempMin = min;
        s.Graph.ViewTempMax = max;
    }
    void zoomAt(double t, double v) {
        ui->picGraph_MouseDown(1, 0, graph::nearest(geom().timeToX(t, view())),
                               geom().windowY(v, view()));
    }
};

TEST_F(ZoomRefusal, TwentyDegreesZoomsInANarrowerWindowIsRefused) {
    struct Case {
        float min, max;
        bool zooms;
    };
    const Case cases[] = {{1000, 1200, true}, {1000, 1199, false}};
    for (const Case& c : cases) {
        narrowWindow(c.min, c.max);
        ASSERT_EQ(s.Graph.ZoomLevel, 0);
        const float timeSpan = s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart;
        const float tempSpan = c.max - c.min;
        zoomAt(150, 1100);
        EXPECT_EQ(s.Graph.ZoomLevel, c.zooms ? 1 : 0) << c.max;
        EXPECT_FLOAT_EQ(s.Graph.ViewTempMax - s.Graph.ViewTempMin,
                        c.zooms ? tempSpan / 2 : tempSpan)
            << c.max;
        EXPECT_FLOAT_EQ(s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart,
                        c.zooms ? timeSpan / 2 : timeSpan)
            << c.max;
    }
}
