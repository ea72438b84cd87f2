/*
 * Lets the user pick a project file in a folder and loads the two reference profiles it names. The
 * constructor lays out the controls and runs FormLoad, which picks the starting folder and
 * reselects the last project; setDir1Path relists the subfolders and fillProjects the .prj files,
 * and a click on a project reads it only to show the names inside. Loading reads the Ref PCB and
 * then the Ref Tavo data file into slot 1, each under its own channel plan and role flags, and
 * builds that reference set before the next file is read.
 */
#include "tavo/frmLoadProject.h"

#include "model/app_state.h"
#include "model/run_time.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/folder_lists.h"
#include "tavo/project_file.h"
#include "tavo/tavo_engine.h"
#include "tavo/tavo_ui_common.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>
#include <memory>

namespace tavo {

// The channel plan a reference PCB profile is read under, by PCB model: count, temperature count,
// mask and model; model 1 and every model other than 2 and 3 take only the temperature channels.
ChannelPlan RefPcbPlan(int pcbModel, int pcbChannelCount, int pcbTempChannelCount) {
    switch (pcbModel) {
    case 1:
        // The vibration pair of the K44HXZ is not part of a reference PCB profile.
        return {pcbTempChannelCount, pcbTempChannelCount, QStringLiteral("11110000"), 1};
    case 2:
        return {pcbChannelCount, pcbTempChannelCount, QStringLiteral("11111111"), 2};
    case 3:
        return {pcbChannelCount, pcbTempChannelCount, QStringLiteral("11111100"), 3};
    default:
        return {pcbTempChannelCount, pcbTempChannelCount, QStringLiteral("11111100"), 0};
    }
}

// Models other than 2 count two channels fewer as temperature channels; applyPlan clamps both
// counts to 0..8.
ChannelPlan RefTavoPlan(int tavoModel, int tavoChannelCount) {
    switch (tavoModel) {
    case 1:
        return {tavoChannelCount, tavoChannelCount - 2, QStringLiteral("11111100"), 1};
    case 2:
        return {tavoChannelCount, tavoChannelCount, QStringLiteral("11111111"), 2};
    default:
        return {tavoChannelCount, tavoChannelCount - 2, QStringLiteral("11111111"), 0};
    }
}

// Keeps a line up to and including its first ".qpx", else appends it: "run1.qpx old" gives
// "run1.qpx" and "run1" gives "run1.qpx"; the search is case-sensitive, so "RUN1.QPX" gains a
// second extension.
QString DataFileNameOfLine(const QString& line) {
    const int at = line.indexOf(QStringLiteral(".qpx"));
    return at < 0 ? line + QStringLiteral(".qpx") : line.left(at + 4);
}

} // namespace tavo

