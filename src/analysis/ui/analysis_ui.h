#pragma once
// The analysis side of the graph window: the "Tavo PWI" panel (specification table, zone
// set-point grid, reference options, PWI result grid) and the "Temperature Zone Analysis" panel
// (range boxes and per-channel table), with the operations that fill them. The graph window
// creates one, places its two panels and calls the operations. The figures come from the plain
// computations in pwi_analysis.h, zone_analysis.h and zone_table.h; this class only shows them.

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

struct AppState;
class GraphUi;
class QColor;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class PwiPanel;
class TempZonePanel;
class frmSpec;

class AnalysisUi : public QObject {
    Q_OBJECT
  public:
    AnalysisUi(AppState& state, GraphUi& graph, QWidget* parent);
    ~AnalysisUi() override;

    PwiPanel* const ssframePWI;           // "Tavo PWI"
    TempZonePanel* const ssframeTempZone; // "Temperature Zone Analysis"
    // The PWI panel's reference options, for the callers that select one quietly before they
    // store a grid (ssframePWI->OptPWIRef).
    std::array<QRadioButton*, 5>& OptPWIRef;
    // The Tavo panel's copy of the PWI verdict ("Max PWI" and "PWI"): written by the analysis
    // when the Tavo panel's "PWI" box is ticked and kept by the stored grids. The graph window
    // hands over the Tavo panel's labels; unset, nothing is shown there and a stored grid keeps
    // no verdict.
    QLabel* lblTavoMaxPWI = nullptr;
    QLabel* lblTavoPWIOKNG = nullptr;

    // Operations the graph window's views and the start-up call.
    void RefreshPwiSpecTable(); // spec table and zone set-point grid of the PWI panel
    void FillPwiSpecTable();
    void FillTempZoneRangeBoxes();
    // The Temp Zone and PWI panels say when the selected paste has no limits yet.
    void ShowNoLimitsNotice();
    // A stored grid (index 0..4) on the PWI panel and its verdict on the Tavo panel, with the
    // channels it was measured with, every other column blank; a grid that was never stored since
    // the last clear shows as blank, as nothing was computed for it.
    void ShowPwiResults(int index);
    // The Ref PCB model chosen has its own temperature channels: the stored grid the panel shows
    // is shown again with the rows of those channels, its verdict (on the Tavo panel, where it
    // was shown), marked cell and spread line those of the rows shown, as a start with the model
    // shows them. A grid not stored keeps the rows the model has and empties the others.
    void ShowRowsOfModel();
    // Stores the grid on the panel, measured from the profile in slot 1, as grid `index`: under
    // `source` (the name of that profile's file; empty: the file slot 1 names) with the PCB
    // model's temperature channels.
    void StorePwiResults(int index, const QString& source = QString());
    void UnmarkMaxPwiCell();
    void MarkMaxPwiCell();
    void ClearPwiRecords();
    void ClearPwiTable();
    void AnalyzeProfilePwi();
    void RunTempZoneView(); // what the "Temp Zone" view runs after showing its panel
    // The Temp Zone panel's twelve limit boxes into the settings, all or none. A box that is not
    // a number or does not fit is refused by the panel's caption and shows its stored value
    // again; `beforeRefusal`, when set, runs between the two (to show the panel the message
    // speaks of). The box refused; none when the limits were stored.
    QLineEdit* StoreTempZoneLimits(QWidget* messageParent,
                                   const std::function<void()>& beforeRefusal = {});
    // What is typed into the limit boxes of the shown Temp Zone panel counts as leaving a box
    // makes it count: the table and lines are worked out with the limits the boxes show, or a
    // box that cannot be stored is refused (its message said why, the box selected). False
    // after a refusal. A hidden panel holds nothing typed: it was taken as the panel went.
    bool TakeTypedZoneLimits();
    void SSCommand7_Click();              // the panel's "Run"
    void ShowSpecEditor();                // the "PWI Options" window, with the graph window
    void ShowSpecEditor(QWidget& opener); // ... on screen with the window that opened it
    void ShowZoneTable();                 // the oven-zone table ("Zone Table ")
    // What the "Tavo PWI" view runs besides its frames and Tavo step buttons: the reference
    // options, the stored Ref PCB grid, the paste limits table and zone grid, TavoMode off.
    void ShowPwiView();
    // Reference option `index` chosen quietly and its stored grid shown.
    void ShowReferenceGrid(int index);
    void OptPWIRef_Click(int index);
    // The paste list's selection handler (cboSolderPaste.Click) with the list's new position.
    void cboSolderPaste_Click(int index);
    // Removes the zone-limit lines listed in ZoneLineTemp and empties the list. A repaint of the
    // graph wipes the lines and empties the list itself; the "Temp Zone" view draws them anew.
    void EraseZoneLimitLines();

    frmSpec* specEditor() const;

    // Set by the graph window: the paste list must show the specifications again (item texts
    // from PasteListItems(Specs)) and select item SolderPasteIdx, without running its own
    // selection handler; the analysis runs the selection's effects itself.
    std::function<void()> pasteListChanged;
    // The limits the figures are measured against changed (another paste, stored specs): the
    // window works out again what its shown view needs.
    std::function<void()> limitsChanged;
    // What the analyses need of controls the graph window owns.
    std::function<bool()> tavoPwiTicked;          // chkTavoPWI is ticked
    std::function<bool()> tavoFileShown;          // a lblTavoFileName(0..4) holds a name
    std::function<bool()> simulationViewSelected; // the "Simulation" view option is on
    // The legend box of a channel is greyed (nothing to draw). Defaults to reading picLine.
    std::function<bool(int channel)> legendGreyed;

  private:
    void applyPasteSelection();
    void ForgetPasteFigures();
    void showTavoPwiVerdict(const QString& maxPwi, const QString& verdict, const QColor& colour);

    AppState& s_;
    GraphUi& graph_;
    QPointer<frmSpec> editor_;
    bool storingZoneLimits_ = false; // a refusal's message takes the focus from the box
    // The stored grid (PwiResults index) the PWI grid shows; -1 since the grid was cleared.
    int gridShown_ = -1;
};
