#pragma once
// High/Low tolerance bands around a reference set: the reference plus and minus a tolerance
// that depends on where the sample lies against the peak time (before it, within 5 s of it,
// after it).

#include "model/profile_store.h"

namespace tavo {

struct BandTolerances {
    double before = 0; // whole degrees
    double around = 0;
    double after = 0;
};

enum class BandPartition {
    // 1..b1, b1..b2, b2..n with b1, b2 rounded (halves to even); the later window wins at b1, b2.
    Rounded,
    // every sample in one window by the unrounded bounds (TB - 5) / dt and (TB + 5) / dt.
    Exclusive,
};

// Builds High and Low over channels firstChannel..lastChannel and samples 1..n (n at most
// 8008). A source sample of 4095 stays 4095 in both; every other value gets the tolerance, the
// result held within the 16-bit range. Other samples and channels keep what they held.
void BuildBand(const ProfileSet& source, ProfileSet& high, ProfileSet& low, double tb, double dt,
               int n, int lastChannel, const BandTolerances& tol, BandPartition partition);

} // namespace tavo
