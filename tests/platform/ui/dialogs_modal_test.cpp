// Modal windows through the scripted dialogs: the script works the window and gives its result.

#include "support/scripted_dialogs.h"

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
