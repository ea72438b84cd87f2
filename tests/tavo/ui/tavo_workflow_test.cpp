// The Tavo workflow, the project window and the Simulation view driven through the graph
// window's own buttons on the offscreen platform. The Tavo file picker is answered as a user's
// "File Load" would end: the chosen file in slot 1, its path in the file caption, the profile
// presented, the window accepted.
#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/frmSpec.h"
#include "analysis/ui/pwi_panel.h"
#include "analysis/ui/temp_zone_panel.h"
#include "app/ui/frmGraph.h"
#include "graph/graph_geometry.h"
#include "graph/ui/graph_ui.h"
#include "model/run_time.h"
#include "platform/numeric.h"
#include "platform/ui/file_picker.h"
#include "platform/ui/palette_qt.h"
#include "platform/ui/picture_box.h"
#include "report/report_sections.h"
#include "support/ui/curve_colours.h"
#include "support/ui/printed_page.h"
#include "support/test_state.h"
#include "support/ui/comparison_window.h"
#include "support/ui/window_checks.h"
#include "tavo/project_file.h"
#include "tavo/ui/frmLoadProject.h"
#include "tavo/ui/frmTavoFileLoad.h"
#include "tavo/ui/frmTavoOptions.h"
#include "tavo/ui/pwi_panel_visibility.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"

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
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

// A reflow run at 1 s per sample, 1000 samples: 25 degrees rising to `peak` at 300 s, falling to
// 40 degrees at 500 s; channels 7 and 8 carry a little vibration.
void writeRun(const QString& path, double peak, double lateBy = 0) {
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.fillSamples(SampleNone);
        r.SampleTimeIdx = 3;  // 1 s
        r.SampleCountIdx = 4; // 1000 samples
        r.ChannelMask = QStringLiteral("11111111");
        r.LineSpeed = 60;
        r.LineLength = 2500;
        r.ZoneCountMinus1 = 4;
        for (int z = 1; z <= 5; ++z) {
            r.ZoneLength[z] = 500;
            r.ZoneUpperTemp[z] = float(150 + 20 * z);
            r.ZoneLowerTemp[z] = float(140 + 20 * z);
            r.FanTop[z] = int16_t(50 + z);
            r.FanBottom[z] = int16_t(40 + z);
        }
        for (int i = 1; i <= 1000; ++i) {
            const double t = i - lateBy;
            double deg = t <= 300   ? 25 + (peak - 25) * std::max(t, 0.0) / 300
                         : t <= 500 ? peak - (peak - 40) * (t - 300) / 200
                                    : 40;
            deg += ch * 0.3;
            r.Samples[i] = ch <= 6 ? int16_t(std::lround(deg * 10)) : int16_t(90 + ch);
        }
    }
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
}

struct Flags {
    bool TavoMode, PcbRole, RefPcbRole, RefTavoRole, CurTavoRole;
    bool operator==(const Flags&) const = default;
};
Flags flagsOf(const AppState& s) {
    const TavoState& t = s.Tavo;
    return {t.TavoMode, t.PcbRole, t.RefPcbRole, t.RefTavoRole, t.CurTavoRole};
}
constexpr Flags kNoFlags{false, false, false, false, false};

const char* const kModelTag[] = {"K42HXZ", "K44HXZ", "K48HX", "K42"};
constexpr int kModelChannels[] = {8, 6, 8, 6};
constexpr int kModelTemps[] = {6, 4, 8, 6};

// A run of a logger model: its temperature channels as writeRun makes them, then X-v at raw 150
// and Z-v at raw 1200: 0.15 and 1.2 on the scale of the vibration limits, 0.05 g and 0.40 g as
// the maxima show them.
void writeModelRun(const QString& path, int model, double peak, double lateBy = 0) {
    writeRun(path, peak, lateBy);
    auto set = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(path, *set, 8).ok);
    const int n = kModelChannels[model], t = kModelTemps[model];
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.ChannelMask = n == 8 ? QStringLiteral("11111111") : QStringLiteral("11111100");
        for (int i = 1; i <= 1000; ++i) {
            if (ch > n)
                r.Samples[i] = SampleNone;
            else if (ch > t)
                r.Samples[i] = int16_t(ch == t + 1 ? 150 : 1200);
            else if (ch > 6) // the seventh and eighth temperatures of the K48HX
                r.Samples[i] = set->Channels[ch - 2].Samples[i];
        }
    }
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
}

// Rewrites the sampling of a run's headers (its samples stay, so its times stretch or shrink).
void resample(const QString& path, int sampleTimeIdx, int sampleCountIdx) {
    auto set = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(path, *set, 8).ok);
    for (int ch = 1; ch <= 8; ++ch) {
        (*set)[ch].SampleTimeIdx = int16_t(sampleTimeIdx);
        (*set)[ch].SampleCountIdx = int16_t(sampleCountIdx);
    }
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
}

class TavoWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        g = std::make_unique<frmGraph>(t.s());
        g->Timer1.stop();
        g->Timer2_Timer();
        AppState& s = t.s();
        s.Options.TavoStartTemp = 50;
        s.Options.TavoEndTemp = 100;
        s.Options.TolBeforePT = 10;
        s.Options.TolAfterPT = 10;
        s.Options.TolPT = 10;
        s.Options.XvLimit = 1;
        s.Options.ZvLimit = 1;
        s.Options.DataDir = QDir::toNativeSeparators(data());
        QDir().mkpath(data());
        g->OptTavo->setChecked(true);
        s.Tavo.TavoPanelReady = false;
        g->OptTavo_Click();
    }
    QString data() const { return t.path(QStringLiteral("runs")); }
    QString file(const QString& name) const { return QDir(data()).filePath(name); }
    // Step 1 with the PWI box ticked loads an eight-channel K48HX reference board, whose grid
    // it stores; the board's path.
    QString loadK48hxRefPcbWithPwi();

    // The next picker loads `path`; the flags it saw are kept in `seen`.
    void pickerLoads(const QString& path) {
        t.dialogs->answerModal([this, path](QDialog& d) {
            EXPECT_EQ(d.objectName(), "frmTavoFileLoad");
            seen = flagsOf(t.s());
            auto set = std::make_unique<ProfileSet>();
            EXPECT_TRUE(ReadProfileDataFile(path, *set, 8).ok);
            t.s().Store[SlotMain] = *set;
            t.s().SlotFileName[SlotMain] = path;
            g->lblFileName->setText(path);
            g->graph->ShowLoadedProfile();
            return int(QDialog::Accepted);
        });
    }
    // Steps 1 to 3 from the files given, each through its picker.
    void stepsOneToThree(const QString& refPcb, const QString& refTavo, const QString& curTavo) {
        tavo::TavoPanel& p = *g->ssframeTavo;
        pickerLoads(refPcb);
        p.sscmdLoadPCB->click();
        pickerLoads(refTavo);
        p.sscmdConvRefTolGraph->click();
        pickerLoads(curTavo);
        p.sscmdConvCurTargetGraph->click();
    }
    // Steps 1 to 4 of the workflow with a fixture of `tavoModel` and a board of `pcbModel`, from
    // freshly written runs; `tavoPwi` ticks the panel's PWI box first.
    void runToStepFour(int tavoModel, int pcbModel, bool tavoPwi) {
        AppState& s = t.s();
        const QString tavoTag = QString::fromLatin1(kModelTag[tavoModel]);
        const QString pcbTag = QString::fromLatin1(kModelTag[pcbModel]);
        const QString refPcb = file("AB12_" + pcbTag + "_PCB_Ref_200519_1000.qpx");
        const QString refTavo = file("AB12_" + tavoTag + "_Tavo_200519_1010.qpx");
        const QString curTavo = file("AB12_" + tavoTag + "_Tavo_200519_1100.qpx");
        writeModelRun(refPcb, pcbModel, 245);
        writeModelRun(refTavo, tavoModel, 230);
        writeModelRun(curTavo, tavoModel, 231, 3);
        g->OptPCBProfile[size_t(pcbModel)]->setChecked(true);
        g->OptTavoProfile[size_t(tavoModel)]->setChecked(true);
        s.Options.TavoModel = int16_t(tavoModel);
        g->OptTavo->setChecked(true);
        s.Tavo.TavoPanelReady = false;
        g->OptTavo_Click();
        tavo::TavoPanel& p = *g->ssframeTavo;
        if (tavoPwi)
            p.chkTavoPWI->setChecked(true);
        stepsOneToThree(refPcb, refTavo, curTavo);
        p.sscmdTarget2PCB->click();
    }
    // Steps 1 to 3 of a K48HX comparison from freshly written runs resampled to 2 s (500
    // samples); the current Tavo run peaks `curLateBy` seconds later in its record than the
    // Ref Tavo run.
    void runK48hxStepsOneToThreeAt2s(double curLateBy) {
        const QString refPcb = file("AB12_K48HX_PCB_Ref_200519_1000.qpx");
        const QString refTavo = file("AB12_K48HX_Tavo_200519_1010.qpx");
        const QString curTavo = file("AB12_K48HX_Tavo_200519_1100.qpx");
        writeModelRun(refPcb, 2, 245);
        writeModelRun(refTavo, 2, 230);
        writeModelRun(curTavo, 2, 231, curLateBy);
        for (const QString& f : {refPcb, refTavo, curTavo})
            resample(f, 4, 5);
        g->OptPCBProfile[2]->setChecked(true);
        g->OptTavoProfile[2]->setChecked(true);
        stepsOneToThree(refPcb, refTavo, curTavo);
        ASSERT_EQ(name(2), QFileInfo(curTavo).fileName());
    }
    // The K42HXZ runs of a comparison, Ref PCB, Ref Tavo and Cur Tavo: the current run peaks 6
    // degrees over the reference. The Tavo runs peak at 230 and 236 'C, or `hotter` degrees
    // more.
    std::array<QString, 3> writeComparisonRuns(double hotter = 0) {
        const std::array<QString, 3> runs{file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"),
                                          file("AB12_K42HXZ_Tavo_200519_1010.qpx"),
                                          file("AB12_K42HXZ_Tavo_200519_1100.qpx")};
        writeModelRun(runs[0], 0, 245);
        writeModelRun(runs[1], 0, 230 + hotter);
        writeModelRun(runs[2], 0, 236 + hotter, 3);
        return runs;
    }
    // The next picker loads `path` as a user does: the file chosen in its own list, "File Load".
    void pickerTakes(const QString& path) {
        t.dialogs->answerModal([path](QDialog& d) {
            auto& picker = dynamic_cast<frmTavoFileLoad&>(d);
            const QString name = QFileInfo(path).fileName();
            const auto listed = picker.File1->findItems(name, Qt::MatchExactly);
            EXPECT_EQ(listed.size(), 1) << name.toStdString();
            if (!listed.isEmpty())
                picker.File1->setCurrentItem(listed[0]);
            picker.sscmdFileLoad_Click();
            return picker.result();
        });
    }
    // The next picker is closed without "File Load".
    void pickerCloses() {
        t.dialogs->answerModal([this](QDialog&) {
            seen = flagsOf(t.s());
            return int(QDialog::Rejected);
        });
    }
    QString name(int i) const { return g->ssframeTavo->lblTavoFileName[size_t(i)]->text(); }

    TestState t;
    std::unique_ptr<frmGraph> g;
    Flags seen{};
};

QString TavoWindow::loadK48hxRefPcbWithPwi() {
    const QString ref = file("AB12_K48HX_PCB_Ref_200519_1000.qpx");
    writeModelRun(ref, 2, 245);
    g->OptPCBProfile[2]->setChecked(true);
    g->ssframeTavo->chkTavoPWI->setChecked(true);
    pickerLoads(ref);
    g->ssframeTavo->sscmdLoadPCB->click();
    return ref;
}

} // namespace

TEST_F(TavoWindow, PanelButtonsAreEnabledInTheFullTavoView) {
    for (QPushButton* b : {g->ssframeTavo->sscmdLoadPCB, g->ssframeTavo->sscmdConvRefTolGraph,
                           g->ssframeTavo->sscmdConvCurTargetGraph, g->ssframeTavo->sscmdTarget2PCB,
                           g->ssframeTavo->sscmdDispAllGraph, g->ssframeTavo->sscmdLoadVirtualPCB,
                           g->ssframeTavo->sscmdLoadProject, g->ssframeTavo->sscmdRegisterModel,
                           g->ssframeTavo->SSCommand12, g->ssframeTavo->sscmdRunCurTavo,
                           g->ssframeTavo->sscmdRunRefPCB})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    g->OptSimulation->setChecked(true);
    g->OptSimulation_Click();
    for (QPushButton* b :
         {g->ssframeSimulation->sscmdLoadOrigPCB, g->ssframeSimulation->sscmdDispSimGraph,
          g->ssframeSimulation->sscmdStoreSimGraph, g->ssframeSimulation->sscmdSimViewPWI})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(TavoWindow, WholeWorkflowFromReferencesToJudgedPrediction) {
    AppState& s = t.s();
    writeRun(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), 245);
    writeRun(file("AB12_K42HXZ_Tavo_200519_1010.qpx"), 230);
    writeRun(file("AB12_K42HXZ_Tavo_200519_1100.qpx"), 231, 3);
    g->ssframeTavo->chkTavoPWI->setChecked(true);

    pickerLoads(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"));
    g->ssframeTavo->sscmdLoadPCB->click();
    EXPECT_EQ(seen, (Flags{true, true, true, false, false}));
    EXPECT_EQ(flagsOf(s), kNoFlags);
    ASSERT_EQ(name(0), "AB12_K42HXZ_PCB_Ref_200519_1000.qpx") << "Ref PCB set not built";
    EXPECT_TRUE(g->ssframeTavo->sscmdConvRefTolGraph->isEnabled());

    pickerLoads(file("AB12_K42HXZ_Tavo_200519_1010.qpx"));
    g->ssframeTavo->sscmdConvRefTolGraph->click();
    EXPECT_EQ(seen, (Flags{true, false, false, true, false}));
    EXPECT_EQ(flagsOf(s), kNoFlags);
    ASSERT_EQ(name(1), "AB12_K42HXZ_Tavo_200519_1010.qpx");
    EXPECT_EQ(s.DataChannelMask, "11111111");
    EXPECT_FALSE(g->ssframeTavo->lblMaxTempTarg[0]->text().isEmpty());
    EXPECT_FALSE(g->ssframeTavo->lblMaxTempTarg[8]->text().isEmpty()); // X-v in g

    // Step 3 from a file in the Full Tavo view.
    pickerLoads(file("AB12_K42HXZ_Tavo_200519_1100.qpx"));
    g->ssframeTavo->sscmdConvCurTargetGraph->click();
    EXPECT_EQ(seen, (Flags{true, false, false, false, true}));
    EXPECT_EQ(flagsOf(s), kNoFlags);
    ASSERT_EQ(name(2), "AB12_K42HXZ_Tavo_200519_1100.qpx");

    // Step 4: the prediction is written into the data folder and shown with its time.
    g->ssframeTavo->sscmdTarget2PCB->click();
    EXPECT_EQ(flagsOf(s), kNoFlags);
    const QString predicted = name(3);
    ASSERT_FALSE(predicted.isEmpty());
    EXPECT_TRUE(predicted.startsWith("AB12_K42HXZ_PCB_"));
    EXPECT_TRUE(QFileInfo::exists(file(predicted))) << predicted.toStdString();
    EXPECT_EQ(g->lblFileName->text(), QDir::toNativeSeparators(file(predicted)));
    EXPECT_EQ(g->lblFileTime->text(), *RunTimeFromName(predicted));
    // The PWI grid of the predicted profile is stored as "Cur PCB".
    EXPECT_TRUE(g->ssframePWI->OptPWIRef[1]->isChecked());
    EXPECT_FALSE(g->ssframePWI->valueLabel(PwiItemPeak, 1)->text().isEmpty());
    EXPECT_EQ(s.Analysis.PwiResults[1].value(1, PwiItemPeak),
              float(num::Val(g->ssframePWI->valueLabel(PwiItemPeak, 1)->text())));

    // Display All judges the current Tavo run against the reference band.
    g->ssframeTavo->sscmdDispAllGraph->click();
    EXPECT_EQ(flagsOf(s), kNoFlags);
    EXPECT_FALSE(s.Tavo.DisplayAllMode);
    EXPECT_EQ(s.ActiveSlot, 0);
    EXPECT_EQ(g->ssframeTavo->lblTavoTotalOKNG->text(), "OK");
    EXPECT_EQ(g->ssframeTavo->lblTavoOKNG[0]->text(), "OK");
    EXPECT_EQ(g->ssframeTavo->lblTavoOKNG[0]->palette().color(QPalette::WindowText),
              QColor(0, 0, 255));

    // Load Cur PCB: the predicted label goes, the loaded one comes.
    pickerLoads(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"));
    g->ssframeTavo->sscmdLoadVirtualPCB->click();
    EXPECT_EQ(seen, (Flags{true, true, false, false, false}));
    EXPECT_EQ(flagsOf(s), kNoFlags);
    EXPECT_EQ(name(3), "");
    EXPECT_EQ(name(4), "AB12_K42HXZ_PCB_Ref_200519_1000.qpx");
    EXPECT_EQ(s.SlotFileName[SlotCurPcb], name(4));
    EXPECT_EQ(s.Store.at(SlotCurPcb, 1).Samples[300], s.Store.at(SlotMain, 1).Samples[300]);

    // Tavo Clear: every name gone, step 2 refuses until step 1 is done again.
    g->ssframeTavo->sscmdTavoClear->click();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(name(i), "") << i;
    EXPECT_FALSE(s.Tavo.TavoClearing);
    t.dialogs->clear();
    g->ssframeTavo->sscmdConvRefTolGraph->click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "Ref PCB Profile is not Loaded !");
    EXPECT_EQ(t.dialogs->messages()[0].title, "Alarm Message");
}

namespace {

// The labels of the Tavo panel that show a verdict, a figure or a step's file (the maxima of the
// temperature channels and all times are kept hidden by design).
std::vector<QLabel*> shownResults(const tavo::TavoPanel& p) {
    std::vector<QLabel*> out{p.lblXvLimit,     p.lblZvLimit,        p.lblTavoTotalOKNG,
                             p.lblTavoVibOKNG, p.lblTavoMaxPWI,     p.lblTavoPWIOKNG,
                             p.lblGraphOKNG,   p.lblMaxTempTarg[8], p.lblMaxTempTarg[9]};
    out.insert(out.end(), p.lblTavoOKNG.begin(), p.lblTavoOKNG.end());
    out.insert(out.end(), p.lblTavoFileName.begin(), p.lblTavoFileName.end());
    return out;
}

// Every control the user sees on the panel has a place of its own: none lies over another.
void expectNothingCovered(const QWidget& panel) {
    std::vector<QWidget*> shown;
    for (QWidget* w : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            shown.push_back(w);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " / "
                << shown[j]->objectName().toStdString();
}
} // namespace

// Each pair of Tavo and PCB logger models, judged: every verdict, figure and file name that has a
// text is on screen where the user looks for it (the widget at its centre is the label itself),
// the X-v and Z-v verdicts and maxima included, and nothing on the panel covers anything else.
TEST_F(TavoWindow, EveryVerdictAndFigureIsVisibleForEachModelPair) {
    g->show();
    for (int tavoModel = 0; tavoModel <= 2; ++tavoModel)
        for (int pcbModel = 0; pcbModel <= 3; ++pcbModel) {
            SCOPED_TRACE(std::string("Tavo ") + kModelTag[tavoModel] + ", board " +
                         kModelTag[pcbModel]);
            tavo::TavoPanel& p = *g->ssframeTavo;
            runToStepFour(tavoModel, pcbModel, true);
            p.sscmdDispAllGraph->click();
            ASSERT_FALSE(name(3).isEmpty());
            QApplication::processEvents();

            const bool vibration = tavoModel != 2;
            EXPECT_EQ(!p.lblTavoOKNG[8]->text().isEmpty(), vibration);
            EXPECT_EQ(!p.lblTavoVibOKNG->text().isEmpty(), vibration);
            if (vibration) {
                // Limits of 1, reached at 0.33 g as the maxima show: X-v 0.05 g under it, Z-v
                // 0.40 g over it.
                EXPECT_EQ(p.lblTavoOKNG[8]->text(), "OK");
                EXPECT_EQ(p.lblTavoOKNG[9]->text(), "NG");
                EXPECT_EQ(p.lblTavoVibOKNG->text(), "NG");
                EXPECT_TRUE(p.lblMaxTempTarg[8]->isVisible());
            }
            for (QLabel* l : shownResults(p)) {
                if (l->text().isEmpty())
                    continue;
                SCOPED_TRACE(l->objectName().toStdString());
                EXPECT_TRUE(l->isVisible());
                if (!l->isVisible())
                    continue;
                EXPECT_EQ(p.childAt(l->geometry().center()), l);
                if (auto* e = qobject_cast<ElidedLabel*>(l)) {
                    EXPECT_EQ(e->shownText(), e->text()); // a name of this length fits whole
                }
            }
            for (int i = 0; i < 10; ++i) { // each verdict on the line of its caption
                if (p.lblTavoOKNG[size_t(i)]->isVisible()) {
                    EXPECT_EQ(p.lblTavoOKNG[size_t(i)]->geometry().center().y(),
                              p.lineCaption[size_t(i)]->geometry().center().y());
                }
            }
            expectNothingCovered(p);

            // The Tavo PWI view lays the PWI panel over the panel's left part; the steps and
            // their files stay in sight.
            g->OptPWI->setChecked(true);
            g->OptPWI_Click();
            QWidget* panels = p.parentWidget();
            for (ElidedLabel* l : p.lblTavoFileName) {
                if (!l->text().isEmpty()) {
                    EXPECT_EQ(panels->childAt(l->mapTo(panels, l->rect().center())), l)
                        << l->objectName().toStdString();
                }
            }
            g->OptTavo->setChecked(true);
            g->OptTavo_Click();
        }
}

// Step 4 shows the predicted board, and the "Cur" column its maxima, by the board's own model:
// a K48HX board behind a K44HXZ fixture shows S5..S8 in degrees and nothing as X-v or Z-v; a
// vibration board shows the fixture's vibration as its X-v and Z-v in g; a board whose fixture
// measures no vibration shows none.
// A fresh installation's Tavo limits are 0: the band would be the reference itself and every
// vibration sample at or over 0 g. Nothing is judged against a limit not set, and the panel and
// the page say which limits are not set; those that are set judge as ever.
TEST_F(TavoWindow, LimitsNotSetJudgeNothingAndAreNamedOnScreenAndPage) {
    struct Case {
        const char* name;
        int16_t tolerance;
        float vibrationLimit;
        bool temperaturesJudged, vibrationJudged;
        const char* notice;
        const char* where;
    };
    const Case cases[] = {
        {"none set", 0, 0, false, false, "Tavo has no High-Low, X-v or Z-v limits yet",
         ": set them in Tavo Options"},
        {"band set", 10, 0, true, false, "Tavo has no X-v or Z-v limits yet",
         ": set them in Tavo Options"},
        {"vibration set", 0, 1, false, true, "Tavo has no High-Low limit yet",
         ": set it in Tavo Options"},
        {"all set", 10, 1, true, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState& s = t.s();
        s.Options.TolBeforePT = s.Options.TolPT = s.Options.TolAfterPT = c.tolerance;
        s.Options.XvLimit = s.Options.ZvLimit = c.vibrationLimit;
        runToStepFour(0, 0, false);
        ASSERT_FALSE(name(3).isEmpty());
        tavo::TavoPanel& p = *g->ssframeTavo;
        for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph, p.chkRefPCB,
                             p.chkTargetPCB, p.chkTolPCB})
            b->setChecked(true);
        p.sscmdDispAllGraph->click();

        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(p.lblTavoOKNG[size_t(i)]->text().isEmpty(), !c.temperaturesJudged) << i;
        EXPECT_EQ(p.lblTavoTotalOKNG->text().isEmpty(), !c.temperaturesJudged);
        EXPECT_EQ(p.lblGraphOKNG->text().isEmpty(), !c.temperaturesJudged);
        for (int i : {8, 9})
            EXPECT_EQ(p.lblTavoOKNG[size_t(i)]->text().isEmpty(), !c.vibrationJudged) << i;
        EXPECT_EQ(p.lblTavoVibOKNG->text().isEmpty(), !c.vibrationJudged);
        EXPECT_FALSE(s.Tavo.ZoneNgFlags[1] && !c.temperaturesJudged && !c.vibrationJudged);
        const QString notice = QString::fromLatin1(c.notice);
        if (notice.isEmpty())
            EXPECT_EQ(p.title(), "Full Tavo");
        else
            EXPECT_TRUE(p.title().endsWith(notice + QString::fromLatin1(c.where)))
                << p.title().toStdString();

        g->KeepShownTexts();
        report::RecordingPage page;
        report::PrintRuroderUeport(page, s, report::TavoPanelTextsOf(s));
        bool said = false;
        for (const report::PageItem& text : page.texts())
            said = said || (!notice.isEmpty() && text.text.trimmed() == notice) ||
                   text.text.contains(QStringLiteral("Tavo has no"));
        EXPECT_EQ(said, !notice.isEmpty());
    }
}

TEST_F(TavoWindow, StepFourShowsTheBoardsChannelsByTheBoardsModel) {
    AppState& s = t.s();
    for (int tavoModel = 0; tavoModel <= 2; ++tavoModel)
        for (int pcbModel = 0; pcbModel <= 3; ++pcbModel) {
            SCOPED_TRACE(std::string("Tavo ") + kModelTag[tavoModel] + ", board " +
                         kModelTag[pcbModel]);
            runToStepFour(tavoModel, pcbModel, false);
            ASSERT_FALSE(name(3).isEmpty());

            const bool boardVibration = pcbModel <= 1;
            const bool fixtureVibration = tavoModel <= 1;
            for (int pos = 0; pos < 10; ++pos) {
                SCOPED_TRACE(pos);
                const QString text = s.Tavo.Labels.lblMaxTempTarg[size_t(pos)];
                const bool temperature = pos < kModelTemps[pcbModel];
                const bool vibration = pos >= 8 && boardVibration && fixtureVibration;
                EXPECT_EQ(!text.isEmpty(), temperature || vibration) << text.toStdString();
                if (temperature) {
                    EXPECT_GT(num::Val(text), 200) << text.toStdString(); // degrees
                }
                if (vibration) {
                    EXPECT_LT(num::Val(text), 1.0) << text.toStdString(); // g
                    EXPECT_EQ(text, pos == 8 ? "0.05" : "0.40");
                }
            }
            // The legend shows the board the same way.
            for (int c = 1; c <= kModelTemps[pcbModel]; ++c) {
                EXPECT_GT(num::Val(g->graph->lblMaxTemp[size_t(c - 1)]->text()), 200) << c;
            }
        }
}

TEST_F(TavoWindow, StepThreeRecordsLiveOnlyInTheTavoPwiView) {
    AppState& s = t.s();
    writeRun(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), 245);
    writeRun(file("AB12_K42HXZ_Tavo_200519_1010.qpx"), 230);
    pickerLoads(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"));
    g->ssframeTavo->sscmdLoadPCB->click();
    pickerLoads(file("AB12_K42HXZ_Tavo_200519_1010.qpx"));
    g->ssframeTavo->sscmdConvRefTolGraph->click();
    ASSERT_EQ(name(1), "AB12_K42HXZ_Tavo_200519_1010.qpx");

    int liveRuns = 0;
    g->ssframeTavo->runLiveWindow = [&] {
        ++liveRuns;
        seen = flagsOf(s);
    };
    // "View PWI" in the Full Tavo view: the panel is short and step 3 still loads a file.
    g->ssframeTavo->sscmdViewPWI->click();
    EXPECT_EQ(g->pwiVisibility->state(), tavo::PwiPanelState::ShownByToggle);
    EXPECT_EQ(g->ssframePWI->height(), 3375 / 15);
    pickerCloses();
    g->ssframeTavo->sscmdConvCurTargetGraph->click();
    EXPECT_EQ(liveRuns, 0);
    EXPECT_EQ(flagsOf(s), kNoFlags);

    g->OptPWI->setChecked(true);
    g->OptPWI_Click();
    EXPECT_EQ(g->pwiVisibility->state(), tavo::PwiPanelState::ShownByView);
    EXPECT_EQ(g->ssframeTavo->sscmdViewPWI->text(), "View PWI");
    g->ssframeTavo->sscmdConvCurTargetGraph->click();
    EXPECT_EQ(liveRuns, 1);
    EXPECT_EQ(seen, (Flags{true, false, false, false, true}));
    EXPECT_EQ(flagsOf(s), kNoFlags);

    // Without the reference Tavo profile the live branch refuses before anything is raised.
    s.Tavo.Labels.lblTavoFileName[1].clear();
    t.dialogs->clear();
    g->ssframeTavo->sscmdConvCurTargetGraph->click();
    EXPECT_EQ(liveRuns, 1);
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "Ref PCB or Ref Tavo File is not Loaded !");
    EXPECT_EQ(t.dialogs->messages()[0].title, "Alarm");
}

