// The "Convert to Excel" window worked as a user works it.

#include "report/excel_fixture.h"
#include "report/ui/frmExcelConvert.h"
#include "support/ui/window_checks.h"
#include "support/xlsx_reader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <functional>

class ExcelWindow : public ExcelFixture {
  protected:
    // Opens the window as the graph window does and works it with `work`; the window's result.
    int open(const QString& fileTime, std::function<void(frmExcelConvert&)> work) {
        int result = -1;
        ts.dialogs->answerModal([&](QDialog& d) {
            auto& f = dynamic_cast<frmExcelConvert&>(d);
            work(f);
            result = f.result();
            return result;
        });
        OpenExcelConvert(s, fileTime, nullptr);
        return result;
    }
    QStringList workbooks() const {
        return QDir(ts.dir.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    }
};

TEST_F(ExcelWindow, OpensReadyWithAnEmptyBar) {
    open(QString::fromLatin1(FileTime), [](frmExcelConvert& f) {
        EXPECT_EQ(f.windowTitle(), "Tavo Ruroderu      *** Convert to Excel ***");
        EXPECT_EQ(f.SSPanel2->text(), "Convert PCB Profile to Excel  File !");
        EXPECT_EQ(f.SSPanel1->text(), "Ready !");
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        EXPECT_EQ(f.ProgressBar1->maximum(), 100);
        EXPECT_EQ(f.sscmdOK->text(), "OK");
        EXPECT_EQ(f.sscmdCancel->text(), "Close");
    });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExcelWindow, OkWithoutALoadedProfileOnlyRefusesAndStaysOpen) {
    s.SlotFileName[1] = ts.path("oven.qpx");
    const int result = open(QString(), [](frmExcelConvert& f) {
        f.sscmdOK->click();
        EXPECT_EQ(f.SSPanel1->text(), "Ready !");
    });
    EXPECT_NE(result, QDialog::Accepted);
    const auto msgs = ts.dialogs->messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "No loaded data files !");
    EXPECT_EQ(msgs[0].title, "Convert to Excel data file");
    EXPECT_EQ(msgs[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(msgs[0].buttons, dlg::Buttons::Ok);
    EXPECT_TRUE(workbooks().isEmpty());
}

TEST_F(ExcelWindow, OkWritesTheWorkbookBesideTheDataFileAndCloses) {
    s.SlotFileName[1] = QDir::toNativeSeparators(ts.path("AB12_K42HXZ_PCB_201231_1530.qpx"));
    const int result = open(QString::fromLatin1(FileTime), [](frmExcelConvert& f) {
        f.sscmdOK->click();
        EXPECT_EQ(f.SSPanel1->text(), "The End !");
        EXPECT_EQ(f.ProgressBar1->value(), 5); // the rows end at sample 5 of 8000
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(workbooks(), QStringList{"AB12_K42HXZ_PCB_201231_1530.xlsx"});
    // Before the window closes it says where the workbook went.
    const auto msgs = ts.dialogs->messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].text, "The End !\n" + QDir::toNativeSeparators(
                                                ts.path("AB12_K42HXZ_PCB_201231_1530.xlsx")));
    EXPECT_EQ(msgs[0].title, "Convert to Excel data file");
    EXPECT_EQ(msgs[0].buttons, dlg::Buttons::Ok);
    const XlsxSheet sheet = ReadXlsxFirstSheet(ts.path("AB12_K42HXZ_PCB_201231_1530.xlsx"));
    ASSERT_TRUE(sheet.ok);
    ASSERT_TRUE(sheet.cell("E22"));
    EXPECT_EQ(sheet.cell("E22")->shown(), "245.6");
}

// A data file opened through "All Files" may itself be named .xlsx: its workbook would be the
// data file. The same holds for any file the profile store has open. Nothing is written.
TEST_F(ExcelWindow, AWorkbookThatWouldReplaceAnOpenDataFileIsRefused) {
    struct Case {
        const char* name;
        int slot;          // the slot that holds the clashing file
        const char* clash; // its name as the slot holds it
    };
    const Case cases[] = {
        {"the source itself", 1, "run.xlsx"},
        {"another slot's file", 6, "run.xlsx"},
        {"a slot's plain name in the data folder", 7, "run.xlsx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.dialogs->clear();
        for (int k = 1; k <= 9; ++k)
            s.SlotFileName[k].clear();
        s.Options.DataDir = ts.dir.path();
        const QString source = ts.path(c.slot == 1 ? "run.xlsx" : "run.qpx");
        ts.writeFile(QFileInfo(source).fileName(), QByteArray("measured data"));
        ts.writeFile(QStringLiteral("run.xlsx"), QByteArray("measured data"));
        s.SlotFileName[1] = source;
        s.SlotFileName[c.slot] =
            c.slot == 7 ? QString::fromLatin1(c.clash) : ts.path(QString::fromLatin1(c.clash));
        const int result = open(QString::fromLatin1(FileTime), [](frmExcelConvert& f) {
            f.sscmdOK->click();
            EXPECT_EQ(f.SSPanel1->text(), "Ready !");
        });
        EXPECT_NE(result, QDialog::Accepted);
        EXPECT_EQ(ts.readFile(QStringLiteral("run.xlsx")), QByteArray("measured data"));
        const auto msgs = ts.dialogs->messages();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_TRUE(msgs[0].text.startsWith("The Excel file is not saved !\n" +
                                            QDir::toNativeSeparators(ts.path("run.xlsx"))))
            << msgs[0].text.toStdString();
        EXPECT_EQ(msgs[0].icon, dlg::Icon::Critical);
    }
}

// A workbook of the same name was once replaced without a word, while Print asks before it
// replaces a PDF file. The export asks the same question; only Yes replaces the workbook.
TEST_F(ExcelWindow, AnExistingWorkbookIsReplacedOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* what;
        dlg::Answer answer;
        bool replaced;
    };
    for (const Case c : {Case{"No keeps it", dlg::Answer::No, false},
                         Case{"Yes replaces it", dlg::Answer::Yes, true}}) {
        SCOPED_TRACE(c.what);
        ts.dialogs->clear();
        s.SlotFileName[1] = ts.path("oven.qpx");
        ts.writeFile(QStringLiteral("oven.xlsx"), QByteArray("last week's workbook"));
        ts.dialogs->answerMessage(c.answer);
        const int result = open(QString::fromLatin1(FileTime), [](frmExcelConvert& f) {
            f.sscmdOK->click();
            if (f.result() != QDialog::Accepted) {
                EXPECT_EQ(f.SSPanel1->text(), "Ready !");
            }
        });
        EXPECT_EQ(result == QDialog::Accepted, c.replaced);
        const auto msgs = ts.dialogs->messages();
        ASSERT_GE(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].text, "oven.xlsx already exists.\nReplace it ?");
        EXPECT_EQ(msgs[0].title, "Convert to Excel data file");
        EXPECT_EQ(msgs[0].icon, dlg::Icon::Exclamation);
        EXPECT_EQ(msgs[0].buttons, dlg::Buttons::YesNo);
        EXPECT_EQ(msgs.size(), c.replaced ? 2u : 1u); // "The End !" after a replacement
        EXPECT_EQ(ts.readFile(QStringLiteral("oven.xlsx")) == "last week's workbook", !c.replaced);
    }
}

TEST_F(ExcelWindow, AFailedSaveIsReportedWithItsReasonAndTheWindowStays) {
    s.SlotFileName[1] = ts.path("gone/oven.qpx");
    const int result = open(QString::fromLatin1(FileTime), [](frmExcelConvert& f) {
        f.sscmdOK->click();
        EXPECT_EQ(f.SSPanel1->text(), "Ready !");
        EXPECT_EQ(f.ProgressBar1->value(), 0);
    });
    EXPECT_NE(result, QDialog::Accepted);
    const auto msgs = ts.dialogs->messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_TRUE(msgs[0].text.startsWith("The Excel file is not saved !\n" +
                                        ts.path("gone/oven.xlsx") + "\n"));
    EXPECT_GT(msgs[0].text.split(u'\n').last().size(), 0);
    EXPECT_EQ(msgs[0].title, "Convert to Excel data file");
    EXPECT_EQ(msgs[0].icon, dlg::Icon::Critical);
}

TEST_F(ExcelWindow, CloseWritesNothing) {
    s.SlotFileName[1] = ts.path("oven.qpx");
    const int result =
        open(QString::fromLatin1(FileTime), [](frmExcelConvert& f) { f.sscmdCancel->click(); });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(workbooks().isEmpty());
    EXPECT_TRUE(ts.dialogs->messages().empty());
}

// A focused OK or Close once ignored Enter, while the README says a focused button takes it:
// Enter on OK writes the workbook and closes, Enter on Close closes, and neither looks like the
// window's default before it has the focus.
TEST_F(ExcelWindow, AFocusedOkOrCloseTakesEnter) {
    s.SlotFileName[1] = QDir::toNativeSeparators(ts.path("AB12_K42HXZ_PCB_201231_1530.qpx"));
    struct Case {
        const char* button;
        std::function<QPushButton*(frmExcelConvert&)> of;
        bool written;
    };
    const Case cases[] = {
        {"OK", [](frmExcelConvert& f) { return f.sscmdOK; }, true},
        {"Close", [](frmExcelConvert& f) { return f.sscmdCancel; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QFile::remove(ts.path("AB12_K42HXZ_PCB_201231_1530.xlsx"));
        bool closed = false;
        open(QString::fromLatin1(FileTime), [&](frmExcelConvert& f) {
            f.show();
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
            EXPECT_TRUE(NoButtonLooksDefault(f));
            QPushButton* b = c.of(f);
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Return);
            closed = !f.isVisible();
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(workbooks().size(), c.written ? 1 : 0);
    }
}
