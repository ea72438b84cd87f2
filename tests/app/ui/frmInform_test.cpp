#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/frmGraph.h"
#include "app/ui/frmInform.h"
#include "device/factory_fields.h"
#include "device/ui/frmMain.h"
#include "support/full_disk.h"
#include "support/other_writer.h"
#include "support/test_state.h"
#include "tavo/ui/frmTavoOptions.h"
#include "tavo/ui/simulation_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <gtest/gtest.h>
#include <optional>

namespace {
struct Fixture {
    TestState t;
    std::unique_ptr<frmGraph> g;
    Fixture(std::function<void(OptionsRecord&)> edit = {}) {
        OptionsRecord o;
        o.LineSpeed = 80;
        o.ZoneCountMinus1 = 3; // four zones
        o.LineLength = 1200;
        o.Customer = QStringLiteral("ACME");
        for (int z = 1; z <= 24; ++z) {
            o.ZoneLowerTemp[z] = float(100 + z);
            o.ZoneUpperTemp[z] = float(200 + z);
            o.ZoneLength[z] = 300;
            o.FanTop[z] = int16_t(10 + z);
            o.FanBottom[z] = int16_t(20 + z);
        }
        o.StartMeasAirTempX10 = 455;
        if (edit)
            edit(o);
        t.writeFile("options.cfg", encodeOptions(o));
        g = std::make_unique<frmGraph>(t.s());
        g->Timer1.stop();
        g->Timer2_Timer();
        // The tick took the (blank) slot-1 header over; put the file's settings back.
        ReadSettingsFile(t.s());
        g->txtStartTemp->setText("15");
    }
    AppState& s() { return t.s(); }
    OptionsRecord stored() {
        OptionsRecord o;
        const QByteArray data = t.readFile("options.cfg");
        if (data.size() == OptionsRecord::RecordSize)
            decodeOptions({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())},
                          o);
        return o;
    }
};
// A run of 300 samples, solder SAC387, measured on an oven of `zones` zones of `zoneMm` mm at
// `speed` cm/min; its path in the program folder.
QString writeRunOnOven(Fixture& f, const QString& name, int speed, int zones, int zoneMm) {
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.fillSamples(SampleNone);
        for (int i = 1; i <= 300; ++i)
            r.Samples[i] = int16_t(250 + i);
        r.SampleTimeIdx = 3;
        r.SampleCountIdx = 4;
        r.ChannelMask = QStringLiteral("11111111");
        r.SolderType = QStringLiteral("SAC387");
        r.LineSpeed = int16_t(speed);
        r.LineLength = int16_t(zones * zoneMm);
        r.ZoneCountMinus1 = int16_t(zones - 1);
        for (int z = 1; z <= zones; ++z)
            r.ZoneLength[z] = int16_t(zoneMm);
    }
    const QString path = f.t.path(name);
    EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    return path;
}
} // namespace

TEST(ProductDialog, OpensWithTheSettings) {
    Fixture f;
    frmInform* d = f.g->ShowProductInform();
    EXPECT_EQ(d->txtCustomer->text(), "ACME");
    EXPECT_EQ(d->txtLineSpeed->text(), "80");
    EXPECT_EQ(d->cboZoneNo->currentIndex(), 3);
    EXPECT_EQ(d->txtUpper[3]->text(), "204");
    EXPECT_FALSE(d->txtUpper[3]->isHidden());
    EXPECT_TRUE(d->txtUpper[4]->isHidden());
    EXPECT_FALSE(d->lblZone[23]->isHidden());
    EXPECT_EQ(d->txtStartMeasAirTemp->text(), "45.5");
    EXPECT_EQ(d->cboFanKind->currentText(), "Hz");
    EXPECT_EQ(f.g->ShowProductInform(), d); // a second opening brings the same window forward
}

TEST(ProductDialog, OkStoresEverywhereAndCloses) {
    Fixture f;
    frmInform* d = f.g->ShowProductInform();
    const QString recipeZone1 = "x";
    f.g->ssframeSimulation->txtTopSZ[16]->setText(
        recipeZone1); // the recipe's zone 1 in the Simulation panel
    d->txtCustomer->setText("Widget Co");
    d->txtLineSpeed->setText("250");
    d->txtUpper[0]->setText("245.5");
    d->txtLength[1]->setText("450");
    d->txtTopFan[2]->setText("33");
    d->txtAddInform->setPlainText(QString(200, u'a'));
    f.g->txtStartTemp->setText("23.25");
    EXPECT_TRUE(d->sscmdEnter_Click());
    EXPECT_TRUE(f.t.dialogs->messages().empty());

    const OptionsRecord o = f.stored();
    EXPECT_EQ(o.Customer.trimmed(), "Widget Co");
    EXPECT_EQ(o.LineSpeed, 200);
    EXPECT_EQ(o.ZoneUpperTemp[1], 246.0f);
    EXPECT_EQ(o.ZoneLength[2], 450);
    EXPECT_EQ(o.LineLength, 300 + 450 + 300 + 300);
    EXPECT_EQ(o.FanTop[3], 33);
    EXPECT_EQ(o.StartTempX10, 232);
    EXPECT_EQ(o.AddInform.text(), QString(170, u'a'));
    const ChannelRecord& h = f.s().Store.at(1, 1);
    EXPECT_EQ(h.Customer.trimmed(), "Widget Co");
    EXPECT_EQ(h.LineSpeed, 200);
    EXPECT_EQ(h.ZoneUpperTemp[1], 246.0f);
    EXPECT_EQ(h.ZoneCountMinus1, 3);
    EXPECT_EQ(h.FanTop[3], 13); // the header keeps its fan values
    // The recipe's fans follow; its set-point boxes are the Simulation panel's and stay as they
    // were.
    EXPECT_EQ(f.g->ssframeSimulation->txtFanTopSZ[2]->text(), "33");
    EXPECT_TRUE(f.g->ssframeSimulation->txtFanTopSZ[4]->text().isEmpty());
    EXPECT_EQ(f.g->ssframeSimulation->txtTopSZ[16]->text(), recipeZone1);
    EXPECT_TRUE(d->isHidden()); // closed
}

