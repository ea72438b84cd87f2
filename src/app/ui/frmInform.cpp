#include "app/ui/frmInform.h"

#include "app/product_inform.h"
#include "app/ui/frmGraph.h"
#include "device/factory_fields.h"
#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {
// Layout positions are kept in twips as the window was drawn; 15 twips to the pixel.
QRect tw(int x, int y, int w, int h) {
    return QRect(x / 15, y / 15, w / 15, h / 15);
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w = 1335, int h = 255,
              Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(tw(x, y, w, h));
    l->setAlignment(align);
    return l;
}

QLineEdit* box(QWidget* parent, const char* name, int x, int y, int w, int h, int limit) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(tw(x, y, w, h));
    e->setMaxLength(limit);
    return e;
}

QString zoneNumber(double v) {
    return num::format(v, QStringLiteral("##0"));
}
} // namespace

frmInform::frmInform(AppState& state, frmGraph& graph)
    : QWidget(&graph, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      s_(state), graph_(graph) {
    setObjectName(QStringLiteral("frmInform"));
    EnterPressesNoDefaultButton(*this);
    EscapeClosesIt(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tavo Ruroderu") + QString(23, u' ') +
                   QStringLiteral("*** Product Informations ***"));
    // A line taller than drawn, for the data file the window writes.
    setFixedSize(10485 / 15, (9480 + 360) / 15 - 25);

    // Labels at the left are right-aligned; their right edge meets the boxes at 2520.
    struct Row {
        const char* caption;
        int x, y;
    };
    const Row rows[] = {
        {"Customer Name", 600, 240}, {"Job No.", 1560, 600},      {"Batch No.", 1320, 960},
        {"Solder Type", 1080, 1320}, {"Machine No.", 960, 1680},  {"Line Speed", 1080, 2040},
        {"Line Length", 1080, 2400}, {"Total Zones", 1080, 2760}, {"Zone Length", 960, 3120}};
    for (const Row& r : rows)
        label(this, QString::fromLatin1(r.caption), r.x, r.y, 2400 - r.x);

    txtCustomer = box(this, "txtCustomer", 2520, 240, 3015, 270, 20);
    txtJobNo = box(this, "txtJobNo", 2520, 600, 3015, 270, 20);
    txtBatchNo = box(this, "txtBatchNo", 2520, 960, 3015, 270, 20);
    txtSolderType = box(this, "txtSolderType", 2520, 1320, 3015, 270, 20);
    txtMachineNo = box(this, "txtMachineNo", 2520, 1680, 3015, 270, 20);
    for (QLineEdit* e : {txtCustomer, txtJobNo, txtBatchNo, txtSolderType, txtMachineNo})
        e->setAlignment(Qt::AlignCenter);
    txtLineSpeed = box(this, "txtLineSpeed", 2520, 2040, 1335, 270, 10);
    label(this, QStringLiteral("cm/min"), 3960, 2040, 735, 255, Qt::AlignLeft | Qt::AlignVCenter);
    txtLineLength = box(this, "txtLineLength", 2520, 2400, 1335, 270, 10);
    txtLineLength->setReadOnly(true);
    txtLineLength->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
    label(this, QStringLiteral("mm"), 3960, 2400, 735, 255, Qt::AlignLeft | Qt::AlignVCenter);
    cboZoneNo = new QComboBox(this);
    cboZoneNo->setObjectName(QStringLiteral("cboZoneNo"));
    cboZoneNo->setGeometry(tw(2520, 2730, 915, 330));
    cmdZoneNoAuto = new QPushButton(QStringLiteral("Auto"), this);
    cmdZoneNoAuto->setObjectName(QStringLiteral("cmdZoneNoAuto"));
    cmdZoneNoAuto->setGeometry(tw(4560, 2760, 855, 300));
    txtZoneLength = box(this, "txtZoneLength", 2520, 3120, 1335, 270, 10);
    label(this, QStringLiteral("mm"), 3960, 3120, 535, 255, Qt::AlignLeft | Qt::AlignVCenter);
    cmdZoneLengthAuto = new QPushButton(QStringLiteral("Auto"), this);
    cmdZoneLengthAuto->setObjectName(QStringLiteral("cmdZoneLengthAuto"));
    cmdZoneLengthAuto->setGeometry(tw(4560, 3120, 855, 300));

    // A pixel higher than drawn, so that its last line of pixels is not under the box.
    label(this, QStringLiteral("Additional Informations"), 5760, 225, 3000, 255,
          Qt::AlignLeft | Qt::AlignVCenter);
    txtAddInform = new QPlainTextEdit(this);
    txtAddInform->setObjectName(QStringLiteral("txtAddInform"));
    txtAddInform->setGeometry(tw(5760, 480, 4575, 1365));
    txtAddInform->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(txtAddInform, &QPlainTextEdit::textChanged, this, [this] {
        // The box holds at most 200 characters.
        const QString t = txtAddInform->toPlainText();
        if (t.size() > 200) {
            txtAddInform->setPlainText(t.left(200));
            txtAddInform->moveCursor(QTextCursor::End);
        }
    });
    auto* air = label(this, QStringLiteral("Start Measuring Air Temp "), 5880, 1920, 1815, 480,
                      Qt::AlignCenter);
    air->setWordWrap(true);
    txtStartMeasAirTemp = box(this, "txtStartMeasAirTemp", 7800, 2040, 855, 270, 10);
    label(this, QStringLiteral("'C"), 8760, 2040, 400, 255, Qt::AlignLeft | Qt::AlignVCenter);
    auto* intl = label(this, QStringLiteral("Start Measuring    Internal Temp"), 5880, 2460, 1815,
                       480, Qt::AlignCenter);
    intl->setWordWrap(true);
    txtStartMeasIntTemp = box(this, "txtStartMeasIntTemp", 7800, 2640, 855, 270, 10);
    label(this, QStringLiteral("'C"), 8760, 2640, 400, 255, Qt::AlignLeft | Qt::AlignVCenter);
    label(this, QStringLiteral("Kind of Fan"), 5760, 3120, 1335, 255,
          Qt::AlignLeft | Qt::AlignVCenter);
    cboFanKind = new QComboBox(this);
    cboFanKind->setObjectName(QStringLiteral("cboFanKind"));
    cboFanKind->setGeometry(tw(7200, 3090, 1155, 330));
    Command1 = new QPushButton(QStringLiteral("Top -> Bottom"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(tw(8760, 3120, 1455, 300));

    // The two zone frames, twelve columns each.
    for (int f = 0; f < 2; ++f) {
        auto* frame = new QGroupBox(f == 0 ? QStringLiteral("Zone Setting(Z1-Z12)")
                                           : QStringLiteral("Zone Setting(Z13-Z24)"),
                                    this);
        frame->setGeometry(tw(120, f == 0 ? 3480 : 6000, 10215, 2415));
        const char* rowNames[] = {"Top Fan", "Top('C)", "Bottom('C)", "Bottom Fan", "Length(mm)"};
        const int rowY[] = {600, 960, 1320, 1680, 2040};
        for (int r = 0; r < 5; ++r)
            label(frame, QString::fromLatin1(rowNames[r]), 120, rowY[r], 1335, 255,
                  Qt::AlignLeft | Qt::AlignVCenter);
        for (int j = 0; j < 12; ++j) {
            const int z = f * 12 + j; // index z = zone - 1
            const int x = 1560 + 720 * j;
            // A pixel higher than drawn, clear of the boxes below.
            lblZone[z] =
                label(frame, QStringLiteral("Z%1").arg(z + 1), x, 345, 615, 255, Qt::AlignCenter);
            auto zoneBox = [&](const char* name, int y) {
                QLineEdit* e = box(frame, name, x, y, 615, 270, 5);
                e->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(name)).arg(z));
                return e;
            };
            txtTopFan[z] = zoneBox("txtTopFan", rowY[0]);
            txtUpper[z] = zoneBox("txtUpper", rowY[1]);
            txtLower[z] = zoneBox("txtLower", rowY[2]);
            txtBottomFan[z] = zoneBox("txtBottomFan", rowY[3]);
            txtLength[z] = zoneBox("txtLength", rowY[4]);
            txtUpper[z]->installEventFilter(this);
            txtLower[z]->installEventFilter(this);
        }
    }
    sscmdEnter = new QPushButton(QStringLiteral("OK"), this);
    sscmdEnter->setObjectName(QStringLiteral("sscmdEnter"));
    sscmdEnter->setGeometry(tw(3480, 8880, 1215, 495));
    sscmdExit = new QPushButton(QStringLiteral("Close"), this);
    sscmdExit->setObjectName(QStringLiteral("sscmdExit"));
    sscmdExit->setGeometry(tw(5520, 8880, 1215, 495));
    auto* dataFile = new ElidedLabel(this);
    dataFile->setObjectName(QStringLiteral("lblDataFile"));
    dataFile->setGeometry(tw(240, 8505, 10000, 255));
    lblDataFile = dataFile;

    for (QObject* o : std::initializer_list<QObject*>{txtCustomer, txtJobNo, txtBatchNo,
                                                      txtMachineNo, txtAddInform})
        o->installEventFilter(this);

    connect(cmdZoneNoAuto, &QPushButton::clicked, this, &frmInform::cmdZoneNoAuto_Click);
    connect(cmdZoneLengthAuto, &QPushButton::clicked, this, &frmInform::cmdZoneLengthAuto_Click);
    connect(Command1, &QPushButton::clicked, this, &frmInform::Command1_Click);
    connect(sscmdEnter, &QPushButton::clicked, this, [this] { sscmdEnter_Click(); });
    connect(sscmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cboZoneNo, &QComboBox::currentIndexChanged, this, &frmInform::cboZoneNo_Changed);

    Form_Load();
}

FactoryFields* frmInform::factory() const {
    return s_.Device.Factory.Loaded ? &s_.Device.Factory : nullptr;
}

int frmInform::zoneCount() const {
    return cboZoneNo->currentIndex() + 1;
}

void frmInform::fillColumn(int z) {
    const OptionsRecord& o = s_.Options;
    txtTopFan[z - 1]->setText(zoneNumber(o.FanTop[z]));
    txtUpper[z - 1]->setText(zoneNumber(o.ZoneUpperTemp[z]));
    txtLower[z - 1]->setText(zoneNumber(o.ZoneLowerTemp[z]));
    txtBottomFan[z - 1]->setText(zoneNumber(o.FanBottom[z]));
    txtLength[z - 1]->setText(zoneNumber(o.ZoneLength[z]));
}

void frmInform::showColumn(int z, bool shown) {
    for (QLineEdit* e : {txtTopFan[z - 1], txtUpper[z - 1], txtLower[z - 1], txtBottomFan[z - 1],
                         txtLength[z - 1]})
        e->setVisible(shown);
}

void frmInform::Form_Load() {
    loading_ = true;
    OptionsRecord& o = s_.Options;
    // The window belongs to the profile loaded now: a run loaded while it is open is not its.
    opened_ = inform::RunShown(s_);
    lblDataFile->setText(
        opened_.path.isEmpty()
            ? QStringLiteral("Data file: none, OK stores the entries in the settings while no "
                             "run is loaded")
            : QStringLiteral("Data file: ") + QDir::toNativeSeparators(opened_.path));
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    // Product texts come from the factory window's read-outs; without that window they are the
    // settings' own, as that window would show them.
    FactoryFields* f = factory();
    auto fromFactory = [&](QLineEdit* e, const QString* shown, const QString& stored) {
        e->setText(f ? *shown : stored);
    };
    fromFactory(txtCustomer, f ? &f->lblCustomer : nullptr, o.Customer.trimmed());
    fromFactory(txtJobNo, f ? &f->lblJobNo : nullptr, o.JobNo.trimmed());
    fromFactory(txtBatchNo, f ? &f->lblBatchNo : nullptr, o.BatchNo.trimmed());
    fromFactory(txtMachineNo, f ? &f->lblMachineNo : nullptr, o.MachineNo.trimmed());
    fromFactory(txtSolderType, f ? &f->lblSolderType : nullptr, o.SolderType.trimmed());

    if (o.LineSpeed == 0)
        o.LineSpeed = 100;
    txtLineSpeed->setText(num::format(o.LineSpeed, QStringLiteral("##0")));
    txtLineLength->setText(num::format(o.LineLength, QStringLiteral("###0")));
    txtZoneLength->setText(num::format(o.UniformZoneLength, QStringLiteral("###0")));

    cboZoneNo->clear();
    for (int z = 1; z <= 24; ++z)
        cboZoneNo->addItem(QString::number(z));
    if (o.ZoneCountMinus1 > 23)
        o.ZoneCountMinus1 = 23;
    cboZoneNo->setCurrentIndex(std::max<int>(o.ZoneCountMinus1, 0));

    txtAddInform->setPlainText(f ? f->txtAddInform : o.AddInform.trimmed());
    const int count = zoneCount();
    for (int z = 1; z <= 24; ++z) {
        if (z <= count)
            fillColumn(z);
        showColumn(z, z <= count);
    }
    cboFanKind->clear();
    cboFanKind->addItems({QStringLiteral("Hz"), QStringLiteral("%"), QStringLiteral("rpm")});
    if (o.FanKindIdx > 2 || o.FanKindIdx < 0)
        o.FanKindIdx = 0;
    cboFanKind->setCurrentIndex(o.FanKindIdx);
    txtStartMeasAirTemp->setText(num::format(o.StartMeasAirTempX10 / 10.0, QStringLiteral("#0.0")));
    txtStartMeasIntTemp->setText(num::format(o.StartMeasIntTempX10 / 10.0, QStringLiteral("#0.0")));
    loading_ = false;
}

void frmInform::cboZoneNo_Changed() {
    if (loading_)
        return;
    // Zones that come into use show their stored values, so "OK" never stores blanks the user
    // never saw as zeros; columns already shown keep what was typed in them.
    const int count = zoneCount();
    for (int z = 1; z <= 24; ++z) {
        const bool shown = z <= count;
        if (shown && txtLength[z - 1]->isHidden())
            fillColumn(z);
        showColumn(z, shown);
    }
}

void frmInform::alarm(const QString& text) {
    s_.Dialogs->msgBox(text, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                       QStringLiteral("Alarm Message"), this);
}

void frmInform::cmdZoneNoAuto_Click() {
    OptionsRecord& o = s_.Options;
    const int count = zoneCount();
    // The stored lengths of the zones in use make the line length, a 16-bit field: a count
    // whose zones add up to more is refused with the counts that fit.
    auto totalOf = [&o](int zones) {
        std::vector<QString> lengths;
        for (int z = 1; z <= zones; ++z)
            lengths.push_back(QString::number(o.ZoneLength[z]));
        return inform::SumZoneLengths(lengths);
    };
    const auto total = totalOf(count);
    if (!total) {
        int fits = count - 1;
        while (fits > 1 && !totalOf(fits))
            --fits;
        alarm(num::rangeRefusal(QStringLiteral("Total Zones"), 1, fits, QString()) +
              QStringLiteral("\nThe stored zone lengths add up to the Line Length, which is at "
                             "most 32767 mm."));
        cboZoneNo->setFocus();
        return;
    }
    o.ZoneCountMinus1 = int16_t(cboZoneNo->currentIndex());
    o.LineLength = 0;
    for (int z = 1; z <= 24; ++z) {
        if (z <= count)
            fillColumn(z);
        showColumn(z, z <= count);
    }
    for (int z = 1; z <= count; ++z)
        o.ZoneLength[z] = int16_t(num::toInt16(num::Val(txtLength[z - 1]->text())).value_or(0));
    o.LineLength = *total;
    const QString shown = num::format(o.LineLength, QStringLiteral("###0"));
    txtLineLength->setText(shown);
    if (FactoryFields* f = factory()) {
        f->lblLineLength = shown;
        FactoryFieldsWritten(s_);
    }
}

void frmInform::cmdZoneLengthAuto_Click() {
    OptionsRecord& o = s_.Options;
    const int count = zoneCount();
    // Every zone in use takes the length, and together they make the line length, a 16-bit
    // field: the longest length allowed is what that many zones may share.
    const double most = std::floor(32767.0 / count);
    const num::BoxEntry uniform = num::boxEntry(
        txtZoneLength->text(), QStringLiteral("Zone Length"), 0, most, true, QStringLiteral("mm"));
    if (!uniform.value) {
        QString why = uniform.refusal;
        if (count > 1 && why.contains(QStringLiteral("out of range")))
            why += QStringLiteral("\n%1 zones of this length make the Line Length, which is at "
                                  "most 32767 mm.")
                       .arg(count);
        alarm(why);
        txtZoneLength->setFocus();
        txtZoneLength->selectAll();
        return;
    }
    o.UniformZoneLength = int16_t(*uniform.value);
    o.LineLength = int16_t(count * o.UniformZoneLength);
    txtLineLength->setText(num::format(o.LineLength, QStringLiteral("###0")));
    for (int z = 1; z <= count; ++z) {
        o.ZoneLength[z] = o.UniformZoneLength;
        txtLength[z - 1]->setText(zoneNumber(o.UniformZoneLength));
    }
}

void frmInform::Command1_Click() {
    for (int z = 1; z <= zoneCount(); ++z) {
        txtLower[z - 1]->setText(txtUpper[z - 1]->text());
        txtBottomFan[z - 1]->setText(txtTopFan[z - 1]->text());
    }
}

inform::ProductEntries frmInform::typedEntries() const {
    inform::ProductEntries t;
    t.customer = txtCustomer->text();
    t.jobNo = txtJobNo->text();
    t.batchNo = txtBatchNo->text();
    t.solderType = txtSolderType->text();
    t.machineNo = txtMachineNo->text();
    t.lineSpeed = txtLineSpeed->text();
    t.zoneCountMinus1 = cboZoneNo->currentIndex();
    t.uniformZoneLength = txtZoneLength->text();
    t.addInform = txtAddInform->toPlainText();
    for (size_t i = 0; i < 24; ++i) {
        t.topFan[i] = txtTopFan[i]->text();
        t.upper[i] = txtUpper[i]->text();
        t.lower[i] = txtLower[i]->text();
        t.bottomFan[i] = txtBottomFan[i]->text();
        t.length[i] = txtLength[i]->text();
    }
    t.fanKindIdx = cboFanKind->currentIndex();
    t.startTemp = graph_.txtStartTemp->text();
    t.startMeasAirTemp = txtStartMeasAirTemp->text();
    t.startMeasIntTemp = txtStartMeasIntTemp->text();
    return t;
}

void frmInform::refuse(const inform::ProductRefusal& r) {
    alarm(r.message);
    const size_t i = size_t(std::clamp(r.zone, 1, 24) - 1);
    QLineEdit* box = nullptr;
    switch (r.box) {
    case inform::ProductBox::Customer:
        box = txtCustomer;
        break;
    case inform::ProductBox::JobNo:
        box = txtJobNo;
        break;
    case inform::ProductBox::BatchNo:
        box = txtBatchNo;
        break;
    case inform::ProductBox::SolderType:
        box = txtSolderType;
        break;
    case inform::ProductBox::MachineNo:
        box = txtMachineNo;
        break;
    case inform::ProductBox::AddInform:
        txtAddInform->setFocus();
        txtAddInform->selectAll();
        return;
    case inform::ProductBox::LineSpeed:
        box = txtLineSpeed;
        break;
    case inform::ProductBox::ZoneLength:
        box = txtZoneLength;
        break;
    case inform::ProductBox::TopFan:
        box = txtTopFan[i];
        break;
    case inform::ProductBox::Upper:
        box = txtUpper[i];
        break;
    case inform::ProductBox::Lower:
        box = txtLower[i];
        break;
    case inform::ProductBox::BottomFan:
        box = txtBottomFan[i];
        break;
    case inform::ProductBox::Length:
        box = txtLength[i];
        break;
    case inform::ProductBox::StartMeasAirTemp:
        box = txtStartMeasAirTemp;
        break;
    case inform::ProductBox::StartMeasIntTemp:
        box = txtStartMeasIntTemp;
        break;
    case inform::ProductBox::StartTemp:
        // The graph window's box: the user corrects it there.
        return;
    }
    box->setFocus();
    box->selectAll();
}

bool frmInform::sscmdEnter_Click() {
    // Every box is checked before anything is stored; a refusal names the box typed into.
    const inform::ProductCheck check = inform::CheckProductEntries(typedEntries());
    if (!check.values) {
        refuse(*check.refusal);
        return false;
    }
    // A file that cannot be written keeps the window open with everything stored before in
    // effect.
    auto failed = [&](const QString& path, const QString& reason) {
        s_.Dialogs->msgBox(files::writeFailureText(path, reason), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save"), this);
        return false;
    };
    QString error;
    const QString path = opened_.path;
    // 1.-9. The settings record, the header and the factory window's read-outs, while they
    // describe the run the window was opened for (or, opened with none, while none is loaded).
    // Once another run is shown they are that run's, its oven included; and once the file holds
    // another run, its entries describe a run that is gone. Only the program's own values are
    // then stored.
    inform::FileCheck file;
    if (!path.isEmpty())
        file = inform::CheckOpenedFile(s_, opened_);
    else if (!s_.SlotFileName[SlotMain].isEmpty())
        file.holds = inform::FileHolds::RunAside;
    // The file takes the entries first, and only while it is the file just looked at: a run
    // another program put there after the check, up to the moment of the replace, keeps the
    // entries out of the file and out of the settings, as one the check found does.
    std::optional<DataFileResult> written;
    if (!path.isEmpty() &&
        (file.holds == inform::FileHolds::RunShown || file.holds == inform::FileHolds::RunAside)) {
        written = file.holds == inform::FileHolds::RunShown
                      ? inform::StoreProductValuesWithRunShown(s_, *check.values, path, file)
                      : inform::StoreProductValuesInFile(s_, *check.values, path, file);
        if (written->changed) {
            const inform::FileCheck now = inform::CheckOpenedFile(s_, opened_);
            file.holds = inform::FileHolds::OtherRun;
            file.advice = now.holds == inform::FileHolds::OtherRun ? now.advice
                          : file.shown ? inform::FileCheck::SaveShownElsewhere
                                       : inform::FileCheck::OpenIt;
            written.reset();
        }
    }
    // A file that cannot be read fails below, as its write would; what describes the run shown
    // is stored first, as for any file that fails.
    const bool describesRunShown = file.holds == inform::FileHolds::RunShown ||
                                   (file.holds == inform::FileHolds::Unreadable && file.shown);
    if (describesRunShown) {
        inform::StoreProductValues(s_, *check.values, factory());
        // A line length of 0 (zone lengths that add up to nothing) is one a start, a file opened
        // and the redraw tick take as 100: the settings take it so at once, and the picture marks
        // the zones a start marks. The file keeps the lengths as typed.
        s_.Options.LineLength = ValidLineLength(s_.Options.LineLength);
        txtLineLength->setText(num::format(s_.Options.LineLength, QStringLiteral("###0")));
        FactoryFieldsWritten(s_);
        graph_.ShowZoneSetPoints();
        // The picture marks the zones of the oven stored, as the page does.
        graph_.graph->RepaintFrame();
    } else {
        inform::StoreProgramValues(s_.Options, *check.values);
    }

    // 10.-11. Files.
    if (!WriteSettingsFile(s_, &error))
        return failed(SettingsFilePath(s_), error);
    if (file.holds == inform::FileHolds::OtherRun) {
        alarm(inform::OtherRunText(path, file.advice));
        close();
        return false;
    }
    if (file.holds == inform::FileHolds::Unreadable)
        return failed(path, file.error);
    if (written) {
        if (!written->ok)
            return failed(path, written->error);
        if (file.holds == inform::FileHolds::RunShown)
            NoteSlot1FileRun(s_);
        graph_.ShowFileWritten(path);
    }
    close();
    return true;
}

bool frmInform::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        // These boxes select their whole text when they receive the focus.
        if (auto* line = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, line, &QLineEdit::selectAll);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(watched))
            QTimer::singleShot(0, text, &QPlainTextEdit::selectAll);
    }
    return QWidget::eventFilter(watched, e);
}
