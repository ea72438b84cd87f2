// Modal windows through the scripted dialogs: the script works the window and gives its result.

#include "platform/ui/dialogs_qt.h"
#include "support/patience.h"
#include "support/scripted_dialogs.h"
#include "support/ui/toolkit_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>
#include <gtest/gtest.h>

TEST(ScriptedDialogs, AnswersModalWindowsFromTheScript) {
    ScriptedDialogService d;
    QDialog w;
    w.setObjectName("frmColor");
    d.answerModal([](QDialog& dlg) { return dlg.objectName() == "frmColor" ? 7 : 0; });
    EXPECT_EQ(d.execModal(w), 7);
    EXPECT_EQ(d.execModal(w), int(QDialog::Rejected));
    EXPECT_EQ(d.asked().back().windowName, "frmColor");
}

// The program's own message boxes opened without waiting: one box at a time, the next once the
// one before is answered or has gone with its context, each answer to its own asker.
TEST(QtDialogTurns, OneBoxAtATimeAndABoxGoesWithItsContext) {
    QtDialogService d;
    auto context = std::make_unique<QObject>();
    std::vector<QString> answered;
    auto ask = [&](const char* text, QObject* ctx) {
        d.openMessage({text, "t", dlg::Icon::None, dlg::Buttons::Ok}, nullptr, ctx,
                      [&answered, text](dlg::Answer) { answered.push_back(text); });
    };
    auto shown = [] {
        QStringList texts;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                texts << b->text();
        return texts;
    };
    ask("first", context.get());
    ask("second", nullptr);
    ask("third", nullptr);
    EXPECT_EQ(shown(), QStringList{"first"});
    EXPECT_EQ(d.openMessages(), 3);

    context.reset(); // the first goes, unanswered
    ASSERT_TRUE(patience::WaitUntil([&] { return shown() == QStringList{"second"}; }));
    for (const char* next : {"third", ""}) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                b->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(patience::WaitUntil(
            [&] { return *next ? shown() == QStringList{next} : shown().isEmpty(); }));
    }
    EXPECT_EQ(answered, (std::vector<QString>{"second", "third"}));
    EXPECT_EQ(d.openMessages(), 0);
}

namespace {
// Each kind of box the program asks through, over no window; true when it came back with an
// answer of the user's (a button other than No, a file, a colour, the printer set).
struct BoxKind {
    const char* name;
    std::function<bool(DialogService&)> ask;
};
const BoxKind kBoxKinds[] = {
    {"a message box",
     [](DialogService& d) {
         return d.msgBox("Go on?", dlg::Buttons::YesNo, dlg::Icon::Question, "Question") !=
                dlg::Answer::No;
     }},
    {"an open dialog",
     [](DialogService& d) {
         return d.openFile({"Open", QDir::tempPath(), {}, "All Files(*.*)|*.*"}).has_value();
     }},
    {"a save dialog",
     [](DialogService& d) {
         return d.saveFile({"Save", QDir::tempPath(), "run.qpx", "Data File(*.qpx)|*.qpx"})
             .has_value();
     }},
    {"a colour dialog",
     [](DialogService& d) { return d.chooseColor(Rgb(18, 52, 86)).has_value(); }},
    {"a printer dialog",
     [](DialogService& d) {
         QPrinter printer;
         return d.printerSetup(printer);
     }},
};

// The modal box shown now, closed (so that a box that should not wait cannot hold the test);
// its class name, or nothing when none is shown.
QString closeTheBoxShown() {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return {};
    box->reject();
    return QString::fromLatin1(box->metaObject()->className());
}

// The end the program asks of the boxes, and when it ran.
struct End {
    bool askerReturned = false; // set by the test once the asker's box has come back
    int runs = 0;
    bool afterTheAsker = false;
    void askOf(QtDialogService& d) {
        d.giveWayToTheEnd([this] {
            ++runs;
            afterTheAsker = askerReturned;
        });
    }
};
} // namespace

