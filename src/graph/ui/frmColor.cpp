#include "graph/ui/frmColor.h"

#include "graph/ui/graph_ui.h"
#include "model/app_state.h"
#include "model/data_folder.h"
#include "model/options_record.h"
#include "model/profile_store.h"
#include "model/settings_header.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "platform/twips.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/window_rules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace {
bool slotShown(const QString& mask, int slot) {
    return mask.size() >= slot && mask[slot - 1] == u'1';
}
} // namespace

QString frmColor::caption() {
    return QStringLiteral("Tavo Ruroderu") + QString(28, u' ') +
           QStringLiteral("*** Set Color for Comparing Graph ***");
}

int frmColor::rowOfSlot(int slot) {
    if (slot == SlotRefPcbHigh)
        return 3;
    if (slot == SlotRefPcbLow)
        return 4;
    return slot - 1;
}

frmColor::frmColor(AppState& state, GraphUi& graph, QWidget* parent)
    : QDialog(parent), s_(state), graph_(graph) {
    setObjectName(QStringLiteral("frmColor"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(caption());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    static const char* rowLabels[] = {
        "",        "Cur Tavo", "Ref   Tavo", "High Limit Tavo/PCB", "Low Limit Tavo/PCB",
        "Ref PCB", "Cur PCB"};
    static const char* lines[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "X-v", "Z-v"};
    // Each row stacks its colour buttons, their show boxes below them and the row's file-name
    // strip, each as tall as its face needs; rows are 960 twips apart unless that is too little,
    // and the window grows with them, so no box is cut by the strip below it.
    const int rowsTop = twips::px(840);
    const int buttonH = twips::px(375);
    const int boxH = QCheckBox().sizeHint().height();
    const int stripH = std::max(twips::px(300), QLabel(QStringLiteral("Ag")).sizeHint().height());
    const int pitch = std::max(twips::px(960), buttonH + 1 + boxH + 1 + stripH + 2);
    auto* heading = new QLabel(QStringLiteral("Reference Graph for Comparison"), this);
    heading->setGeometry(twips::px(1320), twips::px(60), twips::px(1400),
                         rowsTop - twips::px(60) - 1);
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignCenter);
    for (int k = 0; k < 10; ++k) {
        auto* l = new QLabel(QString::fromLatin1(lines[k]), this);
        l->setGeometry(twips::rect(3720 + 840 * k, 480, 735, 300));
        l->setAlignment(Qt::AlignCenter);
    }
    auto* group = new QButtonGroup(this);
    for (int r = 0; r < 7; ++r) {
        const int y = rowsTop + pitch * r;
        const int boxTop = y + buttonH + 1;
        const int stripTop = boxTop + boxH + 1;
        sscmdFile[r] = new QPushButton(QStringLiteral("File%1").arg(r + 1), this);
        sscmdFile[r]->setGeometry(twips::px(120), y, twips::px(855), stripTop - y - 1);
        connect(sscmdFile[r], &QPushButton::clicked, this, [this, r] { sscmdFile_Click(r); });
        const int optionTop = y + (stripTop - y - boxH) / 2;
        chkFile[r] = new QCheckBox(this);
        chkFile[r]->setGeometry(twips::px(1080), optionTop, twips::px(300), boxH);
        OptRef[r] = new QRadioButton(this);
        OptRef[r]->setGeometry(twips::px(1800), optionTop, twips::px(300), boxH);
        group->addButton(OptRef[r], r);
        auto* rowLabel = new QLabel(QString::fromLatin1(rowLabels[r]), this);
        rowLabel->setGeometry(twips::px(2400), y, twips::px(1300), stripTop - y - 1);
        rowLabel->setWordWrap(true);
        for (int k = 0; k < 10; ++k) {
            auto* b = new QPushButton(QStringLiteral("Color"), this);
            b->setGeometry(twips::px(3720 + 840 * k), y, twips::px(735), buttonH);
            b->setObjectName(QStringLiteral("sscmdColor%1_%2").arg(r + 1).arg(k));
            connect(b, &QPushButton::clicked, this, [this, r, k] { sscmdColor_Click(r, k); });
            sscmdColorRow[r][k] = b;
            auto* c = new QCheckBox(this);
            c->setGeometry(twips::px(3960 + 840 * k), boxTop, twips::px(300), boxH);
            c->setObjectName(QStringLiteral("Check%1_%2").arg(r + 1).arg(k));
            CheckRow[r][k] = c;
        }
        lblFileName[r] = new QLabel(this);
        lblFileName[r]->setGeometry(twips::px(120), stripTop, twips::px(11895), stripH);
        lblFileName[r]->setAutoFillBackground(true);
        QPalette pal = lblFileName[r]->palette();
        pal.setColor(QPalette::Window, Qt::white);
        lblFileName[r]->setPalette(pal);
    }
    // The foot keeps its design distance below the last row.
    const int foot = rowsTop + 7 * pitch + twips::px(7680 - (840 + 7 * 960));
    auto* syncLabel = new QLabel(QStringLiteral("Synchronize Start Temp"), this);
    // Right up to its box, two lines when the font needs them; it never runs under the box.
    syncLabel->setGeometry(twips::px(120), foot, twips::px(2340), twips::px(495));
    syncLabel->setWordWrap(true);
    syncLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkSyncStartTemp = new QCheckBox(this);
    chkSyncStartTemp->setGeometry(twips::px(2520), foot + (twips::px(495) - boxH) / 2,
                                  twips::px(300), boxH);
    sscmdStore = new QPushButton(QStringLiteral("OK"), this);
    sscmdStore->setGeometry(twips::px(4800), foot, twips::px(1575), twips::px(495));
    connect(sscmdStore, &QPushButton::clicked, this, &frmColor::sscmdStore_Click);
    sscmdExit = new QPushButton(QStringLiteral("Close"), this);
    sscmdExit->setGeometry(twips::px(7200), foot, twips::px(1575), twips::px(495));
    connect(sscmdExit, &QPushButton::clicked, this, &frmColor::sscmdExit_Click);
    setFixedSize(twips::px(12135), foot + twips::px(8355 - 7680));

    Form_Load();
}

void frmColor::setButtonColor(int row, int k, const QColor& c) {
    colors_[size_t(row)][size_t(k)] = c;
    QPushButton* b = sscmdColorRow[size_t(row)][size_t(k)];
    QPalette pal = b->palette();
    pal.setColor(QPalette::ButtonText, c);
    b->setPalette(pal);
}

void frmColor::Form_Load() {
    auto& o = s_.Options;
    // Every row's show flags start from the graph window's curve boxes.
    for (int line = 1; line <= 10; ++line)
        for (int row = 1; row <= 7; ++row)
            o.CurveShow(row, line) = graph_.chkColor[size_t(line - 1)]->isChecked() ? -1 : 0;
    for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 10; ++k) {
            setButtonColor(r, k, colorFromRecord(o.CurveColor(r + 1, k + 1)));
            CheckRow[r][k]->setChecked(o.CurveShow(r + 1, k + 1) != 0);
        }
    for (int slot = 1; slot <= 9; ++slot) {
        const int row = rowOfSlot(slot);
        const bool shown = slotShown(s_.ShownSlotMask, slot);
        chkFile[row]->setChecked(shown);
        if (shown)
            lblFileName[row]->setText(s_.SlotFileName[slot]);
    }
    // The PCB band sets 8 and 9 have no option of their own; their row's option stands for them.
    openedActive_ = std::clamp<int>(s_.ActiveSlot, 0, 8);
    OptRef[size_t(rowOfSlot(openedActive_ + 1))]->setChecked(true);
    chkSyncStartTemp->setChecked(s_.Graph.SyncStartTemp);
}

