#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/frmGraph.h"
#include "app/ui/frmInform.h"
#include "app/ui/frmPopUpMenu.h"
#include "graph/curve_mapping.h"
#include "graph/ui/frmColor.h"
#include "graph/ui/graph_ui.h"
#include "live/ui/frmRealDisplay.h"
#include "platform/numeric.h"
#include "platform/palette.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"
#include "report/print_page.h"
#include "report/report_sections.h"
#include "support/ui/printed_page.h"
#include "support/full_disk.h"
#include "support/named_pipe.h"
#include "support/patience.h"
#include "support/test_state.h"
#include "support/ui/comparison_window.h"
#include "support/ui/started_graph.h"
#include "support/ui/window_checks.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <unistd.h>

namespace {
// A data file of eight channels whose samples and header say which file they came from.
void writeDataFile(const QString& path, int16_t mark) {
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        set->Channels[ch].fillSamples(SampleNone);
        set->Channels[ch].Samples[1] = int16_t(mark + ch);
        set->Channels[ch].Customer = QStringLiteral("Customer %1").arg(mark);
    }
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
}

// A data file of that kind named `name` in the test folder, opened by File Open; its path.
QString openedDataFile(TestState& t, frmGraph& g, const QString& name, int16_t mark) {
    const QString path = t.path(name);
    writeDataFile(path, mark);
    t.dialogs->answerFile(path);
    g.mnuFileOpen_Click();
    return path;
}

// Slot 1 as a 400-sample run of the eight-channel logger (six temperatures at 100.0 degrees, the
// two acceleration channels at 100), with one peak per channel as given: {channel, sample,
// value}. At 0.5 s a peak at sample 191 lies 95.0 s after the start.
struct Peak {
    int channel;
    int sample;
    int16_t value;
};
void fillSlotOne(AppState& s, std::initializer_list<Peak> peaks) {
    for (int ch = 1; ch <= 8; ++ch) {
        auto& samples = s.Store.at(1, ch);
        samples.fillSamples(SampleNone);
        for (int i = 1; i <= 400; ++i)
            samples.Samples[i] = ch <= 6 ? 1000 : 100;
    }
    for (const Peak& p : peaks)
        s.Store.at(1, p.channel).Samples[p.sample] = p.value;
}

std::vector<dlg::Message> messages(TestState& t) {
    return t.dialogs->messages();
}
} // namespace

TEST(GraphWindowStartUp, FirstTickWithoutSettingsOrSpecsComesUpQuietly) {
    TestState t;
    auto g = StartedGraphWindow(t);
    EXPECT_TRUE(QFileInfo::exists(t.path("options.cfg")));
    EXPECT_TRUE(QFileInfo::exists(t.path("specs.cfg")));
    EXPECT_TRUE(t.dialogs->asked().empty());
    ASSERT_EQ(g->cboSolderPaste->count(), 10);
    EXPECT_TRUE(g->cboSolderPaste->itemText(0).startsWith("#1 "));
    EXPECT_TRUE(g->cboSolderPaste->itemText(9).startsWith("#10 "));
    EXPECT_EQ(g->cboSolderPaste->currentIndex(), 0);
    EXPECT_TRUE(t.s().GraphInitDone);
    EXPECT_FALSE(t.s().ProfileLoaded); // nothing is shown until slot 1 holds a profile
    EXPECT_EQ(t.s().ShownSlotMask, "100000000");
    EXPECT_EQ(t.s().Store.at(1, 8).Samples[8008], SampleNone);
    EXPECT_EQ(t.s().Options.LineSpeed, 100);
    EXPECT_EQ(t.s().Options.ChannelMask.text(), "11111111");
    EXPECT_EQ(t.s().PcbChannelCount, 8);
    EXPECT_EQ(t.s().TavoChannelCount, 8);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(g->graph->lblMaxTemp[i]->text().isEmpty());
    // The "Tavo PWI" layout: Tavo and PWI panels shown, the others hidden.
    EXPECT_FALSE(g->ssframeTavo->isHidden());
    EXPECT_FALSE(g->ssframePWI->isHidden());
    EXPECT_TRUE(g->ssframeTime->isHidden());
    EXPECT_TRUE(g->ssframeSimulation->isHidden());
    EXPECT_EQ(g->ssframeTavo->sscmdConvCurTargetGraph->text(), "3. Run Cur Tavo");
    EXPECT_FALSE(t.s().Tavo.TavoMode);
    EXPECT_FALSE(g->Timer2.isActive());
    // Legend: temperature lines 1..6 and the vibration pair ticked, 7 and 8 not.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(g->graph->chkColor[i]->isChecked(), i < 6 || i >= 8) << i;
    // The empty settings file read with the failure defaults: 0.5 s.
    EXPECT_EQ(g->lblSampleTime->text(), "0.5s");
    EXPECT_EQ(g->lblTotalSamples->text(), "8000");
}

TEST(GraphWindowStartUp, StoredChoicesSelectTheirOptionsAndPaste) {
    TestState t;
    OptionsRecord o;
    o.PcbModel = 2;
    o.TavoModel = 1;
    o.SolderPasteIdx = 2;
    o.StartTempX10 = 155;
    o.CommPortIdx = 16;
    t.writeFile("options.cfg", encodeOptions(o));
    auto g = StartedGraphWindow(t);
    EXPECT_TRUE(g->OptPCBProfile[2]->isChecked());
    EXPECT_TRUE(g->OptTavoProfile[1]->isChecked());
    EXPECT_EQ(g->cboSolderPaste->currentIndex(), 2);
    EXPECT_EQ(g->txtStartTemp->text(), "15.5");
    EXPECT_EQ(t.s().Options.CommPortIdx, 0);
    EXPECT_EQ(t.s().TavoChannelCount, 6);
    EXPECT_TRUE(g->ssframeTavo->lblMaxTempTarg[8]->isHidden() == false);
}

TEST(GraphWindowTicks, ZoomRedrawOnlyRedrawsTheView) {
    TestState t;
    auto g = StartedGraphWindow(t);
    t.s().Graph.ZoomInMode = true;
    t.s().Tavo.TavoMode = true;
    t.s().ProfileLoaded = false;
    g->Timer2_Timer();
    EXPECT_FALSE(t.s().Tavo.TavoMode);
    EXPECT_FALSE(t.s().ProfileLoaded); // nothing else changes
    EXPECT_EQ(g->cursor().shape(), Qt::SizeAllCursor);
}

TEST(GraphWindowTicks, ZoomHundredRedrawKeepsThePanelsAndClearsItsFlags) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptTempZone->setChecked(true);
    g->OptTempZone_Click();
    t.s().Graph.ViewResetPending = true;
    t.s().Analysis.SuppressPwiRefClick = true;
    g->Timer2_Timer();
    EXPECT_FALSE(g->ssframeTempZone->isHidden());
    EXPECT_FALSE(t.s().Graph.ViewResetPending);
    EXPECT_FALSE(t.s().Analysis.SuppressPwiRefClick);
}

TEST(GraphWindowTicks, FirstDrawTickDisablesTheScrollBarsOnce) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->graph->HScroll1->setEnabled(true);
    g->Timer1_Timer();
    EXPECT_FALSE(g->graph->HScroll1->isEnabled());
    EXPECT_FALSE(g->graph->VScroll1->isEnabled());
    EXPECT_EQ(g->cursor().shape(), Qt::WhatsThisCursor);
    EXPECT_FALSE(g->Timer1.isActive());
}

TEST(GraphWindowTicks, LoggerLabelsAndMaximaFromTheHeader) {
    TestState t;
    auto g = StartedGraphWindow(t);
    ChannelRecord& h = t.s().Store.at(1, 1);
    h.BatteryMilliVolt = 3499;
    h.MaxIntTempX10 = 601;
    h.SampleTimeIdx = 4;
    fillSlotOne(t.s(), {{1, 191, 2455}, {7, 50, 2400}});
    g->Timer2_Timer();
    EXPECT_EQ(g->lblBatVolt->text(), "3.50");
    EXPECT_EQ(g->lblBatVolt->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(g->lblMaxIntTemp->text(), "60.1");
    EXPECT_EQ(t.s().Graph.ChannelMaxTemp[1], 2455);
    EXPECT_EQ(g->graph->lblMaxTemp[0]->text(), "245.5");
    // The labels come before the header's sampling reaches the settings: this tick still uses
    // the 0.5 s of the settings, the next one the header's 2 s.
    EXPECT_EQ(g->graph->lblMaxSec[0]->text(), "95.0");
    EXPECT_EQ(g->graph->lblMaxTemp[8]->text(), "0.80"); // channel 7 is X-v, in g
    EXPECT_EQ(g->lblSampleTime->text(), "2s");
    g->Timer2_Timer();
    EXPECT_EQ(g->graph->lblMaxSec[0]->text(), "380");
}

TEST(GraphWindowTicks, MismatchedModelsNeverTouchALabelPastTheTen) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptTavoProfile[1]->setChecked(true); // Tavo K44HXZ (6 channels) with PCB K42HXZ (8)
    fillSlotOne(t.s(), {{5, 120, 2000}, {7, 60, 3000}});
    g->Timer2_Timer();
    EXPECT_EQ(g->graph->lblMaxTemp[4]->text(), "200.0"); // channel 5 stays a temperature
    EXPECT_EQ(g->graph->lblMaxTemp[8]->text(), "1.00");
}

TEST(GraphWindowFile, OpenReadsSlotOneAndShowsNameAndRunTime) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString path = openedDataFile(t, *g, "AB12_K42HXZ_PCB_Ref_201231_1530.qpx", 100);
    EXPECT_TRUE(messages(t).empty());
    EXPECT_EQ(t.s().Store.at(1, 3).Samples[1], 103);
    EXPECT_EQ(t.s().SlotFileName[1], path);
    EXPECT_EQ(g->lblFileName->text(), path);
    EXPECT_EQ(g->lblFileTime->text(), "2020-12-31 15:30");
    EXPECT_EQ(t.s().Options.DataDir.trimmed(), QDir::toNativeSeparators(t.dir.path()));
    EXPECT_EQ(t.s().DataChannelCount, 8);
    const auto& asked = t.dialogs->asked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().file.filter, "*.qpx|*.qpx");
    EXPECT_EQ(asked.back().file.fileName, "*.qpx");
}

TEST(GraphWindowFile, NameWithoutDateShowsTheFilesOwnTime) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->lblFileTime->setText("2001-01-01 01:01"); // a previous file's time
    const QString path = openedDataFile(t, *g, "plain.qpx", 1);
    EXPECT_EQ(g->lblFileTime->text(),
              QFileInfo(path).lastModified().toString("yyyy-MM-dd  hh:mm:ss"));
}

// A data file holds no model; its name does. Opened while another checker model is chosen, its
// channels would be read by the wrong plan (a K48HX file's S7 and S8 shown as X-v and Z-v in g):
// the user is told which model the run was recorded with and which is chosen before anything is
// read or shown, and may cancel.
TEST(GraphWindowFile, ANameOfAnotherModelIsToldBeforeAnythingIsShown) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptPCBProfile[0]->setChecked(true); // K42HXZ
    const QString earlier = openedDataFile(t, *g, "earlier.qpx", 10);
    EXPECT_TRUE(messages(t).empty()) << "a name without a model tag is opened as it is";

    const QString other = t.path("AB12_K48HX_PCB_240502_1122.qpx");
    writeDataFile(other, 50);
    t.dialogs->clear();
    t.dialogs->answerFile(other);
    t.dialogs->answerMessage(dlg::Answer::No);
    g->mnuFileOpen_Click();
    auto msgs = messages(t);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_TRUE(msgs[0].text.contains("recorded with the K48HX checker"))
        << msgs[0].text.toStdString();
    EXPECT_TRUE(msgs[0].text.contains("K42HXZ is chosen"));
    EXPECT_EQ(msgs[0].title, "File Open");
    EXPECT_EQ(msgs[0].buttons, dlg::Buttons::YesNo);
    // Declined: the earlier profile stays, nothing of the other file is shown.
    EXPECT_EQ(t.s().Store.at(1, 1).Samples[1], 11);
    EXPECT_EQ(g->lblFileName->text(), earlier);
    EXPECT_EQ(t.s().SlotFileName[1], earlier);

    t.dialogs->clear();
    t.dialogs->answerFile(other);
    t.dialogs->answerMessage(dlg::Answer::Yes);
    g->mnuFileOpen_Click();
    EXPECT_EQ(messages(t).size(), 1u);
    EXPECT_EQ(t.s().Store.at(1, 1).Samples[1], 51);
    EXPECT_EQ(g->lblFileName->text(), other);

    // The model chosen to match: opened without a word.
    g->OptPCBProfile[2]->setChecked(true);
    t.dialogs->clear();
    t.dialogs->answerFile(other);
    g->mnuFileOpen_Click();
    EXPECT_TRUE(messages(t).empty());
}

