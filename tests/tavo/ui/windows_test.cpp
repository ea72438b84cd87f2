#include "model/options_record.h"
#include "model/run_time.h"
#include "platform/files.h"
#include "platform/ui/file_picker.h"
#include "platform/ui/panel_widgets.h"
#include "support/full_disk.h"
#include "support/named_pipe.h"
#include "support/ui/window_checks.h"
#include "tavo/kind_tags.h"
#include "tavo/project_file.h"
#include "tavo/tavo_fixture.h"
#include "tavo/ui/frmLoadProject.h"
#include "tavo/ui/frmRegisterModel.h"
#include "tavo/ui/frmTavoFileLoad.h"
#include "tavo/ui/frmTavoOptions.h"
#include "tavo/ui/tavo_ui_common.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using tavo::PickerRole;

TEST(KindTags, ByRoleAndModel) {
    EXPECT_EQ(tavo::KindTag(PickerRole::RefPcb, 0), "_K42HXZ_PCB_Ref_");
    EXPECT_EQ(tavo::KindTag(PickerRole::CurPcb, 3), "_K42_PCB_");
    EXPECT_EQ(tavo::KindTag(PickerRole::OrigPcb, 2), "_K48HX_PCB_");
    EXPECT_EQ(tavo::KindTag(PickerRole::CurTavo, 1), "_K44HXZ_Tavo_");
    EXPECT_EQ(tavo::KindTag(PickerRole::RefTavo, 3), "");
    EXPECT_EQ(RunTimeFromName("/d/AB12_K42HXZ_PCB_Ref_240315_0930.qpx"), "2024-03-15 09:30");
    EXPECT_EQ(RunTimeFromName("/d/AB12_K42HXZ_Tavo_240315_0930.qpx"), "2024-03-15 09:30");
    EXPECT_EQ(RunTimeFromName("/d/AB12_K42HXZ_PCB_240316_1410.qpx"), "2024-03-16 14:10");
    EXPECT_FALSE(RunTimeFromName("/d/plain.qpx"));
    EXPECT_EQ(tavo::RecordedModelOf("AB12_K42HXZ_PCB_Ref_240315_0930.qpx"), 0);
    EXPECT_EQ(tavo::RecordedModelOf("AB12_K44HXZ_Tavo_240315_0930.qpx"), 1);
    EXPECT_EQ(tavo::RecordedModelOf("AB12_K48HX_PCB_240316_1410.qpx"), 2);
    EXPECT_EQ(tavo::RecordedModelOf("AB12_K42_PCB_240316_1410.qpx"), 3);
    EXPECT_FALSE(tavo::RecordedModelOf("AB12_K42_Tavo_240316_1410.qpx")); // no such Tavo model
    EXPECT_FALSE(tavo::RecordedModelOf("plain.qpx"));
    EXPECT_EQ(tavo::ProductModelOf("AB12_K42HXZ_PCB_Ref_240315_0930.qpx"), "AB12");
    EXPECT_EQ(tavo::ProductModelOf("BOARD"), "BOARD");
    EXPECT_EQ(tavo::ProductModelOf("_x.qpx"), "");
}

TEST(ProjectFile, PlainNamesOnly) {
    struct Case {
        const char* name;
        bool plain;
    };
    const Case cases[] = {{"AB12_K42HXZ_PCB_Ref_240315_0930.qpx", true},
                          {"", true},
                          {"../etc/passwd", false},
                          {"sub/a.qpx", false},
                          {"/abs/a.qpx", false},
                          {"C:\\a.qpx", false},
                          {"..", false},
                          {"a..b.qpx", false}};
    for (const Case& c : cases)
        EXPECT_EQ(tavo::IsPlainFileName(QString::fromLatin1(c.name)), c.plain) << c.name;
    EXPECT_EQ(tavo::ProjectNameOf("Line3.prj"), "Line3");
    EXPECT_EQ(tavo::ProjectNameOf("Line3 old"), "Line3");
    EXPECT_EQ(tavo::ProjectNameOf(".x"), "");
}

