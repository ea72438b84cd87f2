#include "graph/ui/frmColor.h"
#include "graph_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

class ComparisonWindow : public GraphFixture {
  protected:
    // Opens the window the way the graph window does and works it with `work`.
    void open(std::function<void(frmColor&)> work) {
        ts.dialogs->answerModal([work](QDialog& d) {
            auto& f = dynamic_cast<frmColor&>(d);
            work(f);
            return f.result();
        });
        ui->mnuGraphCompare();
    }
    QString writeDataFile(const QString& name, const QString& mask, int16_t value) {
        auto set = std::make_unique<ProfileSet>();
        for (int ch = 1; ch <= 8; ++ch)
            set->Channels[ch].fillSamples(value);
        set->Channels[1].ChannelMask = mask;
        set->Channels[1].SampleTimeIdx = 99; // out of the table: checked on load
        set->Channels[1].MaxIntTempX10 = 512;
        const QString path = QDir::toNativeSeparators(ts.path(name));
        EXPECT_TRUE(WriteProfileDataFile(path, *set).ok);
        return path;
    }
};

TEST_F(ComparisonWindow, OpeningTakesTheCurveFlagsFromTheGraphBoxesAndCloseKeepsThem) {
    ui->chkColor[2]->setChecked(false);
    s.Options.CurveShow(4, 3) = -1;
    open([](frmColor& f) {
        EXPECT_EQ(f.windowTitle(), frmColor::caption());
        EXPECT_FALSE(f.CheckRow[3][2]->isChecked());
        f.sscmdColorRow[0][0]->click(); // colour picked, then dropped by Close
        f.sscmdExit->click();
    });
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(s.Options.CurveShow(row, 3), 0) << row;
    EXPECT_EQ(s.Options.CurveColor(1, 1), lineColor(1));
    EXPECT_FALSE(QFileInfo::exists(ts.path("options.cfg")));
}

TEST_F(ComparisonWindow, OkStoresColoursSetsMaskStartTemperatureAndOptions) {
    ts.dialogs->answerColor(Rgb(1, 2, 3));
    s.Store.at(1, 3).Samples[1] = SampleNone;
    s.Store.at(1, 4).Samples[1] = 3499;
    s.Store.at(1, 5).Samples[1] = 3500;
    txtStartTemp->setText(QStringLiteral("25.25"));
    open([](frmColor& f) {
        f.sscmdColorRow[1][4]->click();
        f.chkFile[5]->setChecked(true);
        f.chkSyncStartTemp->setChecked(true);
        f.sscmdStore->click();
    });
    EXPECT_EQ(s.Options.CurveColor(2, 5), 0x030201);
    EXPECT_EQ(s.ShownSlotMask, "100001000");
    EXPECT_EQ(s.Options.ChannelMask.text(), "11010111");
    EXPECT_EQ(s.Store.at(1, 1).ChannelMask.text(), "11010111");
    EXPECT_EQ(s.Options.StartTempX10, 252);
    EXPECT_TRUE(s.Graph.SyncStartTemp);
    EXPECT_EQ(ts.readFile("options.cfg").size(), OptionsRecord::RecordSize);

    txtStartTemp->setText(QStringLiteral("25.75"));
    open([](frmColor& f) { f.sscmdStore->click(); });
    EXPECT_EQ(s.Options.StartTempX10, 258);
    // A box without a number once stored 0 without a word: it is refused by the box's name, the
    // window stays open and nothing is stored.
    txtStartTemp->setText(QStringLiteral("warm"));
    s.Options.CurveColor(2, 5) = 0x112233;
    ts.dialogs->clear();
    open([](frmColor& f) {
        f.sscmdStore->click();
        EXPECT_NE(f.result(), QDialog::Accepted);
        f.sscmdExit->click();
    });
    EXPECT_EQ(s.Options.StartTempX10, 258);
    EXPECT_EQ(s.Options.CurveColor(2, 5), 0x112233);
    const auto m = ts.dialogs->messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Start Temp is not a number !");
    EXPECT_EQ(m[0].title, "Alarm Message");
}