TEST(GraphWindowFile, AFileShorterThanItsChannelsOpensEmptyChannelsAndSaysSo) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString earlier = openedDataFile(t, *g, "earlier.qpx", 10);
    t.dialogs->clear();

    const QString cut = t.path("AB12_K42HXZ_PCB_991399_9999.qpx");
    writeDataFile(cut, 50);
    QFile(cut).resize(30000);
    t.dialogs->answerFile(cut);
    g->mnuFileOpen_Click();
    const auto msgs = messages(t);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "Data file is incomplete !\nIt holds 1 of 8 channels.");
    EXPECT_EQ(msgs[0].title, "File Open");
    EXPECT_EQ(msgs[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(t.s().Store.at(1, 1).Samples[1], 51);
    EXPECT_EQ(t.s().Store.at(1, 2).Samples[1], SampleNone); // not the earlier file's 12
    // The name's "date" is none: the file's own time is shown.
    EXPECT_EQ(g->lblFileTime->text(),
              QFileInfo(cut).lastModified().toString("yyyy-MM-dd  hh:mm:ss"));
}

// A header whose sampling-time or record-length code is none of the checker's is shown at 0.1 s
// and 8000 samples, as it always was, but no longer without a word: every time shown would
// belong to no run. File Open names the file and the field once the run is shown.
TEST(GraphWindowFile, SamplingCodesOutsideTheTablesAreToldOnOpen) {
    const struct {
        int16_t timeIdx, countIdx;
        const char* told; // nothing when the file is opened without a word
        const char* sampling;
        const char* samples;
    } cases[] = {
        {9, 0, "Its sampling time (code 9) is none", "0.1s", "8000"},
        {-1, 4, "Its sampling time (code -1) is none", "0.1s", "1000"},
        {3, 6, "Its record length (code 6) is none", "1s", "8000"},
        {6, 5, nullptr, "10s", "500"},
        {0, 0, nullptr, "0.1s", "8000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeIdx << " " << c.countIdx);
        TestState t;
        auto g = StartedGraphWindow(t);
        const QString path = t.path("AB12_K42HXZ_PCB_Ref_201231_1530.qpx");
        auto set = std::make_unique<ProfileSet>();
        for (int ch = 1; ch <= 8; ++ch) {
            set->Channels[ch].fillSamples(SampleNone);
            set->Channels[ch].Samples[1] = 250;
            set->Channels[ch].SampleTimeIdx = c.timeIdx;
            set->Channels[ch].SampleCountIdx = c.countIdx;
        }
        ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
        t.dialogs->clear();
        t.dialogs->answerFile(path);
        g->mnuFileOpen_Click();
        EXPECT_EQ(g->lblFileName->text(), path);
        EXPECT_EQ(g->lblSampleTime->text(), c.sampling);
        EXPECT_EQ(g->lblTotalSamples->text(), c.samples);
        const auto msgs = messages(t);
        if (!c.told) {
            EXPECT_TRUE(msgs.empty());
            continue;
        }
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_TRUE(msgs[0].text.startsWith(QStringLiteral("Data file header is out of range !\n") +
                                            path + u'\n'))
            << msgs[0].text.toStdString();
        EXPECT_TRUE(msgs[0].text.contains(QString::fromLatin1(c.told)))
            << msgs[0].text.toStdString();
        EXPECT_EQ(msgs[0].title, "File Open");
        EXPECT_EQ(msgs[0].icon, dlg::Icon::Exclamation);
    }
}

// File > Save with a six-channel model chosen after opening an eight-record file once wrote
// 4095 and blank headers over channels 7 and 8 without a word.
TEST(GraphWindowFile, SaveWritesBackWhatOpenDidNotRead) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptPCBProfile[1]->setChecked(true); // K44HXZ: Open reads six records
    const QString path = t.path("eight.qpx");
    writeDataFile(path, 40);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(300, '\x11')); // a partial record past the eighth
    }
    const QByteArray before = t.readFile("eight.qpx");
    t.dialogs->answerFile(path);
    g->mnuFileOpen_Click();
    ASSERT_EQ(t.s().DataChannelCount, 6);
    // An edit of a channel that was read is saved; what was not read stands as it was.
    t.s().Store.at(1, 2).Samples[1] = 999;
    g->mnuFileSave_Click();
    EXPECT_TRUE(messages(t).empty());
    const QByteArray after = t.readFile("eight.qpx");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(6 * 17012), before.mid(6 * 17012));
    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(path, *back).ok);
    EXPECT_EQ(back->Channels[2].Samples[1], 999);
    EXPECT_EQ(back->Channels[7].Samples[1], 47);
}

TEST(GraphWindowFile, FailedOpenChangesNothingAndSaveStillWritesTheOldFile) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString first = openedDataFile(t, *g, "first_PCB_200101_0101.qpx", 10);
    t.dialogs->clear();

    // A file there but shorter than one record once read "File is not found !".
    t.writeFile("broken.qpx", QByteArray(17012 + 100, '\0').left(50)); // not one whole record
    for (const QString& bad : {t.path("broken.qpx"), t.path("gone.qpx")}) {
        t.dialogs->answerFile(bad);
        g->mnuFileOpen_Click();
        const auto msgs = messages(t);
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].text, bad.endsWith("broken.qpx")
                                    ? "Data file is incomplete !\nIt holds 0 of 8 channels; "
                                      "nothing is loaded."
                                    : "File is not found !");
        EXPECT_EQ(msgs[0].title, "File Open Error");
        EXPECT_EQ(msgs[0].icon, dlg::Icon::Critical);
        t.dialogs->clear();
        EXPECT_EQ(t.s().SlotFileName[1], first);
        EXPECT_EQ(g->lblFileName->text(), first);
        EXPECT_EQ(g->lblFileTime->text(), "2020-01-01 01:01");
        EXPECT_EQ(t.s().Store.at(1, 2).Samples[1], 12);
    }
    g->mnuFileSave_Click();
    auto reread = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(first, *reread).ok);
    EXPECT_EQ(reread->Channels[2].Samples[1], 12);
}

// The profile shown is drawn by the channels it was read with whatever Open did not open: a
// cancel, a file refused, a file not found. (A model chosen while its file is there reads it
// again by the model's channels; one chosen once the file is gone leaves it as it was read.)
TEST(GraphWindowFile, AnOpenThatOpensNothingKeepsTheLayoutOfTheProfileShown) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString shown = openedDataFile(t, *g, QStringLiteral("shown.qpx"), 100); // K42HXZ
    ASSERT_TRUE(QFile::remove(shown));
    g->OptPCBProfile[1]->setChecked(true);
    for (const QString& answer : {QString(), t.path(QStringLiteral("gone.qpx"))}) {
        t.dialogs->answerFile(answer);
        g->mnuFileOpen_Click();
        EXPECT_EQ(t.s().DataChannelCount, 8) << answer.toStdString();
        EXPECT_EQ(t.s().DataTempChannelCount, 6);
        EXPECT_EQ(t.s().DataChannelMask, "11111111");
        EXPECT_EQ(t.s().DataModel, 0);
    }
}

// Slot 1 holds the file opened and nothing else: a file read with fewer channels than the one
// before (a six-channel model chosen) once kept that file's channels 7 and 8 past them. Save As
// wrote them into the copy as this run's, the comparison window counted them connected, and a
// model of eight channels chosen later showed them.
TEST(GraphWindowFile, ChannelsTheFileDoesNotGiveHoldNothingOfTheFileBefore) {
    TestState t;
    auto g = StartedGraphWindow(t);
    openedDataFile(t, *g, QStringLiteral("before.qpx"), 10); // eight channels read
    ASSERT_EQ(t.s().Store.at(1, 7).Samples[1], 17);
    g->OptPCBProfile[1]->setChecked(true); // K44HXZ: six channels read
    const QString path = openedDataFile(t, *g, QStringLiteral("six.qpx"), 50);
    for (int ch = 1; ch <= 8; ++ch) {
        const ChannelRecord& r = t.s().Store.at(1, ch);
        EXPECT_EQ(r.Samples[1], ch <= 6 ? 50 + ch : SampleNone) << ch;
        EXPECT_EQ(r.Customer.trimmed(), ch <= 6 ? "Customer 50" : "") << ch;
    }
    const QString copy = t.path(QStringLiteral("copy.qpx"));
    t.dialogs->answerFile(copy);
    g->mnuFileSaveAs_Click();
    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(copy, *back).ok);
    for (int ch : {7, 8}) {
        EXPECT_TRUE(back->Channels[ch].holdsNoSample()) << ch;
        EXPECT_EQ(back->Channels[ch].Customer.trimmed(), "") << ch;
    }
    EXPECT_EQ(t.s().SlotFileName[1], path);
}

// Save As proposes the file shown. Saved over that file (by its name, by a link to it or by a
// hard link, its second name), a run read with fewer channels than the file holds once wrote its
// blank channels 7 and 8 over the file's own: the records Open did not read stay, as Save keeps
// them.
TEST(GraphWindowFile, SaveAsOverTheFileOpenedKeepsTheRecordsOpenDidNotRead) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptPCBProfile[1]->setChecked(true); // K44HXZ: six channels read
    const QString path = openedDataFile(t, *g, QStringLiteral("eight.qpx"), 50);
    ASSERT_TRUE(QFile::link(path, t.path(QStringLiteral("link.qpx"))));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(t.path(QStringLiteral("hard.qpx"))).constData()),
              0);
    // The hard link first: a save puts a new file under the name it writes, after which the two
    // names are two files.
    for (const QString& name :
         {QStringLiteral("hard.qpx"), QStringLiteral("eight.qpx"), QStringLiteral("link.qpx")}) {
        SCOPED_TRACE(name.toStdString());
        t.s().Store.at(1, 1).Samples[2] = 999;
        t.dialogs->answerFile(t.path(name));
        g->mnuFileSaveAs_Click();
        EXPECT_TRUE(messages(t).empty());
        // The name saved to holds the run (a save puts a new file under that name alone).
        auto back = std::make_unique<ProfileSet>();
        ASSERT_TRUE(ReadProfileDataFile(t.path(name), *back).ok);
        EXPECT_EQ(back->Channels[1].Samples[2], 999);
        for (int ch : {7, 8}) {
            EXPECT_EQ(back->Channels[ch].Samples[1], 50 + ch) << ch;
            EXPECT_EQ(back->Channels[ch].Customer.trimmed(), "Customer 50") << ch;
        }
        EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("link.qpx"))).isSymLink());
    }
}

// Another program puts another run under the name of the run shown (a rename over it). File
// Save once wrote the records it had read over that run and kept the rest of it: the file then
// held a run that never was (channels 1-6 of one, 7-8 of the other), and the other run was gone;
// with all eight read it was overwritten whole without a word. Save, and Save As over that file,
// ask first: No writes nothing, Yes writes the run shown whole and nothing of the other run.
TEST(GraphWindowFile, SaveOverAnotherProgramsRunAsksAndWritesTheRunShownWhole) {
    const struct {
        const char* name;
        int pcbModel; // the option chosen: 0 reads eight records, 1 six
        bool saveAs;
        dlg::Answer answer;
    } cases[] = {
        {"Save, six read, No", 1, false, dlg::Answer::No},
        {"Save, six read, Yes", 1, false, dlg::Answer::Yes},
        {"Save, eight read, No", 0, false, dlg::Answer::No},
        {"Save, eight read, Yes", 0, false, dlg::Answer::Yes},
        {"Save As to its name, six read, No", 1, true, dlg::Answer::No},
        {"Save As to its name, six read, Yes", 1, true, dlg::Answer::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        auto g = StartedGraphWindow(t);
        g->OptPCBProfile[c.pcbModel]->setChecked(true);
        const QString path = openedDataFile(t, *g, QStringLiteral("run.qpx"), 50);
        const int read = t.s().SlotFileRecords;
        ASSERT_EQ(read, c.pcbModel == 0 ? 8 : 6);
        // The other program's run, renamed over the file.
        const QString staged = t.path(QStringLiteral("other.tmp"));
        writeDataFile(staged, 70);
        ASSERT_EQ(::rename(QFile::encodeName(staged).constData(),
                           QFile::encodeName(path).constData()),
                  0);
        const QByteArray othersRun = t.readFile(QStringLiteral("run.qpx"));
        t.dialogs->clear();
        t.dialogs->answerMessage(c.answer);
        if (c.saveAs) {
            t.dialogs->answerFile(path);
            g->mnuFileSaveAs_Click();
        } else {
            g->mnuFileSave_Click();
        }
        const auto msgs = messages(t);
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].text, path + QStringLiteral("\nholds another run than the one shown: it "
                                                      "was written since the run shown was opened "
                                                      "or saved.\nReplace it with the run shown ?"));
        EXPECT_EQ(msgs[0].buttons, dlg::Buttons::YesNo);
        EXPECT_EQ(msgs[0].title, c.saveAs ? "File Save As" : "File Save");
        if (c.answer == dlg::Answer::No) {
            EXPECT_EQ(t.readFile(QStringLiteral("run.qpx")), othersRun);
            continue;
        }
        auto back = std::make_unique<ProfileSet>();
        const DataFileResult r = ReadProfileDataFile(path, *back);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.recordsRead, 8);
        EXPECT_EQ(QFileInfo(path).size(), 8 * 17012);
        for (int ch = 1; ch <= 8; ++ch) {
            if (ch <= read) {
                EXPECT_EQ(back->Channels[ch].Samples[1], 50 + ch) << ch;
                EXPECT_EQ(back->Channels[ch].Customer.trimmed(), "Customer 50") << ch;
            } else {
                EXPECT_TRUE(back->Channels[ch].holdsNoSample()) << ch;
                EXPECT_EQ(back->Channels[ch].Customer.trimmed(), "") << ch;
            }
        }
        // The file holds the run shown now: the next Save asks nothing.
        t.dialogs->clear();
        g->mnuFileSave_Click();
        EXPECT_TRUE(messages(t).empty());
    }
}

TEST(GraphWindowFile, SaveAndSaveAsWithoutAFileWarn) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->mnuFileSave_Click();
    g->mnuFileSaveAs_Click();
    const auto msgs = messages(t);
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].text, "No loaded data files !");
    EXPECT_EQ(msgs[0].title, "File Save");
    EXPECT_EQ(msgs[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(msgs[1].title, "File Save As");
}

TEST(GraphWindowFile, SaveAsWritesACopyAndLaterSavesGoToTheOpenedFile) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString opened = openedDataFile(t, *g, "run_Tavo_200202_0202.qpx", 20);
    t.s().Store.at(1, 1).Samples[5] = 777;
    const QString copy = t.path("copy.qpx");
    t.dialogs->answerFile(copy);
    g->mnuFileSaveAs_Click();
    EXPECT_EQ(t.dialogs->asked().back().file.filter, "Data File(*.qpx)|*.qpx|All Files(*.*)|*.*");
    EXPECT_EQ(QFileInfo(copy).size(), 8 * 17012);
    EXPECT_EQ(t.s().SlotFileName[1], opened);
    EXPECT_EQ(g->lblFileName->text(), opened);
    g->mnuFileSave_Click();
    auto reread = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(opened, *reread).ok);
    EXPECT_EQ(reread->Channels[1].Samples[5], 777);
    EXPECT_TRUE(messages(t).empty());
}

// Save As proposes the name of the profile shown: never that of a file File Open refused (cut
// short, missing, or of another model and declined), which once stayed in the dialog's name box
// for the profile still shown.
TEST(GraphWindowFile, SaveAsAfterARefusedOpenProposesTheProfileShown) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString shown = openedDataFile(t, *g, "shown_PCB_200101_0101.qpx", 10);
    const QString cut = t.path("CUT_K42HXZ_PCB_200519_0900.qpx");
    t.writeFile("CUT_K42HXZ_PCB_200519_0900.qpx", QByteArray(5000, '\0'));
    const QString other = t.path("AB12_K48HX_PCB_240502_1122.qpx");
    writeDataFile(other, 50);
    struct Refusal {
        QString path;
        std::optional<dlg::Answer> warning; // the answer to "Open it anyway ?"
    };
    for (const Refusal& r : {Refusal{cut, std::nullopt}, Refusal{t.path("gone.qpx"), std::nullopt},
                             Refusal{other, dlg::Answer::No}}) {
        SCOPED_TRACE(r.path.toStdString());
        t.dialogs->answerFile(r.path);
        if (r.warning)
            t.dialogs->answerMessage(*r.warning);
        g->mnuFileOpen_Click();
        ASSERT_EQ(t.s().SlotFileName[1], shown);
        t.dialogs->clear();
        t.dialogs->answerFile(QString()); // cancel
        g->mnuFileSaveAs_Click();
        ASSERT_FALSE(t.dialogs->asked().empty());
        EXPECT_EQ(t.dialogs->asked().back().file.fileName, shown);
    }
}

