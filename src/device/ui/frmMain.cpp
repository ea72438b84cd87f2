/*
 * Builds the factory-information main window: menus, a toolbar, and read-only fields for the
 * supply information, the checker options, ten channel boxes and 24 oven zones. The widgets mirror
 * s_.Device.Factory. The constructor calls FactoryWindowFields and then ShowFields, and ShowFields
 * copies every field onto its widget. It runs again through the FactoryViewRefresh hook and
 * whenever the window is activated after the fields are loaded. Menu entries and toolbar keys lead
 * to the same handlers, and windows opened from here belong to owner(). Closing calls
 * FactoryWindowClosed and drops the hook; closed_ then keeps the destructor from clearing a hook
 * that a newer window may have installed.
 */
#include "device/ui/frmMain.h"

#include "device/factory_fields.h"
#include "device/qpd_file_commands.h"
#include "device/ui/frmCalib.h"
#include "device/ui/frmChecker.h"
#include "device/ui/frmRS232.h"
#include "device/ui/operation_window.h"
#include "model/app_state.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "platform/ui/window_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

namespace {
// Makes the white, sunken value panel used for every field. The given horizontal alignment is
// combined with vertical centring, and the 20-pixel minimum height keeps an empty field from
// collapsing.
QLabel* valueField(QWidget* parent, const char* name, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    l->setPalette(pal);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setMinimumHeight(20);
    return l;
}
} // namespace

frmMain::frmMain(AppState& state, QWidget* parent)
    : QMainWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint),
      s_(state) {
    setObjectName(QStringLiteral("frmMain"));
    EnterPressesNoDefaultButton(*this);
    EscapeClosesIt(*this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tavo Ruroderu") + QString(22, u' ') +
                   QStringLiteral("*** Factory Informations  ***"));
    // The timer repeats, but its handler stops it on the first timeout and sets ReplyTimedOut.
    // Each start therefore gives at most one timeout, one second later.
    Timer1.setInterval(1000);
    Timer1.setSingleShot(false);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        s_.Device.ReplyTimedOut = true;
    });
    // The menus, the toolbar and the fields must all exist before ShowFields below writes to the
    // field widgets.
    buildMenus();
    buildToolbar();
    buildFields();

    // The load step runs when the window comes into being; fields that another window wrote
    // while this one existed hidden are shown as written.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The size is given in twips and turned into pixels, and the window is then centred in the
    // available area of the primary screen.
    resize(twips::px(11400), twips::px(9225));
    if (QScreen* sc = QApplication::primaryScreen()) {
        const QRect g = sc->availableGeometry();
        move(g.x() + (g.width() - width()) / 2, g.y() + (g.height() - height()) / 2);
    }
    FactoryWindowFields(s_);
    ShowFields();
    // The hook captures this. It has to be cleared before the window is destroyed, which
    // closeEvent and the destructor do.
    s_.Device.FactoryViewRefresh = [this] { ShowFields(); };
}

frmMain::~frmMain() {
    // A window closed earlier has let go already; a newer one may hold the refresh by now.
    if (!closed_)
        s_.Device.FactoryViewRefresh = nullptr;
}

void frmMain::buildMenus() {
    // The helper stores each new action into its member through the reference, names it, and
    // connects triggered to a handler that takes no arguments. Qt drops the checked flag the
    // signal carries.
    auto add = [this](QMenu* menu, QAction*& act, const char* name, const QString& text,
                      void (frmMain::*handler)()) {
        act = menu->addAction(text);
        act->setObjectName(QString::fromLatin1(name));
        connect(act, &QAction::triggered, this, handler);
    };
    QMenu* user = menuBar()->addMenu(QStringLiteral("User-Options"));
    add(user, mnuOptionsInform, "mnuOptionsInform", QStringLiteral("Product Informations"),
        &frmMain::mnuOptionsInform_Click);
    add(user, mnuExit, "mnuExit", QStringLiteral("Exit"), &frmMain::CloseFactoryWindow);
    QMenu* system = menuBar()->addMenu(QStringLiteral("System-Options"));
    add(system, mnuOptionsChecker, "mnuOptionsChecker", QStringLiteral("Program Checker"),
        &frmMain::mnuOptionsChecker_Click);
    add(system, mnuOptionsCalib, "mnuOptionsCalib", QStringLiteral("Calibration Setting"),
        &frmMain::mnuOptionsCalib_Click);
    // Calibration is a service task: the entry stays greyed.
    mnuOptionsCalib->setEnabled(false);
    QMenu* config = menuBar()->addMenu(QStringLiteral("Configurations"));
    add(config, mnuConfigRS232, "mnuConfigRS232", QStringLiteral("Serial Port"),
        &frmMain::mnuConfigRS232_Click);
}

