// What the live-run window asks about a run and what the answers do, with a recording view in
// place of the window: a run recorded and not saved goes only when the user says so, and a run
// time typed during a run is read, and quoted, as the run reads it.

#include "board_run_setup.h"
#include "live/run_end.h"
#include "live/run_questions.h"
#include "model/app_state.h"
#include "platform/files.h"
#include "support/memory_line.h"
#include "support/recording_live_view.h"
#include "support/test_state.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using A = dlg::Answer;

class RunQuestions : public ::testing::Test {
  protected:
    void SetUp() override {
        UseMemoryLine(s());
        SetUpBoardRun(s());
        view.folderPath = QDir::toNativeSeparators(ts.dir.path());
        view.fileName = QStringLiteral("BOARD7.qpx");
        s().clock.setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 25, 30)));
        // A run of three samples that has ended.
        LiveState& L = s().Live;
        L.LiveRunEnded = true;
        L.LiveRecordingStarted = true;
        s().ProfileSampleCount = 3;
        for (int k = 1; k <= 3; ++k)
            for (int c = 1; c <= 8; ++c)
                s().Store.at(SlotMain, c).Samples[k] = 1020;
    }
    AppState& s() { return ts.s(); }
    std::vector<QString> messages() const {
        std::vector<QString> out;
        for (const dlg::Message& m : ts.dialogs->messages())
            out.push_back(m.text);
        return out;
    }

    TestState ts;
    RecordingLiveView view;
};