TEST_F(TavoWindow, RunButtonsRaiseTavoModeOnlyForTheReferenceTavoRun) {
    AppState& s = t.s();
    std::vector<bool> tavoMode;
    g->ssframeTavo->runLiveWindow = [&] { tavoMode.push_back(s.Tavo.TavoMode); };
    s.Tavo.TavoMode = true;
    g->ssframeTavo->sscmdRunRefPCB->click();
    g->ssframeTavo->sscmdRunCurTavo->click();
    g->OptPWI->setChecked(true);
    g->OptPWI_Click();
    g->ssframeTavo->sscmdRunRefPCB1->click();
    EXPECT_EQ(tavoMode, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(s.Tavo.TavoMode);
}

// "3. Load Current Tavo Profile" without the references is refused before its picker opens:
// nothing is loaded or drawn. It once loaded and drew the file and only then refused.
TEST_F(TavoWindow, StepThreeWithoutTheReferencesIsRefusedBeforeAnythingIsLoaded) {
    AppState& s = t.s();
    writeRun(file("AB12_K42HXZ_Tavo_200519_1100.qpx"), 231, 3);
    const ProfileSet before = s.Store[SlotMain];
    const QString shown = g->lblFileName->text();
    bool pickerOpened = false;
    t.dialogs->answerModal([&](QDialog&) {
        pickerOpened = true;
        return int(QDialog::Rejected);
    });
    g->ssframeTavo->sscmdConvCurTargetGraph->click();
    EXPECT_FALSE(pickerOpened);
    const auto m = t.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Ref PCB or Ref Tavo File is not Loaded !");
    EXPECT_TRUE(s.Store[SlotMain] == before);
    EXPECT_EQ(g->lblFileName->text(), shown);
    EXPECT_EQ(name(2), "");
}

TEST_F(TavoWindow, WithoutTheLiveWindowARunIsRefusedWithAMessage) {
    g->ssframeTavo->runLiveWindow = nullptr;
    g->ssframeTavo->sscmdRunCurTavo->click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_FALSE(t.s().Tavo.TavoMode);
}

TEST_F(TavoWindow, ClosingThePickerAnyWayButFileLoadIsACancel) {
    AppState& s = t.s();
    writeRun(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), 245);
    s.Tavo.ZoneNgFlags[3] = true;
    for (QPushButton* b : {g->ssframeTavo->sscmdLoadPCB, g->ssframeTavo->sscmdLoadVirtualPCB}) {
        pickerCloses();
        b->click();
        EXPECT_EQ(flagsOf(s), kNoFlags) << b->objectName().toStdString();
        EXPECT_FALSE(s.Tavo.FileLoadCancelled);
        EXPECT_EQ(name(0), "");
        EXPECT_EQ(name(4), "");
        EXPECT_FALSE(s.Tavo.ZoneNgFlags[3]);
    }
    // A picker that flags its own Cancel is a cancel too, and the flag is reset.
    t.dialogs->answerModal([&](QDialog&) {
        s.Tavo.FileLoadCancelled = true;
        return int(QDialog::Accepted);
    });
    g->ssframeTavo->sscmdLoadPCB->click();
    EXPECT_FALSE(s.Tavo.FileLoadCancelled);
    EXPECT_EQ(name(0), "");
}

TEST_F(TavoWindow, StepFourStopsWhenTheConversionRefuses) {
    AppState& s = t.s();
    g->ssframeTavo->chkTavoPWI->setChecked(true);
    g->lblFileName->setText(QStringLiteral("/somewhere/else.qpx"));
    g->lblFileTime->setText(QStringLiteral("2019-01-01  00:00:00"));
    s.Analysis.PwiResults[1].MaxPwi = 77;
    g->ssframeTavo->sscmdTarget2PCB->click();
    const auto messages = t.dialogs->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Ref Tavo or Ref PCB or Cur Tavo Profile is not Loaded !");
    EXPECT_EQ(flagsOf(s), kNoFlags);
    EXPECT_EQ(g->lblFileName->text(), "/somewhere/else.qpx");
    EXPECT_EQ(g->lblFileTime->text(), "2019-01-01  00:00:00");
    EXPECT_EQ(s.Analysis.PwiResults[1].MaxPwi, 77);
}

TEST_F(TavoWindow, ClearingBlocksTheStepsThatTestIt) {
    AppState& s = t.s();
    s.Tavo.Labels.lblTavoFileName[0] = QStringLiteral("x.qpx");
    s.Tavo.TavoClearing = true;
    for (QPushButton* b :
         {g->ssframeTavo->sscmdConvRefTolGraph, g->ssframeTavo->sscmdConvCurTargetGraph,
          g->ssframeTavo->sscmdTarget2PCB, g->ssframeTavo->sscmdDispAllGraph})
        b->click();
    EXPECT_TRUE(t.dialogs->asked().empty());
    EXPECT_EQ(flagsOf(s), kNoFlags);
}

TEST_F(TavoWindow, ViewPwiToggleAndTheViewsKeepTheStateExplicit) {
    EXPECT_EQ(g->pwiVisibility->state(), tavo::PwiPanelState::Hidden);
    g->ssframeTavo->sscmdViewPWI->click();
    EXPECT_TRUE(g->ssframePWI->isVisible() || !g->isVisible());
    EXPECT_FALSE(g->ssframePWI->isHidden());
    EXPECT_EQ(g->ssframeTavo->sscmdViewPWI->text(), "Off PWI");
    // The bottom row stays reachable: the short panel ends above it.
    EXPECT_LE(g->ssframePWI->geometry().bottom(), g->ssframeTavo->sscmdViewPWI->geometry().top());
    g->ssframeTavo->sscmdViewPWI->click();
    EXPECT_TRUE(g->ssframePWI->isHidden());
    EXPECT_EQ(g->ssframePWI->height(), 4215 / 15);
    EXPECT_EQ(g->ssframeTavo->sscmdViewPWI->text(), "View PWI");

    g->ssframeTavo->sscmdViewPWI->click();
    g->OptPWI->setChecked(true);
    g->OptPWI_Click();
    EXPECT_EQ(g->ssframePWI->height(), 4215 / 15);
    EXPECT_EQ(g->ssframeTavo->sscmdViewPWI->text(), "View PWI");
    g->OptTavo->setChecked(true);
    g->OptTavo_Click();
    EXPECT_TRUE(g->ssframePWI->isHidden());
    EXPECT_EQ(g->pwiVisibility->state(), tavo::PwiPanelState::Hidden);
}

TEST_F(TavoWindow, ProjectLoadsBothReferencesAndKeepsItsName) {
    AppState& s = t.s();
    writeRun(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), 245);
    writeRun(file("AB12_K42HXZ_Tavo_200519_1010.qpx"), 230);
    ASSERT_TRUE(tavo::WriteProjectFile(file("LINE_A.prj"),
                                       {QStringLiteral("AB12_K42HXZ_PCB_Ref_200519_1000"),
                                        QStringLiteral("AB12_K42HXZ_Tavo_200519_1010.qpx")}));

    g->ssframeTavo->sscmdLoadProject->click();
    auto* w = qobject_cast<frmLoadProject*>(g->ssframeTavo->projectWindow());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->picker->folder(), QDir::toNativeSeparators(data()));
    ASSERT_EQ(w->fileProject->count(), 1);
    w->fileProject->setCurrentRow(0);
    w->fileProject_Click();
    EXPECT_EQ(w->txtRefPCB->text(), "AB12_K42HXZ_PCB_Ref_200519_1000");
    EXPECT_EQ(w->txtCurProject->text(), "LINE_A.prj");
    QPointer<QDialog> open(w);
    w->sscmdLoadProject->click();
    EXPECT_EQ(flagsOf(s), kNoFlags);
    EXPECT_EQ(name(0), "AB12_K42HXZ_PCB_Ref_200519_1000.qpx");
    EXPECT_EQ(name(1), "AB12_K42HXZ_Tavo_200519_1010.qpx");
    EXPECT_EQ(name(5), "LINE_A");
    EXPECT_EQ(s.DataChannelMask, "11111111");
    EXPECT_FALSE(g->ssframeTavo->lblMaxTempTarg[0]->text().isEmpty());
    EXPECT_TRUE(open.isNull() || !open->isVisible());

    // Reopened, the window selects the project and shows what it loaded.
    frmLoadProject again(s, g.get());
    ASSERT_NE(again.fileProject->currentItem(), nullptr);
    EXPECT_EQ(again.fileProject->currentItem()->text(), "LINE_A.prj");
    EXPECT_EQ(again.txtRefTavo->text(), "AB12_K42HXZ_Tavo_200519_1010.qpx");
}

// A project is loaded by Enter on it, or a double-click on it, as Load Project loads it.
TEST_F(TavoWindow, AProjectIsLoadedByEnterOrADoubleClickOnIt) {
    writeRun(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), 245);
    writeRun(file("AB12_K42HXZ_Tavo_200519_1010.qpx"), 230);
    ASSERT_TRUE(tavo::WriteProjectFile(file("LINE_A.prj"),
                                       {QStringLiteral("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"),
                                        QStringLiteral("AB12_K42HXZ_Tavo_200519_1010.qpx")}));
    const std::pair<const char*, void (*)(QListWidget&, int)> gestures[] = {
        {"Enter", PressEnterOn}, {"a double-click", DoubleClickOn}};
    for (const auto& [gesture, on] : gestures) {
        SCOPED_TRACE(gesture);
        g->ssframeTavo->sscmdTavoClear->click();
        ASSERT_TRUE(name(0).isEmpty());
        frmLoadProject w(t.s(), g.get());
        w.show();
        ASSERT_EQ(w.fileProject->count(), 1);
        QPointer<QDialog> open(&w);
        on(*w.fileProject, 0);
        EXPECT_EQ(name(0), "AB12_K42HXZ_PCB_Ref_200519_1000.qpx");
        EXPECT_EQ(name(1), "AB12_K42HXZ_Tavo_200519_1010.qpx");
        EXPECT_EQ(name(5), "LINE_A");
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(t.dialogs->messages().empty());
    }
}

