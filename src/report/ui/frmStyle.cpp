/*
 * Shows one row per curve (eight sensors, X-v, Z-v), each with a sample line and a list of print
 * styles 0 to 5, plus six reference samples and a black-and-white check box. The constructor
 * places the widgets at fixed pixel positions. Form_Load centres the window and fills the lists,
 * and Form_Activate draws the samples and selects each row's stored style; the lists must be
 * filled before a selection can be made. Store checks the start-temperature text, writes the
 * styles, the flag and the temperature into the options record, and saves the settings file,
 * putting the record back if the save fails. It then redraws the graph's legend lines.
 */
#include "report/ui/frmStyle.h"

#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/options_record.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
// Draw style and width of each print line style.
constexpr int StyleDraw[6] = {PictureBox::Solid, PictureBox::Solid, PictureBox::Solid,
                              PictureBox::Dot,   PictureBox::Solid, PictureBox::Solid};
// Style 3 is the only dotted one; the rest differ only in width, so style 4, for example, is solid
// and 4 wide.
constexpr int StyleWidth[6] = {1, 2, 3, 1, 4, 5};
} // namespace

QString frmStyle::caption() {
    return QStringLiteral("Tavo Ruroderu    *** Set White-Black for Printing ***");
}

frmStyle::frmStyle(AppState& state, GraphUi* graph, QWidget* parent)
    : QDialog(parent), s_(state), graph_(graph) {
    setObjectName(QStringLiteral("frmStyle"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(caption());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(440, 470);

    static const char* names[] = {"Sensor 1", "Sensor 2", "Sensor 3", "Sensor 4", "Sensor 5",
                                  "Sensor 6", "Sensor 7", "Sensor 8", "X-v",      "Z-v"};
    QFont bold = font();
    bold.setPointSize(12);
    bold.setBold(true);
    // Rows sit 30 pixels apart from y = 12, so row 9 (Z-v) is at y = 282; list row k edits options
    // slot k + 1.
    for (int k = 0; k < 10; ++k) {
        const int y = 12 + 30 * k;
        lblSensor[k] = new QLabel(QString::fromLatin1(names[k]), this);
        lblSensor[k]->setFont(bold);
        lblSensor[k]->setGeometry(16, y, 120, 26);
        picStyle[k] = new PictureBox(this);
        picStyle[k]->setObjectName(QStringLiteral("picStyle%1").arg(k));
        picStyle[k]->setGeometry(144, y + 2, 180, 22);
        cboStyle[k] = new QComboBox(this);
        cboStyle[k]->setObjectName(QStringLiteral("cboStyle%1").arg(k));
        cboStyle[k]->setGeometry(340, y, 70, 26);
        // This is connected before Form_Load adds items; the first item added to an empty list
        // moves the index from -1 to 0, so each row draws style 0 while it loads.
        connect(cboStyle[k], &QComboBox::currentIndexChanged, this,
                [this, k] { cboStyle_Click(k); });
    }
    for (int st = 0; st < 6; ++st) {
        const int x = st < 3 ? 16 : 226;
        // Two columns of three: styles 0 to 2 at x = 16 and styles 3 to 5 at x = 226; style 4, for
        // example, lands at (226, 348).
        const int y = 320 + 28 * (st % 3);
        Label1[st] = new QLabel(QString::number(st), this);
        Label1[st]->setGeometry(x, y, 20, 22);
        picSample[st] = new PictureBox(this);
        picSample[st]->setObjectName(QStringLiteral("picSample%1").arg(st));
        picSample[st]->setGeometry(x + 24, y, 160, 22);
    }
    Check1 = new QCheckBox(QStringLiteral("White/Black Print"), this);
    Check1->setGeometry(16, 410, 200, 26);
    sscmdStore = new QPushButton(QStringLiteral("OK"), this);
    sscmdStore->setGeometry(226, 420, 90, 30);
    sscmdExit = new QPushButton(QStringLiteral("Close"), this);
    sscmdExit->setGeometry(326, 420, 90, 30);
    connect(sscmdStore, &QPushButton::clicked, this, &frmStyle::sscmdStore_Click);
    connect(sscmdExit, &QPushButton::clicked, this, &frmStyle::sscmdExit_Click);
    FitCaption(*this);

    Form_Load();
    Form_Activate();
}

void frmStyle::Form_Load() {
    // With no primary screen, the window keeps its default position.
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    for (QComboBox* c : cboStyle)
        for (int st = 0; st <= 5; ++st)
            c->addItem(QString::number(st));
}

void frmStyle::DrawStyleSample(PictureBox& pic, int style) {
    // Clamping keeps the table lookups in range: -1 draws as style 0, and 9 draws as style 5.
    style = std::clamp(style, 0, 5);
    pic.Cls();
    pic.DrawStyle = StyleDraw[style];
    pic.DrawWidth = StyleWidth[style];
    const double h = pic.ScaleHeight() / 2;
    pic.Line(0, h, pic.ScaleWidth(), h);
}

void frmStyle::Form_Activate() {
    OptionsRecord& o = s_.Options;
    for (int st = 0; st < 6; ++st)
        DrawStyleSample(*picSample[st], st);
    for (int k = 1; k <= 10; ++k) {
        // A stored style above 5 is reset to 0 in the options record itself, before anything is
        // saved; a stored 7, for example, becomes 0.
        if (o.PrintLineStyle[k] > 5)
            o.PrintLineStyle[k] = 0;
        // A negative style has no list item; it shows as style 0.
        const int style = std::clamp<int>(o.PrintLineStyle[k], 0, 5);
        QComboBox* c = cboStyle[size_t(k - 1)];
        // setCurrentIndex emits nothing when the index does not change, so the sample is drawn
        // directly in that case.
        if (c->currentIndex() == style)
            cboStyle_Click(k - 1);
        else
            c->setCurrentIndex(style);
    }
    // Any non-zero flag ticks the box; Store writes -1 for ticked.
    Check1->setChecked(o.PrintWhiteBlack != 0);
}

void frmStyle::cboStyle_Click(int index) {
    DrawStyleSample(*picStyle[size_t(index)], cboStyle[size_t(index)]->currentIndex());
}

void frmStyle::sscmdStore_Click() {
    // Without the graph window's box, the page's copy of it stands for it, or what is stored.
    QString startText =
        graph_ && graph_->startTempText ? graph_->startTempText() : s_.Report.Window.StartTemp;
    if (!(graph_ && graph_->startTempText) && startText.isEmpty())
        startText = settings::StartTempText(s_.Options.StartTempX10);
    const settings::StartTempEntry start = settings::StartTempFromBox(startText);
    // A text that is refused leaves the options untouched and the window open.
    if (!start.x10) {
        s_.Dialogs->msgBox(start.refusal, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                           QStringLiteral("Alarm Message"), this);
        return;
    }
    // The record changes only when options.cfg took it.
    const OptionsRecord before = s_.Options;
    OptionsRecord& o = s_.Options;
    for (int k = 1; k <= 10; ++k)
        o.PrintLineStyle[k] = int16_t(std::max(0, cboStyle[size_t(k - 1)]->currentIndex()));
    o.PrintWhiteBlack = Check1->isChecked() ? -1 : 0;
    o.StartTempX10 = *start.x10;
    QString error;
    if (!WriteSettingsFile(s_, &error)) {
        // The whole record goes back at once, so the styles, the flag and the start temperature
        // are all discarded together.
        s_.Options = before;
        s_.Dialogs->msgBox(files::writeFailureText(SettingsFilePath(s_), error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save"), this);
        return;
    }
    if (graph_)
        for (int k = 0; k < 10; ++k)
            graph_->setLegendLine(k, graph_->picLine[size_t(k)]->ForeColor,
                                  graph_->legendGreyed(k));
    accept();
}

void frmStyle::sscmdExit_Click() {
    reject();
}