TEST(GraphWindowFile, FailedSavesSayWhyInsteadOfEndingSilently) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString opened = t.path("sub/run.qpx");
    QDir(t.dir.path()).mkdir("sub");
    writeDataFile(opened, 30);
    t.dialogs->answerFile(opened);
    g->mnuFileOpen_Click();
    QDir(t.path("sub")).removeRecursively(); // the file's folder is gone
    g->mnuFileSave_Click();
    t.dialogs->answerFile(t.path("nowhere/copy.qpx"));
    g->mnuFileSaveAs_Click();
    const auto msgs = messages(t);
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].title, "File Save");
    EXPECT_EQ(msgs[1].title, "File Save As");
    for (const auto& m : msgs) {
        EXPECT_EQ(m.icon, dlg::Icon::Critical);
        EXPECT_TRUE(m.text.startsWith("File is not saved !\n"));
        EXPECT_GT(m.text.size(), QString("File is not saved !\n").size()); // the reason follows
    }
}

// A failed Save or Save As once said "File is not saved !" and the reason without the file
// ("no space left on device": which file?). The file is named, whatever stands in the way.
TEST(GraphWindowFile, AFailedSaveNamesTheFileWithTheReason) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString opened = openedDataFile(t, *g, "opened.qpx", 10);
    QDir(t.dir.path()).mkdir("folder.qpx");
    NamedPipe pipe(t.path("pipe.qpx"));
    ASSERT_TRUE(pipe.made());
    ASSERT_TRUE(QFile::link(t.path("loop2.qpx"), t.path("loop1.qpx")));
    ASSERT_TRUE(QFile::link(t.path("loop1.qpx"), t.path("loop2.qpx")));
    const struct {
        const char* name;
        const char* reason;
        bool fullDisk;
    } cases[] = {{"full.qpx", "file too large", true},
                 {"folder.qpx", "it is a folder, not a file", false},
                 {"pipe.qpx", "it is a named pipe, not a file", false},
                 {"nowhere/copy.qpx", "no such file or directory", false},
                 {"loop1.qpx", "it is a symbolic link that leads round in a loop", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.dialogs->clear();
        t.dialogs->answerFile(t.path(c.name));
        {
            std::optional<FileSizeLimit> full;
            if (c.fullDisk)
                full.emplace(1000);
            g->mnuFileSaveAs_Click();
        }
        const auto m = messages(t);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, QStringLiteral("File is not saved !\n%1 could not be written: %2")
                                 .arg(QFileInfo(c.name).fileName(), c.reason));
        EXPECT_EQ(m[0].title, "File Save As");
    }
    EXPECT_TRUE(QFileInfo(t.path("loop1.qpx")).isSymLink());
    EXPECT_FALSE(pipe.readerWaited());

    const QByteArray before = t.readFile("opened.qpx");
    t.dialogs->clear();
    {
        FileSizeLimit full(1000);
        g->mnuFileSave_Click();
    }
    const auto m = messages(t);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "File is not saved !\nopened.qpx could not be written: file too large");
    EXPECT_EQ(m[0].title, "File Save");
    EXPECT_EQ(t.readFile("opened.qpx"), before);
    EXPECT_EQ(t.s().SlotFileName[1], opened);
}

TEST(GraphWindowShutDown, ExitCloseAndStartTemperatureWriteTheSettings) {
    struct Case {
        const char* typed;
        int16_t stored;
    };
    // A box without a number ("warm" once stored 0) keeps what was stored: the shut-down cannot
    // ask, and a number clamped into the field is the most that can be made of it.
    const Case cases[] = {{"23.25", 232}, {"23.75", 238}, {"99999", 32767}, {"warm", 150}};
    for (const Case& c : cases) {
        for (bool viaExit : {true, false}) {
            TestState t;
            auto g = StartedGraphWindow(t);
            t.s().Options.StartTempX10 = 150;
            QSignalSpy ended(g.get(), &frmGraph::programEnded);
            g->txtStartTemp->setText(QString::fromLatin1(c.typed));
            if (viaExit)
                g->mnuFileExit_Click();
            else
                g->close();
            EXPECT_EQ(ended.count(), 1) << c.typed;
            OptionsRecord back;
            const QByteArray data = t.readFile("options.cfg");
            ASSERT_EQ(data.size(), OptionsRecord::RecordSize);
            decodeOptions({reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size())},
                          back);
            EXPECT_EQ(back.StartTempX10, c.stored) << c.typed;
            EXPECT_EQ(back.LineSpeed, 100);
        }
    }
}

TEST(GraphWindowCommands, MenusAndToolbarAsBuilt) {
    TestState t;
    auto g = StartedGraphWindow(t);
    QStringList bar;
    for (QAction* a : g->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"File", "View", "Graph", "Measure", "Factory"}));
    QStringList measure;
    for (QAction* a : g->mnuMeasure->actions())
        if (a->isVisible())
            measure << a->text();
    EXPECT_EQ(measure, QStringList({"Real Display"}));
    EXPECT_EQ(g->mnuGraph->actions().size(), 2);

    QStringList keys, tips;
    int groups = 1;
    for (QAction* a : g->Toolbar1->actions()) {
        if (a->isSeparator()) {
            ++groups;
            continue;
        }
        keys << a->objectName();
        tips << a->toolTip();
        EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    }
    EXPECT_EQ(keys.size(), 16);
    EXPECT_EQ(groups, 6);
    EXPECT_EQ(tips.front(), "File Open");
    EXPECT_EQ(tips[10], "Cursor Off");
    EXPECT_EQ(tips[14], "Factory Informations");
    EXPECT_TRUE(g->mnuMeasureReal->isEnabled());
    EXPECT_TRUE(g->mnuFileExcelConv->isEnabled());
    for (QAction* a : g->Toolbar1->actions()) {
        if (a->objectName() == "btnReal") {
            EXPECT_TRUE(a->isEnabled());
        }
        if (a->objectName() == "btnFactory") {
            EXPECT_TRUE(a->isEnabled());
        }
    }
    EXPECT_TRUE(g->mnuFileOpen->isEnabled());
    EXPECT_TRUE(g->mnuFactory->isEnabled());
}

TEST(GraphWindowCommands, ToolbarKeysRunTheirMenuHandlers) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->Toolbar1_ButtonClick("btnFileSave");
    g->Toolbar1_ButtonClick("btnNoSuchKey");
    g->Toolbar1_ButtonClick("btnfilesave"); // keys compare exactly
    const auto msgs = messages(t);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "No loaded data files !");
    QSignalSpy ended(g.get(), &frmGraph::programEnded);
    g->Toolbar1_ButtonClick("btnExit");
    EXPECT_EQ(ended.count(), 1);
}

TEST(GraphWindowCommands, PopUpWindowOpensOnceAndMaximisesTheGraph) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->mnuPopup_Click();
    frmPopUpMenu* p = g->popUpWindow();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->windowTitle(), "Tavo Ruroderu ");
    g->mnuPopup_Click();
    EXPECT_EQ(g->popUpWindow(), p);
    t.s().PopupShown = true;
    p->Command1->click();
    EXPECT_TRUE(g->windowState() & Qt::WindowMaximized);
    p->close();
    EXPECT_FALSE(t.s().PopupShown);
}

// The PCB model ticks the boxes of its temperature channels in its mask; the X-v and Z-v boxes
// are ticked as a start with that model ticks them, by the Tavo logger's model: with a K48HX
// Tavo logger neither, whatever the board model.
TEST(GraphWindowPanels, PcbModelChoiceTicksItsLegendBoxes) {
    struct Case {
        int model;
        const char* mask;
        int channels, temps;
        std::vector<int> ticked;
    };
    const Case cases[] = {{0, "11111111", 8, 6, {0, 1, 2, 3, 4, 5}},
                          {1, "11111100", 6, 4, {0, 1, 2, 3}},
                          {2, "11111111", 8, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
                          {3, "11111100", 6, 6, {0, 1, 2, 3, 4, 5}}};
    for (int tavoModel : {0, 1, 2}) {
        const bool vibration = tavoModel != 2;
        TestState t;
        auto g = StartedGraphWindow(t);
        g->OptTavoProfile[size_t(tavoModel)]->setChecked(true);
        for (const Case& c : cases) {
            g->OptPCBProfile[c.model]->setChecked(true);
            g->OptPCBProfile_Click(c.model); // also as a repeated click
            EXPECT_EQ(t.s().Options.ChannelMask.text(), c.mask);
            EXPECT_EQ(t.s().PcbChannelCount, c.channels);
            EXPECT_EQ(t.s().PcbTempChannelCount, c.temps);
            for (int i = 0; i < 10; ++i) {
                const bool want =
                    i >= 8 ? vibration
                           : std::find(c.ticked.begin(), c.ticked.end(), i) != c.ticked.end();
                EXPECT_EQ(g->graph->chkColor[i]->isChecked(), want)
                    << "Tavo " << tavoModel << ", PCB " << c.model << ", box " << i;
                EXPECT_EQ(g->ssframeTavo->chkSensor[i]->isChecked(), want);
                EXPECT_EQ(t.s().Options.CurveShow(1, i + 1) != 0, want);
            }
        }
    }
}

// Switching the PCB model unticks S7 and S8 of a K48HX run: their curves and maxima leave the
// picture and the page at once (they once stayed drawn until the next redraw, curves the legend
// no longer named).
TEST(GraphWindowPanels, AModelChoiceTakesTheLinesItHidesOffThePicture) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptPCBProfile[2]->setChecked(true); // K48HX: eight temperatures
    const QString path = t.path("AB12_K48HX_PCB_240502_1122.qpx");
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        set->Channels[ch].fillSamples(SampleNone);
        set->Channels[ch].SampleTimeIdx = 3;
        set->Channels[ch].SampleCountIdx = 4;
        for (int i = 1; i <= 600; ++i)
            set->Channels[ch].Samples[i] =
                int16_t(250 + 2000 * std::min(i, 600 - i) / 300 + 20 * ch);
    }
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    for (int line = 1; line <= 10; ++line) // a colour of its own for every line
        t.s().Options.CurveColor(1, line) = RgbToRecord(Rgb(uint8_t(20 * line), 100, 30));
    t.dialogs->answerFile(path);
    g->mnuFileOpen_Click();
    auto colour = [&](int line) { return colorFromRecord(t.s().Options.CurveColor(1, line)); };
    auto drawn = [&](int line) {
        const QImage& img = g->graph->picGraph->image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == colour(line))
                    return true;
        return false;
    };
    ASSERT_TRUE(drawn(7));
    ASSERT_FALSE(g->graph->lblMaxTemp[6]->text().isEmpty());

    g->OptPCBProfile[0]->setChecked(true); // K42HXZ: S7 and S8 unticked
    ASSERT_FALSE(g->graph->chkColor[6]->isChecked());
    for (int line : {7, 8}) {
        EXPECT_FALSE(drawn(line)) << line;
        EXPECT_EQ(g->graph->lblMaxTemp[size_t(line - 1)]->text(), "") << line;
        EXPECT_EQ(g->graph->lblMaxSec[size_t(line - 1)]->text(), "") << line;
    }
    EXPECT_TRUE(drawn(1));
    // The K42HXZ reads the board's channels 7 and 8 as its X-v and Z-v, as a start with that
    // model opening the file reads them: no curve stays on S7 or S8.
    for (const DrawnCurve& c : t.s().Graph.Drawn.curves)
        EXPECT_TRUE(c.line <= 6 || c.line >= 9) << c.line;
}

TEST(GraphWindowPanels, LegendBoxSwitchesTheLineInEveryRow) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->graph->chkColor[2]->setChecked(false);
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(t.s().Options.CurveShow(r, 3), 0);
    EXPECT_FALSE(g->ssframeTavo->chkSensor[2]->isChecked());
    g->graph->chkColor[2]->setChecked(true);
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(t.s().Options.CurveShow(r, 3), -1);
    EXPECT_FALSE(t.s().Graph.SuppressCheckEvents);
}

TEST(GraphWindowPanels, TavoModelShowsOrHidesTheVibrationMaxima) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptTavoProfile[2]->setChecked(true);
    EXPECT_TRUE(g->ssframeTavo->lblMaxTempTarg[8]->isHidden());
    EXPECT_EQ(t.s().Options.TavoModel, 2);
    g->OptTavoProfile[1]->setChecked(true);
    EXPECT_FALSE(g->ssframeTavo->lblMaxTempTarg[9]->isHidden());
    EXPECT_EQ(t.s().TavoChannelCount, 6);
}

TEST(GraphWindowPanels, TimeAnalysisStoresTheRangeBoxes) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->ssframeTempZone->txtTempA[0]->setText("12.5");
    g->ssframeTempZone->txtTempB[0]->setText("13.5");
    g->ssframeTempZone->txtTempA[1]->setText("0");
    g->ssframeTempZone->txtTempB[5]->setText("250");
    t.s().Tavo.TavoMode = true;
    g->OptCursorInform_Click();
    EXPECT_EQ(t.s().Options.TempRangeLow[1], 12);
    EXPECT_EQ(t.s().Options.TempRangeHigh[1], 14);
    EXPECT_EQ(t.s().Options.TempRangeLow[2], 0);
    EXPECT_EQ(t.s().Options.PeakTempHigh, 250);
    EXPECT_FALSE(t.s().Tavo.TavoMode);
    EXPECT_FALSE(g->ssframeTime->isHidden());
    EXPECT_TRUE(g->ssframeTavo->isHidden());
    EXPECT_TRUE(messages(t).empty());
}

TEST(GraphWindowPanels, OutOfRangeRangeBoxIsRefusedAndNothingStored) {
    TestState t;
    auto g = StartedGraphWindow(t);
    t.s().Options.TempRangeLow[1] = 150;
    g->ssframeTempZone->txtTempA[0]->setText("99");
    g->ssframeTempZone->txtTempB[3]->setText("40000");
    g->OptCursorInform_Click();
    EXPECT_EQ(t.s().Options.TempRangeLow[1], 150);
    const auto msgs = messages(t);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].icon, dlg::Icon::Exclamation);
}

// A limit box that is not a number is refused by the panel's own caption and shows its stored
// value again: the box and the figures worked out from the stored limits agree.
TEST(GraphWindowPanels, ALimitBoxThatIsNotANumberIsRefusedByNameAndKeepsItsValue) {
    TestState t;
    auto g = StartedGraphWindow(t);
    OptionsRecord& o = t.s().Options;
    o.TempRangeLow[2] = 150;
    o.TempRangeHigh[1] = 120;
    g->ssframeTempZone->txtTempA[1]->setText("abc");
    g->ssframeTempZone->txtTempB[0]->setText("130");
    g->OptCursorInform_Click();
    EXPECT_EQ(o.TempRangeLow[2], 150);
    EXPECT_EQ(o.TempRangeHigh[1], 120); // nothing stored while one box is refused
    EXPECT_EQ(g->ssframeTempZone->txtTempA[1]->text(), "150");
    const auto msgs = messages(t);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "Preheat 1 lower limit is not a number !");
    EXPECT_EQ(msgs[0].icon, dlg::Icon::Exclamation);
}