TEST(ProductDialog, LineSpeedEntries) {
    struct Case {
        const char* typed;
        std::optional<int16_t> stored; // none: refused by name, nothing stored
    };
    // A text without a number was once stored as 100 and then printed and simulated with.
    const Case cases[] = {{"0", 100},     {"", std::nullopt}, {"fast", std::nullopt},
                          {"150.5", 150}, {"151.5", 152},     {"250", 200}};
    for (const Case& c : cases) {
        Fixture f;
        frmInform* d = f.g->ShowProductInform();
        d->txtLineSpeed->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(d->sscmdEnter_Click(), c.stored.has_value()) << c.typed;
        EXPECT_EQ(f.stored().LineSpeed, c.stored.value_or(80)) << c.typed;
        if (!c.stored) {
            ASSERT_EQ(f.t.dialogs->messages().size(), 1u) << c.typed;
            EXPECT_EQ(f.t.dialogs->messages()[0].text, "Line Speed is not a number !");
            EXPECT_EQ(d->txtLineSpeed->selectedText(), d->txtLineSpeed->text()) << c.typed;
        }
    }
}

// A zone length beyond its field was once refused as "Line Length", a greyed box the user
// cannot type into: the refusal names the zone's box, says what it takes and selects it.
TEST(ProductDialog, ARefusalNamesTheBoxTypedIntoWithItsRange) {
    struct Case {
        const char* want;
        std::function<void(frmInform&)> type;
        std::function<QLineEdit*(frmInform&)> box;
    };
    const Case cases[] = {
        {"Length(mm) of Z2 is out of range !\nAllowed: 0 to 32767 mm",
         [](frmInform& d) { d.txtLength[1]->setText("99999"); },
         [](frmInform& d) { return d.txtLength[1]; }},
        {"Length(mm) of Z4 is out of range !\nAllowed: 0 to 167 mm\nThe zone lengths add up to "
         "the Line Length, which is at most 32767 mm.",
         [](frmInform& d) { d.txtLength[0]->setText("32000"); },
         [](frmInform& d) { return d.txtLength[3]; }},
        {"Bottom Fan of Z2 is out of range !\nAllowed: 0 to 32767 rpm",
         [](frmInform& d) {
             d.cboFanKind->setCurrentIndex(2);
             d.txtBottomFan[1]->setText("99999");
         },
         [](frmInform& d) { return d.txtBottomFan[1]; }},
        {"Start Measuring Air Temp is out of range !\nAllowed: -3276.8 to 3276.7 'C",
         [](frmInform& d) { d.txtStartMeasAirTemp->setText("3300"); },
         [](frmInform& d) { return d.txtStartMeasAirTemp; }},
    };
    for (const Case& c : cases) {
        Fixture f;
        frmInform* d = f.g->ShowProductInform();
        c.type(*d);
        EXPECT_FALSE(d->sscmdEnter_Click());
        const auto msgs = f.t.dialogs->messages();
        ASSERT_EQ(msgs.size(), 1u) << c.want;
        EXPECT_EQ(msgs[0].text, QString::fromLatin1(c.want));
        QLineEdit* box = c.box(*d);
        EXPECT_EQ(box->selectedText(), box->text()) << c.want;
    }
}

TEST(ProductDialog, RaisedZoneCountShowsTheStoredZonesInsteadOfStoringZeros) {
    Fixture f;
    frmInform* d = f.g->ShowProductInform();
    d->txtUpper[0]->setText("222");   // typed, not yet stored
    d->cboZoneNo->setCurrentIndex(5); // six zones, without "Auto"
    EXPECT_FALSE(d->txtUpper[5]->isHidden());
    EXPECT_EQ(d->txtUpper[5]->text(), "206");
    EXPECT_EQ(d->txtUpper[0]->text(), "222"); // columns already shown keep their entries
    ASSERT_TRUE(d->sscmdEnter_Click());
    const OptionsRecord o = f.stored();
    EXPECT_EQ(o.ZoneCountMinus1, 5);
    EXPECT_EQ(o.ZoneUpperTemp[6], 206.0f);
    EXPECT_EQ(o.ZoneLength[6], 300);
    EXPECT_EQ(o.FanBottom[5], 25);
    EXPECT_EQ(o.LineLength, 1800);
}

// Types into a fresh window with `type`, presses OK and expects one alarm, no stored change and the
// window still open; gives the alarm's text.
static QString okRefusesAndStoresNothing(const std::function<void(frmInform&, frmGraph&)>& type) {
    Fixture f;
    const QByteArray before = f.t.readFile("options.cfg");
    frmInform* d = f.g->ShowProductInform();
    d->txtCustomer->setText("Changed");
    type(*d, *f.g);
    EXPECT_FALSE(d->sscmdEnter_Click());
    const auto msgs = f.t.dialogs->messages();
    EXPECT_EQ(msgs.size(), 1u);
    if (msgs.empty())
        return {};
    EXPECT_EQ(msgs[0].title, "Alarm Message");
    EXPECT_EQ(f.t.readFile("options.cfg"), before);
    EXPECT_EQ(f.s().Options.Customer.trimmed(), "ACME");
    EXPECT_EQ(f.g->productInform(), d); // still open
    return msgs[0].text;
}

TEST(ProductDialog, OutOfRangeEntriesAreRefusedAndNothingIsStored) {
    struct Case {
        const char* name;
        std::function<void(frmInform&, frmGraph&)> type;
    };
    const Case cases[] = {
        {"zone length", [](frmInform& d, frmGraph&) { d.txtLength[2]->setText("40000"); }},
        {"length sum", [](frmInform& d, frmGraph&) { d.txtLength[0]->setText("32000"); }},
        {"fan", [](frmInform& d, frmGraph&) { d.txtBottomFan[1]->setText("99999"); }},
        {"uniform length", [](frmInform& d, frmGraph&) { d.txtZoneLength->setText("1e6"); }},
        {"air temperature",
         [](frmInform& d, frmGraph&) { d.txtStartMeasAirTemp->setText("3300"); }},
        {"start temperature", [](frmInform&, frmGraph& g) { g.txtStartTemp->setText("4000"); }},
        {"line speed", [](frmInform& d, frmGraph&) { d.txtLineSpeed->setText("-40000"); }},
        {"zone set temperature", [](frmInform& d, frmGraph&) { d.txtUpper[0]->setText("9999"); }},
    };
    for (const Case& c : cases) {
        const QString text = okRefusesAndStoresNothing(c.type);
        EXPECT_TRUE(text.contains(" is out of range !\nAllowed: "))
            << c.name << ": " << text.toStdString();
    }
}

