#pragma once
// Workflow flags of the Tavo/PCB comparison, the texts of the Tavo panel that carry values from
// one step to the next, the comparison windows of each step and the kept copies of the
// reference sets.

#include "model/profile_store.h"
#include "platform/bytes.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

// The Tavo panel's working labels. A step writes a value here as the text the panel shows and a
// later step reads back its leading number, so the value used is always the value shown. The
// graph window mirrors these texts into its labels (TavoHooks::labelsChanged). Verdict labels
// hold "OK", "NG" or nothing; their colour follows from the text.
struct TavoLabels {
    QString lblTimeBeforePT; // TB, seconds before the peak time
    QString lblTimeAfterPT;  // TA, seconds after it
    QString lblTolBeforePT;  // band tolerances, whole degrees
    QString lblTolPT;
    QString lblTolAfterPT;
    QString lblXvLimit; // vibration limits, g
    QString lblZvLimit;
    QString lblPCBAvePTTime; // average peak times of Ref PCB, Ref Tavo and Cur Tavo
    QString lblAvePTTime;
    QString lblTargAvePTTime;
    std::array<QString, 8> lblMaxTempT{}; // Ref Tavo maxima and their times
    std::array<QString, 8> lblMaxSecT{};
    std::array<QString, 10> lblMaxTempTarg{}; // Cur Tavo maxima; 8, 9 = X-v, Z-v
    std::array<QString, 10> lblMaxSecTarg{};
    std::array<QString, 10> lblTavoOKNG{}; // verdict per channel; 8, 9 = X-v, Z-v
    QString lblTavoTotalOKNG;
    QString lblTavoVibOKNG;
    QString lblGraphOKNG;
    QString lblVibGraphOKNG;
    // File names of the steps: 0 Ref PCB, 1 Ref Tavo, 2 Cur Tavo, 3 converted Cur PCB, 4 loaded
    // Cur PCB, 5 the project last loaded. Empty: the step is not done.
    std::array<QString, 6> lblTavoFileName{};
    // Steps 2 and 3 become usable once the step before has run.
    bool sscmdConvRefTolGraphEnabled = false;
    bool sscmdConvCurTargetGraphEnabled = false;
};

// Check boxes of the Tavo and PCB graphs that choose which sets the judgement shows.
struct JudgeChecks {
    bool chkRefGraph = false;
    bool chkTargetGraph = false;
    bool chkTolGraph = false;
    bool chkRefPCB = false;
    bool chkTargetPCB = false;
    bool chkTolPCB = false;
};

// What the comparison needs of the graph window; set by the window, each with a harmless
// default when unset (nothing greyed, nothing redrawn, PWI box unticked).
struct TavoHooks {
    // Caption of the graph window's lblFileName (path of the profile in slot 1); unset: the
    // slot's own file name.
    std::function<QString()> fileNameCaption;
    // Presents the profile just put into slot 1 (ShowLoadedProfile) after the picker's load.
    std::function<void()> showLoadedProfile;
    // The panel's texts changed: mirror TavoLabels into the labels and buttons.
    std::function<void()> labelsChanged;
    // Legend box picLine(box), 0..9, shows the button-face colour (channel not drawn).
    std::function<bool(int box)> legendGreyed;
    // The panel's "PWI" box is ticked.
    std::function<bool()> tavoPwiTicked;
    // "Full Tavo" or "Tavo PWI" is the selected view.
    std::function<bool()> tavoViewSelected;
    // The judgement's redraw of the shown sets (hourglass, full graph, curves, legend lines).
    std::function<void()> redrawJudged;
    // Blanks the PWI grid and the Tavo panel's PWI verdicts (lblTavoMaxPWI, lblTavoPWIOKNG).
    std::function<void()> clearPwiTable;
    std::function<void()> clearTavoPwiLabels;
    // Zeroes every stored PWI grid.
    std::function<void()> clearPwiRecords;
    // Analyses slot 1 and stores the grid as the Ref PCB result.
    std::function<void()> storeRefPcbPwi;
    // The Simulation view's baseline (slot 3) is taken by another step: its name, simulation and
    // grids go.
    std::function<void()> forgetSimulationBaseline;
    // Stored PWI grid `index` was forgotten: the PWI panel shows it again (blank) when it is the
    // grid shown, with the Tavo panel's figure.
    std::function<void(int index)> pwiGridForgotten;
    // The comparison window loaded a file into `slot`: what a step built there no longer holds.
    std::function<void(int slot)> comparisonFileLoaded;
};

