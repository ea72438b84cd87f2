#pragma once
// The graph side of the graph window: the picture with its scroll bars, the legend of the ten
// curve lines, the four window boxes and the time-analysis readouts, with the drawing operations
// that work on them. The graph window (app/frmGraph) creates one, places its areas and calls the
// operations; nothing here knows the window's menus or panels.

#include <QObject>
#include <array>
#include <functional>

struct AppState;
class PictureBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QWidget;

class GraphUi : public QObject {
    Q_OBJECT
  public:
    GraphUi(AppState& state, QWidget* parent);
    ~GraphUi() override;

    // Areas for the graph window to place.
    QWidget* plotArea() const { return plotArea_; }         // picGraph, HScroll1, VScroll1
    QWidget* legendArea() const { return legendArea_; }     // ten legend lines
    QWidget* windowBoxArea() const { return windowBoxArea_; } // typed window and "Window Disp "
    QWidget* timeAnalysisArea() const { return timeAnalysisArea_; } // cursor readouts

    // Controls, named as on the graph window.
    PictureBox* picGraph = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    std::array<PictureBox*, 10> picLine{};
    std::array<QCheckBox*, 10> chkColor{};
    std::array<QPushButton*, 10> sscmdColor{};
    std::array<QLabel*, 10> lblMaxTemp{};
    std::array<QLabel*, 10> lblMaxSec{};
    QLineEdit* txtSecStart = nullptr;
    QLineEdit* txtSecEnd = nullptr;
    QLineEdit* txtTempStart = nullptr;
    QLineEdit* txtTempEnd = nullptr;
    QPushButton* sscmdReDisplay = nullptr;

    // Drawing operations.
    void ClearTimeAnalysis();
    void DrawFullProfileGraph();
    void DrawLiveGraphFrame();
    void DrawGraphView();
    void DrawProfileCurves();
    void ShowLoadedProfile();
    void EnableCursorLines();
    void EraseZoneLimitLines();

    // Commands of the View and Graph menus.
    void mnuViewZoomIn();
    void mnuViewZoomOut();
    void mnuViewZoom100();
    void mnuViewCursorOn();
    void mnuViewCursorOff();
    void mnuGraphCompare(); // the comparison-colour window

    // Set by the graph window: what the graph needs of controls it does not own.
    std::function<void()> requestRedraw;          // enable the one-shot redraw timer
    std::function<bool()> simulationViewSelected; // the "Simulation" view option is on

  private:
    AppState& s_;
    QWidget* plotArea_ = nullptr;
    QWidget* legendArea_ = nullptr;
    QWidget* windowBoxArea_ = nullptr;
    QWidget* timeAnalysisArea_ = nullptr;
};
