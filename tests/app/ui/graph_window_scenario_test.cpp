// Seeded random walks of ordinary commands through the real graph window, offscreen, at the size
// the window takes on a 1366x768 screen: File Open of runs of every checker model (and of files
// that are refused), in the view shown or in one chosen first, the four workflow steps, Load Cur
// PCB, Display All Graph, the whole comparison to Display All at once, Tavo Clear, a project
// load, the PCB and Tavo models, the paste, the start temperature, zoom and Zoom 100%, cursor
// lines, the views, a simulation of a changed recipe and its Store, a stored simulation as the
// comparison window's File2, leaving the Simulation view, Save As, Product Information left open
// over the steps that follow and its OK, step 4 twice within one minute (on the test clock), the
// factory window opened and left open, Program Checker's OK (the checker on a line in memory
// acknowledging every command), a legend box ticked or unticked (with Zoom 100% after it or
// nothing), lines shown or hidden in the comparison window's grid, another Ref PCB model chosen
// in the Tavo PWI view over PWI results; half the walks as a fresh installation, whose pastes have
// no limits, nor the Tavo comparison. The Tavo panel's buttons are pressed in a view that shows
// it. After every step the window and the page printed from it are checked:
//   - every read-out, grid, label, verdict, legend entry and curve of the window and its panels,
//     and the page, are what a program started afresh shows once it has opened the file slot 1
//     holds (by the checker model chosen, however the walk came to it), with the same settings,
//     in the same view and zoom (the legend's lines as the start lays them out by the models,
//     but for those the comparison window set); the differences the walk means to keep are
//     listed by name (a
//     Tavo comparison, a simulation or comparison files and what they show, the recipe typed
//     into the Simulation view, the cursor lines, the mouse's read-outs);
//   - every verdict, figure and file name shown or printed was worked out from, or names, a
//     profile now in its slot;
//   - the maxima beside the legend are those of the profile File Open read;
//   - nothing is judged against a Tavo limit not set, and the panel and the page say which;
//   - the page draws the curves the screen draws: the same sets and channels from the same
//     offsets, point for point; its legend names those lines and no others, and it draws no line
//     its legend does not name;
//   - Max PWI and its verdict, on the panel and the page, the cell marked and the spread line are
//     those of the rows shown: Max PWI is the largest |%| of the rows the page prints;
//   - no curve is drawn that the window does not name; a comparison file draws what it holds
//     and no channel it holds no samples of; outside the Simulation view nothing the simulation
//     made is drawn, nor printed under a measured file's name;
//   - the oven-zone marks stand on the screen and on the page at the same times: the zone ends
//     of the settings' oven at the conveyor speed drawn with, moved only to line the zones up
//     with a set of a Tavo comparison that stands;
//   - a paste without limits is named so on the page as on the screen, never printed as 0~0;
//   - no data file that was there is written over, but one the user chose in a save dialog or
//     agreed to replace, and the one Product Information was opened for; a file the program
//     wrote opens again without a warning; Save As proposes the profile shown;
//   - a factory window left open shows the settings as they stand (sampling, record length,
//     line speed, product texts);
//   - a file opened in the Simulation view is shown with its own recipe there: the set points
//     and line speed it ran with, the speed change at "0", and no baseline.
//
// The suite walks a fixed set of seeds, two to a test, and the seeds kept because they once
// failed (those take the commands and settings they failed with). RURODERU_SCENARIO_SEQUENCES=n
// walks n more (seeds from RURODERU_SCENARIO_FIRST_SEED, 1000 by default);
// RURODERU_SCENARIO_SEED=s replays one seed (GraphWindowScenario.OneSeedOnDemand), and
// RURODERU_SCENARIO_STEPS sets the steps of each walk. A failing walk prints its seed and every
// step it took.

#include "analysis/ui/analysis_ui.h"
#include "analysis/ui/pwi_panel.h"
#include "app/ui/frmGraph.h"
#include "app/ui/frmInform.h"
#include "device/serial_protocol.h"
#include "device/ui/frmChecker.h"
#include "device/ui/frmMain.h"
#include "graph/curve_mapping.h"
#include "graph/legend_format.h"
#include "graph/ui/frmColor.h"
#include "graph/ui/graph_ui.h"
#include "model/device_models.h"
#include "model/options_record.h"
#include "model/run_time.h"
#include "model/settings_header.h"
#include "model/spec_record.h"
#include "platform/numeric.h"
#include "platform/ui/panel_widgets.h"
#include "platform/ui/picture_box.h"
#include "report/report_sections.h"
#include "support/memory_line.h"
#include "support/short_temporary_dir.h"
#include "support/test_state.h"
#include "support/ui/curve_colours.h"
#include "support/ui/pwi_checks.h"
#include "support/ui/shown_controls.h"
#include "tavo/kind_tags.h"
#include "tavo/panel_rules.h"
#include "tavo/project_file.h"
#include "tavo/ui/frmLoadProject.h"
#include "tavo/ui/frmTavoFileLoad.h"
#include "tavo/ui/simulation_view.h"
#include "tavo/ui/tavo_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>

namespace {

const char* const kTag[] = {"K42HXZ", "K44HXZ", "K48HX", "K42"};
constexpr int kChannels[] = {8, 6, 8, 6};
constexpr int kTemps[] = {6, 4, 8, 6};
// Sampling of the runs of each model: the K48HX at 2 s, the K42HXZ at 0.5 s, the others at 1 s;
// every run lasts 1000 s.
constexpr int kSampleTimeIdx[] = {2, 3, 4, 3};
constexpr int kCountIdx[] = {3, 4, 5, 4};

// A reflow run of a checker model: 25 degrees rising to `peak` at 300 s (+ lateBy), falling to
// 40 degrees at 500 s; the vibration channels of the K42HXZ and K44HXZ at 0.15 g and 0.40 g as
// the maxima show them (0.45 and 1.2 on the vibration limits' scale), X-v dipping to a small
// negative acceleration (-0.01 g) every seventh sample. The oven of 2500 mm has
// five zones of 170..250 'C, or, for an `oven` of 0 and more, 5 to 8 zones whose set points
// differ from oven to oven.
void writeRun(const QString& path, int model, double peak, double lateBy, int oven) {
    auto set = std::make_unique<ProfileSet>();
    const double dt = model == 2 ? 2.0 : model == 0 ? 0.5 : 1.0;
    const int samples = int(1000 / dt);
    const int n = kChannels[model], temps = kTemps[model];
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.fillSamples(SampleNone);
        r.SampleTimeIdx = int16_t(kSampleTimeIdx[model]);
        r.SampleCountIdx = int16_t(kCountIdx[model]);
        r.ChannelMask = n == 8 ? QStringLiteral("11111111") : QStringLiteral("11111100");
        r.LineSpeed = 60;
        r.LineLength = 2500;
        const int zones = oven < 0 ? 5 : 5 + oven % 4;
        r.ZoneCountMinus1 = int16_t(zones - 1);
        r.Customer = QStringLiteral("Customer %1").arg(model);
        for (int z = 1; z <= zones; ++z) {
            r.ZoneLength[z] = int16_t(2500 / zones);
            const int shift = oven < 0 ? 0 : 5 * (oven % 3) - 5 * z * (oven % 2);
            r.ZoneUpperTemp[z] = float(150 + 20 * z + shift);
            r.ZoneLowerTemp[z] = float(140 + 20 * z + shift);
            r.FanTop[z] = int16_t(50 + z + (oven < 0 ? 0 : oven));
            r.FanBottom[z] = int16_t(40 + z);
        }
        if (ch > n)
            continue;
        for (int i = 1; i <= samples; ++i) {
            const double t = (i - 1) * dt - lateBy;
            double deg = t <= 300   ? 25 + (peak - 25) * std::max(t, 0.0) / 300
                         : t <= 500 ? peak - (peak - 40) * (t - 300) / 200
                                    : 40;
            deg += ch * 0.3;
            const int xv = i % 7 == 0 ? -30 : 450;
            r.Samples[i] = ch <= temps ? int16_t(std::lround(deg * 10))
                                       : int16_t(ch == temps + 1 ? xv : 3600 / 3);
        }
    }
    ASSERT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
}

// The data folder a walk uses: written once, and put back as it was after each walk (the
// prediction, the stored simulation and Save As add files). The walks kept from before use runs
// of one oven; the others runs of ovens of their own, so that what a file's oven shows is told
// from another file's.
struct DataFolder {
    ShortTemporaryDir dir; // stored as the last data folder
    QStringList runs;      // the runs' file names
    QStringList projects;
    QStringList refused; // files File Open refuses (incomplete)
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    explicit DataFolder(bool ovensDiffer) : ovensDiffer_(ovensDiffer) {
        for (int m = 0; m <= 3; ++m) {
            const QString tag = QString::fromLatin1(kTag[m]);
            add(QStringLiteral("AB12_%1_PCB_Ref_200519_10%2%3.qpx").arg(tag).arg(m).arg(0), m, 245,
                0);
            add(QStringLiteral("AB12_%1_PCB_200519_11%2%3.qpx").arg(tag).arg(m).arg(0), m, 241, 4);
            if (m <= 2) {
                add(QStringLiteral("AB12_%1_Tavo_200519_12%2%3.qpx").arg(tag).arg(m).arg(0), m, 230,
                    0);
                add(QStringLiteral("AB12_%1_Tavo_200519_13%2%3.qpx").arg(tag).arg(m).arg(0), m, 233,
                    6);
            }
        }
        add(QStringLiteral("plain.qpx"), 3, 220, 30);
        add(QStringLiteral("XY99_K42HXZ_PCB_210101_0101.qpx"), 0, 250, 20);
        // A run cut short: File Open refuses a file without one whole record.
        const QString cut = path(QStringLiteral("CUT_K42_PCB_200519_0900.qpx"));
        QFile f(cut);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(5000, '\0'));
        refused << cut;
        // Projects of each model pair that share a sampling, and two that do not.
        for (auto [pcb, tavo] : {std::pair{0, 0}, {2, 2}, {1, 1}, {3, 1}, {2, 0}, {0, 2}}) {
            const QString name = QStringLiteral("LINE_%1_%2.prj").arg(kTag[pcb]).arg(kTag[tavo]);
            tavo::WriteProjectFile(
                path(name),
                {QStringLiteral("AB12_%1_PCB_Ref_200519_10%2%3.qpx").arg(kTag[pcb]).arg(pcb).arg(0),
                 QStringLiteral("AB12_%1_Tavo_200519_12%2%3.qpx")
                     .arg(kTag[tavo])
                     .arg(tavo)
                     .arg(0)});
            projects << name;
        }
        kept = QDir(dir.path()).entryList(QDir::Files);
        for (const QString& f : kept) {
            QFile file(path(f));
            if (file.open(QIODevice::ReadOnly))
                original[f] = file.readAll();
        }
    }
    void add(const QString& name, int model, double peak, double lateBy) {
        writeRun(path(name), model, peak, lateBy, ovensDiffer_ ? int(runs.size()) : -1);
        runs << name;
    }
    // Removes what a walk added, and puts back the runs it wrote into (Product Information
    // writes into the run it was opened for).
    void restore() {
        QDir d(dir.path());
        for (const QString& f : d.entryList(QDir::Files))
            if (!kept.contains(f))
                d.remove(f);
        if (!written)
            return;
        written = false;
        for (const auto& [f, bytes] : original) {
            QFile file(path(f));
            if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
                continue;
            file.close();
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(bytes);
        }
    }
    QStringList kept;
    std::map<QString, QByteArray> original;
    bool written = false; // a walk wrote into a run of the folder
    bool ovensDiffer_ = false;
};

DataFolder& dataFolder(bool kept) {
    static DataFolder keptFolder(false);
    static DataFolder folder(true);
    return kept ? keptFolder : folder;
}

// Every dialog of a walk answered as a user would, from the walk's own random choices.
class WalkDialogs : public ScriptedDialogService {
  public:
    std::function<std::optional<QString>(bool save, const dlg::FileRequest&)> chooseFile;
    std::function<int(QDialog&)> workModal;
    std::function<dlg::Answer(const dlg::Message&)> answer;

    dlg::Answer message(const dlg::Message& m, QWidget* parent) override {
        if (answer)
            answerMessage(answer(m));
        return ScriptedDialogService::message(m, parent);
    }
    std::optional<QString> openFile(const dlg::FileRequest& r, QWidget* parent) override {
        answerFile(chooseFile ? chooseFile(false, r).value_or(QString()) : QString());
        return ScriptedDialogService::openFile(r, parent);
    }
    std::optional<QString> saveFile(const dlg::FileRequest& r, QWidget* parent) override {
        answerFile(chooseFile ? chooseFile(true, r).value_or(QString()) : QString());
        return ScriptedDialogService::saveFile(r, parent);
    }

  protected:
    int runModal(QDialog& d, const QString& name) override {
        if (workModal)
            answerModal(workModal);
        return ScriptedDialogService::runModal(d, name);
    }
};

// The commands a walk takes: those of the walks kept before commands were added to the walk
// (KeptBefore), those added since but for the legend's clicks, the comparison window's grid of
// shown lines and a model chosen over PWI results (BeforeLegendClicks), or all of today's.
enum class Commands { KeptBefore, BeforeLegendClicks, AsWalkedNow };

// Who last wrote a slot of the store.
enum class Writer { Nobody, Main, Workflow, Simulation, Comparison };

// The slots a workflow file-name label speaks for: 0 Ref PCB (6 and its band 8, 9), 1 Ref Tavo
// (3 and its band 4, 5), 2 Cur Tavo, 3 and 4 Cur PCB.
const std::vector<int>& slotsNamedBy(int label) {
    static const std::vector<int> named[] = {{6, 8, 9}, {3, 4, 5}, {2}, {7}, {7}};
    return named[label];
}

