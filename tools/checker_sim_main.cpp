// checker-sim: runs a simulated checker holding a short sample run and prints the path of the
// serial device to point the program at (link it as ports/COMn in the program folder).
//
//   checker-sim [model 0..3] [sampling interval in ms] [hold|nak|ack]
//
// With an interval the checker samples a live run on its own clock and treats a poll for an index
// it has not sampled yet as the third argument says: holds the answer (the default), or answers
// NAK or ACK.

#include "support/checker_sim.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
std::atomic<bool> quit{false};
void onSignal(int) {
    quit = true;
}

// A reflow-like curve in tenths of a degree: ramp to a peak, then cool down.
int curve(int n, int count, int channel) {
    const int peak = 2400 + 30 * channel;
    const int half = count / 2;
    const int v =
        n < half ? 250 + (peak - 250) * n / half : peak - (peak - 400) * (n - half) / half;
    return v;
}
} // namespace

int main(int argc, char** argv) {
    const int model = argc > 1 ? std::atoi(argv[1]) : 2;
    static const char* masks[] = {"11111111", "111111", "11111111", "111111"};
    CheckerSim sim;
    CheckerSim::Run run;
    run.mask = masks[(model >= 0 && model <= 3) ? model : 2];
    run.countCode = 5; // 512 samples
    const int count = 500;
    run.series[0].assign(count, 300);
    run.series[1].assign(count, 280);
    for (size_t c = 0; c < run.mask.size(); ++c)
        for (int n = 0; n < count; ++n)
            run.series[c + 2].push_back(curve(n, count, int(c)));
    sim.setRun(run);
    sim.setLive('Q', count);
    if (argc > 2)
        sim.setLiveInterval(std::atoi(argv[2]));
    if (argc > 3) {
        const std::string mode = argv[3];
        sim.setNotYet(mode == "nak"   ? CheckerSim::NotYet::Nak
                      : mode == "ack" ? CheckerSim::NotYet::Ack
                                      : CheckerSim::NotYet::Hold);
    }
    if (!sim.start()) {
        std::fprintf(stderr, "checker-sim: cannot open a pseudo-terminal\n");
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("%s\n", sim.slavePath().c_str());
    std::fflush(stdout);
    while (!quit)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
