/*
 * Drives the recipe-simulation view: loading the baseline profile, filling the recipe boxes from
 * the settings, running the simulation and storing its result. On load, the baseline is copied
 * from the main slot into the Ref Tavo slot. Simulating reads that slot, writes the simulated
 * profile to the Cur Tavo and main slots and the zone-corrected one to Ref Tavo High, and sets
 * simulated_, which storing requires. Storing writes a header into Cur Tavo channel 1 and saves
 * that slot as a data file. The PWI button toggles the shared PwiPanel.
 */
#include "tavo/simulation_view.h"

#include "analysis/analysis_ui.h"
#include "graph/graph_ui.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"
#include "tavo/pwi_panel.h"
#include "tavo/tavo_engine.h"
#include "tavo/tavo_ui_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

namespace tavo {

namespace {
QString speedDeltaEntry(int index) {
    // Entry index 0..60 maps to a change of 30 - index. Index 0 reads "+30", 30 reads "0" and 55
    // reads "-25"; the magnitude always has two digits, so index 25 reads "+05".
    const int d = 30 - index;
    if (d == 0)
        return QStringLiteral("0");
    return (d > 0 ? QStringLiteral("+") : QStringLiteral("-")) +
           QStringLiteral("%1").arg(std::abs(d), 2, 10, QLatin1Char('0'));
}

void alarm(AppState& s, const QString& text, QWidget* parent) {
    s.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm Message"),
                      parent);
}

int zoneCountOf(const OptionsRecord& o) {
    // The settings store the count minus one; clamping it to 1..24 keeps every zone loop inside
    // the arrays.
    return std::clamp<int>(o.ZoneCountMinus1 + 1, 1, kMaxZones);
}
} // namespace

QString SimulationStoreName(const QString& baselineName) {
    const int dot = baselineName.indexOf(u'.');
    // The name is cut at its first dot: "BOARD1.qpx" gives "BOARD1_Sim", and a name without a dot
    // just gets the suffix appended.
    return (dot < 0 ? baselineName : baselineName.left(dot)) + QStringLiteral("_Sim");
}

SimulationView::SimulationView(AppState& state, GraphUi& graph, AnalysisUi& analysis,
                               PwiPanel& pwiPanel, SimulationControls controls,
                               QWidget* dialogParent)
    : s_(state), graph_(graph), analysis_(analysis), pwi_(pwiPanel), c_(controls),
      parent_(dialogParent) {}

int SimulationView::speedDelta() const {
    // Before OptSimulation_Click has filled the list, the change reads as 0.
    return c_.cboCVDelta->count() > 0 ? SpeedDeltaOfIndex(c_.cboCVDelta->currentIndex()) : 0;
}

void SimulationView::fillRecipeBoxes() {
    const OptionsRecord& o = s_.Options;
    const QString pattern = QStringLiteral("##0");
    // Zones past the recipe's count keep their text; the simulation never reads them.
    for (int z = 1; z <= zoneCountOf(o); ++z) {
        // Set-point boxes are indexed z + 15 while fan boxes use z - 1; CurrentRecipeChange and
        // the store read the same offsets.
        c_.txtBotSZ[size_t(z + 15)]->setText(num::format(o.ZoneLowerTemp[z], pattern));
        c_.txtTopSZ[size_t(z + 15)]->setText(num::format(o.ZoneUpperTemp[z], pattern));
        c_.txtFanTopSZ[size_t(z - 1)]->setText(num::format(o.FanTop[z], pattern));
        c_.txtFanBotSZ[size_t(z - 1)]->setText(num::format(o.FanBottom[z], pattern));
    }
    c_.lblCV->setText(num::format(o.LineSpeed, pattern));
}

void SimulationView::OptSimulation_Click() {
    s_.Analysis.SuppressPwiRefClick = true;
    analysis_.OptPWIRef[3]->setChecked(true);
    analysis_.ShowPwiResults(3);
    s_.Analysis.SuppressPwiRefClick = false;
    // The caption is reset to "View PWI" whatever state the shared panel is in.
    c_.sscmdSimViewPWI->setText(ViewPwiCaption(PwiPanelState::Hidden));
    graph_.EraseZoneLimitLines();
    fillRecipeBoxes();
    {
        // Signals are blocked while the list is rebuilt. Setting the index after the block ends
        // selects entry 30, a change of 0.
        const QSignalBlocker block(c_.cboCVDelta);
        c_.cboCVDelta->clear();
        for (int i = 0; i <= 60; ++i)
            c_.cboCVDelta->addItem(speedDeltaEntry(i));
    }
    c_.cboCVDelta->setCurrentIndex(30);
}