class Walk {
  public:
    // A walk of a seed kept because it once failed takes the settings and commands it failed
    // with; the others take the commands and installations added since as well.
    explicit Walk(uint32_t seed, Commands commands = Commands::AsWalkedNow)
        : seed_(seed), commands_(commands), kept_(commands == Commands::KeptBefore), rng_(seed),
          aux_(seed ^ 0x5eedu), windows_(seed ^ 0xfac7u), added_(seed ^ 0xadd5u),
          legendStream_(seed ^ 0x1e6du) {
        dialogs_ = std::make_shared<WalkDialogs>();
        t_.dialogs = dialogs_;
        s().Dialogs = dialogs_;
        s().clock.setFixed(QDateTime(QDate(2020, 5, 19), QTime(15, 30)));
        dialogs_->chooseFile = [this](bool save, const dlg::FileRequest& r) {
            if (save)
                return saveName(r);
            const auto chosen = openName();
            lastOpenAnswer_ = chosen.value_or(QString());
            return chosen;
        };
        dialogs_->workModal = [this](QDialog& d) { return work(d); };
        dialogs_->answer = [this](const dlg::Message& m) { return answerOf(m); };

        // The settings the program starts with, in its files, as a fresh start would read them
        // (a missing options.cfg gives the failure defaults on top of the record in memory).
        OptionsRecord& o = s().Options;
        ApplyFailureDefaults(o);
        o.DataDir = QDir::toNativeSeparators(data().dir.path());
        // A colour of its own for every row and line, so that the page's curves say which set
        // and line they draw.
        ColoursOfTheirOwn(s());
        // Half the walks run as a fresh installation, whose ten pastes have no limits, nor the
        // Tavo comparison its High-Low and vibration limits (the walks kept from before keep
        // them); the others give pastes #1..#5 limits and leave #6..#10 without. The reference
        // window's temperatures are set in every walk.
        const bool fresh = auxPick(2) == 0;
        if (!fresh)
            for (int n = 1; n <= 5; ++n)
                s().Specs[n] = pasteWithLimits(n);
        o.TavoStartTemp = 50;
        o.TavoEndTemp = 100;
        if (!fresh || kept_) {
            o.TolBeforePT = 10;
            o.TolAfterPT = 10;
            o.TolPT = 10;
            o.XvLimit = 1;
            o.ZvLimit = 1;
        }
        WriteSettingsFile(s());
        WriteSpecsFile(s());

        g_ = std::make_unique<frmGraph>(s());
        g_->Timer1.stop();
        g_->Timer2_Timer();
        // The window as a 1366x768 screen shows it: maximised there (CTest runs the walks on
        // such a screen too); on another screen at the size it takes there.
        const QScreen* screen = QApplication::primaryScreen();
        if (!screen || screen->size() != QSize(1366, 768)) {
            g_->setWindowState(Qt::WindowNoState);
            g_->resize(1366, 740);
        }
        g_->show();
        QApplication::processEvents();
        // The first picture, the window's 200-ms tick draws as it stands.
        g_->Timer1_Timer();
        // No live run in a walk: the live-run window is not opened.
        g_->ssframeTavo->runLiveWindow = [] {};
        // The checker Program Checker talks to: a line in memory that takes every setting.
        UseMemoryLine(s()).answer = CheckerThatHoldsWhatItIsSent();
        // The speed change a frame is drawn with, which the Simulation view's list may have left
        // since.
        g_->graph->cvDeltaIndex = [this, asked = g_->graph->cvDeltaIndex] {
            frameDelta_ = asked();
            return frameDelta_;
        };
        // A picker or a project that reads a file into slot 1 writes it, whatever it held (the
        // same samples, read before by File Open).
        s().Tavo.Hooks.showLoadedProfile = [this, shown = s().Tavo.Hooks.showLoadedProfile] {
            pickerLoaded_ = true;
            if (shown)
                shown();
        };
        // The Full Tavo view, its panel laid out afresh with these settings.
        s().Tavo.TavoPanelReady = false;
        g_->OptTavo->click();
        for (int slot = 1; slot <= 9; ++slot)
            fingerprint_[size_t(slot)] = SampleFingerprint(s().Store[slot]);
    }
    ~Walk() {
        g_.reset();
        data().restore();
    }

    AppState& s() { return t_.s(); }
    DataFolder& data() { return dataFolder(kept_); }

    // Runs `steps` commands, checking after each; the first failure ends the walk.
    void run(int steps) {
        check("start");
        for (int i = 0; i < steps && failures_.empty(); ++i)
            step();
    }
    bool failed() const { return !failures_.empty(); }
    std::string report() const {
        std::string r = "seed " + std::to_string(seed_) + ":\n";
        for (const QString& l : log_)
            r += "  " + l.toStdString() + "\n";
        for (const std::string& f : failures_)
            r += "  FAILED " + f + "\n";
        return r;
    }

