// checker-sim: runs a simulated checker holding a short sample run and prints the path of the
// serial device to point the program at (link it as ports/COMn in the program folder).
//
//   checker-sim [--battery VOLTS] [--stray EVERY] [--polls-only nak|silent] [model 0..3]
//               [sampling interval in ms] [hold|nak|ack|silent]
//
// With an interval the checker samples a live run on its own clock and treats a poll for an index
// it has not sampled yet as the third argument says: holds the answer (the default), answers NAK
// or ACK, or leaves it unanswered. Its battery is charged unless --battery says otherwise (a low
// one shows the live run's refusal). --stray puts a stray ACK, NAK or ETX of line noise before the
// reply to every EVERY-th frame. --polls-only makes a checker that, while it records a run,
// answers polls and "E" alone, refusing every other command (NAK) or leaving it unanswered.
// --help prints the usage; an argument it does not know ends it with the usage on the error
// output and status 2, before any pseudo-terminal is opened.

#include "model/device_models.h"
#include "support/checker_sim.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
std::atomic<bool> quit{false};
void onSignal(int) {
    quit = true;
}

constexpr int kDefaultModel = ModelK48HX;
constexpr int kUsageStatus = 2;

// Millivolts as volts, as many decimals as they take ("3.7 V", "2.95 V").
std::string volts(int mv) {
    std::string decimals = std::to_string(1000 + mv % 1000).substr(1);
    while (decimals.size() > 1 && decimals.back() == '0')
        decimals.pop_back();
    return std::to_string(mv / 1000) + "." + decimals + " V";
}

std::string usage() {
    std::string text =
        "Usage: checker-sim [--battery VOLTS] [--stray EVERY] [--polls-only nak|silent]\n"
        "                   [MODEL [INTERVAL-MS [hold|nak|ack|silent]]]\n"
        "       checker-sim --help\n"
        "\n"
        "A simulated checker on a pseudo-terminal, for trying tavo-ruroderu without one. It holds\n"
        "a run of 500 samples in its memory and answers the live run's polls. It prints the path\n"
        "of its serial device: link it as ports/COMn in the program's folder (ln -sfn PATH\n"
        "ports/COM1) and choose COMn in Factory > Configurations > Serial Port. It runs until\n"
        "Ctrl+C.\n"
        "\n"
        "  MODEL         the checker model it is, which decides its channels; choose the same\n"
        "                model in the graph window (\"Ref PCB\", and \"Tavo\" for Tavo runs):\n";
    for (int m = 0; m < DeviceModelCount; ++m) {
        const DeviceModelInfo& info = DeviceModelTable(m);
        const int vibration = info.channelCount - info.tempChannelCount;
        std::string line = "                  " + std::to_string(m) + "  " + info.tag + "  " +
                           std::string(7 - std::string(info.tag).size(), ' ') +
                           std::to_string(info.channelCount) +
                           " channels: " + std::to_string(info.tempChannelCount) + " thermocouples";
        if (vibration > 0)
            line += ", X-v and Z-v vibration";
        if (m == kDefaultModel)
            line += " (the default)";
        text += line + "\n";
    }
    text +=
        "  INTERVAL-MS   samples a live run on its own clock, one sample every INTERVAL-MS\n"
        "                milliseconds; without it (or 0) every poll is answered at once\n"
        "  hold|nak|ack|silent\n"
        "                what it does with a poll for a sample it has not taken yet: holds the\n"
        "                answer until it has (the default), answers NAK or ACK at once, or\n"
        "                leaves the poll unanswered\n"
        "  --battery VOLTS\n"
        "                the battery voltage it reports, 0 to 9.999 (" +
        volts(CheckerSim::Run().battery) +
        " by default); below\n"
        "                the live run's start limit (3.5 V) the program refuses to start\n"
        "                a run\n"
        "  --stray EVERY line noise: before its reply to every EVERY-th frame (1 or more) a\n"
        "                stray ACK, NAK or ETX in turn comes 2 ms after the frame, and the\n"
        "                reply 20 ms after it\n"
        "  --polls-only nak|silent\n"
        "                while it records a run (from \"B\" to \"E\") it answers polls and \"E\"\n"
        "                alone: every other command gets NAK, or no answer, and changes\n"
        "                nothing\n"
        "  --help        prints this help and ends\n";
    return text;
}

struct Arguments {
    int battery = CheckerSim::Run().battery; // millivolts
    int strayEvery = 0;
    int model = kDefaultModel;
    std::optional<int> intervalMs;
    CheckerSim::NotYet notYet = CheckerSim::NotYet::Hold;
    CheckerSim::WhileRecording whileRecording = CheckerSim::WhileRecording::AnswersAll;
};

