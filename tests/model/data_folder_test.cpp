/*
 * Tests the helpers that turn the 100-character DataDir field of options.cfg back into a folder,
 * choose where file windows start, and decide which folders are remembered. A field can be read in
 * two ways: WithoutPadding drops trailing blanks and zero bytes, and UpToBlankPair stops at the
 * first two blanks in a row. The helper field() builds its input through OptionsRecord's own
 * assignment, so the tests read exactly the padding the record writes.
 */
#include "model/data_folder.h"
#include "model/options_record.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace datafolder;

namespace {
// The field as options.cfg holds it: the text, then blanks up to its 100 characters.
QString field(const QString& folder) {
    OptionsRecord o;
    o.DataDir = folder;
    return o.DataDir.text();
}
} // namespace

// The two readings differ only when the field has blanks next to each other: "/data/my  runs"
// comes back whole from WithoutPadding but cut to "/data/my" by UpToBlankPair. A field of 100 zero
// bytes or 100 blanks gives an empty folder both ways, and 100 non-blank characters come back
// unchanged.
TEST(DataFolder, TheTwoReadingsOfTheField) {
    struct Row {
        const char* name;
        QString field;
        QString withoutPadding;
        QString upToBlankPair;
    };
    const QString full = QString(100, u'x');
    const Row rows[] = {
        {"padded folder", field("/data/runs"), "/data/runs", "/data/runs"},
        {"two blanks inside", field("/data/my  runs"), "/data/my  runs", "/data/my"},
        {"one blank inside", field("/data/my runs"), "/data/my runs", "/data/my runs"},
        {"never written", QString(100, QChar(0)), "", ""},
        {"folder then zero bytes", "/data/runs" + QString(90, QChar(0)), "/data/runs",
         "/data/runs"},
        {"all blanks", QString(100, u' '), "", ""},
        {"no padding", full, full, full},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(WithoutPadding(r.field).toStdString(), r.withoutPadding.toStdString()) << r.name;
        EXPECT_EQ(UpToBlankPair(r.field).toStdString(), r.upToBlankPair.toStdString()) << r.name;
    }
}

// Any folder of single-blank words, padded as the field pads it, reads back whole both ways.
TEST(DataFolder, AStoredFolderReadsBackWhole) {
    // The seed is fixed, so the same 500 folders are generated on every run and a failure can be
    // repeated. A folder is the leading slash plus at most 97 characters, at most 98 in all. A
    // doubled blank is skipped and trailing blanks are chopped, so both readings must give back
    // the folder exactly.
    std::mt19937 rng(32);
    const QString letters = QStringLiteral("abcXYZ09_-. ");
    for (int i = 0; i < 500; ++i) {
        QString folder = QStringLiteral("/");
        const int len = int(rng() % 98);
        for (int k = 0; k < len; ++k) {
            const QChar c = letters[qsizetype(rng() % letters.size())];
            if (c == u' ' && folder.endsWith(u' '))
                continue; // single blanks inside the name only
            folder += c;
        }
        while (folder.endsWith(u' '))
            folder.chop(1);
        // FieldFor must accept each generated folder. The value it returns is what gets stored in
        // the field and read back.
        const auto kept = FieldFor(folder);
        ASSERT_TRUE(kept) << folder.toStdString();
        EXPECT_EQ(WithoutPadding(field(*kept)).toStdString(), folder.toStdString());
        EXPECT_EQ(UpToBlankPair(field(*kept)).toStdString(), folder.toStdString());
    }
}

// StartFolder keeps any absolute folder, even one that is missing, and falls back to the program
// folder for a relative or empty one. ExistingStartFolder also falls back when the folder does not
// exist. NamedFilesFolder drops only the trailing padding, so a blank pair inside the name
// survives, and a field of all blanks gives the program folder.
TEST(DataFolder, WhereAWindowStarts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prog = QStringLiteral("/prog");
    const QString there = dir.path();
    const QString gone = dir.path() + QStringLiteral("/gone");
    EXPECT_EQ(StartFolder(there, prog), there);
    EXPECT_EQ(StartFolder(gone, prog), gone); // the dialog copes with it
    EXPECT_EQ(StartFolder(QStringLiteral("relative/runs"), prog), prog);
    EXPECT_EQ(StartFolder(QString(), prog), prog);
    EXPECT_EQ(ExistingStartFolder(there, prog), there);
    EXPECT_EQ(ExistingStartFolder(gone, prog), prog);
    EXPECT_EQ(ExistingStartFolder(QString(), prog), prog);
    EXPECT_EQ(NamedFilesFolder(field("/data/my  runs"), prog), "/data/my  runs");
    EXPECT_EQ(NamedFilesFolder(QString(100, u' '), prog), prog);
    EXPECT_EQ(NamedFilesFolder(QStringLiteral("/data/my  runs   "), prog), "/data/my  runs");
    EXPECT_EQ(NamedFilesFolder(QString(), prog), prog);
}

// Remember accepts a folder of exactly 100 characters and rejects one of 101, and the rejected
// call leaves the stored value as it was. RememberFolderOf stores the folder that holds a file,
// which is "/" for a file at the root. It refuses a folder with letters that one byte cannot hold,
// but it stores Latin-1 letters.
TEST(DataFolder, OnlyAFolderThatFitsIsRemembered) {
    OptionsRecord o;
    o.DataDir = QStringLiteral("/before");
    const QString fits = QStringLiteral("/") + QString(99, u'f');
    EXPECT_TRUE(Remember(o, fits));
    EXPECT_EQ(o.DataDir.trimmed(), QDir::toNativeSeparators(fits));
    EXPECT_FALSE(Remember(o, QStringLiteral("/") + QString(100, u'g')));
    EXPECT_EQ(o.DataDir.trimmed(), QDir::toNativeSeparators(fits));
    EXPECT_TRUE(RememberFolderOf(o, QStringLiteral("/data/runs/a.qpx")));
    EXPECT_EQ(o.DataDir.trimmed(), QDir::toNativeSeparators("/data/runs"));
    EXPECT_TRUE(RememberFolderOf(o, QStringLiteral("/a.qpx")));
    EXPECT_EQ(o.DataDir.trimmed(), QDir::toNativeSeparators("/"));
    // A folder the one-byte field cannot hold was kept with "?" in place of its letters, which
    // names no folder: it is not remembered either. Western European letters are.
    EXPECT_FALSE(RememberFolderOf(o, QString::fromUtf8("/data/\u041b\u043e\u0442/a.qpx")));
    EXPECT_EQ(o.DataDir.trimmed(), QDir::toNativeSeparators("/"));
    EXPECT_TRUE(RememberFolderOf(o, QString::fromUtf8("/data/Pr\u00fcfung/a.qpx")));
    EXPECT_EQ(o.DataDir.trimmed(),
              QDir::toNativeSeparators(QString::fromUtf8("/data/Pr\u00fcfung")));
}