  private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Choices added to the walk since seeds were kept draw from a stream of their own, so that a
    // kept seed still takes the commands it failed with.
    int auxPick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(aux_); }
    // Whether a step opens the factory window instead, from a stream of its own, so that the
    // kept seeds take the commands and the choices they took before.
    bool factoryStep() { return std::uniform_int_distribution<int>(0, 99)(windows_) < 3; }

    static SpecRecord pasteWithLimits(int n) {
        SpecRecord r;
        r.SolderPasteName = QStringLiteral("PASTE%1").arg(n);
        r.MaxRisingLow = 0.5f;
        r.MaxRisingHigh = 3;
        r.MaxFallingLow = -4;
        r.MaxFallingHigh = -0.5f;
        r.DeltaTIdx = 3;
        for (int k = 1; k <= 6; ++k) {
            r.TempRangeLow[k] = int16_t(100 + 20 * k);
            r.TempRangeHigh[k] = int16_t(130 + 20 * k + n);
        }
        for (int k = 1; k <= 5; ++k) {
            r.TimeLengthLow[k] = int16_t(20 + k);
            r.TimeLengthHigh[k] = int16_t(90 + k);
        }
        r.MaxPwi = int16_t(70 + n);
        ValidateSpecRecord(r);
        return r;
    }
    bool chance(int percent) { return pick(100) < percent; }
    template <class T> const T& any(const std::vector<T>& v) {
        return v[size_t(pick(int(v.size())))];
    }

    // ---- the dialogs -------------------------------------------------------------------------

    std::optional<QString> openName() {
        if (!compareFile_.isEmpty())
            return std::exchange(compareFile_, QString());
        const DataFolder& d = data();
        std::vector<QString> files;
        for (const QString& name : d.runs)
            files.push_back(d.path(name));
        if (chance(8))
            return any(std::vector<QString>(d.refused.begin(), d.refused.end()));
        if (chance(4))
            return d.path(QStringLiteral("gone.qpx"));
        if (chance(3))
            return std::nullopt; // Cancel
        // A file the walk wrote: a stored simulation, a prediction, a copy.
        if (!written_.empty() && chance(10)) {
            auto f = written_.begin();
            std::advance(f, pick(int(written_.size())));
            return f->first;
        }
        return any(files);
    }
    std::optional<QString> saveName(const dlg::FileRequest& r) {
        lastSaveRequest_ = r;
        const QString chosen =
            QDir(t_.dir.path()).filePath(QStringLiteral("saved_%1.qpx").arg(steps_));
        allowedWrites_ << chosen;
        savedTo_ << chosen;
        return chosen;
    }
    dlg::Answer answerOf(const dlg::Message& m) {
        // A run of another model is opened or not; everything else as its first button.
        if (m.buttons == dlg::Buttons::YesNo && m.text.contains(QStringLiteral("Open it anyway")))
            return chance(80) ? dlg::Answer::Yes : dlg::Answer::No;
        // Another run's file is replaced or kept.
        if (const qsizetype at = m.text.indexOf(QStringLiteral(" holds another run. Replace it?"));
            m.buttons == dlg::Buttons::YesNo && at > 0) {
            if (chance(50))
                return dlg::Answer::No;
            allowedWrites_ << m.text.left(at);
            return dlg::Answer::Yes;
        }
        return m.buttons == dlg::Buttons::YesNo ? dlg::Answer::Yes : dlg::Answer::Ok;
    }
    int work(QDialog& d) {
        if (auto* p = qobject_cast<frmTavoFileLoad*>(&d)) {
            if (p->File1->count() == 0 || chance(5)) {
                p->sscmdCancel_Click();
                return p->result();
            }
            p->File1->setCurrentRow(pick(p->File1->count()));
            picked_ << p->File1->currentItem()->text();
            p->sscmdFileLoad_Click();
            if (p->result() != QDialog::Accepted)
                p->sscmdCancel_Click();
            else
                pickerLoaded_ = true;
            return p->result();
        }
        if (auto* c = qobject_cast<frmColor*>(&d)) {
            if (shownLinesStep_)
                return workShownLines(*c);
            // File2 takes the file the step chose and is drawn; the rest as it stands.
            c->sscmdFile_Click(1);
            c->chkFile[1]->setChecked(true);
            c->sscmdStore_Click();
            return c->result();
        }
        return QDialog::Rejected;
    }

    // ---- the commands ------------------------------------------------------------------------

    enum class Kind { Main, Workflow, Simulation, View };

    struct Command {
        const char* name;
        Kind kind;
        int weight;
        std::function<QString()> run; // what it did, for the log
    };

    std::vector<Command> commands() {
        tavo::TavoPanel& p = *g_->ssframeTavo;
        tavo::SimulationView& sim = *g_->ssframeSimulation;
        auto click = [](QAbstractButton* b) {
            b->click();
            return QString();
        };
        return {
            {"File Open", Kind::Main, 14,
             [this] {
                 g_->mnuFileOpen_Click();
                 return lastOpened();
             }},
            {"1. Load Ref PCB", Kind::Workflow, 8, [&p, click] { return click(p.sscmdLoadPCB); }},
            {"2. Load Ref Tavo", Kind::Workflow, 8,
             [&p, click] { return click(p.sscmdConvRefTolGraph); }},
            {"3. Cur Tavo", Kind::Workflow, 8,
             [&p, click] { return click(p.sscmdConvCurTargetGraph); }},
            {"4. Cur Tavo -> Cur PCB", Kind::Workflow, 6,
             [&p, click] { return click(p.sscmdTarget2PCB); }},
            {"Load Cur PCB", Kind::Workflow, 3,
             [&p, click] { return click(p.sscmdLoadVirtualPCB); }},
            {"Display All Graph", Kind::Workflow, 8,
             [this, &p] {
                 for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph, p.chkRefPCB,
                                      p.chkTargetPCB, p.chkTolPCB})
                     b->setChecked(chance(50));
                 p.sscmdDispAllGraph->click();
                 return QString();
             }},
            {"Tavo Clear", Kind::Workflow, 3, [&p, click] { return click(p.sscmdTavoClear); }},
            {"Project", Kind::Workflow, 4, [this] { return loadProject(); }},
            {"PWI box", Kind::View, 3,
             [this, &p] {
                 p.chkTavoPWI->setChecked(chance(60));
                 return p.chkTavoPWI->isChecked() ? QStringLiteral("ticked")
                                                  : QStringLiteral("unticked");
             }},
            {"Ref PCB model", Kind::View, 4,
             [this] {
                 const int m = pick(4);
                 g_->OptPCBProfile[size_t(m)]->click();
                 return QString::fromLatin1(kTag[m]);
             }},
            {"Tavo model", Kind::View, 4,
             [this] {
                 const int m = pick(3);
                 g_->OptTavoProfile[size_t(m)]->click();
                 return QString::fromLatin1(kTag[m]);
             }},
            {"Solder paste", Kind::View, 2,
             [this] {
                 const int i = pick(10);
                 g_->cboSolderPaste->setCurrentIndex(i);
                 emit g_->cboSolderPaste->activated(i);
                 return QString::number(i + 1);
             }},
            {"Start Temp", Kind::View, 3,
             [this] {
                 static const char* temps[] = {"0", "25", "50", "100", "150"};
                 const QString t = QString::fromLatin1(temps[pick(5)]);
                 g_->txtStartTemp->setText(t);
                 emit g_->txtStartTemp->editingFinished();
                 return t;
             }},
            {"View", Kind::View, 10, [this] { return chooseView(); }},
            {"Zoom In", Kind::View, 5, [this] { return zoom(true); }},
            {"Zoom Out", Kind::View, 2, [this] { return zoom(false); }},
            {"Zoom 100%", Kind::View, 4,
             [this] {
                 g_->mnuViewZoom100->trigger();
                 g_->Timer2_Timer();
                 return QString();
             }},
            {"Cursor", Kind::View, 6, [this] { return cursor(); }},
            {"Load Original PCB", Kind::Simulation, 4,
             [this, &sim] { return inSimulation([&] { sim.sscmdLoadOrigPCB->click(); }); }},
            {"Simulate", Kind::Simulation, 5,
             [this, &sim] {
                 QString changed;
                 inSimulation([&] {
                     sim.cboCVDelta->setCurrentIndex(pick(61));
                     sim.chkSimGraph->setChecked(chance(70));
                     sim.chkOriginalGraph->setChecked(chance(50));
                     changed = changeAZone();
                     sim.sscmdDispSimGraph->click();
                 });
                 return QStringLiteral("speed %1").arg(sim.cboCVDelta->currentText()) + changed;
             }},
            {"Store Simulation", Kind::Simulation, 2,
             [this, &sim] { return inSimulation([&] { sim.sscmdStoreSimGraph->click(); }); }},
            {"Save As", Kind::Main, 2,
             [this] {
                 lastSaveRequest_.reset();
                 g_->mnuFileSaveAs_Click();
                 return lastSaveRequest_ ? QStringLiteral("proposed ") + lastSaveRequest_->fileName
                                         : QString();
             }},
            {"Product Information", Kind::Main, 3, [this] { return productInformation(); }},
            {"Product Information OK", Kind::Main, 3, [this] { return productInformationOk(); }},
            {"4. twice in one minute", Kind::Workflow, 3, [this] { return predictTwice(); }},
        };
    }

    // Commands added since seeds were kept, chosen from a stream of their own: kept seeds take
    // none of them.
    int addedPick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(added_); }
    bool addedStep() { return !kept_ && addedPick(100) < 12; }
    std::vector<Command> addedCommands() {
        return {
            {"File Open", Kind::Main, 3,
             [this] {
                 // In a view chosen first, every view in turn as likely.
                 const QString view = chooseView(addedPick(5));
                 g_->mnuFileOpen_Click();
                 return QStringLiteral("in %1: %2").arg(view, lastOpened());
             }},
            {"Set Color File2", Kind::Main, 2, [this] { return compareFile2(); }},
            {"Steps 1 to 4 and Display All", Kind::Workflow, 3, [this] { return judgeAll(); }},
            {"Simulate, Store and File2", Kind::Simulation, 2,
             [this] { return storeAndCompare(); }},
            {"Program Checker OK", Kind::Main, 2, [this] { return programChecker(); }},
        };
    }

    // The legend's clicks, the comparison window's grid of shown lines and another Ref PCB model
    // chosen over PWI results, from a stream of their own: the walks kept before them take none.
    int legendPick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(legendStream_); }
    bool legendStep() { return commands_ == Commands::AsWalkedNow && legendPick(100) < 12; }
    std::vector<Command> legendCommands() {
        return {
            {"Legend box", Kind::View, 5, [this] { return clickLegendBox(); }},
            {"Comparison window's shown lines", Kind::Main, 2,
             [this] { return chooseShownLines(); }},
            {"Ref PCB model over PWI results", Kind::Workflow, 2,
             [this] { return modelOverPwiResults(); }},
        };
    }

    // A click on a legend box that can be clicked, and a redraw after it or none.
    QString clickLegendBox() {
        std::vector<int> boxes;
        for (int k = 0; k < 10; ++k)
            if (g_->graph->chkColor[size_t(k)]->isEnabled())
                boxes.push_back(k);
        if (boxes.empty())
            return QStringLiteral("no box to click");
        const int k = boxes[size_t(legendPick(int(boxes.size())))];
        QCheckBox* box = g_->graph->chkColor[size_t(k)];
        box->click();
        linesChosen_ = true;
        const QString line =
            k < 8 ? QStringLiteral("S%1").arg(k + 1) : QString::fromLatin1(k == 8 ? "X-v" : "Z-v");
        QString what =
            line + (box->isChecked() ? QStringLiteral(" ticked") : QStringLiteral(" unticked"));
        if (legendPick(2) == 0) {
            g_->mnuViewZoom100->trigger();
            g_->Timer2_Timer();
            what += QStringLiteral(", then Zoom 100%");
        }
        return what;
    }

    // The comparison window opened, a few of its shown lines changed, and "OK" or "Close".
    QString chooseShownLines() {
        shownLinesStep_ = true;
        shownLinesDone_.clear();
        g_->mnuGraphCompare->trigger();
        shownLinesStep_ = false;
        // Its opening takes every row's lines from the legend boxes, whichever button closes it.
        linesChosen_ = true;
        return shownLinesDone_;
    }
    int workShownLines(frmColor& c) {
        QStringList changed;
        for (int i = 1 + legendPick(3); i > 0; --i) {
            const int row = legendPick(7), k = legendPick(10);
            QCheckBox* b = c.CheckRow[size_t(row)][size_t(k)];
            if (!b->isEnabled())
                continue;
            b->click();
            changed << QStringLiteral("row %1 line %2 %3")
                           .arg(row + 1)
                           .arg(k + 1)
                           .arg(b->isChecked() ? QStringLiteral("shown")
                                               : QStringLiteral("hidden"));
        }
        const bool ok = legendPick(4) != 0;
        if (ok)
            c.sscmdStore_Click();
        else
            c.sscmdExit_Click();
        changed << (ok ? QStringLiteral("OK") : QStringLiteral("Close"));
        shownLinesDone_ = changed.join(QStringLiteral(", "));
        return c.result();
    }

    // Another Ref PCB model chosen in the Tavo PWI view while PWI results are shown: a Tavo
    // comparison with PWI judged first where none is.
    QString modelOverPwiResults() {
        QString judged;
        bool stored = false;
        for (const PwiResultRecord& r : s().Analysis.PwiResults)
            stored = stored || r.Stored;
        if (!stored) {
            if (!g_->OptTavo->isChecked())
                chooseView(1);
            g_->ssframeTavo->chkTavoPWI->setChecked(true);
            judged = judgeAll() + QStringLiteral("; ");
            judgedInStep_ = true;
        }
        const QString view = chooseView(2);
        const int m = legendPick(4);
        g_->OptPCBProfile[size_t(m)]->click();
        return judged + QStringLiteral("in %1: %2").arg(view, QString::fromLatin1(kTag[m]));
    }

    // Program Checker's OK, its window opened as the factory window's key opens it: a sampling
    // time and a record length chosen, the channel boxes as the window proposes them.
    QString programChecker() {
        QWidget* opener = factory_ ? static_cast<QWidget*>(factory_.data()) : g_.get();
        frmChecker* w = ShowProgramChecker(s(), g_.get(), opener);
        if (!w)
            return QStringLiteral("no window");
        w->cboSampleTime->setCurrentIndex(addedPick(w->cboSampleTime->count()));
        w->cboTotalSamples->setCurrentIndex(addedPick(w->cboTotalSamples->count()));
        const QString chosen =
            QStringLiteral("%1, %2 samples")
                .arg(w->cboSampleTime->currentText(), w->cboTotalSamples->currentText());
        const bool done = w->sscmdStartTx_Click() == program::CheckerProgramming::Result::Done;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return chosen + (done ? QString() : QStringLiteral(" (not done)"));
    }

    // A simulation of a baseline loaded in the Simulation view, stored, and set as File2 of the
    // comparison window over the profile a view chosen next shows, where a run was compared
    // before.
    QString storeAndCompare() {
        tavo::SimulationView& sim = *g_->ssframeSimulation;
        inSimulation([&] {
            sim.sscmdLoadOrigPCB->click();
            sim.sscmdDispSimGraph->click();
            sim.sscmdStoreSimGraph->click();
        });
        storedSimulations_ << savedTo_;
        if (savedTo_.isEmpty())
            return QStringLiteral("nothing stored");
        const QString view = chooseView(addedPick(4));
        compareFile_ = data().path(data().runs[addedPick(int(data().runs.size()))]);
        g_->mnuGraphCompare->trigger();
        compareFile_ = savedTo_.back();
        const QString chosen = compareFile_;
        g_->mnuGraphCompare->trigger();
        compareFile_.clear();
        comparisonFile_[2] =
            s().SlotFileName[2] == QDir::toNativeSeparators(chosen) ? chosen : QString();
        return QStringLiteral("%1 in %2").arg(QFileInfo(chosen).fileName(), view);
    }

    // The whole comparison in the Full Tavo view, each step's picker choosing as ever, and its
    // judgement of the sets ticked.
    QString judgeAll() {
        tavo::TavoPanel& p = *g_->ssframeTavo;
        QString view;
        if (!g_->OptTavo->isChecked())
            view = QStringLiteral("in %1: ").arg(chooseView(1));
        for (QPushButton* step :
             {p.sscmdLoadPCB, p.sscmdConvRefTolGraph, p.sscmdConvCurTargetGraph, p.sscmdTarget2PCB})
            step->click();
        for (QCheckBox* b : {p.chkRefGraph, p.chkTargetGraph, p.chkTolGraph, p.chkRefPCB,
                             p.chkTargetPCB, p.chkTolPCB})
            b->setChecked(addedPick(2) == 0);
        p.sscmdDispAllGraph->click();
        return view + s().Tavo.Labels.lblTavoTotalOKNG;
    }

    // File2 of the comparison window: a simulation the walk stored, when there is one, else
    // any run; drawn over the profile shown.
    QString compareFile2() {
        if (!storedSimulations_.isEmpty())
            compareFile_ = storedSimulations_[addedPick(int(storedSimulations_.size()))];
        else
            compareFile_ = data().path(data().runs[addedPick(int(data().runs.size()))]);
        const QString chosen = compareFile_;
        g_->mnuGraphCompare->trigger();
        compareFile_.clear();
        comparisonFile_[2] =
            s().SlotFileName[2] == QDir::toNativeSeparators(chosen) ? chosen : QString();
        return QFileInfo(chosen).fileName();
    }

    // ---- files: Product Information, predictions, the walk's own files -----------------------

    // Opens Product Information (or brings it forward) and types a solder type; the window stays
    // open over the steps that follow.
    QString productInformation() {
        frmInform* d = g_->ShowProductInform();
        if (d != inform_) {
            inform_ = d;
            informFor_ = s().SlotFileName[1];
        }
        typedSolder_ = QStringLiteral("SAC%1").arg(300 + pick(100));
        d->txtSolderType->setText(typedSolder_);
        return QStringLiteral("for %1, solder %2")
            .arg(informFor_.isEmpty() ? QStringLiteral("no file")
                                      : QFileInfo(informFor_).fileName(),
                 typedSolder_);
    }

    // "OK" of an open Product Information: the file it was opened for takes the solder type; no
    // other file is written (checkFilesReplaced).
    QString productInformationOk() {
        if (!inform_)
            return QStringLiteral("not open");
        const QString target = informFor_;
        if (!target.isEmpty())
            allowedWrites_ << target;
        data().written = true;
        const bool stored = inform_->sscmdEnter_Click();
        if (inform_)
            inform_->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (stored && !target.isEmpty()) {
            auto back = std::make_unique<ProfileSet>();
            if (!ReadProfileDataFile(target, *back, 1).ok ||
                (*back)[1].SolderType.trimmed() != typedSolder_)
                fail(QStringLiteral("Product Information did not write into %1, the file it was "
                                    "opened for")
                         .arg(QFileInfo(target).fileName()));
        }
        return QStringLiteral("into %1").arg(target.isEmpty() ? QStringLiteral("no file")
                                                              : QFileInfo(target).fileName());
    }

    // Step 4 twice within one minute, the test clock moved on between them: the second
    // prediction has the first one's name.
    QString predictTwice() {
        tavo::TavoPanel& p = *g_->ssframeTavo;
        const QDate day(2020, 5, 19);
        s().clock.setFixed(QDateTime(day, QTime(15, 30, pick(20))));
        p.sscmdTarget2PCB->click();
        const QString first = s().Tavo.Labels.lblTavoFileName[3];
        s().clock.setFixed(QDateTime(day, QTime(15, 30, 30 + pick(30))));
        p.sscmdTarget2PCB->click();
        return first.isEmpty() ? QStringLiteral("nothing predicted") : first;
    }

    struct FileStamp {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // Every data file of the data folder and of the walk's own folder, as the disk has it.
    std::map<QString, FileStamp> stampFiles() {
        std::map<QString, FileStamp> out;
        for (const QString& folder : {data().dir.path(), t_.dir.path()}) {
            QDir d(folder);
            for (const QString& f : d.entryList({QStringLiteral("*.qpx")}, QDir::Files)) {
                struct stat st {};
                const QString path = d.filePath(f);
                if (::stat(QFile::encodeName(path).constData(), &st) == 0)
                    out[path] = {qint64(st.st_size),
                                 qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                                 quint64(st.st_ino)};
            }
        }
        return out;
    }

    // A file that was there before the step is written again only where the step may: a file the
    // user chose in a save dialog or agreed to replace, and the file Product Information was
    // opened for.
    void checkFilesReplaced(const std::map<QString, FileStamp>& before, const QString& at) {
        for (const auto& [path, stamp] : stampFiles()) {
            const auto was = before.find(path);
            if (was == before.end() || was->second == stamp)
                continue;
            bool allowed = false;
            for (const QString& a : allowedWrites_)
                allowed = allowed || QDir::cleanPath(QDir::fromNativeSeparators(a)) == path;
            if (!allowed)
                fail(QStringLiteral("%1 was written over without asking").arg(path) + at);
        }
    }

    // Files the walk itself wrote: a save dialog's choice, or step 4's prediction; each with the
    // PCB model it was written with.
    void rememberWrittenFiles(const QStringList& chosen) {
        for (const QString& f : chosen)
            if (QFileInfo::exists(f))
                written_[f] = s().Options.PcbModel;
        // The prediction's name stays on the panel after it was written (another PCB model may
        // have been chosen since): the file counts as written with the model chosen when it last
        // changed, or, where its name says so, with the reference board's model the sets it was
        // predicted from were cut by (another model chosen after step 1 leaves them as cut).
        const QString predicted = s().Tavo.Labels.lblTavoFileName[3];
        if (!predicted.isEmpty()) {
            const QString path = QDir(tavo::DataFolderOrProgram(s())).filePath(predicted);
            const QFileInfo info(path);
            if (info.exists()) {
                const QByteArray stamp = info.lastModified().toString(Qt::ISODateWithMs).toUtf8() +
                                         ' ' + QByteArray::number(info.size());
                if (predictionStamp_[path] != stamp || !written_.count(path))
                    written_[path] =
                        tavo::RecordedModelOf(predicted).value_or(s().Options.PcbModel);
                predictionStamp_[path] = stamp;
            }
        }
    }

    // File Open of a file the program wrote, with the PCB model it was written with: it opens
    // without a word.
    void checkOwnFileOpens(const QString& opened, const QString& at) {
        const auto w = written_.find(opened);
        if (w == written_.end() || w->second != s().Options.PcbModel)
            return;
        for (const auto& m : dialogs_->messages())
            if (m.text.contains(QStringLiteral("incomplete")))
                fail(QStringLiteral("File Open of %1, which the program wrote, says \"%2\"")
                         .arg(QFileInfo(opened).fileName(), QString(m.text).replace(u'\n', u' ')) +
                     at);
    }

    // Save As proposes the profile shown, in its own folder.
    void checkSaveAsProposesShown() {
        if (lastSaveRequest_->fileName != s().SlotFileName[1])
            fail(QStringLiteral("Save As proposes %1 while %2 is shown")
                     .arg(lastSaveRequest_->fileName, s().SlotFileName[1]));
    }

    // Slot 1 names the file the step's open dialog chose: a File Open read it (a view chosen
    // first may put back another file, the one shown before a simulation).
    bool openedNow() {
        return !lastOpenAnswer_.isEmpty() &&
               s().SlotFileName[1] == QDir::toNativeSeparators(lastOpenAnswer_);
    }

    QString lastOpened() const {
        return lastOpenAnswer_.isEmpty() ? QStringLiteral("cancelled")
                                         : QFileInfo(lastOpenAnswer_).fileName();
    }

    QString chooseView() { return chooseView(pick(5)); }
    QString chooseView(int index) {
        QRadioButton* views[] = {g_->OptCursorInform, g_->OptTavo, g_->OptPWI, g_->OptTempZone,
                                 g_->OptSimulation};
        QRadioButton* v = views[index];
        v->click();
        return v->text();
    }

    // Most simulations change a zone's top set point as well, by up to 20 'C either way.
    QString changeAZone() {
        if (auxPick(10) < 3)
            return {};
        const int zones = std::clamp(s().Options.ZoneCountMinus1 + 1, 1, 16);
        const int z = 1 + auxPick(zones);
        const int top = int(std::lround(s().Options.ZoneUpperTemp[z])) + auxPick(41) - 20;
        g_->ssframeSimulation->txtTopSZ[size_t(z + 15)]->setText(QString::number(top));
        return QStringLiteral(", zone %1 top %2").arg(z).arg(top);
    }

    QString inSimulation(const std::function<void()>& f) {
        if (!g_->OptSimulation->isChecked())
            g_->OptSimulation->click();
        f();
        return QString();
    }

    QString loadProject() {
        g_->ssframeTavo->sscmdLoadProject->click();
        auto* w = qobject_cast<frmLoadProject*>(g_->ssframeTavo->projectWindow());
        if (!w)
            return QStringLiteral("no window");
        QString chosen;
        if (w->fileProject->count() > 0) {
            const int row = pick(w->fileProject->count());
            w->fileProject->setCurrentRow(row);
            w->fileProject_Click();
            chosen = w->fileProject->item(row)->text();
            w->sscmdLoadProject_Click();
        }
        if (g_->ssframeTavo->projectWindow())
            g_->ssframeTavo->projectWindow()->close();
        QApplication::processEvents();
        return chosen;
    }

    // A point inside the plot, in twips of the picture.
    std::pair<double, double> plotPoint() {
        const PictureBox& pic = *g_->graph->picGraph;
        const double x = pic.ScaleWidth() * (0.06 + 0.8 * pick(1000) / 1000.0);
        const double y = pic.ScaleHeight() * (0.1 + 0.75 * pick(1000) / 1000.0);
        return {x, y};
    }

    QString zoom(bool in) {
        (in ? g_->mnuViewZoomIn : g_->mnuViewZoomOut)->trigger();
        const auto [x, y] = plotPoint();
        g_->graph->picGraph_MouseDown(1, 0, x, y);
        zoomClicks_.push_back({in, x, y, g_->txtStartTemp->text()});
        return QStringLiteral("at %1, %2").arg(std::lround(x)).arg(std::lround(y));
    }

    QString cursor() {
        if (s().Graph.CursorStep == 0)
            g_->mnuViewCursorOn->trigger();
        const auto [x, y] = plotPoint();
        g_->graph->picGraph_MouseMove(0, 0, x, y);
        g_->graph->picGraph_MouseDown(1, 0, x, y);
        return QStringLiteral("t%1 at %2").arg(s().Graph.CursorStep - 1).arg(std::lround(x));
    }

    // Opens the factory window (or brings it forward); it stays open over the steps that follow.
    QString factoryWindow() {
        g_->mnuFactory->trigger();
        const auto windows = g_->findChildren<frmMain*>();
        factory_ = windows.isEmpty() ? nullptr : windows.front();
        return factory_ ? QString() : QStringLiteral("no window");
    }

    void step() {
        ++steps_;
        const bool legend = legendStep();
        const bool added = !legend && addedStep();
        const std::vector<Command> all = legend  ? legendCommands()
                                         : added ? addedCommands()
                                                 : commands();
        const Command factory{"Factory", Kind::Main, 0, [this] { return factoryWindow(); }};
        const Command* chosen = &factory;
        if (legend || added || !factoryStep()) {
            int total = 0;
            for (const Command& c : all)
                total += c.weight;
            int r = pick(total);
            chosen = &all.front();
            for (const Command& c : all) {
                if (r < c.weight) {
                    chosen = &c;
                    break;
                }
                r -= c.weight;
            }
        }
        std::array<uint64_t, 10> before = fingerprint_;
        const std::map<QString, FileStamp> filesBefore = stampFiles();
        allowedWrites_.clear();
        savedTo_.clear();
        lastOpenAnswer_.clear();
        dialogs_->clear();
        const QString slot1Before = s().SlotFileName[1];
        const int pcbModelBefore = s().Options.PcbModel;
        picked_.clear();
        pickerLoaded_ = false;
        judgedInStep_ = false;
        // A user presses the Tavo panel's buttons where the panel is shown: a view that shows it
        // first (the walks kept from before press them wherever they are).
        QString where;
        if (!kept_ && !added && !legend &&
            (chosen->kind == Kind::Workflow || std::string(chosen->name) == "PWI box") &&
            !g_->ssframeTavo->isVisible())
            where = QStringLiteral(" (in %1)").arg(chooseView(1 + addedPick(2)));
        QString what = chosen->run() + where;
        QApplication::processEvents();
        if (!picked_.isEmpty())
            what += QStringLiteral(" picked ") + picked_.join(QStringLiteral(", "));
        log_ << QStringLiteral("%1. %2 %3").arg(steps_).arg(QLatin1String(chosen->name), what);
        for (const auto& m : dialogs_->messages())
            log_ << QStringLiteral("     \"%1\"").arg(QString(m.text).replace(u'\n', u' '));
        const Writer slot1WriterBefore = writer_[1];
        for (int slot = 1; slot <= 9; ++slot) {
            fingerprint_[size_t(slot)] = SampleFingerprint(s().Store[slot]);
            // A file loaded into slot 1 may hold what it held (the same samples, of the same file
            // or another): a load (a picker's too) writes it all the same; a file a picker
            // refused writes nothing.
            if (fingerprint_[size_t(slot)] != before[size_t(slot)] ||
                (slot == 1 && (s().SlotFileName[1] != slot1Before || pickerLoaded_)))
                writer_[size_t(slot)] = chosen->kind == Kind::Workflow     ? Writer::Workflow
                                        : chosen->kind == Kind::Simulation ? Writer::Simulation
                                                                           : Writer::Main;
        }
        // A simulation puts its profile into slot 1 over the one shown, which leaving the view
        // puts back: that set again, as the command that wrote it showed it.
        const bool simulating = std::string(chosen->name) == "Simulate" ||
                                std::string(chosen->name) == "Simulate, Store and File2";
        if (fingerprint_[1] != before[1]) {
            if (simulating) {
                if (before[1] != slot1Simulated_)
                    beforeSimulation_ = {before[1], slot1WriterBefore};
                slot1Simulated_ = fingerprint_[1];
            } else if (beforeSimulation_ && fingerprint_[1] == beforeSimulation_->first &&
                       (chosen->kind == Kind::View || chosen->kind == Kind::Main) &&
                       picked_.isEmpty() && !openedNow()) {
                writer_[1] = beforeSimulation_->second;
            }
        }
        // Leaving the view, the window puts slot 1 back and forgets the simulation: the next one
        // is made over the set then shown, even one a simulation left and a view put back within
        // one command (Simulate, Store and File2).
        if (!g_->OptSimulation->isChecked()) {
            slot1Simulated_ = 0;
            beforeSimulation_.reset();
        }
        // What a simulation wrote: the simulated profile and its zone-corrected twin.
        if (std::string(chosen->name) == "Store Simulation")
            storedSimulations_ << savedTo_;
        // The comparison window's File2 holds its file until another command writes slot 2.
        if ((std::string(chosen->name) == "Set Color File2" ||
             std::string(chosen->name) == "Simulate, Store and File2") &&
            !comparisonFile_[2].isEmpty())
            writer_[2] = Writer::Comparison;
        else if (fingerprint_[2] != before[2])
            comparisonFile_[2].clear();
        if (std::string(chosen->name) == "Simulate" && g_->ssframeSimulation->simulated())
            for (int slot = 1; slot <= 9; ++slot)
                if (fingerprint_[size_t(slot)] != before[size_t(slot)])
                    simulatedPrints_.insert(fingerprint_[size_t(slot)]);
        // A simulation's edits stay in the recipe until a profile is loaded (or the view left);
        // Program Checker empties slot 1 and loads none.
        if (std::string(chosen->name) == "Simulate")
            recipeTyped_ = true;
        else if ((fingerprint_[1] != before[1] || s().SlotFileName[1] != slot1Before) &&
                 std::string(chosen->name) != "Program Checker OK")
            recipeTyped_ = false;
        if (std::string(chosen->name) == "Display All Graph" ||
            std::string(chosen->name) == "Steps 1 to 4 and Display All" || judgedInStep_) {
            judgedNames_ = s().Tavo.Labels.lblTavoFileName;
            judgedPrints_ = fingerprint_;
        }
        // The legend's lines: the comparison window sets them (its opening takes every row from
        // the legend boxes); another PCB model chosen and Tavo Clear lay them out afresh by the
        // models (a click on the model chosen already does nothing).
        const std::string name = chosen->name;
        if (name == "Set Color File2" || name == "Simulate, Store and File2")
            linesChosen_ = true;
        else if (((name == "Ref PCB model" || name == "Ref PCB model over PWI results") &&
                  s().Options.PcbModel != pcbModelBefore) ||
                 name == "Tavo Clear")
            linesChosen_ = false;
        // File Open replaced slot 1: no step of an earlier workflow is left to run on.
        const bool opened = std::string(chosen->name) == "File Open" && openedNow() &&
                            s().SlotFileName[1] != slot1Before;
        check(QString::fromLatin1(chosen->name), opened);
        if (std::string(chosen->name) == "Save As" && lastSaveRequest_)
            checkSaveAsName();
        checkFileSteps(chosen->name, filesBefore);
    }

    // ---- the checks --------------------------------------------------------------------------

    void fail(const QString& what) { failures_.push_back(what.toStdString()); }

    bool verdictShown() const {
        const TavoLabels& L = const_cast<Walk*>(this)->s().Tavo.Labels;
        for (const QString& v : L.lblTavoOKNG)
            if (!v.isEmpty())
                return true;
        for (const QString* v :
             {&L.lblTavoTotalOKNG, &L.lblTavoVibOKNG, &L.lblGraphOKNG, &L.lblVibGraphOKNG})
            if (!v->isEmpty())
                return true;
        for (bool f : const_cast<Walk*>(this)->s().Tavo.ZoneNgFlags)
            if (f)
                return true;
        return false;
    }

    QString baselineName() const {
        return g_->ssframeSimulation->lblOrigPCBFileName->text().trimmed();
    }

    // A set on the picture is named on the window: slot 1 by the file caption, the comparison
    // sets by the workflow's file names or the simulation's baseline, each still holding what
    // its step wrote.
    bool named(int slot) {
        if (slot == 1)
            return !g_->lblFileName->text().isEmpty();
        const TavoLabels& L = s().Tavo.Labels;
        for (int label = 0; label <= 4; ++label) {
            const auto& spoken = slotsNamedBy(label);
            if (!L.lblTavoFileName[size_t(label)].isEmpty() &&
                std::find(spoken.begin(), spoken.end(), slot) != spoken.end() &&
                writer_[size_t(slot)] == Writer::Workflow)
                return true;
        }
        if (slot == 3 && !baselineName().isEmpty() && writer_[3] == Writer::Simulation)
            return true;
        if (slot == 2 && g_->ssframeSimulation->simulated())
            return true;
        // The comparison window's file, named in the list under the legend.
        return writer_[size_t(slot)] == Writer::Comparison &&
               !comparisonFile_[size_t(slot)].isEmpty();
    }

    // The maxima beside the legend are the profile's: every line ticked and not greyed shows the
    // largest sample its channel holds in the span the whole profile shows, none "0.00" or
    // nothing where the channel holds a sample.
    void checkMaxima(const QString& at) {
        AppState& st = s();
        const DrawnPicture& pic = st.Graph.Drawn;
        const DrawnSet* set = pic.set(1);
        // A profile File Open read, with every channel of the model (the Tavo steps read boards
        // without their vibration channels).
        if (pic.frame != DrawnPicture::Frame::Whole || pic.combined || pic.activeSlot != 1 ||
            !set || !IsKnownDeviceModel(set->model) || writer_[1] != Writer::Main ||
            st.SlotFileName[1].trimmed().isEmpty())
            return;
        const int offset = st.Graph.StartSampleOffset;
        const int first = offset + 1;
        const int last =
            std::min(offset + std::max<int>(1, st.ProfileSampleCount), graph::LastSample);
        for (int ch = 1; ch <= DeviceModelTable(set->model).channelCount; ++ch) {
            const int line = LegendLineOf(set->model, ch);
            if (line < 1 || line > 10 || g_->graph->legendGreyed(line - 1) ||
                !g_->graph->chkColor[size_t(line - 1)]->isChecked())
                continue;
            const bool vibration = IsAccelerationChannel(set->model, ch);
            int peak = -1;
            for (int i = std::max(first, 1); i <= last; ++i) {
                const int v = st.Store.at(1, ch).Samples[size_t(i)];
                if (vibration && v == SampleNone)
                    break;
                if (v < SampleInvalidMin)
                    peak = std::max(peak, v);
            }
            if (peak < 0)
                continue;
            const QString shown = g_->graph->lblMaxTemp[size_t(line - 1)]->text();
            const QString expected = graph::FormatMaxValue(peak, !vibration);
            if (shown != expected) {
                fail(QStringLiteral("line %1 shows the maximum \"%2\" where channel %3 reaches "
                                    "%4")
                         .arg(line)
                         .arg(shown, QString::number(ch), expected) +
                     at);
                return;
            }
        }
    }

    // A Tavo limit not set (0, as a fresh installation has them) judges nothing, and the panel
    // says which are not set, as the Full Tavo page does.
    void checkTavoLimits(const QString& at) {
        AppState& st = s();
        const TavoLabels& L = st.Tavo.Labels;
        const QString statement = TavoNoLimitsStatement(st.Options);
        const bool bandSet = TavoBandSet(num::Val(L.lblTolBeforePT), num::Val(L.lblTolPT),
                                         num::Val(L.lblTolAfterPT));
        QStringList judged;
        for (int i = 0; i < 8 && !bandSet; ++i)
            if (!L.lblTavoOKNG[size_t(i)].isEmpty())
                judged << QStringLiteral("S%1 %2").arg(i + 1).arg(L.lblTavoOKNG[size_t(i)]);
        if (!bandSet && !L.lblTavoTotalOKNG.isEmpty())
            judged << QStringLiteral("Graph ") + L.lblTavoTotalOKNG;
        for (auto [i, limit] : {std::pair{8, st.Options.XvLimit}, {9, st.Options.ZvLimit}})
            if (!VibrationLimitSet(limit) && !L.lblTavoOKNG[size_t(i)].isEmpty())
                judged << QStringLiteral("%1 %2").arg(i == 8 ? "X-v" : "Z-v",
                                                      L.lblTavoOKNG[size_t(i)]);
        if (!judged.isEmpty())
            fail(QStringLiteral("judged against Tavo limits not set: ") +
                 judged.join(QStringLiteral(", ")) + at);
        const QString title = g_->ssframeTavo->title();
        if (statement.isEmpty() ? title.contains(QStringLiteral("no "))
                                : !title.contains(statement))
            fail(QStringLiteral("the Tavo panel reads \"%1\" with %2")
                     .arg(title,
                          statement.isEmpty() ? QStringLiteral("every limit set") : statement) +
                 at);
    }

    // A set the comparison window loaded draws what its file holds: no channel the file holds
    // no samples of (a stored simulation holds its temperature channels only), and each other
    // channel as the file has it.
    void checkComparisonFiles(const QString& at) {
        for (int slot = 2; slot <= 9; ++slot) {
            const QString file = comparisonFile_[size_t(slot)];
            if (file.isEmpty() || writer_[size_t(slot)] != Writer::Comparison)
                continue;
            auto held = std::make_unique<ProfileSet>();
            const DataFileResult r = ReadProfileDataFile(file, *held, 8);
            for (const DrawnCurve& c : s().Graph.Drawn.curves) {
                if (c.slot != slot || !visible(c))
                    continue;
                if (c.channel > r.recordsRead) {
                    fail(QStringLiteral("slot %1 draws channel %2 of %3, which holds no samples "
                                        "of it")
                             .arg(slot)
                             .arg(c.channel)
                             .arg(QFileInfo(file).fileName()) +
                         at);
                    return;
                }
                if ((*held)[c.channel].Samples != s().Store.at(slot, c.channel).Samples) {
                    fail(QStringLiteral("slot %1 draws channel %2 other than %3 holds it")
                             .arg(slot)
                             .arg(c.channel)
                             .arg(QFileInfo(file).fileName()) +
                         at);
                    return;
                }
            }
        }
    }

    // Sample positions of the view window for a curve, as both the screen and the page take
    // them.
    std::pair<long, long> windowOf(const DrawnCurve& c) {
        const GraphState& gs = s().Graph;
        if (c.interval <= 0)
            return {0, -1};
        const long first = long(std::floor(gs.ViewTimeStart / c.interval)) + c.offset;
        const long last =
            long(std::floor((gs.ViewTimeStart + (gs.ViewTimeEnd - gs.ViewTimeStart) * 1.1) /
                            c.interval)) +
            c.offset;
        return {first, last};
    }

    // A curve with something to draw: a valid sample in its window.
    bool visible(const DrawnCurve& c) {
        const auto [first, last] = windowOf(c);
        const auto& samples = s().Store.at(c.slot, c.channel).Samples;
        for (long i = std::max(0L, first); i <= last && i + 1 <= long(samples.size()); ++i)
            if (samples[size_t(i + 1)] < SampleInvalidMin)
                return true;
        return false;
    }

    void check(const QString& after, bool opened = false) {
        AppState& st = s();
        const TavoLabels& L = st.Tavo.Labels;
        const QString at = QStringLiteral(" (after %1)").arg(after);

        // Each workflow name speaks for sets its steps made, unchanged since.
        for (int label = 0; label <= 4; ++label) {
            if (L.lblTavoFileName[size_t(label)].isEmpty())
                continue;
            for (int slot : slotsNamedBy(label))
                if (writer_[size_t(slot)] != Writer::Workflow)
                    fail(QStringLiteral("Tavo file name %1 \"%2\" shown, but slot %3 holds what "
                                        "another command wrote")
                             .arg(label)
                             .arg(L.lblTavoFileName[size_t(label)])
                             .arg(slot) +
                         at);
        }
        if (!baselineName().isEmpty() && writer_[3] != Writer::Simulation)
            fail(QStringLiteral("the baseline \"%1\" is shown, but slot 3 holds what another "
                                "command wrote")
                     .arg(baselineName()) +
                 at);
        if (opened) {
            for (int label = 0; label <= 5; ++label)
                if (!L.lblTavoFileName[size_t(label)].isEmpty())
                    fail(QStringLiteral("File Open left Tavo file name %1 \"%2\"")
                             .arg(label)
                             .arg(L.lblTavoFileName[size_t(label)]));
            if (!baselineName().isEmpty())
                fail(QStringLiteral("File Open left the simulation's baseline ") + baselineName());
        }

        // A verdict belongs to the sets judged, still named and unchanged.
        if (verdictShown()) {
            bool valid = judgedNames_.has_value();
            for (int label = 0; valid && label <= 4; ++label) {
                if ((*judgedNames_)[size_t(label)] != L.lblTavoFileName[size_t(label)])
                    valid = false;
                if (valid && !L.lblTavoFileName[size_t(label)].isEmpty())
                    for (int slot : slotsNamedBy(label))
                        valid = valid && judgedPrints_[size_t(slot)] == fingerprint_[size_t(slot)];
            }
            if (!valid)
                fail(QStringLiteral("a verdict is shown of sets no longer named or changed since "
                                    "they were judged") +
                     at);
        }

        // The file slot 1 names holds what slot 1 holds.
        if (const QString path = st.SlotFileName[1]; !path.trimmed().isEmpty()) {
            auto file = std::make_unique<ProfileSet>();
            const DataFileResult r = ReadProfileDataFile(path, *file, 8);
            const int records = std::min<int>(r.recordsRead, st.SlotFileRecords);
            for (int ch = 1; ch <= records; ++ch)
                if ((*file)[ch].Samples != st.Store.at(1, ch).Samples) {
                    fail(QStringLiteral("slot 1 is named %1 but its channel %2 is not that file's")
                             .arg(QFileInfo(path).fileName())
                             .arg(ch) +
                         at);
                    break;
                }
        }

        // The picture: every curve's set named on the window and its line ticked in the legend.
        const DrawnPicture& pic = st.Graph.Drawn;
        std::set<int> slotsDrawn;
        for (const DrawnCurve& c : pic.curves) {
            if (!visible(c))
                continue;
            slotsDrawn.insert(c.slot);
            if (c.line >= 1 && c.line <= 10 &&
                !g_->graph->chkColor[size_t(c.line - 1)]->isChecked())
                fail(QStringLiteral("line %1 of slot %2 is drawn but unticked in the legend")
                         .arg(c.line)
                         .arg(c.slot) +
                     at);
        }
        for (int slot : slotsDrawn)
            if (!named(slot))
                fail(QStringLiteral("slot %1 is drawn but nothing on the window names it")
                         .arg(slot) +
                     at);
        // The picture shows the sets as they are: a set drawn and changed since is drawn again.
        if (pic.number != drawnNumber_) {
            drawnNumber_ = pic.number;
            drawnPrints_ = fingerprint_;
        } else {
            for (int slot : slotsDrawn)
                if (fingerprint_[size_t(slot)] != drawnPrints_[size_t(slot)])
                    fail(QStringLiteral("slot %1 changed but the picture still shows it as it was")
                             .arg(slot) +
                         at);
        }

        checkComparisonFiles(at);
        checkMaxima(at);
        checkTavoLimits(at);
        checkPwi(at);
        checkCursors(at);
        checkFactoryWindow(at);
        if (opened)
            checkSimulationRecipe(at);
        checkSimulationLeft(slotsDrawn, at);
        checkZoneMarks(at);
        checkPage(at);
        checkFreshStart(at);
    }

    // ---- a fresh start ---------------------------------------------------------------------

    // A zoom, and the start temperature it was clicked with: the picture clicked on began its
    // curves there, and another one typed since moved them under the window the clicks chose.
    struct ZoomClick {
        bool in;
        double x, y;
        QString startTemp;
    };
    std::vector<ZoomClick> zoomClicks_; // since the picture last showed the whole profile
    bool zoomOfCombined_ = false;       // ... and that picture was a combined view
    bool recipeTyped_ = false;          // the Simulation view's recipe holds a walk's edits
    bool linesChosen_ = false;          // the comparison window set the legend's lines

    static QRadioButton* viewOption(frmGraph& g) {
        for (QRadioButton* v :
             {g.OptCursorInform, g.OptTavo, g.OptPWI, g.OptTempZone, g.OptSimulation})
            if (v->isChecked())
                return v;
        return nullptr;
    }

    // The page's texts, where they stand and in which colour.
    static QStringList pageTexts(AppState& st, frmGraph& g) {
        g.KeepShownTexts();
        report::RecordingPage page;
        report::PrintRuroderUeport(page, st, report::TavoPanelTextsOf(st));
        report::PrintProfileCurves(page, st);
        QStringList out;
        for (const report::PageItem& t : page.texts())
            out << QStringLiteral("%1 at %2, %3 in %4")
                       .arg(t.text)
                       .arg(std::lround(t.x1))
                       .arg(std::lround(t.y1))
                       .arg(t.color.rgb(), 6, 16, QLatin1Char('0'));
        return out;
    }

    // What the window shows and the page prints.
    struct Sight {
        ShownControls controls;
        QStringList page; // none in the Simulation view, which is not printed
    };
    static Sight sightOf(AppState& st, frmGraph& g) {
        Sight out{ShownControlsOf(g), {}};
        if (!g.OptSimulation->isChecked())
            out.page = pageTexts(st, g);
        return out;
    }

    // The check boxes of the Tavo and Simulation panels, choices the user made beside the
    // settings.
    static std::vector<QCheckBox*> panelChoices(frmGraph& g) {
        const tavo::TavoPanel& p = *g.ssframeTavo;
        return {p.chkTavoPWI,
                p.chkRefGraph,
                p.chkTargetGraph,
                p.chkTolGraph,
                p.chkRefPCB,
                p.chkTargetPCB,
                p.chkTolPCB,
                g.ssframeSimulation->chkSimGraph,
                g.ssframeSimulation->chkOriginalGraph};
    }

    // What a program started afresh shows once it has opened the file slot 1 holds, with the
    // walk's settings (as its files would hold them after an exit), its panels' check boxes,
    // start temperature and speed change, in the walk's view, zoomed where the walk zoomed. The
    // sight of the last start is used again while all of that stays as it was.
    QByteArray freshKey_;
    Sight freshSight_;
    // The walk's settings as a program started afresh reads them from its files.
    void writeFreshSettings(TestState& fresh) {
        AppState& st = s();
        AppState& f = fresh.s();
        f.clock.setFixed(st.clock.now());
        f.Options = st.Options;
        f.Options.StartTempX10 =
            settings::StartTempX10ForShutDown(g_->txtStartTemp->text(), st.Options.StartTempX10);
        f.Specs = st.Specs;
        // The file is read by the checker model chosen now, however the walk came to it: a model
        // chosen while a file is shown presents the file as a start with that model does.
        WriteSettingsFile(f);
        WriteSpecsFile(f);
        f.Graph.SyncStartTemp = st.Graph.SyncStartTemp;
    }

    const Sight& freshSight() {
        AppState& st = s();
        const QString file = st.SlotFileName[1].trimmed();
        QRadioButton* view = viewOption(*g_);
        QByteArray key;
        {
            TestState fresh;
            writeFreshSettings(fresh);
            key = fresh.readFile(QStringLiteral("options.cfg")) +
                  fresh.readFile(QStringLiteral("specs.cfg"));
        }
        key += file.toUtf8() + '|' + (view ? view->objectName().toUtf8() : QByteArray()) + '|' +
               char('0' + st.Graph.SyncStartTemp) + char('0' + st.Options.PcbModel) +
               st.clock.now().toString(Qt::ISODate).toUtf8();
        if (!file.isEmpty()) {
            QFile data(file);
            if (data.open(QIODevice::ReadOnly))
                key += QByteArray::number(qHash(data.readAll()));
        }
        for (QCheckBox* b : panelChoices(*g_))
            key += char('0' + b->isChecked());
        key += QByteArray::number(g_->ssframeSimulation->cvDeltaIndex()) + '|';
        key += char('0' + linesChosen_) + QByteArray::number(st.Options.TavoModel);
        key += char('0' + (st.Graph.Drawn.frame == DrawnPicture::Frame::Live));
        for (int row = 1; row <= 7; ++row)
            for (int line = 1; line <= 10; ++line)
                key += char('0' + (st.Options.CurveShow(row, line) != 0));
        for (const ZoomClick& z : zoomClicks_)
            key += QStringLiteral("%1 %2 %3 %4|")
                       .arg(z.in)
                       .arg(z.x)
                       .arg(z.y)
                       .arg(z.startTemp)
                       .toUtf8();
        if (key == freshKey_)
            return freshSight_;
        freshKey_ = key;
        // The zooms clicked on a picture of the walk's start temperature, where they choose the
        // walk's window; otherwise (the curves began elsewhere when the walk's user clicked, and
        // spanned another time) under the start temperatures they were clicked with, the walk's
        // typed after them.
        const GraphState& gs = st.Graph;
        const std::array<float, 4> window{gs.ViewTimeStart, gs.ViewTimeEnd, gs.ViewTempMin,
                                          gs.ViewTempMax};
        for (bool asClicked : {false, true}) {
            std::array<float, 4> reached{};
            freshSight_ = startAfresh(file, view, asClicked, reached);
            if (asClicked || reached == window)
                break;
        }
        return freshSight_;
    }

    Sight startAfresh(const QString& file, QRadioButton* view, bool asClicked,
                      std::array<float, 4>& window) {
        AppState& st = s();
        TestState fresh;
        AppState& f = fresh.s();
        writeFreshSettings(fresh);
        auto g = std::make_unique<frmGraph>(f);
        g->Timer1.stop();
        g->Timer2_Timer();
        if (g_->windowState() == Qt::WindowNoState) {
            g->setWindowState(Qt::WindowNoState);
            g->resize(g_->size());
        }
        g->show();
        QApplication::processEvents();
        // The empty live-run frame the window's 200-ms tick draws as it stands, where the walk's
        // picture is that frame (its start, Program Checker's OK); a redraw of the empty slot 1
        // since (Zoom 100%, Tavo Clear) draws the whole-profile frame of the start's first tick.
        if (st.Graph.Drawn.frame == DrawnPicture::Frame::Live)
            g->Timer1_Timer();
        g->ssframeTavo->runLiveWindow = [] {};
        const auto walked = panelChoices(*g_), started = panelChoices(*g);
        for (size_t i = 0; i < walked.size(); ++i)
            started[i]->setChecked(walked[i]->isChecked());
        // The curve lines shown: the start-up lays them out by the models, and so does a model
        // chosen since; the comparison window by the user's choice, which a fresh start then
        // shows as the walk shows it.
        if (linesChosen_) {
            for (int row = 1; row <= 7; ++row)
                for (int line = 1; line <= 10; ++line)
                    f.Options.CurveShow(row, line) = st.Options.CurveShow(row, line);
            for (int k = 0; k < 10; ++k)
                g->graph->showLegendTick(k, f.Options.CurveShow(1, k + 1) != 0);
        }
        auto typeStartTemp = [&g](const QString& t) {
            if (g->txtStartTemp->text() == t)
                return;
            g->txtStartTemp->setText(t);
            emit g->txtStartTemp->editingFinished();
        };
        if (asClicked && !zoomClicks_.empty())
            typeStartTemp(zoomClicks_.front().startTemp);
        if (!file.isEmpty()) {
            fresh.dialogs->answerFile(file);
            g->mnuFileOpen_Click();
        }
        if (view)
            g->findChild<QRadioButton*>(view->objectName())->click();
        // The speed change chosen in the Simulation view, which marks the zones at its speed.
        if (view == g_->OptSimulation)
            g->ssframeSimulation->cboCVDelta->setCurrentIndex(
                g_->ssframeSimulation->cvDeltaIndex());
        for (const ZoomClick& z : zoomClicks_) {
            if (asClicked)
                typeStartTemp(z.startTemp);
            (z.in ? g->mnuViewZoomIn : g->mnuViewZoomOut)->trigger();
            g->graph->picGraph_MouseDown(1, 0, z.x, z.y);
        }
        typeStartTemp(g_->txtStartTemp->text());
        QApplication::processEvents();
        const GraphState& gs = f.Graph;
        window = {gs.ViewTimeStart, gs.ViewTimeEnd, gs.ViewTempMin, gs.ViewTempMax};
        return sightOf(f, *g);
    }

    // What the walk shows and a fresh start does not, and means to: each by its name, with the
    // controls that show it.
    struct Kept {
        QString what;
        std::function<bool(const QString& control)> shows;
    };
    std::vector<Kept> keptNow() {
        AppState& st = s();
        std::vector<Kept> kept;
        static const QRegularExpression mouse(QStringLiteral("(^|/)lbl(Sec|Temp)$"));
        kept.push_back({QStringLiteral("the mouse's time and temperature"),
                        [](const QString& c) { return mouse.match(c).hasMatch(); }});
        const GraphState& gs = st.Graph;
        bool cursors = gs.TrackLineX != 0;
        for (int k = 1; k <= 6; ++k)
            cursors = cursors || gs.CursorX[k] != 0 ||
                      !g_->graph->lblTTime[size_t(k - 1)]->text().isEmpty();
        if (cursors) {
            static const QRegularExpression readouts(QStringLiteral(
                "(^|/)(picGraph|lblT[1-6](Time|Temp[0-7]|T[2-6](Time|Slope[0-7])))$"));
            kept.push_back({QStringLiteral("the cursor lines and their read-outs"),
                            [](const QString& c) { return readouts.match(c).hasMatch(); }});
        }
        // The picture, the legend, the maxima and the sets named under the legend; the window
        // boxes and scroll bars of the view drawn; the Temp Zone rows of the sets drawn.
        static const QRegularExpression picture(QStringLiteral(
            "(^|/)(picGraph|picLine[0-9]|chkColor[0-9]|sscmdColor[0-9]|lblMax(Temp|Sec)[0-9]|"
            "setNameArea/.*|txt(Sec|Temp)(Start|End)|[HV]Scroll1|lblFileName|lblFileTime)$|"
            "ssframeTempZone/tempZoneArea/lbl"));
        // The PWI grids stored and the verdict of the grid shown.
        static const QRegularExpression grids(QStringLiteral(
            "ssframePWI/.*/"
            "(lbl(T2Sec|T4Sec|MaxRise|MaxFall|PeakT|T1Sec|T3Sec|T5Sec)(P|PWI|Pdev)[0-9]*"
            "(#[0-9]+)?|lblMaxPWI|lblOKNG|OptPWIRef[0-9]?(#[0-9]+)?)$"));
        const TavoLabels& L = st.Tavo.Labels;
        // A zoom of a combined view (Display All, Simulate) keeps its alignment.
        const bool combined =
            gs.Drawn.combined || (gs.Drawn.frame == DrawnPicture::Frame::View && zoomOfCombined_);
        bool workflow = verdictShown() || st.ShownSlotMask != u"100000000" || st.ActiveSlot != 0 ||
                        combined || gs.Drawn.activeSlot > 1;
        for (const QString& n : L.lblTavoFileName)
            workflow = workflow || !n.isEmpty();
        for (const PwiResultRecord& r : st.Analysis.PwiResults)
            workflow = workflow || r.Stored;
        for (int slot = 2; slot <= 9; ++slot)
            workflow = workflow || !st.SlotFileName[size_t(slot)].isEmpty();
        const bool simulation = !baselineName().isEmpty() || g_->ssframeSimulation->simulated();
        // A Tavo step reads slot 1 by the Tavo logger's channels or as a board without its
        // vibration channels, File Open by the PCB model's.
        workflow = workflow || writer_[1] == Writer::Workflow;
        if (workflow || simulation) {
            static const QRegularExpression tavo(QStringLiteral("ssframeTavo/.*"));
            kept.push_back({QStringLiteral("a Tavo comparison, a simulation or comparison files: "
                                           "their sets, names, maxima, verdicts and PWI grids"),
                            [](const QString& c) {
                                return picture.match(c).hasMatch() || grids.match(c).hasMatch() ||
                                       tavo.match(c).hasMatch();
                            }});
        }
        if (simulation || recipeTyped_) {
            static const QRegularExpression recipe(QStringLiteral("ssframeSimulation/.*"));
            kept.push_back({QStringLiteral("the recipe typed into the Simulation view"),
                            [](const QString& c) { return recipe.match(c).hasMatch(); }});
        }
        return kept;
    }

    // Every read-out, grid, label, verdict, legend entry and curve of the window and its panels,
    // and the page printed from them, are what a program started afresh shows with the same
    // file, settings, view and zoom, but for what the walk means to keep (keptNow).
    void checkFreshStart(const QString& at) {
        AppState& st = s();
        if (st.Graph.Drawn.frame != DrawnPicture::Frame::View) {
            zoomClicks_.clear();
            zoomOfCombined_ = st.Graph.Drawn.combined;
        }
        if (!g_->OptSimulation->isChecked())
            recipeTyped_ = false;
        const Sight walked = sightOf(st, *g_);
        const Sight& fresh = freshSight();
        const std::vector<Kept> kept = keptNow();

        const QStringList differ =
            ShownDifferences(walked.controls, fresh.controls, [&](const QString& c) {
                for (const Kept& k : kept)
                    if (k.shows(c))
                        return true;
                return false;
            });
        QStringList keeps;
        for (const Kept& k : kept)
            keeps << k.what;
        const QString keeping =
            QStringLiteral("\n      (kept: %1)").arg(keeps.join(QStringLiteral("; ")));
        if (!differ.isEmpty()) {
            fail(QStringLiteral("the window shows what a fresh start with the same file, "
                                "settings, view and zoom does not (the walk's | the fresh "
                                "start's):\n      ") +
                 differ.join(QStringLiteral("\n      ")) + keeping + at);
            return;
        }
        // Settings a start replaces by their defaults as it reads them (a line speed or length of
        // 0) are printed as they stand.
        const OptionsRecord& o = st.Options;
        const bool replaced = ValidLineSpeed(o.LineSpeed) != o.LineSpeed ||
                              ValidLineLength(o.LineLength) != o.LineLength ||
                              ValidZoneCountMinus1(o.ZoneCountMinus1) != o.ZoneCountMinus1;
        if (kept.size() > 1 || replaced || walked.page == fresh.page)
            return;
        for (qsizetype i = 0; i < std::max(walked.page.size(), fresh.page.size()); ++i) {
            const QString a = walked.page.value(i), b = fresh.page.value(i);
            if (a != b) {
                fail(QStringLiteral("the page prints \"%1\" where a fresh start's prints \"%2\"")
                         .arg(a, b) +
                     keeping + at);
                return;
            }
        }
    }

    // A factory window left open shows the settings as they now stand.
    void checkFactoryWindow(const QString& at) {
        if (!factory_)
            return;
        AppState& st = s();
        const OptionsRecord& o = st.Options;
        const std::pair<QString, QString> fields[] = {
            {factory_->lblSampleTime->text(), st.SampleTimeName[o.SampleTimeIdx + 1]},
            {factory_->lblTotalSamples->text(), st.SampleCountName[o.SampleCountIdx + 1]},
            {factory_->lblLineSpeed->text(), num::format(o.LineSpeed, QStringLiteral("##0"))},
            {factory_->lblSolderType->text(), o.SolderType.trimmed()},
            {factory_->lblCustomer->text(), o.Customer.trimmed()},
        };
        for (const auto& [shown, stands] : fields)
            if (shown != stands) {
                fail(QStringLiteral("the factory window shows \"%1\" where the settings hold "
                                    "\"%2\"")
                         .arg(shown, stands) +
                     at);
                return;
            }
    }

    // A file opened in the Simulation view: the recipe shown is the one it ran with, the speed
    // change "0", and nothing simulated from a baseline of before.
    void checkSimulationRecipe(const QString& at) {
        if (!g_->OptSimulation->isChecked())
            return;
        const tavo::SimulationView& sim = *g_->ssframeSimulation;
        const OptionsRecord& o = s().Options;
        const QString pattern = QStringLiteral("##0");
        QStringList wrong;
        if (sim.lblCV->text() != num::format(o.LineSpeed, pattern))
            wrong << QStringLiteral("line speed %1 (the file's %2)")
                         .arg(sim.lblCV->text())
                         .arg(o.LineSpeed);
        if (sim.cboCVDelta->currentText() != u"0")
            wrong << QStringLiteral("speed change %1").arg(sim.cboCVDelta->currentText());
        for (int z = 1; z <= std::clamp(o.ZoneCountMinus1 + 1, 1, 24); ++z)
            if (sim.txtTopSZ[size_t(z + 15)]->text() != num::format(o.ZoneUpperTemp[z], pattern))
                wrong << QStringLiteral("Z%1 top %2 (the file's %3)")
                             .arg(z)
                             .arg(sim.txtTopSZ[size_t(z + 15)]->text())
                             .arg(double(o.ZoneUpperTemp[z]));
        if (!wrong.isEmpty())
            fail(QStringLiteral("the Simulation view shows a recipe the file opened there does "
                                "not hold: ") +
                 wrong.join(QStringLiteral(", ")) + at);
    }

    // Outside the Simulation view nothing the simulation made is on the picture but under the
    // name of a file that holds it (a stored simulation opened), and slot 1, when drawn, holds
    // the profile of the file the window's caption names.
    void checkSimulationLeft(const std::set<int>& slotsDrawn, const QString& at) {
        AppState& st = s();
        if (g_->OptSimulation->isChecked())
            return;
        for (int slot : slotsDrawn)
            if (simulatedPrints_.count(fingerprint_[size_t(slot)]) &&
                st.SlotFileName[size_t(slot)].trimmed().isEmpty())
                fail(QStringLiteral("outside the Simulation view the picture draws the simulated "
                                    "profile in slot %1")
                         .arg(slot) +
                     at);
        if (slotsDrawn.count(1) && st.SlotFileName[1].trimmed().isEmpty() &&
            !g_->lblFileName->text().trimmed().isEmpty())
            fail(QStringLiteral("slot 1 is drawn under the caption %1 but holds no file's profile")
                     .arg(g_->lblFileName->text()) +
                 at);
    }

    // Zone boundaries of the picture, in seconds of the view's axis, and the seconds one screen
    // pixel spans; none when the picture is no whole-profile or view frame.
    std::optional<std::vector<double>> expectedZoneEnds_;
    double zoneTolerance_ = 0;
    unsigned zoneFrame_ = 0;
    double frameSpeed_ = 0; // the conveyor speed the picture's frame was drawn at
    int frameDelta_ = 30;   // the speed change's list index the last frame was drawn with

    // The oven-zone marks: the zones of the settings' oven end at 6 x (length so far, mm) / speed
    // (cm/min) seconds, the speed the simulation's when the Simulation view drew the frame; the
    // marks move off those times only to line the zones up with a set of a Tavo comparison that
    // stands. The screen draws a black tick above the top line at each boundary in the window.
    void checkZoneMarks(const QString& at) {
        AppState& st = s();
        expectedZoneEnds_.reset();
        const DrawnPicture& pic = st.Graph.Drawn;
        if (pic.number != zoneFrame_) {
            zoneFrame_ = pic.number;
            frameSpeed_ = st.Options.LineSpeed;
            if (g_->OptSimulation->isChecked())
                frameSpeed_ += 30 - frameDelta_;
        }
        // Outside the Simulation view the oven runs at its own speed, whichever view drew the
        // picture.
        if (!g_->OptSimulation->isChecked())
            frameSpeed_ = st.Options.LineSpeed;
        if (pic.frame != DrawnPicture::Frame::Whole && pic.frame != DrawnPicture::Frame::View)
            return;
        const TavoLabels& L = st.Tavo.Labels;
        const double shift = pic.zoneShift;
        if (shift != 0) {
            const int a = pic.activeSlot;
            bool aligned = false;
            for (int label = 0; label <= 4; ++label) {
                const auto& spoken = slotsNamedBy(label);
                aligned = aligned || (!L.lblTavoFileName[size_t(label)].isEmpty() &&
                                      std::find(spoken.begin(), spoken.end(), a) != spoken.end() &&
                                      writer_[size_t(a)] == Writer::Workflow);
            }
            const QString file = QFileInfo(st.SlotFileName[1]).fileName();
            aligned = aligned || (a == 1 && !file.isEmpty() &&
                                  (file == L.lblTavoFileName[3] || file == L.lblTavoFileName[4]));
            const bool stands = !L.lblTavoFileName[0].isEmpty() && !L.lblTavoFileName[2].isEmpty();
            const double measured =
                double(st.Tavo.RefPcbTimeBeforePt) - double(st.Tavo.CurTavoTimeBeforePt);
            if (pic.frame != DrawnPicture::Frame::Whole || !aligned || !stands ||
                std::fabs(shift - measured) > 1e-6)
                fail(QStringLiteral("the zone marks are moved by %1 s (the comparison measured %2 "
                                    "s) on a picture of slot %3, which no Tavo comparison that "
                                    "stands aligned")
                         .arg(shift)
                         .arg(measured)
                         .arg(a) +
                     at);
        }
        const GraphState& gs = st.Graph;
        const double span = double(gs.ViewTimeEnd) - gs.ViewTimeStart;
        if (!(span > 0) || !(frameSpeed_ > 0) || st.Options.LineLength == 0) {
            expectedZoneEnds_.emplace();
            return;
        }
        std::vector<double> ends;
        double mm = 0;
        for (int z = 1; z <= std::clamp(st.Options.ZoneCountMinus1 + 1, 1, 24); ++z) {
            mm += st.Options.ZoneLength[z];
            ends.push_back(6 * mm / frameSpeed_ - shift);
        }
        expectedZoneEnds_ = ends;

        // The screen: black columns of the strip above the top line, read where no cursor or
        // tracking line (drawn in exclusive-or across it) stands.
        const PictureBox& box = *g_->graph->picGraph;
        const graph::PlotGeometry pg{box.ScaleWidth(), box.ScaleHeight()};
        const graph::ViewWindow w{gs.ViewTimeStart, gs.ViewTimeEnd, gs.ViewTempMin, gs.ViewTempMax};
        const double perPixel = 15 * span / (pg.plotWidth() * 10 / 11);
        zoneTolerance_ = 1.5 * perPixel + 1e-6;
        for (int16_t t : gs.ZoneLineTemp)
            if (t != 0)
                return; // a zone-limit line may cross the strip
        // Marks fewer than four pixels apart (a long record's whole frame) run together on the
        // strip: they cannot be told apart there, only on the page.
        for (size_t i = 1; i < ends.size(); ++i)
            if (std::fabs(ends[i] - ends[i - 1]) < 4 * perPixel)
                return;
        const QImage& img = box.image();
        const int row = 2;
        const int left = PictureBox::toPixel(pg.plotLeftX()) + 3;
        const int right = std::min(PictureBox::toPixel(pg.plotRightX()) - 2, img.width() - 1);
        if (img.height() <= row || right <= left)
            return;
        std::vector<int> overlays;
        for (int k = 1; k <= 6; ++k)
            if (gs.CursorX[k] != 0)
                overlays.push_back(PictureBox::toPixel(gs.CursorX[k]));
        if (gs.TrackLineX != 0)
            overlays.push_back(PictureBox::toPixel(gs.TrackLineX));
        auto underOverlay = [&](int x) {
            for (int o : overlays)
                if (std::abs(x - o) <= 2)
                    return true;
            return false;
        };
        auto timeOf = [&](double x) {
            return gs.ViewTimeStart + (x * 15 - pg.plotLeftX()) * span / (pg.plotWidth() * 10 / 11);
        };
        std::vector<double> shown;
        for (int x = left; x <= right; ++x) {
            if ((img.pixel(x, row) & 0xFFFFFFu) != 0 || underOverlay(x))
                continue;
            int last = x;
            while (last + 1 <= right && (img.pixel(last + 1, row) & 0xFFFFFFu) == 0)
                ++last;
            shown.push_back(timeOf((x + last) / 2.0));
            x = last;
        }
        // A mark is read where the strip is bare around it: a curve drawn across the strip
        // covers it.
        auto covered = [&](double t) {
            const int x = PictureBox::toPixel(pg.timeToX(t, w));
            if (underOverlay(x))
                return true;
            for (int c = std::max(x - 1, 0); c <= std::min(x + 1, img.width() - 1); ++c) {
                const QRgb p = img.pixel(c, row) & 0xFFFFFFu;
                if (p != 0 && p != 0xFFFFFFu)
                    return true;
            }
            return false;
        };
        compareZoneMarks(QStringLiteral("the screen"), shown, timeOf(left), timeOf(right), covered,
                         at);
    }

    // Marks found at `times` (seconds) against the zone ends expected, both between `from` and
    // `to`; `hidden` tells a time whose mark cannot be read.
    void compareZoneMarks(const QString& where, const std::vector<double>& times, double from,
                          double to, const std::function<bool(double)>& hidden, const QString& at) {
        const std::vector<double>& ends = *expectedZoneEnds_;
        auto near = [&](double t, const std::vector<double>& among) {
            for (double e : among)
                if (std::fabs(t - e) <= zoneTolerance_)
                    return true;
            return false;
        };
        auto list = [](const std::vector<double>& v) {
            QStringList l;
            for (double t : v)
                l << QString::number(t, 'f', 1);
            return l.join(QStringLiteral(", "));
        };
        for (double t : times)
            if (!near(t, ends)) {
                fail(QStringLiteral("%1 marks a zone boundary at %2 s, where no zone of the oven "
                                    "ends (%3 s; marks at %4 s)")
                         .arg(where)
                         .arg(t, 0, 'f', 1)
                         .arg(list(ends), list(times)) +
                     at);
                return;
            }
        for (double e : ends)
            if (e > from + zoneTolerance_ && e < to - zoneTolerance_ && !hidden(e) &&
                !near(e, times)) {
                fail(QStringLiteral("%1 has no mark where zone boundary %2 s stands (marks at %3 "
                                    "s)")
                         .arg(where)
                         .arg(e, 0, 'f', 1)
                         .arg(list(times)) +
                     at);
                return;
            }
    }

    // A PWI figure or grid shown belongs to a stored grid measured from a file the window names
    // now.
    void checkPwi(const QString& at) {
        AppState& st = s();
        // Max PWI, its verdict, the cell marked and the spread line are those of the rows shown.
        for (const QString& f : ShownPwiFaults(*g_, st))
            fail(f + at);
        bool shown = !g_->ssframeTavo->lblTavoMaxPWI->text().isEmpty();
        for (int c = 1; c <= 8 && !shown; ++c)
            for (int k = 1; k <= 8 && !shown; ++k)
                shown = !g_->ssframePWI->valueLabel(k, c)->text().isEmpty();
        if (!shown)
            return;
        int ref = 0;
        for (int i : {0, 1, 3, 4})
            if (g_->ssframePWI->OptPWIRef[size_t(i)]->isChecked())
                ref = i;
        const PwiResultRecord& r = st.Analysis.PwiResults[size_t(ref)];
        const TavoLabels& L = st.Tavo.Labels;
        bool named = false;
        if (r.Stored && !r.SourceName.isEmpty()) {
            switch (ref) {
            case PwiRecRefPcb:
                named = L.lblTavoFileName[0] == r.SourceName;
                break;
            case PwiRecCurPcb:
                named =
                    L.lblTavoFileName[3] == r.SourceName || L.lblTavoFileName[4] == r.SourceName;
                break;
            case PwiRecOrigPcb:
                named = baselineName() == r.SourceName;
                break;
            default:
                named = baselineName() == r.SourceName && g_->ssframeSimulation->simulated();
                break;
            }
        }
        if (!named)
            fail(QStringLiteral("a PWI figure is shown of grid %1 (\"%2\"%3), which no name on the "
                                "window speaks for")
                     .arg(ref)
                     .arg(r.SourceName)
                     .arg(r.Stored ? QString() : QStringLiteral(", not stored")) +
                 at);
    }

    // Every cursor time the readouts list, inside the window shown, has its line, and every line
    // its time; the time that follows the mouse for the next cursor has none yet.
    void checkCursors(const QString& at) {
        const GraphState& gs = s().Graph;
        const double end = gs.ViewTimeStart + 1.1 * (double(gs.ViewTimeEnd) - gs.ViewTimeStart);
        for (int k = 1; k <= 6; ++k) {
            const QString listed = g_->graph->lblTTime[size_t(k - 1)]->text();
            const bool line = gs.CursorX[k] != 0;
            if (line && listed.isEmpty())
                fail(QStringLiteral("cursor line t%1 is drawn without its time").arg(k) + at);
            if (k == gs.CursorStep || listed.isEmpty() || line)
                continue;
            const double t = num::Val(listed);
            if (t >= gs.ViewTimeStart && t <= end)
                fail(QStringLiteral("t%1 is listed at %2 s without its line").arg(k).arg(listed) +
                     at);
        }
    }

    // The page printed now: its curves are the screen's, its names and verdicts the window's.
    void checkPage(const QString& at) {
        AppState& st = s();
        if (g_->OptSimulation->isChecked())
            return; // the Simulation view is not printed
        g_->KeepShownTexts();
        report::RecordingPage page;
        report::PrintRuroderUeport(page, st, report::TavoPanelTextsOf(st));
        report::PrintProfileCurves(page, st);

        const auto texts = page.texts();
        for (size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i].text.trimmed().startsWith(QStringLiteral("Max PWI :")) &&
                texts[i + 1].text.trimmed().isEmpty())
                fail(QStringLiteral("the page prints a Max PWI without a figure") + at);
        checkPageLimits(texts, at);
        // The page's Max PWI is the largest |%| of the rows its PWI table prints.
        for (const QString& f : PrintedPwiFaults(page))
            fail(QStringLiteral("the page: ") + f + at);
        // The page draws only lines its legend names, whatever changed the legend's boxes since
        // the picture was drawn.
        for (const auto& [row, line] : CurvesTheLegendLeavesOut(page, st)) {
            fail(QStringLiteral("the page draws line %1 of row %2, which its legend does not name")
                     .arg(line)
                     .arg(row) +
                 at);
            return;
        }
        if (g_->OptTavo->isChecked()) {
            const QString statement = TavoNoLimitsStatement(st.Options);
            bool said = false;
            for (const report::PageItem& t : texts)
                said = said || t.text.contains(QStringLiteral("Tavo has no"));
            if (said != !statement.isEmpty())
                fail((statement.isEmpty()
                          ? QStringLiteral("the Full Tavo page says limits are not set")
                          : QStringLiteral("the Full Tavo page does not say \"%1\"")
                                .arg(statement)) +
                     at);
        }

        const DrawnPicture& pic = st.Graph.Drawn;
        if (pic.frame != DrawnPicture::Frame::Whole && pic.frame != DrawnPicture::Frame::View)
            return;
        // Curve points: each line's end is a sample of a curve the screen drew, at the screen's
        // offset.
        const double T = st.Report.PrintGraphTop, H = st.Report.PrintGraphHeight,
                     W = st.Report.PrintGraphWidth;

        // The zone marks: ticks from the graph's top, at the screen's times.
        if (expectedZoneEnds_) {
            const double axis = W * 4 / 104, width = W * 100 / 104 * 10 / 11;
            const double span = double(st.Graph.ViewTimeEnd) - st.Graph.ViewTimeStart;
            auto timeOf = [&](double x) {
                return st.Graph.ViewTimeStart + (x - axis) * span / width;
            };
            std::vector<double> ticks;
            for (const report::PageItem& l : page.lines())
                if (l.x1 == l.x2 && std::fabs(l.y1 - T) < 0.5 && std::fabs(l.y2 - T - 150) < 0.5)
                    ticks.push_back(timeOf(l.x1));
            compareZoneMarks(
                QStringLiteral("the page"), ticks, timeOf(axis), timeOf(W),
                [](double) { return false; }, at);
        }
        const graph::PlotGeometry box{W, H, 0};
        const graph::ViewWindow view{st.Graph.ViewTimeStart, st.Graph.ViewTimeEnd,
                                     st.Graph.ViewTempMin, st.Graph.ViewTempMax};
        // The texts a curve keeps off, widened by the clearance of the curves' pen.
        std::vector<QRectF> labels;
        for (const report::PageItem& t : texts)
            labels.push_back(page.boxOf(t).adjusted(-16, -16, 16, 16));
        auto nearLabel = [&](double x, double y) {
            return std::any_of(labels.begin(), labels.end(),
                               [&](const QRectF& r) { return r.contains(x, y); });
        };
        // Vibration stands where the frame's g scale labels it, for every set alike: one major
        // division up in the whole-profile frame, on the window's own mapping in a view window.
        for (const DrawnCurve& c : pic.curves)
            if (c.line >= 9 && c.acceleration != (pic.frame == DrawnPicture::Frame::Whole)) {
                fail(QStringLiteral("line %1 of slot %2 is drawn at another height than the "
                                    "frame's g scale labels")
                         .arg(c.line)
                         .arg(c.slot) +
                     at);
                return;
            }
        std::map<std::pair<int, int>, std::vector<const DrawnCurve*>> byColour; // (row, line)
        for (const DrawnCurve& c : pic.curves)
            byColour[{c.row, c.line}].push_back(&c);
        std::map<uint32_t, std::pair<int, int>> rowAndLine; // by colour
        for (int row = 1; row <= 7; ++row)
            for (int line = 1; line <= 10; ++line)
                rowAndLine[RgbFromRecord(st.Options.CurveColor(row, line)).rgb()] = {row, line};
        for (const report::PageItem& l : page.lines()) {
            if (l.y2 < T - 1 || l.y2 > T + H + 1 || l.x2 < W * 40 / 1040 - 1)
                continue; // the legend's samples, the frame
            const auto colour = rowAndLine.find(l.color.rgb());
            if (colour == rowAndLine.end())
                continue;
            const std::pair<int, int>* rl = &colour->second;
            const auto found = byColour.find(*rl);
            if (found == byColour.end()) {
                fail(QStringLiteral("the page draws line %1 of row %2, which the screen does not")
                         .arg(rl->second)
                         .arg(rl->first) +
                     at);
                return;
            }
            // Both ends of the line: a sample at the height its curve is drawn at, or where the
            // plot's edge cuts a sample beyond it at that height (a line starts there). A step
            // running through a label on the plot stops at the label's edge instead.
            auto onCurve = [&](const DrawnCurve& c, double x, double y) {
                if (nearLabel(x, y))
                    return true;
                const auto [first, last] = windowOf(c);
                if (last <= first)
                    return false;
                const long k =
                    std::lround((x - box.plotLeftX()) / box.plotWidth() * double(last - first));
                const long i = first + k;
                if (i < 0 || i >= SamplesPerChannel)
                    return false;
                const int v = st.Store.at(c.slot, c.channel).Samples[size_t(i + 1)];
                const graph::ValueRange range = graph::windowValueRange(view, c.acceleration);
                const double want =
                    v < num::roundHalfEven(range.low) ? T + H * 1000 / 1060
                    : v >= num::roundHalfEven(range.high)
                        ? T
                        : graph::windowValueY(box, view, v, T, c.acceleration ? 1.0 : 1.1);
                return std::fabs(want - y) <= 1.0;
            };
            bool matches = false;
            for (const DrawnCurve* c : found->second)
                if (onCurve(*c, l.x1, l.y1) && onCurve(*c, l.x2, l.y2))
                    matches = true;
            if (!matches) {
                fail(QStringLiteral("the page's line %1 of row %2 runs off every curve the screen "
                                    "drew in that colour")
                         .arg(rl->second)
                         .arg(rl->first) +
                     at);
                return;
            }
        }

        // The legend: a row it prints for a set has a sample of every line the screen drew that
        // set's curves on (a set of one model is never named by another model's lines).
        std::map<int, std::set<int>> legendLines; // by row
        for (const report::PageItem& l : page.lines())
            if (l.y2 < T - 1)
                if (const auto colour = rowAndLine.find(l.color.rgb()); colour != rowAndLine.end())
                    legendLines[colour->second.first].insert(colour->second.second);
        // ... and names no line the screen drew nothing of in that row.
        for (const auto& [row, lines] : legendLines)
            for (int line : lines)
                if (std::none_of(pic.curves.begin(), pic.curves.end(), [&](const DrawnCurve& c) {
                        return c.row == row && c.line == line;
                    })) {
                    fail(QStringLiteral("the legend's row %1 has a sample of line %2, on which the "
                                        "screen drew nothing")
                             .arg(row)
                             .arg(line) +
                         at);
                    return;
                }
        for (const DrawnCurve& c : pic.curves) {
            const auto row = legendLines.find(c.row);
            if (row == legendLines.end() || row->second.count(c.line) || !visible(c))
                continue;
            fail(QStringLiteral("the legend's row %1 has no sample of line %2, on which the "
                                "screen drew slot %3's channel %4")
                     .arg(c.row)
                     .arg(c.line)
                     .arg(c.slot)
                     .arg(c.channel) +
                 at);
            return;
        }
    }

    // A paste without limits is named so on the page, in the words of the screen, and no limit
    // of it is printed; a paste with limits is not said to have none.
    void checkPageLimits(const std::vector<report::PageItem>& texts, const QString& at) {
        AppState& st = s();
        const int paste = std::clamp<int>(st.Options.SolderPasteIdx, 0, 9) + 1;
        bool none = true;
        for (int k = 1; k <= 6; ++k)
            none = none && st.Specs[paste].TempRangeLow[k] == 0 &&
                   st.Specs[paste].TempRangeHigh[k] == 0;
        const QString screen = g_->ssframePWI->title();
        const QString statement = QStringLiteral("Solder paste #%1 ").arg(paste);
        const QString noLimits = QStringLiteral("has no limits yet");
        bool said = false, rows = false;
        for (const report::PageItem& t : texts) {
            const QString text = t.text.trimmed();
            said = said || text.contains(noLimits);
            rows = rows || text == u"Slope";
            if (!none)
                continue;
            static const QRegularExpression range(QStringLiteral("^-?[0-9.]*~-?[0-9.]*( 'C)?$"));
            if (range.match(text).hasMatch() ||
                (text.startsWith(u'(') && text.endsWith(QStringLiteral(" %)")))) {
                fail(QStringLiteral("the page prints the limit \"%1\" of paste #%2, which has "
                                    "none (the screen says \"%3\")")
                         .arg(text)
                         .arg(paste)
                         .arg(screen) +
                     at);
                return;
            }
            if (text.contains(noLimits) && !screen.contains(text))
                fail(QStringLiteral("the page says \"%1\", the screen \"%2\"").arg(text, screen) +
                     at);
        }
        if (none && !screen.contains(statement + noLimits))
            fail(QStringLiteral("paste #%1 has no limits but the screen says \"%2\"")
                     .arg(paste)
                     .arg(screen) +
                 at);
        if (none && rows && !said)
            fail(QStringLiteral("the page prints the rows of paste #%1's limits without saying it "
                                "has none")
                     .arg(paste) +
                 at);
        if (!none && (said || screen.contains(noLimits)))
            fail(QStringLiteral("paste #%1 has limits but the page or the screen says it has "
                                "none")
                     .arg(paste) +
                 at);
    }

    void checkFileSteps(const char* name, const std::map<QString, FileStamp>& filesBefore) {
        const QString at = QStringLiteral(" (after %1)").arg(QLatin1String(name));
        checkFilesReplaced(filesBefore, at);
        if (std::string(name) == "File Open" && !lastOpenAnswer_.isEmpty())
            checkOwnFileOpens(lastOpenAnswer_, at);
        if (std::string(name) == "Save As" && lastSaveRequest_)
            checkSaveAsProposesShown();
        rememberWrittenFiles(savedTo_);
    }

    void checkSaveAsName() {
        const QString proposed = QFileInfo(lastSaveRequest_->fileName).fileName();
        for (const QString& r : data().refused)
            if (proposed == QFileInfo(r).fileName())
                fail(QStringLiteral("Save As proposes the refused file ") + proposed);
        if (proposed == QStringLiteral("gone.qpx"))
            fail(QStringLiteral("Save As proposes a file that was not there"));
    }

    uint32_t seed_;
    Commands commands_;
    bool kept_; // a seed kept before commands were added to the walk
    std::mt19937 rng_;
    std::mt19937 aux_;          // the choices added since seeds were kept
    std::mt19937 windows_;      // the windows opened beside the commands since
    std::mt19937 added_;        // the commands added since, which kept seeds do not take
    std::mt19937 legendStream_; // the legend's clicks and what came with them
    QPointer<frmMain> factory_;
    TestState t_;
    std::shared_ptr<WalkDialogs> dialogs_;
    std::unique_ptr<frmGraph> g_;
    std::array<uint64_t, 10> fingerprint_{};
    std::array<Writer, 10> writer_{};
    std::set<uint64_t> simulatedPrints_; // fingerprints of sets a simulation made
    uint64_t slot1Simulated_ = 0;        // slot 1 as the last simulation left it
    // Slot 1 before the simulations since, and who wrote it.
    std::optional<std::pair<uint64_t, Writer>> beforeSimulation_;
    std::optional<std::array<QString, 6>> judgedNames_;
    std::array<uint64_t, 10> judgedPrints_{};
    unsigned drawnNumber_ = 0;
    std::array<uint64_t, 10> drawnPrints_{};
    std::optional<dlg::FileRequest> lastSaveRequest_;
    QString lastOpenAnswer_;
    QString compareFile_;                    // the file the comparison window's step loads
    QStringList storedSimulations_;          // simulations the walk stored
    std::array<QString, 10> comparisonFile_; // the file the comparison window put in a slot
    QStringList picked_;                     // files the pickers of a step were asked to load
    bool judgedInStep_ = false;              // the step judged a Tavo comparison on its way
    bool shownLinesStep_ = false;            // the comparison window changes shown lines
    QString shownLinesDone_;                 // ... and what it changed
    bool pickerLoaded_ = false;              // ... and a picker (or a project) loaded one
    QStringList log_;
    std::vector<std::string> failures_;
    int steps_ = 0;
    QPointer<frmInform> inform_;
    QString informFor_; // the file slot 1 held when Product Information opened
    QString typedSolder_;
    QStringList allowedWrites_;                     // files the step may write over
    QStringList savedTo_;                           // files the step's save dialogs chose
    std::map<QString, int> written_;                // files the walk wrote, with the PCB model then
    std::map<QString, QByteArray> predictionStamp_; // a prediction's last-write time and size
};

int envInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok ? v : fallback;
}

// Walks the seeds; every failing one is reported with its steps.
void walk(const std::vector<uint32_t>& seeds, int steps,
          Commands commands = Commands::AsWalkedNow) {
    int failed = 0;
    for (uint32_t seed : seeds) {
        Walk w(seed, commands);
        w.run(steps);
        if (w.failed()) {
            ++failed;
            ADD_FAILURE() << w.report() << "replay: RURODERU_SCENARIO_SEED=" << seed
                          << " RURODERU_SCENARIO_STEPS=" << steps
                          << (commands == Commands::KeptBefore ? " RURODERU_SCENARIO_KEPT=1"
                              : commands == Commands::BeforeLegendClicks
                                  ? " RURODERU_SCENARIO_KEPT=2"
                                  : "")
                          << " test_app_windows --gtest_filter=GraphWindowScenario.OneSeedOnDemand";
            if (failed >= 3)
                return;
        }
    }
}

// The fixed seeds, two to a test: a walk compares every step with a fresh start, and each test
// ends well inside a test's time on a busy machine.
void walkFixedSeeds(uint32_t first) {
    walk({first, first + 1}, envInt("RURODERU_SCENARIO_STEPS", 32));
}

} // namespace

TEST(GraphWindowScenario, FixedSeeds1And2KeepWindowAndPageToTheProfilesShown) {
    walkFixedSeeds(1);
}
TEST(GraphWindowScenario, FixedSeeds3And4KeepWindowAndPageToTheProfilesShown) {
    walkFixedSeeds(3);
}
TEST(GraphWindowScenario, FixedSeeds5And6KeepWindowAndPageToTheProfilesShown) {
    walkFixedSeeds(5);
}
TEST(GraphWindowScenario, FixedSeeds7And8KeepWindowAndPageToTheProfilesShown) {
    walkFixedSeeds(7);
}
TEST(GraphWindowScenario, FixedSeeds9And10KeepWindowAndPageToTheProfilesShown) {
    walkFixedSeeds(9);
}