TEST(ProjectFile, ReadsTheLastPairAndRefusesOutsideNames) {
    TestState t;
    struct Case {
        const char* content;
        std::optional<std::pair<const char*, const char*>> want;
    };
    const Case cases[] = {
        {"a.qpx\r\nb.qpx\r\n", std::pair{"a.qpx", "b.qpx"}},
        {"a.qpx\nb.qpx\nc.qpx\n", std::pair{"c.qpx", "b.qpx"}},
        {"a.qpx\r\n\r\n", std::pair{"a.qpx", ""}},
        {"", std::pair{"", ""}},
        {"a.qpx\r\n../../secret.qpx\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        t.writeFile("p.prj", c.content);
        const auto p = tavo::ReadProjectFile(t.path("p.prj"));
        ASSERT_EQ(bool(p), bool(c.want)) << c.content;
        if (p) {
            EXPECT_EQ(p->RefPcbName, c.want->first);
            EXPECT_EQ(p->RefTavoName, c.want->second);
        }
    }
    ASSERT_TRUE(tavo::WriteProjectFile(t.path("w.prj"), {"a.qpx", "b.qpx"}));
    EXPECT_EQ(t.readFile("w.prj"), "a.qpx\r\nb.qpx\r\n");
    EXPECT_FALSE(tavo::WriteProjectFile(t.path("w.prj"), {"/x.qpx", ""}));
}

// "基板1_K42HXZ_PCB_Ref.qpx" was stored as "??1_K42HXZ_PCB_Ref.qpx" and reported as saved. A name
// the one-byte file cannot hold is refused and nothing is written; Latin-1 names read back the
// same.
TEST(ProjectFile, ANameTheFileCannotHoldIsRefused) {
    TestState t;
    const QString board = QString::fromUtf8("\u57fa\u677f1_K42HXZ_PCB_Ref.qpx");
    QString error;
    EXPECT_FALSE(tavo::WriteProjectFile(t.path("w.prj"), {board, "b.qpx"}, &error));
    EXPECT_TRUE(error.contains(board));
    EXPECT_FALSE(QFile::exists(t.path("w.prj")));
    EXPECT_FALSE(tavo::WriteProjectFile(t.path("w.prj"), {"a.qpx", board}));
    EXPECT_FALSE(QFile::exists(t.path("w.prj")));

    const QString western = QString::fromUtf8("Pr\u00fcfung_K42HXZ_PCB_Ref.qpx");
    ASSERT_TRUE(tavo::WriteProjectFile(t.path("w.prj"), {western, "b.qpx"}));
    const auto back = tavo::ReadProjectFile(t.path("w.prj"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->RefPcbName, western);
}

TEST(TavoOptions, StoresRoundedValuesWritesTheFileAndRefreshesThePanel) {
    TavoFixture f;
    f.s.Options.TavoStartTemp = 100;
    f.s.Options.XvLimit = 2;
    int refreshed = 0;
    f.s.Tavo.Hooks.labelsChanged = [&] { ++refreshed; };
    frmTavoOptions w(f.s);
    EXPECT_EQ(w.windowTitle(), "Tavo Ruroderu  *** Tavo Options ***");
    EXPECT_EQ(w.txtTimeBeforePT->text(), "100");
    EXPECT_EQ(w.txtXvLimit->text(), "2");
    w.txtTimeBeforePT->setText("40.5");
    w.txtTimeAfterPT->setText("41.5");
    w.txtTolBeforePT->setText("-3");
    w.txtXvLimit->setText("1.50");
    w.chkBond->setChecked(true);
    w.sscmdEnter->click();
    EXPECT_EQ(f.s.Options.TavoStartTemp, 40);
    EXPECT_EQ(f.s.Options.TavoEndTemp, 42);
    EXPECT_EQ(f.s.Options.TolBeforePT, -3);
    EXPECT_FLOAT_EQ(f.s.Options.XvLimit, 1.5f);
    EXPECT_EQ(f.s.Options.BondMode, -1);
    EXPECT_EQ(f.s.Tavo.Labels.lblXvLimit, "1.5");
    EXPECT_EQ(f.s.Tavo.Labels.lblTolBeforePT, "-3");
    EXPECT_EQ(refreshed, 1);
    const QByteArray file = f.t.readFile("options.cfg");
    ASSERT_EQ(file.size(), OptionsRecord::RecordSize);
    OptionsRecord back;
    decodeOptions(std::span(reinterpret_cast<const uint8_t*>(file.data()), size_t(file.size())),
                  back);
    EXPECT_EQ(back.TavoStartTemp, 40);
}

// The refusal once read only "Input Value is not valid !", and an X-v limit of -1 was stored.
// Each box is refused by name, nothing is stored and nothing is written.
TEST(TavoOptions, RefusesAnEntryThatIsNoNumberOrOutOfRangeNamingTheBox) {
    struct Case {
        QLineEdit* frmTavoOptions::*box;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {&frmTavoOptions::txtTolPT, "", "High-Low Limit -5 ~ P.T ~ +5 sec: a whole number"},
        {&frmTavoOptions::txtTolPT, "abc", "High-Low Limit -5 ~ P.T ~ +5 sec: a whole number"},
        {&frmTavoOptions::txtTolPT, "40000", "High-Low Limit -5 ~ P.T ~ +5 sec: a whole number"},
        {&frmTavoOptions::txtTolPT, "1e3x", "High-Low Limit -5 ~ P.T ~ +5 sec: a whole number"},
        {&frmTavoOptions::txtTimeAfterPT, "x", "Tavo End Temp: a whole number"},
        {&frmTavoOptions::txtXvLimit, "-1", "X-v Limit: a number from 0 to 3.402823e+38"},
        {&frmTavoOptions::txtZvLimit, "-0.5", "Z-v Limit: a number from 0 to 3.402823e+38"},
        {&frmTavoOptions::txtZvLimit, "g", "Z-v Limit: a number from 0 to 3.402823e+38"},
        // Too large for the limit's float: once "a number of 0 or more", which it is.
        {&frmTavoOptions::txtXvLimit, "1000000000000000000000000000000000000000",
         "X-v Limit: a number from 0 to 3.402823e+38"},
    };
    for (const Case& c : cases) {
        TavoFixture f;
        const OptionsRecord before = f.s.Options;
        frmTavoOptions w(f.s);
        (w.*c.box)->setText(QString::fromLatin1(c.text));
        w.txtTimeBeforePT->setText("77");
        w.sscmdEnter->click();
        EXPECT_EQ(f.s.Options, before) << c.text;
        const QStringList m = f.messages();
        ASSERT_EQ(m.size(), 1) << c.text;
        EXPECT_TRUE(m[0].startsWith(QStringLiteral("Input Value is not valid !\n") +
                                    QString::fromLatin1(c.reason)))
            << m[0].toStdString();
        EXPECT_FALSE(QFile::exists(f.t.path("options.cfg"))) << c.text;
    }
    // A limit of 0 is a limit.
    TavoFixture zero;
    frmTavoOptions z(zero.s);
    z.txtXvLimit->setText("0");
    z.sscmdEnter->click();
    EXPECT_TRUE(zero.messages().isEmpty());
    EXPECT_FLOAT_EQ(zero.s.Options.XvLimit, 0.0f);

    TavoFixture f;
    const OptionsRecord before = f.s.Options;
    frmTavoOptions w(f.s);
    w.txtTimeBeforePT->setText("55");
    w.sscmdExit->click();
    EXPECT_EQ(f.s.Options, before);
}

namespace {

QByteArray dataFile(int records, int16_t value) {
    ProfileSet set;
    for (int c = 1; c <= 8; ++c)
        set[c].fillSamples(value);
    QByteArray out;
    for (int c = 1; c <= records; ++c) {
        QByteArray rec(ChannelRecord::RecordSize, 0);
        encodeChannel(set[c],
                      std::span(reinterpret_cast<uint8_t*>(rec.data()), size_t(rec.size())));
        out += rec;
    }
    return out;
}

struct PickerFixture : TavoFixture {
    PickerFixture() {
        t.writeFile("AB12_K42HXZ_PCB_Ref_240315_0930.qpx", dataFile(8, 1111));
        t.writeFile("CD7_K42HXZ_PCB_Ref_240316_1000.qpx", dataFile(8, 2222));
        t.writeFile("AB12_K42HXZ_Tavo_240315_0940.qpx", dataFile(8, 3333));
        t.writeFile("AB12_K42HXZ_Tavo_240316_0800.qpx", dataFile(3, 4444)); // cut short
        t.writeFile("AB12_K42HXZ_PCB_240316_1410.qpx", dataFile(8, 5555));
        s.Options.DataDir = QDir(t.dir.path()).absolutePath();
        s.Device.GraphHooks.setFileLabels = [this](const QString& n, const QString& time) {
            shownName = n;
            shownTime = time;
        };
        s.Tavo.Hooks.showLoadedProfile = [this] { ++shown; };
    }
    QString shownName, shownTime;
    int shown = 0;
};

QStringList items(const QListWidget& l) {
    QStringList out;
    for (int i = 0; i < l.count(); ++i)
        out << l.item(i)->text();
    return out;
}

} // namespace

TEST(Picker, RefPcbListsEveryProductModelAndLoadsWithoutAcceleration) {
    PickerFixture f;
    f.s.Tavo.PcbRole = f.s.Tavo.RefPcbRole = true;
    frmTavoFileLoad w(f.s, false);
    EXPECT_EQ(w.windowTitle(), "Tavo Ruroderu                *** Load Ref PCB Profile ***");
    EXPECT_EQ(items(*w.File1), (QStringList{"AB12_K42HXZ_PCB_Ref_240315_0930.qpx",
                                            "CD7_K42HXZ_PCB_Ref_240316_1000.qpx"}));
    ASSERT_EQ(w.Combo1->count(), 2);
    EXPECT_EQ(w.Combo1->itemText(1), "CD7");
    EXPECT_EQ(f.s.DataChannelCount, 6);
    EXPECT_EQ(f.s.DataChannelMask, "11111100");
    w.Combo1->setCurrentIndex(1);
    w.Combo1_Click();
    EXPECT_EQ(w.txtFileName->text(), "CD7_K42HXZ_PCB_Ref_240316_1000.qpx");
    f.s.Store.at(1, 7).fillSamples(7);
    w.sscmdFileLoad->click();
    EXPECT_EQ(f.s.Store.at(1, 6).Samples[10], 2222);
    EXPECT_EQ(f.s.Store.at(1, 7).Samples[10], 7); // the acceleration channels are not read
    EXPECT_FALSE(f.s.Tavo.FileLoadCancelled);
    EXPECT_EQ(f.shownTime, "2024-03-16 10:00");
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(f.s.SlotFileName[1], f.t.path("CD7_K42HXZ_PCB_Ref_240316_1000.qpx"));
}

TEST(Picker, ACurrentBoardOfTheReferenceModelOnly) {
    PickerFixture f;
    f.s.Tavo.PcbRole = true;
    f.s.Tavo.Labels.lblTavoFileName[0] = "AB12_K42HXZ_PCB_Ref_240315_0930.qpx";
    frmTavoFileLoad w(f.s, false);
    EXPECT_EQ(w.role(), PickerRole::CurPcb);
    EXPECT_EQ(items(*w.File1), (QStringList{"AB12_K42HXZ_PCB_240316_1410.qpx",
                                            "AB12_K42HXZ_PCB_Ref_240315_0930.qpx"}));
    EXPECT_EQ(f.s.DataChannelCount, 8);
    EXPECT_EQ(f.s.DataChannelMask, "11111111");
}

// A picker that loads nothing (cancelled, its file refused) leaves the plan of the profile slot
// 1 holds: its model, channel counts and mask. The Tavo model's plan once stayed, and the next
// redraw laid a board of another model out by it (a K48HX board's S7 drawn as X-v).
TEST(Picker, OneThatLoadsNothingLeavesThePlanOfTheProfileLoaded) {
    PickerFixture f;
    f.s.DataModel = 2; // a K48HX board
    f.s.DataChannelCount = 8;
    f.s.DataTempChannelCount = 8;
    f.s.DataChannelMask = QStringLiteral("11111111");
    f.s.Options.TavoModel = 0;
    for (int refusedFirst = 0; refusedFirst <= 1; ++refusedFirst) {
        SCOPED_TRACE(refusedFirst);
        f.t.dialogs->answerModal([&](QDialog& d) {
            auto& w = static_cast<frmTavoFileLoad&>(d);
            EXPECT_EQ(f.s.DataModel, 0); // the plan of the role while the picker is open
            if (refusedFirst) {
                w.File1->setCurrentRow(1); // cut short
                w.sscmdFileLoad->click();
            }
            w.sscmdCancel_Click();
            return w.result();
        });
        EXPECT_FALSE(tavo::RunTavoPicker(f.s, false, nullptr));
        EXPECT_EQ(f.s.DataModel, 2);
        EXPECT_EQ(f.s.DataChannelCount, 8);
        EXPECT_EQ(f.s.DataTempChannelCount, 8);
        EXPECT_EQ(f.s.DataChannelMask, "11111111");
    }
}

TEST(Picker, AShortFileIsRefusedAndSlotOneStays) {
    PickerFixture f;
    frmTavoFileLoad w(f.s, false);
    EXPECT_EQ(w.role(), PickerRole::CurTavo);
    const ProfileSet before = f.s.Store[1];
    w.File1->setCurrentRow(1);
    EXPECT_EQ(w.txtFileName->text(), "AB12_K42HXZ_Tavo_240316_0800.qpx");
    w.sscmdFileLoad->click();
    // The file is there but short; it once read "File is not found !".
    EXPECT_EQ(
        f.messages(),
        QStringList{"Data file is incomplete !\nIt holds 3 of 8 channels; nothing is loaded."});
    EXPECT_EQ(f.s.Store[1], before);
    EXPECT_EQ(f.shown, 0);
}

// A stored simulation of a board with vibration channels holds its temperature channels alone:
// the picker loads it as the program wrote it, its X-v and Z-v without samples (it once refused
// it as incomplete). Cut short in the next record, it is still refused.
TEST(Picker, AStoredSimulationOfABoardWithVibrationLoads) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut short" : "as stored");
        PickerFixture f;
        const QString name = QStringLiteral("AB12_K42HXZ_PCB_240316_1410_Sim.qpx");
        f.t.writeFile(name, dataFile(6, 6666) + QByteArray(cut ? 500 : 0, '\x01'));
        f.s.Tavo.PcbRole = true;
        f.s.Tavo.Labels.lblTavoFileName[0] = "AB12_K42HXZ_PCB_Ref_240315_0930.qpx";
        f.s.Store.at(1, 7).fillSamples(7);
        frmTavoFileLoad w(f.s, false);
        ASSERT_EQ(f.s.DataChannelCount, 8);
        w.txtFileName->setText(name);
        w.sscmdFileLoad->click();
        if (cut) {
            EXPECT_EQ(f.messages(), QStringList{"Data file is incomplete !\nIt holds 6 of 8 "
                                                "channels; nothing is loaded."});
            EXPECT_EQ(f.s.Store.at(1, 7).Samples[10], 7);
            continue;
        }
        EXPECT_TRUE(f.messages().isEmpty());
        EXPECT_EQ(f.s.SlotFileName[1], f.t.path(name));
        EXPECT_EQ(f.s.Store.at(1, 6).Samples[10], 6666);
        EXPECT_EQ(f.s.Store.at(1, 7).Samples[10], SampleNone);
        EXPECT_EQ(f.s.Store.at(1, 8).Samples[10], SampleNone);
        EXPECT_EQ(f.s.SlotFileRecords, 6);
    }
}

