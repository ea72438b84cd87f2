// The graph window's loading, its two timers, the deferred start-up and the redraw tick.

#include "app/ui/frmGraph.h"

#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/temp_zone_panel.h"
#include "app/data_file_commands.h"
#include "graph/legend_format.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/run_time.h"
#include "model/settings_header.h"
#include "model/spec_record.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/panel_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <tuple>
#include <utility>

void frmGraph::Form_Load() {
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    auto& g = s_.Graph;
    g.CursorStep = 0;
    g.ZoomLevel = 0;
    g.ZoomInMode = false;
    g.ZoomOutMode = false;
    g.TrackLineX = 0;
    g.CursorX.fill(0);
    ShowMainCurvesOnly(s_.Options);
    s_.ShownSlotMask = QStringLiteral("100000000");
    s_.ActiveSlot = 0;
    s_.Live.LiveRunActive = false;
    s_.Live.LiveRunEnded = false;
    g.ViewResetPending = false;
    guarded([this] { OptTavo_Click(); });
}

template <class F> void frmGraph::guarded(F&& step) {
    // Start-up and redraw steps never stop the window coming up: a failing step applies the
    // settings' failure defaults and the next step runs.
    try {
        step();
    } catch (const std::exception&) {
        ApplyFailureDefaults(s_.Options);
    }
}

void frmGraph::Timer1_Timer() {
    Timer1.stop();
    // The first picture, 200 ms after the window opened. A live run started before it has drawn
    // its own frame and counts its own samples: the tick leaves it alone. (It once started the
    // run's count again at 0, every 200 ms for the whole run: the samples were written over from
    // the first, and a run time typed then ended the run at its next sample without asking.)
    if (s_.Live.LiveRunActive)
        return;
    s_.Graph.CursorStep = 0;
    guarded([this] { graph->ClearTimeAnalysis(); });
    if (s_.Graph.ZoomInMode || s_.Graph.ZoomOutMode) {
        guarded([this] { graph->DrawGraphView(); });
    } else {
        guarded([this] { graph->DrawLiveGraphFrame(); });
        s_.Live.LiveSampleCount = 0;
        graph->HScroll1->setEnabled(false);
        graph->VScroll1->setEnabled(false);
    }
    setCursor(Qt::WhatsThisCursor);
}

void frmGraph::Timer2_Timer() {
    Timer2.stop();
    s_.Graph.CursorStep = 0;
    guarded([this] { graph->ClearTimeAnalysis(); });
    if (s_.Graph.ZoomInMode || s_.Graph.ZoomOutMode) {
        guarded([this] { graph->DrawGraphView(); });
        setCursor(s_.Graph.ZoomInMode ? Qt::SizeAllCursor : Qt::ForbiddenCursor);
        s_.Tavo.TavoMode = false;
        return;
    }
    const bool firstTick = !s_.GraphInitDone;
    if (firstTick)
        FirstTimeSetup();
    RedrawTick();
    // A damaged options.cfg is reported once, when the window stands with the defaults it says.
    if (firstTick && !s_.SettingsFile.damage.isEmpty() && s_.Dialogs)
        s_.Dialogs->msgBox(std::exchange(s_.SettingsFile.damage, QString()), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, QStringLiteral("File Open Error"), this);
}