namespace {

// Walks that once failed, each with the steps it failed in and the commands it took; two to a
// test.
struct OnceFailed {
    uint32_t seed;
    int steps;
    Commands commands = Commands::KeptBefore;
};
const OnceFailed kWalksThatOnceFailed[] = {
    {424319, 40},  // t1 placed just before a whole second, listed at it, then a zoom there
    {9000922, 40}, // a second prediction within the minute kept the first one's file and
                   // stayed in slot 1 unshown
    {8800160, 40}, // Product Information opened with no run loaded put its oven (no zones)
                   // into the settings of a run loaded since: its zones went unmarked
    {8800005, 40}, // a file opened in the Simulation view drew zone marks at the simulated
                   // speed, which stayed in the Full Tavo view chosen next
    {9101564, 40}, // Product Information stored an oven without zones; the picture kept the
                   // marks of the oven before, and the page printed them
    {9103038, 40}, // a cancelled Cur Tavo picker left the Tavo model's channel plan, by which
                   // the next zoom laid a K48HX board out, its S7 drawn as X-v
    {9100025, 40}, // a zoom after a Ref PCB model choice drew the set's channel 7 as X-v,
                   // which the whole profile left greyed and the page left out
    {9101836, 40}, // a K44HXZ reference board read without X-v and Z-v: the zoom drew the
                   // store's old channel 5 on the X-v line
    {9104349, 40}, // a zoom in the combined view drew S7, which the whole profile greyed
    {9201898, 40}, // a zoom mode ended the cursor mode and left the time of the cursor that
                   // followed the mouse listed, without a line
    // File2 over a judged prediction: "OK" showed the Cur PCB set again, which the load had
    // let go of with its name
    {50007, 40, Commands::BeforeLegendClicks},
    // the same after a Start Temp, File2 of another model
    {50028, 40, Commands::BeforeLegendClicks},
    // File2 over a simulation: "OK" drew its baseline again without a name
    {50201, 40, Commands::BeforeLegendClicks},
    // the walk took the board the workflow read, put back on leaving the Simulation view, for a
    // file File Open read
    {50208, 40, Commands::BeforeLegendClicks},
    // the current board's X-v and Z-v drawn over a reference board read without them, their
    // legend boxes unticked
    {50162, 40, Commands::BeforeLegendClicks},
    // a File Open cancelled in a view chosen first, which put back the file shown before a
    // simulation: the walk took it for a file opened
    {71755, 60, Commands::BeforeLegendClicks},
    // Zoom 100% took the channels of the file's own header into the settings, where the file
    // was read as another model's: the page listed other channels than after File Open.
    {61027, 40, Commands::BeforeLegendClicks},
    {80087, 40, Commands::BeforeLegendClicks},
    {80102, 40, Commands::BeforeLegendClicks},
    // Another start temperature on a zoomed picture kept the offset and maxima of the one before.
    {50112, 40, Commands::BeforeLegendClicks},
    {50015, 40, Commands::BeforeLegendClicks},
    // A speed change chosen in the Simulation view marked the zones at its speed only once
    // another command redrew the picture.
    {50062, 40, Commands::BeforeLegendClicks},
    {50066, 40, Commands::BeforeLegendClicks},
    {50067, 40, Commands::BeforeLegendClicks},
    {50080, 40, Commands::BeforeLegendClicks},
    {50114, 40, Commands::BeforeLegendClicks},
    {50175, 40, Commands::BeforeLegendClicks},
    {50182, 40, Commands::BeforeLegendClicks},
    {50204, 40, Commands::BeforeLegendClicks},
    // The fresh start clicked the walk's zooms under the start temperature typed after them.
    {60001, 40, Commands::BeforeLegendClicks},
    {60180, 40, Commands::BeforeLegendClicks},
    // A file opened after a comparison of eight-channel boards kept their S7 and S8 ticks.
    {60239, 40, Commands::BeforeLegendClicks},
    // Product Information OK wrote the file shown; the time beside it stayed as before.
    {60098, 40, Commands::BeforeLegendClicks},
    // A file the Load Original PCB picker refused counted as read into slot 1: the fresh start
    // opened the comparison's file outside its workflow.
    {61212, 40, Commands::BeforeLegendClicks},
    // Product Information opened for a run, a prediction saved over the run under its name: "OK"
    // took the new run shown for the one it was opened for and wrote the old run's fans into the
    // settings.
    {18600030, 40, Commands::BeforeLegendClicks},
    // A K48HX reference board read as a K42, the Simulation view, then the K44HXZ and the K42HXZ
    // chosen: the legend kept the K44HXZ's blank maxima of S5 and S6.
    {19700048, 100, Commands::BeforeLegendClicks},
    // Product Information stored a line length of 0; Zoom 100%'s tick took it as 100 after it
    // had drawn the picture without zone marks.
    {18600142, 40, Commands::BeforeLegendClicks},
    // A K48HX reference board read as a K44HXZ, then the K48HX chosen: the Temp Zone table
    // counted eight channels of which slot 1 held six, and an earlier file's X-v and Z-v.
    {19700042, 100, Commands::BeforeLegendClicks},
    // The comparison window let go of a simulation's baseline and left it active: a zoom drew it,
    // which the whole profile did not.
    {23000063, 40, Commands::BeforeLegendClicks},
    // A K42 run read as a K48HX, the comparison window's "OK" (S7 and S8 hold no samples) and Tavo
    // Clear: the verdict boxes by the comparison window's mask, S7 and S8 hidden.
    {23000310, 40, Commands::BeforeLegendClicks},
    // A project read the file File Open had read into slot 1 again, by the Tavo model's channels:
    // the walk took slot 1 for File Open's still and compared it with a start opening the file.
    {25000126, 40, Commands::BeforeLegendClicks},
    // Program Checker's OK as proposed, a K48HX board beside a K42HXZ Tavo logger: the boxes
    // were ticked by the logger's layout and read by the board's, S7 and S8 programmed off; after
    // "1. Load Ref PCB" and Tavo Clear the page listed S1 to S6 of a run the window drew whole.
    {52700543, 40, Commands::BeforeLegendClicks},
    // A Tavo model with X-v and Z-v chosen while the picture was zoomed: the legend showed both
    // lines, with no maxima beside them.
    {53800004, 100, Commands::BeforeLegendClicks},
    {52700340, 40, Commands::BeforeLegendClicks},
    // Zoom Out over the whole record started the window a hair before 0 s: the page's first curve
    // began at the pen's last position, off the plot, instead of at its first sample.
    {61100022, 40, Commands::BeforeLegendClicks},
    // A paste whose cooling window its file holds lower end first, chosen in the Time Analysis
    // view: a start with that paste could not leave the Temp Zone view, its untouched boxes
    // refused as typed the wrong way round.
    {61105034, 40, Commands::BeforeLegendClicks},
    // Program Checker's OK in the Simulation view, then another view: the simulation stayed on
    // the picture outside its view, drawn again by a later repaint.
    {61105031, 40, Commands::BeforeLegendClicks},
    {60000093, 40, Commands::BeforeLegendClicks},
    // The comparison window put a file in the Cur Tavo's slot: its repaint moved the file's zone
    // marks by the Cur Tavo's shift.
    {60000006, 40, Commands::BeforeLegendClicks},
    // A prediction's name left on the panel after another PCB model was chosen: the walk counted
    // the file as written again with that model.
    {60000092, 40, Commands::BeforeLegendClicks},
    // The same after the comparison window's "OK" over a Tavo comparison drawn whole, a run
    // loaded in the Cur Tavo's row.
    {63700034, 46, Commands::BeforeLegendClicks},
    // Program Checker's OK with X-v and Z-v left out while a comparison stood, then Tavo Clear:
    // their legend boxes stayed disabled, where a start enables every box.
    {64000045, 40, Commands::BeforeLegendClicks},
    // Program Checker's OK with a Tavo model without vibration chosen: the emptied window ticked
    // X-v and Z-v, which a start with that model leaves unticked.
    {64000081, 40, Commands::BeforeLegendClicks},
    // Simulate, Store and File2 left the Simulation view within the command: the walk kept the
    // board it put back as the simulation's own, and after a later simulation over the
    // reference board "1. Load Ref PCB" read, took that board, put back by another view, for a
    // file File Open read (its X-v and Z-v, which the step reads no maximum of).
    {72400156, 100, Commands::BeforeLegendClicks},
    // A legend box clicked, then Zoom 100% in the Tavo PWI view where slot 1 is not shown: the
    // page drew the reference board's curves beside no legend row.
    {910047, 40, Commands::AsWalkedNow},
    // The comparison window's File2 over the window as a start leaves it: the empty live-run
    // frame stayed while the page drew the file's curves.
    {920003, 40, Commands::AsWalkedNow},
    // A line hidden in the comparison window's grid kept its Temp Zone row.
    {920016, 40, Commands::AsWalkedNow},
    // ... and its maximum beside the legend in a zoomed window.
    {970009, 40, Commands::AsWalkedNow},
    // Product Information's OK with no run loaded kept a line length of 0, which a start takes
    // as 100: the picture lost its zone marks.
    {1030004, 4, Commands::AsWalkedNow},
    // A prediction written again after another Ref PCB model was chosen over the sets as they
    // were cut: the walk took it for a file of that model.
    {1030015, 100, Commands::AsWalkedNow},
};

void walkOnceFailed(size_t first) {
    for (size_t i = first; i < first + 2 && i < std::size(kWalksThatOnceFailed); ++i) {
        const OnceFailed& w = kWalksThatOnceFailed[i];
        walk({w.seed}, w.steps, w.commands);
    }
}

} // namespace