// A box that holds no number was once stored as 0; each is refused by the name the window shows.
TEST(ProductDialog, ABoxWithoutANumberIsRefusedByNameAndNothingIsStored) {
    struct Case {
        const char* want;
        std::function<void(frmInform&, frmGraph&)> type;
    };
    const Case cases[] = {
        {"Start Temp is not a number !",
         [](frmInform&, frmGraph& g) { g.txtStartTemp->setText("abc"); }},
        {"Top('C) of Z2 is not a number !",
         [](frmInform& d, frmGraph&) { d.txtUpper[1]->setText("abc"); }},
        {"Bottom('C) of Z1 is not a number !",
         [](frmInform& d, frmGraph&) { d.txtLower[0]->setText("2x0"); }},
        {"Length(mm) of Z3 is not a number !",
         [](frmInform& d, frmGraph&) { d.txtLength[2]->setText(""); }},
        {"Top Fan of Z1 is not a number !",
         [](frmInform& d, frmGraph&) { d.txtTopFan[0]->setText("fast"); }},
        {"Bottom Fan of Z2 is not a number !",
         [](frmInform& d, frmGraph&) { d.txtBottomFan[1]->setText("-"); }},
        {"Start Measuring Air Temp is not a number !",
         [](frmInform& d, frmGraph&) { d.txtStartMeasAirTemp->setText("warm"); }},
        {"Start Measuring Internal Temp is not a number !",
         [](frmInform& d, frmGraph&) { d.txtStartMeasIntTemp->setText("abc"); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(okRefusesAndStoresNothing(c.type), c.want);
}

// A text with letters beyond one byte a character was once stored with "?" in their place, in
// options.cfg and in the data file: it is refused naming them, and nothing is stored.
TEST(ProductDialog, ATextTheRecordsCannotHoldIsRefusedAndNothingIsStored) {
    struct Case {
        const char* want;
        std::function<void(frmInform&, frmGraph&)> type;
    };
    const Case cases[] = {
        {"Customer Name cannot hold \"\u03a9\" (U+03A9) !",
         [](frmInform& d, frmGraph&) { d.txtCustomer->setText("\u03a9 Corp"); }},
        {"Additional Informations cannot hold \"\u2192\" (U+2192) !",
         [](frmInform& d, frmGraph&) { d.txtAddInform->setPlainText("oven 3 \u2192 4"); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(okRefusesAndStoresNothing(c.type).section(u'\n', 0, 0),
                  QString::fromUtf8(c.want));
}

TEST(ProductDialog, OkRewritesTheLoadedDataFileOrReportsItsFailure) {
    Fixture f;
    QDir(f.t.dir.path()).mkdir("runs");
    const QString path = f.t.path("runs/run.qpx");
    f.s().SlotFileName[1] = path;
    frmInform* d = f.g->ShowProductInform();
    d->txtJobNo->setText("J-42");
    ASSERT_TRUE(d->sscmdEnter_Click());
    auto set = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(path, *set).ok);
    EXPECT_EQ(set->Channels[1].JobNo.trimmed(), "J-42");
    EXPECT_EQ(QFileInfo(path).size(), 8 * 17012);

    QDir(f.t.path("runs")).removeRecursively();
    d = f.g->ShowProductInform();
    d->txtJobNo->setText("J-43");
    EXPECT_FALSE(d->sscmdEnter_Click());
    const auto msgs = f.t.dialogs->messages();
    ASSERT_EQ(msgs.size(), 1u);
    // The failed save names the file and the reason.
    EXPECT_EQ(msgs[0].text, "run.qpx could not be written: no such file or directory");
    EXPECT_EQ(msgs[0].title, "File Save");
    EXPECT_EQ(msgs[0].icon, dlg::Icon::Critical);
    EXPECT_EQ(f.stored().JobNo.trimmed(), "J-43"); // the settings file was written first
    EXPECT_EQ(f.g->productInform(), d);
}

// The dialog's rewrite of the data file keeps the records that slot 1 did not read from it.
TEST(ProductDialog, OkKeepsTheRecordsTheOpenDidNotRead) {
    Fixture f;
    const QString path = f.t.path("run.qpx");
    auto onDisk = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch)
        onDisk->Channels[ch].Samples[1] = int16_t(700 + ch);
    ASSERT_TRUE(WriteProfileDataFile(path, *onDisk, 8).ok);
    // Slot 1 holds the file's first six records, as an Open of six channels reads them.
    for (int ch = 1; ch <= 6; ++ch)
        f.s().Store.at(1, ch) = onDisk->Channels[ch];
    f.s().SlotFileName[1] = path;
    f.s().SlotFileRecords = 6;
    frmInform* d = f.g->ShowProductInform();
    d->txtJobNo->setText("J-44");
    ASSERT_TRUE(d->sscmdEnter_Click());
    auto set = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(path, *set).ok);
    EXPECT_EQ(set->Channels[1].JobNo.trimmed(), "J-44");
    EXPECT_EQ(set->Channels[7].Samples[1], 707);
    EXPECT_EQ(set->Channels[8].Samples[1], 708);
    EXPECT_TRUE(set->Channels[8].JobNo.trimmed().isEmpty());
}

TEST(ProductDialog, AutoButtonsAndTopToBottom) {
    Fixture f;
    frmInform* d = f.g->ShowProductInform();
    d->txtZoneLength->setText("250");
    d->cmdZoneLengthAuto_Click();
    EXPECT_EQ(f.s().Options.UniformZoneLength, 250);
    EXPECT_EQ(f.s().Options.LineLength, 1000);
    EXPECT_EQ(f.s().Options.ZoneLength[4], 250);
    EXPECT_EQ(f.s().Options.ZoneLength[5], 300);
    EXPECT_EQ(d->txtLineLength->text(), "1000");

    d->cboZoneNo->setCurrentIndex(1);
    d->txtLength[0]->setText("999"); // typed, replaced by the stored value
    d->cmdZoneNoAuto_Click();
    EXPECT_EQ(f.s().Options.ZoneCountMinus1, 1);
    EXPECT_EQ(d->txtLength[0]->text(), "250");
    EXPECT_EQ(f.s().Options.LineLength, 500);
    EXPECT_TRUE(d->txtLength[2]->isHidden());

    d->txtUpper[1]->setText("230");
    d->txtTopFan[1]->setText("7");
    d->Command1_Click();
    EXPECT_EQ(d->txtLower[1]->text(), "230");
    EXPECT_EQ(d->txtBottomFan[1]->text(), "7");
    EXPECT_EQ(f.s().Options.ZoneLowerTemp[2], 102.0f); // nothing stored yet
}

TEST(ProductDialog, FactoryFieldsAreReadAndWrittenWhenThatWindowExists) {
    Fixture f;
    FactoryFields& fields = FactoryWindowFields(f.s()); // the factory window exists, hidden
    fields.lblCustomer = "From Factory";
    fields.txtAddInform = "note";
    int refreshed = 0;
    f.s().Device.FactoryViewRefresh = [&refreshed] { ++refreshed; };
    frmInform* d = f.g->ShowProductInform();
    EXPECT_EQ(d->txtCustomer->text(), "From Factory");
    EXPECT_EQ(d->txtAddInform->toPlainText(), "note");
    d->txtUpper[0]->setText("245.5");
    ASSERT_TRUE(d->sscmdEnter_Click());
    EXPECT_EQ(fields.lblUpper[0], "246");
    EXPECT_EQ(fields.lblLineLength, "1200");
    EXPECT_TRUE(fields.zoneValueVisible[3]);
    EXPECT_FALSE(fields.zoneValueVisible[4]);
    EXPECT_GE(refreshed, 1); // a factory window on screen shows what was written
    f.s().Device.FactoryViewRefresh = nullptr;
}

TEST(ProductDialog, WithoutTheFactoryWindowStartsFromTheSettings) {
    Fixture f;
    FactoryWindowClosed(f.s());
    frmInform* d = f.g->ShowProductInform();
    EXPECT_EQ(d->txtCustomer->text(), "ACME");
    ASSERT_TRUE(d->sscmdEnter_Click());
    EXPECT_FALSE(f.s().Device.Factory.Loaded); // no hidden window is made by the dialog
}

TEST(ProductDialog, OkRefillsTheZoneGridAndLeavesTheLimitLines) {
    Fixture f;
    for (int i = 0; i < 16; ++i) {
        f.g->ssframePWI->txtTopSZ[size_t(i)]->setText("999");
        f.g->ssframePWI->txtBotSZ[size_t(i)]->setText("999");
    }
    f.s().Graph.ZoneLineTemp[1] = 150; // a zone-limit line on the graph
    frmInform* d = f.g->ShowProductInform();
    d->cboZoneNo->setCurrentIndex(1); // two zones
    d->txtUpper[1]->setText("230");
    ASSERT_TRUE(d->sscmdEnter_Click());
    EXPECT_EQ(f.g->ssframePWI->txtTopSZ[0]->text(), "201");
    EXPECT_EQ(f.g->ssframePWI->txtBotSZ[0]->text(), "101");
    EXPECT_EQ(f.g->ssframePWI->txtTopSZ[1]->text(), "230");
    for (int i = 2; i < 16; ++i) {
        EXPECT_TRUE(f.g->ssframePWI->txtTopSZ[size_t(i)]->text().isEmpty()) << i;
        EXPECT_TRUE(f.g->ssframePWI->txtBotSZ[size_t(i)]->text().isEmpty()) << i;
    }
    EXPECT_EQ(f.s().Graph.ZoneLineTemp[1], 150);
}

TEST(ProductDialog, ReachedFromTheGraphWindowsFactoryWindow) {
    Fixture f;
    ASSERT_TRUE(f.g->mnuFactory->isEnabled());
    QAction* key = f.g->Toolbar1->findChild<QAction*>("btnFactory");
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->isEnabled());
    f.g->Toolbar1_ButtonClick("btnFactory");
    auto windows = f.g->findChildren<frmMain*>();
    ASSERT_EQ(windows.size(), 1);
    frmMain* factory = windows[0];
    EXPECT_TRUE(factory->isVisible());
    EXPECT_EQ(factory->lblCustomer->text(), "ACME");
    f.g->mnuFactory->trigger(); // brings the same window forward
    EXPECT_EQ(f.g->findChildren<frmMain*>().size(), 1);

    factory->Toolbar1_ButtonClick("btnProductInform");
    frmInform* d = f.g->productInform();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    d->txtCustomer->setText("Zeta");
    ASSERT_TRUE(d->sscmdEnter_Click());
    EXPECT_EQ(factory->lblCustomer->text(), "Zeta"); // the factory window shows it at once

    // The factory window's "PWI Options" key reaches the specification editor.
    factory->Toolbar1_ButtonClick("btnSpec");
    EXPECT_TRUE(f.g->analysis->specEditor());
    EXPECT_TRUE(f.t.dialogs->asked().empty());

    // Its Excel key opens the conversion window, modal.
    factory->Toolbar1_ButtonClick("btnExcelConv");
    const auto asked = f.t.dialogs->asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, ScriptedDialogService::Kind::Modal);
    EXPECT_EQ(asked[0].windowName, "frmExcelConvert");

    // Its Tavo key opens the Tavo options, not modal.
    factory->Toolbar1_ButtonClick("btnTavo");
    ASSERT_EQ(f.g->findChildren<frmTavoOptions*>().size(), 1);
    EXPECT_TRUE(f.g->findChildren<frmTavoOptions*>()[0]->isVisible());
    EXPECT_EQ(f.t.dialogs->asked().size(), 1u);
}

// On a full disk "OK" once emptied options.cfg and closed as if it had saved.
TEST(ProductDialog, ASaveOnAFullDiskNamesTheFileAndKeepsTheOldOne) {
    Fixture f;
    const QByteArray before = f.t.readFile("options.cfg");
    frmInform* d = f.g->ShowProductInform();
    d->txtJobNo->setText("J-44");
    bool closed = true;
    {
        FileSizeLimit full(1000);
        closed = d->sscmdEnter_Click();
    }
    EXPECT_FALSE(closed);
    const auto msgs = f.t.dialogs->messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "options.cfg could not be written: file too large");
    EXPECT_EQ(msgs[0].title, "File Save");
    EXPECT_EQ(f.t.readFile("options.cfg"), before);
}

