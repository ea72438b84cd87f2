/*
 * Builds and runs the non-modal Tavo Options dialog. The constructor lays out a grid of labelled
 * boxes, wires the vibration-limit notes and calls Form_Load, which fills the boxes from
 * AppState's OptionsRecord and centres the dialog. OK checks every box first. It then writes the
 * record and the settings file, refreshes the Tavo panel's label texts and calls the hooks that
 * fit what changed. The dialog deletes itself on close, so each path that calls close() ends it,
 * while a refused entry or a failed write leaves it open.
 */
#include "tavo/ui/frmTavoOptions.h"

#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/numeric.h"
#include "platform/ui/window_rules.h"
#include "tavo/panel_rules.h"
#include "tavo/tavo_engine.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A typed number: the whole text must be one decimal number ("1.50", "-3", "40.5").
std::optional<double> typedNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+'))
            return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString floatText(float v) {
    // Seven significant digits show a float as it was typed: 0.1f gives "0.1", not the longer
    // expansion of its double value.
    return QString::number(double(v), 'g', 7);
}

} // namespace

frmTavoOptions::frmTavoOptions(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      s_(state) {
    setObjectName(QStringLiteral("frmTavoOptions"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(QStringLiteral("Tavo Ruroderu  *** Tavo Options ***"));
    // Each close() below therefore destroys the dialog, and nothing may touch it after close
    // returns.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    chkBond = new QCheckBox(QStringLiteral("Bond "), this);
    chkBond->setObjectName(QStringLiteral("chkBond"));
    grid->addWidget(chkBond, 0, 0, 1, 4);
    chkSkipCurTavo = new QCheckBox(QStringLiteral("Skip Cur Tavo Graph"), this);
    chkSkipCurTavo->setObjectName(QStringLiteral("chkSkipCurTavo"));
    chkSkipCurTavo->setEnabled(false);
    // It is never added to the grid.
    chkSkipCurTavo->hide();

    const QString pm = QString(QChar(0x00B1)); // plus-minus sign
    struct Row {
        QLineEdit** box;
        const char* name;
        QString before;
        QString sign;
        QString after;
    };
    const Row rows[] = {
        {&txtTimeBeforePT,
         "txtTimeBeforePT",
         QStringLiteral("Tavo Start Temp >"),
         {},
         QStringLiteral("'C")},
        {&txtTimeAfterPT,
         "txtTimeAfterPT",
         QStringLiteral("Tavo End Temp <"),
         {},
         QStringLiteral("'C")},
        {&txtTolBeforePT, "txtTolBeforePT", QStringLiteral("High-Low Limit   ~ (P.T -5 sec) "), pm,
         QStringLiteral("'C")},
        {&txtTolAfterPT, "txtTolAfterPT", QStringLiteral("High-Low Limit  (P.T+5 sec) ~"), pm,
         QStringLiteral("'C")},
        {&txtTolPT, "txtTolPT",
         QStringLiteral("           High-Low Limit       -5 ~ P.T ~ +5 sec "), pm,
         QStringLiteral("'C")},
        {&txtXvLimit, "txtXvLimit", QStringLiteral("X-v Limit <"), {}, {}},
        {&txtZvLimit, "txtZvLimit", QStringLiteral("Z-v Limit <"), {}, {}},
    };
    // Row 0 holds chkBond; each entry of rows takes the next grid row, in columns label, sign, box
    // and unit.
    int r = 1;
    for (const Row& row : rows) {
        auto* l = new QLabel(row.before, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, r, 0);
        grid->addWidget(new QLabel(row.sign, this), r, 1);
        *row.box = new QLineEdit(this);
        (*row.box)->setObjectName(QString::fromLatin1(row.name));
        (*row.box)->setFixedWidth(80);
        grid->addWidget(*row.box, r, 2);
        grid->addWidget(new QLabel(row.after, this), r, 3);
        ++r;
    }
    // Beside each vibration limit, as it is typed, the first raw value judged NG: the limit is on
    // a scale of its own, not the g of the X-v and Z-v maxima.
    for (auto [box, note] :
         {std::pair{txtXvLimit, &lblXvLimitNote}, {txtZvLimit, &lblZvLimitNote}}) {
        // The note is the column-3 label that the row loop made, with an empty unit text, for each
        // limit row; it is found again through the box's grid row.
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rows, &columns);
        *note = qobject_cast<QLabel*>(grid->itemAtPosition(row, 3)->widget());
        (*note)->setToolTip(tavo::VibrationLimitRule());
        QLabel* l = *note;
        // The label is the connection's context, so the lambda stops once the label is destroyed;
        // text that does not parse clears the note.
        connect(box, &QLineEdit::textChanged, l, [l](const QString& text) {
            const auto v = typedNumber(text);
            l->setText(v ? tavo::VibrationLimitNote(*v) : QString());
        });
    }
    auto* buttons = new QHBoxLayout;
    sscmdEnter = new QPushButton(QStringLiteral("OK"), this);
    sscmdEnter->setObjectName(QStringLiteral("sscmdEnter"));
    sscmdExit = new QPushButton(QStringLiteral("Close"), this);
    sscmdExit->setObjectName(QStringLiteral("sscmdExit"));
    buttons->addStretch();
    buttons->addWidget(sscmdEnter);
    buttons->addWidget(sscmdExit);
    grid->addLayout(buttons, r, 0, 1, 4);
    connect(sscmdEnter, &QPushButton::clicked, this, &frmTavoOptions::sscmdEnter_Click);
    connect(sscmdExit, &QPushButton::clicked, this, &frmTavoOptions::sscmdExit_Click);
    // Called after the note connections, so the setText calls in Form_Load fill both notes as the
    // dialog opens.
    Form_Load();
}

void frmTavoOptions::Form_Load() {
    const OptionsRecord& o = s_.Options;
    txtTimeBeforePT->setText(QString::number(o.TavoStartTemp));
    txtTimeAfterPT->setText(QString::number(o.TavoEndTemp));
    txtTolBeforePT->setText(QString::number(o.TolBeforePT));
    txtTolAfterPT->setText(QString::number(o.TolAfterPT));
    txtTolPT->setText(QString::number(o.TolPT));
    txtXvLimit->setText(floatText(o.XvLimit));
    txtZvLimit->setText(floatText(o.ZvLimit));
    // Any nonzero BondMode ticks the box; OK stores -1 or 0.
    chkBond->setChecked(o.BondMode != 0);
    // Sizing first makes width() and height() final before centring: a 400-pixel-wide dialog on a
    // 1920-pixel screen lands at x = 760.
    adjustSize();
    if (const QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect a = scr->geometry();
        move(a.x() + (a.width() - width()) / 2, a.y() + (a.height() - height()) / 2);
    }
}

void frmTavoOptions::sscmdEnter_Click() {
    // Every box is checked before anything is stored, so a refused entry leaves the record as
    // it was. The message names the box and what it takes.
    const QString wholeRule = QStringLiteral("a whole number from -32768 to 32767 'C");
    struct Whole {
        QLineEdit* box;
        const char* name;
    };
    const Whole whole[] = {{txtTimeBeforePT, "Tavo Start Temp"},
                           {txtTimeAfterPT, "Tavo End Temp"},
                           {txtTolBeforePT, "High-Low Limit ~ (P.T -5 sec)"},
                           {txtTolAfterPT, "High-Low Limit (P.T+5 sec) ~"},
                           {txtTolPT, "High-Low Limit -5 ~ P.T ~ +5 sec"}};
    int16_t values[5] = {};
    std::optional<float> limits[2];
    QLineEdit* bad = nullptr;
    QString why;
    // The loop stops at the first refused box, so only that box is named and focused, and the
    // limit loop below then does not run.
    for (int i = 0; i < 5 && !bad; ++i) {
        const auto v = typedNumber(whole[i].box->text());
        // Only a value that num::toInt16 converts is stored; text that is no number gives the same
        // message.
        const auto stored = v ? num::toInt16(*v) : std::nullopt;
        if (!stored) {
            bad = whole[i].box;
            why = QString::fromLatin1(whole[i].name) + QStringLiteral(": ") + wholeRule;
        } else {
            values[i] = *stored;
        }
    }
    // A vibration limit is the largest acceleration allowed: below 0 every run would fail it. It
    // is kept in a float, up to the largest one as the box shows a limit.
    const QString largest = floatText(std::numeric_limits<float>::max());
    struct Limit {
        QLineEdit* box;
        const char* name;
    };
    const Limit real[] = {{txtXvLimit, "X-v Limit"}, {txtZvLimit, "Z-v Limit"}};
    for (int i = 0; i < 2 && !bad; ++i) {
        const auto v = typedNumber(real[i].box->text());
        if (!v || *v < 0 || *v > largest.toDouble()) {
            bad = real[i].box;
            why = QString::fromLatin1(real[i].name) + QStringLiteral(": a number from 0 to ") +
                  largest;
        } else {
            limits[i] = float(*v);
        }
    }
    if (bad) {
        if (s_.Dialogs)
            s_.Dialogs->msgBox(QStringLiteral("Input Value is not valid !\n") + why,
                               dlg::Buttons::Ok, dlg::Icon::Critical,
                               QStringLiteral("Alarm Message"), this);
        // Focus and selection move to the refused box even when no dialog service is set and no
        // message appears.
        bad->setFocus();
        bad->selectAll();
        return;
    }

    OptionsRecord& o = s_.Options;
    // The sets of steps 1 to 3 are cut by the temperatures and the peak-time method.
    const bool otherCut = o.TavoStartTemp != values[0] || o.TavoEndTemp != values[1] ||
                          (o.BondMode != 0) != chkBond->isChecked();
    o.TavoStartTemp = values[0];
    o.TavoEndTemp = values[1];
    o.TolBeforePT = values[2];
    o.TolAfterPT = values[3];
    o.TolPT = values[4];
    o.XvLimit = *limits[0];
    o.ZvLimit = *limits[1];
    o.BondMode = chkBond->isChecked() ? -1 : 0;

    QString error;
    // A failed write returns before the labels and hooks and keeps the dialog open; the record
    // already holds the new values.
    if (!WriteSettingsFile(s_, &error)) {
        if (s_.Dialogs)
            s_.Dialogs->msgBox(files::writeFailureText(SettingsFilePath(s_), error),
                               dlg::Buttons::Ok, dlg::Icon::Critical, QStringLiteral("File Save"),
                               this);
        return;
    }
    TavoLabels& L = s_.Tavo.Labels;
    const auto limitsOf = [&L] {
        return QStringList{L.lblTolBeforePT, L.lblTolPT, L.lblTolAfterPT, L.lblXvLimit,
                           L.lblZvLimit};
    };
    // The texts are compared as shown, so retyping 1.50 for a limit shown as 1.5 counts as no
    // change.
    const QStringList before = limitsOf();
    L.lblTolBeforePT = QString::number(o.TolBeforePT);
    L.lblTolAfterPT = QString::number(o.TolAfterPT);
    L.lblTolPT = QString::number(o.TolPT);
    L.lblXvLimit = floatText(o.XvLimit);
    L.lblZvLimit = floatText(o.ZvLimit);
    // What the panel shows as judged is judged against the limits it shows, on sets cut as the
    // options shown cut them.
    if (limitsOf() != before || otherCut) {
        tavo::TavoLimitsChanged(s_);
        if (limitsChanged)
            limitsChanged();
    } else if (s_.Tavo.Hooks.labelsChanged) {
        s_.Tavo.Hooks.labelsChanged();
    }
    close();
}

void frmTavoOptions::sscmdExit_Click() {
    // Closes without storing: edits not confirmed with OK go with the dialog.
    close();
}
