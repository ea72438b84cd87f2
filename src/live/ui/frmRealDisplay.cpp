#include "live/ui/frmRealDisplay.h"

#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/temp_zone_panel.h"
#include "device/serial_link.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/device_models.h"
#include "model/options_record.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "platform/twips.h"
#include "platform/ui/file_picker.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window_rules.h"
#include "tavo/panel_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

QRect at(int left, int top, int width, int height) {
    return twips::rect(left, top, width, height);
}

QFont boldFont(int points = 10) {
    QFont f;
    f.setPointSize(points);
    f.setBold(true);
    return f;
}

void paint(QLabel* l, const QColor& fore, const QColor& back) {
    if (!l)
        return;
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Window, back);
    l->setPalette(p);
}

const QColor kWhite(255, 255, 255), kBlack(0, 0, 0);

// Caption of each role; 22 blanks between the program's name and the role.
QString roleCaption(LiveRole r) {
    const QString head = QStringLiteral("Tavo Ruroderu") + QString(22, u' ');
    switch (r) {
    case LiveRole::CurTavo:
        return head + QStringLiteral("*** Run Current Tavo ***");
    case LiveRole::RefTavo:
        return head + QStringLiteral("*** Run Reference Tavo ***");
    case LiveRole::RefPcb:
        break;
    }
    return head + QStringLiteral("*** Run Reference PCB ***");
}

} // namespace

