// Whole redrawn pictures of many views, each compared with the picture the graph drew for it when
// the reference was taken: every pixel of the frame, grid, curves and marks. Only the boxes where
// scale and zone texts print are left out, since their glyphs depend on the fonts installed. A
// picture is kept as the SHA-1 of its pixels in tests/data/graph/redraw_pictures.txt;
// RURODERU_UPDATE_REFERENCE=1 writes the file afresh (and a failing run leaves the picture as a
// PNG in the temporary folder named in its message).

#include "graph_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <QScrollBar>
#include <QTextStream>
#include <cmath>
#include <functional>

using namespace graph;

namespace {

// RURODERU_TEST_DATA is a string macro joined to the literal at compile time.
QString referenceFile() {
    return QStringLiteral(RURODERU_TEST_DATA "/graph/redraw_pictures.txt");
}

// A missing file gives an empty map. value() then returns an empty QString, which never matches a
// computed hex hash, so every picture is reported as differing.
QMap<QString, QString> readReferences() {
    QMap<QString, QString> out;
    QFile f(referenceFile());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Only lines of exactly "name hash" count; a later line with the same name replaces an
        // earlier one.
        const QStringList parts = in.readLine().split(u' ', Qt::SkipEmptyParts);
        if (parts.size() == 2)
            out.insert(parts[0], parts[1]);
    }
    return out;
}

// The whole file is rewritten on each update: it is read, one entry is replaced, then it is
// truncated and written back in key order, as QMap iterates. The ASSERT leaves only this function.
void writeReference(const QString& name, const QString& hash) {
    QMap<QString, QString> all = readReferences();
    all.insert(name, hash);
    QFile f(referenceFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
    QTextStream out(&f);
    for (auto it = all.constBegin(); it != all.constEnd(); ++it)
        out << it.key() << ' ' << it.value() << '\n';
}

} // namespace

class RedrawPictures : public GraphFixture {
  protected:
    // A reflow-like run with sensor noise on every temperature channel, acceleration on 7 and 8.
    void fillNoisyProfile(int slot, int shift, int validTo = 8008) {
        for (int ch = 1; ch <= 8; ++ch) {
            auto& rec = s.Store.at(slot, ch);
            rec.fillSamples(SampleNone);
            for (int i = 1; i <= validTo; ++i) {
                const double t = i / 8000.0;
                const double v = 250 + 2000 * std::sin(3.14159 * t) + 40 * ch + shift +
                                 15 * std::sin(i * 0.37 + ch);
                rec.Samples[i] = int16_t(ch <= 6 ? v : 300 + 100 * std::sin(i * 0.05 + shift));
            }
        }
        auto& h = s.Store.at(slot, 1);
        // The record's sampling code copies the options, so each code chosen in EverySamplingCode
        // is also the record's.
        h.SampleTimeIdx = s.Options.SampleTimeIdx;
        h.SampleCountIdx = 0;
        h.ChannelMask = QStringLiteral("11111111");
        s.SlotFileName[slot] = QStringLiteral("/data/noisy.qpx");
    }

    // The benchmark's redraw: eight channels, three shown sets, no zone marks.
    void benchmarkState() {
        s.Options.SampleTimeIdx = 2;
        s.Options.LineLength = 0;
        s.ProfileLoaded = true;
        s.ShownSlotMask = QStringLiteral("111000000");
        fillNoisyProfile(1, 0);
        fillNoisyProfile(2, 60);
        fillNoisyProfile(3, -60);
    }

    // The frame comes first: it sets the scale and view window that DrawProfileCurves then draws
    // the shown sets into.
    void fullRedraw() {
        ui->DrawFullProfileGraph();
        ui->DrawProfileCurves();
    }

    // The menu only arms the zoom; the left click (button 1) at the scale point of (t, v) performs
    // it. Only x is rounded by nearest.
    void zoomAt(bool in, double t, double v) {
        if (in)
            ui->mnuViewZoomIn();
        else
            ui->mnuViewZoomOut();
        ui->picGraph_MouseDown(1, 0, nearest(geom().timeToX(t, view())), geom().windowY(v, view()));
    }

