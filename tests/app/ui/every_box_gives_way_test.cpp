// Every box the program can show gives way when the program is told to end (SIGTERM, SIGINT), in
// every window and every modal loop, and the end then stores what the main window's own close
// stores. The program runs in this process as main() runs it, with its real dialogs and its own
// signal handling, in folders of its own, its COM1 on a simulated checker; the test works it as
// a user would until the box is open, and raises the signal while it is.

#include "analysis/ui/frmSpec.h"
#include "app/ui/frmGraph.h"
#include "app/ui/frmInform.h"
#include "app/ui/frmTitle1.h"
#include "app/ui/program.h"
#include "device/ui/frmChecker.h"
#include "device/ui/frmMain.h"
#include "graph/ui/frmColor.h"
#include "live/ui/frmRealDisplay.h"
#include "model/options_record.h"
#include "model/profile_store.h"
#include "platform/numeric.h"
#include "report/ui/frmExcelConvert.h"
#include "report/ui/frmStyle.h"
#include "support/checker_sim.h"
#include "support/patience.h"
#include "support/short_temporary_dir.h"
#include "support/ui/toolkit_dialogs.h"
#include "tavo/ui/frmLoadProject.h"
#include "tavo/ui/frmRegisterModel.h"
#include "tavo/ui/frmTavoFileLoad.h"
#include "tavo/ui/frmTavoOptions.h"
#include "tavo/ui/tavo_panel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Cond = std::function<bool()>;
using Act = std::function<void()>;

// The first visible window of type W.
template <class W> W* shown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<W*>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// The box the user is being asked in: the active modal box, when it is a message box with this
// title whose text holds `text`.
QMessageBox* messageBox(const QString& title, const QString& text = QString()) {
    auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return b && b->isVisible() && b->windowTitle() == title && b->text().contains(text) ? b
                                                                                        : nullptr;
}

// A question of the live-run window.
QMessageBox* liveQuestion(const char* text) {
    return messageBox(QStringLiteral("Tavo Ruroderu"), QString::fromLatin1(text));
}

// The active modal window or box, when it is a W.
template <class W> W* modal() {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    return w && w->isVisible() ? w : nullptr;
}

// A row's signal: one SIGTERM, one SIGINT, or a storm of both, as a session's end may send: all
// at once, or from two senders over a second and a half, so that signals come while the program
// is at every step of its end.
constexpr int kStorm = -1;
constexpr int kLongStorm = -2;

const char* signalName(int sig) {
    return sig == SIGTERM      ? "SIGTERM"
           : sig == SIGINT     ? "SIGINT"
           : sig == kLongStorm ? "a storm of SIGTERM and SIGINT from two senders"
                               : "a storm of SIGTERM and SIGINT";
}

constexpr int kRecordSize = OptionsRecord::RecordSize;
// The checker's record: 500 samples (its record-length code 5).
constexpr int kRecordCode = 5;
constexpr int kRecordSamples = 500;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size())
        << path.toStdString();
}

// A data file of a run whose samples all read `level`; its bytes.
QByteArray writeRunFile(const QString& path, int16_t level) {
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        set->Channels[ch].fillSamples(SampleNone);
        for (int i = 1; i <= 100; ++i)
            set->Channels[ch].Samples[i] = level;
        set->Channels[ch].SampleTimeIdx = 2;
        set->Channels[ch].SampleCountIdx = int16_t(kRecordCode);
        set->Channels[ch].ChannelMask = QStringLiteral("11111111");
        set->Channels[ch].LineSpeed = 100;
        set->Channels[ch].LineLength = 3000;
    }
    EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok) << path.toStdString();
    return readAll(path);
}

// The toolkit's own question inside the dialog shown now (a file dialog's "... already exists.
// Do you want to replace it?", a printer dialog's "... Do you want to overwrite it?"), when its
// text holds `text`.
QMessageBox* toolkitQuestion(const char* text) {
    auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return b && b->isVisible() && b->text().contains(QString::fromLatin1(text)) &&
                   qobject_cast<QDialog*>(b->parentWidget() ? b->parentWidget()->window() : nullptr)
               ? b
               : nullptr;
}

// One run of the program, and what the user does in it: steps done in order, each once what it
// waits for holds, on the event loop (a box it opens waits in a loop of its own meanwhile).
class ProgramRun {
  public:
    ShortTemporaryDir folder; // options.cfg, specs.cfg, ports/COM1 and the runs folder
    QTemporaryDir runtime;    // the single-copy lock
    CheckerSim sim;
    OptionsRecord options = FreshSettings();
    int sig = SIGTERM;
    QString lockPath;
    std::vector<QString> done; // the steps done, for a run that got stuck
    QStringList seen;          // what the live-run window showed when a step worked it
    QString runTime;           // the live-run window's run time before the user typed another
    QByteArray specs;          // specs.cfg as the start left it
    QByteArray kept;           // a file the end must leave as it was