// The program is told to end while a box is open: the box gives way, and its asker goes on as
// without an answer. An asker that then asks again (a file, a colour, the printer) gets no
// answer at once, and nothing is shown: such a box once was shown and waited for a person
// after the end had been asked for. The end runs once that asker has returned.
TEST(QtDialogEnd, ABoxAskedForWhileTheBoxesGiveWayIsNotShown) {
    for (const BoxKind& kind : kBoxKinds) {
        SCOPED_TRACE(kind.name);
        QtDialogService d;
        End end;
        QStringList shown;
        QTimer::singleShot(0, [&] { end.askOf(d); });
        EXPECT_EQ(d.msgBox("Save it?", dlg::Buttons::YesNoCancel, dlg::Icon::Question, "Run"),
                  dlg::Answer::Cancel);
        QTimer::singleShot(0, [&] {
            if (const QString box = closeTheBoxShown(); !box.isEmpty())
                shown << box;
        });
        EXPECT_FALSE(kind.ask(d));
        end.askerReturned = true;
        EXPECT_EQ(shown.join(", ").toStdString(), "") << "shown after the end was asked for";
        ASSERT_TRUE(patience::WaitUntil([&] { return end.runs > 0; }));
        EXPECT_TRUE(end.afterTheAsker);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(end.runs, 1);
    }
}

// The end runs only once every asker of a box that gave way has returned: the end closes the
// windows an asker still works on. Under an open box the event loop turns on (a live run polls
// the checker there, each exchange waiting for its reply in a loop of its own); the end once ran
// on such a turn, its asker still waiting inside the box's loop.
TEST(QtDialogEnd, TheEndWaitsUntilTheAskerHasReturned) {
    for (const BoxKind& kind : kBoxKinds) {
        SCOPED_TRACE(kind.name);
        QtDialogService d;
        End end;
        bool endInTheBox = false;
        QTimer::singleShot(0, [&] {
            end.askOf(d);
            // Turns of the event loop before the box's own loop sees that it closed.
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            endInTheBox = end.runs > 0;
        });
        EXPECT_FALSE(kind.ask(d));
        end.askerReturned = true;
        EXPECT_FALSE(endInTheBox) << "the end ran while the asker waited in the box's loop";
        ASSERT_TRUE(patience::WaitUntil([&] { return end.runs > 0; }));
        EXPECT_TRUE(end.afterTheAsker);
        EXPECT_EQ(end.runs, 1);
    }
}

// A signal asks for the end just before the end's own question opens (the question of a run not
// saved, asked as a run that was stopping ends): that question asks about this very end, and its
// answer decides. The end once ran under it all the same, and asked the question a second time
// over the first.
TEST(QtDialogEnd, AnEndAskedBeforeTheQuestionThatHoldsItRunsNotUnderIt) {
    QtDialogService d;
    End end;
    end.askOf(d);
    int runsUnderTheQuestion = -1;
    QTimer::singleShot(0, [&] {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        runsUnderTheQuestion = end.runs;
        closeTheBoxShown();
    });
    dlg::Message question{"The run has not been saved.\nSave it before the program ends?",
                          "Tavo Ruroderu", dlg::Icon::Question, dlg::Buttons::YesNoCancel};
    question.holdsTheEnd = true;
    EXPECT_EQ(d.message(question, nullptr), dlg::Answer::Cancel);
    EXPECT_EQ(runsUnderTheQuestion, 0);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(end.runs, 0) << "Cancel keeps the program: the end it asked about is not run";
}

