#pragma once
// Programming the checker for its next run: sampling time ("S"), channel mask ("C") and record
// length ("T"), each sent until acknowledged and then asked back ("s", "c", "t"): a setting is
// programmed only when the checker answers with what was sent, since a stray ACK of line noise
// looks like its acknowledgement. Then the settings record, options.cfg, the factory window's
// fields, the slot-1 header and the graph window's legend follow what the checker holds, and the
// measured data, which no longer matches the checker, is emptied. No widgets here; frmChecker is
// the window.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

struct AppState;

namespace program {

// The sampling-time list: all seven intervals, or with RF the five from "0.5s" up (the RF link
// is too slow for 0.1 s and 0.2 s).
QStringList SampleTimeChoices(const AppState& s, bool rf);
int SampleTimeIdxFromList(int listIndex, bool rf);
int ListIndexForSampleTime(int sampleTimeIdx, bool rf);
// Selection of the list after the RF box changes, keeping the chosen interval where it can.
int ListIndexAfterRfChange(int listIndex, bool nowRf);

struct Request {
    int sampleTimeIdx = 0;        // 0..6
    int sampleCountIdx = 0;       // 0..5
    QString mask;                 // one "1"/"0" per PCB channel, channel 1 first
    std::array<bool, 10> boxes{}; // the window's channel boxes, as the factory window shows them
    bool rf = false;
    int16_t startTempX10 = 0;
};

class CheckerProgramming {
  public:
    explicit CheckerProgramming(AppState& s) : s_(s) {}

    enum class Result {
        Done,
        PortOpenError, // the port would not open, or the checker does not hold the sampling time
                       // (reported)
        Stopped,       // the user's Close; the program follows what the checker was found to hold
        Partial,       // the checker holds only part of it (reported); the program follows that
                       // part where it changed a setting
        PortError,     // the port failed before the checker took anything (reported)
        FileError,     // options.cfg could not be written (reported); everything else done
        Busy           // another operation is talking to the checker: nothing was done
    };
    Result run(const Request& r);

    // Progress bar (0..100; below 0: unchanged) and status text after each step.
    std::function<void(float bar, const QString& status)> onProgress;

  private:
    struct Taken {
        bool sampleTime = false, mask = false, count = false;
    };
    // How one setting went: sent until acknowledged, then asked back.
    struct Setting;
    Setting program(const QByteArray& command, char query, const QByteArray& value);
    // Whether anything the checker took differs from what the program holds: an attempt that
    // ended early having changed nothing leaves the program, its measured run and the file the
    // graph window names as they were.
    bool changes(const Request& r, const Taken& t) const;
    // Brings the program in line with what the checker took; false when options.cfg failed.
    bool follow(const Request& r, const Taken& t);
    void progress(float bar, const QString& status) {
        if (onProgress)
            onProgress(bar, status);
    }

    AppState& s_;
    bool running_ = false;
};

} // namespace program
