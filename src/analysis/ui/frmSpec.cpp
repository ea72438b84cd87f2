#include "analysis/ui/frmSpec.h"

#include "model/app_state.h"
#include "model/spec_record.h"
#include "platform/bytes.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {
// What each box of the editor takes. Temperatures are whole degrees whose tenths fit a 16-bit
// sample, as specs.cfg is held when read; times and the PWI limit are 16-bit and not negative;
// slopes are degrees per second, which the PWI grid shows in two digits.
constexpr double SlopeLimit = 99.99;
constexpr double TempLimit = 3276;
constexpr double WholeLimit = 32767;
} // namespace

QString frmSpec::caption() {
    return QStringLiteral("Tavo Ruroderu") + QString(14, u' ') +
           QStringLiteral("*** PWI Options ***");
}

frmSpec::frmSpec(AppState& state, QWidget* parent) : QDialog(parent), s_(state) {
    setObjectName(QStringLiteral("frmSpec"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    setModal(false);

    auto* top = new QVBoxLayout(this);
    auto* pasteFrame = new QGroupBox(QStringLiteral("Select Solder Paste"), this);
    auto* pasteGrid = new QGridLayout(pasteFrame);
    for (int i = 0; i < 10; ++i) {
        const int line = i / 4, col = i % 4;
        auto* number = new QLabel(QStringLiteral("#%1").arg(i + 1), pasteFrame);
        optSolderPaste[i] = new QRadioButton(pasteFrame);
        optSolderPaste[i]->setObjectName(QStringLiteral("optSolderPaste%1").arg(i));
        optSolderPaste[i]->setAutoFillBackground(true);
        QPalette p = optSolderPaste[i]->palette();
        p.setColor(QPalette::Window, QColor(255, 224, 192)); // light orange
        optSolderPaste[i]->setPalette(p);
        pasteGrid->addWidget(number, 2 * line, col);
        pasteGrid->addWidget(optSolderPaste[i], 2 * line + 1, col);
        connect(optSolderPaste[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && !loading_)
                optSolderPaste_Click(i);
        });
    }
    top->addWidget(pasteFrame);

    auto* form = new QGridLayout();
    auto edit = [this](int maxLen = 32767) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(maxLen);
        return e;
    };
    auto label = [this](const QString& t) { return new QLabel(t, this); };
    int row = 0;
    txtSolderPasteName = edit(10);
    form->addWidget(label(QStringLiteral("Solder Paste Name")), row, 0);
    form->addWidget(txtSolderPasteName, row, 1, 1, 3);
    ++row;
    txtMaxRisingLow = edit();
    txtMaxRisingHigh = edit();
    form->addWidget(label(QStringLiteral("Max Rising Slope")), row, 0);
    form->addWidget(txtMaxRisingLow, row, 1);
    form->addWidget(label(QStringLiteral("~")), row, 2);
    form->addWidget(txtMaxRisingHigh, row, 3);
    form->addWidget(label(QStringLiteral("'C/sec")), row, 4);
    ++row;
    txtMaxFallingLow = edit();
    txtMaxFallingHigh = edit();
    form->addWidget(label(QStringLiteral("Max Falling Slope")), row, 0);
    form->addWidget(txtMaxFallingLow, row, 1);
    form->addWidget(label(QStringLiteral("~")), row, 2);
    form->addWidget(txtMaxFallingHigh, row, 3);
    form->addWidget(label(QStringLiteral("'C/sec")), row, 4);
    ++row;
    // The slope window is one of the five items: the list takes no typing of its own (digits
    // typed choose the item they begin), so what the box shows is what "OK" stores.
    cboDeltat = new QComboBox(this);
    form->addWidget(label(QStringLiteral("Delta-t")), row, 0);
    form->addWidget(cboDeltat, row, 1);
    form->addWidget(label(QStringLiteral("sec")), row, 2);
    ++row;
    form->addWidget(label(QStringLiteral("Temp Range ('C)")), row, 1, 1, 3);
    form->addWidget(label(QStringLiteral("Time (sec)")), row, 5, 1, 3);
    ++row;
    static const char* windows[] = {"T1 (Temp Rising)", "T2 (Preheat 1)", "T3 (Preheat 2)",
                                    "T4 (Caldro)",      "T5 (Cooling)",   "T6 (Peak Temp)"};
    for (int k = 0; k < 6; ++k, ++row) {
        txtTempA[k] = edit();
        txtTempB[k] = edit();
        form->addWidget(label(QString::fromLatin1(windows[k])), row, 0);
        form->addWidget(txtTempA[k], row, 1);
        form->addWidget(label(QStringLiteral("~")), row, 2);
        form->addWidget(txtTempB[k], row, 3);
        if (k < 5) {
            txtTimeLengthA[k] = edit();
            txtTimeLengthB[k] = edit();
            form->addWidget(txtTimeLengthA[k], row, 5);
            form->addWidget(label(QStringLiteral("~")), row, 6);
            form->addWidget(txtTimeLengthB[k], row, 7);
        }
    }
    // The caldro window has only a lower temperature; the hidden box carries the upper one.
    txtTempB[3]->hide();
    txtMaxPWI = edit();
    form->addWidget(label(QStringLiteral("Maximum PWI")), row, 0);
    form->addWidget(txtMaxPWI, row, 1);
    form->addWidget(label(QStringLiteral("%")), row, 2);
    sscmdSetDefaultValue = new QPushButton(QStringLiteral("Set Default Value(#1)"), this);
    form->addWidget(sscmdSetDefaultValue, row - 1, 5, 2, 3);
    top->addLayout(form);

    auto* buttons = new QHBoxLayout();
    sscmdEnter = new QPushButton(QStringLiteral("OK"), this);
    sscmdExit = new QPushButton(QStringLiteral("Close"), this);
    buttons->addStretch();
    buttons->addWidget(sscmdEnter);
    buttons->addWidget(sscmdExit);
    buttons->addStretch();
    top->addLayout(buttons);

    connect(sscmdEnter, &QPushButton::clicked, this, &frmSpec::sscmdEnter_Click);
    connect(sscmdSetDefaultValue, &QPushButton::clicked, this,
            &frmSpec::sscmdSetDefaultValue_Click);
    connect(sscmdExit, &QPushButton::clicked, this, &frmSpec::sscmdExit_Click);

    Form_Load();
}