// The window is not modal: a File Open while it is up loads another run. Its "OK" then writes
// into the file it was opened for, whose name it shows, and leaves the run now loaded, its file
// and the settings that describe it as they are.
TEST(ProductDialog, OkWritesOnlyIntoTheFileItWasOpenedFor) {
    Fixture f;
    auto run = [&](const QString& name, const char* solder, int16_t sample) {
        auto set = std::make_unique<ProfileSet>();
        for (int ch = 1; ch <= 8; ++ch) {
            set->Channels[ch].fillSamples(SampleNone);
            set->Channels[ch].Samples[1] = int16_t(sample + ch);
            set->Channels[ch].SampleTimeIdx = 3;
            set->Channels[ch].ChannelMask = QStringLiteral("11111111");
            set->Channels[ch].LineSpeed = 90;
            set->Channels[ch].SolderType = QString::fromLatin1(solder);
        }
        const QString path = f.t.path(name);
        EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
        return path;
    };
    const QString first = run("FIRST_K42HXZ_PCB_200519_1000.qpx", "SAC305", 500);
    const QString other = run("OTHER_K42HXZ_PCB_200519_1100.qpx", "SAC387", 600);
    f.t.dialogs->answerFile(first);
    f.g->mnuFileOpen_Click();
    frmInform* d = f.g->ShowProductInform();
    EXPECT_EQ(d->txtSolderType->text(), "SAC305");
    EXPECT_TRUE(d->lblDataFile->text().contains(first)) << d->lblDataFile->text().toStdString();

    const QByteArray otherBefore = f.t.readFile("OTHER_K42HXZ_PCB_200519_1100.qpx");
    f.t.dialogs->answerFile(other);
    f.g->mnuFileOpen_Click();
    ASSERT_EQ(f.s().SlotFileName[1], other);
    d->txtJobNo->setText("J-7");
    d->txtStartMeasAirTemp->setText("33.5");
    ASSERT_TRUE(d->sscmdEnter_Click());
    EXPECT_TRUE(f.t.dialogs->messages().empty());

    // The run loaded now: its file, its header and the settings that describe it are its own.
    EXPECT_EQ(f.t.readFile("OTHER_K42HXZ_PCB_200519_1100.qpx"), otherBefore);
    EXPECT_EQ(f.s().Store.at(1, 1).SolderType.trimmed(), "SAC387");
    EXPECT_EQ(f.s().Store.at(1, 1).JobNo.trimmed(), "");
    EXPECT_EQ(f.s().Options.SolderType.trimmed(), "SAC387");
    EXPECT_EQ(f.stored().JobNo.trimmed(), "");
    // The values of the program itself are stored.
    EXPECT_EQ(f.stored().StartMeasAirTempX10, 335);
    // The file the window was opened for takes the entries, its samples as they were.
    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(first, *back).ok);
    EXPECT_EQ(back->Channels[1].JobNo.trimmed(), "J-7");
    EXPECT_EQ(back->Channels[1].SolderType.trimmed(), "SAC305");
    for (int ch = 1; ch <= 8; ++ch)
        EXPECT_EQ(back->Channels[ch].Samples[1], 500 + ch);
    EXPECT_EQ(QFileInfo(first).size(), 8 * 17012);
}