void SimulationView::sscmdLoadOrigPCB_Click() {
    TavoState& t = s_.Tavo;
    ClearZoneNgFlags(s_);
    // The role flags hold only for the picker call and are reset afterwards, whether or not it
    // loaded a file.
    t.TavoMode = false;
    t.PcbRole = true;
    t.RefPcbRole = false;
    const bool loaded = RunTavoPicker(s_, true, parent_);
    t.PcbRole = false;
    t.TavoMode = false;
    t.RefPcbRole = false;
    if (!loaded)
        return;

    // An empty file-name part leaves the label's previous text, and that text is then recorded as
    // the Ref Tavo slot's name.
    const QString name = FilePartOfCaption(c_.lblFileName->text());
    if (!name.isEmpty())
        c_.lblOrigPCBFileName->setText(name);
    s_.SlotFileName[SlotRefTavo] = c_.lblOrigPCBFileName->text();
    // The count is clamped to 0..8008 so the copy never runs past a channel record.
    const int n = std::clamp(s_.sampleCount(s_.Options.SampleCountIdx), 0, SamplesPerChannel);
    // Every board channel up to eight is copied, although the simulation reads only the
    // temperature channels.
    for (int ch = 1; ch <= std::clamp<int>(s_.PcbChannelCount, 0, 8); ++ch) {
        const auto& from = s_.Store.at(SlotMain, ch).Samples;
        auto& to = s_.Store.at(SlotRefTavo, ch).Samples;
        std::copy(from.begin(), from.begin() + n, to.begin());
    }
    for (QString& l : t.Labels.lblTavoFileName)
        l.clear();
    ClearTavoJudgeLabels(s_);
    analysis_.ClearPwiTable();
    ShowCurMaxLabels(s_);
    if (c_.chkTavoPWI->isChecked())
        StoreSlot1Pwi(s_, analysis_, 3);
    // The loaded file's recipe is now the settings' recipe: show it, so that an unedited recipe
    // is simulated as no change.
    fillRecipeBoxes();
    // A new baseline voids any earlier simulation until the simulation is run again.
    simulated_ = false;
}

RecipeChange SimulationView::CurrentRecipeChange() const {
    const OptionsRecord& o = s_.Options;
    RecipeChange c;
    c.sampleCount = std::clamp(s_.sampleCount(o.SampleCountIdx), 0, SamplesPerChannel);
    // The interval comes from the main slot's own sampling index, and the count from the settings.
    c.interval = s_.sampleInterval(s_.Store.at(SlotMain, 1).SampleTimeIdx);
    c.lineSpeed = o.LineSpeed;
    c.speedDelta = speedDelta();
    c.zoneCount = zoneCountOf(o);
    for (int z = 1; z <= kMaxZones; ++z) {
        c.zoneLength[size_t(z - 1)] = o.ZoneLength[z];
        c.recipeTop[size_t(z - 1)] = o.ZoneUpperTemp[z];
        // Boxes are read for all 24 zones. Zones past the count keep whatever text they hold;
        // CheckRecipeChange and PlanZoneRamps look only at the counted zones.
        c.editedTop[size_t(z - 1)] = num::Val(c_.txtTopSZ[size_t(z + 15)]->text());
    }
    return c;
}

void SimulationView::sscmdDispSimGraph_Click() {
    if (c_.lblOrigPCBFileName->text().trimmed().isEmpty()) {
        alarm(s_, QStringLiteral("Original Profile is not Loaded !"), parent_);
        return;
    }
    const RecipeChange rc = CurrentRecipeChange();
    // Only temperature channels are simulated, at most eight, each starting from the first n
    // samples of the Ref Tavo slot.
    const int channels = std::clamp<int>(s_.PcbTempChannelCount, 0, 8);
    const size_t n = size_t(rc.sampleCount);
    std::vector<std::vector<int16_t>> simulated(static_cast<size_t>(channels));
    for (int ch = 1; ch <= channels; ++ch) {
        const auto& base = s_.Store.at(SlotRefTavo, ch).Samples;
        simulated[size_t(ch - 1)].assign(base.begin(), base.begin() + n);
    }
    std::vector<std::vector<int16_t>> corrected;
    // A refused recipe leaves every slot untouched, because the copies below run only after
    // success.
    const SimRefusal refusal = SimulateRecipe(rc, simulated, &corrected);
    if (refusal != SimRefusal::None) {
        alarm(s_, RefusalText(refusal), parent_);
        return;
    }
    for (int ch = 1; ch <= channels; ++ch) {
        const auto& sim = simulated[size_t(ch - 1)];
        const auto& zc = corrected[size_t(ch - 1)];
        // The simulated profile goes to the Cur Tavo and main slots, and the zone-corrected one to
        // Ref Tavo High; samples past n keep their old values.
        std::copy(sim.begin(), sim.end(), s_.Store.at(SlotCurTavo, ch).Samples.begin());
        std::copy(zc.begin(), zc.end(), s_.Store.at(SlotRefTavoHigh, ch).Samples.begin());
        std::copy(sim.begin(), sim.end(), s_.Store.at(SlotMain, ch).Samples.begin());
    }
    simulated_ = true;

    graph_.DrawFullProfileGraph();
    graph_.DrawProfileCurves();
    if (c_.chkTavoPWI->isChecked())
        StoreSlot1Pwi(s_, analysis_, 4);

    // Show the simulated and/or the baseline set; the first one shown carries the cursors.
    s_.ActiveSlot = 0;
    // Position 1 of the mask shows the simulated set and position 2 the baseline. With both
    // checked the mask is "011000000" and ActiveSlot is 1; with only the baseline it is 2; with
    // neither it stays 0.
    QString mask = QStringLiteral("0");
    if (c_.chkSimGraph->isChecked()) {
        mask += u'1';
        s_.ActiveSlot = 1;
    } else {
        mask += u'0';
    }
    if (c_.chkOriginalGraph->isChecked()) {
        mask += u'1';
        if (s_.ActiveSlot == 0)
            s_.ActiveSlot = 2;
    } else {
        mask += u'0';
    }
    s_.ShownSlotMask = mask + QStringLiteral("000000");
    s_.SlotFileName[SlotCurTavo] = QStringLiteral(" ");
    s_.SlotFileName[SlotRefTavo] = QStringLiteral(" ");
    s_.Graph.ZoomInMode = false;
    s_.Graph.ZoomOutMode = false;
    // The wait cursor covers only the full redraw that shows all sets together.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    s_.Tavo.DisplayAllMode = true;
    graph_.DrawFullProfileGraph();
    graph_.DrawProfileCurves();
    QApplication::restoreOverrideCursor();
    s_.Tavo.DisplayAllMode = false;
    graph_.EnableCursorLines();
}