SpecRecord& frmSpec::shown() {
    // A damaged settings record could hold an index outside the table; the editor then shows and
    // edits the first specification, as the start-up would select it.
    if (!SpecTable::valid(s_.Options.SolderPasteIdx + 1))
        s_.Options.SolderPasteIdx = 0;
    return s_.Specs[s_.Options.SolderPasteIdx + 1];
}

void frmSpec::Form_Load() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (QScreen* screen = QApplication::primaryScreen()) {
        adjustSize();
        const QRect r = screen->availableGeometry();
        move(r.center() - rect().center());
    }
    loading_ = true;
    shown();
    for (int i = 0; i < 10; ++i) {
        optSolderPaste[i]->setText(s_.Specs[i + 1].SolderPasteName.text());
        optSolderPaste[i]->setChecked(i == s_.Options.SolderPasteIdx);
    }
    loading_ = false;
    ShowSpecInEditor();
    QApplication::restoreOverrideCursor();
}

void frmSpec::ShowSelectedSpec() {
    loading_ = true;
    shown(); // keeps the index within the table
    optSolderPaste[s_.Options.SolderPasteIdx]->setChecked(true);
    loading_ = false;
    ShowSpecInEditor();
}

void frmSpec::ShowSpecInEditor() {
    SpecRecord& p = shown();
    // The record keeps the name blank-padded to its ten characters; the box shows the name alone,
    // so that it takes typing at once (padding would hold it at its limit).
    txtSolderPasteName->setText(p.SolderPasteName.trimmed());
    txtMaxRisingLow->setText(num::format(p.MaxRisingLow, QStringLiteral("0.0")));
    txtMaxRisingHigh->setText(num::format(p.MaxRisingHigh, QStringLiteral("0.0")));
    txtMaxFallingLow->setText(num::format(p.MaxFallingLow, QStringLiteral("0.0")));
    txtMaxFallingHigh->setText(num::format(p.MaxFallingHigh, QStringLiteral("0.0")));
    cboDeltat->clear();
    for (const char* item : {"10", "15", "20", "25", "30"})
        cboDeltat->addItem(QString::fromLatin1(item));
    // The correction stays in memory: a stored 7 is 5 from now on, a 0 (or a negative value,
    // which has no list position) is 3.
    if (p.DeltaTIdx > 5)
        p.DeltaTIdx = 5;
    else if (p.DeltaTIdx < 1)
        p.DeltaTIdx = 3;
    cboDeltat->setCurrentIndex(p.DeltaTIdx - 1);
    for (int k = 0; k < 6; ++k) {
        txtTempA[k]->setText(num::whole(p.TempRangeLow[k + 1]));
        txtTempB[k]->setText(num::whole(p.TempRangeHigh[k + 1]));
    }
    for (int k = 0; k < 5; ++k) {
        txtTimeLengthA[k]->setText(num::whole(p.TimeLengthLow[k + 1]));
        txtTimeLengthB[k]->setText(num::whole(p.TimeLengthHigh[k + 1]));
    }
    txtMaxPWI->setText(num::whole(p.MaxPwi));
}

