/*
 * Keeps a fingerprint of the run slot 1's file held, fills the sample tables and makes a fresh
 * state; NoteSlot1FileRun must run after slot 1 is read or written there, so that
 * Slot1FileRunSamples reports that run and not the samples held now.
 */
#include "model/app_state.h"

#include <QDir>
#include <algorithm>

void NoteSlot1FileRun(AppState& s) {
    const int records = std::clamp<int>(s.SlotFileRecords, 0, 8);
    s.SlotFileRun = AppState::FileRun{s.SlotFileName[SlotMain], records,
                                      SampleFingerprint(s.Store[SlotMain], records)};
}

uint64_t Slot1FileRunSamples(const AppState& s) {
    // A noted run counts only under the same file name and clamped record count; otherwise the
    // samples slot 1 now holds are fingerprinted.
    const int records = std::clamp<int>(s.SlotFileRecords, 0, 8);
    if (s.SlotFileRun && s.SlotFileRun->path == s.SlotFileName[SlotMain] &&
        s.SlotFileRun->records == records)
        return s.SlotFileRun->samples;
    return SampleFingerprint(s.Store[SlotMain], records);
}

void FillSampleTables(AppState& s) {
    static const char* timeNames[] = {"0.1s", "0.2s", "0.5s", "1s", "2s", "5s", "10s"};
    static const double timeValues[] = {0.1, 0.2, 0.5, 1, 2, 5, 10};
    static const int16_t counts[] = {8000, 6000, 4000, 2000, 1000, 500};
    // The tables are one-based: code 3 sits at index 4, so sampleInterval(3) reads 1 second.
    for (int i = 1; i <= 7; ++i)
        s.SampleTimeName[i] = QString::fromLatin1(timeNames[i - 1]);
    for (int i = 1; i <= 7; ++i)
        s.SampleTimeValue[i] = timeValues[i - 1];
    for (int i = 1; i <= 6; ++i)
        s.SampleCountName[i] = QString::number(counts[i - 1]);
    for (int i = 1; i <= 6; ++i)
        s.SampleCountValue[i] = counts[i - 1];
}

std::unique_ptr<AppState> MakeAppState(const QString& programDir) {
    auto s = std::make_unique<AppState>();
    s->ProgramDir = programDir;
    s->FixedFolderRoot = QDir::homePath();
    return s;
}