void SimulationView::sscmdStoreSimGraph_Click() {
    const OptionsRecord& o = s_.Options;
    // Storing requires a simulation since the last baseline load.
    if (!simulated_) {
        alarm(s_, QStringLiteral("Simulation Profile is not made !"), parent_);
        return;
    }
    const int zones = zoneCountOf(o);
    // Every fan value must fit its 16-bit field before the header of slot 2 is touched.
    std::array<int16_t, kMaxZones> fanTop{}, fanBottom{};
    // toInt16 yields nothing for a value outside 16 bits, and the first such zone stops the store
    // before any header field changes.
    for (int z = 1; z <= zones; ++z) {
        const auto top = num::toInt16(num::Val(c_.txtFanTopSZ[size_t(z - 1)]->text()));
        const auto bottom = num::toInt16(num::Val(c_.txtFanBotSZ[size_t(z - 1)]->text()));
        if (!top || !bottom) {
            alarm(s_, QStringLiteral("Fan value of Zone %1 is out of range !").arg(z), parent_);
            return;
        }
        fanTop[size_t(z - 1)] = *top;
        fanBottom[size_t(z - 1)] = *bottom;
    }

    // The header goes into Cur Tavo channel 1, the slot that is saved. It claims the edited top
    // and bottom boxes, the settings' zone lengths and the simulated speed.
    ChannelRecord& h = s_.Store.at(SlotCurTavo, 1);
    h.SampleTimeIdx = o.SampleTimeIdx;
    h.SampleCountIdx = o.SampleCountIdx;
    h.ChannelMask = o.ChannelMask;
    h.Customer = o.Customer;
    h.JobNo = o.JobNo;
    h.BatchNo = o.BatchNo;
    h.MachineNo = o.MachineNo;
    h.SolderType = o.SolderType;
    h.AddInform = o.AddInform;
    h.LineSpeed = num::toInt16Clamped(double(o.LineSpeed) + speedDelta());
    h.ZoneCountMinus1 = o.ZoneCountMinus1;
    h.LineLength = o.LineLength;
    h.UniformZoneLength = o.UniformZoneLength;
    for (int z = 1; z <= zones; ++z) {
        h.ZoneLowerTemp[z] = float(num::Val(c_.txtBotSZ[size_t(z + 15)]->text()));
        h.ZoneUpperTemp[z] = float(num::Val(c_.txtTopSZ[size_t(z + 15)]->text()));
        h.ZoneLength[z] = o.ZoneLength[z];
        h.FanTop[z] = fanTop[size_t(z - 1)];
        h.FanBottom[z] = fanBottom[size_t(z - 1)];
    }

    dlg::FileRequest req;
    req.folder = DataFolderOrProgram(s_);
    req.fileName = SimulationStoreName(c_.lblOrigPCBFileName->text());
    req.filter = QStringLiteral("Data File(*.qpx)|*.qpx|All Files(*.*)|*.*");
    const auto chosen = s_.Dialogs->saveFile(req, parent_);
    // A cancelled dialog and a blank name both end here without writing anything.
    if (!chosen || chosen->trimmed().isEmpty()) {
        // Nothing was written; say so rather than leave the user guessing.
        s_.Dialogs->msgBox(QStringLiteral("Simulation Profile is not stored !"), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, QStringLiteral("File Save"), parent_);
        return;
    }
    // The slot is written with the temperature-channel count clamped to 1..8.
    const DataFileResult written = WriteProfileDataFile(
        *chosen, s_.Store[SlotCurTavo], std::clamp<int>(s_.PcbTempChannelCount, 1, 8));
    if (!written.ok)
        s_.Dialogs->msgBox(QStringLiteral("File is not saved !") + u'\n' + written.error,
                           dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("File Save"),
                           parent_);
}

void SimulationView::sscmdSimViewPWI_Click() {
    pwi_.toggle(c_.sscmdSimViewPWI);
}

} // namespace tavo