// Which run is asked about, and in which words: one that recorded, ended and was neither saved
// nor let go.
TEST_F(RunQuestions, OnlyARunNotSavedIsAskedAboutInTheWordsOfWhatTakesItsPlace) {
    using live::RunGoes;
    const QString head = QStringLiteral("The run has not been saved.\nSave it before ");
    EXPECT_EQ(live::UnsavedRunQuestion(s(), RunGoes::WindowCloses), head + "the window closes?");
    EXPECT_EQ(live::UnsavedRunQuestion(s(), RunGoes::ProgramEnds), head + "the program ends?");
    EXPECT_EQ(live::UnsavedRunQuestion(s(), RunGoes::NextRunStarts), head + "the next run starts?");
    struct Case {
        const char* name;
        std::function<void(LiveState&)> arrange;
    } cases[] = {
        {"recording", [](LiveState& L) { L.LiveRunEnded = false; }},
        {"nothing recorded", [](LiveState& L) { L.LiveRecordingStarted = false; }},
        {"ended before its first sample",
         [this](LiveState&) {
             for (int c = 1; c <= 8; ++c)
                 s().Store.at(SlotMain, c).fillSamples(SampleNone);
         }},
        {"saved", [](LiveState& L) { L.RunFile = QStringLiteral("/runs/BOARD7.qpx"); }},
        {"let go", [](LiveState& L) { L.RunLetGo = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveState kept = s().Live;
        auto samples = std::make_unique<ProfileSet>(s().Store[SlotMain]);
        c.arrange(s().Live);
        EXPECT_FALSE(live::RunUnsaved(s()));
        EXPECT_TRUE(live::UnsavedRunQuestion(s(), RunGoes::NextRunStarts).isEmpty());
        s().Live = kept;
        s().Store[SlotMain] = *samples;
    }
}

// Yes saves the run and lets it go once its data file is written, also where the report beside
// it could not be (the run is in its file: asking again would save it twice); a save that is not
// made keeps it. No lets it go for good; Cancel keeps it.
TEST_F(RunQuestions, TheAnswerSavesKeepsOrLetsTheRunGo) {
    struct Case {
        const char* name;
        A answer;
        bool reportFails;
        bool named; // the run has a name to be saved under
        bool goes;
        bool savedAfter;
    } cases[] = {
        {"Yes", A::Yes, false, true, true, true},
        {"Yes, the report cannot be written", A::Yes, true, true, true, true},
        {"Yes, no name given", A::Yes, false, false, false, false},
        {"No", A::No, false, true, true, false},
        {"Cancel", A::Cancel, false, true, false, false},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        s().Live.RunFile.clear();
        s().Live.RunLetGo = false;
        // The report's folder is a file where it cannot be written.
        const QString reports = QDir(ts.dir.path()).filePath("VORDANEX_QRX");
        QDir(reports).removeRecursively();
        QFile::remove(reports);
        if (c.reportFails) {
            ASSERT_TRUE(files::writeFileAtomically(reports, "no folder"));
        }
        view.fileName = c.named ? QStringLiteral("RUN%1.qpx").arg(++run) : QStringLiteral("*.qpx");
        ASSERT_TRUE(live::RunUnsaved(s()));
        EXPECT_EQ(live::AnswerUnsavedRun(s(), view, c.answer), c.goes);
        EXPECT_EQ(!s().Live.RunFile.isEmpty(), c.savedAfter);
        if (c.savedAfter) {
            EXPECT_TRUE(QFileInfo::exists(s().Live.RunFile));
        }
        // A run that stays is asked about again; one that went is not.
        EXPECT_EQ(live::RunUnsaved(s()), !c.goes);
    }
}

// A run that reached its start temperature and ended before its first sample (a run time of 0
// once did so at once) was saved as a full-size run of no samples and called "Save End!", and
// its maxima stood at 0.0 'C at 0 s as if measured. It recorded nothing: Save says so and writes
// nothing, and it has no maxima.
TEST_F(RunQuestions, ARunEndedBeforeItsFirstSampleIsNeitherSavedNorShownAsMeasured) {
    for (int c = 1; c <= 8; ++c)
        s().Store.at(SlotMain, c).fillSamples(SampleNone);
    ASSERT_TRUE(s().Live.LiveRecordingStarted);
    EXPECT_FALSE(live::RunRecordedSamples(s()));
    EXPECT_EQ(live::SaveLiveRun(s(), view), live::SaveResult::NotRecorded);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "No data was recorded !");
    EXPECT_TRUE(QDir(ts.dir.path()).entryList({"*.qpx"}, QDir::Files).isEmpty());
    EXPECT_TRUE(s().Live.RunFile.isEmpty());
    live::RunEndReadouts r;
    live::RunMaxima(s(), r);
    for (size_t i = 0; i < r.maxTemp.size(); ++i) {
        EXPECT_EQ(r.maxTemp[i], "") << i;
        EXPECT_EQ(r.maxSec[i], "") << i;
    }
    // One sample of one channel is a run recorded.
    s().Store.at(SlotMain, 3).Samples[1] = 1020;
    EXPECT_TRUE(live::RunRecordedSamples(s()));
}

// Start takes a Full Run Time that is a positive number of seconds; anything else is refused
// naming the box and what it takes. "1e400" once read "Allowed: more than 0 s", which it is: the
// refusal names the upper bound too.
TEST(RunTimeAtStart, OnlyAPositiveNumberOfSecondsIsTaken) {
    const QString range =
        QStringLiteral("Full Run Time is out of range !\nAllowed: more than 0 s, up to 1e+308 s");
    const QString none = QStringLiteral("Full Run Time is not a number !");
    const struct {
        const char* typed;
        QString refusal;
    } cases[] = {
        {"600", {}},    {" 250 ", {}}, {"0.5", {}},      {"1e3", {}},      {"0", range},
        {"0.0", range}, {"-1", range}, {"1e999", range}, {"1e400", range}, {"2e308", range},
        {"1e308", {}},  {"abc", none}, {"", none},       {"60abc", none},  {"1,5", none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(live::RunTimeRefusal(QString::fromLatin1(c.typed)), c.refusal) << c.typed;
}

// The run-time question once quoted the box as typed ("a Full Run Time of 60abc s"), while the
// run went by the number it reads there. What a typed run time does, and the words it is asked
// about in.
TEST_F(RunQuestions, ATypedRunTimeIsJudgedAndQuotedAsTheRunReadsIt) {
    using T = live::TypedRunTime;
    LiveState& L = s().Live;
    L.LiveRunActive = true;
    L.LiveRunEnded = false;
    L.LiveSampleCount = 200; // 100 s at 0.5 s
    struct Case {
        const char* typed;
        T::Kind kind;
        const char* quoted; // the run time the question names
    } cases[] = {
        {"60abc", T::Ask, "60"},  {" 10.5 s", T::Ask, "10.5"}, {"1 00", T::Ask, "100"},
        {"100.0", T::Ask, "100"}, {"101", T::TakesEffect, ""}, {"600", T::TakesEffect, ""},
        {"", T::PutBack, ""},     {"abc", T::PutBack, ""},     {"+-5", T::PutBack, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const T t = live::JudgeTypedRunTime(s(), QString::fromLatin1(c.typed));
        EXPECT_EQ(t.kind, c.kind);
        if (c.kind == T::Ask) {
            EXPECT_EQ(t.question, QStringLiteral("The run has already recorded 100.0 s: a Full Run "
                                                 "Time of %1 s ends it now.\nEnd the run?")
                                      .arg(QString::fromLatin1(c.quoted)));
        } else {
            EXPECT_TRUE(t.question.isEmpty());
        }
    }
    // A run that is stopping ends whatever is typed; without a run any run time takes effect.
    L.LiveStopRequest = true;
    EXPECT_EQ(live::JudgeTypedRunTime(s(), "10").kind, T::TakesEffect);
    L.LiveStopRequest = false;
    L.LiveRunEnded = true;
    EXPECT_EQ(live::JudgeTypedRunTime(s(), "10").kind, T::TakesEffect);
    EXPECT_EQ(live::JudgeTypedRunTime(s(), "").kind, T::TakesEffect);
}

// A run time of 10 s typed during a run, and kept by Close, once ended the next run at 10 s
// without a word beside it. A run time shorter than the whole record at the settings' sampling
// time and record length is said to be, with the whole record's length.
TEST_F(RunQuestions, ARunTimeShorterThanTheWholeRecordIsSaidToBe) {
    struct Case {
        int sampling, count; // codes: 0.5 s and 8000 samples is 4000 s, 0.1 s and 500 is 50 s
        const char* runTime;
        const char* note;
    } cases[] = {
        {2, 0, "10", "Shorter than the whole record (4000 s)"},
        {2, 0, "3999.5", "Shorter than the whole record (4000 s)"},
        {2, 0, "4000", ""},
        {2, 0, "5000", ""},
        {0, 5, "10", "Shorter than the whole record (50 s)"},
        {6, 0, "600", "Shorter than the whole record (80000 s)"},
        {2, 0, "", ""},
        {2, 0, "abc", ""},
        {2, 0, "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runTime);
        s().Options.SampleTimeIdx = int16_t(c.sampling);
        s().Options.SampleCountIdx = int16_t(c.count);
        EXPECT_EQ(live::RunTimeNote(s(), QString::fromLatin1(c.runTime)),
                  QString::fromLatin1(c.note));
    }
}

} // namespace