// Four keys are created here. Each action captures its key by value and passes it to
// Toolbar1_ButtonClick, which matches keys exactly, so a key added here needs a matching branch
// there.
void frmMain::buildToolbar() {
    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    struct Button {
        const char* key;
        const char* tip;
        QStyle::StandardPixmap picture;
    };
    const Button buttons[] = {
        {"btnProductInform", "Product Informations", QStyle::SP_FileDialogDetailedView},
        {"btnProgChecker", "Program Checker", QStyle::SP_ComputerIcon},
        {"btnConfig", "Serial Port", QStyle::SP_DriveNetIcon},
        {"btnExit", "Exit", QStyle::SP_DialogCloseButton},
    };
    for (const Button& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* a =
            Toolbar1->addAction(style()->standardIcon(b.picture), QString::fromLatin1(b.tip));
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(b.tip));
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

void frmMain::buildFields() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* top = new QGridLayout(central);

    auto* supply = new QGroupBox(QStringLiteral("Supply Informations"), central);
    auto* sg = new QGridLayout(supply);
    struct Row {
        const char* caption;
        QLabel** field;
        const char* name;
        const char* unit;
    };
    const Row rows[] = {
        {"Customer Name", &lblCustomer, "lblCustomer", nullptr},
        {"Job No.", &lblJobNo, "lblJobNo", nullptr},
        {"Batch No.", &lblBatchNo, "lblBatchNo", nullptr},
        {"Solder Type", &lblSolderType, "lblSolderType", nullptr},
        {"Machine No.", &lblMachineNo, "lblMachineNo", nullptr},
        {"Line Speed", &lblLineSpeed, "lblLineSpeed", "cm/min"},
        {"Line Length", &lblLineLength, "lblLineLength", "mm"},
    };
    int r = 0;
    // A row with a unit puts the field in column 1 and the unit in column 2. A row without one
    // lets the field span columns 1..3. Columns 1 and 3 stretch, so fields of either kind widen
    // with the window.
    for (const Row& row : rows) {
        sg->addWidget(new QLabel(QString::fromLatin1(row.caption), supply), r, 0);
        *row.field = valueField(supply, row.name, Qt::AlignLeft);
        if (row.unit) {
            sg->addWidget(*row.field, r, 1);
            sg->addWidget(new QLabel(QString::fromLatin1(row.unit), supply), r, 2);
        } else {
            sg->addWidget(*row.field, r, 1, 1, 3);
        }
        ++r;
    }
    // The heading takes row 7 and leaves r at 8 for the text box below it.
    sg->addWidget(new QLabel(QStringLiteral("Additional Informations"), supply), r++, 0, 1, 4);
    txtAddInform = new QPlainTextEdit(supply);
    txtAddInform->setObjectName(QStringLiteral("txtAddInform"));
    txtAddInform->setReadOnly(true);
    txtAddInform->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAddInform->setMaximumHeight(70);
    sg->addWidget(txtAddInform, r, 0, 1, 4);
    sg->setColumnStretch(1, 1);
    sg->setColumnStretch(3, 1);
    top->addWidget(supply, 0, 0);

    auto* options = new QGroupBox(QStringLiteral("Checker Options"), central);
    auto* og = new QGridLayout(options);
    og->addWidget(new QLabel(QStringLiteral("Sampling Time"), options), 0, 0);
    lblSampleTime = valueField(options, "lblSampleTime", Qt::AlignHCenter);
    og->addWidget(lblSampleTime, 0, 1, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("Total Samples"), options), 1, 0);
    lblTotalSamples = valueField(options, "lblTotalSamples", Qt::AlignHCenter);
    og->addWidget(lblTotalSamples, 1, 1, 1, 2);
    auto* channels = new QGroupBox(QStringLiteral("Connected Channels"), options);
    auto* cg = new QGridLayout(channels);
    const char* const captions[10] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "X-v", "Z-v"};
    for (int k = 0; k < 10; ++k) {
        auto* b = new QCheckBox(QString::fromLatin1(captions[k]), channels);
        b->setObjectName(QStringLiteral("sschkChannel%1").arg(k));
        // The boxes only show what the checker records; the user changes nothing here.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
        sschkChannel[size_t(k)] = b;
        cg->addWidget(b, k / 5, k % 5);
    }
    og->addWidget(channels, 2, 0, 1, 3);
    og->setRowStretch(3, 1);
    top->addWidget(options, 0, 1);

    // Frame f holds zones f * 12 + 1 to f * 12 + 12. For example, f = 1 and j = 3 give z = 15,
    // captioned "Z16". The frames take rows 1 and 2 across both columns.
    for (int f = 0; f < 2; ++f) {
        auto* frame = new QGroupBox(f == 0 ? QStringLiteral("Zone Setting Temperature(Z1-Z12)")
                                           : QStringLiteral("Zone Setting Temperature(Z13-Z24)"),
                                    central);
        auto* zg = new QGridLayout(frame);
        zg->setHorizontalSpacing(3);
        const char* rowNames[3] = {"TOP", "BOT", "Length"};
        for (int i = 0; i < 3; ++i)
            zg->addWidget(new QLabel(QString::fromLatin1(rowNames[i]), frame), i + 1, 0);
        for (int j = 0; j < 12; ++j) {
            const size_t z = size_t(f * 12 + j);
            lblSensor[z] = new QLabel(QStringLiteral("Z%1").arg(z + 1), frame);
            lblSensor[z]->setAlignment(Qt::AlignCenter);
            zg->addWidget(lblSensor[z], 0, j + 1);
            // valueField's shared name is replaced just below by a name carrying the zone index,
            // such as "lblUpper15".
            lblUpper[z] = valueField(frame, "lblUpper", Qt::AlignRight);
            lblLower[z] = valueField(frame, "lblLower", Qt::AlignRight);
            lblLength[z] = valueField(frame, "lblLength", Qt::AlignRight);
            lblUpper[z]->setObjectName(QStringLiteral("lblUpper%1").arg(z));
            lblLower[z]->setObjectName(QStringLiteral("lblLower%1").arg(z));
            lblLength[z]->setObjectName(QStringLiteral("lblLength%1").arg(z));
            zg->addWidget(lblUpper[z], 1, j + 1);
            zg->addWidget(lblLower[z], 2, j + 1);
            zg->addWidget(lblLength[z], 3, j + 1);
            zg->setColumnStretch(j + 1, 1);
        }
        top->addWidget(frame, f + 1, 0, 1, 2);
    }
}

