/*
 * Clicks the first accept-role button of the dialog's button box. A missing box fails the test and
 * returns at once, and a box with no such button records a failure.
 */
#include "support/ui/toolkit_dialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <gtest/gtest.h>

void PressAccept(QDialog& d) {
    auto* buttons = d.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons) << "the dialog is not the toolkit's own";
    for (QAbstractButton* b : buttons->buttons())
        if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            b->click();
            return;
        }
    ADD_FAILURE() << "the dialog has no button that takes what it shows";
}
