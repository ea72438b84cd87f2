/*
 * Runs a calibration window with ten columns: eight temperature channels and the X-v and Y-v
 * acceleration channels. Each column has rows for the old offset, an editable new offset with
 * arrow buttons, and the channel average. Form_Load shows only the columns that
 * calib::ChannelPlans returns for the current model and channel count, then fills them from
 * AppState. "Old ?" reads the offsets from the checker, records them in read_ and enables "New
 * Set". "New Set" checks every typed offset before writing any of them. busy_ blocks a second
 * command while one is running, and closed_, set when the window is closed during an operation,
 * makes finish() schedule deletion so no result reaches a window that is gone.
 */
#include "device/ui/frmCalib.h"

#include "device/calibration.h"
#include "device/checker_commands.h"
#include "device/ui/operation_window.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/numeric.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

// Two small stacked arrow buttons that pass their clicks on as UpClick and DownClick, so the
// window can bind each pair to one column index.
OffsetArrows::OffsetArrows(QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(16, 11);
        v->addWidget(b);
    }
    connect(up, &QToolButton::clicked, this, &OffsetArrows::UpClick);
    connect(down, &QToolButton::clicked, this, &OffsetArrows::DownClick);
}

namespace {
// Columns 0–7 are temperature and 8–9 acceleration; the arrow handlers use this to pick step and
// range without looking up a channel plan.
calib::Kind kindOfColumn(int column) {
    return column >= 8 ? calib::Kind::Acceleration : calib::Kind::Temperature;
}
} // namespace

