#pragma once
// The value fields of the factory-information window `frmMain`. Other windows write and read
// them whether or not the window has been shown: the first access fills them from the settings
// record (the window's load step) and later writes stay until the window is closed.

#include <QString>
#include <array>

struct AppState;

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

// The window's load step: fills every field from the settings record (and sets a line speed of
// 0 to 100 in the record).
void FactoryFieldsLoad(AppState& s);

// The fields for writing or reading; runs the load step first when the window does not exist.
FactoryFields& FactoryWindowFields(AppState& s);

// Closing the window discards its fields; the next access loads them again.
void FactoryWindowClosed(AppState& s);

// Tells a factory window on screen that its fields were written.
void FactoryFieldsWritten(AppState& s);

// Box index of channel c (1-based) for a device of n channels: the vibration models (0 and 1)
// put their last two channels on "X-v" and "Z-v".
int ChannelBoxIndex(int model, int channelCount, int c);