frmRealDisplay::frmRealDisplay(AppState& state, QWidget* parent) : QDialog(parent), s_(state) {
    setObjectName(QStringLiteral("frmRealDisplay"));
    EnterPressesNoDefaultButton(*this);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint) &
                   ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint |
                     Qt::WindowContextHelpButtonHint));
    setFixedSize(twips::px(10200), twips::px(6240));

    // Folder and files.
    picker = new FilePicker(this);
    picker->setGeometry(at(120, 120, 3300, 2220));
    Drive1 = picker->drives();
    lblDir1 = picker->folderLabel();
    Dir1 = picker->folders();
    File1 = new QListWidget(this);
    File1->setGeometry(at(120, 2400, 3300, 1860));
    auto* lblFile = new QLabel(QStringLiteral("File Name"), this);
    lblFile->setGeometry(at(120, 4380, 1200, 315));
    lblFile->setFont(boldFont());
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    txtFileName->setGeometry(at(1320, 4380, 2100, 315));
    // The "*.qpx" proposed for an empty list names nothing: the first typing replaces it.
    ui::giveUpProposalToTyping(txtFileName);

    // Channel rows.
    static const char* names[10] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "X-v", "Z-v"};
    for (int k = 0; k < 10; ++k) {
        const int y = 120 + k * 405;
        lblSensor[size_t(k)] = new QLabel(QString::fromLatin1(names[k]), this);
        lblSensor[size_t(k)]->setGeometry(at(3600, y, 720, 345));
        lblSensor[size_t(k)]->setAlignment(Qt::AlignCenter);
        lblSensor[size_t(k)]->setFont(boldFont());
        lblSValue[size_t(k)] = new QLabel(this);
        lblSValue[size_t(k)]->setObjectName(QStringLiteral("lblSValue%1").arg(k));
        lblSValue[size_t(k)]->setGeometry(at(4380, y, 1260, 345));
        lblSValue[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblSValue[size_t(k)]->setFont(boldFont(12));
        lblSValue[size_t(k)]->setFrameShape(QFrame::Panel);
        lblSValue[size_t(k)]->setFrameShadow(QFrame::Sunken);
        paint(lblSValue[size_t(k)], kBlack, kWhite);
        const bool vibration = IsVibrationLine(k + 1);
        lblUnit[size_t(k)] =
            new QLabel(vibration ? QStringLiteral("g") : QStringLiteral("'C"), this);
        lblUnit[size_t(k)]->setGeometry(at(5700, y, 420, 345));
        if (vibration)
            paint(lblSensor[size_t(k)], kBlack, QColor(0xFF, 0xC0, 0xFF));
    }

    // Run time, counters, link lamps.
    auto caption = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(at(x, y, w, 315));
        return l;
    };
    caption(QStringLiteral("Full Run Time"), 6360, 120, 1500);
    txtRealRunTime = new QLineEdit(this);
    txtRealRunTime->setObjectName(QStringLiteral("txtRealRunTime"));
    txtRealRunTime->setGeometry(at(7920, 120, 1320, 315));
    txtRealRunTime->setAlignment(Qt::AlignRight);
    caption(QStringLiteral("sec"), 9300, 120, 600);
    caption(QStringLiteral("Run Time"), 6360, 540, 1500);
    SSPanelTime = new QLabel(this);
    SSPanelTime->setObjectName(QStringLiteral("SSPanelTime"));
    SSPanelTime->setGeometry(at(7920, 540, 1320, 315));
    SSPanelTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SSPanelTime->setFrameShape(QFrame::Panel);
    SSPanelTime->setFrameShadow(QFrame::Sunken);
    caption(QStringLiteral("s"), 9300, 540, 600);
    caption(QStringLiteral("Time"), 6360, 960, 1500);
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setGeometry(at(7920, 960, 1320, 315));
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTime->setFrameShape(QFrame::Panel);
    lblTime->setFrameShadow(QFrame::Sunken);
    caption(QStringLiteral("s"), 9300, 960, 600);
    // Under the times: a run time that ends the run before its whole record says so.
    lblRunTimeNote = caption(QString(), 6360, 1380, 3720);
    lblRunTimeNote->setObjectName(QStringLiteral("lblRunTimeNote"));

    ssfrmComStatus = new QGroupBox(QStringLiteral("Com Status"), this);
    ssfrmComStatus->setGeometry(at(6360, 1800, 3540, 660));
    ssoptTx = new QRadioButton(QStringLiteral("Tx"), ssfrmComStatus);
    ssoptTx->setGeometry(at(360, 300, 1200, 300));
    ssoptRx = new QRadioButton(QStringLiteral("Rx"), ssfrmComStatus);
    ssoptRx->setGeometry(at(1920, 300, 1200, 300));
    for (QRadioButton* r : {ssoptTx, ssoptRx}) {
        // Lamps, not choices.
        r->setAutoExclusive(false);
        r->setAttribute(Qt::WA_TransparentForMouseEvents);
        r->setFocusPolicy(Qt::NoFocus);
    }

    // Start thresholds; each caption runs to the window's right edge, so no face cuts it.
    caption(QStringLiteral("Start Measuring Air Temp"), 6360, 2580, 3720);
    caption(QStringLiteral(">"), 8160, 2895, 180);
    lblStartMeasAirTemp = caption(QString(), 8340, 2895, 720);
    lblStartMeasAirTemp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption(QStringLiteral("'C"), 9120, 2895, 420);
    caption(QStringLiteral("Start Measuring    Internal Temp"), 6360, 3240, 3720);
    caption(QStringLiteral("<"), 8160, 3555, 180);
    lblStartMeasIntTemp = caption(QString(), 8340, 3555, 720);
    lblStartMeasIntTemp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption(QStringLiteral("'C"), 9120, 3555, 420);
    caption(QStringLiteral("Start Measuring  Battery Voltage"), 6360, 3900, 3720);
    caption(QStringLiteral(">"), 8160, 4215, 180);
    lblStartMeasBatVolt = caption(QStringLiteral("3.5"), 8340, 4215, 720);
    lblStartMeasBatVolt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption(QStringLiteral("V"), 9120, 4215, 420);

    // Calibration wait: kept hidden, as designed.
    sschkCalib = new QCheckBox(QStringLiteral("Calib"), this);
    sschkCalib->setGeometry(at(6360, 4200, 1000, 300));
    sschkCalib->hide();
    lblWaitTime = new QLabel(this);
    lblWaitTime->setGeometry(at(7440, 4200, 800, 300));
    lblWaitTime->hide();

    // The status beside the bar takes the longest text a run shows ("Waiting for the checker:
    // 86400 s", "Display End! (run time reached)") with room to spare.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(at(120, 4860, 5040, 300));
    ProgressBar1->setRange(0, 1000); // tenths of a percent: a 500-sample run moves 0.2 each
    ProgressBar1->setTextVisible(false);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setGeometry(at(5280, 4860, 4620, 300));
    lblStatus->setFont(boldFont());
    paint(lblStatus, kBlack, kWhite);

    auto button = [this](const QString& text, int x) {
        auto* b = new QPushButton(text, this);
        b->setGeometry(at(x, 5460, 2160, 480));
        b->setFont(boldFont());
        return b;
    };
    sscmdStart = button(QStringLiteral("Start"), 480);
    sscmdStop = button(QStringLiteral("Stop"), 2880);
    sscmdSave = button(QStringLiteral("Save"), 5280);
    sscmdCancel = button(QStringLiteral("Close"), 7680);
    sscmdStart->setObjectName(QStringLiteral("sscmdStart"));
    sscmdStop->setObjectName(QStringLiteral("sscmdStop"));
    sscmdSave->setObjectName(QStringLiteral("sscmdSave"));
    sscmdCancel->setObjectName(QStringLiteral("sscmdCancel"));

    Timer1.setInterval(s_.Live.SecondsIntervalMs);
    Timer2.setInterval(s_.Live.LoopIntervalMs);
    Timer2.setSingleShot(true);
    Timer3.setInterval(s_.Live.CalibIntervalMs);

    // A file gives its name by a click, and by Enter or a double-click on it.
    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(File1, &QListWidget::itemActivated, this, [this] { File1_Click(); });
    // A run time the user types is the user's own: Start no longer proposes the whole record.
    connect(txtRealRunTime, &QLineEdit::textEdited, this,
            [this] { s_.Live.RunTimeIsWholeRecord = false; });
    connect(txtRealRunTime, &QLineEdit::editingFinished, this,
            &frmRealDisplay::txtRealRunTime_EditingFinished);
    connect(sscmdStart, &QPushButton::clicked, this, &frmRealDisplay::sscmdStart_Click);
    connect(sscmdStop, &QPushButton::clicked, this, &frmRealDisplay::sscmdStop_Click);
    connect(sscmdSave, &QPushButton::clicked, this, [this] { sscmdSave_Click(); });
    connect(sscmdCancel, &QPushButton::clicked, this, &frmRealDisplay::sscmdCancel_Click);
    connect(&Timer1, &QTimer::timeout, this, &frmRealDisplay::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &frmRealDisplay::Timer2_Timer);
    connect(&Timer3, &QTimer::timeout, this, &frmRealDisplay::Timer3_Timer);
    if (parent)
        parent->installEventFilter(this);

    Form_Load();
}

