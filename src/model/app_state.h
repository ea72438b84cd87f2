#pragma once
// The program's shared state: the settings record, the specification table, the sample tables,
// the profile store with its companion variables and every subsystem's flags. One instance is
// owned by the application and passed by reference; tests build a fresh one each.

#include "model/analysis_state.h"
#include "model/device_models.h"
#include "model/device_state.h"
#include "model/graph_state.h"
#include "model/live_state.h"
#include "model/options_record.h"
#include "model/profile_store.h"
#include "model/report_state.h"
#include "model/spec_record.h"
#include "model/tavo_state.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/steady_clock.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class DialogService;

struct AppState {
    // Folder of options.cfg and specs.cfg.
    QString ProgramDir;
    // Root under which the fixed report folders are made (the home folder by default).
    QString FixedFolderRoot;

    OptionsRecord Options;
    SettingsFileState SettingsFile;
    SpecTable Specs;

    // Sample-time and sample-count tables, indexed by the sampling and record-length code + 1.
    OneBased<QString, 7> SampleTimeName;
    OneBased<double, 7> SampleTimeValue;
    OneBased<QString, 6> SampleCountName;
    OneBased<int16_t, 6> SampleCountValue;

    ProfileStore Store;
    QString ShownSlotMask;  // "1"/"0" per slot 1..9
    int16_t ActiveSlot = 0; // slot - 1
    OneBased<QString, 9> SlotFileName;
    // Records of the file SlotFileName(1) that slot 1 holds, counted from the first. A rewrite
    // of that file writes these from slot 1 and keeps the file's own bytes after them.
    int16_t SlotFileRecords = 8;
    // The run that file held when slot 1 read it or the program last wrote slot 1 there: a
    // fingerprint of the samples of those records, under that name. A save over the file tells
    // by it whether the file still holds that run or another was put there since.
    struct FileRun {
        QString path;
        int records = 0;
        uint64_t samples = 0;
    };
    std::optional<FileRun> SlotFileRun;
    bool ProfileLoaded = false;
    int16_t DataChannelCount = 0;
    int16_t DataTempChannelCount = 0;
    QString DataChannelMask;
    int16_t DataModel = 0;
    int16_t PcbChannelCount = 0;
    int16_t PcbTempChannelCount = 0;
    int16_t TavoChannelCount = 0;
    int16_t ProfileSampleCount = 0;
    int16_t ProfileMaxIntTemp = 0;
    int16_t ProfileBatteryMv = 0;

    bool SplashTimeUp = false;
    bool GraphInitDone = false;
    // The graph's pop-up window is open: a right-button click opens no second pop-up menu.
    bool PopupShown = false;

    GraphState Graph;
    AnalysisState Analysis;
    DeviceState Device;
    LiveState Live;
    TavoState Tavo;
    ReportState Report;

    // Platform services.
    std::shared_ptr<DialogService> Dialogs;
    Clock clock;
    // Monotonic time of time-outs, silences and paces; tests put a clock of their own here
    // before the serial link is made.
    std::shared_ptr<SteadyClock> SteadyTime = std::make_shared<SystemSteadyClock>();
    // The system calls the saves of a data file shown (File Save, Save As, Product
    // Informations) make; tests hand in calls that let another program write in between.
    files::SaveCalls DataFileSaveCalls = files::systemSaveCalls();

    // Sampling interval of a code, in seconds; 0 for a code outside the table.
    double sampleInterval(int sampleTimeIdx) const {
        return SampleTimeValue.valid(sampleTimeIdx + 1) ? SampleTimeValue[sampleTimeIdx + 1] : 0.0;
    }
    // Samples per channel of a record-length code; 0 for a code outside the table.
    int sampleCount(int sampleCountIdx) const {
        return SampleCountValue.valid(sampleCountIdx + 1) ? SampleCountValue[sampleCountIdx + 1]
                                                          : 0;
    }
};

// Slot 1 holds what the file SlotFileName(1) holds (records 1..SlotFileRecords): it was just read
// from there, or written there.
void NoteSlot1FileRun(AppState& s);
// The fingerprint of the run the file of slot 1 held when it was read or last written; that of
// the samples slot 1 holds when nothing was noted of that file.
uint64_t Slot1FileRunSamples(const AppState& s);

// Fills the four sample tables.
void FillSampleTables(AppState& s);

// A fresh state for the given program folder, on the heap (the profile store is large).
std::unique_ptr<AppState> MakeAppState(const QString& programDir);
