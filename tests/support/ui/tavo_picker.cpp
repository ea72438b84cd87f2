/*
 * Queues an answer for the next modal dialog. The dialog is shown and taken as the Tavo file
 * window, and the single exact match of `name` in its list is double-clicked; a count other than
 * one fails the expectation and clicks nothing.
 */
#include "support/ui/tavo_picker.h"

#include "support/test_state.h"
#include "support/ui/window_checks.h"
#include "tavo/ui/frmTavoFileLoad.h"

#include <QListWidget>

void NextTavoPickerTakes(TestState& t, const char* name) {
    t.dialogs->answerModal([name](QDialog& d) {
        d.show();
        auto& picker = dynamic_cast<frmTavoFileLoad&>(d);
        const auto found = picker.File1->findItems(QString::fromLatin1(name), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name;
        if (found.size() == 1)
            DoubleClickOn(*picker.File1, picker.File1->row(found[0]));
        return picker.result();
    });
}