// The oven the window stores is the one the picture marks: its zone marks move to the zone ends
// of the lengths and the speed stored, on the screen and on the page (which prints the
// picture's marks). They once stayed where the oven before put them until the next redraw.
TEST(ProductDialog, OkMarksTheZonesOfTheOvenStored) {
    Fixture f;
    const QString run = writeRunOnOven(f, "RUN_K42HXZ_PCB_200519_1000.qpx", 60, 4, 300);
    f.t.dialogs->answerFile(run);
    f.g->mnuFileOpen_Click();
    auto firstEnd = [&] {
        for (const DrawnZoneMark& m : f.s().Graph.Drawn.zones)
            if (m.zone == 1)
                return m.end;
        return -1.0;
    };
    ASSERT_DOUBLE_EQ(firstEnd(), 6.0 * 300 / 60);
    frmInform* d = f.g->ShowProductInform();
    d->txtLength[0]->setText("450");
    d->txtLineSpeed->setText("100");
    ASSERT_TRUE(d->sscmdEnter_Click());
    EXPECT_DOUBLE_EQ(firstEnd(), 6.0 * 450 / 100);
}

// A window opened before any run was loaded stores into the settings while none is loaded. A run
// loaded while it is open keeps its file, its header and the settings that describe it (its
// oven, by which the zones are marked); only the program's own values are stored. The window's
// entries once went into the settings all the same, so that the run was marked and analysed
// with the oven the window held before it was loaded.
TEST(ProductDialog, AWindowOpenedWithoutAFileWritesNoFileLoadedSince) {
    Fixture f;
    frmInform* d = f.g->ShowProductInform();
    EXPECT_TRUE(d->lblDataFile->text().contains("none")) << d->lblDataFile->text().toStdString();
    const QString other = writeRunOnOven(f, "OTHER_K42HXZ_PCB_200519_1100.qpx", 90, 5, 500);
    const QByteArray before = f.t.readFile("OTHER_K42HXZ_PCB_200519_1100.qpx");
    f.t.dialogs->answerFile(other);
    f.g->mnuFileOpen_Click();
    ASSERT_EQ(f.s().SlotFileName[1], other);
    ASSERT_EQ(f.s().Options.LineLength, 2500);
    d->txtJobNo->setText("J-8");
    d->txtStartMeasAirTemp->setText("33.5");
    ASSERT_TRUE(d->sscmdEnter_Click());
    EXPECT_EQ(f.t.readFile("OTHER_K42HXZ_PCB_200519_1100.qpx"), before);
    EXPECT_EQ(f.s().Store.at(1, 1).JobNo.trimmed(), "");
    const OptionsRecord& o = f.s().Options;
    EXPECT_EQ(o.JobNo.trimmed(), "");
    EXPECT_EQ(o.SolderType.trimmed(), "SAC387");
    EXPECT_EQ(o.LineSpeed, 90);
    EXPECT_EQ(o.LineLength, 2500);
    EXPECT_EQ(o.ZoneCountMinus1, 4);
    EXPECT_EQ(o.ZoneLength[1], 500);
    EXPECT_EQ(f.stored().JobNo.trimmed(), "");
    EXPECT_EQ(f.stored().StartMeasAirTempX10, 335);
}