TEST_F(ComparisonWindow, BandRowsShowThePcbBandSlots) {
    s.ShownSlotMask = QStringLiteral("100110000");
    open([](frmColor& f) {
        EXPECT_FALSE(f.chkFile[3]->isChecked());
        f.sscmdStore->click();
    });
    EXPECT_EQ(s.ShownSlotMask, "100000000");
    s.ShownSlotMask = QStringLiteral("100000011");
    open([](frmColor& f) { f.sscmdStore->click(); });
    EXPECT_EQ(s.ShownSlotMask, "100110011");
}

TEST_F(ComparisonWindow, OpensWithAPcbBandSetActive) {
    s.ActiveSlot = 7; // slot 8
    open([](frmColor& f) {
        EXPECT_TRUE(f.OptRef[3]->isChecked());
        f.sscmdStore->click();
    });
    EXPECT_EQ(s.ActiveSlot, 7);
    s.ActiveSlot = 8;
    open([](frmColor& f) {
        EXPECT_TRUE(f.OptRef[4]->isChecked());
        f.OptRef[5]->setChecked(true);
        f.sscmdStore->click();
    });
    EXPECT_EQ(s.ActiveSlot, 5);
}

TEST_F(ComparisonWindow, GraphBoxesFollowTheRowOfTheSetActiveAtOpening) {
    open([](frmColor& f) {
        f.CheckRow[0][1]->setChecked(false);
        f.CheckRow[6][1]->setChecked(true);
        f.OptRef[5]->setChecked(true);
        f.sscmdStore->click();
    });
    EXPECT_EQ(s.ActiveSlot, 5);
    EXPECT_FALSE(ui->chkColor[1]->isChecked());
    EXPECT_EQ(s.Options.CurveShow(1, 2), 0);
    EXPECT_EQ(s.Options.CurveShow(7, 2), -1); // later rows keep their own boxes
}

TEST_F(ComparisonWindow, LoadsAComparisonFileIntoItsRow) {
    const QString path = writeDataFile("cmp.qpx", "11110000", 1500);
    ts.dialogs->answerFile(path);
    open([](frmColor& f) {
        f.sscmdFile[2]->click();
        EXPECT_TRUE(f.chkFile[2]->isChecked());
        EXPECT_TRUE(f.CheckRow[2][3]->isChecked());
        for (int k = 4; k < 8; ++k) {
            EXPECT_FALSE(f.CheckRow[2][k]->isEnabled()) << k;
            EXPECT_FALSE(f.CheckRow[2][k]->isChecked()) << k;
        }
        EXPECT_TRUE(f.CheckRow[2][8]->isChecked()); // X-v untouched
        f.sscmdExit->click();
    });
    EXPECT_EQ(s.Store.at(3, 2).Samples[10], 1500);
    EXPECT_EQ(s.Store.at(3, 1).SampleTimeIdx, 0); // range-checked before it indexes a table
    EXPECT_EQ(s.SlotFileName[3], path);
    EXPECT_EQ(s.Options.DataDir.trimmed(), QDir::toNativeSeparators(ts.dir.path()));
    const auto asked = ts.dialogs->asked();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[1].file.filter, "Data File(*.qpx)|*.qpx|All Files(*.*)|*.*");
}

// A folder too long for the settings field is not remembered: cut to 100 characters it would name
// another folder.
TEST_F(ComparisonWindow, AFolderTooLongForTheSettingsIsNotRemembered) {
    const QString deep = QString(110, u'd');
    ASSERT_TRUE(QDir(ts.dir.path()).mkpath(deep));
    const QString path = writeDataFile(deep + "/cmp.qpx", "11111111", 1500);
    s.Options.DataDir = QStringLiteral("/kept/folder");
    ts.dialogs->answerFile(path);
    open([](frmColor& f) {
        f.sscmdFile[2]->click();
        f.sscmdExit->click();
    });
    EXPECT_EQ(s.SlotFileName[3], path); // the file itself is loaded
    EXPECT_EQ(s.Options.DataDir.trimmed().toStdString(), "/kept/folder");
}