// A project that names no Ref Tavo file once loaded the Ref PCB profile and stopped without a
// word.
TEST_F(TavoWindow, AProjectWithoutItsRefTavoFileSaysSoAfterLoadingTheRefPcb) {
    AppState& s = t.s();
    writeRun(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), 245);
    ASSERT_TRUE(tavo::WriteProjectFile(
        file("HALF.prj"), {QStringLiteral("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), QString()}));
    frmLoadProject w(s, g.get());
    ASSERT_EQ(w.fileProject->count(), 1);
    w.fileProject->setCurrentRow(0);
    w.fileProject_Click();
    w.sscmdLoadProject_Click();
    EXPECT_EQ(name(0), "AB12_K42HXZ_PCB_Ref_200519_1000.qpx");
    EXPECT_EQ(name(1), "");
    EXPECT_EQ(name(5), "");
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_TRUE(t.dialogs->messages()[0].text.startsWith("No Ref Tavo file is chosen !\n"))
        << t.dialogs->messages()[0].text.toStdString();
    EXPECT_EQ(t.dialogs->messages()[0].title, "Alarm Message");
    EXPECT_EQ(flagsOf(s), kNoFlags);
}

TEST_F(TavoWindow, ProjectErrorsAreReportedOnceAndLeaveNoFlagRaised) {
    AppState& s = t.s();
    writeRun(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), 245);
    ASSERT_TRUE(tavo::WriteProjectFile(
        file("MISSING.prj"),
        {QStringLiteral("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), QStringLiteral("NOT_THERE.qpx")}));
    QFile bad(file("BAD.prj"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("../../etc/passwd\r\nX.qpx\r\n");
    bad.close();

    frmLoadProject w(s, g.get());
    ASSERT_EQ(w.fileProject->count(), 2);
    w.fileProject->setCurrentRow(0); // BAD.prj
    w.fileProject_Click();
    // Each message names the file it is about, after the fixed text.
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "File is not found !\n" +
                                                 QDir::toNativeSeparators(file("BAD.prj")) +
                                                 ": the project names a file outside its folder");
    EXPECT_EQ(w.txtRefPCB->text(), "");

    t.dialogs->clear();
    w.fileProject->setCurrentRow(1); // MISSING.prj: the Ref Tavo file is not there
    w.fileProject_Click();
    w.sscmdLoadProject_Click();
    EXPECT_EQ(name(0), "AB12_K42HXZ_PCB_Ref_200519_1000.qpx");
    EXPECT_EQ(name(1), "");
    EXPECT_EQ(name(5), "");
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "File is not found !\n" +
                                                 QDir::toNativeSeparators(file("NOT_THERE.qpx")) +
                                                 ": no such file or directory");
    EXPECT_EQ(t.dialogs->messages()[0].title, "File Open Error");
    EXPECT_EQ(flagsOf(s), kNoFlags);

    // A data file shorter than its channel plan is refused, slot 1 kept.
    QFile shortFile(file("SHORT.qpx"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(ChannelRecord::RecordSize * 2, '\0'));
    shortFile.close();
    ASSERT_TRUE(tavo::WriteProjectFile(file("MISSING.prj"),
                                       {QStringLiteral("SHORT.qpx"), QStringLiteral("SHORT.qpx")}));
    const int16_t before = s.Store.at(SlotMain, 1).Samples[300];
    t.dialogs->clear();
    w.fileProject_Click();
    w.sscmdLoadProject_Click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(s.Store.at(SlotMain, 1).Samples[300], before);
    EXPECT_EQ(flagsOf(s), kNoFlags);
}

// ---------------------------------------------------------------------------------------------
// Sequences: what a step made belongs to the profiles it was made from, whatever comes after.
// Each is a case the seeded walks of the graph window found (tests/app/graph_window_scenario).

namespace {


QString pageText(const report::RecordingPage& page) {
    QString all;
    for (const report::PageItem& t : page.texts())
        all += t.text + u'|';
    return all;
}

// Curve lines of the page inside its graph box, by colour.
int curveLinesOf(const report::RecordingPage& page, const AppState& s, Rgb colour) {
    int n = 0;
    for (const report::PageItem& l : page.lines())
        n += l.color == colour && l.y2 >= s.Report.PrintGraphTop &&
             l.y2 <= s.Report.PrintGraphTop + s.Report.PrintGraphHeight;
    return n;
}

bool onScreen(const PictureBox& pic, const QColor& c) {
    const QImage& img = pic.image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}

// Nothing of the set in `slot` (of colour row `slot`) is drawn: no curve in the picture's record,
// none in its colours on the screen or on the page.
void expectNotDrawn(frmGraph& g, AppState& s, int slot) {
    for (const DrawnCurve& c : s.Graph.Drawn.curves)
        EXPECT_NE(c.slot, slot) << "line " << c.line;
    std::set<QRgb> screen;
    const QImage img = g.graph->picGraph->image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            screen.insert(img.pixel(x, y) & 0xffffff);
    const auto page = PrintedPage(g, s);
    for (int line = 1; line <= 10; ++line) {
        const Rgb colour = RgbFromRecord(s.Options.CurveColor(slot, line));
        EXPECT_EQ(screen.count(toQColor(colour).rgb() & 0xffffff), 0u) << "line " << line;
        EXPECT_EQ(curveLinesOf(*page, s, colour), 0) << "line " << line;
    }
}

} // namespace

// A K48HX comparison at 2 s judged, then File Open of an unrelated 0.5 s K42HXZ run (the model
// warning answered Yes): no step of the comparison is left. Display All once judged the old 2 s
// sets again on the new run's time base and printed "Graph OK/NG : OK" and the old Ref and Cur
// Tavo names under the new file's header.
TEST_F(TavoWindow, FileOpenOfAnotherRunLeavesNoStepOfTheWorkflowBefore) {
    AppState& s = t.s();
    ASSERT_NO_FATAL_FAILURE(runK48hxStepsOneToThreeAt2s(3));
    tavo::TavoPanel& p = *g->ssframeTavo;
    ASSERT_EQ(s.Options.SampleTimeIdx, 4);
    p.chkRefGraph->setChecked(true);
    p.chkTargetGraph->setChecked(true);
    p.chkTolGraph->setChecked(true);
    p.sscmdDispAllGraph->click();
    ASSERT_EQ(p.lblTavoTotalOKNG->text(), "OK");

    const QString other = file("XY99_K42HXZ_PCB_210101_0101.qpx");
    writeModelRun(other, 0, 250);
    resample(other, 2, 3);
    t.dialogs->clear();
    t.dialogs->answerFile(other);
    t.dialogs->answerMessage(dlg::Answer::Yes); // recorded with another model: open it anyway
    g->mnuFileOpen_Click();
    ASSERT_EQ(s.SlotFileName[1], other);
    ASSERT_EQ(s.Options.SampleTimeIdx, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(name(i), "") << i;

    // Every step is refused or finds nothing to judge.
    t.dialogs->clear();
    p.sscmdConvRefTolGraph->click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "Ref PCB Profile is not Loaded !");
    p.sscmdDispAllGraph->click();
    EXPECT_EQ(p.lblTavoTotalOKNG->text(), "");
    for (QLabel* l : p.lblTavoOKNG)
        EXPECT_EQ(l->text(), "");
    for (const DrawnCurve& c : s.Graph.Drawn.curves)
        EXPECT_EQ(c.slot, 1);
    g->OptTavo->setChecked(true);
    g->OptTavo_Click();
    const QString page = pageText(*PrintedPage(*g, s));
    EXPECT_FALSE(page.contains(QStringLiteral("AB12_K48HX"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Graph OK/NG : |OK"))) << page.toStdString();
}

namespace {

// Times (s) of the oven-zone boundaries the screen draws: the black columns of the plot above
// the frame's top line, which only the boundary lines reach.
std::vector<double> screenZoneBoundaries(const frmGraph& g, const AppState& s) {
    const PictureBox& pic = *g.graph->picGraph;
    const graph::PlotGeometry pg{pic.ScaleWidth(), pic.ScaleHeight()};
    const graph::ViewWindow w{s.Graph.ViewTimeStart, s.Graph.ViewTimeEnd, s.Graph.ViewTempMin,
                              s.Graph.ViewTempMax};
    std::vector<double> times;
    const QImage& img = pic.image();
    const int y = PictureBox::toPixel(45);
    for (int x = PictureBox::toPixel(pg.plotLeftX()) + 2; x < PictureBox::toPixel(pg.plotRightX());
         ++x)
        if (qGray(img.pixel(x, y)) < 100)
            times.push_back(pg.mouseTime(x * 15.0, w));
    return times;
}

// Times (s) of the zone boundary ticks of a page: lines 150 twips down from the graph's top.
std::vector<double> pageZoneBoundaries(const report::RecordingPage& page, const AppState& s) {
    const double T = s.Report.PrintGraphTop, W = s.Report.PrintGraphWidth;
    const double t0 = s.Graph.ViewTimeStart, t1 = s.Graph.ViewTimeEnd;
    std::vector<double> times;
    for (const report::PageItem& l : page.lines())
        if (l.x1 == l.x2 && l.y1 == T && l.y2 == T + 150)
            times.push_back(t0 + (l.x1 - W * 4 / 104) * (t1 - t0) / (W * 100 / 104 * 10 / 11));
    return times;
}

// The page's ticks stand where the screen's lines do, to the screen's pixel.
void expectSameZoneBoundaries(const frmGraph& g, const AppState& s, const char* when) {
    SCOPED_TRACE(when);
    const std::vector<double> screen = screenZoneBoundaries(g, s);
    const std::vector<double> page =
        pageZoneBoundaries(*PrintedPage(const_cast<frmGraph&>(g), const_cast<AppState&>(s)), s);
    const PictureBox& pic = *g.graph->picGraph;
    const graph::PlotGeometry pg{pic.ScaleWidth(), pic.ScaleHeight()};
    const double pixel = 15 * 1.1 * (s.Graph.ViewTimeEnd - s.Graph.ViewTimeStart) / pg.plotWidth();
    ASSERT_FALSE(page.empty());
    ASSERT_EQ(screen.size(), page.size());
    for (size_t i = 0; i < page.size(); ++i)
        EXPECT_NEAR(screen[i], page[i], pixel) << i;
}

} // namespace

// The oven-zone marks stand where the profile shown puts them, at the same times on the screen
// and on the page. After a K48HX comparison judged with its Tavo sets, the screen's first boundary
// stood 3 s from the page's; after a File Open of another run and a judgement that found nothing
// to judge, the screen still moved every boundary of that run by the comparison's times.
TEST_F(TavoWindow, ZoneMarksStandWhereTheProfileShownPutsThemOnScreenAndPage) {
    AppState& s = t.s();
    // The window as a 1366x768 screen shows it, so that a boundary's pixel is a second wide.
    g->resize(1366, 740);
    g->show();
    QApplication::processEvents();
    // The current run peaks earlier in its record than the references: its window before the
    // peak is shorter, and the comparison moves the zones by the difference.
    ASSERT_NO_FATAL_FAILURE(runK48hxStepsOneToThreeAt2s(-40));
    tavo::TavoPanel& p = *g->ssframeTavo;
    ASSERT_NE(s.Tavo.RefPcbTimeBeforePt, s.Tavo.CurTavoTimeBeforePt);
    for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph})
        b->setChecked(true);
    for (QCheckBox* b : {p.chkRefPCB, p.chkTargetPCB, p.chkTolPCB})
        b->setChecked(false);
    p.sscmdDispAllGraph->click();
    expectSameZoneBoundaries(*g, s, "judged");
    // Painted again at another size, the judgement keeps its marks.
    const std::vector<double> judged = screenZoneBoundaries(*g, s);
    g->graph->RepaintFrame();
    EXPECT_EQ(screenZoneBoundaries(*g, s), judged);

    // Another run, opened here after the comparison and judged with nothing to judge, is marked
    // as it is after a fresh start.
    const QString other = file("XY99_K48HX_PCB_210101_0101.qpx");
    writeModelRun(other, 2, 250);
    resample(other, 3, 4);
    std::vector<double> fresh;
    {
        TestState t2;
        t2.s().Options = s.Options;
        frmGraph g2(t2.s());
        g2.Timer1.stop();
        g2.Timer2_Timer();
        g2.resize(g->size());
        g2.show();
        QApplication::processEvents();
        t2.dialogs->answerFile(other);
        g2.mnuFileOpen_Click();
        ASSERT_EQ(t2.s().SlotFileName[1], other);
        ASSERT_EQ(g2.graph->picGraph->image().size(), g->graph->picGraph->image().size());
        fresh = screenZoneBoundaries(g2, t2.s());
    }
    t.dialogs->clear();
    t.dialogs->answerFile(other);
    g->mnuFileOpen_Click();
    ASSERT_EQ(s.SlotFileName[1], other);
    p.sscmdDispAllGraph->click();
    EXPECT_EQ(screenZoneBoundaries(*g, s), fresh);
    expectSameZoneBoundaries(*g, s, "another run");
}

// A PWI grid measured from a K48HX reference board (eight channels) is shown and printed, after
// the PCB model is switched to the six-temperature K42HXZ, under the name of the file it was
// measured from, with the channels of the model in use; a File Open of another run then leaves
// none of it. The grid was once printed under the new file's header, with its "Max PWI : 77 %
// OK".
TEST_F(TavoWindow, AStoredGridKeepsItsFileAndChannels) {
    AppState& s = t.s();
    const QString ref = loadK48hxRefPcbWithPwi();
    ASSERT_EQ(name(0), QFileInfo(ref).fileName());
    const PwiResultRecord& grid = s.Analysis.PwiResults[PwiRecRefPcb];
    ASSERT_TRUE(grid.Stored);
    EXPECT_EQ(grid.Channels, 8);
    EXPECT_EQ(grid.SourceName, QFileInfo(ref).fileName());
    const QString maxPwi = g->ssframeTavo->lblTavoMaxPWI->text();
    ASSERT_FALSE(maxPwi.isEmpty());

    g->OptPCBProfile[0]->setChecked(true); // K42HXZ: six temperature channels
    g->OptPWI->setChecked(true);
    g->OptPWI_Click();
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(g->ssframePWI->valueLabel(PwiItemPeak, c)->text().isEmpty(), c > 6) << c;
    {
        const auto page = PrintedPage(*g, s);
        const QString text = pageText(*page);
        EXPECT_TRUE(text.contains(QStringLiteral("S6|"))) << text.toStdString();
        EXPECT_TRUE(
            text.contains(QStringLiteral("Ref PCB File Name(PWI) : |") + QFileInfo(ref).fileName()))
            << text.toStdString();
        EXPECT_TRUE(text.contains(maxPwi + QStringLiteral("| % |"))) << text.toStdString();
    }

    const QString other = file("XY99_K42HXZ_PCB_210101_0101.qpx");
    writeModelRun(other, 0, 250);
    t.dialogs->answerFile(other);
    g->mnuFileOpen_Click();
    ASSERT_EQ(s.SlotFileName[1], other);
    g->OptPWI->setChecked(true);
    g->OptPWI_Click();
    EXPECT_EQ(g->ssframeTavo->lblTavoMaxPWI->text(), "");
    for (int c = 1; c <= 8; ++c)
        EXPECT_EQ(g->ssframePWI->valueLabel(PwiItemPeak, c)->text(), "") << c;
    const QString text = pageText(*PrintedPage(*g, s));
    EXPECT_FALSE(text.contains(QFileInfo(ref).fileName())) << text.toStdString();
    EXPECT_FALSE(text.contains(maxPwi + QStringLiteral("| % |"))) << text.toStdString();
}

namespace {

// The channels the page names, by where it names them: the header's "Channels: " list, the rows
// of the PWI table (above its limits row "r") and the legend's columns (below it).
struct NamedChannels {
    std::set<int> header, table, legend;
};
NamedChannels namedChannels(const report::RecordingPage& page) {
    NamedChannels n;
    const auto texts = page.texts();
    double limitsRow = -1, channelsLine = -1;
    for (const report::PageItem& t : texts) {
        if (t.text == u"r")
            limitsRow = t.y1;
        if (t.text == u"Channels: ")
            channelsLine = t.y1;
    }
    for (const report::PageItem& t : texts) {
        const QString name = t.text.trimmed();
        if (name.size() != 2 || name[0] != u'S' || !name[1].isDigit())
            continue;
        const int c = name[1].digitValue();
        if (t.y1 == channelsLine)
            n.header.insert(c);
        else if (t.y1 < limitsRow)
            n.table.insert(c);
        else
            n.legend.insert(c);
    }
    return n;
}

} // namespace

// The grid of an eight-channel K48HX reference board is shown; the six-temperature K42HXZ is
// chosen: the header, the PWI table and the legend name the same channels, those the legend boxes
// and the panel now show, at once and after the view is chosen again. The table kept its eight
// rows and the legend named S7 and S8 without curves under a header of S1..S6.
TEST_F(TavoWindow, AModelChoiceNamesTheSameChannelsInHeaderTableAndLegend) {
    AppState& s = t.s();
    const QString ref = loadK48hxRefPcbWithPwi();
    ASSERT_TRUE(s.Analysis.PwiResults[PwiRecRefPcb].Stored);
    g->OptPWI->setChecked(true);
    g->OptPWI_Click();
    const std::set<int> eight{1, 2, 3, 4, 5, 6, 7, 8}, six{1, 2, 3, 4, 5, 6};
    {
        const NamedChannels n = namedChannels(*PrintedPage(*g, s));
        EXPECT_EQ(n.header, eight);
        EXPECT_EQ(n.table, eight);
        EXPECT_EQ(n.legend, eight);
    }

    g->OptPCBProfile[0]->setChecked(true); // K42HXZ: six temperature channels
    for (bool viewAgain : {false, true}) {
        if (viewAgain)
            g->OptPWI_Click();
        for (int c = 1; c <= 8; ++c)
            EXPECT_EQ(g->ssframePWI->valueLabel(PwiItemPeak, c)->text().isEmpty(), c > 6)
                << c << " view again " << viewAgain;
        const NamedChannels n = namedChannels(*PrintedPage(*g, s));
        EXPECT_EQ(n.header, six) << viewAgain;
        EXPECT_EQ(n.table, six) << viewAgain;
        EXPECT_EQ(n.legend, six) << viewAgain;
    }

    // The grid keeps its eight channels for a model that has them.
    g->OptPCBProfile[2]->setChecked(true);
    g->OptPWI_Click();
    const NamedChannels n = namedChannels(*PrintedPage(*g, s));
    EXPECT_EQ(n.header, eight);
    EXPECT_EQ(n.table, eight);
    EXPECT_EQ(n.legend, eight);
}

// Start Temp 50, a project, the current Tavo run, Display All: the page draws the sets the
// screen draws from the offsets it drew them with; it once drew slot 1 (the current run,
// unaligned, now the active set) a second time, a curve the screen did not show.
TEST_F(TavoWindow, AfterAProjectAndAJudgementThePageDrawsWhatTheScreenDraws) {
    AppState& s = t.s();
    writeModelRun(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), 0, 245);
    writeModelRun(file("AB12_K42HXZ_Tavo_200519_1010.qpx"), 0, 230);
    writeModelRun(file("AB12_K42HXZ_Tavo_200519_1100.qpx"), 0, 231, 3);
    ASSERT_TRUE(tavo::WriteProjectFile(file("LINE_A.prj"),
                                       {QStringLiteral("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"),
                                        QStringLiteral("AB12_K42HXZ_Tavo_200519_1010.qpx")}));
    // Colours of their own for the main row, so the page says whether it draws slot 1.
    for (int line = 1; line <= 10; ++line)
        s.Options.CurveColor(1, line) = RgbToRecord(Rgb(1, uint8_t(line), 200));
    g->txtStartTemp->setText(QStringLiteral("50"));
    g->ssframeTavo->sscmdLoadProject->click();
    auto* w = qobject_cast<frmLoadProject*>(g->ssframeTavo->projectWindow());
    ASSERT_NE(w, nullptr);
    w->fileProject->setCurrentRow(0);
    w->fileProject_Click();
    w->sscmdLoadProject->click();
    ASSERT_EQ(name(1), "AB12_K42HXZ_Tavo_200519_1010.qpx");
    pickerLoads(file("AB12_K42HXZ_Tavo_200519_1100.qpx"));
    g->ssframeTavo->sscmdConvCurTargetGraph->click();
    ASSERT_EQ(name(2), "AB12_K42HXZ_Tavo_200519_1100.qpx");
    tavo::TavoPanel& p = *g->ssframeTavo;
    p.chkRefGraph->setChecked(true);
    p.chkTargetGraph->setChecked(true);
    p.chkTolGraph->setChecked(false);
    p.sscmdDispAllGraph->click();
    ASSERT_EQ(s.ActiveSlot, 0);

    const auto page = PrintedPage(*g, s);
    for (int line = 1; line <= 10; ++line) {
        const Rgb colour = RgbFromRecord(s.Options.CurveColor(1, line));
        EXPECT_FALSE(onScreen(*g->graph->picGraph, toQColor(colour))) << line;
        EXPECT_EQ(curveLinesOf(*page, s, colour), 0) << line;
    }
    // The judged sets from their first sample, on the page as on the screen.
    for (const DrawnCurve& c : s.Graph.Drawn.curves) {
        EXPECT_NE(c.slot, 1);
        EXPECT_EQ(c.offset, 0);
    }
    EXPECT_GT(curveLinesOf(*page, s, RgbFromRecord(s.Options.CurveColor(2, 1))), 0);
}

// Tavo Clear leaves every name blank: the comparison sets are drawn no more, on the screen or
// the page (they once stayed drawn, a page of curves that named none of them).
TEST_F(TavoWindow, TavoClearLeavesNoCurveThatNothingNames) {
    AppState& s = t.s();
    runToStepFour(0, 0, false);
    tavo::TavoPanel& p = *g->ssframeTavo;
    for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph})
        b->setChecked(true);
    p.sscmdDispAllGraph->click();
    ASSERT_EQ(s.ShownSlotMask, "011110000");
    p.sscmdTavoClear->click();
    EXPECT_EQ(s.ShownSlotMask, "100000000");
    for (const DrawnCurve& c : s.Graph.Drawn.curves)
        EXPECT_EQ(c.slot, 1);
    const auto page = PrintedPage(*g, s);
    for (int row = 2; row <= 7; ++row) {
        if (s.Options.CurveColor(row, 1) == s.Options.CurveColor(1, 1))
            continue;
        const Rgb colour = RgbFromRecord(s.Options.CurveColor(row, 1));
        EXPECT_EQ(curveLinesOf(*page, s, colour), 0) << row;
        EXPECT_FALSE(onScreen(*g->graph->picGraph, toQColor(colour))) << row;
    }
}

// Steps 2 and 3 done again leave no Cur PCB named: the PWI grid measured of it goes from the
// panel and the page with it (it once stayed, a figure of a file no name spoke for); step 4
// done again after a judgement leaves none of the verdicts judged of the Cur PCB it replaces.
TEST_F(TavoWindow, ResultsOfTheCurrentBoardGoWithItsName) {
    AppState& s = t.s();
    runToStepFour(0, 0, true);
    ASSERT_TRUE(s.Analysis.PwiResults[PwiRecCurPcb].Stored);
    ASSERT_FALSE(g->ssframePWI->valueLabel(PwiItemPeak, 1)->text().isEmpty());
    tavo::TavoPanel& p = *g->ssframeTavo;
    p.chkTavoPWI->setChecked(false);
    pickerLoads(file("AB12_K42HXZ_Tavo_200519_1100.qpx"));
    p.sscmdConvCurTargetGraph->click();
    ASSERT_EQ(name(3), "");
    EXPECT_FALSE(s.Analysis.PwiResults[PwiRecCurPcb].Stored);
    EXPECT_EQ(g->ssframePWI->valueLabel(PwiItemPeak, 1)->text(), "");
    EXPECT_EQ(p.lblTavoMaxPWI->text(), "");

    p.sscmdTarget2PCB->click();
    ASSERT_FALSE(name(3).isEmpty());
    for (QCheckBox* b : {p.chkRefPCB, p.chkTargetPCB, p.chkTolPCB})
        b->setChecked(true);
    p.sscmdDispAllGraph->click();
    ASSERT_FALSE(p.lblTavoTotalOKNG->text().isEmpty());
    p.sscmdTarget2PCB->click();
    EXPECT_EQ(p.lblTavoTotalOKNG->text(), "");
    for (QLabel* l : p.lblTavoOKNG)
        EXPECT_EQ(l->text(), "");
}

// After step 4, slot 1 holds the predicted board and names the file written with it: a File
// Save writes the prediction there. It once named the current Tavo run, which Save then
// overwrote with the prediction.
TEST_F(TavoWindow, SaveAfterStepFourWritesThePredictionsOwnFile) {
    AppState& s = t.s();
    runToStepFour(0, 0, false);
    const QString cur = file("AB12_K42HXZ_Tavo_200519_1100.qpx");
    const QByteArray before = [&] {
        QFile f(cur);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString predicted = file(name(3));
    EXPECT_EQ(QDir::toNativeSeparators(s.SlotFileName[1]), QDir::toNativeSeparators(predicted));
    s.Store.at(SlotMain, 1).Samples[5] = 777;
    g->mnuFileSave_Click();
    QFile f(cur);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(predicted, *back, 8).ok);
    EXPECT_EQ((*back)[1].Samples[5], 777);
}

// A judgement painted again (at a new size, after a model choice) is the judgement as it was
// drawn: the sets judged, each from its first sample. It once painted slot 1, the active set
// after the judgement, and shifted the judged sets by its start offset.
TEST_F(TavoWindow, AJudgementPaintedAgainIsTheSamePicture) {
    AppState& s = t.s();
    runToStepFour(0, 0, false);
    // Slot 1 (the prediction) reaches the start temperature well after its first sample.
    g->txtStartTemp->setText(QStringLiteral("150"));
    tavo::TavoPanel& p = *g->ssframeTavo;
    for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph})
        b->setChecked(true);
    p.sscmdDispAllGraph->click();
    ASSERT_EQ(s.ActiveSlot, 0);
    const std::vector<DrawnCurve> judged = s.Graph.Drawn.curves;
    const QImage picture = g->graph->picGraph->image().copy();
    g->graph->RepaintFrame();
    EXPECT_EQ(s.Graph.Drawn.curves, judged);
    EXPECT_EQ(g->graph->picGraph->image(), picture);
    EXPECT_EQ(s.ActiveSlot, 0);
}

// A zoom after a judgement draws the active set (slot 1 again) in the window; the legend shows
// the lines of that set, not those of the set judged before. The X-v and Z-v curves of a K42HXZ
// fixture run were once drawn with their legend boxes unticked, as the Ref Tavo set judged
// before draws no vibration.
TEST_F(TavoWindow, AZoomAfterAJudgementShowsTheLinesItDrawsInTheLegend) {
    AppState& s = t.s();
    runToStepFour(0, 2, false); // a K42HXZ fixture, a K48HX board
    tavo::TavoPanel& p = *g->ssframeTavo;
    for (QCheckBox* b : {p.chkTargetGraph, p.chkTolGraph, p.chkRefPCB, p.chkTargetPCB, p.chkTolPCB})
        b->setChecked(false);
    p.chkRefGraph->setChecked(true);
    p.sscmdDispAllGraph->click();
    ASSERT_EQ(s.ShownSlotMask, "001000000");
    ASSERT_FALSE(g->graph->chkColor[8]->isChecked()); // no vibration in the Ref Tavo set
    g->mnuViewZoomIn->trigger();
    const PictureBox& pic = *g->graph->picGraph;
    g->graph->picGraph_MouseDown(1, 0, pic.ScaleWidth() / 2, pic.ScaleHeight() / 2);
    ASSERT_EQ(s.Graph.Drawn.frame, DrawnPicture::Frame::View);
    bool vibration = false;
    for (const DrawnCurve& c : s.Graph.Drawn.curves) {
        EXPECT_TRUE(g->graph->chkColor[size_t(c.line - 1)]->isChecked())
            << "slot " << c.slot << " line " << c.line;
        vibration = vibration || c.line >= 9;
    }
    EXPECT_TRUE(vibration);
}

// The current board over the reference board: the reference board, which the frame is drawn
// for, is read without its vibration channels, and the current board draws its X-v and Z-v over
// it. Their legend boxes are ticked, whatever the picture before left them (the Ref Tavo set,
// which draws no vibration, left them unticked), and unticking one takes its line off every set.
// The current board's vibration was once drawn with both boxes unticked.
TEST_F(TavoWindow, ACombinedViewTicksEveryLineASetDraws) {
    AppState& s = t.s();
    runToStepFour(0, 0, false);
    tavo::TavoPanel& p = *g->ssframeTavo;
    auto displayAll = [&](std::set<QCheckBox*> ticked) {
        for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph, p.chkRefPCB,
                             p.chkTargetPCB, p.chkTolPCB})
            b->setChecked(ticked.count(b) > 0);
        p.sscmdDispAllGraph->click();
    };
    displayAll({p.chkRefGraph});
    ASSERT_FALSE(g->graph->chkColor[8]->isChecked());
    displayAll({p.chkRefPCB, p.chkTargetPCB});
    ASSERT_EQ(s.Graph.Drawn.activeSlot, SlotRefPcb);
    std::set<int> vibration;
    for (const DrawnCurve& c : s.Graph.Drawn.curves) {
        EXPECT_TRUE(g->graph->chkColor[size_t(c.line - 1)]->isChecked())
            << "slot " << c.slot << " line " << c.line;
        if (c.line >= 9)
            vibration.insert(c.slot);
    }
    EXPECT_EQ(vibration, std::set<int>{SlotCurPcb});

    g->graph->chkColor[8]->click();
    displayAll({p.chkRefPCB, p.chkTargetPCB});
    for (const DrawnCurve& c : s.Graph.Drawn.curves)
        EXPECT_NE(c.line, 9) << "slot " << c.slot;
    EXPECT_FALSE(g->graph->chkColor[8]->isChecked());
}

// A file taken as File2 of the comparison window replaces the Cur Tavo set the board was
// predicted from: the Cur PCB set goes with its name and is drawn no more, on the screen or the
// page, though the window opened with it shown. Its "OK" once showed it again, curves that
// nothing on the window named.
TEST_F(TavoWindow, AFile2OverAPredictionLeavesNoCurPcbDrawn) {
    AppState& s = t.s();
    runToStepFour(0, 0, false);
    ColoursOfTheirOwn(s);
    tavo::TavoPanel& p = *g->ssframeTavo;
    for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph})
        b->setChecked(false);
    for (QCheckBox* b : {p.chkRefPCB, p.chkTargetPCB, p.chkTolPCB})
        b->setChecked(true);
    p.sscmdDispAllGraph->click();
    ASSERT_EQ(s.ShownSlotMask.mid(SlotCurPcb - 1, 1), "1");
    ASSERT_TRUE(std::any_of(s.Graph.Drawn.curves.begin(), s.Graph.Drawn.curves.end(),
                            [](const DrawnCurve& c) { return c.slot == SlotCurPcb; }));

    const QString other = file("AB12_K42HXZ_Tavo_200519_1200.qpx");
    writeModelRun(other, 0, 232);
    TakeAsFile2(t, *g->graph, other);
    ASSERT_EQ(s.SlotFileName[SlotCurTavo], QDir::toNativeSeparators(other));
    EXPECT_EQ(name(3), "");
    EXPECT_EQ(s.ShownSlotMask.mid(SlotCurPcb - 1, 1), "0");
    expectNotDrawn(*g, s, SlotCurPcb);
}