    ProgramRun() {
        lockPath = QDir(runtime.path()).filePath(QStringLiteral("tavo-ruroderu.lock"));
        options.CommPortIdx = 0;
        options.StartMeasAirTempX10 = 0; // a live run records from its first sample
        options.StartTempX10 = 250;
        options.LineSpeed = 123;
        options.FullRunTime = 0;
        options.CurveColor(1, 1) = 0x123456;
        options.DataDir = runs();
        checkerRun(5);
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QString settings() const { return path(QStringLiteral("options.cfg")); }
    QString runs() const { return QDir::toNativeSeparators(path(QStringLiteral("runs"))); }

    // The run in the checker: `length` samples and then its end, with this battery.
    void checkerRun(int length, int batteryMv = 3600) {
        CheckerSim::Run r;
        r.sampleCode = 2;
        r.countCode = kRecordCode;
        r.battery = batteryMv;
        r.series[0].assign(size_t(std::min(length, 1000)), 250);
        r.series[1].assign(size_t(std::min(length, 1000)), 1430);
        for (int c = 2; c <= 9; ++c)
            for (int i = 0; i < std::min(length, 1000); ++i)
                r.series[size_t(c)].push_back(600 + 14 * (i % 100));
        sim.setRun(r);
        sim.setLive('Q', length);
    }

    // ---- the user's steps -------------------------------------------------------------------

    void step(const QString& what, Cond when, Act act) {
        steps_.push_back({what, std::move(when), std::move(act), 0});
    }
    // Waits until the program has had `turns` more turns of its event loop.
    void settle(const QString& what, int turns = 5) {
        steps_.push_back({what, {}, [] {}, turns});
    }
    // The graph window stands, its first redraw done. options.cfg, written by the start, goes:
    // only the end makes it again.
    void graphStands() {
        step(
            QStringLiteral("the graph window stands"),
            [this] { return shown<frmGraph>() && QFileInfo::exists(path("specs.cfg")); },
            [this] { QFile::remove(settings()); });
    }
    // The row's signal, raised on the event loop's thread: its handler runs on a later turn.
    void signal() {
        if (sig == kLongStorm) {
            if (senders_.empty())
                for (int first : {SIGTERM, SIGINT})
                    senders_.emplace_back([this, first] {
                        const auto until =
                            std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
                        for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
                            ::kill(::getpid(), i % 2 ? SIGTERM + SIGINT - first : first);
                            std::this_thread::sleep_for(
                                std::chrono::microseconds(300 + 97 * (i % 7)));
                        }
                        ++sendersDone_;
                    });
            return;
        }
        if (sig != kStorm) {
            ::raise(sig);
            return;
        }
        for (int i = 0; i < 500; ++i)
            ::raise(i % 2 ? SIGINT : SIGTERM);
    }
    // A long storm's senders have sent their last signal.
    bool stormOver() const { return sendersDone_ == int(senders_.size()); }
    // The signal, once the box `what` is open.
    void signalAt(const QString& what, Cond open) {
        step(QStringLiteral("%1 at \"%2\"").arg(QString::fromLatin1(signalName(sig)), what),
             std::move(open), [this] { signal(); });
    }
    // The user chooses a command of the graph window.
    void command(QAction* frmGraph::*action) {
        step(
            QStringLiteral("a command of the graph window"), [] { return shown<frmGraph>(); },
            [action] { (shown<frmGraph>()->*action)->trigger(); });
    }
    // The user presses a button of the window W, once it is shown.
    template <class W> void press(QPushButton* W::*button) {
        step(
            QStringLiteral("a button"), [] { return shown<W>() != nullptr; },
            [button] { (shown<W>()->*button)->click(); });
    }
    // The user types into a box of the window W, once it is shown.
    template <class W> void type(QLineEdit* W::*box, const QString& text) {
        step(
            QStringLiteral("typing \"%1\"").arg(text), [] { return shown<W>() != nullptr; },
            [box, text] { (shown<W>()->*box)->setText(text); });
    }
    // The user names `path` in the file dialog shown and presses its Open or Save.
    void chooseFile(const QString& what, const QString& path) {
        step(
            what, [] { return modal<QFileDialog>() != nullptr; },
            [path] {
                QFileDialog* d = modal<QFileDialog>();
                auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(name) << "the file dialog is not the toolkit's own";
                name->setText(path);
                PressAccept(*d);
            });
    }
    // The live-run window, opened from the graph window.
    frmRealDisplay* live() const { return shown<frmRealDisplay>(); }
    // Opens the live-run window and starts a run named `name`. Unless `viewSavesRuns`, the
    // graph window shows Time Analysis, where a run is saved only when the user says so.
    void startRun(const QString& name = QStringLiteral("BOARD7"), bool viewSavesRuns = false) {
        if (!viewSavesRuns)
            step(
                QStringLiteral("Time Analysis chosen"), [] { return shown<frmGraph>(); },
                [] { shown<frmGraph>()->OptCursorInform->click(); });
        command(&frmGraph::mnuMeasureReal);
        step(
            QStringLiteral("the run named"), [this] { return live(); },
            [this, name] { live()->txtFileName->setText(name); });
        press(&frmRealDisplay::sscmdStart);
    }
    // What the live-run window shows of its run, for a run that got stuck: its status, the
    // samples recorded (the progress bar counts tenths of a percent of the checker's record) and
    // whether Start is enabled again.
    QString liveWindowState() const {
        const frmRealDisplay* w = live();
        if (!w)
            return QStringLiteral("no live-run window");
        const int samples = (w->ProgressBar1->value() * kRecordSamples + 500) / 1000;
        return QStringLiteral("status \"%1\", %2 samples on the progress bar, Run Time \"%3\", "
                              "Start %4")
            .arg(w->lblStatus->text())
            .arg(samples)
            .arg(w->SSPanelTime->text())
            .arg(w->sscmdStart->isEnabled() ? QStringLiteral("enabled")
                                            : QStringLiteral("disabled"));
    }
    // A run records, a sample of it recorded already: not one that has ended and whose end has
    // not given Start back yet.
    bool recording() const {
        return live() && live()->ProgressBar1->value() > 0 && !live()->sscmdStart->isEnabled() &&
               live()->lblStatus->text() == QStringLiteral("Displaying...");
    }
    bool runEnded() const {
        return live() && live()->sscmdStart->isEnabled() &&
               live()->lblStatus->text().contains(QStringLiteral("End"));
    }
    // The end's own question about the run not saved, alone on the screen (what was open before
    // has given way): a further signal leaves it open, and the program ends only once the user
    // has answered it.
    void endAsksAboutTheRun(QMessageBox::StandardButton answer) {
        const auto question = [] { return liveQuestion("before the program ends?"); };
        step(QStringLiteral("a further signal at the end's question"), question, [this, question] {
            asked = question();
            int boxes = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                boxes += qobject_cast<QMessageBox*>(w) && w->isVisible();
            EXPECT_EQ(boxes, 1) << "a box open before the end is still open under its question";
            signal();
        });
        settle(QStringLiteral("the signal handled"));
        step(
            QStringLiteral("the answer"), [] { return true; },
            [this, answer] {
                EXPECT_TRUE(asked && QApplication::activeModalWidget() == asked)
                    << "the end's question gave way to a signal, or another was put over it";
                if (asked)
                    asked->button(answer)->click();
            });
    }
    QPointer<QMessageBox> asked;