frmCalib::frmCalib(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      s_(state) {
    setObjectName(QStringLiteral("frmCalib"));
    EnterPressesNoDefaultButton(*this);
    EscapeClosesIt(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Tavo Ruroderu         *** Calibration ***"));

    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    const QString rows[] = {QStringLiteral("Old Temperature Offset('C)"),
                            QStringLiteral("New Temperature Offset('C)"),
                            QStringLiteral("Average CH Temp")};
    for (int r = 0; r < 3; ++r)
        grid->addWidget(new QLabel(rows[r], this), r + 1, 0);
    // Each box is named from a base name and its column, so column 3's new-offset box is
    // "txtTempOffset3", and every box is 52 pixels wide.
    auto box = [this](const QString& name, int column, const QString& text, bool readOnly) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(name + QString::number(column));
        e->setAlignment(Qt::AlignCenter);
        // A box of figures the checker reported takes no typing, and looks so.
        if (readOnly)
            ui::makeShowOnly(e);
        e->setFixedWidth(52);
        return e;
    };
    for (int i = 0; i < 10; ++i) {
        const size_t k = size_t(i);
        auto* head = new QHBoxLayout;
        head->setSpacing(2);
        // Columns 0–7 are labelled CH1–CH8 and columns 8 and 9 "X-v" and "Y-v". Only those two get
        // a pink label and a "(g)" unit label, and lblUnitG is indexed k − 8.
        lblCH[k] = new QLabel(i < 8 ? QStringLiteral("CH%1").arg(i + 1)
                                    : QString::fromLatin1(i == 8 ? "X-v" : "Y-v"),
                              this);
        lblCH[k]->setAlignment(Qt::AlignCenter);
        head->addWidget(lblCH[k]);
        if (i >= 8) {
            lblCH[k]->setAutoFillBackground(true);
            QPalette pal = lblCH[k]->palette();
            pal.setColor(QPalette::Window, QColor(255, 192, 255));
            lblCH[k]->setPalette(pal);
            lblUnitG[k - 8] = new QLabel(QStringLiteral("(g)"), this);
            head->addWidget(lblUnitG[k - 8]);
        }
        grid->addLayout(head, 0, i + 1, Qt::AlignCenter);
        txtOldTempOffset[k] = box(QStringLiteral("txtOldTempOffset"), i,
                                  i < 8 ? QStringLiteral("00.0") : QString(), true);
        grid->addWidget(txtOldTempOffset[k], 1, i + 1, Qt::AlignCenter);
        auto* edit = new QHBoxLayout;
        edit->setSpacing(1);
        txtTempOffset[k] = box(QStringLiteral("txtTempOffset"), i, QStringLiteral("0"), false);
        // Five characters is the box's limit, and read_ keeps offsets as cut to it, so "New Set"
        // compares like with like.
        txtTempOffset[k]->setMaxLength(5);
        UpDown1[k] = new OffsetArrows(this);
        edit->addWidget(txtTempOffset[k]);
        edit->addWidget(UpDown1[k]);
        grid->addLayout(edit, 2, i + 1, Qt::AlignCenter);
        txtAverage[k] = box(QStringLiteral("txtAverage"), i, QStringLiteral("000.0"), true);
        grid->addWidget(txtAverage[k], 3, i + 1, Qt::AlignCenter);
        // Each lambda captures its column, so one pair of handlers serves all ten columns.
        connect(UpDown1[k], &OffsetArrows::UpClick, this, [this, i] { UpDown1_UpClick(i); });
        connect(UpDown1[k], &OffsetArrows::DownClick, this, [this, i] { UpDown1_DownClick(i); });
    }
    top->addLayout(grid);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    lblStatus = new QLabel(QStringLiteral(" "), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAutoFillBackground(true);
    QPalette pal = lblStatus->palette();
    pal.setColor(QPalette::Window, Qt::white);
    lblStatus->setPalette(pal);
    QFont statusFont(QStringLiteral("Tahoma"), 12);
    statusFont.setBold(true);
    lblStatus->setFont(statusFont);
    // Wide enough for the longest status the window shows.
    lblStatus->setMinimumWidth(
        QFontMetrics(statusFont).horizontalAdvance(QStringLiteral(" Not programmed! ")));
    auto* status = new QHBoxLayout;
    status->addWidget(ProgressBar1, 3);
    status->addWidget(lblStatus, 1);
    top->addLayout(status);

    sschkRF = new QCheckBox(QStringLiteral("RF"), this);
    SSCommand3 = new QPushButton(QStringLiteral("Old ?"), this);
    SSCommand1 = new QPushButton(QStringLiteral("New Set"), this);
    SSCommand2 = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sschkRF);
    buttons->addStretch();
    for (QPushButton* b : {SSCommand3, SSCommand1, SSCommand2})
        buttons->addWidget(b);
    top->addLayout(buttons);

    connect(sschkRF, &QCheckBox::toggled, this, [this] { sschkRF_Click(); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, &frmCalib::SSCommand2_Click);
    // Form_Load runs last because it uses every widget built above; it then calls Form_Activate.
    Form_Load();
}

// Shows or hides every widget of one column, and the "(g)" label as well for columns 8 and 9.
void frmCalib::showColumn(int column, bool shown) {
    const size_t k = size_t(column);
    for (QWidget* w : std::initializer_list<QWidget*>{lblCH[k], txtOldTempOffset[k],
                                                      txtTempOffset[k], UpDown1[k], txtAverage[k]})
        w->setVisible(shown);
    if (column >= 8)
        lblUnitG[k - 8]->setVisible(shown);
}

void frmCalib::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every column starts hidden, so only the planned ones appear.
    for (int i = 0; i < 10; ++i)
        showColumn(i, false);
    const auto plans = calib::ChannelPlans(s_.Options.TavoModel, s_.TavoChannelCount);
    for (const calib::ChannelPlan& p : plans) {
        const size_t k = size_t(p.column);
        const bool temp = p.kind == calib::Kind::Temperature;
        // Stored offsets are in tenths for temperature and hundredths for acceleration: a stored
        // 25 shows as 2.5 'C, or as 0.25 g.
        const double old = s_.Device.SentOffsets[p.channel] / (temp ? 10.0 : 100.0);
        txtOldTempOffset[k]->setText(calib::FormatOffset(old, p.kind));
        txtTempOffset[k]->setText(calib::FormatOffset(0, p.kind));
        showColumn(p.column, true);
    }
    // "New Set" stays off until "Old ?" succeeds, because read_ holds the codes it compares
    // against.
    SSCommand1->setEnabled(false);
    adjustSize();
    // The size is fixed after the hidden columns are laid out, so the window fits only the shown
    // ones.
    setFixedSize(sizeHint());
    FitCaption(*this);
    if (QScreen* sc = QApplication::primaryScreen()) {
        const QRect g = sc->availableGeometry();
        // Centres the window in the primary screen's available area.
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    Form_Activate();
}

void frmCalib::Form_Activate() {
    // Pops every stacked override cursor, including the wait cursor Form_Load set before calling
    // this.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    for (const calib::ChannelPlan& p :
         calib::ChannelPlans(s_.Options.TavoModel, s_.TavoChannelCount)) {
        const bool temp = p.kind == calib::Kind::Temperature;
        txtAverage[size_t(p.column)]->setText(calib::FormatOffset(
            s_.Device.ChannelAverage[p.channel] / (temp ? 10.0 : 100.0), p.kind));
    }
    // Any nonzero RfLink ticks RF; a toggle then runs sschkRF_Click, which stores −1 or 0.
    sschkRF->setChecked(s_.Options.RfLink != 0);
}

void frmCalib::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Runs on every show, in addition to the call at the end of Form_Load.
    Form_Activate();
}

