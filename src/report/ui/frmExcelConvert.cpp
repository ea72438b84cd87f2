/*
 * Builds a fixed-size window with a heading, a status line, a progress bar and two buttons, and
 * exports the main slot's profile to a workbook when OK is pressed. The constructor lays out the
 * widgets and then calls Form_Load, which takes an hourglass override cursor. The first show gives
 * it back through Form_Activate, and the destructor gives it back if the window never showed.
 * sscmdOK_Click checks that a profile is loaded, refuses a target that an open data file already
 * uses, and asks before replacing a file. It then runs ExportExcelWorkbook with a callback that
 * moves the bar; a failure resets the status and leaves the window open, and success closes it.
 */
#include "report/ui/frmExcelConvert.h"

#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/ui/window_rules.h"
#include "report/excel_export.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Title = QStringLiteral("Convert to Excel data file");

// Sunken, framed and centred label; the minimum height is the font's line height plus 12 pixels,
// so the text keeps room inside the frame.
QLabel* panel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(l->fontMetrics().height() + 12);
    return l;
}
} // namespace

QString frmExcelConvert::caption() {
    return QStringLiteral("Tavo Ruroderu      *** Convert to Excel ***");
}

// CustomizeWindowHint with only the title and close hints gives a caption bar with no minimise or
// maximise buttons.
frmExcelConvert::frmExcelConvert(AppState& state, const QString& fileTime, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), fileTime_(fileTime) {
    setObjectName(QStringLiteral("frmExcelConvert"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(caption());

    SSPanel2 = panel(this, "SSPanel2", QStringLiteral("Convert PCB Profile to Excel  File !"));
    QFont heading = SSPanel2->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    SSPanel2->setFont(heading);
    // The minimum height is measured again because panel() measured it with the font before it was
    // enlarged by 2 points and made bold.
    SSPanel2->setMinimumHeight(QFontMetrics(heading).height() + 16);
    SSPanel1 = panel(this, "SSPanel1", QStringLiteral("Converting PCB Profile to Excel  File ..."));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    sscmdOK = new QPushButton(QStringLiteral("OK"), this);
    sscmdOK->setObjectName(QStringLiteral("sscmdOK"));
    sscmdCancel = new QPushButton(QStringLiteral("Close"), this);
    sscmdCancel->setObjectName(QStringLiteral("sscmdCancel"));
    for (QPushButton* b : {sscmdOK, sscmdCancel})
        b->setMinimumSize(110, 30);

    auto* keys = new QHBoxLayout;
    keys->addStretch();
    keys->addWidget(sscmdOK);
    keys->addSpacing(24);
    keys->addWidget(sscmdCancel);
    keys->addStretch();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(16, 16, 16, 16);
    box->setSpacing(12);
    box->addWidget(SSPanel2);
    box->addWidget(SSPanel1);
    box->addWidget(ProgressBar1);
    box->addLayout(keys);
    setMinimumWidth(QFontMetrics(heading).horizontalAdvance(SSPanel2->text()) + 160);
    // The size is fixed from the layout's size hint once every widget is in, so the window cannot
    // be resized.
    setFixedSize(sizeHint());
    FitCaption(*this);

    connect(sscmdOK, &QPushButton::clicked, this, &frmExcelConvert::sscmdOK_Click);
    connect(sscmdCancel, &QPushButton::clicked, this, &frmExcelConvert::sscmdCancel_Click);
    // Form_Load runs last because it writes to SSPanel1 and ProgressBar1, which must already
    // exist.
    Form_Load();
}

frmExcelConvert::~frmExcelConvert() {
    // A window that was never shown still gives back the hourglass it took.
    if (waitCursor_)
        QApplication::restoreOverrideCursor();
}

// waitCursor_ marks one override as outstanding, so it is restored exactly once, either on the
// first show or in the destructor.
void frmExcelConvert::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
    SSPanel1->setText(QStringLiteral("Ready !"));
    ProgressBar1->setValue(0);
}

// Runs on every show, but only the first one restores the cursor, because Form_Activate clears the
// flag.
void frmExcelConvert::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

void frmExcelConvert::Form_Activate() {
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

// The export runs to its end without serving other events; the bar and the status line are
// painted as they change so the user still sees it move.
void frmExcelConvert::setProgress(int percent) {
    ProgressBar1->setValue(percent);
    // repaint paints at once instead of waiting for the event loop, which the export does not
    // return to until it ends.
    if (ProgressBar1->isVisible())
        ProgressBar1->repaint();
}

void frmExcelConvert::setStatus(const QString& text) {
    SSPanel1->setText(text);
    if (SSPanel1->isVisible())
        SSPanel1->repaint();
}

void frmExcelConvert::sscmdOK_Click() {
    const QString dataFile = s_.SlotFileName[SlotMain];
    // An empty file time or a slot name of only spaces counts as nothing loaded; nothing is
    // written and the window stays open.
    if (fileTime_.isEmpty() || dataFile.trimmed().isEmpty()) {
        s_.Dialogs->msgBox(QStringLiteral("No loaded data files !"), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, Title, this);
        return;
    }
    const QString target = QDir::toNativeSeparators(WorkbookPathFor(dataFile));
    auto notSaved = [&](const QString& why) {
        // The window stays open so the user can free the folder or the disk and try again.
        setStatus(QStringLiteral("Ready !"));
        setProgress(0);
        s_.Dialogs->msgBox(QStringLiteral("The Excel file is not saved !") + u'\n' + target +
                               u'\n' + why,
                           dlg::Buttons::Ok, dlg::Icon::Critical, Title, this);
    };
    // A data file named like the workbook (opened through "All Files") would be lost under it.
    if (IsOpenDataFile(s_, target)) {
        notSaved(QStringLiteral("A data file in use has this name; it is not written over."));
        return;
    }
    // If the user declines to replace the file, the click ends quietly and the status stays as it
    // was.
    if (!s_.Dialogs->mayReplace(target, Title, this))
        return;
    setStatus(QStringLiteral("Converting .qpx To .xls ..."));
    // The callback captures this; the export finishes inside this call, so the window is still
    // alive whenever the callback runs.
    const ExcelExportResult r = ExportExcelWorkbook(ExcelSheetSourceOf(s_, fileTime_), target,
                                                    [this](int percent) { setProgress(percent); });
    if (!r.ok) {
        notSaved(r.error);
        return;
    }
    setStatus(QStringLiteral("The End !"));
    // Where the workbook went, before the window closes.
    s_.Dialogs->msgBox(QStringLiteral("The End !") + u'\n' + target, dlg::Buttons::Ok,
                       dlg::Icon::None, Title, this);
    // accept ends the modal loop, so execModal in OpenExcelConvert returns.
    accept();
}

void frmExcelConvert::sscmdCancel_Click() {
    reject();
}

void OpenExcelConvert(AppState& s, const QString& fileTime, QWidget* parent) {
    // The window lives on the stack, so its destructor, and any cursor restore it does, runs as
    // soon as execModal returns.
    frmExcelConvert window(s, fileTime, parent);
    s.Dialogs->execModal(window);
}
