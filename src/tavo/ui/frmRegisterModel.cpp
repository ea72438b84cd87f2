/*
 * Builds the Register Project window: a folder picker, a product-model combo that narrows two
 * data-file lists (Ref PCB and Ref Tavo), the folder's project list and a box for a new project
 * name. Form_Load works out the two name tags from the option model codes. It lists every model's
 * files, fills the combo from the Ref PCB names, then preselects what the Tavo panel's labels
 * show. Clicking a data file fills its box and drops the project selection, and clicking a project
 * reads it and shows its two names. Saving checks the name and both file names, asks before
 * overwriting a listed project of the same name, writes the file and reselects it. AppState's
 * SuppressListEvents flag keeps the window's own selection changes from running its handlers.
 */
#include "tavo/ui/frmRegisterModel.h"

#include "model/app_state.h"
#include "model/data_folder.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ui/file_picker.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/window_rules.h"
#include "tavo/kind_tags.h"
#include "tavo/project_file.h"
#include "tavo/ui/tavo_ui_common.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace {

// Runs a list change with the list handlers quiet, as the window changes its own selections.
template <class F> void quietly(AppState& s, F&& change) {
    // The earlier value is saved and put back rather than cleared, so a change made while the flag
    // is already set leaves it set afterwards.
    const bool was = s.Tavo.SuppressListEvents;
    s.Tavo.SuppressListEvents = true;
    change();
    s.Tavo.SuppressListEvents = was;
}

// Clears any selection first, so a name that is not listed leaves nothing selected rather than the
// earlier row; the first matching row wins.
void selectByName(QListWidget& list, const QString& name, Qt::CaseSensitivity cs) {
    list.setCurrentRow(-1);
    list.clearSelection();
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text().compare(name, cs) == 0) {
            list.setCurrentRow(i);
            return;
        }
}

void unselect(QListWidget& list) {
    list.setCurrentRow(-1);
    list.clearSelection();
}

} // namespace