    // ---- the run ------------------------------------------------------------------------------

    // Runs the program until it ends; its exit status.
    int run() {
        EXPECT_TRUE(folder.isValid() && runtime.isValid());
        EXPECT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("ports")));
        EXPECT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("runs")));
        EXPECT_TRUE(sim.start());
        EXPECT_TRUE(QFile::link(QString::fromStdString(sim.slavePath()),
                                path(QStringLiteral("ports/COM1"))));
        {
            QFile f(settings());
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(encodeOptions(options));
        }
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [this] { tick(); });
        ticker.start(10);
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [this] {
            // What stood on the screen then, to tell a box that never came from one hidden
            // under another.
            QStringList shownBoxes;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    if (auto* b = qobject_cast<QMessageBox*>(w))
                        shownBoxes << b->windowTitle() + QStringLiteral(": ") + b->text();
            ADD_FAILURE() << "the program did not end; steps done: "
                          << QStringList(done.begin(), done.end()).join(", ").toStdString()
                          << (next_ < steps_.size()
                                  ? "; waiting for: " + steps_[next_].what.toStdString()
                                  : std::string())
                          << "; boxes shown: " << shownBoxes.join(" | ").toStdString()
                          << (seen.isEmpty() ? std::string()
                                             : "; the live-run window showed: " +
                                                   seen.join(" | ").toStdString())
                          << (live() ? "; it shows now: " + liveWindowState().toStdString()
                                     : std::string());
            QCoreApplication::exit(-1);
        });
        stuck.start(patience::kWaitMs);
        // The program leaves SIGTERM and SIGINT ignored as it ends: this process gets back what
        // it had.
        struct sigaction term {
        }, interrupt{};
        ::sigaction(SIGTERM, nullptr, &term);
        ::sigaction(SIGINT, nullptr, &interrupt);
        const int code = RunProgram({folder.path(), lockPath, folder.path()});
        // The program leaves the signals ignored: senders still at work reach nothing.
        for (std::thread& sender : senders_)
            sender.join();
        ::sigaction(SIGTERM, &term, nullptr);
        ::sigaction(SIGINT, &interrupt, nullptr);
        ticker.stop();
        sim.stop();
        EXPECT_EQ(next_, steps_.size()) << "the program ended before the steps were done";
        return code;
    }

    // Files under the runs folder whose names match `pattern`.
    QStringList runFiles(const QString& pattern = QStringLiteral("*.qpx")) const {
        QStringList found;
        QDirIterator it(runs(), {pattern}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }
    OptionsRecord settingsLeft() const {
        OptionsRecord o;
        QFile f(settings());
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            decodeOptions(
                {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())}, o);
        }
        return o;
    }

  private:
    struct Step {
        QString what;
        Cond when;
        Act act;
        int turns;
    };
    void tick() {
        // The start window's wait is cut short: the test has nothing to wait for there.
        if (frmTitle1* t = shown<frmTitle1>(); t && t->Timer1.interval() != 1)
            t->Timer1.start(1);
        if (next_ >= steps_.size())
            return;
        Step& s = steps_[next_];
        if (s.when ? !s.when() : s.turns-- > 0)
            return;
        done.push_back(s.what);
        ++next_;
        // On the event loop's next turn: what it opens waits in a loop of its own, and the steps
        // go on meanwhile. A step that cannot be done ends the run.
        QTimer::singleShot(0, [act = s.act] {
            act();
            if (::testing::Test::HasFatalFailure())
                QCoreApplication::exit(-1);
        });
    }
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<std::thread> senders_; // a long storm's two senders
    std::atomic<int> sendersDone_{0};
};

