/*
 * Lets the user pick a .prj project and loads the two profiles it names, in order: first the Ref
 * PCB data file through the Ref PCB step, then the Ref Tavo file through the Ref Tavo step.
 * Clicking a project only reads it and shows the file names it holds in the read-only boxes. The
 * load button then reads each named file from the project's folder into slot 1 and builds that
 * step's set from it. Each read goes through a scratch copy, so a refused file leaves slot 1
 * unchanged, and a failed or refused Ref PCB stops the load before the Ref Tavo file is touched.
 * The window closes only after both are loaded.
 */
#include "tavo/ui/frmLoadProject.h"

#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/run_time.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ui/file_picker.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/window_rules.h"
#include "tavo/project_file.h"
#include "tavo/tavo_engine.h"
#include "tavo/ui/tavo_ui_common.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <memory>

namespace {
// Counts are held within 0..8, so a plan of 10 channels stores 8; the mask and model are taken as
// they are.
void applyPlan(AppState& s, const tavo::ChannelPlan& p) {
    s.DataChannelCount = int16_t(std::clamp(p.channelCount, 0, 8));
    s.DataTempChannelCount = int16_t(std::clamp(p.tempChannelCount, 0, 8));
    s.DataChannelMask = p.mask;
    s.DataModel = int16_t(p.model);
}

// An empty box, or a name that starts with an asterisk, counts as no file chosen.
bool skippedName(const QString& text) {
    return text.isEmpty() || text.startsWith(u'*');
}

// Whatever way a load ends, no role flag stays raised and the pointer is the default again.
struct LoadGuard {
    AppState& s;
    // Runs whenever sscmdLoadProject_Click returns, by any path, including the early returns and
    // the caught exception. It unwinds every nested wait cursor, not just one.
    ~LoadGuard() {
        s.Tavo.TavoMode = false;
        s.Tavo.PcbRole = false;
        s.Tavo.RefPcbRole = false;
        s.Tavo.RefTavoRole = false;
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};
} // namespace

frmLoadProject::frmLoadProject(AppState& state, QWidget* parent) : QDialog(parent), s_(state) {
    setObjectName(QStringLiteral("frmLoadProject"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(QStringLiteral("Tavo Ruroderu        *** Load Project ***"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // The places follow the design's columns; down the columns each 12-point caption stands
    // right above its box and the boxes take the heights the faces need, so that no caption
    // runs under the box below it.
    QFont bold = font();
    bold.setPointSize(12);
    bold.setBold(true);
    // A caption is the bold font's line height plus 2 pixels tall, or its size hint if that is
    // taller.
    const int captionH = QFontMetrics(bold).height() + 2;
    const int gap = 90 / 15;
    // Places a caption from design units divided by 15 and returns the first pixel row below it,
    // where the box under it starts.
    auto caption = [&](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setFont(bold);
        l->setGeometry(x / 15, y, std::max(w / 15, l->sizeHint().width()),
                       std::max(captionH, l->sizeHint().height()));
        return l->geometry().bottom() + 1;
    };
    auto readOnly = [&](const char* name, int x, int y, int w) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // The names come from the project: a box that takes no typing looks so.
        ui::makeShowOnly(e);
        // Boxes are at least 18 pixels (270 / 15) high, or taller if the style's size hint asks
        // for it.
        e->setGeometry(x / 15, y, w / 15, std::max(270 / 15, e->sizeHint().height()));
        return e;
    };
    const int top = 120 / 15;
    // The drive, the project folder (shown whole or elided) and its sub-folders, under "Drive".
    picker = new FilePicker(this);
    Drive1 = picker->drives();
    lblDir1 = picker->folderLabel();
    Dir1 = picker->folders();
    // The Drive caption is placed first; the picker itself is sized only once the bottom of the
    // right column is known.
    const int pickerTop = caption(QStringLiteral("Drive"), 240, top, 735);
    txtRefPCB =
        readOnly("txtRefPCB", 3960, caption(QStringLiteral("Ref PCB"), 3960, top, 1095), 4695);
    // Each caption in the right column starts 6 pixels (90 / 15) below the box above it.
    txtRefTavo = readOnly(
        "txtRefTavo", 3960,
        caption(QStringLiteral("Ref Tavo"), 3960, txtRefPCB->geometry().bottom() + 1 + gap, 1095),
        4695);
    txtCurProject = readOnly("txtCurProject", 3960,
                             caption(QStringLiteral("Cur Project"), 3960,
                                     txtRefTavo->geometry().bottom() + 1 + gap, 1455),
                             3255);
    fileProject = new QListWidget(this);
    fileProject->setObjectName(QStringLiteral("fileProject"));
    fileProject->setGeometry(3960 / 15,
                             caption(QStringLiteral("Project List"), 3960,
                                     txtCurProject->geometry().bottom() + 1 + gap, 1575),
                             3255 / 15, 1350 / 15);
    const int listsBottom = fileProject->geometry().bottom() + 1;
    // The picker spans from under the Drive caption to the bottom of the project list, so both
    // columns end level.
    picker->setGeometry(240 / 15, pickerTop, 3255 / 15, listsBottom - pickerTop);
    const int buttonsTop = listsBottom + 450 / 15;
    sscmdLoadProject = new QPushButton(QStringLiteral("Load Project (Ref PCB,Ref Tavo)"), this);
    sscmdLoadProject->setObjectName(QStringLiteral("sscmdLoadProject"));
    sscmdLoadProject->setGeometry(240 / 15, buttonsTop, 4695 / 15, 495 / 15);
    sscmdCancel = new QPushButton(QStringLiteral("Close"), this);
    sscmdCancel->setObjectName(QStringLiteral("sscmdCancel"));
    sscmdCancel->setGeometry(6120 / 15, buttonsTop, 1095 / 15, 495 / 15);
    setFixedSize(8865 / 15, sscmdCancel->geometry().bottom() + 1 + 240 / 15);

    connect(fileProject, &QListWidget::itemClicked, this, [this] { fileProject_Click(); });
    // Enter on a project, or a double-click on it, loads it, as in an open dialog.
    connect(fileProject, &QListWidget::itemActivated, this, [this] {
        // The project is read first. The load runs only when that read filled in a project name,
        // so an unreadable project, whose boxes are cleared, is never loaded.
        fileProject_Click();
        if (!txtCurProject->text().isEmpty())
            sscmdLoadProject_Click();
    });
    connect(sscmdLoadProject, &QPushButton::clicked, this, &frmLoadProject::sscmdLoadProject_Click);
    connect(sscmdCancel, &QPushButton::clicked, this, &frmLoadProject::sscmdCancel_Click);
    Form_Load();
}

void frmLoadProject::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Placed at the top right of the primary screen's available area; without a primary screen the
    // window stays where Qt put it.
    if (QScreen* sc = QApplication::primaryScreen())
        move(sc->availableGeometry().width() - width(), 0);
    // While this is raised, fileProject_Click returns at once, so filling the list and selecting
    // the remembered row read no project file.
    s_.Tavo.SuppressListEvents = true;

    // The last data folder (up to its first two blanks in a row) when it is one, else the
    // program's.
    const QString folder =
        datafolder::ExistingStartFolder(datafolder::UpToBlankPair(s_.Options.DataDir.text()),
                                        QDir::fromNativeSeparators(s_.ProgramDir));

    picker->listFiles(fileProject, QStringLiteral("*.prj"));
    picker->setFolder(folder);

    // The project loaded last is selected again, with the names of what it loaded.
    const auto& names = s_.Tavo.Labels.lblTavoFileName;
    // Label 5 holds the last project's name without its extension, so appending .prj and comparing
    // without case finds it; labels 0 and 1 give the Ref PCB and Ref Tavo names it loaded.
    if (fileProject->count() > 0 && !names[5].isEmpty()) {
        const QString wanted = names[5] + QStringLiteral(".prj");
        for (int i = 0; i < fileProject->count(); ++i)
            if (fileProject->item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0) {
                fileProject->setCurrentRow(i);
                txtCurProject->setText(fileProject->item(i)->text());
                txtRefPCB->setText(names[0]);
                txtRefTavo->setText(names[1]);
                break;
            }
    }
    s_.Tavo.SuppressListEvents = false;
}

void frmLoadProject::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The wait cursor raised in Form_Load lasts until the window is on screen.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmLoadProject::fileProject_Click() {
    if (s_.Tavo.SuppressListEvents || !fileProject->currentItem())
        return;
    const QString name = fileProject->currentItem()->text();
    QString error;
    bool notAFile = false;
    const QString path = files::join(picker->folder(), name);
    const auto project = tavo::ReadProjectFile(path, &error, &notAFile);
    if (!project) {
        // Reported once; the boxes show no names from an unreadable project.
        txtRefPCB->clear();
        txtRefTavo->clear();
        txtCurProject->clear();
        s_.Dialogs->msgBox(notAFile ? NotAFileText(error) : FileNotFoundText(path, error),
                           dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("File Open Error"),
                           this);
        tavo::ForgetGoneProject(path, *fileProject, name);
        return;
    }
    txtRefPCB->setText(project->RefPcbName);
    txtRefTavo->setText(project->RefTavoName);
    txtCurProject->setText(name);
}

void frmLoadProject::fileNotFound(const QString& text) {
    // Every wait cursor is lifted first, so the message is not shown under a busy pointer.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    s_.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical,
                       QStringLiteral("File Open Error"), this);
}

void frmLoadProject::alarm(const QString& text) {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    s_.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm Message"),
                       this);
}

void frmLoadProject::tellOutsideTables() {
    if (outsideTables_.isEmpty())
        return;
    // The wait cursor is lifted for the message and raised again only if one was showing before.
    const bool waiting = QApplication::overrideCursor() != nullptr;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    settings::TellSamplingOutsideTables(s_, outsideTables_, this);
    // Emptied after telling, so the second call reports only what the Ref Tavo read found.
    outsideTables_.clear();
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

bool frmLoadProject::readIntoSlot1(QLineEdit* box, const QString& noneChosen) {
    if (skippedName(box->text())) {
        alarm(noneChosen);
        return false;
    }
    // The box is rewritten with what DataFileNameOfLine takes from its text, so it shows the name
    // that is actually read.
    box->setText(tavo::DataFileNameOfLine(box->text()));
    const QString name = box->text().trimmed();
    const QString path = files::join(picker->folder(), name);
    // A name that IsPlainFileName rejects is reported as not found and is never read.
    if (!tavo::IsPlainFileName(name)) {
        fileNotFound(FileNotFoundText(
            path, QStringLiteral("a project names data files in its own folder only")));
        return false;
    }
    // Read into a copy: a short or unreadable file leaves slot 1 as it was. The message names
    // the file the project led to; a pipe or a folder of that name is said to be one, never
    // opened.
    auto scratch = std::make_unique<ProfileSet>(s_.Store[SlotMain]);
    const DataFileResult read = ReadProfileDataFile(path, *scratch, s_.DataChannelCount);
    // The read and its test use the channel counts that applyPlan has just set for this role.
    if (!HoldsWholeProfile(read, s_.DataChannelCount, s_.DataTempChannelCount)) {
        fileNotFound(DataFileReadFailureText(read, s_.DataChannelCount, path));
        return false;
    }
    // Channels the file held no record for are blanked with SampleNone; with 8 channels and 6
    // records read, channels 7 and 8 are blanked.
    for (int ch = read.recordsRead + 1; ch <= s_.DataChannelCount; ++ch)
        (*scratch)[ch].fillSamples(SampleNone);
    // The header's sampling codes as the file holds them, before the profile shown replaces
    // those outside the checker's tables.
    outsideTables_ = settings::SamplingOutsideTablesText(s_, path, (*scratch)[1]);
    // Only here, after every test has passed, does slot 1 take the new profile, its path and its
    // record count.
    s_.Store[SlotMain] = *scratch;
    s_.SlotFileName[SlotMain] = path;
    s_.SlotFileRecords = int16_t(read.recordsRead);
    NoteSlot1FileRun(s_);
    if (s_.Device.GraphHooks.setFileLabels)
        s_.Device.GraphHooks.setFileLabels(path, RunTimeOf(path));
    if (s_.Tavo.Hooks.showLoadedProfile)
        s_.Tavo.Hooks.showLoadedProfile();
    datafolder::RememberFolderOf(s_.Options, path);
    return true;
}

void frmLoadProject::sscmdLoadProject_Click() {
    TavoState& t = s_.Tavo;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared after the cursor is raised, so on every way out of the load it restores the cursor
    // and lowers the role flags.
    LoadGuard guard{s_};
    try {
        // Slot 1 is read with the PCB model's channel plan; the Tavo plan replaces it before the
        // second read.
        applyPlan(
            s_, tavo::RefPcbPlan(s_.Options.PcbModel, s_.PcbChannelCount, s_.PcbTempChannelCount));
        tavo::ClearZoneNgFlags(s_);
        // The role flags are up only while the Ref PCB file is read and shown, and are lowered
        // before the set is built; if the read fails, the guard lowers them.
        t.TavoMode = t.PcbRole = t.RefPcbRole = true;
        if (!readIntoSlot1(txtRefPCB,
                           QStringLiteral("No Ref PCB file is chosen !\nChoose a project in the "
                                          "Project List; its first line names the Ref PCB data "
                                          "file.")))
            return;
        t.TavoMode = t.PcbRole = t.RefPcbRole = false;
        tavo::BuildRefPcbSet(s_);
        // Each file the project names says so for itself, once it is drawn.
        tellOutsideTables();
        // BuildRefPcbSet blanks label 0 when it refuses, so an empty label here means no Ref PCB
        // set was built, and the Ref Tavo file is not read.
        if (t.Labels.lblTavoFileName[0].isEmpty()) {
            alarm(QStringLiteral("Ref PCB Profile is not Loaded !"));
            return;
        }

        applyPlan(s_, tavo::RefTavoPlan(s_.Options.TavoModel, s_.TavoChannelCount));
        tavo::ClearZoneNgFlags(s_);
        t.TavoMode = true;
        t.PcbRole = false;
        t.RefTavoRole = true;
        if (!readIntoSlot1(txtRefTavo,
                           QStringLiteral("No Ref Tavo file is chosen !\nThe project names no Ref "
                                          "Tavo data file in its second line; only the Ref PCB "
                                          "profile is loaded.")))
            return;
        t.TavoMode = t.RefTavoRole = false;
        tavo::BuildRefTavoSet(s_);
        tavo::ShowCurMaxLabels(s_);
        // The project's name up to its first dot becomes label 5: Line3.prj gives Line3, which
        // Form_Load looks for again the next time the window opens.
        const QString project = txtCurProject->text();
        const int dot = project.indexOf(u'.');
        t.Labels.lblTavoFileName[5] = dot < 0 ? project : project.left(dot);
        if (t.Hooks.labelsChanged)
            t.Hooks.labelsChanged();
        tellOutsideTables();
    } catch (const std::exception&) {
        // An exception from the reads or the builds ends the load with a file error and leaves the
        // window open.
        fileNotFound();
        return;
    }
    close();
}

void frmLoadProject::sscmdCancel_Click() {
    close();
}
