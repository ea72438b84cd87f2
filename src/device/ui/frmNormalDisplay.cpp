#include "device/ui/frmNormalDisplay.h"

#include "device/serial_link.h"
#include "device/ui/operation_window.h"
#include "model/app_state.h"
#include "model/data_folder.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/twips.h"
#include "platform/ui/file_picker.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {
QRect at(int left, int top, int width, int height) {
    return {twips::px(left), twips::px(top), twips::px(width), twips::px(height)};
}
QFont boldFont() {
    QFont f;
    f.setPointSize(12);
    f.setBold(true);
    return f;
}
} // namespace

frmNormalDisplay::frmNormalDisplay(AppState& state, QWidget* parent)
    : QDialog(parent), s_(state), download_(state) {
    setObjectName(QStringLiteral("frmNormalDisplay"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(QStringLiteral("Tavo Ruroderu *** Memory Store ***"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    setFixedSize(twips::px(7155), twips::px(3720));

    // The drive, the folder and its sub-folders in the column of the folder list.
    picker = new FilePicker(this);
    picker->setGeometry(at(120, 0, 3495, 2130));
    Drive1 = picker->drives();
    lblDir1 = picker->folderLabel();
    Dir1 = picker->folders();
    File1 = new QListWidget(this);
    File1->setGeometry(at(3720, 360, 3375, 1710));
    Label1 = new QLabel(QStringLiteral("File Name"), this);
    // The texts take the line height of their face and the room up to the next control.
    Label1->setGeometry(at(120, 2280, 1410, 300));
    Label1->setFont(boldFont());
    txtFileName = new QLineEdit(this);
    txtFileName->setGeometry(at(1560, 2280, 5055, 270));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(at(120, 2640, 5055, 255));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    lblStatus = new QLabel(this);
    lblStatus->setGeometry(at(5280, 2640, 1755, 300));
    lblStatus->setFont(boldFont());
    lblStatus->setAutoFillBackground(true);
    QPalette pal = lblStatus->palette();
    pal.setColor(QPalette::Window, Qt::white);
    lblStatus->setPalette(pal);
    sscmdRxData = new QPushButton(QStringLiteral("Receive Data"), this);
    sscmdRxData->setGeometry(at(1320, 3120, 1575, 375));
    sscmdCancel = new QPushButton(QStringLiteral("Close"), this);
    sscmdCancel->setGeometry(at(4560, 3120, 1455, 375));

    // A file gives its name by a click, and by Enter or a double-click on it.
    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(File1, &QListWidget::itemActivated, this, [this] { File1_Click(); });
    connect(sscmdRxData, &QPushButton::clicked, this, &frmNormalDisplay::sscmdRxData_Click);
    connect(sscmdCancel, &QPushButton::clicked, this, &frmNormalDisplay::sscmdCancel_Click);

    // A block arrives every few milliseconds; repainting the bar and the caption for each would
    // add to every exchange on the line. Block progress is shown about 30 times a second, the
    // step captions ("Rx End!", ...) at once.
    download_.onProgress = [this](float p, const QString& status) {
        pendingBar_ = int(p + 0.5f);
        pendingStatus_ = status;
        const bool blockStep = status.startsWith(QStringLiteral("Rx... ")) && p < 100;
        if (!blockStep || !progressShown_.isValid() || progressShown_.elapsed() >= 33)
            showProgress();
    };
    Form_Load();
}

void frmNormalDisplay::showProgress() {
    progressShown_.start();
    if (ProgressBar1->value() != pendingBar_)
        ProgressBar1->setValue(pendingBar_);
    if (lblStatus->text() != pendingStatus_)
        lblStatus->setText(pendingStatus_);
}

void frmNormalDisplay::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (QScreen* sc = QApplication::primaryScreen())
        move(sc->availableGeometry().width() - width(), 0);

    const QString folder =
        datafolder::ExistingStartFolder(datafolder::WithoutPadding(s_.Options.DataDir.text()),
                                        QDir::fromNativeSeparators(s_.ProgramDir));
    picker->listFiles(File1, QStringLiteral("*.qpx"));
    picker->setFolder(folder);
    txtFileName->setText(File1->currentItem() && File1->currentItem()->isSelected()
                             ? File1->currentItem()->text()
                             : QStringLiteral("*.qpx"));
    lblStatus->setText(QStringLiteral("Ready"));
}

void frmNormalDisplay::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmNormalDisplay::File1_Click() {
    if (File1->currentItem())
        txtFileName->setText(File1->currentItem()->text());
}

void frmNormalDisplay::sscmdRxData_Click() {
    // The waits of the download yield to the event loop: a second press must not start a
    // second download over the first.
    if (downloading_)
        return;
    downloading_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    progressShown_.invalidate();
    {
        // A wait shows the progress reached, whatever the pace of showing it held back.
        const WaitShownOnBar waiting(s_, *ProgressBar1, [this] {
            if (!pendingStatus_.isNull())
                showProgress();
        });
        lastResult_ = download_.run(picker->folder(), txtFileName->text());
    }
    if (!pendingStatus_.isNull())
        showProgress(); // the last block's progress when the download stopped there
    QApplication::restoreOverrideCursor();
    downloading_ = false;
    if (lastResult_ == MemoryDownload::Result::Done)
        accept();
}

void frmNormalDisplay::sscmdCancel_Click() {
    // The stop request first, so that a waiting transaction ends as a stop, not a port failure.
    DeviceLink(s_).requestStop();
    DeviceLink(s_).close();
    reject();
}

void frmNormalDisplay::closeEvent(QCloseEvent* e) {
    if (downloading_) {
        DeviceLink(s_).requestStop();
        DeviceLink(s_).close();
    }
    QDialog::closeEvent(e);
}

void ShowMemoryStore(AppState& s, QWidget* parent) {
    frmNormalDisplay w(s, parent);
    s.Dialogs->execModal(w);
}