namespace {
// A toolkit dialog that asks a question of its own before it takes a name: the name typed, and
// the button that takes it pressed, as a user does.
struct AskingDialog {
    const char* name;
    std::function<bool(DialogService&, const QString& existing)> ask;
    std::function<void(QDialog&, const QString& existing)> take;
};

const AskingDialog kAskingDialogs[] = {
    {"a save dialog's \"already exists. Do you want to replace it?\"",
     [](DialogService& d, const QString& existing) {
         const QFileInfo f(existing);
         return d.saveFile({"Save", f.path(), f.fileName(), "Data File(*.qpx)|*.qpx"}).has_value();
     },
     [](QDialog& d, const QString& existing) {
         d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(existing);
         PressAccept(d);
     }},
    {"a printer dialog's \"already exists. Do you want to overwrite it?\"",
     [](DialogService& d, const QString&) {
         QPrinter printer;
         return d.printerSetup(printer);
     },
     [](QDialog& d, const QString& existing) {
         auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
         auto* name = d.findChild<QLineEdit*>(QStringLiteral("filename"));
         ASSERT_TRUE(printers && name) << "the printer dialog is not the toolkit's own";
         printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
         name->setText(existing);
         PressAccept(d);
     }},
};
} // namespace

// The toolkit's own question inside a file or printer dialog ("run.qpx already exists. Do you
// want to replace it?") gives way to the end as the dialog around it does, answered as its Escape
// answers it: the dialog gives no name, so nothing is replaced. The question once held the end
// until a person answered it, and its Yes then replaced the file before the program ended.
TEST(QtDialogEnd, TheToolkitsOwnQuestionInsideADialogGivesWay) {
    QTemporaryDir folder;
    const QString existing = QDir(folder.path()).filePath(QStringLiteral("run.qpx"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a run before");
    }
    for (const AskingDialog& kind : kAskingDialogs) {
        SCOPED_TRACE(kind.name);
        QtDialogService d;
        End end;
        QString asked;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(patience::WaitUntil([] {
                auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return w && w->isVisible();
            }));
            // The question waits in a loop of its own, inside this step.
            QTimer::singleShot(0, [&] {
                ASSERT_TRUE(patience::WaitUntil(
                    [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
                asked = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->text();
                end.askOf(d);
            });
            kind.take(*qobject_cast<QDialog*>(QApplication::activeModalWidget()), existing);
        });
        QTimer stuck;
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { closeTheBoxShown(); });
        stuck.start(patience::kWaitMs);
        EXPECT_FALSE(kind.ask(d, existing));
        end.askerReturned = true;
        EXPECT_TRUE(stuck.isActive()) << "the question held the dialog until the test closed it";
        stuck.stop();
        EXPECT_TRUE(asked.contains(QStringLiteral("already exists"))) << asked.toStdString();
        ASSERT_TRUE(patience::WaitUntil([&] { return end.runs > 0; }));
        EXPECT_TRUE(end.afterTheAsker);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<QDialog*>(w) && w->isVisible())
                << w->metaObject()->className() << " still shown";
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "a run before");
    }
}

// The toolkit's file dialog keeps a history of the folders it was in (QtProject.conf) in the
// user's configuration folder. The tests' dialogs keep theirs in the test program's own folder,
// which goes with it: the suite once left it in the home of whoever ran it, pointing at
// temporary folders long removed.
TEST(ToolkitFileDialog, KeepsItsHistoryInTheTestsOwnFolderNotTheUsersHome) {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty()) << "the test program has no configuration folder of its own";
    const QString runFolder = QDir::tempPath();
    EXPECT_TRUE(QFileInfo(config).absoluteFilePath().startsWith(runFolder + u'/'))
        << config.toStdString() << " is not inside " << runFolder.toStdString();

    QTemporaryDir folder;
    const QString existing = QDir(folder.path()).filePath(QStringLiteral("run.qpx"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a run");
    }
    QtDialogService service;
    DialogService& d = service;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(patience::WaitUntil([] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return w && w->isVisible();
        }));
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(existing);
        PressAccept(*box);
    });
    const auto chosen = d.openFile({"Open", folder.path(), {}, "Data File(*.qpx)|*.qpx"});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).fileName(), QStringLiteral("run.qpx"));
    EXPECT_TRUE(QFileInfo::exists(QDir(config).filePath(QStringLiteral("QtProject.conf"))))
        << "the dialog's history did not go into the test program's configuration folder";
}