void frmMain::ShowFields() {
    const FactoryFields& f = s_.Device.Factory;
    lblCustomer->setText(f.lblCustomer);
    lblJobNo->setText(f.lblJobNo);
    lblBatchNo->setText(f.lblBatchNo);
    lblSolderType->setText(f.lblSolderType);
    lblMachineNo->setText(f.lblMachineNo);
    lblLineSpeed->setText(f.lblLineSpeed);
    lblLineLength->setText(f.lblLineLength);
    // The text is replaced only when it differs, because setPlainText resets the cursor and the
    // scroll position on every refresh.
    if (txtAddInform->toPlainText() != f.txtAddInform)
        txtAddInform->setPlainText(f.txtAddInform);
    lblSampleTime->setText(f.lblSampleTime);
    lblTotalSamples->setText(f.lblTotalSamples);
    for (size_t k = 0; k < 10; ++k)
        sschkChannel[k]->setChecked(f.sschkChannel[k]);
    for (size_t z = 0; z < 24; ++z) {
        lblUpper[z]->setText(f.lblUpper[z]);
        lblLower[z]->setText(f.lblLower[z]);
        lblLength[z]->setText(f.lblLength[z]);
        // The zone heads stay; the values of zones beyond the count are hidden.
        for (QLabel* l : {lblUpper[z], lblLower[z], lblLength[z]})
            l->setVisible(f.zoneValueVisible[z]);
    }
}

void frmMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // This pops the wait cursor the constructor pushed, along with any other override cursor still
    // on the stack.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmMain::changeEvent(QEvent* e) {
    // Fields written while the window was in the background show when it comes forward.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && s_.Device.Factory.Loaded)
        ShowFields();
    QMainWindow::changeEvent(e);
}

QWidget* frmMain::owner() const {
    // The window's own parent owns the windows opened from here. Without a parent, this window
    // owns them.
    return parentWidget() ? parentWidget() : const_cast<frmMain*>(this);
}

void frmMain::refuseKey(const QString& what) {
    s_.Dialogs->msgBox(what + QStringLiteral(" is not available in this version !"),
                       dlg::Buttons::Ok, dlg::Icon::Exclamation, QStringLiteral("Alarm Message"),
                       this);
}

// A hook that is not set makes its key show the "not available" message instead. btnOpen, btnSave
// and btnSaveAs run the QPD file commands, but this toolbar never creates those keys, so only a
// direct call reaches them.
void frmMain::Toolbar1_ButtonClick(const QString& key) {
    const FactoryWindowHooks& h = s_.Device.FactoryHooks;
    if (key == QLatin1String("btnOpen")) {
        qpd::OpenQpdDataFile(s_, this);
    } else if (key == QLatin1String("btnSave")) {
        qpd::SaveQpdDataFile(s_, this);
    } else if (key == QLatin1String("btnSaveAs")) {
        qpd::SaveQpdDataFileAs(s_, this);
    } else if (key == QLatin1String("btnExcelConv")) {
        if (h.showExcelConvert)
            h.showExcelConvert(this);
        else
            refuseKey(QStringLiteral("Convert to Excel Data"));
    } else if (key == QLatin1String("btnExit")) {
        CloseFactoryWindow();
    } else if (key == QLatin1String("btnProductInform")) {
        mnuOptionsInform_Click();
    } else if (key == QLatin1String("btnProgChecker")) {
        mnuOptionsChecker_Click();
    } else if (key == QLatin1String("btnConfig")) {
        mnuConfigRS232_Click();
    } else if (key == QLatin1String("btnSpec")) {
        if (h.showPwiOptions)
            h.showPwiOptions(this);
        else
            refuseKey(QStringLiteral("PWI Options"));
    } else if (key == QLatin1String("btnTavo")) {
        if (h.showTavoOptions)
            h.showTavoOptions(this);
        else
            refuseKey(QStringLiteral("Tavo Options"));
    }
}

void frmMain::mnuOptionsInform_Click() {
    if (s_.Device.FactoryHooks.showProductInform)
        s_.Device.FactoryHooks.showProductInform(this);
    else
        refuseKey(QStringLiteral("Product Informations"));
}

void frmMain::mnuOptionsChecker_Click() {
    // The checker window belongs to owner() and stays on screen with this window, passed as the
    // opener.
    ShowProgramChecker(s_, owner(), this);
}

void frmMain::mnuOptionsCalib_Click() {
    ShowCalibration(s_, owner(), this);
}

void frmMain::mnuConfigRS232_Click() {
    // WA_DeleteOnClose is set on whichever window ShowOwnedWindow returns, whether it is new or
    // already open.
    ShowOwnedWindow<frmRS232>(s_, owner(), this)->setAttribute(Qt::WA_DeleteOnClose);
}

void frmMain::CloseFactoryWindow() {
    close();
}

void frmMain::closeEvent(QCloseEvent* e) {
    // Closing discards the window with its fields; nothing is stored.
    FactoryWindowClosed(s_);
    s_.Device.FactoryViewRefresh = nullptr;
    closed_ = true;
    QMainWindow::closeEvent(e);
}

frmMain* ShowFactoryWindow(AppState& s, QWidget* owner) {
    // No opener is passed here, unlike the windows this one opens.
    return ShowOwnedWindow<frmMain>(s, owner);
}
