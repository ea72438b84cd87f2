// The graph window's File commands: Open, Save, Save As and Exit.

#include "app/ui/frmGraph.h"

#include "app/data_file_commands.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/run_time.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ui/panel_widgets.h"
#include "tavo/kind_tags.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <utility>

void frmGraph::mnuFileOpen_Click() {
    // The name of the profile shown, which the dialog proposes again after a file it refuses.
    const QString shownName = cmnDlgFileName_;
    // The profile shown keeps the channel layout it was read with until another file is read:
    // a cancelled or refused Open leaves it so, for every redraw that follows.
    const datafile::OpenLayout shown = shownLayout();
    auto keepShownLayout = [&] { takeLayout(shown); };
    const datafile::OpenLayout layout = datafile::ChooseOpenLayout(s_);
    takeLayout(layout);
    const datafile::OpenPattern pattern = datafile::ChooseOpenPattern(
        s_.Tavo.TavoMode, s_.Tavo.PcbRole, layout.nameTag, ssframeTavo->lblTavoFileName[0]->text());
    if (pattern.nameBox)
        cmnDlgFileName_ = *pattern.nameBox;

    dlg::FileRequest req;
    req.folder = datafile::OpenStartFolder(s_.Options.DataDir.text(), s_.ProgramDir);
    req.fileName = cmnDlgFileName_;
    req.filter = pattern.pattern + u'|' + pattern.pattern;
    const auto chosen = s_.Dialogs->openFile(req, this);
    if (!chosen || chosen->isEmpty() || *chosen == u"*.qpx" ||
        QFileInfo(*chosen).fileName() == u"*.qpx") {
        keepShownLayout();
        return;
    }
    // The dialog keeps the name of the file opened; a file refused here never becomes the name
    // Save As proposes for the profile still shown.
    if (!RecordedWithChosenModel(*chosen, layout.model)) {
        cmnDlgFileName_ = shownName;
        keepShownLayout();
        return;
    }
    const datafile::OpenOutcome out = datafile::OpenIntoSlot1(s_, *chosen);
    if (!out.ok) {
        cmnDlgFileName_ = shownName;
        keepShownLayout();
        s_.Dialogs->msgBox(
            out.incomplete
                ? IncompleteDataFileText(0, std::clamp<int>(s_.DataChannelCount, 0, 8), false)
            : out.notAFile ? NotAFileText(out.error)
                           : QStringLiteral("File is not found !"),
            dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("File Open Error"), this);
        return;
    }
    cmnDlgFileName_ = *chosen;
    // The header's sampling codes as the file holds them: showing the run replaces codes
    // outside the checker's tables by their first entries.
    const QString outsideTables =
        settings::SamplingOutsideTablesText(s_, *chosen, s_.Store.at(SlotMain, 1));
    ShowOpenedFile(*chosen, layout.channelMask);
    settings::TellSamplingOutsideTables(s_, outsideTables, this);
    if (out.incomplete)
        s_.Dialogs->msgBox(QStringLiteral("Data file is incomplete !\nIt holds %1 of %2 channels.")
                               .arg(out.channelsHeld)
                               .arg(std::clamp<int>(s_.DataChannelCount, 0, 8)),
                           dlg::Buttons::Ok, dlg::Icon::Exclamation, QStringLiteral("File Open"),
                           this);
}

void frmGraph::ShowOpenedFile(const QString& path, const QString& channelMask) {
    // The settings' channels are the file's, as they are read.
    s_.Options.ChannelMask = channelMask;
    lblFileName->setText(path);
    // The run's date comes from the name; a name without one shows the file's own time rather
    // than the previous file's.
    lblFileTime->setText(RunTimeOf(path));
    ForgetEarlierComparison();
    graph->ShowLoadedProfile();
    ShowResultsOfNewProfile();
}

bool frmGraph::ReadSlot1FileByChosenModel() {
    const QString path = s_.SlotFileName[SlotMain];
    if (!s_.GraphInitDone || path.trimmed().isEmpty())
        return false;
    const datafile::OpenLayout layout = datafile::ChooseOpenLayout(s_);
    const datafile::OpenLayout was = shownLayout();
    takeLayout(layout);
    if (!datafile::OpenIntoSlot1(s_, path).ok) {
        takeLayout(was);
        return false;
    }
    s_.Options.ChannelMask = layout.channelMask;
    return true;
}

void frmGraph::ShowSlot1ByChosenModel() {
    // While a comparison stands its sets keep the channels they were read and drawn with; the
    // profile in slot 1 is presented by this model once Tavo Clear lets go of the comparison.
    if (ComparisonStands()) {
        slot1ByModelBefore_ = true;
        ShowChosenLines();
        return;
    }
    slot1ByModelBefore_ = false;
    if (ReadSlot1FileByChosenModel()) {
        ShowOpenedFile(s_.SlotFileName[SlotMain], s_.Options.ChannelMask.text());
        return;
    }
    // A file no longer there (or no longer read) keeps the channels it was read by.
    if (s_.SlotFileName[SlotMain].trimmed().isEmpty())
        takeLayout(datafile::ChooseOpenLayout(s_));
    ShowChosenLines();
}

