#pragma once
// A small profile in slot 1 and a sheet writer that records what the export writes.

#include "report/excel_export.h"
#include "support/test_state.h"
#include "support/xlsx_reader.h"

#include <gtest/gtest.h>
#include <map>

// Every cell written, by row and column, with a check that cells came row by row from the top
// and left to right, as a streaming workbook needs them.
class RecordingSheet : public SheetWriter {
  public:
    struct Cell {
        bool number = false;
        QString text;
        double value = 0;
        QString format; // of a number cell; empty: the general format
    };
    void setColumnWidth(double w) override { width = w; }
    void text(int row, int column, const QString& t) override {
        put(row, column, {false, t, 0, {}});
    }
    void number(int row, int column, double v, const QString& format) override {
        put(row, column, {true, {}, v, format});
    }

    // "B1" -> column 2, row 1.
    static std::pair<int, int> position(const QString& ref) {
        int column = 0, i = 0;
        while (i < ref.size() && ref[i].isLetter())
            column = column * 26 + (ref[i++].toLatin1() - 'A' + 1);
        return {ref.mid(i).toInt(), column};
    }
    const Cell* at(const QString& ref) const {
        const auto it = cells.find(position(ref));
        return it == cells.end() ? nullptr : &it->second;
    }
    QString textAt(const QString& ref) const {
        const Cell* c = at(ref);
        return c && !c->number ? c->text : QStringLiteral("<none>");
    }
    // What a number cell shows: its value in its number format, whose codes ("#", "0", ".")
    // read as the program's display patterns do.
    QString shownAt(const QString& ref) const {
        const Cell* c = at(ref);
        if (!c || !c->number)
            return QStringLiteral("<none>");
        return ShowNumber(c->value, c->format.isEmpty() ? QStringLiteral("General") : c->format);
    }
    bool rowWritten(int row) const {
        const auto it = cells.lower_bound({row, 0});
        return it != cells.end() && it->first.first == row;
    }

    std::map<std::pair<int, int>, Cell> cells;
    double width = -1;
    bool inOrder = true;

  private:
    void put(int row, int column, const Cell& c) {
        if (std::pair(row, column) <= last_)
            inOrder = false;
        last_ = {row, column};
        cells[{row, column}] = c;
    }
    std::pair<int, int> last_{0, 0};
};

class ExcelFixture : public ::testing::Test {
  protected:
    static constexpr const char* FileTime = "2019-03-07  14:05:09";

    ExcelFixture() : s(ts.s()) {
        s.Options.PcbModel = 0;
        s.PcbChannelCount = 8;
        s.Options.ZoneCountMinus1 = 2;
        s.ProfileSampleCount = 8000;
        for (int ch = 1; ch <= 8; ++ch)
            s.Store.at(1, ch).fillSamples(0);
        ChannelRecord& h = s.Store.at(1, 1);
        h.SampleTimeIdx = 2; // 0.5 s
        h.SampleCountIdx = 0;
        h.Customer = QStringLiteral("ACME");
        h.JobNo = QStringLiteral("J-17");
        h.BatchNo = QStringLiteral("B3");
        h.SolderType = QStringLiteral("SAC305");
        h.MachineNo = QStringLiteral("M2");
        h.LineSpeed = 80;
        h.LineLength = 0;
        h.MaxIntTempX10 = 425;
        h.BatteryMilliVolt = 3650;
        for (int z = 1; z <= 24; ++z) {
            h.ZoneUpperTemp[z] = float(100 + z);
            h.ZoneLowerTemp[z] = float(90 + z) + 0.5f;
            h.ZoneLength[z] = int16_t(300 + z);
        }
        // Four sample rows; at sample 5 no temperature channel reads, though X-v does.
        sample(1, 1, 5);
        sample(1, 2, 3500);
        sample(1, 3, 2456);
        sample(1, 7, 1500);
        sample(1, 8, -300);
        for (int i = 2; i <= 4; ++i)
            sample(i, 2, int16_t(1000 + i));
        sample(5, 1, 3600);
        sample(5, 7, 10);
        sample(6, 1, 2000);
    }

    void sample(int i, int channel, int16_t v) { s.Store.at(1, channel).Samples[i] = v; }

    RecordingSheet write(std::vector<int>* progress = nullptr) {
        RecordingSheet sheet;
        WriteExcelDataSheet(ExcelSheetSourceOf(s, QString::fromLatin1(FileTime)), sheet,
                            [progress](int p) {
                                if (progress)
                                    progress->push_back(p);
                            });
        EXPECT_TRUE(sheet.inOrder);
        return sheet;
    }

    TestState ts;
    AppState& s;
};