void frmGraph::FirstTimeSetup() {
    OptionsRecord& o = s_.Options;
    FillSampleTables(s_);
    guarded([this] { ReadSettingsFile(s_); }); // applies the failure defaults itself
    // specs.cfg, the paste index, the windows of every specification and the selected one's
    // limits in the settings; then the list shows the pastes and the choice is applied as the
    // list's own selection would.
    guarded([&] {
        if (!LoadSpecsAtStartup(s_))
            ApplyFailureDefaults(o);
    });
    guarded([this] { analysis->pasteListChanged(); });
    guarded([this] { analysis->cboSolderPaste_Click(s_.Options.SolderPasteIdx); });
    txtStartTemp->setText(settings::StartTempText(o.StartTempX10));
    startTempDrawn_ = txtStartTemp->text();
    ValidateSamplingAndModels(o);
    UseDefaultColorsWhenUnset(o);

    // Checker models: switching an option on from here runs its handler as a click would.
    guarded([&] {
        const DeviceModelInfo& model = DeviceModelTable(o.PcbModel);
        o.ChannelMask = DeviceModelMask(o.PcbModel);
        OptPCBProfile[o.PcbModel]->setChecked(true);
        s_.PcbChannelCount = int16_t(model.channelCount);
        s_.PcbTempChannelCount = int16_t(model.tempChannelCount);
    });
    guarded([&] {
        OptTavoProfile[o.TavoModel]->setChecked(true);
        s_.TavoChannelCount = int16_t(TavoChannelCountOf(o.TavoModel));
    });
    o.CommPortIdx = ValidCommPortIdx(o.CommPortIdx);
    guarded([this] { settings::PutSettingsIntoSlot1Header(s_); });
    for (int ch = 1; ch <= 8; ++ch)
        s_.Store.at(SlotMain, ch).fillSamples(SampleNone);
    s_.ShownSlotMask = QStringLiteral("100000000");

    s_.DataChannelCount = s_.PcbChannelCount;
    s_.DataTempChannelCount = s_.PcbTempChannelCount;
    s_.DataChannelMask = o.ChannelMask.text();
    s_.DataModel = o.PcbModel;
    ShowStartLegend();
    guarded([&] {
        lblSampleTime->setText(s_.SampleTimeName[o.SampleTimeIdx + 1]);
        lblTotalSamples->setText(s_.SampleCountName[o.SampleCountIdx + 1]);
    });
    s_.GraphInitDone = true;
    s_.ActiveSlot = 0;
}

void frmGraph::ShowStartLegend() {
    const OptionsRecord& o = s_.Options;
    // Every line drawn in its colour on white, enabled and unticked, then the lines in use
    // ticked (the vibration pair whatever the mask says): the ticks show the lines in use.
    for (int i = 0; i < 10; ++i) {
        guarded([&] { graph->setLegendLine(i, colorFromRecord(o.CurveColor(1, i + 1)), false); });
        graph->chkColor[i]->setEnabled(true);
        graph->sscmdColor[i]->setEnabled(true);
        graph->chkColor[i]->setChecked(false);
    }
    std::vector<int> inUse;
    const QString mask = o.ChannelMask.text();
    for (int i = 0; i < std::min<int>(s_.PcbTempChannelCount, 8); ++i)
        if (mask.mid(i, 1) == u"1")
            inUse.push_back(i);
    inUse.push_back(8);
    inUse.push_back(9);
    for (int i : inUse)
        graph->chkColor[i]->setChecked(true);
}