void frmColor::sscmdColor_Click(int row, int k) {
    if (!s_.Dialogs)
        return;
    if (const auto c = s_.Dialogs->chooseColor(toRgb(buttonColor(row, k)), this))
        setButtonColor(row, k, toQColor(*c));
}

void frmColor::sscmdFile_Click(int row) {
    auto& o = s_.Options;
    if (!s_.Dialogs)
        return;
    dlg::FileRequest req;
    req.folder = datafolder::ExistingStartFolder(datafolder::WithoutPadding(o.DataDir.text()),
                                                 s_.ProgramDir);
    req.filter = QStringLiteral("Data File(*.qpx)|*.qpx|All Files(*.*)|*.*");
    const auto chosen = s_.Dialogs->openFile(req, this);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = QDir::toNativeSeparators(*chosen);
    const int slot = row + 1;

    // Read into a copy of the slot and commit only a file that read, so a damaged file never
    // leaves half a profile behind.
    auto scratch = std::make_unique<ProfileSet>(s_.Store[slot]);
    const DataFileResult res = ReadProfileDataFile(path, *scratch);
    if (!res.ok || res.recordsRead == 0) {
        // A file that is there but holds no whole record is said to be incomplete, not missing.
        s_.Dialogs->msgBox(DataFileReadFailureText(res, 8), dlg::Buttons::Ok, dlg::Icon::Critical,
                           QStringLiteral("File Open Error"), this);
        return;
    }
    // The channels a shorter file does not hold (a stored simulation holds its temperature
    // channels alone) have no samples, not those of the set the slot held before: nothing is
    // drawn of them, as for the main profile.
    for (int ch = res.recordsRead + 1; ch <= 8; ++ch)
        (*scratch)[ch].fillSamples(SampleNone);
    ChannelRecord& h = (*scratch)[1];
    // Told once the file is taken: the check replaces codes outside the checker's tables.
    const QString outsideTables = settings::SamplingOutsideTablesText(s_, path, h);
    settings::CheckHeaderSampling(h);
    const auto namedBefore = s_.SlotFileName;
    const QString shownBefore = s_.ShownSlotMask;
    if (s_.Tavo.Hooks.comparisonFileLoaded)
        s_.Tavo.Hooks.comparisonFileLoaded(slot);
    s_.Store[slot] = *scratch;
    // The sets the program let go of with the set replaced (what was predicted or simulated from
    // it, the rest of its band) are named no more: their rows are off, unless the row's other
    // set stays shown, or "OK" would draw them again without a name.
    std::array<bool, 7> letGo{}, stays{};
    for (int other = 1; other <= 9; ++other) {
        if (other == slot)
            continue;
        const size_t r = size_t(rowOfSlot(other));
        const bool unshown = slotShown(shownBefore, other) && !slotShown(s_.ShownSlotMask, other);
        const bool unnamed = !namedBefore[other].isEmpty() && s_.SlotFileName[other].isEmpty();
        letGo[r] = letGo[r] || unshown || unnamed;
        stays[r] = stays[r] || (slotShown(s_.ShownSlotMask, other) && !unnamed);
    }
    for (size_t r = 0; r < 7; ++r)
        if (int(r) != row && letGo[r] && !stays[r]) {
            chkFile[r]->setChecked(false);
            lblFileName[r]->clear();
            // Nor is a set let go the active one, drawn by a zoom and read by the cursors: the
            // file taken is.
            if (OptRef[r]->isChecked())
                OptRef[size_t(row)]->setChecked(true);
        }

    if (row == 0) {
        s_.ProfileMaxIntTemp = s_.Store.at(1, 1).MaxIntTempX10;
        s_.ProfileBatteryMv = s_.Store.at(1, 1).BatteryMilliVolt;
        s_.ProfileLoaded = true;
    }
    // A folder too long for the settings field is not remembered: cut, it would name another.
    datafolder::RememberFolderOf(o, path);
    lblFileName[row]->setText(path);
    s_.SlotFileName[slot] = path;

    const QString mask = h.ChannelMask.text();
    const int channels = std::clamp<int>(s_.TavoChannelCount, 0, 8);
    for (int c = 1; c <= channels; ++c) {
        const int k = c - 1;
        const bool connected = mask[c - 1] == u'1';
        if (row >= 0 && row <= 4) {
            CheckRow[row][k]->setEnabled(connected);
            CheckRow[row][k]->setChecked(connected);
            sscmdColorRow[row][k]->setEnabled(connected);
        }
        if (row == 0) {
            graph_.chkColor[size_t(k)]->setEnabled(connected);
            graph_.chkColor[size_t(k)]->setChecked(connected);
            graph_.sscmdColor[size_t(k)]->setEnabled(connected);
            graph_.setLegendLine(k, colorFromRecord(o.CurveColor(1, k + 1)), !connected);
        }
    }
    if (row >= 1 && row <= 4)
        chkFile[row]->setChecked(true);
    settings::TellSamplingOutsideTables(s_, outsideTables, this);
}

