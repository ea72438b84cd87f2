#include "device/qpd_file_commands.h"

#include "device/factory_fields.h"
#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/run_time.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"

#include <memory>

namespace qpd {

namespace {

const QString Filter = QStringLiteral("Data File(*.qpd)|*.qpd|All Files(*.*)|*.*");

void fileError(AppState& s, QWidget* parent,
               const QString& text = QStringLiteral("File is not found !")) {
    s.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical,
                      QStringLiteral("File Open Error"), parent);
}

bool noFile(AppState& s, const QString& title, QWidget* parent) {
    if (!s.SlotFileName[1].isEmpty())
        return false;
    s.Dialogs->msgBox(QStringLiteral("No loaded data files !"), dlg::Buttons::Ok,
                      dlg::Icon::Exclamation, title, parent);
    return true;
}

// Slot 1 as eight records; the file is replaced in one step and so never keeps records of an
// older, longer run. A failure names the file and the reason.
bool writeSlot1(AppState& s, const QString& path, QWidget* parent) {
    const DataFileResult w = WriteProfileDataFile(path, s.Store[SlotMain], 8);
    if (!w.ok)
        s.Dialogs->msgBox(files::writeFailureText(path, w.error), dlg::Buttons::Ok,
                          dlg::Icon::Critical, QStringLiteral("File Save"), parent);
    return w.ok;
}

QString number(double v) {
    return num::format(v, QStringLiteral("###0"));
}

} // namespace

QString StartFolder(const AppState& s) {
    return datafolder::ExistingStartFolder(datafolder::WithoutPadding(s.Options.DataDir.text()),
                                           s.ProgramDir);
}

Outcome OpenQpdDataFile(AppState& s, QWidget* parent) {
    dlg::FileRequest req;
    req.folder = StartFolder(s);
    req.filter = Filter;
    const auto chosen = s.Dialogs->openFile(req, parent);
    if (!chosen || chosen->isEmpty())
        return Outcome::Cancelled;
    const QString path = *chosen;

    // A scratch set: slot 1 changes only once the file has been read.
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch)
        (*set)[ch].fillSamples(SampleNone);
    const DataFileResult r = ReadProfileDataFile(path, *set, 8);
    if (!r.ok || r.recordsRead < 1) {
        // A file that is there but shorter than one record is said so, not reported missing.
        fileError(s, parent, DataFileReadFailureText(r, 8));
        return Outcome::Failed;
    }

    ChannelRecord& head = (*set)[1];
    // Codes outside the tables name no sampling time or record length.
    if (!s.SampleTimeName.valid(head.SampleTimeIdx + 1))
        head.SampleTimeIdx = 0;
    if (!s.SampleCountName.valid(head.SampleCountIdx + 1))
        head.SampleCountIdx = 0;
    if (head.LineSpeed == 0)
        head.LineSpeed = 100;
    // A channel whose first sample is exactly 3500 was not recorded.
    QString mask;
    for (int ch = 1; ch <= 8; ++ch)
        mask += (*set)[ch].Samples[1] == SampleInvalidMin ? u'0' : u'1';
    head.ChannelMask = mask;

    s.Store[SlotMain] = *set;
    datafolder::RememberFolderOf(s.Options, path);
    s.SlotFileName[1] = path;
    s.SlotFileRecords = int16_t(r.recordsRead);
    NoteSlot1FileRun(s);
    if (auto& labels = s.Device.GraphHooks.setFileLabels) {
        labels(path, RunTimeOf(path));
    }

    OptionsRecord& o = s.Options;
    settings::CopyHeaderToSettings(head, o, settings::OlderDataFileCopy);
    s.ProfileSampleCount = int16_t(s.SampleCountName[o.SampleCountIdx + 1].toInt());
    s.ProfileMaxIntTemp = head.MaxIntTempX10;
    s.ProfileBatteryMv = head.BatteryMilliVolt;

    FactoryFields& f = FactoryWindowFields(s);
    f.lblSampleTime = s.SampleTimeName[o.SampleTimeIdx + 1];
    f.lblTotalSamples = s.SampleCountName[o.SampleCountIdx + 1];
    for (int ch = 1; ch <= 8; ++ch)
        f.sschkChannel[size_t(ch - 1)] = mask[ch - 1] == u'1';
    f.lblCustomer = o.Customer.trimmed();
    f.lblJobNo = o.JobNo.trimmed();
    f.lblBatchNo = o.BatchNo.trimmed();
    f.lblMachineNo = o.MachineNo.trimmed();
    f.lblLineSpeed = number(o.LineSpeed);
    f.lblLineLength = number(o.LineLength);
    f.txtAddInform = o.AddInform.trimmed();
    for (int k = 1; k <= 12; ++k) {
        f.lblLower[size_t(k - 1)] = number(o.Zone12LowerTemp[k]);
        f.lblUpper[size_t(k - 1)] = number(o.Zone12UpperTemp[k]);
        f.lblLength[size_t(k - 1)] = number(o.Zone12Length[k]);
    }
    FactoryFieldsWritten(s);
    s.ProfileLoaded = true;
    return Outcome::Done;
}

Outcome SaveQpdDataFile(AppState& s, QWidget* parent) {
    if (noFile(s, QStringLiteral("File Save"), parent))
        return Outcome::NoFile;
    if (!writeSlot1(s, s.SlotFileName[1], parent))
        return Outcome::Failed;
    return Outcome::Done;
}

Outcome SaveQpdDataFileAs(AppState& s, QWidget* parent) {
    if (noFile(s, QStringLiteral("File Save As"), parent))
        return Outcome::NoFile;
    dlg::FileRequest req;
    req.folder = StartFolder(s);
    req.filter = Filter;
    const auto chosen = s.Dialogs->saveFile(req, parent);
    if (!chosen || chosen->isEmpty())
        return Outcome::Cancelled;
    // A save that did not happen is said so, as the plain Save says it.
    if (!writeSlot1(s, *chosen, parent))
        return Outcome::Failed;
    return Outcome::Done;
}

} // namespace qpd
