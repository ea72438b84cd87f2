/*
 * Builds one graph window on a fresh test state before each test: SetUp names the shell controls,
 * builds the GraphUi on the same window, then writes the options, every row's line colours and
 * show flags, the data model's channel counts and masks, and the profile of slot 1. Tests then
 * call the GraphUi's drawing methods and read pixels back. geom(), view() and at() map a time and
 * temperature to a pixel through the same geometry and view window the graph used, so they agree
 * with the picture only after a draw has set that window.
 */
#pragma once
// A graph window stand-in: the graph's areas inside a plain window that also holds the few
// controls of the shell the graph reads or writes by name, a 1300 x 520 pixel picture, and a
// known eight-channel K42HXZ profile in slot 1.

#include "graph/graph_geometry.h"
#include "graph/graph_scale.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "platform/numeric.h"
#include "platform/ui/picture_box.h"
#include "support/test_state.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

class GraphFixture : public ::testing::Test {
  protected:
    TestState ts;
    AppState& s = ts.s();
    // Every control below is created as a child of this window, so the window deletes them all;
    // the raw pointers do not own them.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLineEdit* txtStartTemp = nullptr;
    QLabel* lblSampleTime = nullptr;
    QLabel* lblTotalSamples = nullptr;
    QLabel* lblMaxIntTemp = nullptr;
    QLabel* lblBatVolt = nullptr;
    GraphUi* ui = nullptr;

    // Record colours (0x00BBGGRR) of S1..S8, X-v, Z-v in row 1.
    static int32_t lineColor(int line) {
        static const int32_t c[] = {0x0000FF, 0x00C000, 0xFF0000, 0x008080, 0x800080,
                                    0x808000, 0x004080, 0x408000, 0x0080FF, 0xFF8000};
        return c[line - 1];
    }

    void SetUp() override {
        // Created and named before the GraphUi is built, so these children of the window already
        // exist when it is constructed.
        txtStartTemp = new QLineEdit(QStringLiteral("0"), window.get());
        txtStartTemp->setObjectName(QStringLiteral("txtStartTemp"));
        lblSampleTime = named(QStringLiteral("lblSampleTime"));
        lblTotalSamples = named(QStringLiteral("lblTotalSamples"));
        lblMaxIntTemp = named(QStringLiteral("lblMaxIntTemp"));
        lblBatVolt = named(QStringLiteral("lblBatVolt"));
        ui = new GraphUi(s, window.get());
        // The picture's size sets ScaleWidth and ScaleHeight, which geom() and every pixel check
        // in the tests are derived from.
        ui->picGraph->resize(1300, 520);

        auto& o = s.Options;
        o.SampleTimeIdx = 0;  // 0.1 s
        o.SampleCountIdx = 0; // 8000 samples
        o.ChannelMask = QStringLiteral("11111111");
        o.LineSpeed = 100;
        o.LineLength = 3000;
        o.ZoneCountMinus1 = 2;
        o.ZoneLength[1] = 500;
        o.ZoneLength[2] = 500;
        o.ZoneLength[3] = 1000;
        o.PcbModel = 0;
        o.TavoModel = 0;
        // All seven rows and ten lines start shown (-1); tests hide a line by writing 0.
        for (int row = 1; row <= 7; ++row)
            for (int line = 1; line <= 10; ++line) {
                o.CurveColor(row, line) = lineColor(line);
                o.CurveShow(row, line) = -1;
            }
        s.PcbChannelCount = 8;
        s.PcbTempChannelCount = 6;
        s.TavoChannelCount = 8;
        s.DataChannelCount = 8;
        s.DataTempChannelCount = 6;
        s.DataChannelMask = QStringLiteral("11111111");
        s.DataModel = 0;
        // One character per slot, the first for slot 1; ActiveSlot counts from 0, so 0 is that
        // first slot.
        s.ShownSlotMask = QStringLiteral("100000000");
        s.ActiveSlot = 0;
        // chkColor is indexed from 0: box i belongs to line i + 1.
        for (int i = 0; i < 10; ++i)
            ui->chkColor[size_t(i)]->setChecked(true);
        fillKnownProfile(1);
    }

    QLabel* named(const QString& name) {
        auto* l = new QLabel(window.get());
        l->setObjectName(name);
        return l;
    }

    // Channel ch holds 100 + 20 * ch degrees flat for 300 s (3000 samples at 0.1 s), channel 1
    // rising to 240 degrees in its middle; acceleration channels 7 and 8 hold 0.1 and 0.2 g.
    void fillKnownProfile(int slot) {
        // Values are in tenths: channel 1 holds 1200 (120.0 degrees) and channel 6 holds 2200;
        // channels 7 and 8 hold 300 and 600. Each record is first filled with SampleNone, so
        // samples past 3000 are invalid and end the curves there.
        for (int ch = 1; ch <= 8; ++ch) {
            auto& rec = s.Store.at(slot, ch);
            rec.fillSamples(SampleNone);
            for (int i = 1; i <= 3000; ++i)
                rec.Samples[i] = int16_t(ch <= 6 ? 1000 + 200 * ch : 300 * (ch - 6));
        }
        // Samples 1001..2000 form a triangle: 1202 at 1001, 1200 + 500 * 2 = 2200 at sample 1500,
        // and 1200 again at 2000.
        for (int i = 1001; i <= 2000; ++i)
            s.Store.at(slot, 1).Samples[i] = int16_t(1200 + (i <= 1500 ? i - 1000 : 2000 - i) * 2);
        // The profile's header fields live in channel 1's record of the slot.
        auto& h = s.Store.at(slot, 1);
        h.SampleTimeIdx = 0;
        h.SampleCountIdx = 0;
        h.ChannelMask = QStringLiteral("11111111");
        h.LineSpeed = 100;
        h.LineLength = 3000;
        h.ZoneCountMinus1 = 2;
        h.ZoneLength[1] = 500;
        h.ZoneLength[2] = 500;
        h.ZoneLength[3] = 1000;
        // 450 tenths is shown as "45.0" and 3600 mV as "3.60" by the loaded-profile readouts.
        h.MaxIntTempX10 = 450;
        h.BatteryMilliVolt = 3600;
        s.SlotFileName[slot] = QStringLiteral("/data/known.qpx");
    }

    graph::PlotGeometry geom() const {
        return {ui->picGraph->ScaleWidth(), ui->picGraph->ScaleHeight()};
    }
    graph::ViewWindow view() const {
        return {s.Graph.ViewTimeStart, s.Graph.ViewTimeEnd, s.Graph.ViewTempMin,
                s.Graph.ViewTempMax};
    }
    QColor pixel(int x, int y) const { return ui->picGraph->image().pixelColor(x, y); }
    // Pixel of a time and temperature in the current view.
    QPoint at(double t, double v) const {
        // Both coordinates are rounded in scale units by nearest before toPixel converts them.
        return {PictureBox::toPixel(graph::nearest(geom().timeToX(t, view()))),
                PictureBox::toPixel(graph::nearest(geom().windowY(v, view())))};
    }
    // Converts a record colour in 0x00BBGGRR order into the QColor a drawn pixel has.
    static QColor recordColor(int32_t v) { return colorFromRecord(v); }
};