namespace {
// Divides each value by 15 with integer truncation: tw(240, 720, 3255, 2820) is QRect(16, 48, 217,
// 188).
QRect tw(int x, int y, int w, int h) {
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

// Counts are clamped to 0..8 and narrowed to int16_t before they reach the data fields the file
// read and the Cur labels use.
void applyPlan(AppState& s, const tavo::ChannelPlan& p) {
    s.DataChannelCount = int16_t(std::clamp(p.channelCount, 0, 8));
    s.DataTempChannelCount = int16_t(std::clamp(p.tempChannelCount, 0, 8));
    s.DataChannelMask = p.mask;
    s.DataModel = int16_t(p.model);
}

// An empty box or a name starting with '*' ends the load with no read and no message.
bool skippedName(const QString& text) {
    return text.isEmpty() || text.startsWith(u'*');
}

// Whatever way a load ends, no role flag stays raised and the pointer is the default again.
struct LoadGuard {
    AppState& s;
    ~LoadGuard() {
        s.Tavo.TavoMode = false;
        s.Tavo.PcbRole = false;
        s.Tavo.RefPcbRole = false;
        s.Tavo.RefTavoRole = false;
        // Loops until no override cursor is left, however many were pushed.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
};
} // namespace

frmLoadProject::frmLoadProject(AppState& state, QWidget* parent) : QDialog(parent), s_(state) {
    setObjectName(QStringLiteral("frmLoadProject"));
    setWindowTitle(QStringLiteral("Tavo Ruroderu        *** Load Project ***"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(8865 / 15, 4725 / 15);

    QFont bold = font();
    bold.setPointSize(12);
    bold.setBold(true);
    auto caption = [&](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setFont(bold);
        // Tall enough for the 12-point caption on any font metrics.
        l->setGeometry(x / 15, y / 15 - 2, std::max(w / 15, l->sizeHint().width()),
                       std::max(255 / 15, l->sizeHint().height()));
        return l;
    };
    auto readOnly = [&](const char* name, int x, int y, int w) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setGeometry(x / 15, y / 15, w / 15, std::max(270 / 15, e->sizeHint().height()));
        return e;
    };
    caption(QStringLiteral("Drive"), 240, 120, 735);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(tw(240, 360, 1215 + 1000, 300));
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(tw(240, 720, 3255, 2820));
    caption(QStringLiteral("Ref PCB"), 3960, 120, 1095);
    txtRefPCB = readOnly("txtRefPCB", 3960, 360, 4695);
    caption(QStringLiteral("Ref Tavo"), 3960, 720, 1095);
    txtRefTavo = readOnly("txtRefTavo", 3960, 960, 4695);
    caption(QStringLiteral("Cur Project"), 3960, 1320, 1455);
    txtCurProject = readOnly("txtCurProject", 3960, 1560, 3255);
    caption(QStringLiteral("Project List"), 3960, 1920, 1575);
    fileProject = new QListWidget(this);
    fileProject->setObjectName(QStringLiteral("fileProject"));
    fileProject->setGeometry(tw(3960, 2190, 3255, 1350));
    sscmdLoadProject = new QPushButton(QStringLiteral("Load Project (Ref PCB,Ref Tavo)"), this);
    sscmdLoadProject->setObjectName(QStringLiteral("sscmdLoadProject"));
    sscmdLoadProject->setGeometry(tw(240, 3960, 4695, 495));
    sscmdCancel = new QPushButton(QStringLiteral("Close"), this);
    sscmdCancel->setObjectName(QStringLiteral("sscmdCancel"));
    sscmdCancel->setGeometry(tw(6120, 3960, 1095, 495));

    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const QString here = QDir::fromNativeSeparators(dirPath_);
        // ".." goes to the parent of the shown folder; any other entry is joined to it.
        setDir1Path(item->text() == QStringLiteral("..") ? QFileInfo(here).dir().absolutePath()
                                                         : QDir(here).filePath(item->text()));
    });
    connect(fileProject, &QListWidget::itemClicked, this, [this] { fileProject_Click(); });
    connect(sscmdLoadProject, &QPushButton::clicked, this, &frmLoadProject::sscmdLoadProject_Click);
    connect(sscmdCancel, &QPushButton::clicked, this, &frmLoadProject::sscmdCancel_Click);
    FormLoad();
}

void frmLoadProject::FormLoad() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Places the dialog at the top-right corner of the primary screen's available area.
    if (QScreen* sc = QApplication::primaryScreen())
        move(sc->availableGeometry().width() - width(), 0);
    // Raised while the lists are filled so fileProject_Click ignores them; lowered at the end of
    // FormLoad.
    s_.Tavo.SuppressListEvents = true;

    // The last data folder (up to its first double blank) when it is one, else the program's.
    QString folder = QDir::fromNativeSeparators(s_.ProgramDir);
    QString dataDir = s_.Options.DataDir.text();
    // Example: "D:/runs  x" keeps "D:/runs".
    const int blanks = dataDir.indexOf(QStringLiteral("  "));
    if (blanks >= 0)
        dataDir.truncate(blanks);
    if (QDir::isAbsolutePath(dataDir) && QFileInfo(dataDir).isDir())
        folder = dataDir;

