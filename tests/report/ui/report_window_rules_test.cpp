// The line-style and workbook windows stay with the window that opened them and read whole.

#include "report/ui/frmExcelConvert.h"
#include "report/ui/frmStyle.h"
#include "support/test_state.h"
#include "support/ui/window_checks.h"

#include <gtest/gtest.h>

TEST(ReportWindowRules, LineStylesAndWorkbookWindowsStayWithTheirOpenerAndReadWhole) {
    TestState t;
    QWidget graph;
    graph.setObjectName(QStringLiteral("frmGraph"));
    graph.show();
    frmStyle styles(t.s(), nullptr, &graph);
    styles.show();
    EXPECT_TRUE(StaysWith(styles, graph));
    EXPECT_TRUE(ReadsCleanly(styles));
    frmExcelConvert workbook(t.s(), QStringLiteral("2024-03-15  14:25:30"), &graph);
    workbook.show();
    EXPECT_TRUE(StaysWith(workbook, graph));
    EXPECT_TRUE(ReadsCleanly(workbook));
}