    // The boxes take degrees and seconds; the view stores temperatures in tenths.
    void typedWindow(const char* t0, const char* t1, const char* v0, const char* v1) {
        ui->txtSecStart->setText(QString::fromLatin1(t0));
        ui->txtSecEnd->setText(QString::fromLatin1(t1));
        ui->txtTempStart->setText(QString::fromLatin1(v0));
        ui->txtTempEnd->setText(QString::fromLatin1(v1));
        ui->sscmdReDisplay_Click();
    }

    // The picture with the boxes of every scale and zone text painted over.
    QImage maskedPicture(bool zoneMarks, bool accelerationScale) const {
        QImage img = ui->picGraph->image().convertToFormat(QImage::Format_RGB32);
        const PlotGeometry g = geom();
        const int w = img.width(), h = img.height();
        QPainter p(&img);
        const QColor hidden(255, 0, 255);
        // Temperature labels and "'C" left of the axis; time labels and "sec" under the ticks.
        p.fillRect(QRect(0, 0, PictureBox::toPixel(g.plotLeftX()) - 2, h), hidden);
        // The same bottom row as the time-axis labels; everything below it is blanked.
        const int bottom = PictureBox::toPixel(g.SH * 1040 / 1060 - 80) - 2;
        p.fillRect(QRect(0, bottom, w, h - bottom), hidden);
        if (zoneMarks)
            p.fillRect(QRect(0, 0, w, PictureBox::toPixel(120) + 18), hidden);
        // The label heights are recomputed with the scale the last draw used: the view scale when
        // lastWasView is set, otherwise the whole-profile scale. A test must keep that flag in
        // step with its last draw, or the blanked bands miss the labels.
        if (accelerationScale) {
            // Acceleration labels lie at most five characters from SW - 450, "g" at SW - 200.
            const int x = PictureBox::toPixel(g.SW - 450) - 2;
            const auto& gs = s.Graph;
            std::vector<PlacedText> labels =
                lastWasView
                    ? viewAccelerationScale(g, view(), gs.TempGridDivisions, gs.TempGridMajorEvery)
                    : graph::accelerationScale(g, gs.TempGridDivisions, gs.TempGridMajorEvery,
                                               gs.ScalePeakTemp);
            labels.push_back({QStringLiteral("g"), g.SW - 200, 50});
            for (const PlacedText& t : labels)
                p.fillRect(QRect(x, PictureBox::toPixel(t.y) - 2, w - x, 20), hidden);
        }
        return img;
    }

    void expectPicture(const QString& name, bool zoneMarks = false, bool acceleration = true) {
        const QImage img = maskedPicture(zoneMarks, acceleration);
        QCryptographicHash sha(QCryptographicHash::Sha1);
        // Only width * 4 bytes of each row are hashed, so any padding at the end of a scan line
        // never counts.
        for (int y = 0; y < img.height(); ++y)
            sha.addData(QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(y)),
                                       img.width() * 4));
        const QString hash = QString::fromLatin1(sha.result().toHex());
        // In update mode the hash is written and nothing is compared, so that run passes whatever
        // is drawn.
        if (qEnvironmentVariableIsSet("RURODERU_UPDATE_REFERENCE")) {
            writeReference(name, hash);
            return;
        }
        const QString want = readReferences().value(name);
        if (want != hash) {
            const QString png = ts.path(name + QStringLiteral(".png"));
            // The unmasked picture is saved, and the temporary folder is kept so the PNG survives
            // the test. ADD_FAILURE lets the test go on to its later pictures.
            ui->picGraph->image().save(png, "PNG");
            ts.dir.setAutoRemove(false);
            ADD_FAILURE() << name.toStdString() << ": picture differs from its reference; drawn "
                          << "picture kept as " << png.toStdString();
        }
    }

    // Set by each test once its draws come from the view window rather than the whole profile;
    // maskedPicture reads it.
    bool lastWasView = false;
};

TEST_F(RedrawPictures, BenchmarkProfileWithTwoComparisonSets) {
    benchmarkState();
    fullRedraw();
    expectPicture(QStringLiteral("benchmark"));
}