void frmSpec::optSolderPaste_Click(int index) {
    if (index < 0 || index > 9)
        return;
    s_.Options.SolderPasteIdx = int16_t(index);
    optSolderPaste[index]->setText(s_.Specs[index + 1].SolderPasteName.text());
    ShowSpecInEditor();
    // The graph window's list and displays stay as they are until "OK".
}

bool frmSpec::readBoxes(SpecRecord& into) {
    // Every box is checked before anything is stored: one bad box stores nothing.
    auto refuse = [this](QLineEdit* box, const QString& message) {
        s_.Dialogs->msgBox(message, dlg::Buttons::Ok, dlg::Icon::Exclamation,
                           QStringLiteral("Alarm Message"), this);
        box->setFocus();
        box->selectAll();
        return false;
    };
    const QString unheld =
        bytes::unheldTextRefusal(QStringLiteral("Solder Paste Name"), txtSolderPasteName->text());
    if (!unheld.isEmpty())
        return refuse(txtSolderPasteName, unheld);
    static const char* windows[] = {"T1 (Temp Rising)", "T2 (Preheat 1)", "T3 (Preheat 2)",
                                    "T4 (Caldro)",      "T5 (Cooling)",   "T6 (Peak Temp)"};
    struct Box {
        QLineEdit* edit;
        QString name;
        double lo, hi;
        bool whole;
        QString unit;
        std::function<void(double)> store;
    };
    std::vector<Box> boxes;
    auto slope = [&](QLineEdit* e, const QString& name, float& field) {
        boxes.push_back({e, name, -SlopeLimit, SlopeLimit, false, QStringLiteral("'C/sec"),
                         [&field](double v) { field = static_cast<float>(v); }});
    };
    auto whole = [&](QLineEdit* e, const QString& name, double lo, double hi, const QString& unit,
                     int16_t& field) {
        boxes.push_back({e, name, lo, hi, true, unit, [&field](double v) { field = int16_t(v); }});
    };
    slope(txtMaxRisingLow, QStringLiteral("Max Rising Slope"), into.MaxRisingLow);
    slope(txtMaxRisingHigh, QStringLiteral("Max Rising Slope"), into.MaxRisingHigh);
    slope(txtMaxFallingLow, QStringLiteral("Max Falling Slope"), into.MaxFallingLow);
    slope(txtMaxFallingHigh, QStringLiteral("Max Falling Slope"), into.MaxFallingHigh);
    for (int k = 0; k < 6; ++k) {
        const QString name = QString::fromLatin1(windows[k]) + QStringLiteral(" Temp Range");
        whole(txtTempA[k], name, -TempLimit, TempLimit, QStringLiteral("'C"),
              into.TempRangeLow[k + 1]);
        whole(txtTempB[k], name, -TempLimit, TempLimit, QStringLiteral("'C"),
              into.TempRangeHigh[k + 1]);
    }
    for (int k = 0; k < 5; ++k) {
        const QString name = QString::fromLatin1(windows[k]) + QStringLiteral(" Time");
        whole(txtTimeLengthA[k], name, 0, WholeLimit, QStringLiteral("sec"),
              into.TimeLengthLow[k + 1]);
        whole(txtTimeLengthB[k], name, 0, WholeLimit, QStringLiteral("sec"),
              into.TimeLengthHigh[k + 1]);
    }
    whole(txtMaxPWI, QStringLiteral("Maximum PWI"), 0, WholeLimit, QStringLiteral("%"),
          into.MaxPwi);

    std::vector<double> values;
    std::map<const QLineEdit*, double> typed;
    for (const Box& b : boxes) {
        const num::BoxEntry c = num::boxEntry(b.edit->text(), b.name, b.lo, b.hi, b.whole, b.unit);
        if (!c.value)
            return refuse(b.edit, c.refusal);
        values.push_back(*c.value);
        typed[b.edit] = *c.value;
    }

    // Each pair of boxes is a range. Its ends in the wrong order would turn every PWI of the
    // range inside out, so such a pair is refused too. The cooling window is entered from above:
    // its left box holds the upper temperature. The caldro window has a lower end only. A
    // temperature window whose left box is 0 is switched off and has no order. A window that
    // counts time (rising from Low up to below High, cooling from above High down to Low) holds
    // no temperature when its ends are equal, and is refused then as well.
    struct Range {
        QLineEdit* first;
        QLineEdit* second;
        QString name;
        bool upperFirst = false;
        bool offAtZero = false;
        bool countsTime = false;
    };
    std::vector<Range> ranges = {
        {txtMaxRisingLow, txtMaxRisingHigh, QStringLiteral("Max Rising Slope")},
        {txtMaxFallingLow, txtMaxFallingHigh, QStringLiteral("Max Falling Slope")},
    };
    for (int k = 0; k < 6; ++k)
        if (k != 3)
            ranges.push_back({txtTempA[k], txtTempB[k],
                              QString::fromLatin1(windows[k]) + QStringLiteral(" Temp Range"),
                              k == 4, k < 5, k < 5});
    for (int k = 0; k < 5; ++k)
        ranges.push_back({txtTimeLengthA[k], txtTimeLengthB[k],
                          QString::fromLatin1(windows[k]) + QStringLiteral(" Time")});
    for (const Range& r : ranges) {
        const double a = typed[r.first], b = typed[r.second];
        if (r.offAtZero && a == 0)
            continue;
        const auto text = [](double v) { return QString::number(v, 'g', 7); };
        if (!r.upperFirst && a > b)
            return refuse(r.first, r.name + QStringLiteral(": the low end ") + text(a) +
                                       QStringLiteral(" is above the high end ") + text(b) +
                                       QStringLiteral(" !"));
        if (r.upperFirst && a < b)
            return refuse(r.first, r.name + QStringLiteral(": the upper end ") + text(a) +
                                       QStringLiteral(" is below the lower end ") + text(b) +
                                       QStringLiteral(" !"));
        if (r.countsTime && a == b)
            return refuse(r.first, r.name +
                                       (r.upperFirst ? QStringLiteral(": the upper end ")
                                                     : QStringLiteral(": the low end ")) +
                                       text(a) +
                                       (r.upperFirst ? QStringLiteral(" equals the lower end ")
                                                     : QStringLiteral(" equals the high end ")) +
                                       text(b) +
                                       QStringLiteral(": the window holds no temperature !"));
    }

    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i].store(values[i]);
    return true;
}