// A file taken into a row of the Ref Tavo set or its band replaces part of what step 2 cut
// together: the rest of it goes with the Ref Tavo name and is drawn no more, on the screen or
// the page, while the file taken is drawn under its own name.
TEST_F(TavoWindow, AFileTakenIntoTheRefTavoBandLeavesNoRestOfItDrawn) {
    AppState& s = t.s();
    tavo::TavoPanel& p = *g->ssframeTavo;
    const QString other = file("AB12_K42HXZ_Tavo_200519_1200.qpx");
    writeModelRun(other, 0, 232);
    struct Case {
        int row;               // of the comparison window
        std::vector<int> rest; // the slots of the band no longer named
    };
    for (const Case& c : {Case{2, {4, 5}}, Case{3, {3, 5}}, Case{4, {3, 4}}}) {
        SCOPED_TRACE(c.row);
        runToStepFour(0, 0, false);
        ColoursOfTheirOwn(s);
        ASSERT_FALSE(name(1).isEmpty());
        for (QCheckBox* b : {p.chkTargetGraph, p.chkRefPCB, p.chkTargetPCB, p.chkTolPCB})
            b->setChecked(false);
        p.chkRefGraph->setChecked(true);
        p.chkTolGraph->setChecked(true);
        p.sscmdDispAllGraph->click();
        ASSERT_EQ(s.ShownSlotMask, "001110000");

        TakeIntoComparisonRow(t, *g->graph, c.row, other);
        ASSERT_EQ(s.SlotFileName[c.row + 1], QDir::toNativeSeparators(other));
        EXPECT_EQ(name(1), "");
        EXPECT_TRUE(std::any_of(s.Graph.Drawn.curves.begin(), s.Graph.Drawn.curves.end(),
                                [&](const DrawnCurve& d) { return d.slot == c.row + 1; }));
        for (int slot : c.rest) {
            EXPECT_EQ(s.ShownSlotMask.mid(slot - 1, 1), "0") << slot;
            expectNotDrawn(*g, s, slot);
        }
    }
}

namespace {

struct TavoLimits {
    int16_t before, around, after; // High-Low tolerances, degrees
    float xv, zv;                  // vibration limits, g
};

// The Tavo options as a user sets them: the panel's "Tavo Options", the boxes `type` fills, OK.
void typeTavoOptions(frmGraph& g, const std::function<void(frmTavoOptions&)>& type) {
    g.ssframeTavo->SSCommand12->click();
    frmTavoOptions* w = nullptr;
    for (frmTavoOptions* o : g.findChildren<frmTavoOptions*>())
        if (o->isVisible())
            w = o;
    ASSERT_NE(w, nullptr);
    type(*w);
    w->sscmdEnter->click();
    ASSERT_FALSE(w->isVisible());
}
void setTavoOptions(frmGraph& g, const TavoLimits& l) {
    typeTavoOptions(g, [&l](frmTavoOptions& w) {
        w.txtTolBeforePT->setText(QString::number(l.before));
        w.txtTolPT->setText(QString::number(l.around));
        w.txtTolAfterPT->setText(QString::number(l.after));
        w.txtXvLimit->setText(QString::number(double(l.xv)));
        w.txtZvLimit->setText(QString::number(double(l.zv)));
    });
}
// ... the Tavo start and end temperatures, and the peak-time method when given.
void setTavoTemperatures(frmGraph& g, int start, int end, std::optional<bool> bond = {}) {
    typeTavoOptions(g, [&](frmTavoOptions& w) {
        w.txtTimeBeforePT->setText(QString::number(start));
        w.txtTimeAfterPT->setText(QString::number(end));
        if (bond)
            w.chkBond->setChecked(*bond);
    });
}

// What the panel, the picture and the page show of a judgement.
struct Judged {
    std::array<QString, 10> verdicts;
    QString total, vibration, graph;
    OneBased<bool, 24> ngZones;
    ProfileSet tavoHigh, tavoLow, pcbHigh, pcbLow;
    QImage picture;
    std::vector<std::pair<QString, Rgb>> pageTexts;
    std::vector<std::array<double, 4>> pageLines;
};

Judged judgedNow(frmGraph& g, AppState& s) {
    Judged j;
    const tavo::TavoPanel& p = *g.ssframeTavo;
    for (size_t i = 0; i < 10; ++i)
        j.verdicts[i] = p.lblTavoOKNG[i]->text();
    j.total = p.lblTavoTotalOKNG->text();
    j.vibration = p.lblTavoVibOKNG->text();
    j.graph = p.lblGraphOKNG->text();
    j.ngZones = s.Tavo.ZoneNgFlags;
    j.tavoHigh = s.Store[SlotRefTavoHigh];
    j.tavoLow = s.Store[SlotRefTavoLow];
    j.pcbHigh = s.Store[SlotRefPcbHigh];
    j.pcbLow = s.Store[SlotRefPcbLow];
    j.picture = g.graph->picGraph->image();
    const auto page = PrintedPage(g, s);
    for (const report::PageItem& t : page->texts())
        j.pageTexts.emplace_back(t.text, t.color);
    for (const report::PageItem& l : page->lines())
        j.pageLines.push_back({l.x1, l.y1, l.x2, l.y2});
    return j;
}

// What the steps cut: the three sets, their window and peak times, and the steps named.
struct Cut {
    ProfileSet refPcb, refTavo, curTavo;
    QString before, after;
    std::array<float, 6> stored{};
    std::array<QString, 3> peaks;
    std::array<QString, 5> names;
    bool operator==(const Cut&) const = default;
};
Cut cutNow(const frmGraph& g, const AppState& s) {
    const TavoState& t = s.Tavo;
    const tavo::TavoPanel& p = *g.ssframeTavo;
    Cut c{s.Store[SlotRefPcb],
          s.Store[SlotRefTavo],
          s.Store[SlotCurTavo],
          p.lblTimeBeforePT->text(),
          p.lblTimeAfterPT->text(),
          {t.RefPcbTimeBeforePt, t.RefPcbTimeAfterPt, t.RefTavoTimeBeforePt, t.RefTavoTimeAfterPt,
           t.CurTavoTimeBeforePt, t.CurTavoTimeAfterPt},
          {p.lblPCBAvePTTime->text(), p.lblAvePTTime->text(), p.lblTargAvePTTime->text()},
          {}};
    for (size_t i = 0; i < 5; ++i)
        c.names[i] = p.lblTavoFileName[i]->text();
    return c;
}
void expectSameJudgement(const Judged& a, const Judged& b) {
    EXPECT_EQ(a.verdicts, b.verdicts);
    EXPECT_EQ(a.total, b.total);
    EXPECT_EQ(a.vibration, b.vibration);
    EXPECT_EQ(a.graph, b.graph);
    EXPECT_TRUE(a.ngZones == b.ngZones);
    EXPECT_TRUE(a.tavoHigh == b.tavoHigh);
    EXPECT_TRUE(a.tavoLow == b.tavoLow);
    EXPECT_TRUE(a.pcbHigh == b.pcbHigh);
    EXPECT_TRUE(a.pcbLow == b.pcbLow);
    EXPECT_TRUE(a.picture == b.picture);
    EXPECT_TRUE(a.pageTexts == b.pageTexts);
    EXPECT_TRUE(a.pageLines == b.pageLines);
}
QStringList ngZonesOf(const Judged& j) {
    QStringList z;
    for (int i = 1; i <= 24; ++i)
        if (j.ngZones[i])
            z << QStringLiteral("Z%1").arg(i);
    return z;
}

} // namespace

// A comparison judged, then Tavo Options sets other limits: from a fresh installation's unset 0,
// and from one value to another. Right after OK nothing judged against the limits before stays
// shown, on the panel, in the zone marks or on the page; Display All then judges and draws, on
// the screen and on the page, exactly as steps 1 to 3 run again with the same files and Display
// All do, the High-Low bands built again from the sets they were cut from. The bands were once
// kept as the steps had built them: with 10/10/8 shown, Display All judged S1..S6 NG against a
// band built with 0.
TEST_F(TavoWindow, TavoOptionsChangedJudgeAgainstTheLimitsShown) {
    struct Case {
        const char* name;
        TavoLimits from, to;
        const char* totalFrom; // after Display All with the limits before
        const char* totalTo;   // ... and with the new ones
        const char* zvFrom;
        const char* zvTo;
    };
    const Case cases[] = {
        {"High-Low from unset", {0, 0, 0, 2, 2}, {10, 10, 8, 2, 2}, "", "OK", "OK", "OK"},
        {"High-Low from 2 to 10", {2, 2, 2, 2, 2}, {10, 10, 10, 2, 2}, "NG", "OK", "OK", "OK"},
        {"High-Low from 10 to 2", {10, 10, 10, 2, 2}, {2, 2, 2, 2, 2}, "OK", "NG", "OK", "OK"},
        // The Z-v maximum shown is 0.40 g (raw 1200): under a limit of 2, on one of 1.2.
        {"Z-v from 2 to 1.2", {10, 10, 10, 2, 2}, {10, 10, 10, 2, 1.2f}, "OK", "OK", "OK", "NG"},
        {"X-v and Z-v from unset", {10, 10, 10, 0, 0}, {10, 10, 10, 2, 2}, "OK", "OK", "", "OK"},
        // Each limit counts alone.
        {"High-Low before the peak alone", {10, 10, 10, 2, 2}, {2, 10, 10, 2, 2}, "OK", "NG", "OK",
         "OK"},
        {"High-Low around the peak alone", {10, 10, 10, 2, 2}, {10, 2, 10, 2, 2}, "OK", "NG", "OK",
         "OK"},
        {"High-Low after the peak alone", {10, 10, 10, 2, 2}, {10, 10, 2, 2, 2}, "OK", "NG", "OK",
         "OK"},
        // The X-v maximum (raw 150) is judged as 0.15 against its limit: under 2, over 0.1.
        {"X-v alone from 2 to 0.1", {10, 10, 10, 2, 2}, {10, 10, 10, 0.1f, 2}, "OK", "OK", "OK",
         "OK"},
    };
    AppState& s = t.s();
    // The page carries the time it was printed: one time for every page compared.
    s.clock.setFixed(QDateTime(QDate(2020, 5, 19), QTime(15, 30)));
    tavo::TavoPanel& p = *g->ssframeTavo;
    const auto [refPcb, refTavo, curTavo] = writeComparisonRuns();
    auto stepsOneToThreeAndDisplayAll = [&] {
        stepsOneToThree(refPcb, refTavo, curTavo);
        ASSERT_EQ(name(2), QFileInfo(curTavo).fileName());
        p.sscmdDispAllGraph->click();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Options.TolBeforePT = c.from.before;
        s.Options.TolPT = c.from.around;
        s.Options.TolAfterPT = c.from.after;
        s.Options.XvLimit = c.from.xv;
        s.Options.ZvLimit = c.from.zv;
        s.Tavo.TavoPanelReady = false;
        g->OptTavo_Click();
        for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph})
            b->setChecked(true);
        stepsOneToThreeAndDisplayAll();
        EXPECT_EQ(p.lblTavoTotalOKNG->text(), c.totalFrom);
        EXPECT_EQ(p.lblTavoOKNG[9]->text(), c.zvFrom);

        setTavoOptions(*g, c.to);
        EXPECT_EQ(p.lblTolPT->text(), QString::number(c.to.around));
        const Judged cleared = judgedNow(*g, s);
        for (const QString& v : cleared.verdicts)
            EXPECT_EQ(v, "");
        EXPECT_EQ(cleared.total, "");
        EXPECT_EQ(cleared.vibration, "");
        EXPECT_EQ(cleared.graph, "");
        EXPECT_TRUE((cleared.ngZones == OneBased<bool, 24>{}));
        for (const auto& [text, colour] : cleared.pageTexts)
            EXPECT_TRUE(text.trimmed() != u"OK" && text.trimmed() != u"NG") << text.toStdString();
        // The picture shows the bands and zones as they stand now: painting it again changes
        // nothing.
        g->graph->RepaintFrame();
        EXPECT_TRUE(g->graph->picGraph->image() == cleared.picture);

        p.sscmdDispAllGraph->click();
        const Judged changed = judgedNow(*g, s);
        EXPECT_EQ(changed.total, c.totalTo);
        EXPECT_EQ(changed.verdicts[9], c.zvTo);
        if (c.to.xv != c.from.xv && c.from.xv != 0) {
            EXPECT_EQ(changed.verdicts[8], c.to.xv < 0.15f ? "NG" : "OK");
        }

        stepsOneToThreeAndDisplayAll();
        expectSameJudgement(changed, judgedNow(*g, s));
    }
}

