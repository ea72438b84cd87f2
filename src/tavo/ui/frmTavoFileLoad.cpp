/*
 * Runs the modal picker that loads one profile data file into slot 1, for a role chosen from
 * TavoState's role flags. Form_Load picks the role, stores its channel plan in AppState's Data
 * fields, and builds a file pattern from the loaded Ref PCB's product model and the role's tag. It
 * then lists the matching files and fills the model combo. Picking a file fills the name box. File
 * Load reads the file into a scratch copy and commits it to slot 1 only when a whole profile came
 * in, then updates the slot's bookkeeping, calls the display hooks and accepts. FileLoadCancelled
 * tells the opener the dialog ended without a load, and loaded_ keeps the ending of a load or a
 * Close from counting as a second close.
 */
#include "tavo/ui/frmTavoFileLoad.h"

#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/run_time.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ui/file_picker.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/window_rules.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

using tavo::PickerRole;

namespace {

// The window title is a fixed name, 16 spaces, then the role's caption.
QString roleCaption(PickerRole r) {
    const char* text = "";
    switch (r) {
    case PickerRole::RefPcb:
        text = "*** Load Ref PCB Profile ***";
        break;
    case PickerRole::CurPcb:
        text = "*** Load Cur PCB (Ref PCB or Cur PCB) ***";
        break;
    case PickerRole::OrigPcb:
        text = "*** Load Original PCB Profile ***";
        break;
    case PickerRole::RefTavo:
        text = "*** Load Ref Tavo Profile ***";
        break;
    case PickerRole::CurTavo:
        text = "*** Load Cur Tavo Profile ***";
        break;
    }
    return QStringLiteral("Tavo Ruroderu") + QString(16, u' ') + QString::fromLatin1(text);
}

// OrigPcb counts as a board role, so it takes the board model code and board channel plan.
bool isPcb(PickerRole r) {
    return r == PickerRole::RefPcb || r == PickerRole::CurPcb || r == PickerRole::OrigPcb;
}

} // namespace