void frmGraph::RedrawTick() {
    OptionsRecord& o = s_.Options;
    s_.Graph.ZoneLineTemp.fill(0);
    // A redraw that presents slot 1 afresh (a download, the first tick) rather than a judgement
    // or a view of it leaves nothing of a comparison made before, as the Tavo panel's lay-out
    // below starts every step afresh.
    if (!s_.Tavo.DisplayAllMode && !s_.Graph.ViewResetPending)
        ForgetEarlierComparison();
    // Slot 1 is a profile shown once it holds one: the start's empty set stays drawn as the start
    // draws it (the whole record, 0 to 300 'C, its legend boxes as the settings lay them out),
    // whatever redraws it later.
    s_.ProfileLoaded = !s_.Store[SlotMain].holdsNoSample();
    guarded([this] { graph->DrawFullProfileGraph(); });
    guarded([this] { graph->DrawProfileCurves(); });
    graph->HScroll1->setEnabled(false);
    graph->VScroll1->setEnabled(false);

    if (s_.ProfileLoaded)
        for (int k = 1; k <= 5; ++k) {
            ssframeTempZone->txtTempA[size_t(k - 1)]->setText(QString::number(o.TempRangeLow[k]));
            ssframeTempZone->txtTempB[size_t(k - 1)]->setText(QString::number(o.TempRangeHigh[k]));
        }

    // Name and run time of the active set's file, by the one rule every loader uses, so that a
    // redraw never turns the run's date into a copy's last-write time. An empty name (or the
    // blank of a computed set) leaves both labels as they are.
    const int active = std::clamp<int>(s_.ActiveSlot, 0, 8) + 1;
    const QString name = s_.SlotFileName[active];
    if (!name.trimmed().isEmpty()) {
        lblFileName->setText(name);
        lblFileTime->setText(RunTimeOf(name));
    }

    // A redraw of the profile shown (Zoom 100%, a comparison drawn whole) keeps the channels it
    // was presented with: a zoom never changes which channels the page and the tables list.
    const bool sameProfile = s_.Tavo.DisplayAllMode || s_.Graph.ViewResetPending;
    const QString presentedMask = o.ChannelMask.text();
    // The oven the picture marks the zones of.
    auto oven = [&o] {
        return std::tuple(o.LineSpeed, o.LineLength, o.ZoneCountMinus1, o.ZoneLength);
    };
    const auto markedOven = oven();
    guarded([this] { settings::TakeSlot1HeaderIntoSettings(s_); });
    if (sameProfile)
        o.ChannelMask = presentedMask;
    // The header gave the settings another oven than the picture marks (a line length of 0, as
    // Product Information stores zones without lengths, is taken as 100): the zones are marked
    // again by the oven that now stands, as a start with these settings marks them.
    if (oven() != markedOven)
        guarded([this] { graph->RepaintFrame(); });
    if (!s_.Tavo.DisplayAllMode && !s_.Graph.ViewResetPending)
        guarded([this] { ShowSettingsTaken(); });
    guarded([&] {
        lblSampleTime->setText(s_.SampleTimeName[o.SampleTimeIdx + 1]);
        lblTotalSamples->setText(s_.SampleCountName[o.SampleCountIdx + 1]);
    });

    ShowReadout(lblMaxIntTemp, graph::IntTempReadout(s_.ProfileMaxIntTemp));
    ShowReadout(lblBatVolt, graph::BatteryReadout(s_.ProfileBatteryMv));

    guarded([this] { graph->EnableCursorLines(); });
    setCursor(Qt::ArrowCursor);

    if (!s_.Tavo.DisplayAllMode && !s_.Graph.ViewResetPending) {
        s_.Tavo.TavoPanelReady = false;
        s_.Tavo.TavoClearing = true;
        guarded([this] { OptTavo_Click(); });
        s_.Tavo.TavoClearing = false;
        guarded([this] { OptPWI_Click(); });
    } else if (s_.Graph.ViewResetPending) {
        // The whole profile again (Zoom 100%) in the view shown: the Temp Zone view draws its
        // limit lines and works its table out again, as for a profile loaded.
        guarded([this] { ShowResultsOfNewProfile(); });
    }
    s_.Tavo.DisplayAllMode = false;
    s_.Graph.ViewResetPending = false;
    s_.Analysis.SuppressPwiRefClick = false;
}

void frmGraph::ShowMeasuredRunEmptied() {
    // The run no longer matches the checker and its file is named no more: no curve, maximum,
    // reading, cursor or mouse read-out or zone table of it stays, as a start with the settings
    // the checker now holds shows the window before a file is opened. A comparison that stands
    // stays drawn.
    // The empty set is presented as the start-up presents it: no profile shown, the whole
    // record's frame from 0 to 300 'C, the legend boxes of the channels in use as the settings
    // lay them out.
    s_.ProfileLoaded = false;
    // Its channels are the model's, as at a start; while a comparison stands they stay those
    // its sets were read with, until Tavo Clear lets go of it.
    if (ComparisonStands()) {
        slot1ByModelBefore_ = true;
    } else {
        takeLayout(datafile::ChooseOpenLayout(s_));
        ShowStartLegend();
        // ... and the X-v and Z-v lines as the start's Full Tavo panel shows them, by the Tavo
        // model chosen.
        ShowVibrationLines(s_.Options.TavoModel);
    }
    s_.Graph.CursorStep = 0;
    guarded([this] { graph->ClearTimeAnalysis(); });
    guarded([this] { graph->Form_MouseMove(); });
    s_.Graph.ZoneLineTemp.fill(0);
    // The Temp Zone table goes with the run, shown or not: a view chosen later works it out for
    // what slot 1 holds then.
    ssframeTempZone->clearRows();
    guarded([this] { graph->DrawFullProfileGraph(); });
    guarded([this] { graph->DrawProfileCurves(); });
    // With no set left on the picture it is the start's own once its window stands: the empty
    // live-run frame, its zones marked as that frame marks them, which the page prints with the
    // legend of the channels in use.
    if (s_.Graph.Drawn.sets.empty())
        guarded([this] { graph->DrawLiveGraphFrame(); });
    graph->HScroll1->setEnabled(false);
    graph->VScroll1->setEnabled(false);
    ShowReadout(lblMaxIntTemp, graph::IntTempReadout(s_.ProfileMaxIntTemp));
    ShowReadout(lblBatVolt, graph::BatteryReadout(s_.ProfileBatteryMv));
    guarded([this] { graph->EnableCursorLines(); });
    ShowResultsOfNewProfile();
}