void frmColor::sscmdStore_Click() {
    auto& o = s_.Options;
    auto& g = s_.Graph;
    // A start temperature that cannot be stored refuses the whole store, by the box's name.
    const settings::StartTempEntry start =
        settings::StartTempFromBox(graph_.startTempText ? graph_.startTempText() : QString());
    if (!start.x10) {
        if (s_.Dialogs)
            s_.Dialogs->msgBox(start.refusal, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                               QStringLiteral("Alarm Message"), this);
        return;
    }
    for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 10; ++k) {
            o.CurveColor(r + 1, k + 1) = colorToRecord(buttonColor(r, k));
            const bool on = CheckRow[r][k]->isChecked();
            o.CurveShow(r + 1, k + 1) = on ? -1 : 0;
            if (r == openedActive_)
                graph_.showLegendTick(k, on);
        }

    // The channels connected are those of the profile shown; with none shown (nothing opened
    // yet) there is nothing to tell them by, and the mask stays, so that the next file opened is
    // not read with every channel off.
    if (!s_.SlotFileName[1].trimmed().isEmpty()) {
        QString mask;
        for (int c = 1; c <= 8; ++c)
            mask += s_.Store.at(1, c).Samples[1] >= SampleInvalidMin ? u'0' : u'1';
        o.ChannelMask = mask;
        settings::CopySettingsToHeader(o, s_.Store.at(1, 1), settings::ChannelMaskCopy);
    }

    QString shown;
    for (int slot = 1; slot <= 9; ++slot)
        shown += chkFile[size_t(rowOfSlot(slot))]->isChecked() ? u'1' : u'0';
    s_.ShownSlotMask = shown;

    int active = 0;
    for (int r = 0; r < 7; ++r)
        if (OptRef[r]->isChecked()) {
            active = r;
            break;
        }
    // A PCB band set that was active stays so while its row's option is left selected.
    if (openedActive_ >= 7 && active == rowOfSlot(openedActive_ + 1))
        active = openedActive_;
    s_.ActiveSlot = int16_t(active);

    g.SyncStartTemp = chkSyncStartTemp->isChecked();
    o.StartTempX10 = *start.x10;

    QString error;
    if (!WriteSettingsFile(s_, &error) && s_.Dialogs)
        s_.Dialogs->msgBox(files::writeFailureText(SettingsFilePath(s_), error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save"), this);
    accept();
}

void frmColor::sscmdExit_Click() {
    reject();
}