TEST_F(ComparisonWindow, MainRowLoadUpdatesTheGraphLegendAtOnce) {
    ui->ShowLoadedProfile();
    const QString path = writeDataFile("main.qpx", "11111100", 1500);
    ts.dialogs->answerFile(path);
    s.ShownSlotMask = QStringLiteral("000000000");
    open([](frmColor& f) {
        f.sscmdFile[0]->click();
        EXPECT_FALSE(f.chkFile[0]->isChecked()); // the main row's file box stays as it was
        f.sscmdExit->click();
    });
    EXPECT_TRUE(ui->chkColor[0]->isChecked());
    EXPECT_FALSE(ui->chkColor[6]->isEnabled());
    EXPECT_FALSE(ui->chkColor[6]->isChecked());
    EXPECT_TRUE(ui->legendGreyed(6));
    EXPECT_EQ(s.ProfileMaxIntTemp, 512);
    EXPECT_EQ(s.SlotFileName[1], path);
}

TEST_F(ComparisonWindow, UnreadableFileLeavesTheSlotAsItWas) {
    fillKnownProfile(2);
    s.SlotFileName[2] = QStringLiteral("/data/before.qpx");
    ts.writeFile("short.qpx", QByteArray(100, '\x01')); // not even one channel record
    ts.dialogs->answerFile(ts.path("short.qpx"));
    ts.dialogs->answerFile(ts.path("missing.qpx"));
    open([](frmColor& f) {
        f.sscmdFile[1]->click();
        f.sscmdFile[1]->click();
        EXPECT_FALSE(f.chkFile[1]->isChecked());
        f.sscmdExit->click();
    });
    // The file that is there but holds no whole record is said to be incomplete, as File Open
    // says it; only the one that is not there is "not found".
    const auto msgs = ts.dialogs->messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].text,
              "Data file is incomplete !\nIt holds 0 of 8 channels; nothing is loaded.");
    EXPECT_EQ(msgs[1].text, "File is not found !");
    for (const auto& m : msgs) {
        EXPECT_EQ(m.title, "File Open Error");
        EXPECT_EQ(m.icon, dlg::Icon::Critical);
    }
    EXPECT_EQ(s.Store.at(2, 2).Samples[10], 1400);
    EXPECT_EQ(s.SlotFileName[2], "/data/before.qpx");
}

TEST_F(ComparisonWindow, GraphColourButtonUsesTheRowOfTheActiveSet) {
    s.ActiveSlot = 7; // slot 8: colour row 4
    ts.dialogs->answerColor(Rgb(10, 20, 30));
    ui->sscmdColor[2]->click();
    EXPECT_EQ(s.Options.CurveColor(4, 3), colorToRecord(QColor(10, 20, 30)));
    EXPECT_EQ(ui->picLine[2]->pixelAt(300, 90), QColor(10, 20, 30));
    ui->sscmdColor[2]->click(); // cancelled: the colour stays
    EXPECT_EQ(s.Options.CurveColor(4, 3), colorToRecord(QColor(10, 20, 30)));
}

// The curve boxes once stood half under the row's file-name strip. Every box of a row shows its
// whole indicator and lies clear of every strip and of the colour buttons.
TEST_F(ComparisonWindow, NoBoxIsCutByAFileNameStripOrAButton) {
    open([](frmColor& f) {
        std::vector<QAbstractButton*> boxes;
        for (int r = 0; r < 7; ++r) {
            boxes.push_back(f.chkFile[r]);
            boxes.push_back(f.OptRef[r]);
            for (int k = 0; k < 10; ++k)
                boxes.push_back(f.CheckRow[r][k]);
        }
        boxes.push_back(f.chkSyncStartTemp);
        for (QAbstractButton* b : boxes) {
            const QString name = b->objectName();
            EXPECT_GE(b->height(), b->sizeHint().height()) << name.toStdString();
            for (int r = 0; r < 7; ++r) {
                EXPECT_FALSE(b->geometry().intersects(f.lblFileName[r]->geometry()))
                    << name.toStdString() << " / strip " << r;
                for (int k = 0; k < 10; ++k)
                    EXPECT_FALSE(b->geometry().intersects(f.sscmdColorRow[r][k]->geometry()))
                        << name.toStdString() << " / button " << r << "," << k;
            }
        }
        // The window holds all of it.
        for (QAbstractButton* b : boxes)
            EXPECT_TRUE(f.rect().contains(b->geometry())) << b->objectName().toStdString();
        f.sscmdExit->click();
    });
}