// One box: how the user reaches it, and what the end must leave.
struct Row {
    const char* name;
    int sig;
    std::function<void(ProgramRun&)> reach;
    std::function<void(ProgramRun&, int code)> left;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// The end of a program told to end: a normal exit, options.cfg written whole by the end.
void endedWithItsSettings(ProgramRun& r, int code) {
    EXPECT_EQ(code, 0);
    EXPECT_EQ(QFileInfo(r.settings()).size(), kRecordSize) << "options.cfg not written by the end";
}
// ... and no run saved.
void endedWithoutARun(ProgramRun& r, int code) {
    endedWithItsSettings(r, code);
    EXPECT_TRUE(r.runFiles().isEmpty());
}

const Row kRows[] = {
    // ---- the start and the end of the program ----
    {"TheStartsLockFailure", SIGTERM,
     [](ProgramRun& r) {
         ASSERT_TRUE(QDir().mkpath(r.lockPath)); // a folder where the lock file goes
         r.signalAt("Tavo Ruroderu cannot start !", [] {
             return messageBox(QStringLiteral("Error Message"),
                               QStringLiteral("Tavo Ruroderu cannot start !"));
         });
     },
     [](ProgramRun& r, int code) {
         EXPECT_EQ(code, 1); // the start failed, as the box's OK ends it
         EXPECT_EQ(readAll(r.settings()), encodeOptions(r.options)); // not read, not written
     }},
    {"TheStartsLockHeldOnAnotherHost", SIGINT,
     [](ProgramRun& r) {
         writeFile(r.lockPath, "4242\ntavo-ruroderu\nanother-host-of-the-line\n\n\n");
         r.signalAt("A copy of the program on the host", [] {
             return messageBox(QStringLiteral("Error Message"),
                               QStringLiteral("another-host-of-the-line"));
         });
     },
     [](ProgramRun& r, int code) {
         EXPECT_EQ(code, 1);
         EXPECT_EQ(readAll(r.settings()), encodeOptions(r.options)); // not read, not written
         EXPECT_TRUE(QFileInfo::exists(r.lockPath));                 // the other host's
     }},
    {"TheEndsSettingsFailure", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         // options.cfg cannot be written: a folder stands where it goes.
         r.step(
             "options.cfg made a folder", [] { return true; },
             [&r] { QDir().mkpath(r.settings()); });
         r.step(
             "the end asked for", [] { return true; }, [&r] { r.signal(); });
         // The end's own message is shown, and gives way to the next signal.
         r.signalAt("File Save", [] {
             return messageBox(QStringLiteral("File Save"), QStringLiteral("options.cfg"));
         });
     },
     [](ProgramRun& r, int code) {
         EXPECT_EQ(code, 0);
         EXPECT_TRUE(QFileInfo(r.settings()).isDir());
     }},