// The reference sets as their builders aligned them. RefPcb and RefTavo are re-cut by the later
// steps; RefPcbAtRefTavo is the Ref PCB set as the Ref Tavo step left it, so that every current
// set starts from the same reference window however often it is built.
struct ProfileBackup {
    ProfileSet RefPcb;
    ProfileSet RefTavo;
    ProfileSet RefPcbAtRefTavo;
};

// A High-Low band as its step built it: a copy of the set it was cut from and how it was built,
// so that other tolerances build it again exactly as the step would have.
struct BandBuild {
    std::unique_ptr<ProfileSet> source; // none: no band built yet
    double tb = 0;                      // seconds before the peak time
    double dt = 0;                      // sampling interval, seconds
    int n = 0;                          // samples 1..n of channels 1..lastChannel are banded
    int lastChannel = 0;
    bool exclusive = false;         // every sample in one window (the Ref Tavo step's first band)
    std::array<int, 2> noSamples{}; // channels the band holds no samples on (X-v, Z-v); 0: none
    std::array<double, 3> tolerances{}; // before, around and after the peak time, degrees
};

// What a step of the comparison cut its sets from, so that other Tavo options (start and end
// temperatures, peak-time method) cut them again exactly as the step did: the profile it was
// given in slot 1, its time base, its channels, what it found the peak time from, the peak time
// and the window it cut.
struct StepSource {
    std::unique_ptr<ProfileSet> profile; // none: the step has not cut
    double dt = 0;                       // sampling interval of the profile, seconds
    double dtSet = 0;                    // ... of the settings, the slope method's stride
    int n = 0;                           // record length of the settings
    int offset = 0;                      // StartSampleOffset
    int profileSampleCount = 0;          // samples of the profile, where the slope method ends
    int channels = 0;    // channels cut from the profile: the board's or the fixture's temperatures
    int pcbChannels = 0; // Ref PCB channels steps 2 and 3 re-cut
    std::array<int, 2> vibration{}; // X-v and Z-v channels of a Tavo run; 0: none
    // Each channel's maximum and its time as the drawing of the profile found them, and whether
    // it counts for the peak time by the settings' channel mask and by the step's.
    std::array<int16_t, 8> maxTemp{};
    std::array<float, 8> maxTime{};
    std::array<bool, 8> countsBySettings{};
    std::array<bool, 8> countsByStep{};
    bool refPcb = false;   // the Ref PCB step: the time of each maximum is its peak time
    QString peak;          // the average peak time as its label showed it
    QString before, after; // the window cut, seconds before and after the peak time
};

// The sources of steps 1 (Ref PCB), 2 (Ref Tavo) and 3 (Cur Tavo), and the Tavo options the sets
// in the store were cut with: the start and end temperatures (whole degrees) and the peak-time
// method ("Bond": the slope method).
struct StepSources {
    std::array<StepSource, 3> steps;
    int16_t startTemp = 0;
    int16_t endTemp = 0;
    bool bond = false;
};

struct TavoState {
    bool TavoMode = false;
    bool PcbRole = false;
    bool RefPcbRole = false;
    bool RefTavoRole = false;
    bool CurTavoRole = false;
    bool CurPcbConvertRole = false;
    bool DisplayAllMode = false;
    bool TavoClearing = false;
    bool TavoPanelReady = false;
    bool FileLoadCancelled = false;
    bool SuppressListEvents = false;
    OneBased<bool, 24> ZoneNgFlags;

    // Comparison windows as each step stored them, seconds.
    float RefPcbTimeBeforePt = 0;
    float RefPcbTimeAfterPt = 0;
    float RefTavoTimeBeforePt = 0;
    float RefTavoTimeAfterPt = 0;
    float CurTavoTimeBeforePt = 0;
    float CurTavoTimeAfterPt = 0;

    // Peak times of the slope method, whole seconds; 0 = none found.
    OneBased<int16_t, 8> SlopePeakTime;

    TavoLabels Labels;
    TavoHooks Hooks;
    std::unique_ptr<ProfileBackup> Backup = std::make_unique<ProfileBackup>();
    // The bands as last built: around the Ref Tavo set (slots 4, 5) and the Ref PCB set (8, 9).
    BandBuild RefTavoBand;
    BandBuild RefPcbBand;
    std::unique_ptr<StepSources> Sources = std::make_unique<StepSources>();
};
