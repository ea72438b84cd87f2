// The specification editor and the oven-zone table stay with their opener and read whole.

#include "analysis/ui/frmSpec.h"
#include "analysis/ui/frmZoneDisplayX.h"
#include "support/test_state.h"
#include "support/ui/window_checks.h"

#include <gtest/gtest.h>

TEST(AnalysisWindowRules, SpecificationEditorAndZoneTableStayWithTheirOpenerAndReadWhole) {
    TestState t;
    t.s().Options.ZoneCountMinus1 = 23; // every zone row shown
    QWidget graph;
    graph.setObjectName(QStringLiteral("frmGraph"));
    graph.show();
    frmSpec editor(t.s(), &graph);
    editor.show();
    EXPECT_TRUE(StaysWith(editor, graph));
    EXPECT_TRUE(ReadsCleanly(editor));
    frmZoneDisplayX table(t.s(), &graph);
    table.show();
    EXPECT_TRUE(StaysWith(table, graph));
    EXPECT_TRUE(ReadsCleanly(table));
}