    // ---- the graph window ----
    {"FileOpensDialog", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuFileOpen);
         r.signalAt("Open", [] { return modal<QFileDialog>() != nullptr; });
     },
     endedWithItsSettings},
    {"SaveGraphsDialog", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuFileSaveGraph);
         r.signalAt("Save Graph", [] { return modal<QFileDialog>() != nullptr; });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_TRUE(r.runFiles("*.bmp").isEmpty());
     }},
    // The toolkit's own question inside a file or printer dialog gives way as the dialog
    // does, and the file it asks about is not replaced: its Yes once came after the end was asked
    // for, and the file was written before the program ended.
    {"SaveAsReplaceQuestion", kStorm,
     [](ProgramRun& r) {
         ASSERT_TRUE(QDir().mkpath(r.runs()));
         writeRunFile(QDir(r.runs()).filePath("BOARD1.qpx"), 300);
         r.kept = writeRunFile(QDir(r.runs()).filePath("OTHER.qpx"), 500);
         r.graphStands();
         r.command(&frmGraph::mnuFileOpen);
         r.chooseFile("BOARD1.qpx opened", QDir(r.runs()).filePath("BOARD1.qpx"));
         r.step(
             "Save As", [] { return shown<frmGraph>() && !modal<QFileDialog>(); },
             [] { shown<frmGraph>()->mnuFileSaveAs->trigger(); });
         r.chooseFile("OTHER.qpx named", QDir(r.runs()).filePath("OTHER.qpx"));
         r.signalAt("OTHER.qpx already exists", [] { return toolkitQuestion("already exists"); });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(readAll(QDir(r.runs()).filePath("OTHER.qpx")), r.kept) << "replaced";
     }},
    {"SaveGraphReplaceQuestion", SIGTERM,
     [](ProgramRun& r) {
         ASSERT_TRUE(QDir().mkpath(r.runs()));
         r.kept = "a picture before";
         writeFile(QDir(r.runs()).filePath("graph.bmp"), r.kept);
         r.graphStands();
         r.command(&frmGraph::mnuFileSaveGraph);
         r.chooseFile("graph.bmp named", QDir(r.runs()).filePath("graph.bmp"));
         r.signalAt("graph.bmp already exists", [] { return toolkitQuestion("already exists"); });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(readAll(QDir(r.runs()).filePath("graph.bmp")), r.kept) << "replaced";
     }},
    {"PrinterSettingsOverwriteQuestion", SIGINT,
     [](ProgramRun& r) {
         ASSERT_TRUE(QDir().mkpath(r.runs()));
         r.kept = "a page before";
         writeFile(QDir(r.runs()).filePath("page.pdf"), r.kept);
         r.graphStands();
         r.command(&frmGraph::mnuFilePrinterSetting);
         r.step(
             "page.pdf named", [] { return modal<QPrintDialog>() != nullptr; },
             [&r] {
                 QPrintDialog* d = modal<QPrintDialog>();
                 auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
                 auto* name = d->findChild<QLineEdit*>(QStringLiteral("filename"));
                 ASSERT_TRUE(printers && name) << "the printer dialog is not the toolkit's own";
                 const int toFile = printers->findText(QStringLiteral("Print to File (PDF)"));
                 ASSERT_GE(toFile, 0);
                 printers->setCurrentIndex(toFile);
                 name->setText(QDir(r.runs()).filePath("page.pdf"));
                 PressAccept(*d);
             });
         r.signalAt("page.pdf already exists", [] { return toolkitQuestion("already exists"); });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(readAll(QDir(r.runs()).filePath("page.pdf")), r.kept) << "replaced";
     }},
    {"SaveAsWithNothingLoaded", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuFileSaveAs);
         r.signalAt("No loaded data files !", [] {
             return messageBox(QStringLiteral("File Save As"), "No loaded data files !");
         });
     },
     endedWithItsSettings},
    {"PrintsQuestion", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuFilePrint);
         r.signalAt("Printer is ready ?", [] {
             auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
             return b && b->text() == QStringLiteral("Printer is ready ?");
         });
     },
     endedWithItsSettings},
    {"PrinterSettingsDialog", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuFilePrinterSetting);
         r.signalAt("Print", [] { return modal<QPrintDialog>() != nullptr; });
     },
     endedWithItsSettings},
    {"StartTemperatureRefused", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.step(
             "a start temperature that is no number", [] { return true; },
             [] {
                 frmGraph* g = shown<frmGraph>();
                 g->txtStartTemp->setText(QStringLiteral("abc"));
                 emit g->txtStartTemp->editingFinished();
             });
         r.signalAt("Alarm Message", [] { return messageBox(QStringLiteral("Alarm Message")); });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(r.settingsLeft().StartTempX10, 250);
     }},

    // ---- modal windows of the graph window, and the boxes inside their loops ----
    {"SetColorWindow", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuGraphCompare);
         r.signalAt("Set Color", [] { return modal<frmColor>() != nullptr; });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(r.settingsLeft().CurveColor(1, 1), 0x123456);
     }},
    {"SetColorsColourDialog", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuGraphCompare);
         r.step(
             "a line's colour button", [] { return modal<frmColor>() != nullptr; },
             [] { modal<frmColor>()->sscmdColorRow[0][0]->click(); });
         r.signalAt("Select Color", [] { return modal<QColorDialog>() != nullptr; });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(r.settingsLeft().CurveColor(1, 1), 0x123456);
     }},
    {"SetColorsOpenDialog", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuGraphCompare);
         r.step(
             "a comparison file's button", [] { return modal<frmColor>() != nullptr; },
             [] { modal<frmColor>()->sscmdFile[1]->click(); });
         r.signalAt("Open", [] { return modal<QFileDialog>() != nullptr; });
     },
     endedWithItsSettings},
    {"SetPrintWhiteBlackWindow", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuLineStyle);
         r.signalAt("Set Print White-Black", [] { return modal<frmStyle>() != nullptr; });
     },
     endedWithItsSettings},
    {"ConvertToExcelWithNothingLoaded", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuFileExcelConv);
         r.step(
             "OK", [] { return modal<frmExcelConvert>() != nullptr; },
             [] { modal<frmExcelConvert>()->sscmdOK->click(); });
         r.signalAt("No loaded data files !", [] {
             auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
             return b && b->text() == QStringLiteral("No loaded data files !");
         });
     },
     endedWithItsSettings},
    {"TavoFilePickerWithNoFileChosen", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.step(
             "Load Ref PCB", [] { return true; },
             [] { shown<frmGraph>()->ssframeTavo->sscmdLoadPCB->click(); });
         r.step(
             "File Load", [] { return modal<frmTavoFileLoad>() != nullptr; },
             [] { modal<frmTavoFileLoad>()->sscmdFileLoad->click(); });
         r.signalAt("No file is chosen !", [] {
             return messageBox(QStringLiteral("Alarm Message"), "No file is chosen !");
         });
     },
     endedWithItsSettings},

    // ---- windows shown beside the graph window ----
    {"ProgramCheckersQuestion", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuFactory);
         r.step(
             "Program Checker", [] { return shown<frmMain>() != nullptr; },
             [] { shown<frmMain>()->mnuOptionsChecker->trigger(); });
         r.press(&frmChecker::sscmdStartTx);
         r.signalAt("Caldro Checker Setting Value !!!",
                    [] { return messageBox(QStringLiteral("Caldro Checker Setting Value !!!")); });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(r.sim.programmed().sampleTime, -1) << "the checker was programmed";
     }},
    {"ProductInformationsRefusal", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuFactory);
         r.step(
             "Product Informations", [] { return shown<frmMain>() != nullptr; },
             [] { shown<frmMain>()->mnuOptionsInform->trigger(); });
         r.type(&frmInform::txtLineSpeed, QStringLiteral("abc"));
         r.press(&frmInform::sscmdEnter);
         r.signalAt("Alarm Message", [] { return messageBox(QStringLiteral("Alarm Message")); });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(r.settingsLeft().LineSpeed, 123);
     }},
    {"TavoOptionsRefusal", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.step(
             "Tavo Options", [] { return true; },
             [] { shown<frmGraph>()->ssframeTavo->SSCommand12->click(); });
         r.type(&frmTavoOptions::txtXvLimit, QStringLiteral("-1"));
         r.press(&frmTavoOptions::sscmdEnter);
         r.signalAt("Input Value is not valid !", [] {
             return messageBox(QStringLiteral("Alarm Message"), "Input Value is not valid !");
         });
     },
     endedWithItsSettings},
    {"RegisterProjectRefusal", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.step(
             "Register Project", [] { return true; },
             [] { shown<frmGraph>()->ssframeTavo->sscmdRegisterModel->click(); });
         r.type(&frmRegisterModel::txtNewProject, QStringLiteral("*"));
         r.press(&frmRegisterModel::sscmdSave);
         r.signalAt("Project Name is not valid !", [] {
             return messageBox(QStringLiteral("Alarm"), "Project Name is not valid !");
         });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_TRUE(r.runFiles("*.prj").isEmpty());
     }},

    {"PwiOptionsRefusal", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.step(
             "PWI Options", [] { return true; },
             [&r] {
                 r.specs = readAll(r.path("specs.cfg"));
                 shown<frmGraph>()->ssframeTavo->sscmdPWIOptions->click();
             });
         r.type(&frmSpec::txtMaxPWI, QStringLiteral("abc"));
         r.press(&frmSpec::sscmdEnter);
         r.signalAt("Alarm Message", [] { return messageBox(QStringLiteral("Alarm Message")); });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(readAll(r.path("specs.cfg")), r.specs);
     }},
    {"LoadProjectsGoneProject", SIGINT,
     [](ProgramRun& r) {
         ASSERT_TRUE(QDir().mkpath(r.runs()));
         writeFile(QDir(r.runs()).filePath("GONE.prj"), "A.qpx\r\nB.qpx\r\n");
         r.graphStands();
         r.step(
             "Load Project", [] { return true; },
             [] { shown<frmGraph>()->ssframeTavo->sscmdLoadProject->click(); });
         // The project goes after the list was filled, and is then clicked.
         r.step(
             "the project clicked", [] { return shown<frmLoadProject>() != nullptr; },
             [&r] {
                 frmLoadProject* w = shown<frmLoadProject>();
                 ASSERT_EQ(w->fileProject->count(), 1);
                 QFile::remove(QDir(r.runs()).filePath("GONE.prj"));
                 w->fileProject->setCurrentRow(0);
                 w->fileProject_Click();
             });
         r.signalAt("File Open Error",
                    [] { return messageBox(QStringLiteral("File Open Error"), "GONE.prj"); });
     },
     endedWithItsSettings},

    // ---- the live-run window (a modal window) and its boxes ----
    {"LiveRunWindow", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.command(&frmGraph::mnuMeasureReal);
         r.type(&frmRealDisplay::txtRealRunTime, QStringLiteral("45"));
         r.signalAt("Real Display", [] { return modal<frmRealDisplay>() != nullptr; });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(r.settingsLeft().FullRunTime, 45); // as the window's own close stores it
     }},
    {"BatteryVoltageLow", SIGTERM,
     [](ProgramRun& r) {
         r.checkerRun(5, 2950);
         r.graphStands();
         r.startRun();
         r.signalAt("Battery Voltage Low !",
                    [] { return messageBox(QStringLiteral("Battery Voltage Low !")); });
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_TRUE(r.runFiles().isEmpty());
         EXPECT_EQ(r.sim.framesWith('B'), 0);
     }},
    {"BatteryVoltageLowInAStorm", kStorm,
     [](ProgramRun& r) {
         r.checkerRun(5, 2950);
         r.graphStands();
         r.startRun();
         r.signalAt("Battery Voltage Low !",
                    [] { return messageBox(QStringLiteral("Battery Voltage Low !")); });
     },
     endedWithoutARun},
    {"BatteryVoltageLowInterrupted", SIGINT,
     [](ProgramRun& r) {
         r.checkerRun(5, 2950);
         r.graphStands();
         r.startRun();
         r.signalAt("Battery Voltage Low !",
                    [] { return messageBox(QStringLiteral("Battery Voltage Low !")); });
     },
     endedWithoutARun},
    {"CloseAsksAboutTheRunNotSaved", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         r.startRun();
         r.step(
             "Close after the run", [&r] { return r.runEnded(); },
             [&r] { r.live()->sscmdCancel->click(); });
         // It gives way as Cancel: the run stays, and the end asks about it.
         r.signalAt("Save it before the window closes?",
                    [] { return liveQuestion("Save it before the window closes?"); });
         r.endAsksAboutTheRun(QMessageBox::No);
     },
     endedWithoutARun}, // No: the user let it go
    {"StartAsksAboutTheRunNotSaved", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.startRun();
         r.step(
             "Start again after the run", [&r] { return r.runEnded(); },
             [&r] { r.live()->sscmdStart->click(); });
         // It gives way as Cancel: no run starts, the run recorded stays, and the end asks
         // about it.
         r.signalAt("Save it before the next run starts?",
                    [] { return liveQuestion("Save it before the next run starts?"); });
         r.endAsksAboutTheRun(QMessageBox::No);
     },
     [](ProgramRun& r, int code) {
         endedWithoutARun(r, code);
         EXPECT_EQ(r.sim.framesWith('B'), 1) << "a second run was started";
     }},
    {"TheEndsQuestionAnsweredYes", SIGINT,
     [](ProgramRun& r) {
         r.graphStands();
         r.startRun();
         r.step(
             "the end asked for after the run", [&r] { return r.runEnded(); },
             [&r] { r.signal(); });
         r.endAsksAboutTheRun(QMessageBox::Yes);
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_EQ(r.runFiles().size(), 1); // saved, as the user said
     }},
    // The end's question about the run is asked once, however the signals of a storm fall: a
    // signal just before it once ran the end under it, which put a second question over the
    // first (Cancel there left the first asking; No there closed the live-run window, and the
    // program did not end). Cancel keeps the run and the program.
    {"TheEndsQuestionInAStorm", kLongStorm,
     [](ProgramRun& r) {
         r.checkerRun(100000);
         r.graphStands();
         r.startRun();
         r.signalAt("a run that records", [&r] { return r.recording(); });
         r.endAsksAboutTheRun(QMessageBox::No);
     },
     [](ProgramRun& r, int code) {
         endedWithoutARun(r, code);
         EXPECT_GE(r.sim.framesWith('E'), 1) << "the checker was not told to stop";
     }},
    {"TheEndsQuestionInAStormCancelled", kLongStorm,
     [](ProgramRun& r) {
         r.checkerRun(100000);
         r.graphStands();
         r.startRun();
         r.signalAt("a run that records", [&r] { return r.recording(); });
         r.endAsksAboutTheRun(QMessageBox::Cancel);
         r.step(
             "the storm over", [&r] { return r.stormOver(); },
             [&r] {
                 EXPECT_TRUE(r.live()) << "Cancel closed the live-run window";
                 EXPECT_TRUE(shown<frmGraph>()) << "Cancel ended the program";
                 // A signal of the storm's last moments may have asked again already.
                 if (!liveQuestion("before the program ends?"))
                     ::raise(SIGTERM);
             });
         r.endAsksAboutTheRun(QMessageBox::No);
     },
     endedWithoutARun},
    {"StopTheRunQuestion", SIGTERM,
     [](ProgramRun& r) {
         r.checkerRun(100000);
         r.graphStands();
         r.startRun();
         r.step(
             "Close while the run records", [&r] { return r.recording(); },
             [&r] { r.live()->sscmdCancel->click(); });
         // Opened without waiting: it gives way as No; the end stops the run the normal way and
         // asks about it.
         r.signalAt("A run is recording. Stop the run?",
                    [] { return liveQuestion("A run is recording. Stop the run?"); });
         r.endAsksAboutTheRun(QMessageBox::No);
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_GE(r.sim.framesWith('E'), 1) << "the checker was not told to stop";
         EXPECT_TRUE(r.runFiles().isEmpty());
     }},
    {"RunTimeQuestion", SIGINT,
     [](ProgramRun& r) {
         r.checkerRun(100000);
         r.graphStands();
         r.startRun();
         r.step(
             "a run time the run has recorded already", [&r] { return r.recording(); },
             [&r] {
                 r.seen << QStringLiteral("as the run time was typed: ") + r.liveWindowState();
                 r.runTime = r.live()->txtRealRunTime->text();
                 r.live()->txtRealRunTime->setText(QStringLiteral("0.1"));
                 r.live()->txtRealRunTime_EditingFinished();
                 r.seen << QStringLiteral("once it was typed: ") + r.liveWindowState() +
                               (liveQuestion("End the run?") ? QStringLiteral(", asked")
                                                             : QStringLiteral(", not asked"));
             });
         r.signalAt("End the run?", [] { return liveQuestion("End the run?"); });
         r.endAsksAboutTheRun(QMessageBox::No);
     },
     [](ProgramRun& r, int code) {
         endedWithItsSettings(r, code);
         EXPECT_GE(r.sim.framesWith('E'), 1) << "the checker was not told to stop";
         // No: the run time in effect, not the one asked about.
         EXPECT_EQ(r.settingsLeft().FullRunTime, int16_t(num::Val(r.runTime)));
         EXPECT_GT(r.settingsLeft().FullRunTime, 0);
     }},
    {"RunsNameDialogAtItsEnd", SIGTERM,
     [](ProgramRun& r) {
         r.graphStands();
         // The view saves a run at its end and asks for the name it lacks.
         r.startRun(QStringLiteral("*.qpx"), true);
         r.signalAt("the run's name", [] { return modal<QFileDialog>() != nullptr; });
         r.endAsksAboutTheRun(QMessageBox::No);
     },
     endedWithoutARun},
    {"RunsMessageOpenedWithoutWaiting", SIGINT,
     [](ProgramRun& r) {
         r.checkerRun(100000);
         r.sim.setFault('Q', {CheckerSim::FaultKind::CloseLine, 1, 20, 5});
         r.graphStands();
         r.startRun();
         r.signalAt("the line's failure", [] {
             auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
             return b && b->isVisible() && b->icon() == QMessageBox::Critical;
         });
         r.endAsksAboutTheRun(QMessageBox::No);
     },
     endedWithoutARun},
};

class EveryBoxGivesWay : public ::testing::TestWithParam<Row> {};

TEST_P(EveryBoxGivesWay, ToTheEndThatASignalAsksFor) {
    const Row& row = GetParam();
    ProgramRun r;
    r.sig = row.sig;
    row.reach(r);
    if (HasFatalFailure())
        return;
    const int code = r.run();
    row.left(r, code);
}

INSTANTIATE_TEST_SUITE_P(Boxes, EveryBoxGivesWay, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