// A window's limits typed the wrong way round (217 ~ 200) were taken without a word, and the Temp
// Zone view showed 0.0 s and +0.0 for every channel. So were equal limits (200 ~ 200, 150 ~ 150)
// of a window that counts time: no sample lies in it. They are refused as a box without a number
// is: by the panel's caption, with the range the other end leaves, nothing stored. The box typed
// into is refused and shows its stored value again: a reversed pair typed into the upper box once
// refused the lower one, left the boxes showing 100 ~ 90 over a table of 100 ~ 150, and leaving the
// view asked again. The cooling window runs from its upper end down; the caldro window has a lower
// end only, an end of 0 is one not set, and the peak range is a pair of lines that may coincide.
TEST(GraphWindowPanels, LimitsThatTakeInNoTemperatureAreRefusedByName) {
    const struct {
        const char* name;
        int window;          // 0..5, as the panel's rows
        const char* left;    // null: as the box shows it
        const char* right;   // null: as the box shows it
        const char* refusal; // empty: taken
        bool rightRefused;
    } cases[] = {
        {"a rising window reversed", 1, "217", "200",
         "Preheat 1 lower limit is out of range !\nAllowed: -3276 to 199 'C", false},
        {"an upper end typed below the lower", 1, nullptr, "90",
         "Preheat 1 upper limit is out of range !\nAllowed: 101 to 3276 'C", true},
        {"a lower end typed above the upper", 1, "160", nullptr,
         "Preheat 1 lower limit is out of range !\nAllowed: -3276 to 149 'C", false},
        {"the peak window reversed", 5, "270", "230",
         "Peak Temp lower limit is out of range !\nAllowed: -3276 to 230 'C", false},
        {"the cooling window reversed", 4, "150", "180",
         "Cooling upper limit is out of range !\nAllowed: 181 to 3276 'C", false},
        {"a cooling lower end typed above the upper", 4, nullptr, "210",
         "Cooling lower limit is out of range !\nAllowed: -3276 to 199 'C", true},
        {"a window of one temperature", 2, "200", "200",
         "Preheat 2 lower limit is out of range !\nAllowed: -3276 to 199 'C", false},
        {"an upper end typed onto the lower", 0, nullptr, "100",
         "Temp Rising upper limit is out of range !\nAllowed: 101 to 3276 'C", true},
        {"the cooling window of one temperature", 4, "150", "150",
         "Cooling upper limit is out of range !\nAllowed: 151 to 3276 'C", false},
        {"a rising window in order", 1, "150", "200", "", false},
        {"a rising window one degree wide", 2, "199", "200", "", false},
        {"the peak range of one temperature", 5, "240", "240", "", false},
        {"the cooling window in order", 4, "180", "150", "", false},
        {"a window switched off", 0, "0", "-5", "", false},
        {"an upper end not set", 1, "175", "0", "", false},
        {"the caldro window's lower end alone", 3, "217", "0", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        auto g = StartedGraphWindow(t);
        OptionsRecord& o = t.s().Options;
        for (int k = 1; k <= 3; ++k) {
            o.TempRangeLow[k] = 100;
            o.TempRangeHigh[k] = 150;
        }
        o.TempRangeLow[5] = 200; // the cooling window's upper end
        o.TempRangeHigh[5] = 120;
        o.PeakTempLow = 220;
        o.PeakTempHigh = 260;
        g->OptTempZone->click();
        const OptionsRecord before = o;
        QLineEdit* left = g->ssframeTempZone->txtTempA[c.window];
        QLineEdit* right = g->ssframeTempZone->txtTempB[c.window];
        const QString typedLeft = c.left ? QString::fromLatin1(c.left) : left->text();
        const QString typedRight = c.right ? QString::fromLatin1(c.right) : right->text();
        left->setText(typedLeft);
        right->setText(typedRight);
        g->OptCursorInform->click();
        const auto msgs = messages(t);
        const int k = c.window + 1;
        if (!*c.refusal) {
            EXPECT_TRUE(msgs.empty()) << msgs.front().text.toStdString();
            EXPECT_EQ(k == 6 ? o.PeakTempLow : o.TempRangeLow[k], typedLeft.toInt());
            EXPECT_EQ(k == 6 ? o.PeakTempHigh : o.TempRangeHigh[k], typedRight.toInt());
            continue;
        }
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(msgs[0].title, "Alarm Message");
        EXPECT_EQ(msgs[0].icon, dlg::Icon::Exclamation);
        EXPECT_TRUE(o == before);
        EXPECT_TRUE(g->OptTempZone->isChecked());
        // The box refused shows the value the table is worked out with; the other what was typed.
        const int16_t storedLow = k == 6 ? o.PeakTempLow : o.TempRangeLow[k];
        const int16_t storedHigh = k == 6 ? o.PeakTempHigh : o.TempRangeHigh[k];
        EXPECT_EQ(left->text(), c.rightRefused ? typedLeft : QString::number(storedLow));
        EXPECT_EQ(right->text(), c.rightRefused ? QString::number(storedHigh) : typedRight);
        // The boxes now hold a pair that stands: the view is left without another word.
        g->OptCursorInform->click();
        EXPECT_EQ(messages(t).size(), 1u);
        EXPECT_TRUE(g->OptCursorInform->isChecked());
        EXPECT_TRUE(g->ssframeTempZone->isHidden());
    }
}

// A paste's file may hold its cooling window lower end first (200 ~ 233), a pair the
// solder paste editor never takes: the Temp Zone view shows it as it stands and its table never
// enters that window. Leaving the view refused those untouched boxes as if typed the wrong way
// round, again after every refusal, and so did a limit entered in any other box; yet the same
// paste chosen in the Time Analysis view was taken without a word, so that the view shown
// depended on the order of two clicks. The paste's own pair stands wherever it is chosen; an end
// the user types the wrong way round is still refused, and the box shows the paste's value again.
TEST(GraphWindowPanels, APastesOwnLimitsTheWrongWayRoundStandUntilAnEndIsTyped) {
    const struct {
        const char* name;
        int startPaste; // the list position options.cfg holds
        std::function<void(frmGraph&)> steps;
        std::vector<std::string> refusals;
        int preheat1High;
    } cases[] = {
        {"Time Analysis from the Temp Zone view", 1,
         [](frmGraph& g) {
             g.OptTempZone->click();
             g.OptCursorInform->click();
         },
         {}, 173},
        {"a limit entered in another box", 1,
         [](frmGraph& g) {
             g.OptTempZone->click();
             g.ssframeTempZone->txtTempB[1]->setText(QStringLiteral("190"));
             emit g.ssframeTempZone->txtTempB[1]->editingFinished();
             g.OptCursorInform->click();
         },
         {}, 190},
        {"the paste chosen in the Time Analysis view, then Temp Zone and back", 0,
         [](frmGraph& g) {
             g.OptCursorInform->click();
             g.cboSolderPaste->setCurrentIndex(1);
             g.cboSolderPaste_Click();
             g.OptTempZone->click();
             g.OptCursorInform->click();
         },
         {}, 173},
        {"a cooling end typed still the wrong way round", 1,
         [](frmGraph& g) {
             g.OptTempZone->click();
             g.ssframeTempZone->txtTempA[4]->setText(QStringLiteral("210"));
             g.OptCursorInform->click();
             EXPECT_TRUE(g.OptTempZone->isChecked());
             EXPECT_EQ(g.ssframeTempZone->txtTempA[4]->text(), "200");
             g.OptCursorInform->click();
         },
         {"Cooling upper limit is out of range !\nAllowed: 234 to 3276 'C"}, 173},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        AppState& s = t.s();
        for (int n = 1; n <= 2; ++n) {
            s.Specs[n].SolderPasteName = QStringLiteral("PASTE%1").arg(n);
            for (int k = 1; k <= 6; ++k) {
                s.Specs[n].TempRangeLow[k] = int16_t(100 + 20 * k);
                s.Specs[n].TempRangeHigh[k] = int16_t(133 + 20 * k);
            }
        }
        // Paste #1's cooling window in the order the view takes, #2's lower end first.
        std::swap(s.Specs[1].TempRangeLow[5], s.Specs[1].TempRangeHigh[5]);
        ASSERT_TRUE(WriteSpecsFile(s));
        OptionsRecord o;
        o.SolderPasteIdx = int16_t(c.startPaste);
        t.writeFile("options.cfg", encodeOptions(o));
        auto g = StartedGraphWindow(t);
        g->show();
        c.steps(*g);
        std::vector<std::string> said;
        for (const dlg::Message& m : messages(t))
            said.push_back(m.text.toStdString());
        EXPECT_EQ(said, c.refusals);
        EXPECT_TRUE(g->OptCursorInform->isChecked());
        EXPECT_FALSE(g->ssframeTime->isHidden());
        EXPECT_TRUE(g->ssframeTempZone->isHidden());
        const OptionsRecord& now = s.Options;
        EXPECT_EQ(now.SolderPasteIdx, 1);
        EXPECT_EQ(now.TempRangeLow[5], 200);
        EXPECT_EQ(now.TempRangeHigh[5], 233);
        EXPECT_EQ(now.TempRangeHigh[2], c.preheat1High);
    }
}

// The refusals once named "T1 lower limit", a name the panel never shows, and the Time Analysis
// view was shown all the same. Each box is named by the panel's caption with the range it takes,
// the Temp Zone view stays and the refused box is selected.
TEST(GraphWindowPanels, ARefusedLimitBoxKeepsTheTempZoneView) {
    struct Case {
        int box; // txtTempA 0..5, txtTempB 6..11
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {0, "abc", "Temp Rising lower limit is not a number !"},
        {7, "12abc", "Preheat 1 upper limit is not a number !"},
        {4, "4000", "Cooling upper limit is out of range !\nAllowed: -3276 to 3276 'C"},
        {10, "-3276.6", "Cooling lower limit is out of range !\nAllowed: -3276 to 3276 'C"},
        {11, "1e9", "Peak Temp upper limit is out of range !\nAllowed: -3276 to 3276 'C"},
    };
    for (const Case& c : cases) {
        TestState t;
        auto g = StartedGraphWindow(t);
        g->show();
        g->OptTempZone->click();
        ASSERT_FALSE(g->ssframeTempZone->isHidden());
        const OptionsRecord before = t.s().Options;
        QLineEdit* box = c.box < 6 ? g->ssframeTempZone->txtTempA[size_t(c.box)]
                                   : g->ssframeTempZone->txtTempB[size_t(c.box - 6)];
        box->setText(QString::fromLatin1(c.typed));
        g->OptCursorInform->click();
        const auto msgs = messages(t);
        ASSERT_EQ(msgs.size(), 1u) << c.typed;
        EXPECT_EQ(msgs[0].text, c.message);
        EXPECT_EQ(msgs[0].title, "Alarm Message");
        EXPECT_TRUE(g->OptTempZone->isChecked()) << c.typed;
        EXPECT_FALSE(g->OptCursorInform->isChecked()) << c.typed;
        EXPECT_FALSE(g->ssframeTempZone->isHidden()) << c.typed;
        EXPECT_TRUE(g->ssframeTime->isHidden()) << c.typed;
        EXPECT_EQ(box->selectedText(), box->text()) << c.typed;
        EXPECT_EQ(t.s().Options, before) << c.typed;
    }
}

namespace {
// Dialogs that note, at each message, whether the Temp Zone panel is the panel on the screen.
class PanelWatchingDialogs : public ScriptedDialogService {
  public:
    frmGraph* g = nullptr;
    std::vector<bool> tempZoneShown;
    dlg::Answer message(const dlg::Message& m, QWidget* parent) override {
        if (g)
            tempZoneShown.push_back(g->ssframeTempZone->isVisible() &&
                                    !g->ssframeTavo->isVisible() && !g->ssframeTime->isVisible());
        return ScriptedDialogService::message(m, parent);
    }
};
} // namespace

// A limit typed into the Temp Zone panel counts, or is refused, while the panel is on the screen.
// Another view shown without the box being left first (chosen from code, or by a click that takes
// no focus) takes what the box holds, or refuses it over the Temp Zone panel; a box of a panel not
// shown is refused over that panel, shown again first. The refusal once waited until the Time
// Analysis view was chosen later, and was said over the Full Tavo panel of a box not on the
// screen; a limit typed and left so counted only then.
TEST(GraphWindowPanels, ALimitIsTakenOrRefusedWhileItsPanelIsShown) {
    struct Case {
        const char* name;
        const char* typed;
        bool typedWhileShown; // else into the box of the hidden panel, by code
        const char* then;     // the view chosen next
        std::optional<int> stored;
    };
    const Case cases[] = {
        {"refused as Full Tavo is chosen", "abc", true, "OptTavo", std::nullopt},
        {"refused as Tavo PWI is chosen", "abc", true, "OptPWI", std::nullopt},
        {"refused as Simulation is chosen", "12x", true, "OptSimulation", std::nullopt},
        {"taken as Full Tavo is chosen", "175", true, "OptTavo", 175},
        {"a hidden box refused as Time Analysis is chosen", "abc", false, "OptCursorInform",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        auto dialogs = std::make_shared<PanelWatchingDialogs>();
        t.dialogs = dialogs;
        t.s().Dialogs = dialogs;
        auto g = StartedGraphWindow(t);
        dialogs->g = g.get();
        g->show();
        const int inUse = t.s().Options.TempRangeLow[2];
        QLineEdit* box = g->ssframeTempZone->txtTempA[1];
        if (c.typedWhileShown)
            g->OptTempZone->click();
        ASSERT_EQ(box->isVisible(), c.typedWhileShown);
        box->setText(QString::fromLatin1(c.typed));
        g->findChild<QRadioButton*>(QString::fromLatin1(c.then))->click();
        // The Time Analysis view chosen afterwards has nothing left to refuse.
        if (std::string(c.then) != "OptCursorInform")
            g->OptCursorInform->click();

        const auto msgs = messages(t);
        EXPECT_EQ(t.s().Options.TempRangeLow[2], c.stored.value_or(inUse));
        if (c.stored) {
            EXPECT_TRUE(msgs.empty());
            continue;
        }
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_TRUE(msgs[0].text.startsWith(QStringLiteral("Preheat 1 lower limit")));
        EXPECT_TRUE(dialogs->tempZoneShown.at(0));
        EXPECT_EQ(box->text(), QString::number(inUse));
    }
}

// The Temp Zone table is worked out with the settings' limits; a limit typed and stored through
// the Time Analysis view must show in its box when the view is opened again, not the paste's.
TEST(GraphWindowPanels, TempZoneBoxesShowTheLimitsItsTableWasWorkedOutWith) {
    TestState t;
    auto g = StartedGraphWindow(t);
    OptionsRecord& o = t.s().Options;
    const SpecRecord* paste = SelectedSpec(t.s());
    ASSERT_NE(paste, nullptr);
    g->OptTempZone_Click();
    g->ssframeTempZone->txtTempA[1]->setText(QString::number(paste->TempRangeLow[2] + 7));
    g->ssframeTempZone->txtTempB[5]->setText(QString::number(paste->TempRangeHigh[6] + 3));
    g->OptCursorInform_Click();
    ASSERT_EQ(o.TempRangeLow[2], paste->TempRangeLow[2] + 7);
    g->OptTempZone_Click();
    EXPECT_EQ(g->ssframeTempZone->txtTempA[1]->text(), QString::number(o.TempRangeLow[2]));
    EXPECT_EQ(g->ssframeTempZone->txtTempB[5]->text(), QString::number(o.PeakTempHigh));
    EXPECT_EQ(o.PeakTempHigh, paste->TempRangeHigh[6] + 3);
}

TEST(GraphWindowPanels, SolderPasteChoiceCopiesItsWindows) {
    TestState t;
    t.s().Specs[3].TempRangeLow[4] = 217;
    t.s().Specs[3].TempRangeHigh[6] = 250;
    t.s().Specs[3].TempRangeLow[1] = 30;
    auto g = std::make_unique<frmGraph>(t.s());
    g->Timer1.stop();
    g->cboSolderPaste->addItems({"a", "b", "c"});
    g->cboSolderPaste->setCurrentIndex(2);
    g->cboSolderPaste_Click();
    EXPECT_EQ(t.s().Options.SolderPasteIdx, 2);
    EXPECT_EQ(t.s().Options.CaldroTempX10, 2170);
    EXPECT_EQ(t.s().Options.PeakTempHigh, 250);
    EXPECT_EQ(t.s().Options.TempRangeLow[1], 30);
    EXPECT_EQ(g->ssframeTempZone->txtTempA[3]->text(), "217");
    EXPECT_EQ(g->ssframeTempZone->txtTempB[5]->text(), "250");
}

TEST(GraphWindowPanels, FullTavoKeepsResultsUntilTavoClear) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->ssframeTavo->lblTavoFileName[0]->setText("AB12_K42HXZ_PCB_Ref_201231_1530.qpx");
    g->OptTavo_Click();
    EXPECT_EQ(g->ssframeTavo->lblTavoFileName[0]->text(), "AB12_K42HXZ_PCB_Ref_201231_1530.qpx");
    EXPECT_TRUE(g->ssframePWI->isHidden());
    EXPECT_EQ(g->ssframeTavo->sscmdConvCurTargetGraph->text(), "3. Load Current Tavo Profile");
    g->sscmdTavoClear_Click();
    EXPECT_TRUE(g->ssframeTavo->lblTavoFileName[0]->text().isEmpty());
    EXPECT_FALSE(t.s().Tavo.TavoClearing);
}

namespace {
// The graph window as a Tavo judgement of slot 1 left it: verdicts NG, zone labels red, a PWI
// figure, grid and zone-table rows, the Ref PCB and Cur PCB grids stored.
void judged(frmGraph& g, AppState& s) {
    TavoLabels& L = s.Tavo.Labels;
    L.lblTavoFileName[0] = QStringLiteral("AB12_K42HXZ_PCB_Ref_201231_1530.qpx");
    L.lblTimeBeforePT = QStringLiteral("30");
    for (QString& v : L.lblTavoOKNG)
        v = QStringLiteral("NG");
    L.lblTavoTotalOKNG = L.lblGraphOKNG = L.lblTavoVibOKNG = L.lblVibGraphOKNG =
        QStringLiteral("NG");
    for (int z = 2; z <= 8; ++z)
        s.Tavo.ZoneNgFlags[z] = true;
    g.ssframeTavo->ShowTavoLabels();
    g.ssframeTavo->lblTavoMaxPWI->setText(QStringLiteral("150"));
    g.ssframeTavo->lblTavoPWIOKNG->setText(QStringLiteral("NG"));
    g.ssframePWI->valueLabel(6, 1)->setText(QStringLiteral("244.1"));
    g.ssframePWI->pwiLabel(6, 1)->setText(QStringLiteral("150"));
    g.ssframeTempZone->lblPeakT[0]->setText(QStringLiteral("244.1"));
    g.ssframeTempZone->lblPeakT[6]->setText(QStringLiteral("244.1"));
    s.Analysis.PwiResults[PwiRecCurPcb].Stored = true;
}
} // namespace

// Results belong to the profile they were worked out from: a command that replaces slot 1
// outside the workflow's steps leaves no verdict, zone flag or PWI figure of the profile before,
// on the panels or on the page, nor any step of the workflow before to run on it.
TEST(GraphWindowResults, ReplacingTheProfileForgetsWhatWasJudgedFromIt) {
    // A live run in the Tavo views is the workflow's own (its after-run chain carries it on); in
    // another view it is not.
    enum class Command { FileOpen, Download, LiveRun, LiveRunOfTheWorkflow, TavoClear };
    for (Command c : {Command::FileOpen, Command::Download, Command::LiveRun,
                      Command::LiveRunOfTheWorkflow, Command::TavoClear}) {
        SCOPED_TRACE(int(c));
        TestState t;
        AppState& s = t.s();
        auto g = StartedGraphWindow(t);
        if (c == Command::LiveRun) {
            g->OptCursorInform->setChecked(true);
            g->OptCursorInform_Click();
        }
        judged(*g, s);
        // The Ref PCB grid a workflow step stored.
        s.Analysis.PwiResults[PwiRecRefPcb].Stored = true;
        const QString path = t.path("other.qpx");
        writeDataFile(path, 1500);
        switch (c) {
        case Command::FileOpen:
            t.dialogs->answerFile(path);
            g->mnuFileOpen_Click();
            break;
        case Command::Download: // the download's display tick of what it left in slot 1
            ASSERT_TRUE(ReadProfileDataFile(path, s.Store[1]).ok);
            g->Timer2_Timer();
            break;
        case Command::LiveRun: // what every live run does as it arms
        case Command::LiveRunOfTheWorkflow:
            frmRealDisplay(s).clearTavoResultLabels();
            break;
        case Command::TavoClear:
            g->sscmdTavoClear_Click();
            break;
        }
        for (QLabel* l : g->ssframeTavo->lblTavoOKNG)
            EXPECT_EQ(l->text(), "");
        EXPECT_EQ(g->ssframeTavo->lblTavoMaxPWI->text(), "");
        EXPECT_EQ(g->ssframeTavo->lblTavoPWIOKNG->text(), "");
        for (bool f : s.Tavo.ZoneNgFlags)
            EXPECT_FALSE(f);
        EXPECT_FALSE(s.Analysis.PwiResults[PwiRecCurPcb].Stored);
        // The page copies the panels.
        g->KeepShownTexts();
        const report::TavoPanelTexts page = report::TavoPanelTextsOf(s);
        EXPECT_EQ(page.TotalOkNg, "");
        for (const QString& v : page.OkNg)
            EXPECT_EQ(v, "");
        EXPECT_EQ(s.Analysis.Texts.TavoPwiOkNg, "");
        EXPECT_EQ(s.Analysis.Texts.Pwi[5][0], "");
        EXPECT_NE(s.Analysis.Texts.PeakT[6], "244.1");
        EXPECT_NE(s.Analysis.Texts.PwiValue[5][0], "244.1");
        if (c == Command::LiveRunOfTheWorkflow) { // the run's own references stay
            EXPECT_EQ(s.Tavo.Labels.lblTavoFileName[0], "AB12_K42HXZ_PCB_Ref_201231_1530.qpx");
            EXPECT_EQ(s.Tavo.Labels.lblTimeBeforePT, "30");
            EXPECT_TRUE(s.Analysis.PwiResults[PwiRecRefPcb].Stored);
            continue;
        }
        // No step of the workflow before is left: its file names, the windows it cut and the
        // Ref PCB grid it measured go with the profile they belonged to.
        EXPECT_EQ(s.Tavo.Labels.lblTavoFileName[0], "");
        EXPECT_EQ(g->ssframeTavo->lblTavoFileName[0]->text(), "");
        EXPECT_EQ(s.Tavo.Labels.lblTimeBeforePT, QString::number(s.Options.TimeBeforePT));
        EXPECT_FALSE(s.Analysis.PwiResults[PwiRecRefPcb].Stored);
    }
}

// The Temp Zone view's table describes the profile shown: opening another file while it is shown
// works the table out for the new file, no row of the one before staying.
TEST(GraphWindowResults, TempZoneTableFollowsTheOpenedFile) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptTempZone->setChecked(true);
    g->OptTempZone_Click();
    judged(*g, t.s());
    const QString path = openedDataFile(t, *g, "other.qpx", 1500);
    std::array<QString, 8> shown;
    for (size_t c = 0; c < 8; ++c)
        shown[c] = g->ssframeTempZone->lblPeakT[c]->text();
    EXPECT_NE(shown[0], "244.1");
    EXPECT_NE(shown[6], "244.1");
    g->analysis->RunTempZoneView(); // worked out afresh for what is shown now
    for (size_t c = 0; c < 8; ++c)
        EXPECT_EQ(g->ssframeTempZone->lblPeakT[c]->text(), shown[c]) << c;
}

