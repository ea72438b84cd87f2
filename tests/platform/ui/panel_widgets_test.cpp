// The shared eliding label: a path too long for its room gives up its folder before its name.

#include "platform/ui/panel_widgets.h"

#include <QApplication>
#include <QFontMetrics>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kEllipsis(QChar(0x2026));

struct Elision : ::testing::Test {
    QFontMetrics fm{QApplication::font()};
    int width(const QString& s) const { return fm.horizontalAdvance(s); }
};

} // namespace

// The status line once shortened "/data/EF3_K42HXZ_PCB_240502_1122_Sim.qpx" in its middle, to
// "/data/EF3_…XZ_PCB_240502_1122_Sim.qpx": the checker model in the name was lost while the
// folder stood whole. The folder goes first, in its middle; the name stays whole while it fits.
TEST_F(Elision, APathGivesUpItsFolderBeforeItsName) {
    const QString name = QStringLiteral("EF3_K42HXZ_PCB_240502_1122_Sim.qpx");
    const QString folder = QStringLiteral("/home/operator/profiles/line 3");
    const QString path = folder + u'/' + name;
    struct Case {
        const char* what;
        int room;
        std::function<bool(const QString&)> shows;
    };
    const Case cases[] = {
        {"room for all", width(path), [&](const QString& s) { return s == path; }},
        {"room for the name and part of the folder", width(path) - width(QStringLiteral("line")),
         [&](const QString& s) {
             return s.startsWith(QStringLiteral("/home")) && s.contains(kEllipsis) &&
                    s.endsWith(u'/' + name);
         }},
        {"room for the name and the ellipsis", width(kEllipsis + u'/' + name),
         [&](const QString& s) { return s == kEllipsis + u'/' + name; }},
        {"room for the name alone", width(name), [&](const QString& s) { return s == name; }},
        {"less than the name", width(name) / 2,
         [&](const QString& s) {
             return s.startsWith(QStringLiteral("EF3")) && s.endsWith(QStringLiteral(".qpx")) &&
                    s.contains(kEllipsis) && !s.contains(u'/');
         }},
    };
    for (const Case& c : cases) {
        const QString shown = ui::ElidePath(path, fm, c.room);
        EXPECT_TRUE(c.shows(shown)) << c.what << ": " << shown.toStdString();
        EXPECT_LE(width(shown), c.room) << c.what;
    }
}

// A file at the root keeps its separator: the path is shortened in its middle, from the root.
TEST_F(Elision, APathAtTheRootKeepsItsSeparator) {
    for (const QString& path : {QStringLiteral("/EF3_K42HXZ_PCB_240502_1122_Sim.qpx"),
                                QStringLiteral("\\EF3_K42HXZ_PCB_240502_1122_Sim.qpx")}) {
        const QString name = path.mid(1);
        for (int room : {width(path) - 1, width(name), width(name) / 2}) {
            const QString shown = ui::ElidePath(path, fm, room);
            EXPECT_EQ(shown.at(0), path.at(0)) << shown.toStdString() << " in " << room;
            EXPECT_LE(width(shown), room) << path.toStdString();
        }
    }
}

TEST_F(Elision, AFolderSeparatedByBackslashesAndATextWithoutOneAlike) {
    const QString path = QStringLiteral("C:\\QPX\\line 3\\AB12_K42HXZ_PCB_0101.qpx");
    const int room = width(QStringLiteral("C:\\Q\\AB12_K42HXZ_PCB_0101.qpx"));
    const QString shown = ui::ElidePath(path, fm, room);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\\AB12_K42HXZ_PCB_0101.qpx")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(kEllipsis));
    const QString plain = QStringLiteral("AB12_K42HXZ_PCB_0101_and_a_long_tail.qpx");
    EXPECT_EQ(ui::ElidePath(plain, fm, width(plain) / 2),
              fm.elidedText(plain, Qt::ElideMiddle, width(plain) / 2));
}

TEST_F(Elision, TheLabelDrawsThePathByThatRuleAndKeepsItWhole) {
    const QString path = QStringLiteral("/data/runs/EF3_K42HXZ_PCB_240502_1122_Sim.qpx");
    ElidedLabel label;
    label.setText(path);
    label.resize(width(QStringLiteral("/d…/EF3_K42HXZ_PCB_240502_1122_Sim.qpx")) + 2, 20);
    EXPECT_TRUE(label.shownText().endsWith(QStringLiteral("/EF3_K42HXZ_PCB_240502_1122_Sim.qpx")))
        << label.shownText().toStdString();
    EXPECT_TRUE(label.shownText().contains(kEllipsis));
    EXPECT_EQ(label.text(), path);
}
