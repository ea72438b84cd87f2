// Modal windows through the scripted dialogs: the script works the window and gives its result.

#include "platform/ui/dialogs_qt.h"
#include "support/patience.h"
#include "support/scripted_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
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
