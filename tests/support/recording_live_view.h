#pragma once
// A live-run view that records what a run shows and answers what it reads, in place of the
// live-run window and the graph window, so that a run's steps are tested without either.

#include "live/live_run.h"

#include <QString>
#include <map>
#include <vector>

class RecordingLiveView : public live::LiveView {
  public:
    // What the run reads.
    QString runTime = QStringLiteral("800");
    QString fileName = QStringLiteral("*.qpx");
    QString folderPath;
    double batteryLimit = 3.5;
    bool calib = false;
    bool tavoView = false;
    double scaleWidth = 15600.0, scaleHeight = 7950.0;

    // What the run showed, latest first where it is a state.
    std::vector<QString> statuses;
    std::vector<double> progresses;
    std::map<int, QString> readouts; // line 1..10
    std::map<int, bool> legendOpen;  // line 1..10, during the run
    std::map<int, bool> legendUsed;  // line 1..10, at the start
    int points = 0, lines = 0, frames = 0;
    // Every point and line plotted, in order: a point from and to the same place.
    struct Plotted {
        int32_t color, x0, y0, x1, y1;
    };
    std::vector<Plotted> plotted;
    bool tx = false, rx = false;
    QString time;
    bool secondsOn = false, loopOn = false, calibOn = false;
    int pointerShape = 0;
    QString filePath, fileTime;
    std::vector<live::RunEndReadouts> runEnds; // each end of a run shown
    int cursorLines = 0, loadedShown = 0, pwiStored = 0, closes = 0;

    void drawLiveFrame() override { ++frames; }
    void startLegend(int line, bool used, int32_t) override { legendUsed[line] = used; }
    void runLegend(int line, bool open, int32_t) override { legendOpen[line] = open; }
    double plotScaleWidth() const override { return scaleWidth; }
    double plotScaleHeight() const override { return scaleHeight; }
    void plotPoint(int32_t color, int32_t x, int32_t y) override {
        ++points;
        plotted.push_back({color, x, y, x, y});
    }
    void plotLine(int32_t color, int32_t x0, int32_t y0, int32_t x1, int32_t y1) override {
        ++lines;
        plotted.push_back({color, x0, y0, x1, y1});
    }
    void windowBoxes(const QString&, const QString&, const QString&, const QString&) override {}
    void sampleLabels(const QString&, const QString&) override {}
    void clearRunLabels() override {}
    void clearTavoResultLabels() override {}
    bool tavoViewSelected() const override { return tavoView; }
    void fileLabels(const QString& path, const QString& t) override {
        filePath = path;
        fileTime = t;
    }
    void fileTimeLabel(const QString& t) override { fileTime = t; }
    void showRunEnd(const live::RunEndReadouts& r) override { runEnds.push_back(r); }
    void enableCursorLines() override { ++cursorLines; }
    void showLoadedProfile() override { ++loadedShown; }
    void storeCurrentPcbPwi() override { ++pwiStored; }
    void closeWindow() override { ++closes; }
    void lamps(bool t, bool r) override {
        tx = t;
        rx = r;
    }
    void clearReadouts() override { readouts.clear(); }
    void readout(int line, const QString& text) override { readouts[line] = text; }
    void timeText(const QString& text) override { time = text; }
    void progress(double percent) override { progresses.push_back(percent); }
    void status(const QString& text) override { statuses.push_back(text); }
    QString runTimeText() const override { return runTime; }
    void setRunTimeText(const QString& text) override { runTime = text; }
    QString fileNameText() const override { return fileName; }
    void savedAs(const QString& folder, const QString& name) override {
        folderPath = folder;
        fileName = name;
    }
    QString folder() const override { return folderPath; }
    double batteryLimitVolts() const override { return batteryLimit; }
    bool calibTicked() const override { return calib; }
    void calibDone() override { calibOn = false; }
    void secondsTimer(bool on) override { secondsOn = on; }
    void loopTimer(bool on) override { loopOn = on; }
    void calibTimer(bool on) override { calibOn = on; }
    void pointer(int shape) override { pointerShape = shape; }
};
