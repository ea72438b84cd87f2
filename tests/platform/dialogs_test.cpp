#include "support/patience.h"
#include "support/scripted_dialogs.h"

#include <QObject>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

// Messages opened without waiting come one at a time, in the order they were opened, each
// answer to its own asker; a step queued after them runs once they have been read, before what
// was opened after it.
TEST(DialogTurns, MessagesOpenedWithoutWaitingComeOneAtATime) {
    ScriptedDialogService d;
    std::vector<QString> events;
    d.answerMessageAfter(dlg::Answer::Ok, 30);
    d.answerMessage(dlg::Answer::No);
    d.openMessage({"first", "t", dlg::Icon::None, dlg::Buttons::Ok}, nullptr, nullptr,
                  [&](dlg::Answer) { events.push_back("first read"); });
    d.openMessage({"second", "t", dlg::Icon::None, dlg::Buttons::YesNo}, nullptr, nullptr,
                  [&](dlg::Answer a) {
                      events.push_back(a == dlg::Answer::No ? "second: No" : "second: ?");
                  });
    d.afterOpenMessages(nullptr, [&] { events.push_back("then"); });
    d.openMessage({"third", "t", dlg::Icon::None, dlg::Buttons::Ok}, nullptr, nullptr,
                  [&](dlg::Answer) { events.push_back("third read"); });
    // Only the first is shown while it is open.
    ASSERT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(d.openMessages(), 3);
    ASSERT_TRUE(patience::WaitUntil([&] { return d.openMessages() == 0; }));
    EXPECT_EQ(events, (std::vector<QString>{"first read", "second: No", "then", "third read"}));
    ASSERT_EQ(d.messages().size(), 3u);
    EXPECT_EQ(d.messages()[2].text, "third");

    // With nothing open a step runs at once.
    bool ran = false;
    d.afterOpenMessages(nullptr, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

// A message goes with its context, shown or waiting, and is not answered; the next one comes.
TEST(DialogTurns, AMessageGoesWithItsContext) {
    ScriptedDialogService d;
    auto shownContext = std::make_unique<QObject>();
    auto waitingContext = std::make_unique<QObject>();
    std::vector<QString> events;
    d.answerMessageAfter(dlg::Answer::Yes, 600000);
    d.openMessage({"shown", "t", dlg::Icon::None, dlg::Buttons::YesNo}, nullptr, shownContext.get(),
                  [&](dlg::Answer) { events.push_back("shown read"); });
    d.openMessage({"waiting", "t", dlg::Icon::None, dlg::Buttons::YesNo}, nullptr,
                  waitingContext.get(), [&](dlg::Answer) { events.push_back("waiting read"); });
    d.openMessage({"last", "t", dlg::Icon::None, dlg::Buttons::Ok}, nullptr, nullptr,
                  [&](dlg::Answer) { events.push_back("last read"); });
    EXPECT_EQ(d.openMessages(), 3);
    waitingContext.reset();
    EXPECT_EQ(d.openMessages(), 2);
    shownContext.reset();
    ASSERT_TRUE(patience::WaitUntil([&] { return d.openMessages() == 0; }));
    EXPECT_EQ(events, std::vector<QString>{"last read"});
    ASSERT_EQ(d.messages().size(), 2u);
    EXPECT_EQ(d.messages()[1].text, "last");
}

// A message opened, or a step queued, while none is shown but others still wait for their turn
// (from the answer of the one shown, from a step that had its turn, or just after the one shown
// went with its context) comes after those waiting, never ahead of them.
TEST(DialogTurns, WhatComesWhileOthersWaitComesAfterThem) {
    enum class From { Answer, Step, Gone };
    struct Case {
        const char* name;
        From from;
        std::vector<std::string> events;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"opened from the answer of the one shown",
         From::Answer,
         {"first read", "second read", "late read", "then"},
         {"first", "second", "late"}},
        {"opened from a step that had its turn",
         From::Step,
         {"first read", "second read", "late read", "then"},
         {"first", "second", "late"}},
        {"opened when the one shown went with its context",
         From::Gone,
         {"second read", "late read", "then"},
         {"first", "second", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogService d;
        std::vector<std::string> events;
        const auto late = [&] {
            d.openMessage({"late", "t", dlg::Icon::None, dlg::Buttons::Ok}, nullptr, nullptr,
                          [&](dlg::Answer) { events.push_back("late read"); });
            d.afterOpenMessages(nullptr, [&] { events.push_back("then"); });
        };
        auto context = std::make_unique<QObject>();
        if (c.from == From::Gone)
            d.answerMessageAfter(dlg::Answer::Ok, 600000);
        d.openMessage({"first", "t", dlg::Icon::None, dlg::Buttons::Ok}, nullptr, context.get(),
                      [&](dlg::Answer) {
                          events.push_back("first read");
                          if (c.from == From::Answer)
                              late();
                      });
        if (c.from == From::Step)
            d.afterOpenMessages(nullptr, late);
        d.openMessage({"second", "t", dlg::Icon::None, dlg::Buttons::Ok}, nullptr, nullptr,
                      [&](dlg::Answer) { events.push_back("second read"); });
        if (c.from == From::Gone) {
            context.reset();
            late();
        }
        ASSERT_TRUE(patience::WaitUntil([&] {
            return d.openMessages() == 0 &&
                   std::find(events.begin(), events.end(), "then") != events.end();
        }));
        EXPECT_EQ(events, c.events);
        std::vector<std::string> shown;
        for (const dlg::Message& m : d.messages())
            shown.push_back(m.text.toStdString());
        EXPECT_EQ(shown, c.shown);
    }
}