frmRealDisplay::~frmRealDisplay() {
    // The run-time box loses the focus as the children go and says its editing finished; by
    // then this window is half destroyed and takes no run time.
    txtRealRunTime->disconnect(this);
    Timer1.stop();
    Timer2.stop();
    Timer3.stop();
}

// ---- loading and the lists ------------------------------------------------------------------

void frmRealDisplay::Form_Load() {
    LiveState& L = s_.Live;
    L.LiveRunEnded = true;
    L.LiveRunActive = false;
    L.LiveStopRequest = false;
    // No run of this window's yet: nothing recorded before it opened is asked about.
    L.RunLetGo = true;
    s_.Device.AbortRequest = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (QScreen* sc = QApplication::primaryScreen())
        move(sc->availableGeometry().width() - width(), 0);

    role_ = !s_.Tavo.TavoMode     ? LiveRole::RefPcb
            : s_.Tavo.CurTavoRole ? LiveRole::CurTavo
                                  : LiveRole::RefTavo;
    setWindowTitle(roleCaption(role_));

    const bool tavo = s_.Tavo.TavoMode;
    const QString tag = live::RunKindTag(tavo, s_.Options.TavoModel, s_.Options.PcbModel);
    const QString refPcb = s_.Tavo.Labels.lblTavoFileName[0];
    const QString base = live::LiveBaseName(refPcb.section(u'_', 0, 0));
    picker->listFiles(File1, refPcb.isEmpty() ? QStringLiteral("*") + tag + QStringLiteral("*.qpx")
                                              : base + tag + QStringLiteral("*.qpx"));

    // A stored folder that has gone away leaves the lists at the program folder.
    const QString folder =
        datafolder::ExistingStartFolder(datafolder::UpToBlankPair(s_.Options.DataDir.text()),
                                        QDir::fromNativeSeparators(s_.ProgramDir));
    picker->setFolder(folder);
    if (File1->count() == 0) {
        txtFileName->setText(refPcb.isEmpty() ? QStringLiteral("*.qpx")
                                              : QStringLiteral("*.qpx") + QString(10, u' '));
    } else {
        File1->setCurrentRow(0);
        File1_Click();
        if (!refPcb.isEmpty())
            txtFileName->setText(base + QStringLiteral(".qpx"));
    }
    lblStatus->setText(QStringLiteral("Ready"));

    // Channel rows of the role and model: each channel of the run on its own line, the vibration
    // pair of a model that carries one on X-v and Z-v.
    const auto [model, count] = live::RunChannelsOf(s_);
    std::array<bool, 10> shown{};
    for (int c = 1; c <= count; ++c)
        if (const int line = VibrationLineOf(model, count, c))
            shown[size_t(line - 1)] = true;
    for (size_t k = 0; k < shown.size(); ++k)
        for (QLabel* l : {lblSensor[k], lblSValue[k], lblUnit[k]})
            l->setVisible(shown[k]);

    // Run time: the whole record unless a shorter time is stored.
    setRunTimeText(live::ProposeRunTime(s_, s_.Options.FullRunTime).text);
    lblStartMeasAirTemp->setText(num::format(s_.Options.StartMeasAirTempX10 / 10.0, "#0.0"));
    lblStartMeasIntTemp->setText(num::format(s_.Options.StartMeasIntTempX10 / 10.0, "#0.0"));
    L.CalibWaitCount = 0;
}