TEST(GraphWindowScenario, WalksThatOnceFailedHold1) {
    walkOnceFailed(0);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold2) {
    walkOnceFailed(2);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold3) {
    walkOnceFailed(4);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold4) {
    walkOnceFailed(6);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold5) {
    walkOnceFailed(8);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold6) {
    walkOnceFailed(10);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold7) {
    walkOnceFailed(12);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold8) {
    walkOnceFailed(14);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold9) {
    walkOnceFailed(16);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold10) {
    walkOnceFailed(18);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold11) {
    walkOnceFailed(20);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold12) {
    walkOnceFailed(22);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold13) {
    walkOnceFailed(24);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold14) {
    walkOnceFailed(26);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold15) {
    walkOnceFailed(28);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold16) {
    walkOnceFailed(30);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold17) {
    walkOnceFailed(32);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold18) {
    walkOnceFailed(34);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold19) {
    walkOnceFailed(36);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold20) {
    walkOnceFailed(38);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold21) {
    walkOnceFailed(40);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold22) {
    walkOnceFailed(42);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold23) {
    walkOnceFailed(44);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold24) {
    walkOnceFailed(46);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold25) {
    walkOnceFailed(48);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold26) {
    walkOnceFailed(50);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold27) {
    walkOnceFailed(52);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold28) {
    walkOnceFailed(54);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold29) {
    walkOnceFailed(56);
}
TEST(GraphWindowScenario, WalksThatOnceFailedHold30) {
    walkOnceFailed(58);
}