    {
        // Blocked so adding and selecting drives does not call Drive1_Change and relist a folder
        // before setDir1Path below.
        const QSignalBlocker block(Drive1);
        QStringList roots;
        for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
            if (v.isValid() && v.isReady())
                roots << v.rootPath();
        roots.removeDuplicates();
        std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
            return a.size() != b.size() ? a.size() < b.size() : a < b; // the root first
        });
        Drive1->addItems(roots);
        // The drive holding the starting folder is selected when it is listed; otherwise the combo
        // stays on its first root.
        const int idx = Drive1->findText(QStorageInfo(folder).rootPath());
        if (idx >= 0)
            Drive1->setCurrentIndex(idx);
    }
    setDir1Path(folder);

    // The project loaded last is selected again, with the names of what it loaded.
    const auto& names = s_.Tavo.Labels.lblTavoFileName;
    // names[5] holds the last loaded project's name without extension, set at the end of a load;
    // it is matched against the listed .prj files ignoring case.
    if (fileProject->count() > 0 && !names[5].isEmpty()) {
        const QString wanted = names[5] + QStringLiteral(".prj");
        for (int i = 0; i < fileProject->count(); ++i)
            if (fileProject->item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0) {
                fileProject->setCurrentRow(i);
                txtCurProject->setText(fileProject->item(i)->text());
                // The boxes show the names remembered from the last load, entries 0 and 1, not the
                // project file's contents.
                txtRefPCB->setText(names[0]);
                txtRefTavo->setText(names[1]);
                break;
            }
    }
    s_.Tavo.SuppressListEvents = false;
}

void frmLoadProject::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Every override cursor is popped once the dialog is on screen, ending FormLoad's hourglass.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmLoadProject::Drive1_Change() {
    if (Drive1->currentIndex() >= 0)
        setDir1Path(Drive1->currentText());
}

void frmLoadProject::setDir1Path(const QString& path) {
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(path));
    // A folder that cannot be shown is passed over: the list stays where it was.
    if (!QFileInfo(p).isDir()) {
        // A failing folder before any has been shown falls back to the program folder.
        if (!dirPath_.isEmpty())
            return;
        p = QDir::cleanPath(QDir::fromNativeSeparators(s_.ProgramDir));
    }
    dirPath_ = QDir::toNativeSeparators(p);
    Dir1->clear();
    Dir1->addItems(folders::SubFolders(p));
    fillProjects();
}