// PWI figures are measured against the chosen paste's limits: choosing another paste leaves none
// of the paste before, on the panels or the page, and the Temp Zone view works its table out
// against the new limits.
TEST(GraphWindowResults, AnotherPasteLeavesNoFigureOfThePasteBefore) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    g->OptTempZone->setChecked(true);
    g->OptTempZone_Click();
    judged(*g, s);
    s.Analysis.PwiResults[PwiRecRefPcb].Stored = true;
    g->cboSolderPaste->setCurrentIndex(3);
    emit g->cboSolderPaste->activated(3);
    EXPECT_EQ(s.Options.SolderPasteIdx, 3);
    EXPECT_EQ(g->ssframeTavo->lblTavoMaxPWI->text(), "");
    EXPECT_EQ(g->ssframeTavo->lblTavoPWIOKNG->text(), "");
    EXPECT_EQ(g->ssframePWI->valueLabel(6, 1)->text(), "");
    for (const PwiResultRecord& r : s.Analysis.PwiResults)
        EXPECT_FALSE(r.Stored);
    g->KeepShownTexts();
    EXPECT_EQ(s.Analysis.Texts.TavoPwiOkNg, "");
    std::array<QString, 8> shown;
    for (size_t c = 0; c < 8; ++c)
        shown[c] = g->ssframeTempZone->lblPeakT[c]->text();
    EXPECT_NE(shown[6], "244.1");
    g->analysis->RunTempZoneView();
    for (size_t c = 0; c < 8; ++c)
        EXPECT_EQ(g->ssframeTempZone->lblPeakT[c]->text(), shown[c]) << c;
}


// Product Information stores the zones typed, lengths of 0 among them, and so a line length of
// 0, which a start, a file opened and Zoom 100%'s redraw tick take as 100. The picture and the
// page once kept no mark until a redraw, where a start with those settings marks zone 1 (of
// length 0, at 0 s): OK takes the line length as they do, and the zones are marked at once, and
// again by every redraw.
TEST(GraphWindowTicks, ATickThatTakesAnotherOvenMarksItsZones) {
    TestState t;
    auto g = StartedGraphWindow(t);
    frmInform* d = g->ShowProductInform();
    d->cboZoneNo->setCurrentIndex(0);
    d->txtLength[0]->setText(QStringLiteral("0"));
    ASSERT_TRUE(d->sscmdEnter_Click());
    auto zoneOneMarked = [&](const char* when) {
        EXPECT_EQ(t.s().Options.LineLength, 100) << when;
        ASSERT_EQ(t.s().Graph.Drawn.zones.size(), 1u) << when;
        EXPECT_EQ(t.s().Graph.Drawn.zones[0].zone, 1) << when;
        EXPECT_EQ(t.s().Graph.Drawn.zones[0].end, 0) << when;
        EXPECT_NE(t.s().Graph.Drawn.zones[0].label, DrawnZoneMark::Label::None) << when;
        bool named = false;
        for (const report::PageItem& i : PrintedPage(*g, t.s())->texts())
            named = named || i.text == u"Z1";
        EXPECT_TRUE(named) << when;
    };
    zoneOneMarked("after OK");

    g->mnuViewZoom100->trigger();
    g->Timer2_Timer();
    zoneOneMarked("after Zoom 100%");
}

// The walk a user takes after a judgement: opening an unrelated file, choosing another paste,
// aligning the start and printing every view shows and prints only results of the profile
// shown, against the limits shown, for every checker model.
TEST(GraphWindowResults, AfterAJudgementEveryViewShowsAndPrintsOnlyTheProfileShown) {
    const GraphView views[] = {GraphView::FullTavo, GraphView::TavoPwi, GraphView::TempZone,
                               GraphView::TimeAnalysis};
    for (int pair = 0; pair < 12; ++pair) {
        const int pcb = pair / 3, tavo = pair % 3;
        SCOPED_TRACE(
            QStringLiteral("PCB model %1, Tavo model %2").arg(pcb).arg(tavo).toStdString());
        TestState t;
        AppState& s = t.s();
        auto g = StartedGraphWindow(t);
        g->OptPCBProfile[size_t(pcb)]->setChecked(true);
        g->OptTavoProfile[size_t(tavo)]->setChecked(true);
        judged(*g, s);

        const QString path = t.path("unrelated.qpx");
        auto set = std::make_unique<ProfileSet>();
        for (int ch = 1; ch <= 8; ++ch) {
            set->Channels[ch].fillSamples(SampleNone);
            // 20 degrees for 50 samples, then up to a peak near 200 degrees and down again, each
            // channel 4 degrees above the one before, so that no curve hides another.
            for (int i = 1; i <= 400; ++i)
                set->Channels[ch].Samples[i] =
                    int16_t(i <= 50 ? 200 : 1000 + 13 * std::min(i - 50, 350 - i) / 2 + 40 * ch);
        }
        ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
        t.dialogs->answerFile(path);
        g->mnuFileOpen_Click();
        g->cboSolderPaste->setCurrentIndex(2);
        emit g->cboSolderPaste->activated(2);

        std::vector<float> peaks[2];
        for (bool aligned : {false, true}) {
            g->txtStartTemp->setText(aligned ? "50" : "0");
            s.Graph.SyncStartTemp = aligned;
            g->graph->DrawFullProfileGraph();
            g->graph->DrawProfileCurves();
            for (int ch = 1; ch <= s.PcbTempChannelCount; ++ch)
                peaks[aligned].push_back(
                    float(s.Graph.ChannelMaxTime[ch] +
                          s.Graph.StartSampleOffset * s.sampleInterval(s.Options.SampleTimeIdx)));
            EXPECT_EQ(s.Graph.StartSampleOffset, aligned ? 50 : 0);
            for (GraphView v : views) {
                SCOPED_TRACE(int(v));
                switch (v) {
                case GraphView::FullTavo:
                    g->OptTavo->setChecked(true);
                    g->OptTavo_Click();
                    break;
                case GraphView::TavoPwi:
                    g->OptPWI->setChecked(true);
                    g->OptPWI_Click();
                    break;
                case GraphView::TempZone:
                    g->OptTempZone->setChecked(true);
                    g->OptTempZone_Click();
                    break;
                default:
                    g->OptCursorInform->setChecked(true);
                    g->OptCursorInform_Click();
                    break;
                }
                for (QLabel* l : g->ssframeTavo->lblTavoOKNG)
                    EXPECT_EQ(l->text(), "");
                for (bool f : s.Tavo.ZoneNgFlags)
                    EXPECT_FALSE(f);
                const auto page = PrintedPage(*g, s);
                EXPECT_EQ(s.Report.Window.View, v);
                for (const report::PageItem& item : page->texts()) {
                    EXPECT_NE(item.text, "NG");
                    EXPECT_NE(item.text, "244.1");
                }
                // The page draws the curves the screen draws: a line's colour is on both or on
                // neither.
                {
                    const QImage screen = g->graph->picGraph->image();
                    const auto lines = page->lines();
                    int drawn = 0;
                    for (int line = 1; line <= 10; ++line) {
                        const QColor c = colorFromRecord(s.Options.CurveColor(1, line));
                        bool onScreen = false;
                        for (int y = 0; y < screen.height() && !onScreen; y += 1)
                            for (int x = 0; x < screen.width() && !onScreen; x += 1)
                                onScreen = screen.pixelColor(x, y) == c;
                        const bool onPage =
                            std::any_of(lines.begin(), lines.end(), [&](const report::PageItem& i) {
                                return toQColor(i.color) == c;
                            });
                        EXPECT_EQ(onPage, onScreen) << "line " << line;
                        drawn += onScreen;
                    }
                    EXPECT_GE(drawn, 4); // the profile's temperature curves at least
                }
                // The maxima the screen shows beside the graph are those the page's maxima
                // table prints (the view that prints one).
                if (v == GraphView::TimeAnalysis) {
                    const auto texts = page->texts();
                    for (QLabel* l : g->graph->lblMaxTemp) {
                        if (l->text().isEmpty())
                            continue;
                        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& i) {
                            const QString shown = l->text().trimmed();
                            const QString onPage = i.text.trimmed();
                            return onPage == shown || onPage == shown + u'g';
                        })) << l->text().toStdString();
                    }
                }
            }
        }
        EXPECT_EQ(peaks[0], peaks[1]); // aligning moved no figure the analyses read
    }
}