// The factory window shows the settings as they stand while it is open: a run opened meanwhile
// puts its sampling, record length, oven and product texts there, and "OK" of Product
// Information the solder type it stores. The window once kept the run before's sampling, sample
// count and line speed, and Product Information, which starts from its fields, then offered that
// run's texts for the run loaded now.
TEST(ProductDialog, TheFactoryWindowLeftOpenShowsTheSettingsAsTheyStand) {
    Fixture f;
    f.g->mnuFactory->trigger();
    const auto windows = f.g->findChildren<frmMain*>();
    ASSERT_EQ(windows.size(), 1);
    frmMain* factory = windows[0];
    ASSERT_EQ(factory->lblLineSpeed->text(), "80");
    ASSERT_EQ(factory->lblCustomer->text(), "ACME");
    const QString run = writeRunOnOven(f, "RUN_K42HXZ_PCB_200519_1000.qpx", 85, 5, 400);
    f.t.dialogs->answerFile(run);
    f.g->mnuFileOpen_Click();
    ASSERT_EQ(f.s().SlotFileName[1], run);
    EXPECT_EQ(factory->lblSampleTime->text(), "1s");
    EXPECT_EQ(factory->lblTotalSamples->text(), "1000");
    EXPECT_EQ(factory->lblLineSpeed->text(), "85");
    EXPECT_EQ(factory->lblLineLength->text(), "2000");
    EXPECT_EQ(factory->lblSolderType->text(), "SAC387");
    EXPECT_EQ(factory->lblCustomer->text(), ""); // the run names no customer
    EXPECT_EQ(factory->lblLength[4]->text(), "400");
    EXPECT_FALSE(factory->lblLength[4]->isHidden());
    EXPECT_TRUE(factory->lblLength[5]->isHidden());

    frmInform* d = f.g->ShowProductInform();
    EXPECT_EQ(d->txtSolderType->text(), "SAC387");
    EXPECT_EQ(d->txtCustomer->text(), "");
    d->txtSolderType->setText("SAC305");
    ASSERT_TRUE(d->sscmdEnter_Click());
    EXPECT_EQ(factory->lblSolderType->text(), "SAC305");
    EXPECT_EQ(factory->lblLineSpeed->text(), "85");

    // A checker model chosen shows its channels there.
    f.g->OptPCBProfile[2]->click(); // K48HX: eight temperature channels
    for (int k = 0; k < 8; ++k)
        EXPECT_TRUE(factory->sschkChannel[size_t(k)]->isChecked()) << k;
    for (int k : {8, 9})
        EXPECT_FALSE(factory->sschkChannel[size_t(k)]->isChecked()) << k;
}

// The time beside the name of the file shown is its last-write time when its name carries no
// run date: a write of that very file by the program shows the time it now has. It once kept the
// time of before, while a fresh start opening the file showed the new one.
TEST(ProductDialog, AWriteOfTheFileShownShowsItsNewTime) {
    struct Case {
        const char* name;
        std::function<void(Fixture&, const QString& path)> write;
    };
    const Case cases[] = {
        {"Product Information OK",
         [](Fixture& f, const QString&) {
             frmInform* d = f.g->ShowProductInform();
             d->txtSolderType->setText(QStringLiteral("SAC305"));
             EXPECT_TRUE(d->sscmdEnter_Click());
         }},
        {"File Save", [](Fixture& f, const QString&) { f.g->mnuFileSave_Click(); }},
        {"Save As over the file shown",
         [](Fixture& f, const QString& path) {
             f.t.dialogs->answerFile(path);
             f.g->mnuFileSaveAs_Click();
         }},
    };
    const QDateTime before(QDate(2020, 1, 2), QTime(3, 4, 5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const QString path = writeRunOnOven(f, QStringLiteral("plain.qpx"), 80, 4, 300);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(before, QFileDevice::FileModificationTime));
        }
        f.t.dialogs->answerFile(path);
        f.g->mnuFileOpen_Click();
        ASSERT_EQ(f.g->lblFileTime->text().toStdString(), "2020-01-02  03:04:05");
        c.write(f, path);
        EXPECT_TRUE(f.t.dialogs->messages().empty());
        const QDateTime written = QFileInfo(path).lastModified();
        ASSERT_GT(written, before);
        EXPECT_EQ(f.g->lblFileTime->text().toStdString(),
                  written.toString(QStringLiteral("yyyy-MM-dd  hh:mm:ss")).toStdString());
    }
}