frmRegisterModel::frmRegisterModel(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      s_(state) {
    setObjectName(QStringLiteral("frmRegisterModel"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(QStringLiteral("Tavo Ruroderu") + QString(38, u' ') +
                   QStringLiteral("*** Register Project ***"));
    // Close destroys the window, so each opening builds a new one and runs Form_Load again.
    setAttribute(Qt::WA_DeleteOnClose);

    // Creates a child widget of the pointer member's own type and gives it the member's name as
    // its object name.
    auto make = [this](auto*& w, const char* name) {
        using W = std::remove_pointer_t<std::remove_reference_t<decltype(w)>>;
        w = new W(this);
        w->setObjectName(QString::fromLatin1(name));
    };
    picker = new FilePicker(this);
    Drive1 = picker->drives();
    lblDir1 = picker->folderLabel();
    Dir1 = picker->folders();
    make(cboModelList, "cboModelList");
    make(fileRefPCB, "fileRefPCB");
    make(fileRefTavo, "fileRefTavo");
    make(txtRefPCB, "txtRefPCB");
    make(txtRefTavo, "txtRefTavo");
    make(fileProject, "fileProject");
    make(txtCurProject, "txtCurProject");
    make(txtNewProject, "txtNewProject");
    // The names come from the lists alone: these boxes look as boxes that take no typing.
    for (QLineEdit* e : {txtRefPCB, txtRefTavo, txtCurProject})
        ui::makeShowOnly(e);
    sscmdSave = new QPushButton(QStringLiteral("Save New Project"), this);
    sscmdSave->setObjectName(QStringLiteral("sscmdSave"));
    SSCommand1 = new QPushButton(QStringLiteral("Close"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));

    auto* g = new QGridLayout(this);
    auto cap = [this](const char* t) { return new QLabel(QString::fromLatin1(t), this); };
    g->addWidget(cap("Drive"), 0, 0);
    g->addWidget(picker, 1, 0, 6, 1);
    g->addWidget(cap("Model List"), 0, 1);
    g->addWidget(cboModelList, 1, 1);
    g->addWidget(cap("Ref PCB"), 2, 1);
    g->addWidget(fileRefPCB, 3, 1);
    g->addWidget(txtRefPCB, 4, 1);
    g->addWidget(cap("Ref Tavo"), 2, 2);
    g->addWidget(fileRefTavo, 3, 2);
    g->addWidget(txtRefTavo, 4, 2);
    g->addWidget(cap("Project List"), 0, 3);
    g->addWidget(fileProject, 1, 3, 3, 1);
    g->addWidget(cap("Cur Project"), 4, 3);
    g->addWidget(txtCurProject, 5, 3);
    g->addWidget(cap("New Project"), 5, 1);
    g->addWidget(txtNewProject, 5, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sscmdSave);
    buttons->addWidget(SSCommand1);
    g->addLayout(buttons, 6, 1, 1, 3);
    Dir1->setMinimumSize(200, 240);
    for (QListWidget* l : {fileRefPCB, fileRefTavo})
        l->setMinimumSize(300, 180);
    fileProject->setMinimumWidth(200);

    // QComboBox::activated fires only on a user's choice, so the setCurrentIndex calls in
    // Form_Load do not run cboModelList_Click.
    connect(cboModelList, &QComboBox::activated, this, [this] { cboModelList_Click(); });
    // A file is chosen by a click, and by Enter or a double-click on it.
    for (auto signal : {&QListWidget::itemClicked, &QListWidget::itemActivated}) {
        connect(fileRefPCB, signal, this, [this] { fileRefPCB_Click(); });
        connect(fileRefTavo, signal, this, [this] { fileRefTavo_Click(); });
        connect(fileProject, signal, this, [this] { fileProject_Click(); });
    }
    // Enter in the name box saves the project under the name typed; its "*.prj" names no
    // project and gives way to the first typing.
    ui::giveUpProposalToTyping(txtNewProject);
    connect(txtNewProject, &QLineEdit::returnPressed, this, &frmRegisterModel::sscmdSave_Click);
    connect(sscmdSave, &QPushButton::clicked, this, &frmRegisterModel::sscmdSave_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &QDialog::close);
    // Runs last, once every widget and connection exists.
    Form_Load();
}

void frmRegisterModel::Form_Load() {
    // Set directly, not through quietly, for the whole build-up; it is cleared again once the
    // boxes are filled.
    s_.Tavo.SuppressListEvents = true;
    const OptionsRecord& o = s_.Options;
    // The tags depend on the model codes in the options; listModelFiles and the combo's parsing of
    // file names both use them.
    refPcbNameTag_ = tavo::KindTag(tavo::PickerRole::RefPcb, o.PcbModel);
    tavoNameTag_ = tavo::KindTag(tavo::PickerRole::RefTavo, o.TavoModel);
    listModelFiles(QStringLiteral("*"));
    picker->listFiles(fileProject, QStringLiteral("*.prj"));
    picker->setFolder(datafolder::ExistingStartFolder(datafolder::UpToBlankPair(o.DataDir.text()),
                                                      s_.ProgramDir));

    // The combo is built only from Ref PCB file names, so a model with Tavo files alone gets no
    // entry; several files of one model give one entry, matched case-sensitively.
    cboModelList->clear();
    for (int i = 0; i < fileRefPCB->count(); ++i)
        if (const auto m = tavo::ProductModelBeforeTag(fileRefPCB->item(i)->text(), refPcbNameTag_))
            if (cboModelList->findText(*m, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                cboModelList->addItem(*m);
    // No model looks chosen until the loaded Ref PCB name matches one below.
    cboModelList->setCurrentIndex(-1);

    const auto& L = s_.Tavo.Labels;
    // Label 0 holds the loaded Ref PCB name: when its product model is in the combo, both lists
    // narrow to that model.
    if (!L.lblTavoFileName[0].isEmpty()) {
        const QString model = tavo::ProductModelOf(L.lblTavoFileName[0]);
        const int at = cboModelList->findText(model, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at >= 0) {
            cboModelList->setCurrentIndex(at);
            listModelFiles(model);
        }
    }
    unselect(*fileRefPCB);
    unselect(*fileRefTavo);
    txtRefPCB->clear();
    txtRefTavo->clear();
    unselect(*fileProject);
    txtCurProject->clear();
    // The "*.prj" placeholder is refused by sscmdSave_Click, which rejects any entry starting with
    // '*'.
    txtNewProject->setText(QStringLiteral("*.prj"));
    // Label 5 holds the project name without its extension; it is selected case-sensitively, and
    // when it is not listed, Cur Project stays empty.
    if (!L.lblTavoFileName[5].isEmpty()) {
        selectByName(*fileProject, L.lblTavoFileName[5] + QStringLiteral(".prj"),
                     Qt::CaseSensitive);
        if (fileProject->currentItem())
            txtCurProject->setText(fileProject->currentItem()->text());
    }
    // The boxes take the panel's names even when those files are not in the narrowed lists.
    if (!L.lblTavoFileName[0].isEmpty())
        txtRefPCB->setText(L.lblTavoFileName[0]);
    if (!L.lblTavoFileName[1].isEmpty())
        txtRefTavo->setText(L.lblTavoFileName[1]);
    s_.Tavo.SuppressListEvents = false;

    adjustSize();
    // Puts the window in the top-right corner of the primary screen's free area.
    if (const QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect a = scr->availableGeometry();
        move(a.x() + a.width() - width(), a.y());
    }
}

void frmRegisterModel::listModelFiles(const QString& model) {
    // With model "*" the patterns become "*" + tag + "*.qpx", which matches every model's files of
    // that kind.
    picker->listFiles(fileRefPCB, model + refPcbNameTag_ + QStringLiteral("*.qpx"));
    picker->listFiles(fileRefTavo, model + tavoNameTag_ + QStringLiteral("*.qpx"));
}

void frmRegisterModel::cboModelList_Click() {
    if (s_.Tavo.SuppressListEvents)
        return;
    const QString model = cboModelList->currentText();
    // Relisting and unselecting change selections, so the handlers are kept quiet while the boxes
    // are cleared.
    quietly(s_, [&] {
        listModelFiles(model);
        unselect(*fileRefPCB);
        unselect(*fileRefTavo);
        txtRefPCB->clear();
        txtRefTavo->clear();
    });
}

// Picking a data file by hand breaks the pair from the saved project, so Cur Project is cleared
// and the project list unselected.
void frmRegisterModel::fileRefPCB_Click() {
    if (s_.Tavo.SuppressListEvents || !fileRefPCB->currentItem())
        return;
    txtRefPCB->setText(fileRefPCB->currentItem()->text());
    txtCurProject->clear();
    quietly(s_, [&] { unselect(*fileProject); });
}

void frmRegisterModel::fileRefTavo_Click() {
    if (s_.Tavo.SuppressListEvents || !fileRefTavo->currentItem())
        return;
    txtRefTavo->setText(fileRefTavo->currentItem()->text());
    txtCurProject->clear();
    quietly(s_, [&] { unselect(*fileProject); });
}

void frmRegisterModel::fileProject_Click() {
    if (s_.Tavo.SuppressListEvents || !fileProject->currentItem())
        return;
    const QString name = fileProject->currentItem()->text();
    QString error;
    bool notAFile = false;
    const QString path = files::join(picker->folder(), name);
    const auto p = tavo::ReadProjectFile(path, &error, &notAFile);
    // Which message is shown depends on whether the reader reported the path as not a file or as
    // not found.
    if (!p) {
        // An unreadable project, or one naming files outside its folder, shows nothing of it.
        if (s_.Dialogs)
            s_.Dialogs->msgBox(notAFile ? NotAFileText(error) : FileNotFoundText(path, error),
                               dlg::Buttons::Ok, dlg::Icon::Critical,
                               QStringLiteral("File Open Error"), this);
        tavo::ForgetGoneProject(path, *fileProject, name);
        return;
    }
    // The names come from the project file and may not be among the files listed for the current
    // model, so both lists are unselected rather than matched.
    txtRefPCB->setText(p->RefPcbName);
    txtRefTavo->setText(p->RefTavoName);
    quietly(s_, [&] {
        unselect(*fileRefPCB);
        unselect(*fileRefTavo);
    });
    txtCurProject->setText(name);
}

// The checks run in order (name, both files given, both names storable) before the overwrite
// question, so nothing is written or selected after a refusal.
void frmRegisterModel::sscmdSave_Click() {
    const QString entry = txtNewProject->text();
    const QString project = tavo::ProjectNameOf(entry);
    // A project name is a plain name: it is written beside the data files and nowhere else.
    if (entry.startsWith(u'*') || !tavo::IsPlainFileName(project)) {
        if (s_.Dialogs)
            s_.Dialogs->msgBox(QStringLiteral("Project Name is not valid !"), dlg::Buttons::Ok,
                               dlg::Icon::Critical, QStringLiteral("Alarm"), this);
        return;
    }
    // A project is loaded from its Ref PCB file first: a project without one would load
    // nothing, and one without either file would be two blank lines.
    if (const QString missing = tavo::MissingProjectFiles(txtRefPCB->text(), txtRefTavo->text());
        !missing.isEmpty()) {
        if (s_.Dialogs)
            s_.Dialogs->msgBox(missing, dlg::Buttons::Ok, dlg::Icon::Critical,
                               QStringLiteral("Alarm"), this);
        return;
    }
    // The project file holds one byte per character: a name beyond that would be stored
    // garbled and later load nothing, or another file.
    for (const QString& name : {txtRefPCB->text(), txtRefTavo->text()})
        if (!tavo::ProjectFileCanHold(name)) {
            if (s_.Dialogs)
                s_.Dialogs->msgBox(
                    QStringLiteral("File Name is not valid for a project !\n") + name +
                        QStringLiteral("\nA project file keeps Western European letters only; "
                                       "rename the data file."),
                    dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("Alarm"), this);
            return;
        }
    // Every return from here on must clear the flag, as the refusal of overwriting below does.
    s_.Tavo.SuppressListEvents = true;
    const QString fileName = project + QStringLiteral(".prj");
    // The match ignores case: a listed "LINE.PRJ" counts as the same project as fileName
    // "line.prj" and is the one the question refers to.
    for (int i = 0; i < fileProject->count(); ++i) {
        if (fileProject->item(i)->text().compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        fileProject->setCurrentRow(i);
        const dlg::Answer a =
            s_.Dialogs
                ? s_.Dialogs->msgBox(QStringLiteral("Do you overwrite on the same project name ?"),
                                     dlg::Buttons::YesNo, dlg::Icon::Question,
                                     QStringLiteral("Alarm"), this)
                : dlg::Answer::Yes;
        if (a != dlg::Answer::Yes) {
            s_.Tavo.SuppressListEvents = false;
            return;
        }
        break;
    }
    QString error;
    const QString projectPath = files::join(picker->folder(), fileName);
    // A failed write is reported, yet the list is still relisted and the boxes reset below.
    if (!tavo::WriteProjectFile(projectPath, {txtRefPCB->text(), txtRefTavo->text()}, &error) &&
        s_.Dialogs)
        s_.Dialogs->msgBox(files::writeFailureText(projectPath, error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save"), this);
    picker->listFiles(fileProject, QStringLiteral("*.prj"));
    txtNewProject->setText(QStringLiteral("*.prj"));
    // Reselected case-sensitively: when no listed name equals fileName exactly, nothing is
    // selected and Cur Project ends up empty.
    selectByName(*fileProject, fileName, Qt::CaseSensitive);
    txtCurProject->setText(fileProject->currentItem() ? fileProject->currentItem()->text()
                                                      : QString());
    s_.Tavo.SuppressListEvents = false;
}