// The printed page of a zoomed window marks every cursor time it lists in the window with its
// line: the lines placed before the zoom are drawn again at their times. The page once listed
// t2 and t3 with no line marking them.
TEST(GraphWindowResults, AZoomedPageMarksTheCursorTimesItLists) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    const QString path = t.path("run.qpx");
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        set->Channels[ch].fillSamples(SampleNone);
        set->Channels[ch].SampleTimeIdx = 3;
        set->Channels[ch].SampleCountIdx = 4;
        for (int i = 1; i <= 600; ++i)
            set->Channels[ch].Samples[i] = int16_t(250 + 2000 * std::min(i, 600 - i) / 300);
    }
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    t.dialogs->answerFile(path);
    g->mnuFileOpen_Click();
    PictureBox& pic = *g->graph->picGraph;
    auto xOf = [&](double sec) {
        return pic.ScaleWidth() * 40 / 1040 +
               sec / (1.1 * (s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart)) * pic.ScaleWidth() *
                   1000 / 1040;
    };
    const double y = pic.ScaleHeight() / 2;
    for (double sec : {200.0, 240.0, 280.0})
        g->graph->picGraph_MouseDown(1, 0, xOf(sec), y);
    ASSERT_FALSE(g->graph->lblTTime[2]->text().isEmpty());
    g->mnuViewZoomIn->trigger();
    g->graph->picGraph_MouseDown(1, 0, xOf(240), y);
    ASSERT_LT(s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart, 400);

    const auto page = PrintedPage(*g, s);
    const double top = s.Report.PrintGraphTop, bottom = top + s.Report.PrintGraphHeight;
    const double end = s.Graph.ViewTimeStart + 1.1 * (s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart);
    int inWindow = 0;
    for (int k = 1; k <= 3; ++k) {
        const double sec = num::Val(g->graph->lblTTime[size_t(k - 1)]->text());
        if (sec < s.Graph.ViewTimeStart || sec > end)
            continue;
        ++inWindow;
        const double x = s.Report.PrintGraphWidth * 40 / 1040 +
                         (sec - s.Graph.ViewTimeStart) / (end - s.Graph.ViewTimeStart) *
                             s.Report.PrintGraphWidth * 1000 / 1040;
        bool marked = false;
        for (const report::PageItem& l : page->lines())
            marked = marked || (std::abs(l.x1 - x) < 30 && std::abs(l.x2 - x) < 30 &&
                                l.y1 >= top - 1 && l.y2 <= bottom + 1 &&
                                l.y2 - l.y1 > s.Report.PrintGraphHeight / 8); // not a tick
        EXPECT_TRUE(marked) << "t" << k;
    }
    EXPECT_EQ(inWindow, 3);
}

// Nothing is analysed at start-up: the Tavo PWI view shows an empty grid and the Full Tavo
// panel no PWI figure or verdict, rather than zeros and a blue "OK".
TEST(GraphWindowPanels, NoPwiFigureOrVerdictBeforeAnythingIsAnalysed) {
    TestState t;
    auto g = StartedGraphWindow(t); // the first tick ends in the Tavo PWI view
    for (int c = 1; c <= 8; ++c)
        for (int k = 1; k <= 8; ++k) {
            EXPECT_EQ(g->ssframePWI->valueLabel(k, c)->text(), "") << k << " " << c;
            EXPECT_EQ(g->ssframePWI->pwiLabel(k, c)->text(), "") << k << " " << c;
        }
    g->OptTavo->setChecked(true);
    g->OptTavo_Click();
    EXPECT_EQ(g->ssframeTavo->lblTavoMaxPWI->text(), "");
    EXPECT_EQ(g->ssframeTavo->lblTavoPWIOKNG->text(), "");
    for (QLabel* l : g->ssframeTavo->lblTavoOKNG)
        EXPECT_EQ(l->text(), "");
}

TEST(GraphWindowPanels, ViewPwiTogglesThePanelOverTheTavoPanel) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->OptTavo_Click();
    g->ssframeTavo->sscmdViewPWI_Click();
    EXPECT_FALSE(g->ssframePWI->isHidden());
    EXPECT_EQ(g->ssframePWI->height(), 3375 / 15);
    EXPECT_EQ(g->ssframeTavo->sscmdViewPWI->text(), "Off PWI");
    g->ssframeTavo->sscmdViewPWI_Click();
    EXPECT_TRUE(g->ssframePWI->isHidden());
    EXPECT_EQ(g->ssframePWI->height(), 4215 / 15);
    EXPECT_EQ(g->ssframeTavo->sscmdViewPWI->text(), "View PWI");
}

TEST(GraphWindowPanels, SimulationViewFillsItsRecipe) {
    TestState t;
    auto g = StartedGraphWindow(t);
    OptionsRecord& o = t.s().Options;
    o.ZoneCountMinus1 = 1;
    o.ZoneUpperTemp[2] = 245.5f;
    o.FanBottom[1] = 40;
    g->OptSimulation_Click();
    EXPECT_FALSE(g->ssframeSimulation->isHidden());
    EXPECT_TRUE(g->ssframePWI->OptPWIRef[0]->isHidden());
    EXPECT_FALSE(g->ssframePWI->OptPWIRef[3]->isHidden());
    ASSERT_EQ(g->ssframeSimulation->cboCVDelta->count(), 61);
    EXPECT_EQ(g->ssframeSimulation->cboCVDelta->currentText(), "0");
    EXPECT_EQ(g->ssframeSimulation->txtTopSZ[17]->text(), "246");
    EXPECT_EQ(g->ssframeSimulation->txtFanBotSZ[0]->text(), "40");
    EXPECT_TRUE(g->ssframeSimulation->txtTopSZ[18]->text().isEmpty());
}

TEST(GraphWindowTicks, ActiveSetFileNameReachesTheLabelsUnlessEmpty) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->lblFileName->setText("previous.qpx");
    g->lblFileTime->setText("2001-01-01  01:01:01");
    g->Timer2_Timer(); // no file: both labels keep what they show
    EXPECT_EQ(g->lblFileName->text(), "previous.qpx");
    EXPECT_EQ(g->lblFileTime->text(), "2001-01-01  01:01:01");

    // A computed set carries a single blank as its name: it names no file, so the labels keep
    // the file and run date shown rather than going blank.
    t.s().SlotFileName[2] = QStringLiteral(" ");
    t.s().ActiveSlot = 1;
    g->Timer2_Timer();
    EXPECT_EQ(g->lblFileName->text(), "previous.qpx");
    EXPECT_EQ(g->lblFileTime->text(), "2001-01-01  01:01:01");
}

// The run's date follows one rule: the name's date when it carries one, else the file's own
// time. A redraw (Zoom 100%, or the full redraw a view's set-up asks for) keeps it, and the
// printed "Checked at" and the workbook's date cells take it, even for a copy whose own time is
// another.
TEST(GraphWindowTicks, ARedrawKeepsTheRunsDateFromTheName) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString path = t.path("AB12_K48HX_PCB_240502_1122.qpx");
    writeDataFile(path, 10);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2025, 1, 9), QTime(8, 7, 6)),
                                  QFileDevice::FileModificationTime));
    }
    t.dialogs->answerFile(path);
    g->mnuFileOpen_Click();
    EXPECT_EQ(g->lblFileTime->text(), "2024-05-02 11:22");
    g->mnuViewZoom100->trigger();
    g->Timer2_Timer();
    EXPECT_EQ(g->lblFileTime->text(), "2024-05-02 11:22");
    g->Timer2_Timer(); // a full redraw that lays the panels out again
    EXPECT_EQ(g->lblFileTime->text(), "2024-05-02 11:22");
    g->KeepShownTexts();
    EXPECT_EQ(t.s().Report.Window.FileTime, "2024-05-02 11:22");
}

// A long path in the status line is shortened so that it never runs into the run's date beside
// it, however narrow the window: the folder gives way first, in its middle, and the file name
// (which names the product and the checker model) stays whole while it fits.
TEST(GraphWindowStatusLine, ALongFileNameIsShortenedBeforeTheDate) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->show();
    QApplication::processEvents();
    g->showNormal();
    const QString path = QStringLiteral(
        "/home/operator/profiles/line 3/2024/week 18/AB12_K42HXZ_PCB_Ref_240502_1122.qpx");
    g->lblFileName->setText(path);
    g->lblFileTime->setText(QStringLiteral("2024-05-02 11:22"));
    for (int width : {g->minimumSizeHint().width(), 1366, 1920}) {
        SCOPED_TRACE(width);
        g->resize(width, 740);
        QApplication::processEvents();
        ASSERT_EQ(g->centralWidget()->width(), width);
        const QRect name = g->lblFileName->geometry();
        const QRect time = g->lblFileTime->geometry();
        EXPECT_GE(time.left() - name.right(), 8); // a clear gap before the date
        const QFontMetrics fm = g->lblFileName->fontMetrics();
        const QString shown = g->lblFileName->shownText();
        EXPECT_LE(fm.horizontalAdvance(shown), g->lblFileName->contentsRect().width());
        const QString file = QStringLiteral("AB12_K42HXZ_PCB_Ref_240502_1122.qpx");
        if (fm.horizontalAdvance(file) <= g->lblFileName->contentsRect().width()) {
            EXPECT_TRUE(shown.endsWith(file)) << shown.toStdString();
        }
        EXPECT_TRUE(shown.startsWith(QStringLiteral("/h")) ||
                    shown.startsWith(QStringLiteral("\u2026/AB12_K4")) ||
                    shown.startsWith(QStringLiteral("AB12_K4")))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(".qpx"))) << shown.toStdString();
        EXPECT_LE(g->lblFileTime->fontMetrics().horizontalAdvance(g->lblFileTime->text()),
                  g->lblFileTime->contentsRect().width());
        EXPECT_EQ(g->lblFileName->text(), path); // the whole path is kept for the tool tip
    }
}

TEST(GraphWindowStartTemperature, ABoxWithoutANumberIsRefusedByNameWhenLeft) {
    TestState t;
    auto g = StartedGraphWindow(t);
    t.s().Options.StartTempX10 = 235;
    struct Case {
        const char* typed;
        const char* refusal; // empty: taken
    };
    const Case cases[] = {{"abc", "Start Temp is not a number !"},
                          {"", "Start Temp is not a number !"},
                          {"4000", "Start Temp is out of range !\nAllowed: -3276.8 to 3276.7 'C"},
                          {"24.5", ""}};
    for (const Case& c : cases) {
        t.dialogs->clear();
        g->txtStartTemp->setText(QString::fromLatin1(c.typed));
        emit g->txtStartTemp->editingFinished();
        const auto m = t.dialogs->messages();
        if (*c.refusal) {
            ASSERT_EQ(m.size(), 1u) << c.typed;
            EXPECT_EQ(m[0].text, QString::fromLatin1(c.refusal));
            EXPECT_EQ(m[0].title, "Alarm Message");
            EXPECT_EQ(g->txtStartTemp->text(), "23.5") << c.typed; // the stored value again
        } else {
            EXPECT_TRUE(m.empty()) << c.typed;
            EXPECT_EQ(g->txtStartTemp->text(), QString::fromLatin1(c.typed));
        }
        EXPECT_EQ(t.s().Options.StartTempX10, 235) << c.typed; // nothing stored by leaving it
    }
}

// A box that has the focus when the window goes loses it while the window is being destroyed,
// and says its editing finished. The window, half destroyed by then, once refused the box's text
// in a message box of its own.
TEST(GraphWindowStartTemperature, TheBoxLeftAsTheWindowGoesAsksNothing) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->show();
    g->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get(), patience::kWaitMs));
    g->txtStartTemp->setFocus();
    ASSERT_TRUE(g->txtStartTemp->hasFocus());
    g->txtStartTemp->selectAll();
    QTest::keyClicks(g->txtStartTemp, QStringLiteral("abc"));
    t.dialogs->clear();
    g.reset();
    EXPECT_TRUE(t.dialogs->messages().empty());
}

namespace {
// A K42HXZ reference run of 300 samples at 1 s, every channel rising and falling, opened by
// File Open.
void openReflowRun(TestState& t, frmGraph& g) {
    const QString path = t.path("AB12_K42HXZ_PCB_Ref_240315_0930.qpx");
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        set->Channels[ch].fillSamples(SampleNone);
        for (int i = 1; i <= 300; ++i)
            set->Channels[ch].Samples[i] = int16_t(250 + 30 * ch + 8 * std::min(i, 200 - i / 2));
        set->Channels[ch].SampleTimeIdx = 3;
        set->Channels[ch].SampleCountIdx = 5;
        set->Channels[ch].ChannelMask = QStringLiteral("11111111");
    }
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    t.dialogs->answerFile(path);
    g.mnuFileOpen_Click();
}
} // namespace