// The window is opened for a run; while it is up another run is written under that run's name
// (a prediction saved over it, the user agreeing to replace it). Its entries, fans included,
// describe a run the file no longer holds. "OK" once told the run shown from the one it was
// opened for by the name alone: the new run shown under the same name took the window's fan
// values into the settings (the Simulation view then showed them for the new run), and a run
// not loaded again was written over the new one. It says so and stores none of the run's entries,
// whether the new run is shown or the old one still is; the program's own values are stored.
TEST(ProductDialog, OkAfterTheFileWasWrittenSinceStoresNothingOfTheRunGone) {
    const QString name = QStringLiteral("AB12_K42HXZ_PCB_200519_1530.qpx");
    auto writeRun = [&](Fixture& f, int fans, int16_t level) {
        auto set = std::make_unique<ProfileSet>();
        for (int ch = 1; ch <= 8; ++ch) {
            ChannelRecord& r = set->Channels[ch];
            r.fillSamples(SampleNone);
            for (int i = 1; i <= 300; ++i)
                r.Samples[i] = int16_t(level + i);
            r.SampleTimeIdx = 3;
            r.SampleCountIdx = 4;
            r.ChannelMask = QStringLiteral("11111111");
            r.SolderType = QStringLiteral("SAC%1").arg(fans);
            r.LineSpeed = 60;
            r.LineLength = 2500;
            r.ZoneCountMinus1 = 4;
            for (int z = 1; z <= 5; ++z) {
                r.ZoneLength[z] = 500;
                r.FanTop[z] = int16_t(fans + z);
            }
        }
        EXPECT_TRUE(WriteProfileDataFile(f.t.path(name), *set, 8).ok);
    };
    for (bool shownAgain : {true, false}) {
        SCOPED_TRACE(shownAgain ? "the new run shown" : "the run gone still shown");
        Fixture f;
        writeRun(f, 52, 250);
        f.t.dialogs->answerFile(f.t.path(name));
        f.g->mnuFileOpen_Click();
        frmInform* d = f.g->ShowProductInform();
        ASSERT_EQ(d->txtTopFan[0]->text(), "53");

        writeRun(f, 61, 400);
        const QByteArray written = f.t.readFile(name);
        if (shownAgain) {
            f.t.dialogs->answerFile(f.t.path(name));
            f.g->mnuFileOpen_Click();
        }
        const OptionsRecord before = f.s().Options;
        d->txtSolderType->setText(QStringLiteral("SAC344"));
        d->txtStartMeasAirTemp->setText(QStringLiteral("33.5"));
        EXPECT_FALSE(d->sscmdEnter_Click());

        const auto msgs = f.t.dialogs->messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_TRUE(msgs[0].text.startsWith(
            f.t.path(name) + QStringLiteral("\nholds another run than the one Product "
                                            "Informations was opened for")))
            << msgs[0].text.toStdString();
        // What keeps both runs: the new run shown is the file's; the run gone from the file is
        // still shown, and goes elsewhere first.
        EXPECT_TRUE(msgs[0].text.endsWith(
            shownAgain ? QStringLiteral("Open Product Informations again for the run it holds, "
                                        "which is the run shown now.")
                       : QStringLiteral("To keep both runs, save the run shown under another name "
                                        "(File, Save As); then open ") +
                             name +
                             QStringLiteral(" and Product Informations again for the run "
                                            "it holds.")))
            << msgs[0].text.toStdString();
        EXPECT_EQ(msgs[0].title, "Alarm Message");
        EXPECT_TRUE(d->isHidden());
        // The file keeps the run written there; the settings and slot 1's header describe the
        // run shown, as they did.
        EXPECT_EQ(f.t.readFile(name), written);
        const OptionsRecord& o = f.s().Options;
        EXPECT_EQ(o.FanTop[1], before.FanTop[1]);
        EXPECT_EQ(o.FanTop[1], shownAgain ? 62 : 53);
        EXPECT_EQ(o.SolderType.trimmed(), shownAgain ? "SAC61" : "SAC52");
        EXPECT_EQ(f.s().Store.at(1, 1).SolderType.trimmed(), o.SolderType.trimmed());
        EXPECT_EQ(f.stored().SolderType.trimmed(), o.SolderType.trimmed());
        EXPECT_EQ(f.stored().StartMeasAirTempX10, 335);
    }
}

// Another program's rename that lands after OK's check and before its write (13 ms apart) once
// got this window's entries into the other run's header without a word, or was overwritten by
// the run shown. The file is looked at again right before the replace: what another program put
// there is left as it is, and OK refuses as it does when the check finds another run, storing
// nothing of the entries; whether slot 1 shows the file's run or another run now.
TEST(ProductDialog, AnotherRunPutThereRightBeforeTheWriteIsLeftAsItIs) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "the file's run shown" : "another run shown");
        Fixture f;
        const QString name = QStringLiteral("RUN_K42HXZ_PCB_200519_1000.qpx");
        const QString path = writeRunOnOven(f, name, 60, 4, 300);
        f.t.dialogs->answerFile(path);
        f.g->mnuFileOpen_Click();
        frmInform* d = f.g->ShowProductInform();
        if (!shown) {
            const QString aside =
                writeRunOnOven(f, QStringLiteral("ASIDE_K42HXZ_PCB_200519_1100.qpx"), 70, 4, 300);
            f.t.dialogs->answerFile(aside);
            f.g->mnuFileOpen_Click();
            ASSERT_EQ(f.s().SlotFileName[1], aside);
        }
        // The other program's run: other samples, another customer.
        auto other = std::make_unique<ProfileSet>();
        ASSERT_TRUE(ReadProfileDataFile(path, *other).ok);
        for (int ch = 1; ch <= 8; ++ch)
            other->Channels[ch].Samples[10] = 999;
        other->Channels[1].Customer = QStringLiteral("RACE");
        const QString staged = f.t.path(QStringLiteral("other.qpx"));
        ASSERT_TRUE(WriteProfileDataFile(staged, *other, 8).ok);
        const QByteArray othersRun = f.t.readFile(QStringLiteral("other.qpx"));
        f.s().DataFileSaveCalls = OtherWriterAtReplace(path, othersRun);

        const OptionsRecord before = f.s().Options;
        d->txtCustomer->setText(QStringLiteral("MINE"));
        d->txtStartMeasAirTemp->setText(QStringLiteral("33.5"));
        EXPECT_FALSE(d->sscmdEnter_Click());
        EXPECT_EQ(OtherWrites(), 1);
        EXPECT_EQ(f.t.readFile(name), othersRun);
        const auto msgs = f.t.dialogs->messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_TRUE(msgs[0].text.startsWith(
            path + QStringLiteral("\nholds another run than the one Product Informations was "
                                  "opened for")))
            << msgs[0].text.toStdString();
        EXPECT_EQ(msgs[0].title, "Alarm Message");
        // Nothing of the entries is stored; the program's own values are.
        EXPECT_EQ(f.s().Options.Customer, before.Customer);
        EXPECT_EQ(f.stored().Customer.trimmed(), before.Customer.trimmed());
        EXPECT_NE(f.s().Store.at(1, 1).Customer.trimmed(), "MINE");
        EXPECT_EQ(f.stored().StartMeasAirTempX10, 335);
    }
}

// The same run written again under its name (File Save of the run shown) is still the run the
// window was opened for: "OK" stores into it as ever.
TEST(ProductDialog, OkAfterTheRunWasSavedAgainStoresIntoIt) {
    Fixture f;
    const QString run =
        writeRunOnOven(f, QStringLiteral("RUN_K42HXZ_PCB_200519_1000.qpx"), 60, 4, 300);
    f.t.dialogs->answerFile(run);
    f.g->mnuFileOpen_Click();
    frmInform* d = f.g->ShowProductInform();
    f.g->mnuFileSave_Click();
    d->txtSolderType->setText(QStringLiteral("SAC344"));
    EXPECT_TRUE(d->sscmdEnter_Click());
    EXPECT_TRUE(f.t.dialogs->messages().empty());
    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(run, *back).ok);
    EXPECT_EQ(back->Channels[1].SolderType.trimmed(), "SAC344");
}