// Steps 1 to 3 cut with one pair of Tavo start and end temperatures and one peak-time method,
// then Tavo Options sets others: the sets are cut again from the runs the steps loaded, so
// Display All judges and draws, on the panel, the picture and the page, exactly as steps 1 to 3
// run again with the new options do: the same window and peak times, graph span, zone marks and
// verdicts. Both ways round. The sets were once kept as cut with the options before: the graph
// spanned the old window and other zones were marked NG.
TEST_F(TavoWindow, TavoOptionsOfTheCutChangedCutTheStepsAgainAsARerunWould) {
    struct Case {
        const char* name;
        int fromStart, fromEnd;
        bool fromBond;
        int toStart, toEnd;
        bool toBond;
    };
    const Case cases[] = {
        {"temperatures from 0/0 to 100/150", 0, 0, false, 100, 150, false},
        {"temperatures from 100/150 to 0/0", 100, 150, false, 0, 0, false},
        {"Bond on at 100/150", 100, 150, false, 100, 150, true},
        {"Bond off and from 100/150 to 0/0", 100, 150, true, 0, 0, false},
        // Each temperature counts alone.
        {"start temperature alone from 0 to 100", 0, 150, false, 100, 150, false},
        {"end temperature alone from 100 to 150", 100, 100, false, 100, 150, false},
    };
    AppState& s = t.s();
    s.clock.setFixed(QDateTime(QDate(2020, 5, 19), QTime(15, 30)));
    tavo::TavoPanel& p = *g->ssframeTavo;
    // Runs that fall more than 10 'C in 10 s after their peaks, so that both peak-time methods
    // find one.
    const auto [refPcb, refTavo, curTavo] = writeComparisonRuns(20);
    s.Options.TolBeforePT = s.Options.TolPT = s.Options.TolAfterPT = 2;
    s.Options.XvLimit = s.Options.ZvLimit = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Options.TavoStartTemp = int16_t(c.fromStart);
        s.Options.TavoEndTemp = int16_t(c.fromEnd);
        s.Options.BondMode = c.fromBond ? -1 : 0;
        s.Tavo.TavoPanelReady = false;
        g->OptTavo_Click();
        for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph})
            b->setChecked(true);
        stepsOneToThree(refPcb, refTavo, curTavo);
        ASSERT_EQ(name(2), QFileInfo(curTavo).fileName());
        p.sscmdDispAllGraph->click();
        const Judged before = judgedNow(*g, s);
        const Cut cutBefore = cutNow(*g, s);

        setTavoTemperatures(*g, c.toStart, c.toEnd, c.toBond);
        EXPECT_TRUE(t.dialogs->messages().empty());
        EXPECT_EQ(p.lblTavoTotalOKNG->text(), ""); // nothing judged with the old options stays
        p.sscmdDispAllGraph->click();
        const Judged changed = judgedNow(*g, s);
        const Cut cutChanged = cutNow(*g, s);

        stepsOneToThree(refPcb, refTavo, curTavo);
        p.sscmdDispAllGraph->click();
        const Judged again = judgedNow(*g, s);
        const Cut cutAgain = cutNow(*g, s);
        EXPECT_TRUE(cutChanged == cutAgain);
        EXPECT_EQ(cutChanged.before, cutAgain.before);
        EXPECT_EQ(cutChanged.after, cutAgain.after);
        EXPECT_EQ(cutChanged.peaks, cutAgain.peaks);
        EXPECT_EQ(ngZonesOf(changed), ngZonesOf(again));
        expectSameJudgement(changed, again);
        // The options matter to these runs: the cut and the picture differ.
        EXPECT_FALSE(cutBefore == cutChanged);
        EXPECT_FALSE(before.picture == changed.picture);
    }
}

// A step 4 prediction belongs to the sets as they were cut: other temperatures that cut them
// again leave no Cur PCB named (step 4 is to be run again, as after steps 1 to 3), and its grid
// goes with it. Other temperatures that cut the same windows leave it as it is.
TEST_F(TavoWindow, TavoTemperaturesThatMoveTheWindowUnnameThePrediction) {
    AppState& s = t.s();
    runToStepFour(0, 0, true); // cut at 50 and 100 'C
    ASSERT_FALSE(name(3).isEmpty());
    ASSERT_TRUE(s.Analysis.PwiResults[PwiRecCurPcb].Stored);
    const Cut cut = cutNow(*g, s);
    const QString predicted = name(3);
    // Every channel of the Ref PCB run is above 10 'C from its first sample on, and reaches
    // 50 'C 34 s into it.
    setTavoTemperatures(*g, 10, 100);
    // The user hears that the prediction is to be made again: its name once went without a word.
    const auto m = t.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "At Tavo Start Temp 10 'C and Tavo End Temp 100 'C, without Bond, the "
                         "sets of steps 1 to 3 are cut again.\nThe Cur PCB " +
                             predicted +
                             " belongs to the sets as they were cut: it is to be predicted (step "
                             "4) or loaded again.");
    t.dialogs->clear();
    EXPECT_NE(cutNow(*g, s).before, cut.before);
    EXPECT_EQ(name(3), "");
    EXPECT_FALSE(s.Analysis.PwiResults[PwiRecCurPcb].Stored);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(name(i).isEmpty()) << i;

    g->ssframeTavo->sscmdTarget2PCB->click();
    ASSERT_FALSE(name(3).isEmpty());
    const Cut at10 = cutNow(*g, s);
    setTavoTemperatures(*g, 20, 100); // ... and above 20 'C as well
    EXPECT_TRUE(cutNow(*g, s) == at10);
    EXPECT_FALSE(name(3).isEmpty());
}

// Tavo options with which a run gives no peak time or no usable window (an end temperature above
// the Ref PCB run's peak; Bond for a Ref Tavo run that never falls 10 'C within 10 s): the step
// is refused as it would refuse that run, with the steps built on it, the user is told which
// steps to run again, and nothing is judged against sets cut with other options.
TEST_F(TavoWindow, TavoOptionsThatLeaveNoWindowRefuseTheStepsAndJudgeNothing) {
    // The reason says what bounds the window: an end temperature over the peak once read "The
    // run ends too soon after its peak: 0 s after it are recorded" of a run that goes on long
    // after it, a start temperature just under it "The run has only 3 s before its peak".
    struct Case {
        const char* name;
        int start, end;
        bool bond;
        int refused; // the step refused, counted from 0
        const char* why;
        const char* steps;
    };
    const Case cases[] = {
        {"end temperature over the Ref PCB peak", 50, 300, false, 0,
         "Its channels are all below the Tavo end temperature of 300 'C 0 s after its peak (the "
         "window ends there); more than 6 s are needed.",
         "At Tavo Start Temp 50 'C and Tavo End Temp 300 'C, without Bond, this run gives no "
         "window to compare: steps 1 to 3 are to be run again."},
        {"start temperature just under the Ref PCB peak", 244, 100, false, 0,
         "Its channels reach the Tavo start temperature of 244 'C only",
         "At Tavo Start Temp 244 'C and Tavo End Temp 100 'C, without Bond, this run gives no "
         "window to compare: steps 1 to 3 are to be run again."},
        {"Bond, a Ref Tavo run of no slope peak", 50, 100, true, 1, "No peak time was found",
         "At Tavo Start Temp 50 'C and Tavo End Temp 100 'C, with Bond, this run gives no window "
         "to compare: steps 2 and 3 are to be run again."},
    };
    AppState& s = t.s();
    tavo::TavoPanel& p = *g->ssframeTavo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Options.TavoStartTemp = 50;
        s.Options.TavoEndTemp = 100;
        s.Options.BondMode = 0;
        t.dialogs->clear();
        runToStepFour(0, 0, false);
        for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph, p.chkRefPCB,
                             p.chkTargetPCB, p.chkTolPCB})
            b->setChecked(true);
        p.sscmdDispAllGraph->click();
        ASSERT_EQ(p.lblTavoTotalOKNG->text(), "OK");
        const QString file = name(c.refused);
        const QString predicted = name(3);

        setTavoTemperatures(*g, c.start, c.end, c.bond);
        const auto m = t.dialogs->messages();
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].title, "Error Message");
        EXPECT_TRUE(m[0].text.startsWith("P.T Time Has Some Problems !\n" + file + "\n" + c.why))
            << m[0].text.toStdString();
        // ... and that the Cur PCB predicted from the sets as they were is to be made again.
        EXPECT_TRUE(m[0].text.endsWith(QString::fromLatin1(c.steps) + "\nThe Cur PCB " +
                                       predicted +
                                       " belongs to the sets as they were cut: it is to be "
                                       "predicted (step 4) or loaded again."))
            << m[0].text.toStdString();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(name(i).isEmpty(), i >= c.refused) << i;
        p.sscmdDispAllGraph->click();
        for (size_t i = 0; i < 10; ++i)
            EXPECT_EQ(p.lblTavoOKNG[i]->text(), "") << i;
        EXPECT_EQ(p.lblTavoTotalOKNG->text(), "");
        EXPECT_EQ(p.lblTavoVibOKNG->text(), "");
        EXPECT_EQ(t.dialogs->messages().size(), 1u); // said once: nothing is left to cut
        EXPECT_TRUE((s.Tavo.ZoneNgFlags == OneBased<bool, 24>{}));
    }
}

// Tavo options that refuse a step leave the panel's window texts, the peak times and the sets
// exactly as the steps run again with those options leave them: the steps before the refused one
// cut again, the refused step's sets and those built on it as they were, never cut with the
// window refused.
TEST_F(TavoWindow, TavoOptionsThatRefuseAStepLeaveTheCutAsTheStepsRunAgainDo) {
    struct Case {
        const char* name;
        int end;
        bool bond;
        int refused; // the step refused, counted from 0
    };
    const Case cases[] = {
        {"end temperature over the Ref PCB peak", 300, false, 0},
        {"Bond, a Ref Tavo run of no slope peak", 100, true, 1},
    };
    AppState& s = t.s();
    const QString refPcb = file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx");
    const QString refTavo = file("AB12_K42HXZ_Tavo_200519_1010.qpx");
    const QString curTavo = file("AB12_K42HXZ_Tavo_200519_1100.qpx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.Options.TavoStartTemp = 50;
        s.Options.TavoEndTemp = 100;
        s.Options.BondMode = 0;
        t.dialogs->clear();
        runToStepFour(0, 0, false);
        ASSERT_EQ(name(2), QFileInfo(curTavo).fileName());
        const Cut before = cutNow(*g, s);

        setTavoTemperatures(*g, 50, c.end, c.bond);
        ASSERT_EQ(t.dialogs->messages().size(), 1u);
        const Cut refused = cutNow(*g, s);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(refused.names[size_t(i)].isEmpty(), i >= c.refused) << i;

        // The steps run again up to the one refused, which refuses the run again; the steps
        // after it have nothing to run on.
        tavo::TavoPanel& p = *g->ssframeTavo;
        const std::pair<QPushButton*, QString> steps[] = {{p.sscmdLoadPCB, refPcb},
                                                          {p.sscmdConvRefTolGraph, refTavo},
                                                          {p.sscmdConvCurTargetGraph, curTavo}};
        t.dialogs->clear();
        for (int k = 0; k <= c.refused; ++k) {
            pickerLoads(steps[k].second);
            steps[k].first->click();
        }
        ASSERT_EQ(t.dialogs->messages().size(), 1u);
        EXPECT_TRUE(t.dialogs->messages()[0].text.startsWith("P.T Time Has Some Problems !"));
        const Cut again = cutNow(*g, s);
        EXPECT_EQ(refused.before, again.before);
        EXPECT_EQ(refused.after, again.after);
        EXPECT_EQ(refused.peaks, again.peaks);
        EXPECT_EQ(refused.names, again.names);
        EXPECT_EQ(refused.stored, again.stored);
        EXPECT_TRUE(refused.refPcb == again.refPcb);
        EXPECT_TRUE(refused.refTavo == again.refTavo);
        EXPECT_TRUE(refused.curTavo == again.curTavo);
        // A refused first step leaves the panel's window as it was: nothing was cut again.
        if (c.refused == 0) {
            EXPECT_EQ(refused.before, before.before);
            EXPECT_EQ(refused.after, before.after);
        }
        // The set of the refused step and those of the steps after it are as cut before.
        const ProfileSet Cut::*sets[] = {&Cut::refPcb, &Cut::refTavo, &Cut::curTavo};
        for (int k = c.refused; k < 3; ++k)
            EXPECT_TRUE(refused.*sets[k] == before.*sets[k]) << k;
    }
}

// What slots 4 and 5 held before step 2 is nothing of the Ref Tavo band step 2 builds there: a
// comparison file with X-v and Z-v of its own as File4 and File5, or a simulation of an
// eight-channel board, whose seventh and eighth temperatures lie where a K42HXZ fixture has X-v
// and Z-v. The band holds no sample on those channels, and shown alone it draws and prints its
// temperature channels only. Step 2 once left those samples on the band's X-v and Z-v channels:
// the picture and the page drew them, with their maxima in g.
TEST_F(TavoWindow, StepTwoLeavesNothingOfWhatSlotsFourAndFiveHeldOnTheBand) {
    AppState& s = t.s();
    tavo::TavoPanel& p = *g->ssframeTavo;
    const auto [k42hxzBoard, refTavo, curTavo] = writeComparisonRuns();
    const QString k48hxBoard = file("AB12_K48HX_PCB_Ref_200519_1000.qpx");
    writeModelRun(k48hxBoard, 2, 245);
    // A K42HXZ run whose X-v and Z-v stand far over the fixture's.
    const QString loud = file("AB12_K42HXZ_Tavo_200519_1200.qpx");
    writeModelRun(loud, 0, 240);
    {
        auto set = std::make_unique<ProfileSet>();
        ASSERT_TRUE(ReadProfileDataFile(loud, *set, 8).ok);
        for (int i = 1; i <= 1000; ++i) {
            (*set)[7].Samples[i] = int16_t(2000 + i);
            (*set)[8].Samples[i] = int16_t(2500 + i);
        }
        ASSERT_TRUE(WriteProfileDataFile(loud, *set, 8).ok);
    }
    struct Case {
        const char* name;
        int board;
        std::function<void()> fillSlotFour;
    };
    const Case cases[] = {
        {"a comparison file as File4 and File5", 0,
         [&] {
             TakeIntoComparisonRow(t, *g->graph, 3, loud);
             TakeIntoComparisonRow(t, *g->graph, 4, loud);
         }},
        {"a simulation of a K48HX board", 2,
         [&] {
             g->OptSimulation->setChecked(true);
             g->OptSimulation_Click();
             pickerLoads(k48hxBoard);
             g->ssframeSimulation->sscmdLoadOrigPCB->click();
             g->ssframeSimulation->cboCVDelta->setCurrentIndex(20);
             g->ssframeSimulation->sscmdDispSimGraph->click();
             ASSERT_TRUE(g->ssframeSimulation->simulated());
             g->OptTavo->setChecked(true);
             g->OptTavo_Click();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->OptPCBProfile[size_t(c.board)]->setChecked(true);
        c.fillSlotFour();
        ASSERT_FALSE(s.Store.at(SlotRefTavoHigh, 8).holdsNoSample());
        stepsOneToThree(c.board == 0 ? k42hxzBoard : k48hxBoard, refTavo, curTavo);
        ASSERT_EQ(name(2), QFileInfo(curTavo).fileName());
        for (int slot : {SlotRefTavoHigh, SlotRefTavoLow})
            for (int ch : {7, 8}) {
                const auto& samples = s.Store.at(slot, ch).Samples;
                EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 1000,
                                        [](int16_t v) { return v == SampleNone; }))
                    << slot << " " << ch;
            }

        p.chkRefGraph->setChecked(false);
        p.chkTargetGraph->setChecked(false);
        p.chkTolGraph->setChecked(true);
        p.sscmdDispAllGraph->click();
        std::set<int> drawn;
        for (const DrawnCurve& curve : s.Graph.Drawn.curves) {
            EXPECT_TRUE(curve.slot == SlotRefTavoHigh || curve.slot == SlotRefTavoLow)
                << curve.slot;
            drawn.insert(curve.channel);
        }
        EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6}));
        const QString page = pageText(*PrintedPage(*g, s));
        EXPECT_TRUE(page.contains(QStringLiteral("|High T/P |S1|")));
        for (const char* vibration : {"|X-v|", "|Z-v|"})
            EXPECT_FALSE(page.contains(QString::fromLatin1(vibration))) << vibration;
    }
}

namespace {
// A paste with limits all round (a fresh installation's have none).
SpecRecord pasteWithLimits() {
    SpecRecord paste;
    paste.SolderPasteName = QStringLiteral("SAC305");
    paste.MaxRisingLow = 0.5f;
    paste.MaxRisingHigh = 3;
    paste.MaxFallingLow = -4;
    paste.MaxFallingHigh = -0.5f;
    paste.DeltaTIdx = 3;
    for (int k = 1; k <= 6; ++k) {
        paste.TempRangeLow[k] = int16_t(100 + 20 * k);
        paste.TempRangeHigh[k] = int16_t(140 + 20 * k);
    }
    // The cooling window is entered from above.
    paste.TempRangeLow[5] = 220;
    paste.TempRangeHigh[5] = 150;
    for (int k = 1; k <= 5; ++k) {
        paste.WindowSelect[k] = -1;
        paste.TimeLengthLow[k] = 20;
        paste.TimeLengthHigh[k] = 200;
    }
    paste.MaxPwi = 100;
    return paste;
}
} // namespace

// PWI Options changes the limits of the paste in use: no PWI figure or verdict judged against the
// limits before stays, on the PWI panel, the Tavo panel, the stored grids or the page; the next
// step judges against the new limits.
TEST_F(TavoWindow, PwiOptionsChangedLeaveNoFigureJudgedAgainstTheLimitsBefore) {
    AppState& s = t.s();
    s.Specs[1] = pasteWithLimits();
    g->analysis->cboSolderPaste_Click(0);
    runToStepFour(0, 0, true);
    tavo::TavoPanel& p = *g->ssframeTavo;
    ASSERT_EQ(p.lblTavoPWIOKNG->text(), "OK");
    ASSERT_TRUE(s.Analysis.PwiResults[PwiRecCurPcb].Stored);
    const QString maxPwi = p.lblTavoMaxPWI->text();

    p.sscmdPWIOptions->click();
    frmSpec* editor = g->analysis->specEditor();
    ASSERT_NE(editor, nullptr);
    editor->txtMaxPWI->setText(QStringLiteral("1"));
    editor->sscmdEnter->click();
    ASSERT_EQ(s.Specs[1].MaxPwi, 1);
    EXPECT_EQ(p.lblTavoMaxPWI->text(), "");
    EXPECT_EQ(p.lblTavoPWIOKNG->text(), "");
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(g->ssframePWI->pwiLabel(k, 1)->text(), "") << k;
    for (const PwiResultRecord& r : s.Analysis.PwiResults)
        EXPECT_FALSE(r.Stored);
    EXPECT_FALSE(pageText(*PrintedPage(*g, s)).contains(maxPwi + QStringLiteral("| % |")));

    p.sscmdTarget2PCB->click();
    EXPECT_EQ(p.lblTavoPWIOKNG->text(), "NG");
}