TEST_F(RedrawPictures, EveryZoomLevelInAndOutAndTheScrollBars) {
    benchmarkState();
    fullRedraw();
    lastWasView = true;
    // Each step halves the window; under 20 degrees zooming in stops, so a 300-degree frame
    // goes four levels deep.
    const double points[4][2] = {{900, 1800}, {1000, 2000}, {1100, 2100}, {1050, 2050}};
    // ZoomLevel is checked after each step, so a refused zoom fails at its level instead of later
    // producing a wrong picture.
    for (int level = 1; level <= 4; ++level) {
        zoomAt(true, points[level - 1][0], points[level - 1][1]);
        ASSERT_EQ(s.Graph.ZoomLevel, level);
        expectPicture(QStringLiteral("zoom-in-%1").arg(level));
    }
    zoomAt(false, 1060, 2080);
    expectPicture(QStringLiteral("zoom-out-3"));
    // Two zooms out take level 3 down to 1.
    zoomAt(false, 1200, 1500);
    zoomAt(false, 1200, 1500);
    ASSERT_EQ(s.Graph.ZoomLevel, 1);
    expectPicture(QStringLiteral("zoom-out-1"));
    // Scroll moves are made in whole single steps, because a bar moved by part of a step is
    // refused and put back.
    ui->HScroll1->setValue(ui->HScroll1->value() + 3 * ui->HScroll1->singleStep());
    expectPicture(QStringLiteral("scrolled-time"));
    ui->VScroll1->setValue(ui->VScroll1->value() + 2 * ui->VScroll1->singleStep());
    expectPicture(QStringLiteral("scrolled-temperature"));
}

TEST_F(RedrawPictures, TypedWindows) {
    benchmarkState();
    fullRedraw();
    lastWasView = true;
    struct Case {
        const char* name;
        const char* t0;
        const char* t1;
        const char* v0;
        const char* v1;
    } cases[] = {
        {"typed-before-zero", "-50", "350", "0", "100"},
        {"typed-narrow", "2000", "2000.5", "230", "231"},
        {"typed-widest", "0", "1e6", "-3276.7", "3276.7"},
        {"typed-far-before-zero", "-1e6", "100", "0", "300"},
        {"typed-past-the-record", "3900", "4500", "-20", "40"},
    };
    // Each typed window is drawn over the previous one, so the pictures also depend on the order
    // of the cases.
    for (const Case& c : cases) {
        typedWindow(c.t0, c.t1, c.v0, c.v1);
        expectPicture(QString::fromLatin1(c.name));
    }
}

TEST_F(RedrawPictures, EverySamplingCode) {
    s.ProfileLoaded = true;
    s.Options.LineLength = 0;
    // A smaller picture than the fixture's; geom() follows it.
    ui->picGraph->resize(1000, 400);
    for (int code = 0; code <= 6; ++code) {
        s.Options.SampleTimeIdx = int16_t(code);
        // Both slots are refilled for each code so that their headers carry it. Slot 3 ends
        // earlier, at 6000 samples against 7000, and lies 90 tenths higher.
        fillNoisyProfile(1, 0, 7000);
        fillNoisyProfile(3, 90, 6000);
        s.ShownSlotMask = QStringLiteral("101000000");
        fullRedraw();
        expectPicture(QStringLiteral("sampling-%1").arg(code));
    }
}

