#include "model/run_time.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RunTimeFromName, TakesTheDateBehindTheFirstTagFound) {
    struct Case {
        const char* path;
        const char* want;
    };
    const Case cases[] = {
        {"/d/AB12_K42HXZ_PCB_Ref_201231_1530.qpx", "2020-12-31 15:30"},
        {"/d/AB12_K42HXZ_Tavo_210102_0905.qpx", "2021-01-02 09:05"},
        {"/d/AB12_K48HX_PCB_190307_1405.qpx", "2019-03-07 14:05"},
        {"/runs_Ref_200101_0000/plain.qpx", "2020-01-01 00:00"}, // a folder is matched like a name
        {"/d/ab12_k42hxz_pcb_190307_1405.qpx", nullptr},         // exact case only
        {"/d/profile.qpx", nullptr},
        {"/d/AB12_K42HXZ_PCB_991399_9999.qpx", nullptr}, // 2099-13-99 99:99 is no date
        {"/d/AB12_K42HXZ_PCB_200230_1200.qpx", nullptr}, // nor is 30 February
        {"/d/AB12_K42HXZ_PCB_x.qpx", nullptr},
        // The names the program stamps itself: a live run, a predicted Cur PCB.
        {"Board1_K42HXZ_PCB_Ref_200519_1423.qpx", "2020-05-19 14:23"},
        {"AB12_K42HXZ_PCB_200519_1530.qpx", "2020-05-19 15:30"},
        {"short.qpx", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = RunTimeFromName(QString::fromLatin1(c.path));
        if (c.want)
            EXPECT_EQ(got, QString::fromLatin1(c.want)) << c.path;
        else
            EXPECT_FALSE(got) << c.path;
    }
}

// One rule for the run's date wherever a profile comes from: the name's date when it carries one,
// whatever the file's own time says (a copy or a re-save keeps the run's date), otherwise the
// file's last-write time.
TEST(RunTimeOf, TheNamesDateBeforeTheFilesOwnTime) {
    QTemporaryDir dir;
    auto make = [&](const QString& name, const QDateTime& written) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
        f.close();
        return path;
    };
    const QDateTime copied(QDate(2025, 1, 9), QTime(8, 7, 6));
    EXPECT_EQ(RunTimeOf(make("AB12_K48HX_PCB_240502_1122.qpx", copied)), "2024-05-02 11:22");
    EXPECT_EQ(RunTimeOf(make("plain.qpx", copied)), "2025-01-09  08:07:06");
    EXPECT_EQ(RunTimeOf(dir.filePath("missing.qpx")), "");
    EXPECT_EQ(RunTimeOf(QStringLiteral(" ")), "");
}