void frmCalib::changeEvent(QEvent* e) {
    // The averages follow a download or live run made while the window stays open.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !busy_)
        Form_Activate();
    QWidget::changeEvent(e);
}

void frmCalib::sschkRF_Click() {
    // A ticked box stores −1 and an unticked one 0.
    s_.Options.RfLink = sschkRF->isChecked() ? -1 : 0;
}

// Restores the cursor and clears busy_. If the window was closed while a command ran, it schedules
// deletion and returns false so the caller leaves the widgets alone.
bool frmCalib::finish() {
    QApplication::restoreOverrideCursor();
    busy_ = false;
    if (closed_) {
        deleteLater();
        return false;
    }
    return true;
}

// Only Done counts as success; Busy and any other outcome leave the status text unchanged.
bool frmCalib::succeeded(calib::Outcome o) {
    // A command given up says so; the other endings keep what the status showed.
    if (o == calib::Outcome::NoAnswer)
        lblStatus->setText(checker::GaveUpStatus(s_, checker::CommandEnd::Silent));
    else if (o == calib::Outcome::Refused)
        lblStatus->setText(checker::GaveUpStatus(s_, checker::CommandEnd::Refused));
    else if (o == calib::Outcome::NotHeld)
        lblStatus->setText(QStringLiteral("Not programmed!"));
    return o == calib::Outcome::Done;
}

// A second press while a command runs does nothing. The wait display lives only inside the inner
// block, so it ends before the cursor is restored and the results are shown.
bool frmCalib::SSCommand3_Click() {
    if (busy_)
        return false;
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblStatus->setText(QStringLiteral("Tx..."));
    const auto plans = calib::ChannelPlans(s_.Options.TavoModel, s_.TavoChannelCount);
    calib::ReadResult r;
    {
        const WaitShownOnBar waiting(s_, *ProgressBar1);
        r = calib::ReadOffsets(s_, sschkRF->isChecked(), plans);
    }
    if (!finish() || !succeeded(r.outcome))
        return false;
    // Every column is cleared first, so a column this read skipped keeps no older code.
    read_.fill(std::nullopt);
    // Values and codes line up with the plans by index; the loop stops at the shorter list.
    for (size_t i = 0; i < plans.size() && i < r.values.size(); ++i) {
        const size_t column = size_t(plans[i].column);
        const QString text = calib::FormatOffset(r.values[i], plans[i].kind);
        txtOldTempOffset[column]->setText(text);
        txtTempOffset[column]->setText(text);
        // As the box holds it (it takes five characters): "New Set" compares against this.
        read_[column] = calib::ReadOffset{r.codes[i], txtTempOffset[column]->text()};
    }
    ProgressBar1->setValue(100);
    lblStatus->setText(QStringLiteral("Tx End !"));
    SSCommand1->setEnabled(true);
    return true;
}