frmTavoFileLoad::frmTavoFileLoad(AppState& state, bool simulationView, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      s_(state) {
    setObjectName(QStringLiteral("frmTavoFileLoad"));
    EnterPressesNoDefaultButton(*this);
    // Modal, unlike the Register and Load Project windows.
    setModal(true);
    auto* grid = new QGridLayout(this);
    picker = new FilePicker(this);
    Drive1 = picker->drives();
    lblDir1 = picker->folderLabel();
    Dir1 = picker->folders();
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    // The name comes from the list alone: the box looks as one that takes no typing.
    ui::makeShowOnly(txtFileName);
    sscmdFileLoad = new QPushButton(QStringLiteral("File Load"), this);
    sscmdFileLoad->setObjectName(QStringLiteral("sscmdFileLoad"));
    sscmdCancel = new QPushButton(QStringLiteral("Close"), this);
    sscmdCancel->setObjectName(QStringLiteral("sscmdCancel"));
    grid->addWidget(picker, 0, 0, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Product Model Name"), this), 0, 1);
    grid->addWidget(Combo1, 1, 1);
    grid->addWidget(File1, 2, 1);
    lblListed = new QLabel(this);
    lblListed->setObjectName(QStringLiteral("lblListed"));
    lblListed->setWordWrap(true);
    grid->addWidget(lblListed, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("File Name"), this), 4, 1);
    grid->addWidget(txtFileName, 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sscmdFileLoad);
    buttons->addWidget(sscmdCancel);
    grid->addLayout(buttons, 6, 0, 1, 2);
    Dir1->setMinimumSize(220, 260);
    File1->setMinimumSize(360, 200);

    // Each folder change refreshes the caption under the list and selects the first file.
    connect(picker, &FilePicker::folderChanged, this, &frmTavoFileLoad::filesListed);
    // currentRowChanged also follows arrow keys, not just clicks, so the name box tracks any move.
    connect(File1, &QListWidget::currentRowChanged, this, [this] { File1_Click(); });
    // Enter on a file, or a double-click on it, loads it, as in an open dialog.
    connect(File1, &QListWidget::itemActivated, this, [this] {
        File1_Click();
        sscmdFileLoad_Click();
    });
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(sscmdFileLoad, &QPushButton::clicked, this, &frmTavoFileLoad::sscmdFileLoad_Click);
    connect(sscmdCancel, &QPushButton::clicked, this, &frmTavoFileLoad::sscmdCancel_Click);
    Form_Load(simulationView);
}

void frmTavoFileLoad::Form_Load(bool simulationView) {
    TavoState& t = s_.Tavo;
    t.SuppressListEvents = true;
    // Reset at each opening, so a Close from an earlier opening does not carry over.
    t.FileLoadCancelled = false;
    const OptionsRecord& o = s_.Options;

    // For example, PcbRole alone gives OrigPcb in the simulation view and CurPcb elsewhere;
    // neither PCB flag set and no RefTavoRole gives CurTavo.
    if (t.PcbRole && t.RefPcbRole)
        role_ = PickerRole::RefPcb;
    else if (t.PcbRole)
        role_ = simulationView ? PickerRole::OrigPcb : PickerRole::CurPcb;
    else if (t.RefTavoRole)
        role_ = PickerRole::RefTavo;
    else
        role_ = PickerRole::CurTavo;
    setWindowTitle(roleCaption(role_));

    // The channel plan of the role: a reference board of a vibration model is read without its
    // two acceleration channels, a board of a model without them by the settings' own mask;
    // every profile takes the model code it was recorded with.
    const int m = isPcb(role_) ? o.PcbModel : o.TavoModel;
    ProfileChannels plan;
    if (!isPcb(role_))
        plan = ModelChannels(KnownTavoModel(m), s_.TavoChannelCount);
    else if (!HasVibration(m))
        plan = {s_.PcbChannelCount, s_.PcbTempChannelCount, o.ChannelMask.text(), m};
    else if (role_ == PickerRole::RefPcb)
        plan = BoardChannelsWithoutVibration(m, s_.PcbTempChannelCount);
    else
        plan = ModelChannels(m, s_.PcbChannelCount);
    // The plan is stored as soon as the dialog opens, even if it then closes without loading;
    // sscmdFileLoad_Click reads these counts back.
    s_.DataChannelCount = int16_t(plan.channelCount);
    s_.DataTempChannelCount = int16_t(plan.tempChannelCount);
    s_.DataChannelMask = plan.mask;
    // An unrecognised model code leaves DataModel at its previous value.
    if (isPcb(role_) ? IsKnownDeviceModel(m) : IsTavoModel(m))
        s_.DataModel = int16_t(m);
    tag_ = tavo::KindTag(role_, m);

    const QString refPcb = t.Labels.lblTavoFileName[0];
    // With no Ref PCB loaded the pattern is "*" + tag + "*.qpx"; otherwise only files of the Ref
    // PCB's product model are offered.
    pattern_ = (refPcb.isEmpty() ? QStringLiteral("*") : tavo::ProductModelOf(refPcb)) + tag_ +
               QStringLiteral("*.qpx");
    picker->listFiles(File1, pattern_);
    picker->setFolder(datafolder::ExistingStartFolder(datafolder::UpToBlankPair(o.DataDir.text()),
                                                      s_.ProgramDir));

    t.SuppressListEvents = true;
    Combo1->clear();
    for (int i = 0; i < File1->count(); ++i)
        if (const auto model = tavo::ProductModelBeforeTag(File1->item(i)->text(), tag_))
            if (Combo1->findText(*model, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                Combo1->addItem(*model);
    // File1_Click does not check the suppress flag, so making row 0 current fills the name box
    // even here.
    if (File1->count() > 0)
        File1->setCurrentRow(0);
    Combo1->setCurrentIndex(Combo1->count() > 0 ? 0 : -1);
    t.SuppressListEvents = false;

    adjustSize();
    if (const QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect a = scr->availableGeometry();
        move(a.x() + a.width() - width(), a.y());
    }
}

void frmTavoFileLoad::filesListed() {
    // The list offers only the files of the role's model tag (and product model): say which, so
    // that an empty list explains itself.
    lblListed->setText(File1->count() > 0
                           ? QStringLiteral("Files %1").arg(pattern_)
                           : QStringLiteral("No file %1 in this folder").arg(pattern_));
    // Cleared first, so a folder without matching files leaves the box empty, which File Load
    // reports as no file chosen.
    txtFileName->clear();
    if (File1->count() > 0) {
        File1->setCurrentRow(0);
        File1_Click();
    }
}

void frmTavoFileLoad::File1_Click() {
    const QListWidgetItem* it = File1->currentItem();
    if (!it)
        return;
    // An item without text gives the "*.qpx" placeholder, which sscmdFileLoad_Click refuses.
    txtFileName->setText(it->text().isEmpty() ? QStringLiteral("*.qpx") : it->text());
}

void frmTavoFileLoad::Combo1_Click() {
    // Selects the first file whose name starts with the chosen model, case-sensitively; when none
    // does, row 0 is selected.
    if (s_.Tavo.SuppressListEvents || File1->count() == 0)
        return;
    const QString entry = Combo1->currentText();
    int row = 0;
    for (int i = 0; i < File1->count(); ++i)
        if (File1->item(i)->text().startsWith(entry)) {
            row = i;
            break;
        }
    File1->setCurrentRow(row);
    File1_Click();
}

void frmTavoFileLoad::sscmdFileLoad_Click() {
    QString name = txtFileName->text();
    if (name.isEmpty() || name.startsWith(u'*')) {
        // An empty folder, or one without a file of this role, leaves the box empty.
        if (s_.Dialogs)
            s_.Dialogs->msgBox(
                QStringLiteral("No file is chosen !\nChoose a data file in the list (%1), then "
                               "File Load.")
                    .arg(pattern_),
                dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm Message"), this);
        return;
    }
    // Everything after the first ".qpx" is dropped and a missing extension is added: "a.qpx.bak"
    // becomes "a.qpx", and "a" becomes "a.qpx".
    const qsizetype ext = name.indexOf(QStringLiteral(".qpx"));
    name = ext >= 0 ? name.left(ext) + QStringLiteral(".qpx") : name + QStringLiteral(".qpx");
    txtFileName->setText(name);
    // Only the path is trimmed; the box keeps the name as shown.
    const QString path = files::join(picker->folder(), name.trimmed());

    // The records go into a scratch copy; slot 1 changes only when the file held a whole profile.
    auto scratch = std::make_unique<ProfileSet>(s_.Store[SlotMain]);
    // The channel count is clamped to 0 to 8 before reading; the temperature count gets the same
    // range below.
    const int channels = std::clamp<int>(s_.DataChannelCount, 0, 8);
    const DataFileResult r = ReadProfileDataFile(path, *scratch, channels);
    if (!HoldsWholeProfile(r, channels, std::clamp<int>(s_.DataTempChannelCount, 0, 8))) {
        if (s_.Dialogs)
            s_.Dialogs->msgBox(DataFileReadFailureText(r, channels), dlg::Buttons::Ok,
                               dlg::Icon::Critical, QStringLiteral("File Open Error"), this);
        return;
    }
    // Channels are numbered from 1: with 8 channels and 6 records read, channels 7 and 8 are
    // filled with SampleNone.
    for (int ch = r.recordsRead + 1; ch <= channels; ++ch)
        (*scratch)[ch].fillSamples(SampleNone);
    // The header's sampling codes as the file holds them, before the profile shown replaces
    // those outside the checker's tables.
    outsideTables_ = settings::SamplingOutsideTablesText(s_, path, (*scratch)[1]);
    // Slot 1's data, file name and record count are all set before the hooks run, so the hooks see
    // the new profile.
    s_.Store[SlotMain] = *scratch;
    s_.SlotFileName[SlotMain] = path;
    s_.SlotFileRecords = int16_t(r.recordsRead);
    NoteSlot1FileRun(s_);
    s_.ActiveSlot = 0;
    if (s_.Device.GraphHooks.setFileLabels)
        s_.Device.GraphHooks.setFileLabels(path, RunTimeOf(path));
    if (s_.Tavo.Hooks.showLoadedProfile)
        s_.Tavo.Hooks.showLoadedProfile();
    // The folder is remembered when it fits the settings field.
    datafolder::RememberFolderOf(s_.Options, path);
    // Set before accept so that no later close or reject marks the load as cancelled.
    loaded_ = true;
    s_.Tavo.FileLoadCancelled = false;
    accept();
}

void frmTavoFileLoad::sscmdCancel_Click() {
    s_.Tavo.FileLoadCancelled = true;
    loaded_ = true; // closing below is this Close, not a second one
    reject();
}

void frmTavoFileLoad::closeEvent(QCloseEvent* e) {
    // The title-bar close box is a Close: the opener must not run its step on slot 1.
    if (!loaded_)
        s_.Tavo.FileLoadCancelled = true;
    QDialog::closeEvent(e);
}

// Also reached by Escape, which QDialog turns into reject, so Escape counts as a Close.
void frmTavoFileLoad::reject() {
    if (!loaded_)
        s_.Tavo.FileLoadCancelled = true;
    QDialog::reject();
}