// The PWI judges a profile against the paste's windows, which the PWI panel shows and the page
// prints over its table. Limits typed into the Temp Zone view (and stored by the Time Analysis
// view) are that view's own: they once moved the PWI's windows too, and the PWI was judged
// against windows that neither the PWI panel, PWI Options nor the page's table showed.
TEST_F(TavoWindow, ThePwiIsJudgedAgainstThePastesWindowsShown) {
    AppState& s = t.s();
    s.Specs[1] = pasteWithLimits();
    g->analysis->cboSolderPaste_Click(0);
    runToStepFour(0, 0, true);
    tavo::TavoPanel& p = *g->ssframeTavo;
    auto grid = [this] {
        QStringList cells;
        for (int k = 1; k <= 8; ++k)
            for (int c = 1; c <= 6; ++c)
                cells << g->ssframePWI->valueLabel(k, c)->text()
                      << g->ssframePWI->pwiLabel(k, c)->text();
        return cells;
    };
    const QStringList judged = grid();
    ASSERT_FALSE(g->ssframePWI->valueLabel(PwiItemT2, 1)->text().isEmpty());

    g->OptTempZone->click();
    g->ssframeTempZone->txtTempA[1]->setText(QStringLiteral("150"));
    g->ssframeTempZone->txtTempB[1]->setText(QStringLiteral("200"));
    g->OptCursorInform->click();
    ASSERT_EQ(s.Options.TempRangeLow[2], 150);
    g->OptTavo->click();
    p.sscmdTarget2PCB->click();
    EXPECT_EQ(grid(), judged);
    EXPECT_EQ(g->ssframePWI->txtTempAP[1]->text(), "140");
    EXPECT_EQ(g->ssframePWI->txtTempBP[1]->text(), "180");
    // The windows shown there take no typing: PWI Options edits the paste.
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(g->ssframePWI->txtTempAP[size_t(k)]->isReadOnly() &&
                    g->ssframePWI->txtTempBP[size_t(k)]->isReadOnly())
            << k;
    const QString page = pageText(*PrintedPage(*g, s));
    EXPECT_TRUE(page.contains(QStringLiteral("|140~180 'C|"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("150~200"))) << page.toStdString();
}

// The Temp Zone table is worked out with the limits its boxes show: a limit typed there counts as
// soon as it is entered (Enter, or leaving the box) for the table, its lines and the page, while
// a box still being typed into counts for nothing yet and the page prints the limits the table
// was worked out with. A typed limit once stood over a table of the limits before, on the screen
// and on the page, until the Time Analysis view and this one were chosen again.
TEST_F(TavoWindow, TheTempZoneTableIsWorkedOutWithTheLimitsItsBoxesShow) {
    AppState& s = t.s();
    s.Specs[1] = pasteWithLimits();
    g->analysis->cboSolderPaste_Click(0);
    const QString run = file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx");
    writeRun(run, 245);
    pickerLoads(run);
    g->ssframeTavo->sscmdLoadPCB->click();
    g->OptTempZone->click();
    TempZonePanel& z = *g->ssframeTempZone;
    auto table = [&z] {
        QStringList cells;
        for (size_t c = 0; c < 6; ++c)
            for (size_t k = 0; k < 5; ++k)
                cells << z.lblTSec[k][c]->text() << z.lblTSlope[k][c]->text();
        return cells;
    };
    auto printedLimit = [&](size_t k) {
        g->KeepShownTexts();
        return s.Analysis.Texts.TempA[k];
    };
    const QStringList before = table();
    ASSERT_EQ(z.txtTempA[1]->text(), "140");

    // Typed, not yet entered.
    z.txtTempA[1]->setText(QStringLiteral("175"));
    EXPECT_EQ(table(), before);
    EXPECT_EQ(printedLimit(1), "140");
    EXPECT_EQ(s.Options.TempRangeLow[2], 140);

    // Entered: the table, its lines and the page follow; the view chosen afresh shows the same.
    QTest::keyClick(z.txtTempA[1], Qt::Key_Return);
    EXPECT_EQ(s.Options.TempRangeLow[2], 175);
    const QStringList entered = table();
    EXPECT_NE(entered, before);
    EXPECT_TRUE(std::find(s.Graph.ZoneLineTemp.begin(), s.Graph.ZoneLineTemp.end(), 175) !=
                s.Graph.ZoneLineTemp.end());
    EXPECT_EQ(printedLimit(1), "175");
    EXPECT_TRUE(pageText(*PrintedPage(*g, s)).contains(QStringLiteral("|175~180 'C|")));
    g->OptCursorInform->click();
    g->OptTempZone->click();
    EXPECT_EQ(table(), entered);
    EXPECT_EQ(z.txtTempA[1]->text(), "175");

    // A limit that is no number is refused by its caption and the box shows the limit in use.
    t.dialogs->clear();
    z.txtTempB[1]->setText(QStringLiteral("abc"));
    QTest::keyClick(z.txtTempB[1], Qt::Key_Return);
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "Preheat 1 upper limit is not a number !");
    EXPECT_EQ(z.txtTempB[1]->text(), "180");
    EXPECT_EQ(table(), entered);
}

// A view shows the PWI grid the view before showed, but for the Simulation view's own grids
// (OrigPCB, SimPCB), which another view replaces by the Ref PCB grid. After step 4 the Cur PCB
// grid stays shown through the Temp Zone, Time Analysis and Full Tavo views, and the page names
// its file. These views once brought back the Ref PCB grid whatever grid was shown before.
TEST_F(TavoWindow, AViewKeepsTheGridShownUnlessItIsTheSimulations) {
    AppState& s = t.s();
    runToStepFour(0, 0, true);
    ASSERT_TRUE(g->ssframePWI->OptPWIRef[PwiRecCurPcb]->isChecked());
    const QString peak = g->ssframePWI->valueLabel(PwiItemPeak, 1)->text();
    ASSERT_FALSE(peak.isEmpty());
    for (QRadioButton* view : {g->OptTempZone, g->OptCursorInform, g->OptTavo}) {
        SCOPED_TRACE(view->objectName().toStdString());
        view->click();
        EXPECT_TRUE(g->ssframePWI->OptPWIRef[PwiRecCurPcb]->isChecked());
        EXPECT_EQ(g->ssframePWI->valueLabel(PwiItemPeak, 1)->text(), peak);
    }
    EXPECT_TRUE(pageText(*PrintedPage(*g, s))
                    .contains(QStringLiteral("Cur PCB File Name(PWI) : |") + name(3)));

    g->OptSimulation->click();
    ASSERT_TRUE(g->ssframePWI->OptPWIRef[PwiRecOrigPcb]->isChecked());
    g->OptTavo->click();
    EXPECT_TRUE(g->ssframePWI->OptPWIRef[PwiRecRefPcb]->isChecked());
}

// A file taken into the Ref Tavo row lets go of the Ref Tavo band, whose rows of the comparison
// window (High-Low and its Low) the PCB band shares. The PCB band stays named and shown: its rows
// stay ticked with their names, and "OK" keeps it drawn. They were once unticked and their names
// cleared, and "OK" took the PCB band off the picture.
TEST_F(TavoWindow, AFileIntoTheRefTavoRowKeepsThePcbBandThatSharesItsRows) {
    AppState& s = t.s();
    tavo::TavoPanel& p = *g->ssframeTavo;
    runToStepFour(0, 0, false);
    for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph})
        b->setChecked(false);
    for (QCheckBox* b : {p.chkRefPCB, p.chkTargetPCB, p.chkTolPCB})
        b->setChecked(true);
    p.sscmdDispAllGraph->click();
    ASSERT_EQ(s.ShownSlotMask, "000001111");

    const QString other = file("AB12_K42HXZ_Tavo_200519_1200.qpx");
    writeModelRun(other, 0, 232);
    TakeIntoComparisonRow(t, *g->graph, SlotRefTavo - 1, other);
    ASSERT_EQ(name(1), "");
    for (int slot : {SlotRefPcb, SlotRefPcbHigh, SlotRefPcbLow}) {
        EXPECT_EQ(s.ShownSlotMask.mid(slot - 1, 1), "1") << slot;
        EXPECT_TRUE(std::any_of(s.Graph.Drawn.curves.begin(), s.Graph.Drawn.curves.end(),
                                [slot](const DrawnCurve& d) { return d.slot == slot; }))
            << slot;
    }
}

// A data file whose header holds a sampling code the checker has not is shown at 0.1 s and 8000
// samples whichever way it is loaded, and each load the user picks tells so as File Open does,
// once the file is drawn: a file of the comparison window, each Tavo picker, the Simulation
// view's baseline, and each file a project names. The edge codes of the tables load without a
// word.
TEST_F(TavoWindow, EveryLoadTellsOfASamplingCodeOutsideTheTables) {
    AppState& s = t.s();
    tavo::TavoPanel& p = *g->ssframeTavo;
    const std::array<QString, 3> runs{file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"),
                                      file("AB12_K42HXZ_Tavo_200519_1010.qpx"),
                                      file("AB12_K42HXZ_Tavo_200519_1100.qpx")};
    const QString curPcb = file("AB12_K42HXZ_PCB_200519_1200.qpx");
    ASSERT_TRUE(tavo::WriteProjectFile(
        file("LINE_A.prj"), {QFileInfo(runs[0]).fileName(), QFileInfo(runs[1]).fileName()}));
    auto named = [](const QString& label, const QString& path) {
        return label == QFileInfo(path).fileName();
    };
    auto references = [&] {
        pickerTakes(runs[0]);
        p.sscmdLoadPCB->click();
        pickerTakes(runs[1]);
        p.sscmdConvRefTolGraph->click();
    };
    const struct {
        const char* route;
        std::vector<QString> files; // what the route loads, in the order it loads them
        std::function<void()> load;
        std::function<bool(size_t)> loaded; // the route's file `i` named where the route shows it
    } routes[] = {
        {"1. Load Ref PCB",
         {runs[0]},
         [&] {
             pickerTakes(runs[0]);
             p.sscmdLoadPCB->click();
         },
         [&](size_t) { return named(name(0), runs[0]); }},
        {"2. Load Ref Tavo", {runs[1]}, references, [&](size_t) { return named(name(1), runs[1]); }},
        {"3. Load Current Tavo Profile",
         {runs[2]},
         [&] {
             references();
             pickerTakes(runs[2]);
             p.sscmdConvCurTargetGraph->click();
         },
         [&](size_t) { return s.SlotFileName[SlotMain] == runs[2]; }},
        {"Load Cur PCB",
         {curPcb},
         [&] {
             pickerTakes(curPcb);
             p.sscmdLoadVirtualPCB->click();
         },
         [&](size_t) { return named(name(4), curPcb); }},
        {"comparison window, File2",
         {runs[2]},
         [&] { TakeAsFile2(t, *g->graph, runs[2]); },
         [&](size_t) { return s.SlotFileName[SlotCurTavo] == QDir::toNativeSeparators(runs[2]); }},
        {"project",
         {runs[0], runs[1]},
         [&] {
             p.sscmdLoadProject->click();
             auto* w = qobject_cast<frmLoadProject*>(p.projectWindow());
             ASSERT_NE(w, nullptr);
             w->fileProject->setCurrentRow(0);
             w->fileProject_Click();
             w->sscmdLoadProject_Click();
             QApplication::processEvents();
         },
         [&](size_t i) { return i == 0 ? named(name(0), runs[0]) : named(name(1), runs[1]); }},
        {"Load Original PCB",
         {curPcb},
         [&] {
             g->OptSimulation->click();
             pickerTakes(curPcb);
             g->ssframeSimulation->sscmdLoadOrigPCB->click();
         },
         [&](size_t) { return named(g->ssframeSimulation->lblOrigPCBFileName->text(), curPcb); }},
    };
    const struct {
        int16_t timeIdx, countIdx;
        bool told;
    } codes[] = {{9, 4, true}, {3, 9, true}, {6, 5, false}, {0, 0, false}};
    const QString head = QStringLiteral("Data file header is out of range !\n");
    for (const auto& r : routes)
        for (const auto& c : codes) {
            SCOPED_TRACE(testing::Message() << r.route << ", codes " << c.timeIdx << " "
                                            << c.countIdx);
            if (!g->OptTavo->isChecked())
                g->OptTavo->click();
            // Nothing the route names stands from the case before.
            p.sscmdTavoClear->click();
            ASSERT_EQ(name(0), "");
            writeComparisonRuns();
            writeRun(curPcb, 245);
            for (const QString& f : r.files)
                resample(f, c.timeIdx, c.countIdx);
            t.dialogs->clear();
            // Each file is told of once it is loaded and shown, not before.
            std::vector<bool> shownWhenTold;
            t.dialogs->whenAsked([&](const dlg::Message& m) {
                if (m.text.startsWith(head))
                    shownWhenTold.push_back(r.loaded(shownWhenTold.size()));
            });
            r.load();
            t.dialogs->whenAsked({});
            for (size_t i = 0; i < r.files.size(); ++i)
                EXPECT_TRUE(r.loaded(i)) << i;
            EXPECT_EQ(std::count(shownWhenTold.begin(), shownWhenTold.end(), false), 0);
            std::vector<dlg::Message> told;
            for (const dlg::Message& m : t.dialogs->messages())
                if (m.text.startsWith(head))
                    told.push_back(m);
            if (!c.told) {
                EXPECT_TRUE(told.empty()) << told.front().text.toStdString();
                continue;
            }
            EXPECT_EQ(told.size(), r.files.size());
            if (told.size() != r.files.size())
                continue;
            for (size_t i = 0; i < told.size(); ++i) {
                EXPECT_TRUE(told[i].text.startsWith(head + QDir::toNativeSeparators(r.files[i]) +
                                                    u'\n'))
                    << told[i].text.toStdString();
                EXPECT_TRUE(told[i].text.contains(QStringLiteral("(code 9) is none")))
                    << told[i].text.toStdString();
                EXPECT_EQ(told[i].title, "File Open");
                EXPECT_EQ(told[i].icon, dlg::Icon::Exclamation);
            }
        }
}

// ---------------------------------------------------------------------------------------------
// Simulation view

class SimulationWindow : public TavoWindow {
  protected:
    void SetUp() override {
        TavoWindow::SetUp();
        g->OptSimulation->setChecked(true);
        g->OptSimulation_Click();
        writeRun(file("AB12_K42HXZ_PCB_0101.qpx"), 245);
    }
    void loadBaseline() {
        pickerLoads(file("AB12_K42HXZ_PCB_0101.qpx"));
        g->ssframeSimulation->sscmdLoadOrigPCB->click();
    }
    // The baseline simulated at "+10" and stored under its default name; the file's path.
    QString storeSimulation() {
        loadBaseline();
        g->ssframeSimulation->chkSimGraph->setChecked(true);
        g->ssframeSimulation->cboCVDelta->setCurrentIndex(20);
        g->ssframeSimulation->sscmdDispSimGraph->click();
        const QString out = file("AB12_K42HXZ_PCB_0101_Sim.qpx");
        t.dialogs->answerFile(out);
        g->ssframeSimulation->sscmdStoreSimGraph->click();
        return out;
    }
};

TEST_F(SimulationWindow, EnteringTheViewFillsTheRecipeAndStartsTheDeltaAtZero) {
    EXPECT_EQ(g->ssframeSimulation->cboCVDelta->count(), 61);
    EXPECT_EQ(g->ssframeSimulation->cboCVDelta->currentIndex(), 30);
    EXPECT_EQ(g->ssframeSimulation->cboCVDelta->itemText(0), "+30");
    EXPECT_EQ(g->ssframeSimulation->cboCVDelta->itemText(21), "+09");
    EXPECT_EQ(g->ssframeSimulation->cboCVDelta->currentText(), "0");
    EXPECT_EQ(g->ssframeSimulation->cboCVDelta->itemText(60), "-30");
    EXPECT_TRUE(g->ssframePWI->isHidden());
    EXPECT_TRUE(g->ssframePWI->OptPWIRef[3]->isChecked());
}

TEST_F(SimulationWindow, NoBaselineNoSimulation) {
    g->ssframeSimulation->sscmdDispSimGraph->click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "Original Profile is not Loaded !");
    EXPECT_EQ(t.dialogs->messages()[0].title, "Alarm Message");
}

TEST_F(SimulationWindow, UnchangedRecipeSimulatesTheBaselineAndStoresIt) {
    AppState& s = t.s();
    g->ssframeTavo->chkTavoPWI->setChecked(true);
    // The boxes hold another recipe until the baseline is loaded; the load shows its own.
    g->ssframeSimulation->txtTopSZ[16]->setText(QStringLiteral("999"));
    loadBaseline();
    EXPECT_EQ(flagsOf(s), kNoFlags);
    EXPECT_EQ(g->ssframeSimulation->lblOrigPCBFileName->text(), "AB12_K42HXZ_PCB_0101.qpx");
    EXPECT_EQ(g->ssframeSimulation->txtTopSZ[16]->text(), "170");
    EXPECT_EQ(g->ssframeSimulation->txtFanTopSZ[0]->text(), "51");
    EXPECT_EQ(g->ssframeSimulation->lblCV->text(), "60");
    EXPECT_TRUE(g->ssframePWI->OptPWIRef[3]->isChecked());

    // Nothing run yet: storing is refused.
    t.dialogs->clear();
    g->ssframeSimulation->sscmdStoreSimGraph->click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_TRUE(t.dialogs->asked().size() == 1); // no save dialog

    g->ssframeSimulation->chkSimGraph->setChecked(true);
    g->ssframeSimulation->chkOriginalGraph->setChecked(true);
    g->ssframeSimulation->sscmdDispSimGraph->click();
    for (int ch = 1; ch <= s.PcbTempChannelCount; ++ch)
        for (int i = 1; i <= 1000; ++i)
            ASSERT_EQ(s.Store.at(SlotCurTavo, ch).Samples[i],
                      s.Store.at(SlotRefTavo, ch).Samples[i])
                << ch << " " << i;
    EXPECT_EQ(s.ShownSlotMask, "011000000");
    EXPECT_EQ(s.ActiveSlot, 1);
    EXPECT_TRUE(g->ssframePWI->OptPWIRef[4]->isChecked());

    // Stored at "+10": the file carries the simulated speed, the temperature channels only.
    g->ssframeSimulation->cboCVDelta->setCurrentIndex(20);
    g->ssframeSimulation->sscmdDispSimGraph->click();
    t.dialogs->clear();
    // A name typed without an extension is stored as a data file all the same.
    const QString out = file("stored_Sim.qpx");
    t.dialogs->answerFile(file("stored_Sim"));
    g->ssframeSimulation->sscmdStoreSimGraph->click();
    ASSERT_FALSE(t.dialogs->asked().empty());
    EXPECT_EQ(t.dialogs->asked()[0].file.fileName, "AB12_K42HXZ_PCB_0101_Sim.qpx");
    EXPECT_FALSE(QFileInfo::exists(file("stored_Sim")));
    EXPECT_EQ(QFileInfo(out).size(), qint64(ChannelRecord::RecordSize) * s.PcbTempChannelCount);
    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(out, *back, 8).ok);
    EXPECT_EQ((*back)[1].LineSpeed, 70);
    EXPECT_EQ((*back)[1].FanTop[1], 51);
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text,
              "Simulation Profile is stored in\n" + QDir::toNativeSeparators(out) + " !");
    EXPECT_EQ((*back)[1].Samples[100], s.Store.at(SlotCurTavo, 1).Samples[100]);
}