// Another program puts another run under the name of the run shown; "OK" refuses, rightly. Its
// advice once led the user to open the window again for the run shown and press "OK", which
// wrote the run shown over the other program's run. The window stores into a file only the run
// the file holds: asked again for the run shown, it refuses again; the advice it gives (save the
// run shown under another name, then open the file and the window for the run it holds) keeps
// both runs, each with its own entries.
TEST(ProductDialog, FollowingTheAdviceKeepsBothRuns) {
    Fixture f;
    const QString name = QStringLiteral("RUN_K42HXZ_PCB_200519_1000.qpx");
    const QString path = writeRunOnOven(f, name, 60, 4, 300);
    f.t.dialogs->answerFile(path);
    f.g->mnuFileOpen_Click();
    ASSERT_EQ(f.s().SlotFileName[1], path);
    frmInform* d = f.g->ShowProductInform();

    // The other program's run: other samples, another oven.
    auto other = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(path, *other).ok);
    for (int ch = 1; ch <= 8; ++ch)
        for (int i = 1; i <= 300; ++i)
            other->Channels[ch].Samples[i] = int16_t(600 + i);
    other->Channels[1].SolderType = QStringLiteral("OTHER");
    ASSERT_TRUE(WriteProfileDataFile(path, *other, 8).ok);
    const QByteArray othersRun = f.t.readFile(name);

    for (const char* attempt : {"the window opened before", "the window opened again"}) {
        SCOPED_TRACE(attempt);
        if (!d)
            d = f.g->ShowProductInform();
        d->txtSolderType->setText(QStringLiteral("SAC305"));
        EXPECT_FALSE(d->sscmdEnter_Click());
        const auto msgs = f.t.dialogs->messages();
        ASSERT_FALSE(msgs.empty());
        EXPECT_TRUE(msgs.back().text.contains(QStringLiteral("To keep both runs, save the run "
                                                             "shown under another name")))
            << msgs.back().text.toStdString();
        EXPECT_EQ(f.t.readFile(name), othersRun);
        // The window closed: opened again, it is a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(f.g->productInform(), nullptr);
        d = nullptr;
    }

    // The advice: the run shown under another name, then the file opened for the run it holds.
    const QString copy = f.t.path(QStringLiteral("RUN_K42HXZ_PCB_200519_1001.qpx"));
    f.t.dialogs->answerFile(copy);
    f.g->mnuFileSaveAs_Click();
    f.t.dialogs->answerFile(path);
    f.g->mnuFileOpen_Click();
    d = f.g->ShowProductInform();
    EXPECT_EQ(d->txtSolderType->text(), "OTHER");
    d->txtJobNo->setText(QStringLiteral("J-OTHER"));
    const size_t before = f.t.dialogs->messages().size();
    EXPECT_TRUE(d->sscmdEnter_Click());
    EXPECT_EQ(f.t.dialogs->messages().size(), before);

    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(path, *back).ok);
    EXPECT_EQ(back->Channels[1].JobNo.trimmed(), "J-OTHER");
    EXPECT_EQ(back->Channels[1].SolderType.trimmed(), "OTHER");
    for (int ch = 1; ch <= 8; ++ch)
        EXPECT_EQ(back->Channels[ch].Samples[10], 610) << ch;
    ASSERT_TRUE(ReadProfileDataFile(copy, *back).ok);
    EXPECT_EQ(back->Channels[1].SolderType.trimmed(), "SAC387");
    for (int ch = 1; ch <= 8; ++ch)
        EXPECT_EQ(back->Channels[ch].Samples[10], 260) << ch;
}

// A header the loader corrects as it shows the run (a line length of 0 shown as the default)
// goes into the file with the program's next save of that run: the file's bytes change, its run
// does not. "OK" once took that save for another run written under its name and said the run
// "is no longer there"; it stores into the file as for any save of the same run.
TEST(ProductDialog, TheProgramsOwnSaveOfTheRunIsTheSameRun) {
    Fixture f;
    const QString name = QStringLiteral("RUN_K42HXZ_PCB_200519_1000.qpx");
    const QString path = writeRunOnOven(f, name, 60, 4, 0); // a line length of 0
    const QByteArray asWritten = f.t.readFile(name);
    f.t.dialogs->answerFile(path);
    f.g->mnuFileOpen_Click();
    ASSERT_NE(f.s().Store.at(1, 1).LineLength, 0);
    frmInform* d = f.g->ShowProductInform();
    f.g->mnuFileSave_Click();
    ASSERT_NE(f.t.readFile(name), asWritten);
    d->txtSolderType->setText(QStringLiteral("SAC344"));
    EXPECT_TRUE(d->sscmdEnter_Click());
    EXPECT_TRUE(f.t.dialogs->messages().empty());
    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(path, *back).ok);
    EXPECT_EQ(back->Channels[1].SolderType.trimmed(), "SAC344");
    EXPECT_EQ(f.s().Options.SolderType.trimmed(), "SAC344");
}

// OK with no run loaded, its zones adding up to a line length of 0: the settings are those a
// start holds, which takes a line length of 0 as 100, so the empty frame keeps the zone marks a
// start draws (it once lost them, a start showing "Z1" where the window showed none).
TEST(ProductDialog, OkWithNoRunLoadedKeepsTheZoneMarksAStartDraws) {
    Fixture f([](OptionsRecord& o) {
        for (int z = 1; z <= 24; ++z)
            o.ZoneLength[z] = 0;
        o.LineLength = 0;
    });
    f.g->Timer1_Timer(); // the window stands: its empty live-run frame
    frmInform* d = f.g->ShowProductInform();
    ASSERT_TRUE(d->sscmdEnter_Click());
    const auto marksAfterOk = f.s().Graph.Drawn.zones;

    TestState fresh;
    fresh.writeFile("options.cfg", f.t.readFile("options.cfg"));
    auto started = std::make_unique<frmGraph>(fresh.s());
    started->Timer1.stop();
    started->Timer2_Timer();
    started->Timer1_Timer();
    ASSERT_FALSE(fresh.s().Graph.Drawn.zones.empty());
    EXPECT_EQ(marksAfterOk.size(), fresh.s().Graph.Drawn.zones.size());
    EXPECT_EQ(f.s().Options.LineLength, fresh.s().Options.LineLength);
}
