#include "graph/zone_window.h"

#include "model/profile_store.h"
#include "support/test_state.h"

#include <gtest/gtest.h>

// A whole-profile frame moves its zone window by Ref PCB minus Cur Tavo time before the peak only
// for a set of the comparison that measured those times: its aligned sets and the board it
// predicted. Anything else in slot 1 (a run opened since, another step's file) is marked where
// its own record puts the zones, as is a file the comparison window put in a comparison's slot.
TEST(ComparisonZoneShift, OnlyTheComparisonsOwnSetsMoveTheirZones) {
    const QString predicted = QStringLiteral("BOARD1_K42HXZ_PCB_200601_0930.qpx");
    struct Case {
        const char* name;
        int slot;
        QString slotOneFile;
        bool predictionNamed;
        bool comparisonStands;
        bool tavoMode;
        bool pickerOpen;
        double shift;
        QString activeSlotFile = {}; // what names the active set when it is not slot 1
    };
    const Case cases[] = {
        {"the predicted board in slot 1", SlotMain, "/runs/" + predicted, true, true, true, false,
         35},
        {"another run loaded into slot 1", SlotMain, QStringLiteral("/runs/OTHER_K42_PCB.qpx"),
         true, true, true, false, 0},
        {"a run in slot 1 before any prediction", SlotMain, "/runs/" + predicted, false, true, true,
         false, 0},
        {"the aligned current Tavo", SlotCurTavo, QString(), false, true, true, false, 35},
        {"the aligned current Tavo, a picker open", SlotCurTavo, QString(), false, true, true, true,
         0},
        {"the aligned current Tavo, no comparison", SlotCurTavo, QString(), false, false, true,
         false, 0},
        {"the aligned current Tavo, outside the Tavo mode", SlotCurTavo, QString(), false, true,
         false, false, 0},
        {"a file the comparison window put in the current Tavo's slot", SlotCurTavo, QString(),
         false, true, true, false, 0, QStringLiteral("/runs/BOARD1_K42HXZ_PCB_200601_1100.qpx")},
        {"the aligned current Tavo, named by the steps' blank", SlotCurTavo, QString(), false, true,
         true, false, 35, QStringLiteral(" ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestState t;
        AppState& s = t.s();
        s.Tavo.RefPcbTimeBeforePt = 185;
        s.Tavo.CurTavoTimeBeforePt = 150;
        s.Tavo.TavoMode = c.tavoMode;
        s.Tavo.PcbRole = c.pickerOpen;
        auto& names = s.Tavo.Labels.lblTavoFileName;
        if (c.comparisonStands) {
            names[0] = QStringLiteral("BOARD1_K42HXZ_PCB_Ref_200601_0900.qpx");
            names[2] = QStringLiteral("BOARD1_K42HXZ_Tavo_200601_0920.qpx");
        }
        if (c.predictionNamed)
            names[3] = predicted;
        s.SlotFileName[SlotMain] = c.slotOneFile;
        if (c.slot != SlotMain)
            s.SlotFileName[c.slot] = c.activeSlotFile;
        s.ActiveSlot = int16_t(c.slot - 1);
        EXPECT_DOUBLE_EQ(graph::comparisonZoneShift(s), c.shift);
    }
}

// A frame painted again (the comparison window's OK, a new size) keeps the shift it was drawn
// with only while its set is still the comparison's own: a file the comparison window put in the
// Cur Tavo's slot since is marked where its own record puts the zones. The repaint once moved
// that file's zones by the Cur Tavo's 35 s.
TEST(ComparisonZoneShift, ARepaintKeepsTheShiftWhileTheSetIsTheComparisonsOwn) {
    TestState t;
    AppState& s = t.s();
    auto& names = s.Tavo.Labels.lblTavoFileName;
    names[0] = QStringLiteral("BOARD1_K42HXZ_PCB_Ref_200601_0900.qpx");
    names[2] = QStringLiteral("BOARD1_K42HXZ_Tavo_200601_0920.qpx");
    s.SlotFileName[SlotCurTavo] = QStringLiteral(" ");
    EXPECT_DOUBLE_EQ(graph::keptZoneShift(s, SlotCurTavo, 35), 35);
    s.SlotFileName[SlotCurTavo] = QStringLiteral("/runs/BOARD1_K42HXZ_PCB_200601_1100.qpx");
    EXPECT_DOUBLE_EQ(graph::keptZoneShift(s, SlotCurTavo, 35), 0);
    s.SlotFileName[SlotCurTavo] = QStringLiteral(" ");
    names[2].clear(); // the comparison let go
    EXPECT_DOUBLE_EQ(graph::keptZoneShift(s, SlotCurTavo, 35), 0);
}