TEST_F(RedrawPictures, BandsAndCurrentSetsWithAcceleration) {
    s.ProfileLoaded = true;
    s.Options.SampleTimeIdx = 0;
    s.Options.LineLength = 0;
    // Shifts run from 20 * 1 - 100 = -80 up to 20 * 9 - 100 = 80 tenths, so the nine sets do not
    // overlap exactly.
    for (int slot : {1, 2, 3, 4, 5, 6, 7, 8, 9})
        fillNoisyProfile(slot, 20 * slot - 100);
    // The last marked sample is 7850, so i + 1 stays within the 8008 samples.
    for (int i = 100; i <= 8008; i += 250) {
        s.Store.at(5, 2).Samples[i] = 0;        // left out of the low envelope
        s.Store.at(2, 7).Samples[i] = 0;        // acceleration of 0 g
        s.Store.at(9, 3).Samples[i] = -40;      // below every window
        s.Store.at(8, 1).Samples[i + 1] = 3600; // invalid: ends the curve there
    }
    s.ShownSlotMask = QStringLiteral("111111111");
    // On for the whole-profile draw only and reset afterwards, so the zoom below redraws without
    // it.
    s.Tavo.DisplayAllMode = true;
    fullRedraw();
    s.Tavo.DisplayAllMode = false;
    expectPicture(QStringLiteral("bands-all-sets"));
    lastWasView = true;
    zoomAt(true, 400, 1500);
    expectPicture(QStringLiteral("bands-zoomed"));
}

TEST_F(RedrawPictures, SimulationViewWithZoneMarks) {
    benchmarkState();
    // Eight zones of 500 over a 4000 line give zone marks on the frame.
    s.Options.LineLength = 4000;
    s.Options.LineSpeed = 80;
    s.Options.ZoneCountMinus1 = 7;
    for (int z = 1; z <= 8; ++z)
        s.Options.ZoneLength[z] = 500;
    ui->simulationViewSelected = [] { return true; };
    fullRedraw();
    // The simulation view draws no acceleration scale, so no acceleration bands are blanked.
    expectPicture(QStringLiteral("simulation-zones"), true, false);
    lastWasView = true;
    zoomAt(true, 800, 1500);
    expectPicture(QStringLiteral("simulation-zoomed"), true, false);
}

TEST_F(RedrawPictures, StartTemperatureAlignmentPerSet) {
    benchmarkState();
    // 400 tenths lower, slot 2 crosses the 100-degree start temperature later than slot 1, so
    // alignment moves its curves.
    fillNoisyProfile(2, -400); // reaches the start temperature later
    txtStartTemp->setText(QStringLiteral("100"));
    s.Graph.SyncStartTemp = true;
    fullRedraw();
    expectPicture(QStringLiteral("aligned-full"));
    lastWasView = true;
    zoomAt(true, 300, 1200);
    expectPicture(QStringLiteral("aligned-zoomed"));
}

TEST_F(RedrawPictures, ProfilesWithGapsZerosAndEveryModel) {
    s.ProfileLoaded = true;
    s.Options.LineLength = 0;
    s.Options.SampleTimeIdx = 1;
    fillNoisyProfile(1, 0);
    // Every seventh sample of this run is 0 and the rest are 3700.
    for (int i = 2000; i <= 2100; ++i)
        s.Store.at(1, 2).Samples[i] = int16_t(i % 7 == 0 ? 0 : 3700); // open sensor
    s.Store.at(1, 4).Samples[1] = 0;                                  // no data at all
    for (int i = 1; i <= 8008; i += 3)
        s.Store.at(1, 8).Samples[i] = 0;
    // Each model's plan sets the channel counts and mask before its draw. lastWasView is cleared
    // first, so the full picture is masked with the whole-profile scale and the zoomed one with
    // the view scale.
    for (int model = 0; model <= 3; ++model) {
        s.DataModel = int16_t(model);
        const auto plan = modelPlan(model);
        s.DataChannelCount = int16_t(plan->channels);
        s.DataTempChannelCount = int16_t(plan->tempChannels);
        s.DataChannelMask = plan->mask;
        lastWasView = false;
        fullRedraw();
        expectPicture(QStringLiteral("model-%1-full").arg(model));
        lastWasView = true;
        // Temperatures and the acceleration channels, drawn unshifted in a view window.
        zoomAt(true, 150, 600);
        expectPicture(QStringLiteral("model-%1-zoomed").arg(model));
    }
}

TEST_F(RedrawPictures, LiveFrame) {
    s.Options.LineLength = 0;
    // Only the live frame is drawn. lastWasView stays false, so acceleration labels are blanked
    // where the whole-profile scale puts them.
    ui->DrawLiveGraphFrame();
    expectPicture(QStringLiteral("live-frame"));
}
