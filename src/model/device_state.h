#pragma once
// State of the serial link and the checker operations.

#include "platform/bytes.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class SerialLine;
class SerialLink;

// The value fields of the factory-information window `frmMain`. Other windows write and read
// them whether or not the window has been shown: the first access fills them from the settings
// record (the window's load step) and later writes stay until the window is closed.
struct FactoryFields {
    bool Loaded = false; // the window exists (shown or hidden)

    QString lblCustomer, lblJobNo, lblBatchNo, lblSolderType, lblMachineNo;
    QString lblLineSpeed, lblLineLength;
    QString txtAddInform;
    QString lblSampleTime, lblTotalSamples;
    std::array<bool, 10> sschkChannel{}; // "S1".."S8", "X-v", "Z-v"

    // Zone k (1..24) is element k - 1.
    std::array<QString, 24> lblUpper, lblLower, lblLength;
    std::array<bool, 24> zoneValueVisible{}; // the three value fields of a zone
};

constexpr int AuxSeriesLength = 8008;

// What the checker operations write into the graph window, which belongs to the shell. The shell
// sets these; an unset hook is skipped.
struct GraphWindowHooks {
    enum class Legend {
        Used,        // white box with a line across it in the pen colour; chkColor and
                     // sscmdColor enabled
        Off,         // button-face box; chkColor and sscmdColor disabled
        NotConnected // button-face box with the line across it; the controls left as they are
    };
    // Legend box `picLine(box)` (0..9) with its `chkColor(box)` and `sscmdColor(box)`.
    std::function<void(int box, Legend look, int32_t penColor)> setLegend;
    // `lblFileName` and `lblFileTime`.
    std::function<void(const QString& fileName, const QString& fileTime)> setFileLabels;
    // The show box `chkColor(box)` ticked or cleared.
    std::function<void(int box, bool shown)> setLegendShown;
    // `lblSampleTime` and `lblTotalSamples`.
    std::function<void(const QString& sampleTime, const QString& totalSamples)> setSampleLabels;
    // The text of the start-temperature box `txtStartTemp` (degrees C).
    std::function<QString()> startTempText;
    // The measured run of slot 1 was emptied (its samples, readings and file name gone): the
    // window shows nothing of it any more.
    std::function<void()> measuredRunEmptied;
};

// Keys of the factory window that open windows of other parts of the program. The shell sets
// them; a key whose hook is unset is refused with a message.
// Each opens its window for the factory window, which passes itself as the opener the window
// stays with on screen.
struct FactoryWindowHooks {
    std::function<void(QWidget* opener)> showProductInform; // `frmInform`, not modal
    std::function<void(QWidget* opener)> showPwiOptions;    // `frmSpec`, the specifications
    std::function<void(QWidget* opener)> showExcelConvert;  // `frmExcelConvert`, modal
    std::function<void(QWidget* opener)> showTavoOptions;   // `frmTavoOptions`, not modal
};

struct DeviceState {
    // Serial link buffers and flags, one set for the whole program (see SerialLink).
    QByteArray TransmitBuffer;
    QByteArray ReplyBuffer;
    QByteArray InputChunk;
    int16_t ChecksumSum = 0;
    QByteArray ChecksumText; // exactly two characters
    bool ReplyComplete = false;
    bool ReplyTimedOut = false;
    bool TransactionFailed = false;
    bool PortError = false;
    bool AbortRequest = false; // a user's Close or Cancel during a serial wait
    bool LinkAborted = false;

    // Remote Start and Stop give up as the other commands do, within this many cycles.
    int RemoteMaxCycles = 3;
    // A checker command of the download, programming or calibration gives up when it has had
    // no usable reply for as long as this many cycles of six sends take on a silent line (36 s
    // at the 2-s reply time-out), however many damaged replies or NAKs came in that time; or
    // after six times as many replies that answer something else.
    int GiveUpCycles = 3;

    // The one serial port of the program with its transaction; made on first use over the line
    // MakeLine makes for the program folder's ports.
    std::shared_ptr<SerialLink> Link;
    // The system's serial port in the program (UseSystemSerialPort, serial_port.h), set at
    // start-up; tests set a port on a pseudo-terminal the same way, or put a link over a line in
    // memory straight into Link. Unset, the link has no device to open.
    std::function<std::unique_ptr<SerialLine>(const QString& programDir)> MakeLine;

    // The checker's internal-temperature and reference series of the last download or live run
    // (tenths of a degree; 4095 = nothing stored), and the per-channel sums and averages.
    OneBased<int16_t, AuxSeriesLength> IntTempSeries = filledSeries();
    OneBased<int16_t, AuxSeriesLength> RefTempSeries = filledSeries();
    OneBased<int32_t, 8> ChannelSum;
    OneBased<int16_t, 8> ChannelAverage;
    OneBased<float, 8> ChannelEndTime;

    // The factory window's value fields (`frmMain`), which exist before the window is shown.
    FactoryFields Factory;
    // Set by the factory window while it is on screen: shows the fields again after a write.
    std::function<void()> FactoryViewRefresh;

    // Calibration offsets the checker last acknowledged from the calibration window, per channel:
    // tenths of a degree on temperature channels, hundredths of a g on the two vibration
    // channels. Kept for the run of the program only.
    OneBased<int16_t, 8> SentOffsets;

    GraphWindowHooks GraphHooks;
    FactoryWindowHooks FactoryHooks;

    static OneBased<int16_t, AuxSeriesLength> filledSeries() {
        OneBased<int16_t, AuxSeriesLength> s;
        s.fill(4095);
        return s;
    }
};