std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// Volts with up to three decimals ("3.7", "2.95") as the millivolts of the checker's four-digit
// field, or nothing.
std::optional<int> millivolts(const std::string& text) {
    static const std::regex form(R"(([0-9])(?:\.([0-9]{1,3}))?)");
    std::smatch m;
    if (!std::regex_match(text, m, form))
        return std::nullopt;
    std::string decimals = m[2].str();
    decimals.resize(3, '0');
    return (m[1].str()[0] - '0') * 1000 + std::stoi(decimals);
}

// The arguments, or why they are refused.
std::optional<Arguments> parse(std::vector<std::string> args, std::string& refusal) {
    Arguments a;
    // The options first, wherever they stand; the numbers and the word follow in their order.
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name;
        for (const char* option : {"--battery", "--stray", "--polls-only"})
            if (arg == option || arg.rfind(std::string(option) + "=", 0) == 0)
                name = option;
        if (name.empty()) {
            rest.push_back(arg);
            continue;
        }
        const bool apart = arg == name;
        if (apart && i + 1 == args.size()) {
            refusal = name == "--battery" ? "--battery needs a voltage"
                      : name == "--stray" ? "--stray needs a number"
                                          : "--polls-only needs nak or silent";
            return std::nullopt;
        }
        const std::string value = apart ? args[++i] : arg.substr(name.size() + 1);
        if (name == "--polls-only") {
            if (value == "nak") {
                a.whileRecording = CheckerSim::WhileRecording::NaksOthers;
            } else if (value == "silent") {
                a.whileRecording = CheckerSim::WhileRecording::IgnoresOthers;
            } else {
                refusal = "no way of answering other commands '" + value + "': give nak or silent";
                return std::nullopt;
            }
            continue;
        }
        if (name == "--stray") {
            const std::optional<int> every = wholeNumber(value);
            if (!every || *every < 1) {
                refusal = "no frame count '" + value + "': give 1 or more";
                return std::nullopt;
            }
            a.strayEvery = *every;
            continue;
        }
        const std::optional<int> mv = millivolts(value);
        if (!mv) {
            refusal = "no battery voltage '" + value + "': give volts, 0 to 9.999";
            return std::nullopt;
        }
        a.battery = *mv;
    }
    args = std::move(rest);
    if (args.size() > 3) {
        refusal = "too many arguments";
        return std::nullopt;
    }
    for (const std::string& arg : args)
        if (!arg.empty() && arg[0] == '-' && !wholeNumber(arg)) {
            refusal = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    if (!args.empty()) {
        const auto model = wholeNumber(args[0]);
        if (!model || !IsKnownDeviceModel(*model)) {
            refusal = "no checker model '" + args[0] + "': give 0 to " +
                      std::to_string(DeviceModelCount - 1);
            return std::nullopt;
        }
        a.model = *model;
    }
    if (args.size() > 1) {
        a.intervalMs = wholeNumber(args[1]);
        if (!a.intervalMs || *a.intervalMs < 0) {
            refusal = "no sampling interval '" + args[1] + "': give milliseconds, 0 or more";
            return std::nullopt;
        }
    }
    if (args.size() > 2) {
        if (args[2] == "hold")
            a.notYet = CheckerSim::NotYet::Hold;
        else if (args[2] == "nak")
            a.notYet = CheckerSim::NotYet::Nak;
        else if (args[2] == "ack")
            a.notYet = CheckerSim::NotYet::Ack;
        else if (args[2] == "silent")
            a.notYet = CheckerSim::NotYet::Silent;
        else {
            refusal = "no way of answering early '" + args[2] + "': give hold, nak, ack or silent";
            return std::nullopt;
        }
    }
    return a;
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
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args)
        if (arg == "--help") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
    std::string refusal;
    const std::optional<Arguments> a = parse(args, refusal);
    if (!a) {
        std::fprintf(stderr, "checker-sim: %s\n\n%s", refusal.c_str(), usage().c_str());
        return kUsageStatus;
    }

    const DeviceModelInfo& model = DeviceModelTable(a->model);
    CheckerSim sim;
    CheckerSim::Run run;
    run.battery = a->battery;
    // One character per channel the model has.
    run.mask = std::string(model.mask).substr(0, size_t(model.channelCount));
    run.countCode = 5; // a record of 500 samples
    const int count = 500;
    run.series[0].assign(count, 300);
    run.series[1].assign(count, 280);
    for (size_t c = 0; c < run.mask.size(); ++c)
        for (int n = 0; n < count; ++n)
            run.series[c + 2].push_back(curve(n, count, int(c)));
    sim.setRun(run);
    sim.setLive('Q', count);
    if (a->intervalMs)
        sim.setLiveInterval(*a->intervalMs);
    sim.setNotYet(a->notYet);
    sim.setWhileRecording(a->whileRecording);
    sim.setStrayEvery(a->strayEvery);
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
