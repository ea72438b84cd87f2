/*
 * Builds the serial port chooser: sixteen radio buttons COM1..COM16, each beside the device path
 * that number resolves to, in two columns of eight. Form_Activate checks the stored port and
 * clears the wait cursor; it runs at the end of construction and again on every show. OK stores
 * the checked index in Options.CommPortIdx and accepts; Close rejects without touching the state.
 */
#include "device/ui/frmRS232.h"

#include "device/ui/serial_port.h"
#include "model/app_state.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

frmRS232::frmRS232(AppState& state, QWidget* parent) : QDialog(parent), s_(state) {
    // The wait cursor covers the sixteen port resolutions below, each of which may list the
    // system's serial ports.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(QStringLiteral("frmRS232"));
    EnterPressesNoDefaultButton(*this);
    setWindowTitle(QStringLiteral("Tavo Ruroderu    *** Serial Port ***"));
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < 16; ++k) {
        optPort[size_t(k)] = new QRadioButton(QStringLiteral("COM%1").arg(k + 1), this);
        optPort[size_t(k)]->setObjectName(QStringLiteral("optPort%1").arg(k));
        const QString device = ResolvePortDevice(s_.ProgramDir, k + 1);
        lblDevice[size_t(k)] = new QLabel(device, this);
        // Eight rows per pair of columns: COM11 (k = 10) goes to row 2, columns 2 and 3.
        const int row = k % 8, col = (k / 8) * 2;
        grid->addWidget(optPort[size_t(k)], row, col);
        grid->addWidget(lblDevice[size_t(k)], row, col + 1);
    }
    sscmdOK = new QPushButton(QStringLiteral("OK"), this);
    SScmdExit = new QPushButton(QStringLiteral("Close"), this);
    grid->addWidget(sscmdOK, 8, 0, 1, 2);
    grid->addWidget(SScmdExit, 8, 2, 1, 2);
    connect(sscmdOK, &QPushButton::clicked, this, &frmRS232::sscmdOK_Click);
    connect(SScmdExit, &QPushButton::clicked, this, &frmRS232::SScmdExit_Click);
    adjustSize();
    FitCaption(*this);
    if (QScreen* sc = QApplication::primaryScreen()) {
        const QRect r = sc->availableGeometry();
        move((r.width() - width()) / 2, (r.height() - height()) / 2);
    }
    Form_Activate();
}

void frmRS232::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

void frmRS232::Form_Activate() {
    const int idx = s_.Options.CommPortIdx;
    if (idx >= 0 && idx < 16)
        optPort[size_t(idx)]->setChecked(true);
    // Pops every override cursor, so a second Form_Activate (construction, then show) finds
    // nothing left to restore.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmRS232::sscmdOK_Click() {
    for (int k = 0; k < 16; ++k)
        if (optPort[size_t(k)]->isChecked()) {
            // The buttons share one parent and so exclude each other; with none checked the stored
            // index is kept.
            s_.Options.CommPortIdx = int16_t(k);
            break;
        }
    accept();
}

void frmRS232::SScmdExit_Click() {
    reject();
}