// A fresh folder: neither options.cfg nor specs.cfg is there yet. Every curve and legend sample was
// black, and the Temp Zone view showed "0.0 / +0.0" for windows of 0~0 with nothing pointing to
// where the paste's limits are set.
TEST(GraphWindowFreshInstallation, DefaultColoursNoFigureForEmptyWindowsAndANotice) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    g->show();
    EXPECT_EQ(s.Options.CurveColor(1, 1), DefaultCurveColor(1, 1));
    EXPECT_EQ(s.Options.CurveColor(1, 10), DefaultCurveColor(1, 10));

    // A profile in slot 1, its curves drawn in the program's colours.
    openReflowRun(t, *g);
    const QImage screen = g->graph->picGraph->image();
    bool red = false;
    for (int y = 0; y < screen.height() && !red; ++y)
        for (int x = 0; x < screen.width() && !red; ++x)
            red = screen.pixelColor(x, y) == colorFromRecord(DefaultCurveColor(1, 1));
    EXPECT_TRUE(red) << "S1 is drawn in its own colour";

    g->OptTempZone->click();
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(g->ssframeTempZone->lblTSec[k][0]->text(), "") << k;
        EXPECT_EQ(g->ssframeTempZone->lblTSlope[k][0]->text(), "") << k;
    }
    EXPECT_FALSE(g->ssframeTempZone->lblPeakT[0]->text().isEmpty()); // the peak is measured
    const QString notice = QStringLiteral(
        "Solder paste #1 has no limits yet: set in Full Tavo \u203A PWI Options");
    EXPECT_TRUE(g->ssframeTempZone->title().endsWith(notice))
        << g->ssframeTempZone->title().toStdString();
    EXPECT_TRUE(g->ssframeTempZone->title().startsWith("Temperature Zone Analysis"));
    g->OptPWI->click();
    EXPECT_TRUE(g->ssframePWI->title().startsWith("Tavo PWI"));
    EXPECT_TRUE(g->ssframePWI->title().endsWith(notice)) << g->ssframePWI->title().toStdString();

    // The longest paste name still leaves the notice whole on both panels, under the longest
    // paste number too.
    s.Specs[1].SolderPasteName = QStringLiteral("PPPPPPPPPP");
    s.Specs[10].SolderPasteName = QStringLiteral("PPPPPPPPPP");
    g->showMaximized();
    for (int paste : {0, 9}) {
        s.Options.SolderPasteIdx = int16_t(paste);
        g->analysis->FillPwiSpecTable();
        for (QRadioButton* view : {g->OptTempZone, g->OptPWI}) {
            view->click();
            for (const QString& fault : TextFaults(*g))
                EXPECT_FALSE(fault.contains("ssframe")) << fault.toStdString();
        }
        EXPECT_TRUE(g->ssframePWI->title().contains(
            QStringLiteral("#%1 PPPPPPPPPP has no limits yet").arg(paste + 1)));
    }
    s.Options.SolderPasteIdx = 0;

    // Once the paste has limits the notice goes and the windows show their figures.
    for (int k = 1; k <= 6; ++k) {
        s.Specs[1].TempRangeLow[k] = int16_t(100 + 20 * k);
        s.Specs[1].TempRangeHigh[k] = int16_t(120 + 20 * k);
    }
    g->cboSolderPaste->setCurrentIndex(0);
    emit g->cboSolderPaste->activated(0);
    g->OptTempZone->click();
    EXPECT_EQ(g->ssframeTempZone->title(), "Temperature Zone Analysis");
    EXPECT_EQ(g->ssframePWI->title(), "Tavo PWI");
    EXPECT_FALSE(g->ssframeTempZone->lblTSec[1][0]->text().isEmpty());
}

namespace {
// The button or view option of the graph window captioned `text` that the user can click: shown,
// enabled, and not covered by a panel laid over it.
QAbstractButton* reachable(frmGraph& g, const QString& text) {
    for (QAbstractButton* b : g.findChildren<QAbstractButton*>()) {
        if (b->text().trimmed() != text || !b->isVisible() || !b->isEnabled())
            continue;
        const QPoint centre = b->mapTo(&g, b->rect().center());
        QWidget* top = g.childAt(centre);
        if (top == b || b->isAncestorOf(top))
            return b;
    }
    return nullptr;
}

// The way a notice names, "set them in Full Tavo › PWI Options": the captions to click in turn.
QStringList wayOf(const QString& notice) {
    const qsizetype at =
        notice.indexOf(QStringLiteral(" in "), notice.indexOf(QStringLiteral(": set")));
    return at < 0 ? QStringList() : notice.mid(at + 4).split(QStringLiteral(" \u203A "));
}
} // namespace

// A fresh installation opens in the Tavo PWI view, whose notice said "set them in PWI Options"
// while its panel covered that button, as it does in the Temp Zone and Simulation views. Every
// notice that tells the user to set something names a way: each caption it names, clicked in
// turn from the view it shows in, is within reach, and the last opens the window that sets it.
TEST(GraphWindowFreshInstallation, EveryNoticeNamesAWayWithinReachOfTheViewsItShowsIn) {
    TestState t;
    auto g = StartedGraphWindow(t);
    g->showMaximized();
    struct Case {
        const char* view;
        std::function<void()> show;
        std::function<QString()> notice;
        const char* window; // what the way opens
    };
    const auto pwiNotice = [&] { return g->ssframePWI->title(); };
    const Case cases[] = {
        {"Tavo PWI", [&] { g->OptPWI->click(); }, pwiNotice, "frmSpec"},
        {"Full Tavo with its PWI panel",
         [&] {
             g->OptTavo->click();
             g->ssframeTavo->sscmdViewPWI->click();
         },
         pwiNotice, "frmSpec"},
        {"Temp Zone", [&] { g->OptTempZone->click(); }, [&] { return g->ssframeTempZone->title(); },
         "frmSpec"},
        {"Simulation with its PWI panel",
         [&] {
             g->OptSimulation->click();
             g->ssframeSimulation->sscmdSimViewPWI->click();
         },
         pwiNotice, "frmSpec"},
        {"Full Tavo", [&] { g->OptTavo->click(); }, [&] { return g->ssframeTavo->title(); },
         "frmTavoOptions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        c.show();
        QApplication::processEvents();
        const QString notice = c.notice();
        const QStringList way = wayOf(notice);
        ASSERT_FALSE(way.isEmpty()) << notice.toStdString();
        for (const QString& caption : way) {
            QAbstractButton* b = reachable(*g, caption);
            ASSERT_NE(b, nullptr) << caption.toStdString() << " in " << notice.toStdString();
            b->click();
            QApplication::processEvents();
        }
        QWidget* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String(c.window))
                opened = w;
        ASSERT_NE(opened, nullptr);
        opened->close();
    }
}

// A fresh installation's page says what its panels say: the paste has no limits yet. Every view
// printed once showed "0~0 'C" windows and "Max PWI : (0 %)" under a run opened there.
TEST(GraphWindowFreshInstallation, ThePageSaysThePasteHasNoLimitsAsThePanelsDo) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    openReflowRun(t, *g);
    struct Case {
        const char* name;
        QRadioButton* view;
        bool windows; // the section prints the paste's windows
    };
    const Case cases[] = {{"Time Analysis", g->OptCursorInform, false},
                          {"Temp Zone", g->OptTempZone, true},
                          {"Tavo PWI", g->OptPWI, true},
                          {"Full Tavo", g->OptTavo, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.view->click();
        QString text;
        for (const report::PageItem& i : PrintedPage(*g, s)->texts())
            text += i.text + u'|';
        EXPECT_FALSE(text.contains(QStringLiteral("0|~|0"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("0~0"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("(0 %)"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("|0| %)"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Solder paste #1 has no limits yet")), c.windows)
            << text.toStdString();
    }
}

// The shut-down once failed to save options.cfg without a word (and on a full disk left it
// empty). Exit followed by the window's close tries twice and says so once.
TEST(GraphWindowShutDown, ASettingsSaveThatFailsIsSaidOnceAndKeepsTheOldFile) {
    TestState t;
    auto g = StartedGraphWindow(t);
    ASSERT_TRUE(WriteSettingsFile(t.s()));
    const QByteArray before = t.readFile("options.cfg");
    g->txtStartTemp->setText("31.5");
    {
        FileSizeLimit full(1000);
        g->mnuFileExit_Click();
    }
    const auto m = messages(t);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "options.cfg could not be written: file too large");
    EXPECT_EQ(m[0].title, "File Save");
    EXPECT_EQ(m[0].icon, dlg::Icon::Critical);
    EXPECT_EQ(t.readFile("options.cfg"), before);
}

// A damaged options.cfg is said at start-up, once, and survives the shut-down that writes the
// defaults; a missing one is created without a word
// (FirstTickWithoutSettingsOrSpecsComesUpQuietly).
TEST(GraphWindowStartUp, ADamagedSettingsFileIsSaidOnceAndKept) {
    TestState t;
    OptionsRecord o;
    o.LineSpeed = 123;
    const QByteArray damaged = encodeOptions(o).left(1000);
    t.writeFile("options.cfg", damaged);
    auto g = StartedGraphWindow(t);
    auto m = messages(t);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].text.startsWith("options.cfg could not be read: it holds 1000 of the 1772 "
                                     "bytes of the settings record.\n"));
    EXPECT_TRUE(m[0].text.endsWith("The damaged file is kept as options.cfg.damaged."));
    EXPECT_EQ(m[0].title, "File Open Error");
    EXPECT_EQ(t.s().Options.LineSpeed, 100);
    g->Timer2_Timer();
    g->close();
    EXPECT_EQ(messages(t).size(), 1u);
    EXPECT_EQ(t.readFile("options.cfg").size(), OptionsRecord::RecordSize);
    EXPECT_EQ(t.readFile("options.cfg.damaged"), damaged);
}

// File Open of a named pipe once waited in open() for ever with the window frozen. A path that
// is no file is never opened: the message says what it is, and nothing changes.
TEST(GraphWindowFile, APathThatIsNoFileIsSaidSoAndNeverOpened) {
    TestState t;
    auto g = StartedGraphWindow(t);
    const QString first = openedDataFile(t, *g, "first_PCB_200101_0101.qpx", 10);
    t.dialogs->clear();

    NamedPipe pipe(t.path("pipe.qpx"));
    ASSERT_TRUE(pipe.made());
    QDir(t.dir.path()).mkdir("folder.qpx");
    const struct {
        QString path;
        QString kind;
    } cases[] = {{t.path("pipe.qpx"), "a named pipe"},
                 {t.path("folder.qpx"), "a folder"},
                 {"/dev/null", "a device"}};
    for (const auto& c : cases) {
        t.dialogs->answerFile(c.path);
        g->mnuFileOpen_Click();
        const auto msgs = messages(t);
        ASSERT_EQ(msgs.size(), 1u) << c.kind.toStdString();
        EXPECT_EQ(msgs[0].text,
                  QDir::toNativeSeparators(c.path) + " is " + c.kind + ", not a file !");
        EXPECT_EQ(msgs[0].title, "File Open Error");
        t.dialogs->clear();
        EXPECT_EQ(t.s().SlotFileName[1], first);
        EXPECT_EQ(t.s().Store.at(1, 2).Samples[1], 12);
    }
    EXPECT_FALSE(pipe.readerWaited());
}

// ---------------------------------------------------------------------------------------------
// The record the picture keeps of what it shows (the sets, their curves and how each was drawn)
// is what the printed page names and draws: these walks check that the record holds what the
// screen shows and nothing else.

namespace {

// A K42HXZ run at 1 s per sample, 500 samples: six temperature channels rising to a peak and
// falling, `level` degrees apart from run to run, the vibration pair flat at 0.1 g and 0.2 g.
QString writeK42hxzRun(TestState& t, const QString& name, int level) {
    const QString path = t.path(name);
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.fillSamples(SampleNone);
        r.SampleTimeIdx = 3;
        r.SampleCountIdx = 5;
        r.ChannelMask = QStringLiteral("11111111");
        for (int i = 1; i <= 500; ++i)
            r.Samples[i] = ch <= 6 ? int16_t(10 * level + 250 + 40 * ch +
                                             8 * std::min(i, 500 - i) * (ch + 10) / 10)
                                   : int16_t(300 * (ch - 6));
    }
    EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    return path;
}

// The comparison window's File2 takes `file`, drawn over the profile ("OK").
void compareAsFile2(TestState& t, frmGraph& g, const QString& file) {
    TakeAsFile2(t, *g.graph, file);
}

// The channel names of the legend, the rows just above the graph box.
int legendNames(const report::RecordingPage& page, const AppState& s) {
    const double top = s.Report.PrintGraphTop;
    int n = 0;
    for (const report::PageItem& t : page.texts())
        n += t.y1 < top && t.y1 > top - 800 &&
             (t.text == u"X-v" || t.text == u"Z-v" ||
              (t.text.size() == 2 && t.text[0] == u'S' && t.text[1].isDigit()));
    return n;
}

} // namespace

// Before any profile is opened the picture shows a frame without curves: the page's legend names
// no set and samples no line. The record once kept slot 1 all the same, and the page named it.
TEST(PictureRecord, AFrameWithoutCurvesNamesNoSet) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    EXPECT_TRUE(s.Graph.Drawn.sets.empty());
    const auto page = PrintedPage(*g, s);
    EXPECT_EQ(legendNames(*page, s), 0);

    // A run opened and then hidden from the picture: the same.
    t.dialogs->answerFile(writeK42hxzRun(t, "AB12_K42HXZ_PCB_200519_1000.qpx", 0));
    g->mnuFileOpen_Click();
    EXPECT_EQ(legendNames(*PrintedPage(*g, s), s), 8);
    s.ShownSlotMask = QStringLiteral("000000000");
    g->graph->DrawFullProfileGraph();
    EXPECT_TRUE(s.Graph.Drawn.sets.empty());
    EXPECT_EQ(legendNames(*PrintedPage(*g, s), s), 0);
}

// The vibration pair of a K42HXZ run is drawn on the acceleration rule, on the screen and on the
// page, which then carries the g scale; so is that of a current Tavo set drawn over it. A curve
// recorded without its acceleration flag was printed on the temperature rule, one major division
// low, on a page without the g scale.
TEST(PictureRecord, TheVibrationPairIsPrintedOnTheAccelerationRuleWithItsScale) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    g->OptPCBProfile[0]->setChecked(true);
    t.dialogs->answerFile(writeK42hxzRun(t, "AB12_K42HXZ_PCB_200519_1000.qpx", 0));
    g->mnuFileOpen_Click();
    ASSERT_TRUE(s.ProfileLoaded);

    // The vibration curves of colour row `row` lie where the acceleration rule puts 0.1 g (X-v)
    // and 0.2 g (Z-v).
    auto expectAccelerationRule = [&](const report::RecordingPage& page, int row) {
        const graph::PlotGeometry box{s.Report.PrintGraphWidth, s.Report.PrintGraphHeight, 0};
        const graph::ViewWindow view{s.Graph.ViewTimeStart, s.Graph.ViewTimeEnd,
                                     s.Graph.ViewTempMin, s.Graph.ViewTempMax};
        for (int line : {9, 10}) {
            const double y =
                graph::windowValueY(box, view, 300 * (line - 8), s.Report.PrintGraphTop, 1.0);
            const Rgb colour = RgbFromRecord(s.Options.CurveColor(row, line));
            int drawn = 0;
            for (const report::PageItem& l : page.lines()) {
                if (l.color != colour || l.y2 < s.Report.PrintGraphTop)
                    continue;
                ++drawn;
                EXPECT_NEAR(l.y2, y, 1) << "row " << row << " line " << line;
            }
            EXPECT_GT(drawn, 100) << "row " << row << " line " << line;
        }
        bool gScale = false;
        for (const report::PageItem& i : page.texts())
            gScale = gScale || i.text == u"g";
        EXPECT_TRUE(gScale) << "row " << row;
    };
    expectAccelerationRule(*PrintedPage(*g, s), 1);

    // A current Tavo run drawn over it, in its own colours.
    for (int line = 1; line <= 10; ++line)
        s.Options.CurveColor(2, line) = RgbToRecord(Rgb(3, uint8_t(line), 100));
    auto cur = std::make_unique<ProfileSet>();
    ASSERT_TRUE(
        ReadProfileDataFile(writeK42hxzRun(t, "AB12_K42HXZ_Tavo_200519_1010.qpx", 20), *cur, 8).ok);
    s.Store[2] = *cur;
    s.SlotFileName[2] = t.path("AB12_K42HXZ_Tavo_200519_1010.qpx");
    s.ShownSlotMask = QStringLiteral("110000000");
    g->graph->DrawFullProfileGraph();
    g->graph->DrawProfileCurves();
    expectAccelerationRule(*PrintedPage(*g, s), 2);
}