// A stored simulation of a board with vibration channels holds its temperature channels alone;
// File Open once said "Data file is incomplete ! It holds 6 of 8 channels." of it. It opens
// as the program wrote it, and File Save keeps it so.
// "Simulate and Display" draws only the graphs ticked under it. With neither ticked, as at a
// start, it leaves the picture and the maxima empty: the panel's caption says why while that
// stands, as the analysis panels say beside theirs that a paste has no limits. It once said
// nothing.
TEST_F(SimulationWindow, NoGraphTickedIsSaidBesideThePanelsCaption) {
    AppState& s = t.s();
    auto* sim = g->ssframeSimulation;
    const QString said = QStringLiteral("no graph ticked: Simulate and Display shows no curve");
    ASSERT_FALSE(sim->chkSimGraph->isChecked());
    ASSERT_FALSE(sim->chkOriginalGraph->isChecked());
    EXPECT_TRUE(sim->title().startsWith(QStringLiteral("Simulation")));
    EXPECT_TRUE(sim->title().contains(said)) << sim->title().toStdString();

    loadBaseline();
    sim->sscmdDispSimGraph->click();
    EXPECT_EQ(s.ShownSlotMask, "000000000");
    EXPECT_TRUE(s.Graph.Drawn.curves.empty());
    EXPECT_TRUE(sim->title().contains(said));

    struct Case {
        bool simulated, original, saying;
    };
    const Case cases[] = {
        {true, false, false}, {false, true, false}, {true, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        sim->chkSimGraph->setChecked(c.simulated);
        sim->chkOriginalGraph->setChecked(c.original);
        EXPECT_EQ(sim->title().contains(said), c.saying) << c.simulated << c.original;
        if (!c.saying) {
            EXPECT_EQ(sim->title(), "Simulation");
        }
    }
}

TEST_F(SimulationWindow, AStoredSimulationOpensWithoutAWarning) {
    AppState& s = t.s();
    ASSERT_EQ(s.PcbChannelCount, 8);
    ASSERT_EQ(s.PcbTempChannelCount, 6);
    const QString out = storeSimulation();
    ASSERT_EQ(QFileInfo(out).size(), qint64(ChannelRecord::RecordSize) * 6);
    const ProfileSet simulated = s.Store[SlotCurTavo];

    t.dialogs->clear();
    t.dialogs->answerFile(out);
    g->mnuFileOpen_Click();
    EXPECT_TRUE(t.dialogs->messages().empty());
    ASSERT_EQ(s.SlotFileName[1], out);
    for (int ch = 1; ch <= 6; ++ch)
        EXPECT_EQ(s.Store.at(1, ch).Samples, simulated[ch].Samples) << ch;
    for (int ch : {7, 8})
        EXPECT_EQ(s.Store.at(1, ch).Samples[10], SampleNone);
    g->mnuFileSave_Click();
    EXPECT_TRUE(t.dialogs->messages().empty());
    EXPECT_EQ(QFileInfo(out).size(), qint64(ChannelRecord::RecordSize) * 6);
}

namespace {

// Puts the checker's readings into the header of a run's first record.
void setReadings(const QString& path, int intTempX10, int batteryMv) {
    auto set = std::make_unique<ProfileSet>();
    const DataFileResult read = ReadProfileDataFile(path, *set, 8);
    ASSERT_TRUE(read.ok);
    (*set)[1].MaxIntTempX10 = int16_t(intTempX10);
    (*set)[1].BatteryMilliVolt = int16_t(batteryMv);
    ASSERT_TRUE(WriteProfileDataFile(path, *set, read.recordsRead).ok);
}

// The texts on the line of the page where a text starting with `start` stands, left to right.
QString pageLineWith(const report::RecordingPage& page, const QString& start) {
    // The page gives its texts as a copy: one copy for both walks, held while they run.
    const auto texts = page.texts();
    const auto first = std::find_if(texts.begin(), texts.end(), [&](const report::PageItem& t) {
        return t.text.startsWith(start);
    });
    if (first == texts.end())
        return {};
    QString line;
    for (const report::PageItem& t : texts)
        if (t.y1 == first->y1)
            line += t.text;
    return line;
}

// A simulation view in which another run, with the checker's readings given, can be opened.
class StoredSimulation : public SimulationWindow {
  protected:
    // Opens a run of its own with these readings in the Time Analysis view; its status line
    // shows them.
    void openAnotherRun(int intTempX10, int batteryMv, const char* intTemp, const char* battery) {
        const QString other = file("AB12_K42HXZ_PCB_0303.qpx");
        writeRun(other, 240);
        setReadings(other, intTempX10, batteryMv);
        g->OptCursorInform->click();
        t.dialogs->answerFile(other);
        g->mnuFileOpen_Click();
        ASSERT_EQ(g->lblMaxIntTemp->text(), intTemp);
        ASSERT_EQ(g->lblBatVolt->text(), battery);
    }
};

} // namespace

// A stored simulation says of the checker what the run it was made from said. Its file once held
// 0 'C and 0 mV: opened after another run, the status line kept that run's readings, while the
// page printed "Internal Temp: 0.0 'C (OK) Battery Voltage: 0.00 V (NG)".
TEST_F(StoredSimulation, CarriesTheReadingsOfItsBaseline) {
    AppState& s = t.s();
    setReadings(file("AB12_K42HXZ_PCB_0101.qpx"), 431, 3720);
    const QString out = storeSimulation();
    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(out, *back, 8).ok);
    EXPECT_EQ((*back)[1].MaxIntTempX10, 431);
    EXPECT_EQ((*back)[1].BatteryMilliVolt, 3720);

    ASSERT_NO_FATAL_FAILURE(openAnotherRun(452, 3650, "45.2", "3.65"));
    t.dialogs->answerFile(out);
    g->mnuFileOpen_Click();
    ASSERT_EQ(s.SlotFileName[SlotMain], out);
    EXPECT_EQ(g->lblMaxIntTemp->text(), "43.1");
    EXPECT_EQ(g->lblBatVolt->text(), "3.72");
    const auto page = PrintedPage(*g, s);
    const QString line = pageLineWith(*page, QStringLiteral("Internal Temp: "));
    EXPECT_TRUE(line.startsWith("Internal Temp: 43.1 'C (OK)Battery Voltage: 3.72 V (OK)"))
        << line.toStdString();
}

// A simulation stored before it carried its baseline's readings holds 0 'C and 0 mV, and no
// acceleration channel. Opened after a run with readings, the status line once kept that run's
// 45.2 'C and 3.65 V, the page printed a battery alarm, and X-v and Z-v read 0.00 g at 0.0 s on
// the screen and the page. The screen and the page show the readings as absent, and the
// channels the file does not hold as not measured, also after a redraw.
TEST_F(StoredSimulation, AnOlderOneShowsNoReadingsAndNoAccelerationChannels) {
    AppState& s = t.s();
    const QString old = file("AB12_K42HXZ_PCB_0101_Sim.qpx");
    {
        auto set = std::make_unique<ProfileSet>();
        ASSERT_TRUE(ReadProfileDataFile(file("AB12_K42HXZ_PCB_0101.qpx"), *set, 8).ok);
        (*set)[1].MaxIntTempX10 = 0;
        (*set)[1].BatteryMilliVolt = 0;
        ASSERT_TRUE(WriteProfileDataFile(old, *set, 6).ok);
    }
    ASSERT_NO_FATAL_FAILURE(openAnotherRun(452, 3350, "45.2", "3.35"));
    ASSERT_EQ(g->lblBatVolt->palette().color(QPalette::Window), QColor(255, 0, 0));
    ASSERT_EQ(g->graph->lblMaxTemp[8]->text(), "0.03");

    const std::function<void()> redraws[] = {[] {},
                                             [&] {
                                                 g->mnuViewZoom100->trigger();
                                                 g->Timer2_Timer();
                                             }};
    t.dialogs->answerFile(old);
    g->mnuFileOpen_Click();
    ASSERT_TRUE(t.dialogs->messages().empty());
    ASSERT_EQ(s.SlotFileName[SlotMain], old);
    for (const auto& redraw : redraws) {
        redraw();
        for (QLabel* l : {g->lblMaxIntTemp, g->lblBatVolt}) {
            EXPECT_EQ(l->text(), "") << l->objectName().toStdString();
            EXPECT_EQ(l->palette().color(QPalette::Window), QColor(255, 255, 255));
        }
        for (int k : {8, 9}) {
            EXPECT_EQ(g->graph->lblMaxTemp[size_t(k)]->text(), "") << k;
            EXPECT_EQ(g->graph->lblMaxSec[size_t(k)]->text(), "") << k;
            EXPECT_TRUE(g->graph->legendGreyed(k)) << k;
        }
        EXPECT_EQ(g->graph->lblMaxTemp[0]->text().isEmpty(), false);
        for (const DrawnCurve& d : s.Graph.Drawn.curves)
            EXPECT_LE(d.channel, 6);
        const auto page = PrintedPage(*g, s);
        const QString line = pageLineWith(*page, QStringLiteral("Internal Temp: "));
        EXPECT_TRUE(line.startsWith("Internal Temp: Battery Voltage: Solder Type:"))
            << line.toStdString();
        const QString text = pageText(*page);
        EXPECT_FALSE(text.contains(QStringLiteral("(NG)"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("0.00g"))) << text.toStdString();
    }
}

// Save As proposes the profile shown, in its own folder: once it proposed the stored
// simulation last opened by the File Open dialog, in that simulation's folder, while a baseline
// loaded since was shown.
TEST_F(SimulationWindow, SaveAsProposesTheProfileShownNotTheFileLastOpened) {
    AppState& s = t.s();
    loadBaseline();
    g->ssframeSimulation->chkSimGraph->setChecked(true);
    g->ssframeSimulation->sscmdDispSimGraph->click();
    ASSERT_TRUE(QDir(data()).mkdir("stored"));
    const QString stored = file("stored/AB12_K42HXZ_PCB_0101_Sim.qpx");
    t.dialogs->answerFile(stored);
    g->ssframeSimulation->sscmdStoreSimGraph->click();
    t.dialogs->answerFile(stored);
    g->mnuFileOpen_Click();
    ASSERT_EQ(s.SlotFileName[1], stored);

    writeRun(file("AB12_K42HXZ_PCB_0202.qpx"), 240);
    pickerLoads(file("AB12_K42HXZ_PCB_0202.qpx"));
    g->ssframeSimulation->sscmdLoadOrigPCB->click();
    ASSERT_EQ(s.SlotFileName[1], file("AB12_K42HXZ_PCB_0202.qpx"));
    t.dialogs->clear();
    t.dialogs->answerFile(QString()); // cancel
    g->mnuFileSaveAs_Click();
    ASSERT_EQ(t.dialogs->asked().size(), 1u);
    EXPECT_EQ(t.dialogs->asked()[0].file.fileName, file("AB12_K42HXZ_PCB_0202.qpx"));
    EXPECT_EQ(QDir::cleanPath(t.dialogs->asked()[0].file.folder), QDir::cleanPath(data()));
}

// A simulation can be stored only while slot 2 holds it: once a current-Tavo step (or a live run,
// or anything else) has written slot 2, storing is refused instead of writing that content as the
// simulation.
// The simulated profile stays with its view: after a simulation, any other view (and Display
// All in the Full Tavo view) shows, analyses and prints the baseline as it was opened, under its
// file's name. The simulated set and the baseline's copy once stayed drawn and were printed
// together under the baseline file's header, with a legend that named one set.
TEST_F(SimulationWindow, LeavingTheViewLeavesTheSimulationWithIt) {
    AppState& s = t.s();
    const QString baseline = file("AB12_K42HXZ_PCB_0101.qpx");
    auto measured = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(baseline, *measured, 8).ok);
    for (int row = 2; row <= 3; ++row)
        for (int line = 1; line <= 10; ++line)
            s.Options.CurveColor(row, line) = RgbToRecord(Rgb(uint8_t(row), uint8_t(line), 7));
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    tavo::TavoPanel& p = *g->ssframeTavo;
    const Case cases[] = {
        {"Time Analysis", [&] { g->OptCursorInform->click(); }},
        {"Temp Zone", [&] { g->OptTempZone->click(); }},
        {"Tavo PWI", [&] { g->OptPWI->click(); }},
        {"Full Tavo", [&] { g->OptTavo->click(); }},
        {"Display All",
         [&] {
             g->OptTavo->click();
             p.sscmdDispAllGraph->click();
         }},
    };
    loadBaseline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->OptSimulation->click();
        g->ssframeSimulation->txtTopSZ[18]->setText(QStringLiteral("230"));
        g->ssframeSimulation->chkSimGraph->setChecked(true);
        g->ssframeSimulation->chkOriginalGraph->setChecked(true);
        g->ssframeSimulation->sscmdDispSimGraph->click();
        ASSERT_EQ(s.ShownSlotMask, "011000000");
        ASSERT_NE(s.Store.at(SlotMain, 1).Samples, (*measured)[1].Samples);

        c.leave();
        EXPECT_EQ(s.SlotFileName[SlotMain], baseline);
        for (int ch = 1; ch <= 8; ++ch)
            EXPECT_EQ(s.Store.at(SlotMain, ch).Samples, (*measured)[ch].Samples) << ch;
        EXPECT_EQ(s.ShownSlotMask, "100000000");
        ASSERT_FALSE(s.Graph.Drawn.curves.empty());
        for (const DrawnCurve& d : s.Graph.Drawn.curves)
            EXPECT_EQ(d.slot, 1);
        const auto page = PrintedPage(*g, s);
        for (int row = 2; row <= 3; ++row)
            EXPECT_EQ(curveLinesOf(*page, s, RgbFromRecord(s.Options.CurveColor(row, 1))), 0)
                << row;
        EXPECT_GT(curveLinesOf(*page, s, RgbFromRecord(s.Options.CurveColor(1, 1))), 0);
    }
    // The simulation can still be stored once the view is chosen again.
    g->OptSimulation->click();
    EXPECT_TRUE(g->ssframeSimulation->simulated());
}

// The Simulation view marks the zones at the conveyor speed of the recipe change; another view
// marks them where the oven at its own speed puts them, on the screen and on the page. A
// picture drawn at the changed speed once kept its marks in the view chosen next, under the
// measured profile: after a redraw in the Simulation view, and after a file opened there (which
// shows the Tavo panels while the Simulation option stays chosen). A file opened there is drawn
// at its own speed from the start: the speed change goes back to "0" with the recipe it took.
TEST_F(SimulationWindow, AnotherViewMarksTheZonesAtTheOvensOwnSpeed) {
    AppState& s = t.s();
    struct Case {
        const char* name;
        std::function<void()> redraw;
        QRadioButton* next;
        int drawnDelta; // the speed change the redraw marked the zones at
    };
    const QString run = file("AB12_K42HXZ_PCB_0101.qpx");
    const Case cases[] = {
        {"Zoom 100%, Time Analysis",
         [&] {
             g->mnuViewZoom100->trigger();
             g->Timer2_Timer();
         },
         g->OptCursorInform, 20},
        {"File Open, Full Tavo",
         [&] {
             t.dialogs->answerFile(run);
             g->mnuFileOpen_Click();
         },
         g->OptTavo, 0},
    };
    auto firstBoundary = [&] {
        for (const DrawnZoneMark& m : s.Graph.Drawn.zones)
            if (m.zone == 1)
                return m.end;
        return -1.0;
    };
    const OptionsRecord& o = s.Options;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->OptSimulation->click();
        loadBaseline();
        g->ssframeSimulation->cboCVDelta->setCurrentIndex(10); // +20 cm/min
        c.redraw();
        ASSERT_TRUE(g->OptSimulation->isChecked());
        ASSERT_NEAR(firstBoundary(), 6.0 * o.ZoneLength[1] / (o.LineSpeed + c.drawnDelta), 1e-6);
        c.next->click();
        EXPECT_NEAR(firstBoundary(), 6.0 * o.ZoneLength[1] / o.LineSpeed, 1e-6);
    }
}

// The zone marks stand where the zones pass at the speed change chosen, from the moment it is
// chosen, on the whole profile and zoomed: they once stayed where the last redraw put them until
// another command drew the picture again, so that one file, view and speed change showed its
// zones in two places.
TEST_F(SimulationWindow, AnotherSpeedChangeMovesTheZoneMarksAtOnce) {
    AppState& s = t.s();
    const OptionsRecord& o = s.Options;
    t.dialogs->answerFile(file("AB12_K42HXZ_PCB_0101.qpx"));
    g->mnuFileOpen_Click();
    ASSERT_TRUE(g->OptSimulation->isChecked());
    auto firstBoundary = [&] {
        for (const DrawnZoneMark& m : s.Graph.Drawn.zones)
            if (m.zone == 1)
                return m.end;
        return -1.0;
    };
    for (bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoomed" : "whole profile");
        if (zoomed) {
            g->mnuViewZoomIn->trigger();
            const PictureBox& pic = *g->graph->picGraph;
            g->graph->picGraph_MouseDown(1, 0, pic.ScaleWidth() * 0.2, pic.ScaleHeight() * 0.5);
            ASSERT_EQ(s.Graph.Drawn.frame, DrawnPicture::Frame::View);
        }
        for (int index : {10, 45, 30}) { // +20, -15 and 0 cm/min
            g->ssframeSimulation->cboCVDelta->setCurrentIndex(index);
            EXPECT_NEAR(firstBoundary(), 6.0 * o.ZoneLength[1] / (o.LineSpeed + 30 - index), 1e-6)
                << index;
        }
    }
}

// File Open inside the Simulation view puts the opened run's recipe into the settings and
// leaves no baseline: the grid, the line speed and the speed change show that run's recipe.
// They once kept the last simulation's set points and speed beside a file that ran at another
// speed, and "Simulate" then said the baseline was not loaded, of a recipe it seemed to hold.
TEST_F(SimulationWindow, FileOpenShowsTheRecipeOfTheFileOpened) {
    AppState& s = t.s();
    tavo::SimulationView& sim = *g->ssframeSimulation;
    const QString other = file("AB12_K42HXZ_PCB_0303.qpx");
    writeRun(other, 240);
    {
        auto set = std::make_unique<ProfileSet>();
        ASSERT_TRUE(ReadProfileDataFile(other, *set, 8).ok);
        for (int ch = 1; ch <= 8; ++ch) {
            (*set)[ch].LineSpeed = 85;
            (*set)[ch].ZoneUpperTemp[3] = 233;
            (*set)[ch].FanTop[2] = 77;
        }
        ASSERT_TRUE(WriteProfileDataFile(other, *set, 8).ok);
    }
    loadBaseline();
    sim.txtTopSZ[18]->setText(QStringLiteral("275"));
    sim.cboCVDelta->setCurrentIndex(10); // +20
    sim.chkSimGraph->setChecked(true);
    sim.sscmdDispSimGraph->click();
    ASSERT_TRUE(sim.simulated());

    t.dialogs->clear();
    t.dialogs->answerFile(other);
    g->mnuFileOpen_Click();
    ASSERT_EQ(s.SlotFileName[1], other);
    ASSERT_TRUE(g->OptSimulation->isChecked());
    EXPECT_EQ(s.Options.LineSpeed, 85);
    EXPECT_EQ(sim.lblCV->text(), "85");
    EXPECT_EQ(sim.cboCVDelta->currentText(), "0");
    EXPECT_EQ(sim.txtTopSZ[18]->text(), "233");
    EXPECT_EQ(sim.txtTopSZ[16]->text(), "170");
    EXPECT_EQ(sim.txtFanTopSZ[1]->text(), "77");
    // Nothing of the simulation before is left to simulate from, and the view says so.
    EXPECT_TRUE(sim.lblOrigPCBFileName->text().trimmed().isEmpty());
    EXPECT_FALSE(sim.simulated());
    EXPECT_EQ(sim.CurrentRecipeChange().speedDelta, 0);
    for (int z = 1; z <= 5; ++z)
        EXPECT_EQ(sim.CurrentRecipeChange().editedTop[size_t(z - 1)], s.Options.ZoneUpperTemp[z])
            << z;

    // Loaded as the baseline, the run simulates as no change until the grid is edited.
    pickerLoads(other);
    sim.sscmdLoadOrigPCB->click();
    sim.sscmdDispSimGraph->click();
    for (int ch = 1; ch <= s.PcbTempChannelCount; ++ch)
        for (int i = 1; i <= 1000; ++i)
            ASSERT_EQ(s.Store.at(SlotCurTavo, ch).Samples[i],
                      s.Store.at(SlotRefTavo, ch).Samples[i])
                << ch << " " << i;
}

// File Open and Tavo Clear in the Simulation view leave none of its grids, and the view's first
// PWI reference, "OrigPCB", is the one chosen, as on entering the view: on the PWI panel and for
// the page. They could choose the hidden "Ref PCB" instead, so that neither of the view's two was
// chosen and the page named the Ref PCB grid until the next simulation.
TEST_F(SimulationWindow, FileOpenAndTavoClearChooseTheViewsFirstPwiReference) {
    AppState& s = t.s();
    const QString other = file("AB12_K42HXZ_PCB_0303.qpx");
    writeRun(other, 240);
    struct Case {
        const char* name;
        std::function<void()> clear;
    };
    const Case cases[] = {
        {"File Open",
         [&] {
             t.dialogs->answerFile(other);
             g->mnuFileOpen_Click();
             ASSERT_EQ(s.SlotFileName[1], other);
         }},
        {"Tavo Clear", [&] { g->ssframeTavo->sscmdTavoClear->click(); }},
    };
    g->ssframeTavo->chkTavoPWI->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadBaseline();
        g->ssframeSimulation->chkSimGraph->setChecked(true);
        g->ssframeSimulation->sscmdDispSimGraph->click();
        ASSERT_TRUE(g->ssframePWI->OptPWIRef[PwiRecSimPcb]->isChecked());
        c.clear();
        ASSERT_TRUE(g->OptSimulation->isChecked());
        const PwiPanel& pwi = *g->ssframePWI;
        EXPECT_TRUE(pwi.OptPWIRef[PwiRecOrigPcb]->isChecked());
        EXPECT_TRUE(pwi.OptPWIRef[PwiRecOrigPcb]->isVisibleTo(g->ssframePWI));
        EXPECT_FALSE(pwi.OptPWIRef[PwiRecRefPcb]->isChecked());
        EXPECT_FALSE(s.Analysis.PwiResults[PwiRecOrigPcb].Stored);
        EXPECT_EQ(pwi.valueLabel(1, 1)->text(), "");
        g->KeepShownTexts();
        EXPECT_EQ(s.Analysis.Texts.ShownPwiRef, PwiRecOrigPcb);
    }
}