bool frmGraph::ComparisonStands() const {
    if (s_.ShownSlotMask != u"100000000" || s_.ActiveSlot != 0)
        return true;
    for (int slot = SlotCurTavo; slot <= SlotRefPcbLow; ++slot)
        if (!s_.SlotFileName[slot].isEmpty())
            return true;
    for (const QString& name : s_.Tavo.Labels.lblTavoFileName)
        if (!name.isEmpty())
            return true;
    for (int r : {PwiRecRefPcb, PwiRecCurPcb, PwiRecOrigPcb, PwiRecSimPcb})
        if (s_.Analysis.PwiResults[size_t(r)].Stored)
            return true;
    return !ssframeSimulation->lblOrigPCBFileName->text().trimmed().isEmpty() ||
           ssframeSimulation->simulated();
}

void frmGraph::TakeSlot1ByChosenModel() {
    if (!std::exchange(slot1ByModelBefore_, false) || ReadSlot1FileByChosenModel())
        return;
    if (s_.SlotFileName[SlotMain].trimmed().isEmpty())
        takeLayout(datafile::ChooseOpenLayout(s_));
}

datafile::OpenLayout frmGraph::shownLayout() const {
    return {s_.DataChannelCount, s_.DataTempChannelCount, s_.DataChannelMask, s_.DataModel, {}};
}

void frmGraph::takeLayout(const datafile::OpenLayout& l) {
    s_.DataChannelCount = int16_t(l.channelCount);
    s_.DataTempChannelCount = int16_t(l.tempChannelCount);
    s_.DataChannelMask = l.channelMask;
    s_.DataModel = int16_t(l.model);
}

// A data file holds no model of its own; its channels are read by the chosen model. When the
// name says the run was recorded with another checker, the user hears which before anything is
// read or shown, and may still open it.
bool frmGraph::RecordedWithChosenModel(const QString& path, int chosenModel) {
    const auto recorded = tavo::RecordedModelOf(QFileInfo(path).fileName());
    if (!recorded || *recorded == chosenModel || !IsKnownDeviceModel(chosenModel))
        return true;
    const QString text =
        QStringLiteral("%1\nwas recorded with the %2 checker, but %3 is chosen.\n"
                       "Its channels would be read as %3 channels.\nOpen it anyway ?")
            .arg(QFileInfo(path).fileName(), QLatin1String(DeviceModelTable(*recorded).tag),
                 QLatin1String(DeviceModelTable(chosenModel).tag));
    return s_.Dialogs->msgBox(text, dlg::Buttons::YesNo, dlg::Icon::Exclamation,
                              QStringLiteral("File Open"), this) == dlg::Answer::Yes;
}

void frmGraph::mnuFileSave_Click() {
    const QString path = s_.SlotFileName[1];
    if (path.isEmpty()) {
        s_.Dialogs->msgBox(QStringLiteral("No loaded data files !"), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, QStringLiteral("File Save"), this);
        return;
    }
    if (SaveSlot1Over(path, QStringLiteral("File Save")))
        ShowFileWritten(path);
}

// The run shown into the file it came from. Another run put there since is replaced only when
// the user says so, and then by the run shown whole; No writes nothing.
bool frmGraph::SaveSlot1Over(const QString& path, const QString& title) {
    const datafile::Slot1FileCheck check = datafile::CheckSlot1File(s_, path);
    if (check.otherRun &&
        s_.Dialogs->msgBox(datafile::ReplaceOtherRunText(path), dlg::Buttons::YesNo,
                           dlg::Icon::Exclamation, title, this) != dlg::Answer::Yes)
        return false;
    const datafile::OpenOutcome out = datafile::SaveSlot1Over(s_, path, check);
    if (!out.ok) {
        s_.Dialogs->msgBox(DataFileNotSavedText(path, out.error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, title, this);
        return false;
    }
    return true;
}

void frmGraph::ShowFileWritten(const QString& path) {
    auto same = [](const QString& a, const QString& b) {
        return !a.trimmed().isEmpty() && QDir::cleanPath(QDir::fromNativeSeparators(a)) ==
                                             QDir::cleanPath(QDir::fromNativeSeparators(b));
    };
    if (same(path, lblFileName->text()))
        lblFileTime->setText(RunTimeOf(path));
}

void frmGraph::mnuFileSaveAs_Click() {
    if (s_.SlotFileName[1].isEmpty()) {
        s_.Dialogs->msgBox(QStringLiteral("No loaded data files !"), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, QStringLiteral("File Save As"), this);
        return;
    }
    // The profile shown is proposed, not whatever name the dialog last held (another run, or a
    // file opened in another folder before a step loaded this one).
    const datafile::SaveAsProposal proposal = datafile::ProposeSaveAs(s_);
    dlg::FileRequest req;
    req.folder = proposal.folder;
    req.fileName = proposal.fileName;
    req.filter = QStringLiteral("Data File(*.qpx)|*.qpx|All Files(*.*)|*.*");
    const auto chosen = s_.Dialogs->saveFile(req, this);
    if (!chosen || chosen->isEmpty())
        return;
    cmnDlgFileName_ = *chosen;
    // The store's file name stays: a later Save still writes to the opened or recorded file.
    // Over that file (by any name that leads to it) Save As writes as Save does.
    if (files::sameFile(*chosen, s_.SlotFileName[1])) {
        if (SaveSlot1Over(*chosen, QStringLiteral("File Save As")))
            ShowFileWritten(*chosen);
        return;
    }
    const datafile::OpenOutcome out = datafile::WriteSlot1(s_, *chosen);
    if (!out.ok) {
        s_.Dialogs->msgBox(DataFileNotSavedText(*chosen, out.error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save As"), this);
        return;
    }
    // Saved over the file shown, as proposed.
    ShowFileWritten(*chosen);
}

void frmGraph::mnuFileExit_Click() {
    ShutDownSteps();
    close();
}