void frmLoadProject::fillProjects() {
    fileProject->clear();
    const QDir dir(QDir::fromNativeSeparators(dirPath_));
    // Only names ending in .prj, in any case, are listed, sorted by name ignoring case.
    for (const QString& n : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (n.endsWith(QStringLiteral(".prj"), Qt::CaseInsensitive))
            fileProject->addItem(n);
}

void frmLoadProject::fileProject_Click() {
    if (s_.Tavo.SuppressListEvents || !fileProject->currentItem())
        return;
    const QString name = fileProject->currentItem()->text();
    QString error;
    // Reads the project only to show the reference names it holds; nothing is loaded until the
    // load button.
    const auto project = tavo::ReadProjectFile(files::join(dirPath_, name), &error);
    if (!project) {
        // Reported once; the boxes show no names from an unreadable project.
        txtRefPCB->clear();
        txtRefTavo->clear();
        txtCurProject->clear();
        s_.Dialogs->msgBox(QStringLiteral("File is not found !"), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Open Error"), this);
        return;
    }
    txtRefPCB->setText(project->RefPcbName);
    txtRefTavo->setText(project->RefTavoName);
    txtCurProject->setText(name);
}

void frmLoadProject::fileNotFound() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    s_.Dialogs->msgBox(QStringLiteral("File is not found !"), dlg::Buttons::Ok, dlg::Icon::Critical,
                       QStringLiteral("File Open Error"), this);
}

bool frmLoadProject::readIntoSlot1(QLineEdit* box) {
    // The box is rewritten with the .qpx name, so the user sees the file that is read.
    box->setText(tavo::DataFileNameOfLine(box->text()));
    const QString name = box->text().trimmed();
    const QString path = files::join(dirPath_, name);
    // A name failing IsPlainFileName, or not naming a regular file in the shown folder, is
    // reported as not found.
    if (!tavo::IsPlainFileName(name) || !QFileInfo(path).isFile()) {
        fileNotFound();
        return false;
    }
    // Read into a copy: a short or unreadable file leaves slot 1 as it was.
    auto scratch = std::make_unique<ProfileSet>(s_.Store[SlotMain]);
    // Reads under the channel plan applyPlan just set; fewer records than data channels count as a
    // failure.
    const DataFileResult read = ReadProfileDataFile(path, *scratch, s_.DataChannelCount);
    if (!read.ok || read.recordsRead < s_.DataChannelCount) {
        fileNotFound();
        return false;
    }
    // Only a complete read is copied into slot 1, followed by its path and record count.
    s_.Store[SlotMain] = *scratch;
    s_.SlotFileName[SlotMain] = path;
    s_.SlotFileRecords = int16_t(read.recordsRead);
    if (s_.Device.GraphHooks.setFileLabels)
        s_.Device.GraphHooks.setFileLabels(path, RunTimeOf(path));
    if (s_.Tavo.Hooks.showLoadedProfile)
        s_.Tavo.Hooks.showLoadedProfile();
    const QString folder = QFileInfo(path).absolutePath();
    // The folder becomes the next starting data folder only when its Latin-1 form is at most 100
    // bytes.
    if (bytes::toLatin1(QDir::toNativeSeparators(folder)).size() <= 100)
        s_.Options.DataDir = QDir::toNativeSeparators(folder);
    return true;
}

void frmLoadProject::sscmdLoadProject_Click() {
    TavoState& t = s_.Tavo;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared after the hourglass is pushed, so every return below, the early ones included,
    // lowers the role flags and restores the pointer.
    LoadGuard guard{s_};
    try {
        applyPlan(
            s_, tavo::RefPcbPlan(s_.Options.PcbModel, s_.PcbChannelCount, s_.PcbTempChannelCount));
        tavo::ClearZoneNgFlags(s_);
        // Raised so the read happens in the Ref PCB role; a return with them raised leaves the
        // lowering to the guard.
        t.TavoMode = t.PcbRole = t.RefPcbRole = true;
        if (skippedName(txtRefPCB->text()) || !readIntoSlot1(txtRefPCB))
            return;
        t.TavoMode = t.PcbRole = t.RefPcbRole = false;
        tavo::BuildRefPcbSet(s_);
        // An empty entry 0 after the build means no Ref PCB set, and the Ref Tavo step is not
        // started.
        if (t.Labels.lblTavoFileName[0].isEmpty()) {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            s_.Dialogs->msgBox(QStringLiteral("Ref PCB Profile is not Loaded !"), dlg::Buttons::Ok,
                               dlg::Icon::Critical, QStringLiteral("Alarm Message"), this);
            return;
        }

        // The Ref Tavo file is read under the Tavo model's plan, replacing the PCB plan set above.
        applyPlan(s_, tavo::RefTavoPlan(s_.Options.TavoModel, s_.TavoChannelCount));
        tavo::ClearZoneNgFlags(s_);
        t.TavoMode = true;
        t.PcbRole = false;
        t.RefTavoRole = true;
        if (skippedName(txtRefTavo->text()) || !readIntoSlot1(txtRefTavo))
            return;
        t.TavoMode = t.RefTavoRole = false;
        tavo::BuildRefTavoSet(s_);
        tavo::ShowCurMaxLabels(s_);
        const QString project = txtCurProject->text();
        const int dot = project.indexOf(u'.');
        // The project name up to its first dot is remembered for FormLoad: "line3.prj" becomes
        // "line3".
        t.Labels.lblTavoFileName[5] = dot < 0 ? project : project.left(dot);
        if (t.Hooks.labelsChanged)
            t.Hooks.labelsChanged();
    } catch (const std::exception&) {
        fileNotFound();
        return;
    }
    // Only a load that ran through both references closes the dialog.
    close();
}

void frmLoadProject::sscmdCancel_Click() {
    close();
}