void frmRealDisplay::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmRealDisplay::File1_Click() {
    if (File1->currentItem())
        txtFileName->setText(live::DefaultDataName(File1->currentItem()->text()));
}

// ---- Start, Stop, timers --------------------------------------------------------------------

void frmRealDisplay::sscmdStart_Click() {
    // Nothing while Start still talks to the checker or a run records.
    if (busy_ > 0 || recording())
        return;
    // A run time that is no positive number of seconds would end the run before its first
    // sample: refused, naming the box, before anything is asked of the checker.
    if (const QString refusal = live::RunTimeRefusal(txtRealRunTime->text()); !refusal.isEmpty()) {
        s_.Dialogs->msgBox(refusal, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                           QStringLiteral("Alarm Message"), this);
        txtRealRunTime->setFocus();
        txtRealRunTime->selectAll();
        return;
    }
    // The next run takes the place of the one recorded: that goes only when the user says so.
    if (!runMayGo(live::RunGoes::NextRunStarts))
        return;
    sscmdStart->setEnabled(false);
    // Start finishes whatever was typed in the box.
    takeRunTime(txtRealRunTime->text());
    ++busy_;
    lastStart_ = live::StartLiveRun(s_, *this);
    --busy_;
    // The whole record is now the checker's own.
    takeRunTime(runTime_);
    if (closeRequested_) {
        closeSteps();
        return;
    }
    sscmdStart->setEnabled(lastStart_ != live::StartResult::Started);
}

bool frmRealDisplay::recording() const {
    return s_.Live.LiveRunActive && !s_.Live.LiveRunEnded;
}

void frmRealDisplay::sscmdStop_Click() {
    // The poll step looks at it after each reply and each repeat, so a silent checker cannot
    // keep it waiting longer than one reply time-out.
    live::RequestStop(s_, *this);
}

void frmRealDisplay::txtRealRunTime_EditingFinished() {
    const QString typed = txtRealRunTime->text();
    // A run time already in effect, or the one under question, is not asked about again; an
    // emptied box is neither.
    if (typed == runTime_ || (!askedRunTime_.isEmpty() && typed == askedRunTime_))
        return;
    const live::TypedRunTime t = live::JudgeTypedRunTime(s_, typed);
    if (t.kind == live::TypedRunTime::PutBack) {
        txtRealRunTime->setText(runTime_);
        return;
    }
    if (t.kind == live::TypedRunTime::TakesEffect) {
        takeRunTime(typed);
        return;
    }
    // The run goes on under the question with the run time it had.
    askedRunTime_ = typed;
    if (!runQuestions_)
        runQuestions_ = std::make_unique<QObject>();
    s_.Dialogs->openMessage(
        {t.question, QStringLiteral("Tavo Ruroderu"), dlg::Icon::Question, dlg::Buttons::YesNo},
        this, runQuestions_.get(), [this, typed](dlg::Answer a) {
            askedRunTime_.clear();
            if (a == dlg::Answer::Yes)
                takeRunTime(typed); // the run ends at the end of the step under way
            else if (txtRealRunTime->text() == typed)
                txtRealRunTime->setText(runTime_);
        });
}