// Returns false without sending anything when busy, or when any one box is refused.
bool frmCalib::SSCommand1_Click() {
    if (busy_)
        return false;
    // Every typed offset is checked against the arrows' range before anything is sent, so that
    // each code keeps its four digits; a box left as "Old ?" filled it sends the code read.
    const auto plans = calib::ChannelPlans(s_.Options.TavoModel, s_.TavoChannelCount);
    std::vector<calib::OffsetToSend> offsets;
    for (const calib::ChannelPlan& p : plans) {
        const auto v = calib::OffsetForNewSet(read_[size_t(p.column)],
                                              txtTempOffset[size_t(p.column)]->text(), p.kind);
        if (!v) {
            // The message tells a box that is not a number apart from a number outside
            // ±OffsetLimit, for which it names the unit, 'C or g.
            const bool number =
                num::exactNumber(txtTempOffset[size_t(p.column)]->text()).has_value();
            const QString name = lblCH[size_t(p.column)]->text() + QStringLiteral(" offset");
            const double limit = calib::OffsetLimit(p.kind);
            s_.Dialogs->msgBox(
                number ? num::rangeRefusal(name, -limit, limit,
                                           p.kind == calib::Kind::Temperature ? QStringLiteral("'C")
                                                                              : QStringLiteral("g"))
                       : name + QStringLiteral(" is not a number !"),
                dlg::Buttons::Ok, dlg::Icon::Exclamation, QStringLiteral("Alarm Message"), this);
            return false;
        }
        offsets.push_back(*v);
    }
    // busy_ and the wait cursor are set only after every box passes, so a refused box leaves the
    // window idle.
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lblStatus->setText(QStringLiteral("Tx..."));
    calib::Outcome o = calib::Outcome::Busy;
    {
        const WaitShownOnBar waiting(s_, *ProgressBar1);
        o = calib::WriteOffsets(s_, sschkRF->isChecked(), plans, offsets);
    }
    if (!finish() || !succeeded(o))
        return false;
    ProgressBar1->setValue(100);
    lblStatus->setText(QStringLiteral("Tx End !"));
    return true;
}

void frmCalib::SSCommand2_Click() {
    close();
}

void frmCalib::closeEvent(QCloseEvent* e) {
    // The close box ends a waiting read or write as "Close" does, so that nothing is written to
    // a window that is gone.
    CloseDuringOperation(s_, *this, busy_, closed_);
    QWidget::closeEvent(e);
}

// Ignores indexes outside the ten columns. When StepOffset returns nothing, the box text stays as
// it is.
void frmCalib::UpDown1_UpClick(int index) {
    if (index < 0 || index > 9)
        return;
    if (auto t = calib::StepOffset(txtTempOffset[size_t(index)]->text(), kindOfColumn(index), true))
        txtTempOffset[size_t(index)]->setText(*t);
}

void frmCalib::UpDown1_DownClick(int index) {
    if (index < 0 || index > 9)
        return;
    if (auto t =
            calib::StepOffset(txtTempOffset[size_t(index)]->text(), kindOfColumn(index), false))
        txtTempOffset[size_t(index)]->setText(*t);
}

// Opens the calibration window through the shared owned-window helper and returns it.
frmCalib* ShowCalibration(AppState& s, QWidget* owner, QWidget* opener) {
    return ShowOwnedWindow<frmCalib>(s, owner, opener);
}