TEST(Picker, TheListSaysWhichModelTagItOffers) {
    struct Case {
        const char* name;
        bool pcb, refPcb;
        int16_t pcbModel, tavoModel;
        const char* refInUse; // the reference PCB in use, if any
        const char* listed;
    };
    const Case cases[] = {
        {"reference boards of the model", true, true, 0, 0, "", "Files *_K42HXZ_PCB_Ref_*.qpx"},
        {"no reference board of the chosen model", true, true, 2, 0, "",
         "No file *_K48HX_PCB_Ref_*.qpx in this folder"},
        {"no Tavo run of the chosen model", false, false, 0, 1, "",
         "No file *_K44HXZ_Tavo_*.qpx in this folder"},
        {"current boards of the reference's product only", true, false, 0, 0,
         "AB12_K42HXZ_PCB_Ref_240315_0930.qpx", "Files AB12_K42HXZ_PCB_*.qpx"},
        {"no current board of the reference's product", true, false, 0, 0,
         "EF3_K42HXZ_PCB_Ref_240315_0930.qpx", "No file EF3_K42HXZ_PCB_*.qpx in this folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerFixture f;
        f.s.Options.PcbModel = c.pcbModel;
        f.s.Options.TavoModel = c.tavoModel;
        f.s.Tavo.PcbRole = c.pcb;
        f.s.Tavo.RefPcbRole = c.refPcb;
        f.s.Tavo.Labels.lblTavoFileName[0] = QString::fromLatin1(c.refInUse);
        frmTavoFileLoad w(f.s, false);
        EXPECT_EQ(w.lblListed->text(), QString::fromLatin1(c.listed));
        EXPECT_TRUE(w.lblListed->isVisibleTo(&w));
    }
}

// File Load with no file in the name box once did nothing and said nothing.
TEST(Picker, FileLoadWithoutAChosenFileSaysSo) {
    struct Case {
        const char* name;
        int16_t pcbModel;
        const char* box; // the name box as File Load finds it; null: as the window left it
    };
    const Case cases[] = {
        {"a folder without a file of the role", 2, nullptr},
        {"the box emptied", 0, ""},
        {"a wildcard in the box", 0, "*.qpx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerFixture f;
        f.s.Options.PcbModel = c.pcbModel;
        f.s.Tavo.PcbRole = f.s.Tavo.RefPcbRole = true;
        frmTavoFileLoad w(f.s, false);
        if (c.box)
            w.txtFileName->setText(QString::fromLatin1(c.box));
        const ProfileSet before = f.s.Store[1];
        w.sscmdFileLoad->click();
        ASSERT_EQ(f.messages().size(), 1);
        EXPECT_TRUE(f.messages()[0].startsWith("No file is chosen !\n"))
            << f.messages()[0].toStdString();
        EXPECT_EQ(f.t.dialogs->messages()[0].title, "Alarm Message");
        EXPECT_EQ(f.s.Store[1], before);
        EXPECT_EQ(f.shown, 0);
        EXPECT_NE(w.result(), QDialog::Accepted);
    }
}

TEST(Picker, TheCloseBoxCountsAsClose) {
    PickerFixture f;
    {
        frmTavoFileLoad w(f.s, false);
        w.show();
        w.close();
    }
    EXPECT_TRUE(f.s.Tavo.FileLoadCancelled);
    f.s.Tavo.FileLoadCancelled = false;
    frmTavoFileLoad w(f.s, false);
    w.sscmdCancel->click();
    EXPECT_TRUE(f.s.Tavo.FileLoadCancelled);
}

// The picker's File Name box looked editable but took no typing, and Enter or a double-click on
// a file did nothing. The box looks as one that takes no typing; Enter on a file, or a
// double-click on it, loads it as File Load does.
TEST(Picker, EnterOrADoubleClickOnAFileLoadsIt) {
    const std::pair<const char*, void (*)(QListWidget&, int)> gestures[] = {
        {"Enter", PressEnterOn}, {"a double-click", DoubleClickOn}};
    for (const auto& [gesture, on] : gestures) {
        SCOPED_TRACE(gesture);
        PickerFixture f;
        f.s.Tavo.PcbRole = f.s.Tavo.RefPcbRole = true;
        frmTavoFileLoad w(f.s, false);
        w.show();
        EXPECT_TRUE(BoxesThatTakeNoTypingLookSo(w));
        EXPECT_EQ(w.txtFileName->focusPolicy(), Qt::NoFocus);
        ASSERT_EQ(w.File1->item(1)->text(), "CD7_K42HXZ_PCB_Ref_240316_1000.qpx");
        on(*w.File1, 1);
        EXPECT_EQ(f.s.Store.at(1, 6).Samples[10], 2222);
        EXPECT_EQ(f.s.SlotFileName[1], f.t.path("CD7_K42HXZ_PCB_Ref_240316_1000.qpx"));
        EXPECT_EQ(f.shown, 1);
        EXPECT_FALSE(f.s.Tavo.FileLoadCancelled);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_TRUE(f.messages().isEmpty());
    }
}

// Register Project's lists answered a click alone, and Enter in its "New Project" box did
// nothing; typing after a click into the box's "*.prj" made "*.prjLine3", which it refused. A
// file is chosen by a click, Enter or a double-click; a click into the box gives its "*.prj" up
// to the typing, and Enter there saves the project under the name typed.
TEST(RegisterProject, EnterOrADoubleClickChoosesAFileAndEnterInTheNameSavesIt) {
    PickerFixture f;
    auto* w = new frmRegisterModel(f.s);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_TRUE(BoxesThatTakeNoTypingLookSo(*w));
    ASSERT_EQ(items(*w->fileRefPCB), (QStringList{"AB12_K42HXZ_PCB_Ref_240315_0930.qpx",
                                                  "CD7_K42HXZ_PCB_Ref_240316_1000.qpx"}));
    PressEnterOn(*w->fileRefPCB, 1);
    EXPECT_EQ(w->txtRefPCB->text(), "CD7_K42HXZ_PCB_Ref_240316_1000.qpx");
    DoubleClickOn(*w->fileRefPCB, 0);
    EXPECT_EQ(w->txtRefPCB->text(), "AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
    ASSERT_EQ(w->fileRefTavo->item(0)->text(), "AB12_K42HXZ_Tavo_240315_0940.qpx");
    PressEnterOn(*w->fileRefTavo, 0);
    EXPECT_EQ(w->txtRefTavo->text(), "AB12_K42HXZ_Tavo_240315_0940.qpx");

    EXPECT_EQ(w->txtNewProject->text(), "*.prj");
    QTest::mouseClick(w->txtNewProject, Qt::LeftButton, Qt::NoModifier,
                      w->txtNewProject->rect().center());
    QApplication::processEvents();
    QTest::keyClicks(w->txtNewProject, QStringLiteral("Line3"));
    EXPECT_EQ(w->txtNewProject->text(), "Line3");
    QTest::keyClick(w->txtNewProject, Qt::Key_Return);
    EXPECT_TRUE(f.messages().isEmpty());
    EXPECT_EQ(f.t.readFile("Line3.prj"),
              "AB12_K42HXZ_PCB_Ref_240315_0930.qpx\r\nAB12_K42HXZ_Tavo_240315_0940.qpx\r\n");
    EXPECT_EQ(w->txtCurProject->text(), "Line3.prj");
    EXPECT_EQ(w->txtNewProject->text(), "*.prj");
    EXPECT_TRUE(w->isVisible());

    // A project chosen by a double-click shows its pair.
    f.t.writeFile("Other.prj", "x.qpx\r\ny.qpx\r\n");
    w->picker->setFolder(w->picker->folder());
    const QList<QListWidgetItem*> other =
        w->fileProject->findItems(QStringLiteral("Other.prj"), Qt::MatchExactly);
    ASSERT_EQ(other.size(), 1);
    DoubleClickOn(*w->fileProject, w->fileProject->row(other[0]));
    EXPECT_EQ(w->txtRefPCB->text(), "x.qpx");
    EXPECT_EQ(w->txtCurProject->text(), "Other.prj");
    delete w;
}

TEST(RegisterProject, SavesAskesBeforeOverwritingAndRefusesBadNames) {
    PickerFixture f;
    f.s.Tavo.Labels.lblTavoFileName[0] = "AB12_K42HXZ_PCB_Ref_240315_0930.qpx";
    f.s.Tavo.Labels.lblTavoFileName[1] = "AB12_K42HXZ_Tavo_240315_0940.qpx";
    auto* w = new frmRegisterModel(f.s);
    EXPECT_EQ(w->cboModelList->currentText(), "AB12");
    EXPECT_EQ(items(*w->fileRefPCB), QStringList{"AB12_K42HXZ_PCB_Ref_240315_0930.qpx"});
    EXPECT_EQ(w->txtRefPCB->text(), "AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
    EXPECT_EQ(w->txtNewProject->text(), "*.prj");
    w->sscmdSave->click();
    EXPECT_EQ(f.messages(), QStringList{"Project Name is not valid !"});

    w->txtNewProject->setText("Line3 old");
    w->sscmdSave->click();
    EXPECT_EQ(f.t.readFile("Line3.prj"),
              "AB12_K42HXZ_PCB_Ref_240315_0930.qpx\r\nAB12_K42HXZ_Tavo_240315_0940.qpx\r\n");
    EXPECT_EQ(w->txtCurProject->text(), "Line3.prj");

    f.t.dialogs->clear();
    f.t.dialogs->answerMessage(dlg::Answer::No);
    w->txtRefTavo->setText("other.qpx");
    w->txtNewProject->setText("line3");
    w->sscmdSave->click();
    EXPECT_EQ(f.messages(), QStringList{"Do you overwrite on the same project name ?"});
    EXPECT_EQ(f.t.readFile("Line3.prj"),
              "AB12_K42HXZ_PCB_Ref_240315_0930.qpx\r\nAB12_K42HXZ_Tavo_240315_0940.qpx\r\n");

    f.t.dialogs->clear();
    w->txtNewProject->setText("sub/escape");
    w->sscmdSave->click();
    EXPECT_EQ(f.messages(), QStringList{"Project Name is not valid !"});
    // A name is cut at its first ".": "../x" can only ever name ".prj" in this folder.
    w->txtNewProject->setText("../escape");
    w->sscmdSave->click();
    EXPECT_TRUE(QFile::exists(f.t.path(".prj")));
    EXPECT_FALSE(QFile::exists(QDir(f.t.dir.path()).absoluteFilePath("../escape.prj")));

    // A name the project file cannot hold is refused by name, and nothing is written.
    f.t.dialogs->clear();
    const QString board = QString::fromUtf8("\u57fa\u677f1_K42HXZ_PCB_Ref_240315_0930.qpx");
    w->txtRefPCB->setText(board);
    w->txtNewProject->setText("Board");
    w->sscmdSave->click();
    ASSERT_EQ(f.messages().size(), 1);
    EXPECT_TRUE(f.messages()[0].startsWith("File Name is not valid for a project !\n" + board));
    EXPECT_FALSE(QFile::exists(f.t.path("Board.prj")));

    // Clicking a project shows its pair.
    f.t.writeFile("Other.prj", "x.qpx\r\ny.qpx\r\n");
    w->picker->setFolder(w->picker->folder());
    for (int i = 0; i < w->fileProject->count(); ++i)
        if (w->fileProject->item(i)->text() == "Other.prj")
            w->fileProject->setCurrentRow(i);
    w->fileProject_Click();
    EXPECT_EQ(w->txtRefPCB->text(), "x.qpx");
    EXPECT_EQ(w->txtRefTavo->text(), "y.qpx");
    EXPECT_EQ(w->txtCurProject->text(), "Other.prj");
    delete w;
}

// "Save New Project" with no Ref PCB file chosen once wrote a project of blank lines without a
// word; such a project loads nothing. It is refused by what is missing, and nothing is written.
// A pair without its Ref Tavo file still makes a project (it loads the Ref PCB alone).
TEST(RegisterProject, APairWithoutARefPcbFileIsRefusedByName) {
    struct Case {
        const char* name;
        const char* refPcb;
        const char* refTavo;
        const char* refusal; // null: written
    };
    const Case cases[] = {
        {"both boxes empty", "", "", "No Ref PCB file and no Ref Tavo file are chosen !\n"},
        {"no Ref PCB", "", "AB12_K42HXZ_Tavo_240315_0940.qpx", "No Ref PCB file is chosen !\n"},
        {"blanks for a Ref PCB", "  ", "AB12_K42HXZ_Tavo_240315_0940.qpx",
         "No Ref PCB file is chosen !\n"},
        {"no Ref Tavo", "AB12_K42HXZ_PCB_Ref_240315_0930.qpx", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerFixture f;
        auto* w = new frmRegisterModel(f.s);
        w->txtRefPCB->setText(QString::fromLatin1(c.refPcb));
        w->txtRefTavo->setText(QString::fromLatin1(c.refTavo));
        w->txtNewProject->setText("Empty");
        w->sscmdSave->click();
        if (c.refusal) {
            ASSERT_EQ(f.messages().size(), 1);
            EXPECT_TRUE(f.messages()[0].startsWith(QString::fromLatin1(c.refusal)))
                << f.messages()[0].toStdString();
            EXPECT_EQ(f.t.dialogs->messages()[0].title, "Alarm");
            EXPECT_EQ(f.t.dialogs->messages()[0].icon, dlg::Icon::Critical);
            EXPECT_FALSE(QFile::exists(f.t.path("Empty.prj")));
            EXPECT_EQ(w->txtNewProject->text(), "Empty"); // the name stays to be used
        } else {
            EXPECT_TRUE(f.messages().isEmpty());
            EXPECT_EQ(f.t.readFile("Empty.prj"), "AB12_K42HXZ_PCB_Ref_240315_0930.qpx\r\n\r\n");
        }
        delete w;
    }
}

TEST(LoadProject, ADataFileWithoutItsRecordsIsSaidToBeIncomplete) {
    struct Case {
        const char* name;
        QByteArray content;
        const char* message;
    };
    const Case cases[] = {
        {"shorter than one record", QByteArray(100, '\x01'),
         "Data file is incomplete !\nIt holds 0 of 6 channels; nothing is loaded."},
        {"three of six records", dataFile(3, 1111),
         "Data file is incomplete !\nIt holds 3 of 6 channels; nothing is loaded."},
        // Once without the name: the user could not tell which file of the project was missing.
        {"not there", QByteArray(), "File is not found !\n%1: no such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavoFixture f;
        const QString board = QStringLiteral("AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
        if (!c.content.isEmpty())
            f.t.writeFile(board, c.content);
        ASSERT_TRUE(tavo::WriteProjectFile(
            f.t.path("LINE3.prj"), {board, QStringLiteral("AB12_K42HXZ_Tavo_240315_0940.qpx")}));
        f.s.Store.at(SlotMain, 1).fillSamples(777);
        frmLoadProject w(f.s);
        w.picker->setFolder(f.t.dir.path());
        ASSERT_EQ(w.fileProject->count(), 1);
        w.fileProject->setCurrentRow(0);
        w.fileProject_Click();
        w.sscmdLoadProject_Click();
        EXPECT_EQ(f.messages(), QStringList{QString::fromLatin1(c.message).arg(
                                    QDir::toNativeSeparators(f.t.path(board)))});
        EXPECT_EQ(f.s.Store.at(SlotMain, 1).Samples[10], 777);
    }
}

// A project listed in the window whose file has gone (removed by another user since the list
// was filled) once said only "File is not found !": both project windows name it, and then list
// it no more (it once stayed listed, to be reported missing again at every click).
TEST(LoadProject, AProjectFileThatHasGoneIsNamed) {
    for (const bool registering : {false, true}) {
        SCOPED_TRACE(registering ? "registration window" : "loading window");
        PickerFixture f;
        f.t.writeFile("LINE3.prj", "a.qpx\r\nb.qpx\r\n");
        std::unique_ptr<QWidget> window;
        QListWidget* projects = nullptr;
        std::function<void()> click;
        if (registering) {
            auto* w = new frmRegisterModel(f.s);
            window.reset(w);
            w->picker->setFolder(f.t.dir.path());
            projects = w->fileProject;
            click = [w] { w->fileProject_Click(); };
        } else {
            auto* w = new frmLoadProject(f.s);
            window.reset(w);
            w->picker->setFolder(f.t.dir.path());
            projects = w->fileProject;
            click = [w] { w->fileProject_Click(); };
        }
        ASSERT_EQ(items(*projects), QStringList{"LINE3.prj"});
        ASSERT_TRUE(QFile::remove(f.t.path("LINE3.prj")));
        projects->setCurrentRow(0);
        f.t.dialogs->clear();
        click();
        EXPECT_EQ(f.messages(), QStringList{"File is not found !\n" +
                                            QDir::toNativeSeparators(f.t.path("LINE3.prj")) +
                                            ": no such file or directory"});
        EXPECT_TRUE(items(*projects).isEmpty()) << items(*projects).join(u' ').toStdString();
    }
}

// The project window once showed no folder: the user could not tell which folder's projects
// the list held. It shows the folder as the other pickers do, elided when long.
TEST(LoadProject, ShowsTheFolderItListsAndFollowsIt) {
    PickerFixture f;
    const QString deep = QStringLiteral("projects-of-line-three-kept-in-a-folder-with-a-long-name");
    ASSERT_TRUE(QDir(f.t.dir.path()).mkpath(deep));
    frmLoadProject w(f.s);
    w.show();
    const auto* shown = w.findChild<ElidedLabel*>(QStringLiteral("lblDir1"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisibleTo(&w));
    EXPECT_EQ(shown->text(), QDir::toNativeSeparators(QDir(f.t.dir.path()).absolutePath()));
    const auto entry = w.Dir1->findItems(deep, Qt::MatchExactly);
    ASSERT_EQ(entry.size(), 1);
    emit w.Dir1->itemActivated(entry[0]);
    EXPECT_EQ(shown->text(), QDir::toNativeSeparators(f.t.path(deep)));
    EXPECT_EQ(shown->toolTip(), shown->text());
    EXPECT_NE(shown->shownText(), shown->text()); // longer than the folder list is wide
    EXPECT_TRUE(ReadsCleanly(w));
}

// Load Project with no Ref PCB file named once stopped without a word.
TEST(LoadProject, LoadWithoutARefPcbFileSaysSo) {
    struct Case {
        const char* name;
        const char* project; // null: no project clicked
    };
    const Case cases[] = {
        {"no project chosen", nullptr},
        {"a project without its Ref PCB line", "\r\nAB12_K42HXZ_Tavo_240315_0940.qpx\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerFixture f;
        if (c.project)
            f.t.writeFile("LINE3.prj", QByteArray(c.project));
        frmLoadProject w(f.s);
        if (c.project) {
            ASSERT_EQ(w.fileProject->count(), 1);
            w.fileProject->setCurrentRow(0);
            w.fileProject_Click();
        }
        w.sscmdLoadProject_Click();
        ASSERT_EQ(f.messages().size(), 1);
        EXPECT_TRUE(f.messages()[0].startsWith("No Ref PCB file is chosen !\n"))
            << f.messages()[0].toStdString();
        EXPECT_EQ(f.t.dialogs->messages()[0].title, "Alarm Message");
        EXPECT_EQ(f.shown, 0);
        EXPECT_TRUE(f.s.Tavo.Labels.lblTavoFileName[0].isEmpty());
        EXPECT_FALSE(f.s.Tavo.PcbRole || f.s.Tavo.RefPcbRole || f.s.Tavo.TavoMode);
    }
}

TEST(LoadProject, DriveListHoldsEveryDriveWithTheDataFoldersChosen) {
    TavoFixture f;
    f.s.Options.DataDir = f.t.dir.path();
    frmLoadProject w(f.s);
    EXPECT_TRUE(ListsTheDrives(*w.Drive1, f.t.dir.path(), [&] { return w.picker->folder(); }));
}

// On a full disk the Tavo options and a project registration once said "File is not found !"
// (or nothing, while the file was emptied). The save names the file and why, and the old file
// stays as it was.
TEST(TavoOptions, ASaveOnAFullDiskNamesTheFileAndKeepsTheOldOne) {
    TavoFixture f;
    ASSERT_TRUE(WriteSettingsFile(f.s));
    const QByteArray before = f.t.readFile("options.cfg");
    frmTavoOptions w(f.s);
    w.txtTimeBeforePT->setText("40");
    {
        FileSizeLimit full(1000);
        w.sscmdEnter->click();
    }
    ASSERT_EQ(f.messages(), QStringList{"options.cfg could not be written: file too large"});
    EXPECT_EQ(f.t.dialogs->messages()[0].title, "File Save");
    EXPECT_EQ(f.t.readFile("options.cfg"), before);
}

TEST(RegisterProject, ASaveOnAFullDiskNamesTheFileAndKeepsTheOldOne) {
    PickerFixture f;
    f.s.Tavo.Labels.lblTavoFileName[0] = "AB12_K42HXZ_PCB_Ref_240315_0930.qpx";
    f.s.Tavo.Labels.lblTavoFileName[1] = "AB12_K42HXZ_Tavo_240315_0940.qpx";
    f.t.writeFile("Line3.prj", "a.qpx\r\nb.qpx\r\n");
    auto w = std::make_unique<frmRegisterModel>(f.s);
    w->txtNewProject->setText("Line3");
    f.t.dialogs->answerMessage(dlg::Answer::Yes); // overwrite the same project name
    {
        FileSizeLimit full(10);
        w->sscmdSave->click();
    }
    ASSERT_EQ(f.messages(), (QStringList{"Do you overwrite on the same project name ?",
                                         "Line3.prj could not be written: file too large"}));
    EXPECT_EQ(f.t.readFile("Line3.prj"), "a.qpx\r\nb.qpx\r\n");
    EXPECT_EQ(f.t.dialogs->messages()[1].title, "File Save");
}

// A data file a project names that is a named pipe is said to be one and never opened. (The
// project list shows plain files only, so a pipe is never offered as a project.)
TEST(LoadProject, APipeInPlaceOfADataFileIsSaidSoAndNeverOpened) {
    TavoFixture f;
    const QString board = QStringLiteral("AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
    NamedPipe dataPipe(f.t.path(board));
    ASSERT_TRUE(dataPipe.made());
    ASSERT_TRUE(tavo::WriteProjectFile(
        f.t.path("LINE3.prj"), {board, QStringLiteral("AB12_K42HXZ_Tavo_240315_0940.qpx")}));
    NamedPipe projectPipe(f.t.path("PIPE.prj"));
    ASSERT_TRUE(projectPipe.made());
    f.s.Store.at(SlotMain, 1).fillSamples(777);
    frmLoadProject w(f.s);
    w.picker->setFolder(f.t.dir.path());
    ASSERT_EQ(w.fileProject->count(), 1);
    w.fileProject->setCurrentRow(0);
    w.fileProject_Click();
    w.sscmdLoadProject_Click();
    EXPECT_EQ(f.messages(), QStringList{QDir::toNativeSeparators(f.t.path(board)) +
                                        " is a named pipe, not a file !"});
    EXPECT_EQ(f.s.Store.at(SlotMain, 1).Samples[10], 777);
    EXPECT_FALSE(dataPipe.readerWaited());
}

// A kill during a project save can leave the save's complete temporary file beside the project;
// the next save of that project removes it.
TEST(RegisterProject, TheNextSaveRemovesWhatAnInterruptedSaveLeft) {
    PickerFixture f;
    f.s.Tavo.Labels.lblTavoFileName[0] = "AB12_K42HXZ_PCB_Ref_240315_0930.qpx";
    f.s.Tavo.Labels.lblTavoFileName[1] = "AB12_K42HXZ_Tavo_240315_0940.qpx";
    const QString left = files::saveTemporaryPrefix(f.t.path("Line3.prj")) + "k1LL3d" +
                         QString::fromLatin1(files::SaveTemporarySuffix);
    f.t.writeFile(left, "a.qpx\r\nb.qpx\r\n");
    auto w = std::make_unique<frmRegisterModel>(f.s);
    w->txtNewProject->setText("Line3");
    w->sscmdSave->click();
    EXPECT_EQ(f.t.readFile("Line3.prj"),
              "AB12_K42HXZ_PCB_Ref_240315_0930.qpx\r\nAB12_K42HXZ_Tavo_240315_0940.qpx\r\n");
    EXPECT_FALSE(QFile::exists(f.t.path(left)));
    EXPECT_TRUE(f.messages().isEmpty());
}