// A picture drawn for slot 1 is painted again for slot 1 whatever set is active since (the
// colour window chooses the active set before its redraw comes): a new size changes nothing of
// what it shows. The repaint once drew the active set instead.
TEST(PictureRecord, ARepaintDrawsTheSetThePictureWasDrawnFor) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    g->resize(1366, 740);
    g->show();
    QApplication::processEvents();
    t.dialogs->answerFile(writeK42hxzRun(t, "AB12_K42HXZ_PCB_200519_1000.qpx", 0));
    g->mnuFileOpen_Click();
    ASSERT_EQ(s.Graph.Drawn.activeSlot, 1);
    const std::vector<DrawnSet> sets = s.Graph.Drawn.sets;
    const std::vector<DrawnCurve> curves = s.Graph.Drawn.curves;
    ASSERT_FALSE(curves.empty());

    // Another run in slot 3, made active without a redraw.
    auto other = std::make_unique<ProfileSet>();
    ASSERT_TRUE(
        ReadProfileDataFile(writeK42hxzRun(t, "AB12_K42HXZ_Tavo_200519_1010.qpx", 30), *other, 8)
            .ok);
    s.Store[3] = *other;
    s.SlotFileName[3] = t.path("AB12_K42HXZ_Tavo_200519_1010.qpx");
    s.ActiveSlot = 2;

    g->resize(1920, 1000);
    QApplication::processEvents();
    g->graph->RepaintFrame();
    EXPECT_EQ(s.Graph.Drawn.activeSlot, 1);
    EXPECT_EQ(s.Graph.Drawn.sets, sets);
    EXPECT_EQ(s.Graph.Drawn.curves, curves);
    EXPECT_EQ(s.ActiveSlot, 2); // the active set stays as it was chosen
}

// A comparison file added with the comparison window's File2 is drawn beside the profile: the
// legend beside the graph and the printed legend name both sets, the added one by its row and
// its file. Once nothing named it: the page's legend had the profile's row alone.
TEST(GraphWindowPictureRecord, EverySetDrawnIsNamedOnTheScreenAndThePage) {
    TestState t;
    auto g = StartedGraphWindow(t);
    AppState& s = t.s();
    const QString profile = writeK42hxzRun(t, QStringLiteral("LINE1_run.qpx"), 0);
    const QString compared = writeK42hxzRun(t, QStringLiteral("LINE2_other_run.qpx"), 3);
    t.dialogs->answerFile(profile);
    g->mnuFileOpen_Click();
    g->OptCursorInform->click();
    ASSERT_EQ(s.SlotFileName[1], profile);
    // The profile alone: the file caption names it, the legend lists no sets.
    EXPECT_TRUE(g->graph->lblSetRole[0]->isHidden());

    compareAsFile2(t, *g, compared);
    ASSERT_EQ(s.ShownSlotMask.left(2), "11");
    std::set<int> drawn;
    for (const DrawnCurve& c : s.Graph.Drawn.curves)
        drawn.insert(c.slot);
    ASSERT_EQ(drawn, (std::set<int>{1, 2}));

    const GraphUi& gu = *g->graph;
    EXPECT_FALSE(gu.lblSetRole[0]->isHidden());
    EXPECT_EQ(gu.lblSetRole[0]->text(), "Profile");
    EXPECT_EQ(gu.lblSetFile[0]->text(), "LINE1_run.qpx");
    EXPECT_FALSE(gu.lblSetRole[1]->isHidden());
    EXPECT_EQ(gu.lblSetRole[1]->text(), "Cur Tavo");
    EXPECT_EQ(gu.lblSetFile[1]->text(), "LINE2_other_run.qpx");
    EXPECT_EQ(gu.lblSetFile[1]->toolTip(), QDir::toNativeSeparators(compared));
    EXPECT_TRUE(gu.lblSetRole[2]->isHidden());
    // The colour sample of each set is its row's: the added set's first line in row 2.
    const QImage sample = g->graph->picSetLine[1]->image();
    EXPECT_EQ(sample.pixelColor(sample.width() / 2, sample.height() / 2),
              colorFromRecord(s.Options.CurveColor(2, 1)));

    g->KeepShownTexts();
    report::RecordingPage page;
    report::PrintRuroderUeport(page, s, report::TavoPanelTextsOf(s));
    QStringList texts;
    for (const report::PageItem& i : page.texts())
        texts << i.text;
    // A legend row per set, each named before its lines, and the added set's file.
    const qsizetype profileRow = texts.indexOf(QStringLiteral("Profile  "));
    const qsizetype addedRow = texts.indexOf(QStringLiteral("Cur Tavo "));
    ASSERT_GE(profileRow, 0) << texts.join(u'|').toStdString();
    ASSERT_GT(addedRow, profileRow) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.value(profileRow + 1), "S1");
    EXPECT_EQ(texts.value(addedRow + 1), "S1");
    EXPECT_EQ(texts.indexOf(QStringLiteral("LINE2_other_run.qpx"), addedRow),
              texts.indexOf(QStringLiteral("Cur Tavo: "), addedRow) + 1)
        << texts.join(u'|').toStdString();

    // The Full Tavo page names the Tavo workflow's files in its table; the added file, which
    // none of them is, is named under its legend all the same.
    g->OptTavo->click();
    g->KeepShownTexts();
    report::RecordingPage tavoPage;
    report::PrintRuroderUeport(tavoPage, s, report::TavoPanelTextsOf(s));
    QStringList tavoTexts;
    for (const report::PageItem& i : tavoPage.texts())
        tavoTexts << i.text;
    const qsizetype named = tavoTexts.indexOf(QStringLiteral("Cur Tavo: "));
    ASSERT_GE(named, 0) << tavoTexts.join(u'|').toStdString();
    EXPECT_EQ(tavoTexts.value(named + 1), "LINE2_other_run.qpx");
}

// ---- the file in view ------------------------------------------------------------------------

namespace {

// A K42HXZ run at 0.5 s of `zones` oven zones, zone z's top set point 150 + 10 z except zone 7's
// (`z7`), temperatures of one shape; X-v and Z-v quiet at 0.005 g but for 0.01 g at 356.5 s (X-v)
// and 99.5 s (Z-v). `records` of its channels are written (a stored simulation writes its
// temperature channels alone).
QString writeOvenRun(TestState& t, const QString& name, int zones, float z7, int records = 8) {
    const QString path = t.path(name);
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.fillSamples(SampleNone);
        r.SampleTimeIdx = 2;
        r.SampleCountIdx = 3;
        r.ChannelMask = QStringLiteral("11111111");
        r.LineSpeed = 80;
        r.LineLength = int16_t(300 * zones);
        r.ZoneCountMinus1 = int16_t(zones - 1);
        for (int z = 1; z <= zones; ++z) {
            r.ZoneLength[z] = 300;
            r.ZoneUpperTemp[z] = z == 7 ? z7 : float(150 + 10 * z);
            r.ZoneLowerTemp[z] = float(140 + 15 * z);
        }
        for (int i = 1; i <= 2000; ++i)
            r.Samples[i] =
                ch <= 6 ? int16_t(300 + 20 * ch + 4 * std::min(i, 2000 - i) / 5) : int16_t(15);
    }
    set->Channels[7].Samples[714] = 30;
    set->Channels[8].Samples[200] = 30;
    EXPECT_TRUE(WriteProfileDataFile(path, *set, records).ok);
    return path;
}

QStringList pageTexts(frmGraph& g, AppState& s) {
    QStringList out;
    for (const report::PageItem& i : PrintedPage(g, s)->texts())
        out << i.text.trimmed();
    return out;
}

} // namespace

// The Tavo PWI view's zone grid shows the oven of the file opened last, as the page and the
// factory window do: Z7 at 270 and then at 260, after Zoom 100% too, the first file opened after
// the start included, and no set point of a zone the oven does not have. Once the grid kept the
// oven of the file before (and "0" and blank after a fresh start) until another view was chosen.
TEST(GraphWindowFileInView, TheZoneGridShowsTheOvenOfTheFileOpened) {
    TestState t;
    auto g = StartedGraphWindow(t);
    ASSERT_TRUE(g->OptPWI->isChecked());
    const PwiPanel& pwi = *g->ssframePWI;
    struct Step {
        const char* name;
        int zones;
        float z7;
    };
    for (const Step& step :
         {Step{"oven270.qpx", 8, 270}, Step{"oven260.qpx", 8, 260}, Step{"five.qpx", 5, 0}}) {
        t.dialogs->answerFile(writeOvenRun(t, QString::fromLatin1(step.name), step.zones, step.z7));
        g->mnuFileOpen_Click();
        for (bool zoomed100 : {false, true}) {
            if (zoomed100) {
                g->mnuViewZoom100->trigger();
                g->Timer2_Timer();
            }
            SCOPED_TRACE(std::string(step.name) + (zoomed100 ? " after Zoom 100%" : ""));
            for (int z = 1; z <= 16; ++z) {
                const QString top = z > step.zones ? QString()
                                    : z == 7       ? QString::number(step.z7)
                                                   : QString::number(150 + 10 * z);
                EXPECT_EQ(pwi.txtTopSZ[size_t(z - 1)]->text(), top) << z;
                EXPECT_EQ(pwi.txtBotSZ[size_t(z - 1)]->text(),
                          z > step.zones ? QString() : QString::number(140 + 15 * z))
                    << z;
                EXPECT_EQ(g->ssframeSimulation->txtTopSZ[size_t(15 + z)]->text(), top) << z;
            }
        }
        // The page prints the oven the grid shows.
        const QStringList page = pageTexts(*g, t.s());
        const qsizetype upper = page.indexOf(QStringLiteral("Upper"));
        ASSERT_GE(upper, 0);
        EXPECT_EQ(page.mid(upper + 1, 8).contains(QStringLiteral("260")), step.z7 == 260);
        EXPECT_EQ(page.mid(upper + 1, 8).contains(QStringLiteral("270")), step.z7 == 270);
    }
}

// File Open in the Simulation view shows the file's X-v and Z-v maxima (0.01 g at 356.5 s and
// 99.5 s), not "0.00 0.0", and they stay in the Time Analysis view chosen next, whose picture
// draws the vibration curves that the Simulation view leaves out; the page prints them.
TEST(GraphWindowFileInView, FileOpenInTheSimulationViewShowsTheVibrationMaxima) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    g->OptSimulation->click();
    t.dialogs->answerFile(writeOvenRun(t, QStringLiteral("run.qpx"), 5, 0));
    g->mnuFileOpen_Click();
    auto vibrationDrawn = [&] {
        return std::any_of(s.Graph.Drawn.curves.begin(), s.Graph.Drawn.curves.end(),
                           [](const DrawnCurve& c) { return c.line >= 9; });
    };
    for (QRadioButton* view : {g->OptSimulation, g->OptCursorInform, g->OptPWI}) {
        view->click();
        SCOPED_TRACE(view->text().toStdString());
        EXPECT_EQ(g->graph->lblMaxTemp[8]->text(), "0.01");
        EXPECT_EQ(g->graph->lblMaxSec[8]->text(), "356.5");
        EXPECT_EQ(g->graph->lblMaxTemp[9]->text(), "0.01");
        EXPECT_EQ(g->graph->lblMaxSec[9]->text(), "99.5");
        EXPECT_EQ(vibrationDrawn(), view != g->OptSimulation);
    }
    const QStringList page = pageTexts(*g, s);
    const qsizetype xv = page.indexOf(QStringLiteral("X-v :"));
    ASSERT_GE(xv, 0) << page.join(u'|').toStdString();
    EXPECT_EQ(page.mid(xv, 6).join(u'|'), "X-v :|0.01g|356.5 sec|Z-v :|0.01g|99.5 sec");
}

// A stored simulation holds its temperature channels alone: as the comparison window's File2 it
// draws those, on the screen and on the page, and no X-v or Z-v curve, neither a flat 0 g line
// nor what the set in File2 before held there.
TEST(GraphWindowFileInView, AStoredSimulationAsFile2DrawsNoChannelItHoldsNoSamplesOf) {
    TestState t;
    AppState& s = t.s();
    auto g = StartedGraphWindow(t);
    // Colours of their own for File2's vibration lines, which the page's lines are told by.
    s.Options.CurveColor(2, 9) = RgbToRecord(Rgb(1, 2, 3));
    s.Options.CurveColor(2, 10) = RgbToRecord(Rgb(4, 5, 6));
    g->OptCursorInform->click();
    t.dialogs->answerFile(writeOvenRun(t, QStringLiteral("run.qpx"), 5, 0));
    g->mnuFileOpen_Click();
    for (const QString& file : {writeOvenRun(t, QStringLiteral("other.qpx"), 5, 0),
                                writeOvenRun(t, QStringLiteral("run_Sim.qpx"), 5, 0, 6)}) {
        compareAsFile2(t, *g, file);
    }
    ASSERT_EQ(s.ShownSlotMask.left(2), "11");
    std::set<int> channels;
    for (const DrawnCurve& c : s.Graph.Drawn.curves)
        if (c.slot == 2)
            channels.insert(c.channel);
    EXPECT_EQ(channels, (std::set<int>{1, 2, 3, 4, 5, 6}));
    const auto page = PrintedPage(*g, s);
    for (const report::PageItem& l : page->lines())
        for (int line : {9, 10})
            EXPECT_NE(l.color, RgbFromRecord(s.Options.CurveColor(2, line))) << line;
}
