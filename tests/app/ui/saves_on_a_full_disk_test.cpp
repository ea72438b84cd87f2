// The graph window's saves and Product Informations' OK on a full file system: a tmpfs of its own,
// full of files (no inode left for the save's file) or of bytes (its file made, nothing written
// into it). Each save says which file could not be written and why, and every file it would have
// replaced is there byte for byte as before.

#include "app/ui/frmGraph.h"
#include "app/ui/frmInform.h"
#include "model/options_record.h"
#include "model/profile_store.h"
#include "support/full_disk.h"
#include "support/test_state.h"
#include "support/ui/started_graph.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A run of eight channels whose samples and header say which run it is.
QByteArray runBytes(int16_t mark) {
    auto set = std::make_unique<ProfileSet>();
    for (int ch = 1; ch <= 8; ++ch) {
        ChannelRecord& r = set->Channels[ch];
        r.fillSamples(SampleNone);
        for (int i = 1; i <= 300; ++i)
            r.Samples[i] = int16_t(mark + ch + i);
        r.SampleTimeIdx = 3;
        r.ChannelMask = QStringLiteral("11111111");
        r.Customer = QStringLiteral("Customer %1").arg(mark);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.qpx"));
    EXPECT_TRUE(WriteProfileDataFile(path, *set, 8).ok);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

struct SaveScene {
    TestState t;
    std::unique_ptr<frmGraph> g;
    // The folder the full file system is mounted on, and the files it holds as it fills up.
    QString fullFolder;
    std::vector<FileOnDisk> held;

    SaveScene() : g(StartedGraphWindow(t)) {
        EXPECT_TRUE(WriteSettingsFile(t.s()));
        fullFolder = t.path(QStringLiteral("full"));
        QDir().mkpath(fullFolder);
    }
    // A run put into the full folder (it is there as the disk fills up); its path.
    QString runOnTheFullDisk(const QString& name, int16_t mark) {
        const QByteArray bytes = runBytes(mark);
        held.push_back({name, bytes});
        const QString path = QDir(fullFolder).filePath(name);
        t.writeFile(QStringLiteral("full/") + name, bytes);
        return path;
    }
    // A run in the program folder (not full); its path.
    QString runBeside(const QString& name, int16_t mark) {
        t.writeFile(name, runBytes(mark));
        return t.path(name);
    }
    void open(const QString& path) {
        t.dialogs->answerFile(path);
        g->mnuFileOpen_Click();
        ASSERT_EQ(t.s().SlotFileName[1], path);
        t.dialogs->clear();
    }
    // The program folder itself is the full file system, its settings file held.
    void settingsOnTheFullDisk() {
        fullFolder = t.dir.path();
        held = {{QStringLiteral("options.cfg"), t.readFile(QStringLiteral("options.cfg"))}};
        for (const QString& name : QDir(fullFolder).entryList({"*.qpx"}, QDir::Files))
            held.push_back({name, t.readFile(name)});
    }
};

struct SaveCase {
    const char* name;
    // Brings the window to the save (on the disk not yet full); returns the save to run on the
    // full one, which says whether the save said it was done.
    std::function<std::function<bool()>(SaveScene&)> prepare;
    const char* title;    // the message's title
    const char* text;     // the message, %1 the reason
    bool windowStaysOpen; // Product Informations stays open for another try
};

// What the save did, as the child tells it: whether it said it was done, its messages, whether
// Product Informations is still open, and each file held as it is now.
QByteArray runSave(SaveScene& u, const std::function<bool()>& save) {
    QByteArray said = save() ? "done\n" : "not done\n";
    for (const dlg::Message& m : u.t.dialogs->messages())
        said += m.title.toUtf8() + " (" + QByteArray::number(int(m.icon)) +
                "): " + m.text.toUtf8() + '\n';
    said += u.g->productInform() && u.g->productInform()->isVisible() ? "window open\n"
                                                                      : "window closed\n";
    for (const FileOnDisk& h : u.held) {
        QFile f(QDir(u.fullFolder).filePath(h.name));
        said += h.name.toUtf8() + ": " +
                (!f.open(QIODevice::ReadOnly) ? "gone"
                 : f.readAll() == h.bytes     ? "as before"
                                              : "changed") +
                '\n';
    }
    return said;
}

QByteArray expected(const SaveScene& u, const SaveCase& c, const QString& reason) {
    QByteArray said = "not done\n";
    said += QByteArray(c.title) + " (" + QByteArray::number(int(dlg::Icon::Critical)) +
            "): " + QString::fromUtf8(c.text).arg(reason).toUtf8() + '\n';
    said += c.windowStaysOpen ? "window open\n" : "window closed\n";
    for (const FileOnDisk& h : u.held)
        said += h.name.toUtf8() + ": as before\n";
    return said;
}

std::function<bool()> productOk(SaveScene& u) {
    frmInform* d = u.g->ShowProductInform();
    return [&u, d] {
        d->txtJobNo->setText(QStringLiteral("J-99"));
        d->txtSolderType->setText(QStringLiteral("SAC344"));
        return d->sscmdEnter_Click();
    };
}

// The run opened with the six channels of a K44HXZ from a file of eight.
QString openedWithSixChannels(SaveScene& u) {
    const QString path = u.runOnTheFullDisk(QStringLiteral("run.qpx"), 100);
    u.g->OptPCBProfile[1]->setChecked(true);
    u.open(path);
    return path;
}

const SaveCase kSaves[] = {
    {"Product Informations OK into the run shown",
     [](SaveScene& u) {
         u.open(u.runOnTheFullDisk(QStringLiteral("RUN_K42HXZ_PCB_200519_1000.qpx"), 100));
         return productOk(u);
     },
     "File Save", "RUN_K42HXZ_PCB_200519_1000.qpx could not be written: %1", true},
    {"Product Informations OK into the run it was opened for, another run shown",
     [](SaveScene& u) {
         u.open(u.runOnTheFullDisk(QStringLiteral("RUN_K42HXZ_PCB_200519_1000.qpx"), 100));
         auto ok = productOk(u);
         u.open(u.runBeside(QStringLiteral("OTHER_K42HXZ_PCB_200519_1100.qpx"), 200));
         return ok;
     },
     "File Save", "RUN_K42HXZ_PCB_200519_1000.qpx could not be written: %1", true},
    {"Product Informations OK with the settings on the full disk",
     [](SaveScene& u) {
         u.open(u.runBeside(QStringLiteral("RUN_K42HXZ_PCB_200519_1000.qpx"), 100));
         auto ok = productOk(u);
         u.settingsOnTheFullDisk();
         return ok;
     },
     "File Save", "options.cfg could not be written: %1", true},
    {"Product Informations OK after its run was written over, the settings on the full disk",
     [](SaveScene& u) {
         const QString run = u.runBeside(QStringLiteral("RUN_K42HXZ_PCB_200519_1000.qpx"), 100);
         u.open(run);
         auto ok = productOk(u);
         u.runBeside(QStringLiteral("RUN_K42HXZ_PCB_200519_1000.qpx"), 300);
         u.settingsOnTheFullDisk();
         return ok;
     },
     "File Save", "options.cfg could not be written: %1", true},
    {"Save of a run opened with fewer channels than its file holds",
     [](SaveScene& u) -> std::function<bool()> {
         openedWithSixChannels(u);
         return [&u] {
             u.g->mnuFileSave_Click();
             return false;
         };
     },
     "File Save", "File is not saved !\nrun.qpx could not be written: %1", false},
    {"Save As of a run opened with fewer channels, over another file",
     [](SaveScene& u) -> std::function<bool()> {
         openedWithSixChannels(u);
         const QString copy = u.runOnTheFullDisk(QStringLiteral("copy.qpx"), 200);
         return [&u, copy] {
             u.t.dialogs->answerFile(copy);
             u.g->mnuFileSaveAs_Click();
             return false;
         };
     },
     "File Save As", "File is not saved !\ncopy.qpx could not be written: %1", false},
    {"Save As of a run opened with fewer channels, over its own file",
     [](SaveScene& u) -> std::function<bool()> {
         const QString path = openedWithSixChannels(u);
         return [&u, path] {
             u.t.dialogs->answerFile(path);
             u.g->mnuFileSaveAs_Click();
             return false;
         };
     },
     "File Save As", "File is not saved !\nrun.qpx could not be written: %1", false},
};

} // namespace

TEST(SavesOnAFullDisk, EachSaveNamesTheFileAndKeepsTheOldOne) {
    for (const SaveCase& c : kSaves) {
        for (const FullOf full : {FullOf::Inodes, FullOf::Blocks}) {
            SCOPED_TRACE(std::string(c.name) +
                         (full == FullOf::Inodes ? ", no inode left" : ", no byte left"));
            SaveScene u;
            const std::function<bool()> save = c.prepare(u);
            const FullFileSystemRun run = RunOnAFullFileSystem(
                u.fullFolder, full, [&] { return runSave(u, save); }, u.held);
            if (run.noMount)
                GTEST_SKIP() << "no file system can be mounted here: " << run.why.toStdString();
            ASSERT_TRUE(run.result.has_value()) << run.why.toStdString();
            EXPECT_EQ(run.result->toStdString(),
                      expected(u, c, QStringLiteral("no space left on device")).toStdString());
        }
    }
}