// Leaving the view gives slot 1 back the profile it held before the first simulation since,
// and only while slot 1 still holds a simulation: a run loaded since stays (once the baseline
// came back over it), and a second simulation keeps the profile before the first as the one to
// give back (once it kept the first simulation).
TEST_F(SimulationWindow, LeavingTheViewGivesBackWhatSlotOneHeldBeforeTheSimulations) {
    AppState& s = t.s();
    tavo::SimulationView& sim = *g->ssframeSimulation;
    const QString baseline = file("AB12_K42HXZ_PCB_0101.qpx");
    const QString other = file("AB12_K42HXZ_PCB_0404.qpx");
    writeRun(other, 230, 15);
    auto fileSamples = [](const QString& path) {
        auto set = std::make_unique<ProfileSet>();
        EXPECT_TRUE(ReadProfileDataFile(path, *set, 8).ok);
        return set;
    };
    const auto measured = fileSamples(baseline), otherRun = fileSamples(other);
    auto simulate = [&](const char* zone3) {
        sim.txtTopSZ[18]->setText(QString::fromLatin1(zone3));
        sim.chkSimGraph->setChecked(true);
        sim.sscmdDispSimGraph->click();
        ASSERT_TRUE(sim.simulated());
        ASSERT_NE(s.Store.at(SlotMain, 1).Samples, (*measured)[1].Samples);
    };
    auto holds = [&](const ProfileSet& set, const QString& path) {
        EXPECT_EQ(s.SlotFileName[SlotMain], path);
        for (int ch = 1; ch <= 6; ++ch)
            EXPECT_EQ(s.Store.at(SlotMain, ch).Samples, set[ch].Samples) << ch;
    };

    // Each case: what happens between the baseline's simulation and leaving the view, and
    // what slot 1 then holds.
    struct Case {
        const char* name;
        std::function<void()> between;
        const ProfileSet* kept;
        QString keptFile;
    };
    auto openOther = [&] {
        t.dialogs->answerFile(other);
        g->mnuFileOpen_Click();
        ASSERT_EQ(s.SlotFileName[SlotMain], other);
    };
    const Case cases[] = {
        {"two simulations", [&] { simulate("260"); }, measured.get(), baseline},
        {"a run opened since the simulation", openOther, otherRun.get(), other},
        {"a run opened between two simulations",
         [&] {
             openOther();
             pickerLoads(other);
             sim.sscmdLoadOrigPCB->click();
             simulate("260");
         },
         otherRun.get(), other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g->OptSimulation->click();
        loadBaseline();
        simulate("230");
        c.between();
        g->OptCursorInform->click();
        holds(*c.kept, c.keptFile);
    }
}

TEST_F(SimulationWindow, StoringAfterSlotTwoWasWrittenByAnotherStepIsRefused) {
    AppState& s = t.s();
    loadBaseline();
    g->ssframeSimulation->sscmdDispSimGraph->click();
    EXPECT_TRUE(g->ssframeSimulation->simulated());

    writeRun(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"), 245);
    writeRun(file("AB12_K42HXZ_Tavo_200519_1010.qpx"), 230);
    writeRun(file("AB12_K42HXZ_Tavo_200519_1100.qpx"), 231, 3);
    g->OptTavo->setChecked(true);
    g->OptTavo_Click();
    pickerLoads(file("AB12_K42HXZ_PCB_Ref_200519_1000.qpx"));
    g->ssframeTavo->sscmdLoadPCB->click();
    pickerLoads(file("AB12_K42HXZ_Tavo_200519_1010.qpx"));
    g->ssframeTavo->sscmdConvRefTolGraph->click();
    pickerLoads(file("AB12_K42HXZ_Tavo_200519_1100.qpx"));
    g->ssframeTavo->sscmdConvCurTargetGraph->click();
    ASSERT_EQ(name(2), "AB12_K42HXZ_Tavo_200519_1100.qpx") << "slot 2 not rewritten";
    EXPECT_FALSE(g->ssframeSimulation->simulated());

    g->OptSimulation->setChecked(true);
    g->OptSimulation_Click();
    t.dialogs->clear();
    t.dialogs->answerFile(file("wrong_Sim.qpx"));
    g->ssframeSimulation->sscmdStoreSimGraph->click();
    ASSERT_EQ(t.dialogs->asked().size(), 1u); // the refusal, no save dialog
    EXPECT_EQ(t.dialogs->messages()[0].text, "Simulation Profile is not made !");
    EXPECT_FALSE(QFileInfo::exists(file("wrong_Sim.qpx")));

    // The workflow's steps took slot 3 too: the baseline is gone with its name, and nothing is
    // simulated from the sets cut there. Loading it again and simulating makes it storable again.
    EXPECT_EQ(g->ssframeSimulation->lblOrigPCBFileName->text().trimmed(), "");
    t.dialogs->clear();
    g->ssframeSimulation->sscmdDispSimGraph->click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "Original Profile is not Loaded !");
    EXPECT_FALSE(g->ssframeSimulation->simulated());
    loadBaseline();
    g->ssframeSimulation->sscmdDispSimGraph->click();
    EXPECT_TRUE(g->ssframeSimulation->simulated());
    s.Store.at(SlotCurTavo, 3).Samples[10] += 1; // any other change of slot 2
    EXPECT_FALSE(g->ssframeSimulation->simulated());
}

// A simulation puts its profile into slot 1 too, a profile no file holds: File Save refuses it
// rather than writing it over the baseline's file, as it once did; Store keeps it.
TEST_F(SimulationWindow, FileSaveNeverWritesASimulationOverTheBaseline) {
    AppState& s = t.s();
    loadBaseline();
    const QString baseline = file("AB12_K42HXZ_PCB_0101.qpx");
    QFile f(baseline);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    g->ssframeSimulation->cboCVDelta->setCurrentIndex(20); // +10 cm/min
    g->ssframeSimulation->sscmdDispSimGraph->click();
    ASSERT_NE(s.Store.at(SlotMain, 1).Samples[200], s.Store.at(SlotRefTavo, 1).Samples[200]);
    t.dialogs->clear();
    g->mnuFileSave_Click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "No loaded data files !");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// The bottom set-points and the fans take no part in the simulation: the view shows them
// read-only. A stored file once claimed an edited bottom set-point as if it had been simulated
// (and refused the store for a fan value); it now carries the recipe the simulation ran with,
// whatever the boxes show since.
TEST_F(SimulationWindow, AStoredFileClaimsTheRecipeThatWasSimulated) {
    AppState& s = t.s();
    loadBaseline();
    auto& v = *g->ssframeSimulation;
    for (QLineEdit* box : {v.txtBotSZ[16], v.txtFanTopSZ[0], v.txtFanBotSZ[1]})
        EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
    EXPECT_FALSE(v.txtTopSZ[16]->isReadOnly());
    const OptionsRecord baseline = s.Options;
    const float raised = baseline.ZoneUpperTemp[3] + 10;
    v.txtTopSZ[18]->setText(QString::number(raised));
    v.cboCVDelta->setCurrentIndex(20); // "+10"
    v.sscmdDispSimGraph->click();
    ASSERT_TRUE(v.simulated());

    // Whatever the boxes show after the simulation stays out of the file.
    v.txtTopSZ[18]->setText(QStringLiteral("999"));
    v.txtBotSZ[16]->setText(QStringLiteral("abc"));
    v.txtFanTopSZ[0]->setText(QStringLiteral("40000"));
    v.txtFanBotSZ[1]->setText(QStringLiteral("7"));
    v.cboCVDelta->setCurrentIndex(0);
    t.dialogs->clear();
    const QString out = file("claims_Sim.qpx");
    t.dialogs->answerFile(out);
    v.sscmdStoreSimGraph->click();
    const auto m = t.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    // The store says where the file went.
    EXPECT_EQ(m[0].text,
              "Simulation Profile is stored in\n" + QDir::toNativeSeparators(out) + " !");
    EXPECT_EQ(m[0].title, "File Save");
    EXPECT_EQ(m[0].icon, dlg::Icon::Information);

    auto back = std::make_unique<ProfileSet>();
    ASSERT_TRUE(ReadProfileDataFile(out, *back, 8).ok);
    const ChannelRecord& h = (*back)[1];
    EXPECT_EQ(h.LineSpeed, baseline.LineSpeed + 10);
    EXPECT_EQ(h.ZoneUpperTemp[3], raised);
    EXPECT_EQ(h.ZoneUpperTemp[1], baseline.ZoneUpperTemp[1]);
    EXPECT_EQ(h.ZoneLowerTemp[1], baseline.ZoneLowerTemp[1]);
    EXPECT_EQ(h.FanTop[1], baseline.FanTop[1]);
    EXPECT_EQ(h.FanBottom[2], baseline.FanBottom[2]);
    EXPECT_EQ(h.ZoneCountMinus1, baseline.ZoneCountMinus1);
}

// A top set-point box that holds no number is refused by its name; it was once simulated and
// stored as 0 'C. So is a set temperature outside what a file keeps (0 to 999 'C: one beyond is
// read back as a zone not set), "1e400", too large for any field, among them: it was called no
// number.
TEST_F(SimulationWindow, ABoxWithoutANumberIsRefusedByName) {
    AppState& s = t.s();
    loadBaseline();
    auto& v = *g->ssframeSimulation;
    const std::pair<const char*, const char*> cases[] = {
        {"2x0", "Top temperature of Zone 2 is not a number !"},
        {"1e400", "Top temperature of Zone 2 is out of range !\nAllowed: 0 to 999 'C"},
        {"1200", "Top temperature of Zone 2 is out of range !\nAllowed: 0 to 999 'C"},
        {"-5", "Top temperature of Zone 2 is out of range !\nAllowed: 0 to 999 'C"},
    };
    for (const auto& [typed, refusal] : cases) {
        v.txtTopSZ[17]->setText(QString::fromLatin1(typed));
        t.dialogs->clear();
        v.sscmdDispSimGraph->click();
        ASSERT_EQ(t.dialogs->messages().size(), 1u) << typed;
        EXPECT_EQ(t.dialogs->messages()[0].text, QString::fromLatin1(refusal)) << typed;
        EXPECT_EQ(s.ShownSlotMask.mid(1, 1), "0") << typed; // nothing simulated into slot 2
        EXPECT_FALSE(v.simulated()) << typed;
    }
}

TEST_F(SimulationWindow, ACancelledOrFailedWriteIsReported) {
    loadBaseline();
    g->ssframeSimulation->sscmdDispSimGraph->click();
    t.dialogs->clear();
    t.dialogs->answerFile(QString()); // Cancel
    g->ssframeSimulation->sscmdStoreSimGraph->click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(t.dialogs->messages()[0].text, "Simulation Profile is not stored !");
    t.dialogs->clear();
    t.dialogs->answerFile(file("no_such_folder/x.qpx"));
    g->ssframeSimulation->sscmdStoreSimGraph->click();
    const auto messages = t.dialogs->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("File is not saved !"));
    // The file is named with the reason.
    EXPECT_EQ(messages[0].text,
              "File is not saved !\nx.qpx could not be written: no such file or directory");
}

TEST_F(SimulationWindow, RaisedZoneAndFasterConveyorChangeTheSimulatedProfile) {
    AppState& s = t.s();
    loadBaseline();
    // Zone 3 of five 500 mm zones at 60 cm/min, 1 s: its centre is sample 125.
    g->ssframeSimulation->txtTopSZ[18]->setText(QString::number(s.Options.ZoneUpperTemp[3] + 10));
    g->ssframeSimulation->sscmdDispSimGraph->click();
    EXPECT_EQ(s.Store.at(SlotCurTavo, 1).Samples[125],
              s.Store.at(SlotRefTavo, 1).Samples[125] + 50);
    EXPECT_EQ(s.Store.at(SlotRefTavoHigh, 1).Samples[125], s.Store.at(SlotCurTavo, 1).Samples[125]);
    EXPECT_EQ(s.Store.at(SlotMain, 1).Samples[125], s.Store.at(SlotCurTavo, 1).Samples[125]);
    EXPECT_EQ(s.ShownSlotMask, "000000000");
    EXPECT_EQ(s.ActiveSlot, 0);

    // A speed change that stops the conveyor is refused and changes nothing.
    s.Options.LineSpeed = 20;
    g->ssframeSimulation->cboCVDelta->setCurrentIndex(60); // -30
    const int16_t before = s.Store.at(SlotCurTavo, 1).Samples[200];
    t.dialogs->clear();
    g->ssframeSimulation->sscmdDispSimGraph->click();
    ASSERT_EQ(t.dialogs->messages().size(), 1u);
    EXPECT_EQ(s.Store.at(SlotCurTavo, 1).Samples[200], before);
}

// The legend's maxima beside the graph describe the curves drawn: after a faster conveyor the
// simulated profile peaks lower and earlier than the baseline, and the legend says so; with only
// the baseline shown it shows the baseline's, with nothing shown nothing.
TEST_F(SimulationWindow, TheLegendDescribesTheCurvesShown) {
    AppState& s = t.s();
    loadBaseline();
    auto maxOf = [&](int slot) {
        int best = 0, at = 1;
        for (int i = 1; i <= 1000; ++i)
            if (const int v = s.Store.at(slot, 1).Samples[i]; v < 3500 && v >= best)
                best = v, at = i;
        return std::pair{num::format(best / 10.0, QStringLiteral("##0.0")),
                         num::format(at - 1, QStringLiteral("####0"))};
    };
    const auto baseline = maxOf(SlotRefTavo);
    EXPECT_EQ(g->graph->lblMaxTemp[0]->text(), baseline.first);

    g->ssframeSimulation->cboCVDelta->setCurrentIndex(0); // +30 cm/min
    struct Case {
        bool sim, orig;
        int slot; // whose maxima the legend shows; 0 none
    };
    for (const Case c : {Case{true, false, SlotCurTavo}, Case{true, true, SlotCurTavo},
                         Case{false, true, SlotRefTavo}, Case{false, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.sim) + std::to_string(c.orig));
        g->ssframeSimulation->chkSimGraph->setChecked(c.sim);
        g->ssframeSimulation->chkOriginalGraph->setChecked(c.orig);
        g->ssframeSimulation->sscmdDispSimGraph->click();
        const auto want = c.slot ? maxOf(c.slot) : std::pair<QString, QString>{};
        EXPECT_EQ(g->graph->lblMaxTemp[0]->text(), want.first);
        EXPECT_EQ(g->graph->lblMaxSec[0]->text(), want.second);
        if (c.slot == SlotCurTavo) {
            EXPECT_NE(want.first, baseline.first);
            EXPECT_NE(want.second, baseline.second);
        }
        EXPECT_EQ(g->graph->lblMaxTemp[8]->text(), ""); // no simulated acceleration
    }
}

// A baseline loaded with PWI unticked measures no grid: the grids of the baseline before and of
// its simulation are not shown under the new one.
TEST_F(SimulationWindow, AnotherBaselineLeavesNoGridOfTheOneBefore) {
    AppState& s = t.s();
    g->ssframeTavo->chkTavoPWI->setChecked(true);
    loadBaseline();
    g->ssframeSimulation->chkSimGraph->setChecked(true);
    g->ssframeSimulation->sscmdDispSimGraph->click();
    ASSERT_TRUE(s.Analysis.PwiResults[PwiRecOrigPcb].Stored);
    ASSERT_TRUE(s.Analysis.PwiResults[PwiRecSimPcb].Stored);

    g->ssframeTavo->chkTavoPWI->setChecked(false);
    writeRun(file("AB12_K42HXZ_PCB_0202.qpx"), 230);
    pickerLoads(file("AB12_K42HXZ_PCB_0202.qpx"));
    g->ssframeSimulation->sscmdLoadOrigPCB->click();
    ASSERT_EQ(g->ssframeSimulation->lblOrigPCBFileName->text(), "AB12_K42HXZ_PCB_0202.qpx");
    EXPECT_FALSE(s.Analysis.PwiResults[PwiRecOrigPcb].Stored);
    EXPECT_FALSE(s.Analysis.PwiResults[PwiRecSimPcb].Stored);

    g->OptSimulation_Click();
    for (int ref : {PwiRecOrigPcb, PwiRecSimPcb}) {
        g->ssframePWI->OptPWIRef[size_t(ref)]->setChecked(true);
        for (int c = 1; c <= 8; ++c)
            for (int k = 1; k <= 8; ++k)
                EXPECT_EQ(g->ssframePWI->valueLabel(k, c)->text(), "")
                    << "grid " << ref << " cell " << k << "," << c;
        EXPECT_EQ(g->ssframeTavo->lblTavoMaxPWI->text(), "") << "grid " << ref;
    }
}

// A file taken as File2 of the comparison window over a simulation shown with its baseline
// replaces the simulation, and the baseline goes with its name: it is drawn no more, on the
// screen or the page. The window's "OK" once drew it again, a set without a name.
TEST_F(SimulationWindow, AFile2OverASimulationLeavesNoBaselineDrawn) {
    AppState& s = t.s();
    loadBaseline();
    ColoursOfTheirOwn(s);
    g->ssframeSimulation->chkSimGraph->setChecked(true);
    g->ssframeSimulation->chkOriginalGraph->setChecked(true);
    g->ssframeSimulation->cboCVDelta->setCurrentIndex(20);
    g->ssframeSimulation->sscmdDispSimGraph->click();
    ASSERT_EQ(s.ShownSlotMask, "011000000");
    ASSERT_TRUE(std::any_of(s.Graph.Drawn.curves.begin(), s.Graph.Drawn.curves.end(),
                            [](const DrawnCurve& c) { return c.slot == SlotRefTavo; }));

    const QString other = file("AB12_K42HXZ_PCB_0303.qpx");
    writeRun(other, 236);
    TakeAsFile2(t, *g->graph, other);
    ASSERT_EQ(s.SlotFileName[SlotCurTavo], QDir::toNativeSeparators(other));
    EXPECT_EQ(g->ssframeSimulation->lblOrigPCBFileName->text().trimmed(), "");
    EXPECT_EQ(s.ShownSlotMask.mid(SlotRefTavo - 1, 1), "0");
    expectNotDrawn(*g, s, SlotRefTavo);
}

// The same with the baseline shown alone, the set the cursors read: it goes with its name and is
// the active set no more (the file taken is), so that a zoom, which draws the active set whether
// it is shown or not, draws it neither. The zoom once drew it, a set nothing on the window named.
TEST_F(SimulationWindow, AFile2OverABaselineShownAloneLeavesItNotActive) {
    AppState& s = t.s();
    loadBaseline();
    ColoursOfTheirOwn(s);
    g->ssframeSimulation->chkSimGraph->setChecked(false);
    g->ssframeSimulation->chkOriginalGraph->setChecked(true);
    g->ssframeSimulation->sscmdDispSimGraph->click();
    ASSERT_EQ(s.ShownSlotMask, "001000000");
    ASSERT_EQ(s.ActiveSlot, SlotRefTavo - 1);

    const QString other = file("AB12_K42HXZ_PCB_0303.qpx");
    writeRun(other, 236);
    TakeAsFile2(t, *g->graph, other);
    ASSERT_EQ(s.SlotFileName[SlotCurTavo], QDir::toNativeSeparators(other));
    EXPECT_EQ(s.ShownSlotMask, "010000000");
    EXPECT_EQ(s.ActiveSlot, SlotCurTavo - 1);
    expectNotDrawn(*g, s, SlotRefTavo);

    g->mnuViewZoomIn->trigger();
    const PictureBox& pic = *g->graph->picGraph;
    g->graph->picGraph_MouseDown(1, 0, pic.ScaleWidth() / 2, pic.ScaleHeight() / 2);
    ASSERT_EQ(s.Graph.Drawn.frame, DrawnPicture::Frame::View);
    expectNotDrawn(*g, s, SlotRefTavo);
}

// A simulation keeps its baseline in slot 3 and its zone-corrected twin in slot 4: a file taken
// into either row of the comparison window replaces what the simulation was built on, and the
// baseline goes with its name, as for a File2 over the simulation. A file in slot 4 once kept
// the baseline named, and the next simulation was built on what the file replaced.
TEST_F(SimulationWindow, AFileIntoASlotOfTheSimulationLeavesNoBaseline) {
    const QString other = file("AB12_K42HXZ_PCB_0303.qpx");
    writeRun(other, 236);
    for (int slot : {SlotRefTavo, SlotRefTavoHigh}) {
        SCOPED_TRACE(slot);
        loadBaseline();
        g->ssframeSimulation->chkSimGraph->setChecked(true);
        g->ssframeSimulation->cboCVDelta->setCurrentIndex(20);
        g->ssframeSimulation->sscmdDispSimGraph->click();
        ASSERT_NE(g->ssframeSimulation->lblOrigPCBFileName->text().trimmed(), "");
        TakeIntoComparisonRow(t, *g->graph, slot - 1, other);
        ASSERT_EQ(t.s().SlotFileName[slot], QDir::toNativeSeparators(other));
        EXPECT_EQ(g->ssframeSimulation->lblOrigPCBFileName->text().trimmed(), "");
        t.dialogs->clear();
        g->ssframeSimulation->sscmdStoreSimGraph->click();
        ASSERT_EQ(t.dialogs->messages().size(), 1u);
        EXPECT_EQ(t.dialogs->messages()[0].text, "Simulation Profile is not made !");
    }
}

TEST_F(SimulationWindow, ViewPwiTogglesTheShortPanel) {
    g->ssframeSimulation->sscmdSimViewPWI->click();
    EXPECT_FALSE(g->ssframePWI->isHidden());
    EXPECT_EQ(g->ssframePWI->height(), 3375 / 15);
    EXPECT_EQ(g->ssframeSimulation->sscmdSimViewPWI->text(), "Off PWI");
    g->ssframeSimulation->sscmdSimViewPWI->click();
    EXPECT_TRUE(g->ssframePWI->isHidden());
    EXPECT_EQ(g->ssframePWI->height(), 4215 / 15);
    EXPECT_EQ(g->ssframeSimulation->sscmdSimViewPWI->text(), "View PWI");
}