void frmRealDisplay::endRunQuestions() {
    // A run-time question the end took away confirmed nothing: the box shows the run time in
    // effect. A Close question it took away was asked of a user who meant to close.
    if (!askedRunTime_.isEmpty() && txtRealRunTime->text() == askedRunTime_)
        txtRealRunTime->setText(runTime_);
    if (closeAsked_)
        closeRequested_ = true;
    closeAsked_ = false;
    runQuestions_.reset();
    askedRunTime_.clear();
}

void frmRealDisplay::Timer1_Timer() {
    ++s_.Live.LiveRunSeconds;
    SSPanelTime->setText(num::whole(s_.Live.LiveRunSeconds));
}

void frmRealDisplay::Timer3_Timer() {
    if (!sschkCalib->isChecked())
        return;
    ++s_.Live.CalibWaitCount;
    lblWaitTime->setText(num::whole(200 - s_.Live.CalibWaitCount));
    if (s_.Live.CalibWaitCount >= 200)
        Timer3.stop();
}

void frmRealDisplay::Timer2_Timer() {
    Timer2.stop();
    LiveState& L = s_.Live;
    ++busy_;
    if (L.LiveRunActive && !L.LiveRunEnded)
        live::PollLiveSample(s_, *this);
    --busy_;
    if (L.LiveRunEnded) {
        // A question about the run that has just ended has no answer left to give.
        endRunQuestions();
        // The end always finishes: a Save or Close meanwhile leaves the battery unread.
        ++busy_;
        live::EndOfRun(s_, *this);
        --busy_;
    }
    if (L.LiveRunActive) {
        Timer2.start(L.LoopIntervalMs);
        return;
    }
    // What the chain says comes after what the run said (a dead line, a silent checker): it goes
    // on once those messages have been read. A Close asked for during the run comes after it.
    s_.Dialogs->afterOpenMessages(this, [this] {
        if (closed_)
            return;
        sscmdStart->setEnabled(true);
        live::AfterRunChain(s_, *this);
        if (!closed_ && closeRequested_)
            finishClose();
    });
}

// ---- Save and Close -------------------------------------------------------------------------

live::SaveResult frmRealDisplay::sscmdSave_Click() {
    return live::SaveLiveRun(s_, *this);
}

void frmRealDisplay::sscmdCancel_Click() {
    if (closed_)
        return;
    if (recording()) {
        // Recorded samples are never thrown away: the run is stopped the normal way (the checker
        // told to stop, its battery read), and the window closes once it has ended. A run that
        // is stopping already ends whatever the answer: nothing is asked.
        if (stopping()) {
            closeRequested_ = true;
            return;
        }
        if (closeAsked_)
            return;
        // The question does not hold the run: it goes on polling, drawing and counting while the
        // question is open, and Yes keeps every sample the checker answered before it. A run
        // that ends under the question takes it along, and the window closes.
        if (!runQuestions_)
            runQuestions_ = std::make_unique<QObject>();
        closeAsked_ = true;
        s_.Dialogs->openMessage({QStringLiteral("A run is recording. Stop the run?"),
                                 QStringLiteral("Tavo Ruroderu"), dlg::Icon::Question,
                                 dlg::Buttons::YesNo},
                                this, runQuestions_.get(), [this](dlg::Answer a) {
                                    closeAsked_ = false;
                                    if (a != dlg::Answer::Yes)
                                        return;
                                    closeRequested_ = true;
                                    if (recording())
                                        sscmdStop_Click();
                                });
        return;
    }
    if (busy_ > 0) {
        // Inside Start or the battery question after a run: the wait there is abandoned; the
        // window closes when it returns.
        closeRequested_ = true;
        DeviceLink(s_).requestStop();
        return;
    }
    finishClose();
}

bool frmRealDisplay::stopping() const {
    return s_.Live.LiveStopRequest || s_.Live.Ending != LiveEnding::None;
}

bool frmRealDisplay::runMayGo(live::RunGoes why) {
    const QString question = live::UnsavedRunQuestion(s_, why);
    if (question.isEmpty())
        return true;
    // The program's end waits for the answer: only the user lets a recorded run go.
    const dlg::Answer a =
        s_.Dialogs->message({question, QStringLiteral("Tavo Ruroderu"), dlg::Icon::Question,
                             dlg::Buttons::YesNoCancel, why == live::RunGoes::ProgramEnds},
                            this);
    if (live::AnswerUnsavedRun(s_, *this, a))
        return true;
    // The end was asked for again while its Yes was saving the run, and what that save asked
    // (another run under the run's name: replace it?) gave way: the end has had its one question,
    // and goes on as No to saving rather than asking it a second time.
    if (why == live::RunGoes::ProgramEnds && a == dlg::Answer::Yes &&
        s_.Dialogs->givingWayToTheEnd()) {
        s_.Live.RunLetGo = true;
        return true;
    }
    return false;
}