// "OK" once left the picture and its legend in the old colours until the next File Open, while
// the printed page took the new ones. The picture on screen is the one that prints: "OK" paints
// it again in the stored colours, in the view it shows (the whole profile or a zoomed window).
TEST_F(ComparisonWindow, OkPaintsTheGraphAndLegendInTheStoredColours) {
    struct Case {
        const char* what;
        bool zoomed;
    };
    for (const Case c : {Case{"whole profile", false}, Case{"zoomed window", true}}) {
        SCOPED_TRACE(c.what);
        ui->ShowLoadedProfile();
        if (c.zoomed) {
            s.Graph.ViewTimeStart = 50;
            s.Graph.ViewTimeEnd = 200;
            s.Graph.ViewTempMin = 1000;
            s.Graph.ViewTempMax = 2000;
            ui->DrawGraphView();
            ui->DrawProfileCurves();
        }
        const graph::ViewWindow before = view();
        auto count = [this](const QColor& colour) {
            const QImage& img = ui->picGraph->image();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixelColor(x, y) == colour;
            return n;
        };
        const QColor oldS2 = recordColor(lineColor(2)), newS2(1, 2, 3);
        ASSERT_GT(count(oldS2), 0);
        ts.dialogs->answerColor(Rgb(1, 2, 3));
        open([](frmColor& f) {
            f.sscmdColorRow[0][1]->click();
            f.sscmdStore->click();
        });
        EXPECT_EQ(count(oldS2), 0);
        EXPECT_GT(count(newS2), 0);
        const PictureBox& legend = *ui->picLine[1];
        EXPECT_EQ(
            legend.image().pixelColor(legend.image().width() / 2, legend.image().height() / 2),
            newS2);
        // The view stays as it was.
        EXPECT_EQ(view().timeStart, before.timeStart);
        EXPECT_EQ(view().timeEnd, before.timeEnd);
        EXPECT_EQ(view().tempMax, before.tempMax);
        s.Options.CurveColor(1, 2) = lineColor(2);
    }
}

// A whole profile of the Cur Tavo set, its zones moved to line up with the Ref PCB as the Tavo
// comparison measured: "OK" paints it again with the marks where they were while the comparison
// stands, and where the picture's own record puts them once a file loaded into the row replaced
// the set (the comparison let go of, its names cleared as the graph window's hook clears them).
TEST_F(ComparisonWindow, OkMovesTheZonesOnlyForASetOfATavoComparisonThatStands) {
    struct Case {
        const char* what;
        bool loadIntoTheRow;
        double shift;
    };
    for (const Case c : {Case{"nothing loaded", false, 35}, Case{"the set replaced", true, 0}}) {
        SCOPED_TRACE(c.what);
        fillKnownProfile(SlotCurTavo);
        auto& names = s.Tavo.Labels.lblTavoFileName;
        names[0] = QStringLiteral("BOARD1_K42HXZ_PCB_Ref_200601_0900.qpx");
        names[2] = QStringLiteral("BOARD1_K42HXZ_Tavo_200601_0920.qpx");
        s.SlotFileName[SlotCurTavo].clear(); // the step names no file of the set it made
        s.Tavo.RefPcbTimeBeforePt = 185;
        s.Tavo.CurTavoTimeBeforePt = 150;
        s.Tavo.Hooks.comparisonFileLoaded = [this](int slot) {
            if (slot == SlotCurTavo)
                s.Tavo.Labels.lblTavoFileName[2].clear();
        };
        s.ShownSlotMask = QStringLiteral("010000000");
        s.ActiveSlot = int16_t(SlotCurTavo - 1);
        s.Tavo.TavoMode = true;
        ui->DrawFullProfileGraph();
        s.Tavo.TavoMode = false;
        ASSERT_DOUBLE_EQ(s.Graph.Drawn.zoneShift, 35);

        if (c.loadIntoTheRow)
            ts.dialogs->answerFile(writeDataFile("other.qpx", "11111111", 1500));
        open([&c](frmColor& f) {
            if (c.loadIntoTheRow)
                f.sscmdFile[SlotCurTavo - 1]->click();
            f.sscmdStore->click();
        });
        EXPECT_EQ(s.Graph.Drawn.activeSlot, SlotCurTavo);
        EXPECT_DOUBLE_EQ(s.Graph.Drawn.zoneShift, c.shift);
    }
}
