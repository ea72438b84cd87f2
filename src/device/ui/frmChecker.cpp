/*
 * Builds and runs the checker-programming window: the sampling-time and total-samples lists, the
 * RF box, ten channel boxes, a progress bar with a status label, and the OK and Close buttons.
 * Form_Load fills the lists from the saved options and ticks the boxes through ChannelBoxIndex for
 * the board model. sscmdStartTx_Click reads that same layout back into a channel mask, checks
 * every entry, and then hands one Request to the CheckerProgramming member, whose onProgress
 * callback drives the bar and the label. The busy_ and closed_ flags are shared with
 * CloseDuringOperation; when closed_ is set by the time a run returns, the window is removed with
 * deleteLater instead of being closed.
 */
#include "device/ui/frmChecker.h"

#include "device/factory_fields.h"
#include "device/ui/operation_window.h"
#include "model/app_state.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Caption k belongs to box k. The grid puts five boxes on a row, so S1..S5 sit on row 0 and
// S6..Z-v on row 1.
const char* const ChannelCaptions[10] = {"S1", "S2", "S3", "S4",  "S5",
                                         "S6", "S7", "S8", "X-v", "Z-v"};
}

// CustomizeWindowHint together with the title and close hints leaves a dialog frame with only a
// caption and a close button. programming_ is given the same AppState as the window.
frmChecker::frmChecker(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      s_(state), programming_(state) {
    setObjectName(QStringLiteral("frmChecker"));
    EnterPressesNoDefaultButton(*this);
    EscapeClosesIt(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tavo Ruroderu    *** Program Checker ***"));

    auto* top = new QVBoxLayout(this);
    auto* choices = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Sampling Time"), this);
    cboSampleTime = new QComboBox(this);
    cboSampleTime->setObjectName(QStringLiteral("cboSampleTime"));
    Label2 = new QLabel(QStringLiteral("Total Samples"), this);
    cboTotalSamples = new QComboBox(this);
    cboTotalSamples->setObjectName(QStringLiteral("cboTotalSamples"));
    choices->addWidget(Label1, 0, 0);
    choices->addWidget(cboSampleTime, 0, 1);
    choices->addWidget(Label2, 1, 0);
    choices->addWidget(cboTotalSamples, 1, 1);
    sschkRF = new QCheckBox(QStringLiteral("RF"), this);
    sschkRF->setObjectName(QStringLiteral("sschkRF"));
    choices->addWidget(sschkRF, 0, 2);
    choices->setColumnStretch(3, 1);
    top->addLayout(choices);

    auto* channels = new QGroupBox(this);
    auto* grid = new QGridLayout(channels);
    for (int k = 0; k < 10; ++k) {
        sschkChannel[size_t(k)] = new QCheckBox(QString::fromLatin1(ChannelCaptions[k]), channels);
        sschkChannel[size_t(k)]->setObjectName(QStringLiteral("sschkChannel%1").arg(k));
        // The position is row k / 5 and column k % 5. For example, k = 7 ("S8") lands on row 1,
        // column 2.
        grid->addWidget(sschkChannel[size_t(k)], k / 5, k % 5);
    }
    top->addWidget(channels);

    Label3 = new QLabel(QStringLiteral("Please connect the checker  to PC !!!"), this);
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    top->addWidget(Label3);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAutoFillBackground(true);
    QPalette pal = lblStatus->palette();
    pal.setColor(QPalette::Window, Qt::white);
    lblStatus->setPalette(pal);
    lblStatus->setFont(bold);
    // Wide enough for the longest status the programming shows.
    lblStatus->setMinimumWidth(
        QFontMetrics(bold).horizontalAdvance(QStringLiteral(" Partly programmed! ")));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    auto* status = new QHBoxLayout;
    status->addWidget(ProgressBar1, 2);
    status->addWidget(lblStatus, 1);
    top->addLayout(status);

    sscmdStartTx = new QPushButton(QStringLiteral("OK"), this);
    sscmdStartTx->setObjectName(QStringLiteral("sscmdStartTx"));
    sscmdExit = new QPushButton(QStringLiteral("Close"), this);
    sscmdExit->setObjectName(QStringLiteral("sscmdExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sscmdStartTx);
    buttons->addWidget(sscmdExit);
    buttons->addStretch();
    top->addLayout(buttons);

    connect(sschkRF, &QCheckBox::toggled, this, [this] { sschkRF_Click(); });
    connect(sscmdStartTx, &QPushButton::clicked, this, [this] { sscmdStartTx_Click(); });
    connect(sscmdExit, &QPushButton::clicked, this, &frmChecker::sscmdExit_Click);
    // A negative bar value updates only the text and leaves the bar where it is. Otherwise the
    // value is rounded to the nearest whole percent, so 42.6 shows as 43.
    programming_.onProgress = [this](float bar, const QString& text) {
        if (closed_)
            return; // the window is gone from the screen: nothing is written to it
        if (bar >= 0)
            ProgressBar1->setValue(int(bar + 0.5f));
        lblStatus->setText(text);
    };
    Form_Load();
}

// The signal blocker keeps clear() and addItems() from emitting index changes while the list is
// rebuilt. The selection is clamped to the new list, so an index past the end selects the last
// entry.
void frmChecker::fillSampleTimes(bool rf, int selection) {
    const QSignalBlocker block(cboSampleTime);
    cboSampleTime->clear();
    cboSampleTime->addItems(program::SampleTimeChoices(s_, rf));
    cboSampleTime->setCurrentIndex(std::clamp(selection, 0, cboSampleTime->count() - 1));
}

// loading_ makes sschkRF_Click return at once while setChecked below fires toggled. Without it,
// loading would rebuild the list and write Options.RfLink. The wait cursor set here is taken down
// in showEvent.
void frmChecker::Form_Load() {
    loading_ = true;
    s_.Device.AbortRequest = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    adjustSize();
    FitCaption(*this);
    if (QScreen* sc = QApplication::primaryScreen()) {
        const QRect g = sc->availableGeometry();
        // This centres the window in the available area. For example, a 1920-wide area and a
        // 400-wide window give x = 760.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    const OptionsRecord& o = s_.Options;
    const bool rf = o.RfLink != 0;
    sschkRF->setChecked(rf);
    fillSampleTimes(rf, program::ListIndexForSampleTime(o.SampleTimeIdx, rf));
    cboTotalSamples->clear();
    // Names 1..6 fill list positions 0..5, so a stored SampleCountIdx of i selects
    // SampleCountName[i + 1].
    for (int k = 1; k <= 6; ++k)
        cboTotalSamples->addItem(s_.SampleCountName[k]);
    cboTotalSamples->setCurrentIndex(std::clamp<int>(o.SampleCountIdx, 0, 5));

    // The boxes show the channels the checker holds, laid out as OK reads them back: OK pressed
    // as proposed programs the channels it had.
    for (QCheckBox* b : sschkChannel)
        b->setChecked(false);
    // Character c - 1 of the mask ticks the box of channel c. A mask shorter than the channel
    // count leaves the remaining channels unticked. For example, "1011" with n = 4 ticks channels
    // 1, 3 and 4.
    const QString mask = o.ChannelMask.text();
    const int n = channelCount();
    for (int c = 1; c <= n; ++c) {
        const int box = ChannelBoxIndex(o.PcbModel, n, c);
        if (box >= 0 && box < 10)
            sschkChannel[size_t(box)]->setChecked(mask.size() >= c && mask[c - 1] == u'1');
    }
    lblStatus->setText(QStringLiteral("Ready"));
    loading_ = false;
}

// A count above 8 is taken as 8, and a negative count as 0, which means no channel is ticked or
// sent.
int frmChecker::channelCount() const {
    return std::clamp<int>(s_.PcbChannelCount, 0, 8);
}

void frmChecker::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Override cursors stack, so each set needs its own restore. The loop pops all of them,
    // including the one Form_Load pushed.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmChecker::sschkRF_Click() {
    if (loading_)
        return;
    // The current list position is carried over to the matching position in the list for the new
    // RF state. RfLink is stored as -1 for on and 0 for off; Form_Load reads any non-zero value as
    // on.
    const bool rf = sschkRF->isChecked();
    fillSampleTimes(rf, program::ListIndexAfterRfChange(cboSampleTime->currentIndex(), rf));
    s_.Options.RfLink = rf ? -1 : 0;
}

void frmChecker::refuse(const QString& entry, const QString& allowed) {
    s_.Dialogs->msgBox(entry + QStringLiteral(" is out of range !\n") + allowed, dlg::Buttons::Ok,
                       dlg::Icon::Exclamation, QStringLiteral("Alarm Message"), this);
}

// A press while busy_ is set returns Busy without asking. So does a cancelled confirmation.
program::CheckerProgramming::Result frmChecker::sscmdStartTx_Click() {
    using Result = program::CheckerProgramming::Result;
    if (busy_)
        return Result::Busy;
    if (s_.Dialogs->msgBox(QStringLiteral("Do you want to change your Caldro-Checker setting "
                                          "value really?"),
                           dlg::Buttons::OkCancel, dlg::Icon::None,
                           QStringLiteral("Caldro Checker Setting Value !!!"),
                           this) != dlg::Answer::Ok)
        return Result::Busy;

    // Every value is read and checked before anything is sent.
    program::Request r;
    r.rf = sschkRF->isChecked();
    // The comma expression shows the refusal and then returns Busy, so nothing is sent.
    if (cboSampleTime->currentIndex() < 0)
        return refuse(QStringLiteral("Sampling Time"),
                      QStringLiteral("Allowed: one of the sampling times of the list")),
               Result::Busy;
    if (cboTotalSamples->currentIndex() < 0)
        return refuse(QStringLiteral("Total Samples"),
                      QStringLiteral("Allowed: one of the record lengths of the list")),
               Result::Busy;
    r.sampleTimeIdx = program::SampleTimeIdxFromList(cboSampleTime->currentIndex(), r.rf);
    r.sampleCountIdx = cboTotalSamples->currentIndex();
    // When the start-temperature hook is set, its text must parse, and a refusal stops the run
    // with the message the parser gave. Without the hook, the stored option is used unchanged.
    const auto& startText = s_.Device.GraphHooks.startTempText;
    if (startText) {
        const settings::StartTempEntry start = settings::StartTempFromBox(startText());
        if (!start.x10) {
            s_.Dialogs->msgBox(start.refusal, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                               QStringLiteral("Alarm Message"), this);
            return Result::Busy;
        }
        r.startTempX10 = *start.x10;
    } else {
        r.startTempX10 = s_.Options.StartTempX10;
    }
    const OptionsRecord& o = s_.Options;
    const int n = channelCount();
    // The mask is built in channel order, and a channel whose box index falls outside 0..9 is sent
    // as '0'. For example, n = 3 with the boxes of channels 1 and 3 ticked gives "101".
    for (int c = 1; c <= n; ++c) {
        const int box = ChannelBoxIndex(o.PcbModel, n, c);
        r.mask += box >= 0 && box < 10 && sschkChannel[size_t(box)]->isChecked() ? u'1' : u'0';
    }
    // boxes carries all ten boxes as shown, whatever the channel count.
    for (int k = 0; k < 10; ++k)
        r.boxes[size_t(k)] = sschkChannel[size_t(k)]->isChecked();

    // busy_ and the wait cursor are set only after every check has passed, so a refusal leaves the
    // window idle. The inner scope ends WaitShownOnBar before the cursor is restored.
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Result result = Result::Busy;
    {
        const WaitShownOnBar waiting(s_, *ProgressBar1);
        result = programming_.run(r);
    }
    QApplication::restoreOverrideCursor();
    busy_ = false;
    // The window was closed during the run: it is removed once control is back in the event loop,
    // and it is not closed a second time.
    if (closed_) {
        deleteLater();
        return result;
    }
    // Only a finished run closes the window; any other result stays on screen with its status.
    if (result == Result::Done)
        close();
    return result;
}

void frmChecker::sscmdExit_Click() {
    close();
}

void frmChecker::closeEvent(QCloseEvent* e) {
    // The busy_ and closed_ flags are passed by reference, so a close during a run is recorded for
    // the check after programming_.run.
    CloseDuringOperation(s_, *this, busy_, closed_);
    QWidget::closeEvent(e);
}

frmChecker* ShowProgramChecker(AppState& s, QWidget* owner, QWidget* opener) {
    return ShowOwnedWindow<frmChecker>(s, owner, opener);
}