// One walk replayed, on demand: RURODERU_SCENARIO_SEED (RURODERU_SCENARIO_KEPT=1 for a walk
// kept before commands were added, 2 for one kept before the legend's clicks were).
TEST(GraphWindowScenario, OneSeedOnDemand) {
    const int seed = envInt("RURODERU_SCENARIO_SEED", -1);
    if (seed < 0)
        GTEST_SKIP() << "set RURODERU_SCENARIO_SEED to replay a walk";
    const int kept = envInt("RURODERU_SCENARIO_KEPT", 0);
    walk({uint32_t(seed)}, envInt("RURODERU_SCENARIO_STEPS", 40),
         kept == 1   ? Commands::KeptBefore
         : kept == 2 ? Commands::BeforeLegendClicks
                     : Commands::AsWalkedNow);
}

// The long run, on demand: RURODERU_SCENARIO_SEQUENCES walks.
TEST(GraphWindowScenario, RandomSequencesOnDemand) {
    const int sequences = envInt("RURODERU_SCENARIO_SEQUENCES", 0);
    if (sequences <= 0)
        GTEST_SKIP() << "set RURODERU_SCENARIO_SEQUENCES to walk more sequences";
    const uint32_t first = uint32_t(envInt("RURODERU_SCENARIO_FIRST_SEED", 1000));
    std::vector<uint32_t> seeds;
    for (int i = 0; i < sequences; ++i)
        seeds.push_back(first + uint32_t(i));
    walk(seeds, envInt("RURODERU_SCENARIO_STEPS", 40));
}