void frmSpec::sscmdEnter_Click() {
    SpecRecord typed = shown();
    if (!readBoxes(typed))
        return;
    if (selectionChanged)
        selectionChanged();
    SpecRecord& p = shown();
    optSolderPaste[s_.Options.SolderPasteIdx]->setText(txtSolderPasteName->text());

    const auto select = p.WindowSelect;
    p = typed;
    p.WindowSelect = select;
    p.SolderPasteName = txtSolderPasteName->text();
    p.DeltaTIdx = int16_t(cboDeltat->currentIndex() + 1);
    if (p.DeltaTIdx == 0)
        p.DeltaTIdx = 3;
    else if (p.DeltaTIdx > 5)
        p.DeltaTIdx = 5;
    // Typed limits are held to what the analyses can use, as specs.cfg is when read.
    ValidateSpecRecord(p);

    CopySelectedSpecToOptions(s_);

    QString error;
    if (!WriteSpecsFile(s_, &error)) {
        s_.Dialogs->msgBox(files::writeFailureText(SpecsFilePath(s_), error), dlg::Buttons::Ok,
                           dlg::Icon::Critical, QStringLiteral("File Save"), this);
        return;
    }
    if (specsStored)
        specsStored();
    close();
}

void frmSpec::sscmdSetDefaultValue_Click() {
    SpecRecord& p = shown();
    const SpecRecord first = s_.Specs[1];
    const auto select = p.WindowSelect;
    p = first;
    p.WindowSelect = select;
    optSolderPaste[s_.Options.SolderPasteIdx]->setText(p.SolderPasteName.text());
    ShowSpecInEditor();
}

void frmSpec::sscmdExit_Click() {
    close();
}
