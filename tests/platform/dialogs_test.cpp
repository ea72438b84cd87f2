#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

TEST(ScriptedDialogs, RecordsWhatWasAskedAndAnswersFromTheScript) {
    ScriptedDialogService d;
    d.answerMessage(dlg::Answer::No);
    EXPECT_EQ(d.msgBox("Printer is ready ?", dlg::Buttons::YesNo, dlg::Icon::None,
                       "Print Temperature Profile"),
              dlg::Answer::No);
    // Script empty: the first button.
    EXPECT_EQ(d.msgBox("x", dlg::Buttons::YesNo, dlg::Icon::None, "t"), dlg::Answer::Yes);
    ASSERT_EQ(d.messages().size(), 2u);
    EXPECT_EQ(d.messages()[0].text, "Printer is ready ?");
    EXPECT_EQ(d.messages()[0].title, "Print Temperature Profile");

    d.answerFile("/tmp/a.qpx");
    d.answerFile("");
    EXPECT_EQ(d.openFile({}).value(), "/tmp/a.qpx");
    EXPECT_FALSE(d.saveFile({}).has_value());
    EXPECT_FALSE(d.openFile({}).has_value()); // nothing scripted: cancelled
}

TEST(ScriptedDialogs, FilterTextBecomesQtForm) {
    EXPECT_EQ(dlg::toQtFilter("Data File(*.qpx)|*.qpx|All Files(*.*)|*.*"),
              "Data File (*.qpx);;All Files (*.*)");
}