bool frmRealDisplay::finishClose() {
    closeRequested_ = false;
    if (!runMayGo(programEnds_ ? live::RunGoes::ProgramEnds : live::RunGoes::WindowCloses)) {
        programEnds_ = programEndHeld_ = false;
        return false;
    }
    closeSteps();
    return true;
}

bool frmRealDisplay::programEnding() {
    programEnds_ = true;
    if (recording() || busy_ > 0) {
        // The run, or the exchange under way, ends first; the program ends after this window.
        programEndHeld_ = true;
        closeRequested_ = true;
        if (!recording())
            DeviceLink(s_).requestStop();
        else if (!stopping())
            sscmdStop_Click();
        return false;
    }
    return finishClose();
}

bool frmRealDisplay::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Close && watched == parentWidget() && !closed_ && !programEnding()) {
        e->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void frmRealDisplay::closeSteps() {
    if (closed_)
        return;
    closed_ = true;
    endRunQuestions();
    Timer1.stop();
    Timer2.stop();
    Timer3.stop();
    // A run time too long for the settings field is stored as the longest it holds.
    s_.Options.FullRunTime = num::toInt16Clamped(num::Val(txtRealRunTime->text()));
    QString err;
    if (!WriteSettingsFile(s_, &err))
        s_.Dialogs->msgBox(files::writeFailureText(SettingsFilePath(s_), err), dlg::Buttons::Ok,
                           dlg::Icon::Exclamation, QStringLiteral("File Save"));
    DeviceLink(s_).close();
    s_.Device.AbortRequest = true;
    pointer(0);
    done(QDialog::Accepted);
    // The program's end waited for this window: it goes on now.
    if (QWidget* opener = parentWidget(); opener && programEndHeld_)
        QTimer::singleShot(0, opener, [opener] { opener->close(); });
}

void frmRealDisplay::closeEvent(QCloseEvent* e) {
    // The window system's close is the Close button.
    if (!closed_) {
        e->ignore();
        sscmdCancel_Click();
        return;
    }
    QDialog::closeEvent(e);
}

void frmRealDisplay::reject() {
    if (closed_) {
        QDialog::reject();
        return;
    }
    sscmdCancel_Click();
}

// ---- what the run shows ---------------------------------------------------------------------

void frmRealDisplay::drawLiveFrame() {
    if (GraphUi* g = s_.Live.Hooks.graph)
        g->DrawLiveGraphFrame();
    else
        s_.ProfileSampleCount = int16_t(s_.sampleCount(s_.Options.SampleCountIdx));
}

void frmRealDisplay::startLegend(int line, bool used, int32_t penColor) {
    if (s_.Device.GraphHooks.setLegend)
        s_.Device.GraphHooks.setLegend(
            line - 1, used ? GraphWindowHooks::Legend::Used : GraphWindowHooks::Legend::Off,
            penColor);
    if (line >= 1 && line <= 10)
        lblSValue[size_t(line - 1)]->setAutoFillBackground(used);
}

void frmRealDisplay::runLegend(int line, bool open, int32_t penColor) {
    if (GraphUi* g = s_.Live.Hooks.graph)
        g->setLegendLine(line - 1, colorFromRecord(penColor), open);
}

double frmRealDisplay::plotScaleWidth() const {
    GraphUi* g = s_.Live.Hooks.graph;
    return g ? g->picGraph->ScaleWidth() : 15600.0;
}

double frmRealDisplay::plotScaleHeight() const {
    GraphUi* g = s_.Live.Hooks.graph;
    return g ? g->picGraph->ScaleHeight() : 7950.0;
}

void frmRealDisplay::beginPlot() {
    if (GraphUi* g = s_.Live.Hooks.graph) {
        g->picGraph->DrawWidth = 1;
        g->picGraph->DrawStyle = PictureBox::Solid;
        g->picGraph->DrawMode = PictureBox::CopyPen;
        g->picGraph->beginBatch();
    }
}

void frmRealDisplay::endPlot() {
    if (GraphUi* g = s_.Live.Hooks.graph)
        g->picGraph->endBatch();
}

void frmRealDisplay::plotPoint(int32_t color, int32_t x, int32_t y) {
    if (GraphUi* g = s_.Live.Hooks.graph)
        g->picGraph->PSet(x, y, colorFromRecord(color));
}

void frmRealDisplay::plotLine(int32_t color, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (GraphUi* g = s_.Live.Hooks.graph)
        g->picGraph->Line(x0, y0, x1, y1, colorFromRecord(color));
}

void frmRealDisplay::windowBoxes(const QString& secStart, const QString& secEnd,
                                 const QString& tempStart, const QString& tempEnd) {
    if (GraphUi* g = s_.Live.Hooks.graph) {
        // Only when they change: a step redraws no more than it must.
        auto set = [](QLineEdit* e, const QString& t) {
            if (e && e->text() != t)
                e->setText(t);
        };
        set(g->txtSecStart, secStart);
        set(g->txtSecEnd, secEnd);
        set(g->txtTempStart, tempStart);
        set(g->txtTempEnd, tempEnd);
    }
}

void frmRealDisplay::sampleLabels(const QString& sampleTime, const QString& totalSamples) {
    GraphUi* g = s_.Live.Hooks.graph;
    if (!g || !g->shellLabel)
        return;
    if (QLabel* l = g->shellLabel(QStringLiteral("lblSampleTime")))
        l->setText(sampleTime);
    if (QLabel* l = g->shellLabel(QStringLiteral("lblTotalSamples")))
        l->setText(totalSamples);
}

void frmRealDisplay::clearRunLabels() {
    GraphUi* g = s_.Live.Hooks.graph;
    if (!g)
        return;
    for (int i = 0; i < 10; ++i) {
        g->lblMaxTemp[size_t(i)]->clear();
        g->lblMaxSec[size_t(i)]->clear();
    }
    if (g->shellLabel)
        for (const char* n : {"lblMaxIntTemp", "lblBatVolt"})
            if (QLabel* l = g->shellLabel(QString::fromLatin1(n))) {
                l->clear();
                paint(l, kBlack, kWhite);
            }
}

void frmRealDisplay::clearTavoResultLabels() {
    // The run replaces what was judged: nothing of the profile before stays on panel or page. A
    // run of the workflow's own (its views run the comparison after the run) clears the Cur Tavo
    // and Cur PCB sets it records into; any other leaves no step of an earlier comparison to run
    // on the profile it records.
    if (tavoViewSelected())
        tavo::ForgetCurrentSets(s_);
    else
        tavo::ForgetWorkflow(s_);
    if (AnalysisUi* an = s_.Live.Hooks.analysis)
        an->ssframeTempZone->clearRows();
}

bool frmRealDisplay::tavoViewSelected() const {
    const LiveHooks& h = s_.Live.Hooks;
    return (h.fullTavoView && h.fullTavoView()) || (h.tavoPwiView && h.tavoPwiView());
}

void frmRealDisplay::fileLabels(const QString& path, const QString& time) {
    if (s_.Device.GraphHooks.setFileLabels)
        s_.Device.GraphHooks.setFileLabels(path, time);
}

void frmRealDisplay::fileTimeLabel(const QString& time) {
    GraphUi* g = s_.Live.Hooks.graph;
    if (QLabel* l = g && g->shellLabel ? g->shellLabel(QStringLiteral("lblFileTime")) : nullptr)
        l->setText(time);
}

void frmRealDisplay::showRunEnd(const live::RunEndReadouts& r) {
    GraphUi* g = s_.Live.Hooks.graph;
    if (!g)
        return;
    for (size_t i = 0; i < 10; ++i) {
        g->lblMaxTemp[i]->setText(r.maxTemp[i]);
        g->lblMaxSec[i]->setText(r.maxSec[i]);
    }
    if (!g->shellLabel)
        return;
    ShowReadout(g->shellLabel(QStringLiteral("lblBatVolt")), r.battery);
    ShowReadout(g->shellLabel(QStringLiteral("lblMaxIntTemp")), r.intTemp);
}

void frmRealDisplay::enableCursorLines() {
    if (GraphUi* g = s_.Live.Hooks.graph)
        g->EnableCursorLines();
}

void frmRealDisplay::showLoadedProfile() {
    if (GraphUi* g = s_.Live.Hooks.graph)
        g->ShowLoadedProfile();
}

void frmRealDisplay::storeCurrentPcbPwi() {
    AnalysisUi* an = s_.Live.Hooks.analysis;
    if (!an)
        return;
    an->AnalyzeProfilePwi();
    s_.Analysis.SuppressPwiRefClick = true;
    an->OptPWIRef[1]->setChecked(true);
    an->StorePwiResults(1);
}

void frmRealDisplay::closeWindow() {
    sscmdCancel_Click();
}

void frmRealDisplay::lamps(bool tx, bool rx) {
    if (ssoptTx->isChecked() != tx)
        ssoptTx->setChecked(tx);
    if (ssoptRx->isChecked() != rx)
        ssoptRx->setChecked(rx);
}

void frmRealDisplay::clearReadouts() {
    ProgressBar1->setValue(0);
    SSPanelTime->clear();
    for (QLabel* l : lblSValue)
        l->clear();
    lblTime->clear();
}

void frmRealDisplay::readout(int line, const QString& text) {
    if (line >= 1 && line <= 10 && lblSValue[size_t(line - 1)]->text() != text)
        lblSValue[size_t(line - 1)]->setText(text);
}

void frmRealDisplay::timeText(const QString& text) {
    if (lblTime->text() != text)
        lblTime->setText(text);
}

void frmRealDisplay::progress(double percent) {
    ProgressBar1->setValue(int(std::clamp(percent, 0.0, 100.0) * 10 + 0.5));
}

void frmRealDisplay::status(const QString& text) {
    lblStatus->setText(text);
}
QString frmRealDisplay::runTimeText() const {
    return runTime_;
}
void frmRealDisplay::setRunTimeText(const QString& text) {
    txtRealRunTime->setText(text);
    takeRunTime(text);
}

void frmRealDisplay::takeRunTime(const QString& text) {
    runTime_ = text;
    lblRunTimeNote->setText(live::RunTimeNote(s_, text));
}
QString frmRealDisplay::fileNameText() const {
    return txtFileName->text();
}
QString frmRealDisplay::folder() const {
    return picker->folder();
}
void frmRealDisplay::savedAs(const QString& folder, const QString& fileName) {
    if (live::LiveBaseName(txtFileName->text()) != live::LiveBaseName(fileName))
        txtFileName->setText(fileName);
    // The lists are read again, so that the file just written is among them.
    picker->setFolder(folder);
}
double frmRealDisplay::batteryLimitVolts() const {
    return num::Val(lblStartMeasBatVolt->text());
}
bool frmRealDisplay::calibTicked() const {
    return sschkCalib->isChecked();
}

void frmRealDisplay::calibDone() {
    Timer3.stop();
    lblWaitTime->setText(QStringLiteral("0"));
}

void frmRealDisplay::secondsTimer(bool on) {
    if (on)
        Timer1.start(s_.Live.SecondsIntervalMs);
    else
        Timer1.stop();
}

void frmRealDisplay::loopTimer(bool on) {
    if (on)
        Timer2.start(s_.Live.LoopIntervalMs);
    else
        Timer2.stop();
}

void frmRealDisplay::calibTimer(bool on) {
    if (on)
        Timer3.start(s_.Live.CalibIntervalMs);
    else
        Timer3.stop();
}

void frmRealDisplay::pointer(int shape) {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (shape == 11)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (shape == 13) // busy, while the buttons stay usable
        QApplication::setOverrideCursor(Qt::BusyCursor);
    if (GraphUi* g = s_.Live.Hooks.graph; g && shape == 14)
        g->setMousePointer(14);
}

// ---- opening ----------------------------------------------------------------------------------

void ShowLiveRunWindow(AppState& s, QWidget* parent) {
    frmRealDisplay w(s, parent);
    s.Dialogs->execModal(w);
}

void ShowLiveRunWindow(AppState& s, LiveRole role, QWidget* parent) {
    s.Tavo.TavoMode = role != LiveRole::RefPcb;
    s.Tavo.CurTavoRole = role == LiveRole::CurTavo;
    ShowLiveRunWindow(s, parent);
    s.Tavo.TavoMode = false;
    s.Tavo.CurTavoRole = false;
}
