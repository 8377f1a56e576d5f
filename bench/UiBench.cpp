// SPDX-License-Identifier: MIT
// Start-up and interaction benchmark: runs the probe programs that stand next to it, the
// game's and the minimal Qt program's, side by side and interleaved, on each platform asked
// for, and checks the game against the minimal program measured in the same run.
//
//   bench_ui [--platform=offscreen] [--platform=xcb:<display>] [--startup-runs=N]
//            [--open-runs=N] [--taps=N] [--tap-runs=N] [--warm-up=N] [--cpu=N]
//            [--no-realtime] [--count-runs=N] [--counted-taps=N]
//
// The budgets are kept in instructions, counted under valgrind's callgrind, which the load of
// the machine does not move; times, CPU times and peak memory are reported beside them.
//
// Exits with 1 when a budget is missed, 2 when a probe fails.
#include "BudgetReport.h"
#include "core/Arpa.h"
#include "core/ScoreCodec.h"
#include "core/ScoreFile.h"
#include "probe/Clock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/personality.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr double kStartupRatioBudget = 1.06;
constexpr double kTapRatioBudget = 2.0;
constexpr double kNewBoardBudgetUs = 1000.0;
constexpr int kProbeTimeoutSeconds = 120;

struct Platform {
    std::string label;   // as printed: "offscreen", "xcb :99"
    std::string qpa;     // QT_QPA_PLATFORM
    std::string display; // DISPLAY, xcb only
};

struct Options {
    std::vector<Platform> platforms;
    int startupRuns = 21;
    int openRuns = 11;
    int taps = 1000;
    int tapRuns = 3;
    int warmUp = 50;
    // Runs of the game's and the minimal program's start-up under callgrind (the other probes
    // run there once: their budgets are far from their figures), and the taps counted there.
    int countRuns = 5;
    int countedTaps = 200;
    int cpu = -1;
    // Run the tap probes at a real-time priority where the system allows it, so that other
    // programs on the same processor cannot preempt a tap in the middle.
    bool realtime = true;
};

// ---- Statistics

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    // Nearest rank: the smallest value with at least `fraction` of all values at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * values.size()));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double Median(const std::vector<double>& values) {
    return Percentile(values, 0.5);
}

// The median of a[i] - b[i], for samples taken in pairs.
double MedianOfDifferences(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> differences;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        differences.push_back(a[i] - b[i]);
    return Median(differences);
}

double Ratio(double game, double minimal) {
    return game < 0 || minimal <= 0 ? -1 : game / minimal;
}

// ---- Running a probe

std::string Dirname(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string SelfDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        throw std::runtime_error("cannot find my own executable");
    path[length] = 0;
    return Dirname(path);
}

std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path ? path : "/usr/bin:/bin");
    std::string directory;
    while (std::getline(directories, directory, ':')) {
        const std::string candidate = directory + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// A fresh working directory with a data folder holding a score file, as after the game's
// first run, so that start-up reads one. The probes get it as their XDG_DATA_HOME, which keeps
// them away from the player's own folder.
class ScratchDirectory {
public:
    ScratchDirectory() {
        char pattern[] = "/tmp/pomppeli-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot make a scratch directory");
        path_ = pattern;
        score::ScoreTable table;
        score::GameSettings settings;
        AsetaSiemen(1);
        score::ApplyDefaults(table, settings, Arvo);
        mkdir(DataHome().c_str(), 0700);
        mkdir(DataFolder().c_str(), 0700);
        if (!score::SaveFileAtomically(DataFolder() + "/" + score::kFileName,
                                       score::WriteScoreFile(table, settings)))
            throw std::runtime_error("cannot write the score file");
    }
    ~ScratchDirectory() {
        RemoveCounts();
        unlink((DataFolder() + "/" + score::kFileName).c_str());
        rmdir(DataFolder().c_str());
        rmdir(DataHome().c_str());
        unlink(Log().c_str());
        rmdir(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    std::string DataHome() const { return path_ + "/data"; }
    std::string DataFolder() const { return DataHome() + "/hurjapomppeli"; }
    std::string Log() const { return path_ + "/probe-stderr.log"; }

private:
    // The counts that callgrind wrote for processes forked by a probe, which nothing reads.
    void RemoveCounts() const {
        DIR* listing = opendir(path_.c_str());
        if (!listing)
            return;
        std::vector<std::string> counts;
        while (const dirent* entry = readdir(listing))
            if (std::strncmp(entry->d_name, "callgrind.", 10) == 0)
                counts.push_back(path_ + "/" + entry->d_name);
        closedir(listing);
        for (const std::string& count : counts)
            unlink(count.c_str());
    }

    std::string path_;
};

std::vector<std::string> EnvironmentFor(const Platform& platform) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("QT_QPA_PLATFORM=", 0) != 0 && variable.rfind("DISPLAY=", 0) != 0 &&
            variable.rfind("XDG_DATA_HOME=", 0) != 0)
            environment.push_back(variable);
    }
    environment.push_back("QT_QPA_PLATFORM=" + platform.qpa);
    if (!platform.display.empty())
        environment.push_back("DISPLAY=" + platform.display);
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

struct ProbeRun {
    std::int64_t startNs = 0; // taken in this process right before the fork
    pid_t pid = 0;
    std::string output;
};

// How a probe is started besides its command.
struct ProbeSetup {
    std::vector<std::string> environment; // added to the platform's
    // Without address-space randomisation, so that the same work runs the same instructions.
    bool fixedAddresses = false;
};

// Starts `arguments` in the scratch directory with the platform's environment and returns
// what it printed. Its standard error goes to the scratch directory's log.
ProbeRun RunProbe(std::vector<std::string> arguments, const Platform& platform,
                  const ScratchDirectory& scratch, const ProbeSetup& setup = {}) {
    std::vector<std::string> environment = EnvironmentFor(platform);
    environment.push_back("XDG_DATA_HOME=" + scratch.DataHome());
    environment.insert(environment.end(), setup.environment.begin(), setup.environment.end());
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    const int log = open(scratch.Log().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

    ProbeRun run;
    run.startNs = MonotonicNanoseconds();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (chdir(scratch.Path().c_str()) != 0)
            _exit(126);
        if (setup.fixedAddresses && personality(ADDR_NO_RANDOMIZE) == -1)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    run.pid = child;
    close(pipeEnds[1]);
    if (log >= 0)
        close(log);
    if (child < 0) {
        close(pipeEnds[0]);
        throw std::runtime_error("fork failed");
    }

    const std::int64_t deadline = run.startNs + std::int64_t{kProbeTimeoutSeconds} * 1000000000;
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        const std::int64_t left = deadline - MonotonicNanoseconds();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left / 1000000) + 1) < 0 && errno != EINTR)
            break;
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    if (timedOut)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::string command;
    for (const std::string& argument : arguments)
        command += (command.empty() ? "" : " ") + argument;
    if (timedOut)
        throw std::runtime_error(command + " timed out; see " + scratch.Log());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command + " failed (status " + std::to_string(status) + "); see " +
                                 scratch.Log());
    return run;
}

// The value of "<key>=<value>" in a probe's output.
std::string Field(const std::string& output, const std::string& key) {
    const std::string marker = key + "=";
    std::size_t at = 0;
    while ((at = output.find(marker, at)) != std::string::npos) {
        if (at == 0 || output[at - 1] == ' ' || output[at - 1] == '\n')
            break;
        ++at;
    }
    if (at == std::string::npos)
        throw std::runtime_error("a probe did not report " + key + ": \"" + output + "\"");
    const std::size_t begin = at + marker.size();
    return output.substr(begin, output.find_first_of(" \n", begin) - begin);
}

// ---- Counting instructions

// Runs probes under valgrind's callgrind and reads back how many instructions they executed.
// Unlike time, the count does not move with the load of the machine: the same work runs the
// same instructions. What little still varies between runs (where the heap's strings fall,
// which changes how fast the string functions are, and how often a helper thread wakes) is
// kept small by fixed addresses and Qt's fixed hash seed.
class InstructionCounter {
public:
    explicit InstructionCounter(const ScratchDirectory& scratch)
        : scratch_(scratch), valgrind_(FindInPath("valgrind")) {}

    bool Available() const { return !valgrind_.empty(); }

    // The counts of one run of `probe` by name: "total" is the whole process from its start to
    // its exit (a forked child not included), every other name one that the probe dumped
    // (probe/Counting.h). With `fromStart` false, only what the probe marks is counted.
    std::map<std::string, double> Count(const std::vector<std::string>& probe,
                                        const Platform& platform, bool fromStart) const {
        if (!Available())
            throw std::runtime_error("valgrind is not installed: cannot count instructions");
        std::vector<std::string> command = {valgrind_, "--tool=callgrind",
                                            "--callgrind-out-file=" + OutputBase() + "%p"};
        if (!fromStart)
            command.push_back("--collect-atstart=no");
        command.insert(command.end(), probe.begin(), probe.end());
        const ProbeRun run =
            RunProbe(command, platform, scratch_, {{"QT_HASH_SEED=0"}, /*fixedAddresses=*/true});
        return ReadDumps(OutputBase() + std::to_string(run.pid));
    }

private:
    std::string OutputBase() const { return scratch_.Path() + "/callgrind."; }

    // Reads and removes the dumps of one process: "<base>" and "<base>.<n>".
    static std::map<std::string, double> ReadDumps(const std::string& base) {
        const std::string directory = Dirname(base);
        const std::string prefix = base.substr(directory.size() + 1);
        std::map<std::string, double> counts;
        DIR* listing = opendir(directory.c_str());
        if (!listing)
            throw std::runtime_error("cannot read " + directory);
        std::vector<std::string> dumps;
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == prefix || name.rfind(prefix + ".", 0) == 0)
                dumps.push_back(directory + "/" + name);
        }
        closedir(listing);
        for (const std::string& dump : dumps) {
            const auto [name, count] = ReadDump(dump);
            counts[name] += count;
            unlink(dump.c_str());
        }
        if (counts.count("total") == 0)
            throw std::runtime_error("callgrind wrote no count at the exit of " + prefix);
        return counts;
    }

    // The dump's name ("total" for the one written at the exit) and its instructions.
    static std::pair<std::string, double> ReadDump(const std::string& path) {
        const std::string requested = "desc: Trigger: Client Request: ";
        std::ifstream in(path);
        std::string line;
        std::string name = "total";
        double count = -1;
        while (std::getline(in, line)) {
            if (line.rfind(requested, 0) == 0)
                name = line.substr(requested.size());
            else if (line.rfind("totals: ", 0) == 0 ||
                     (count < 0 && line.rfind("summary: ", 0) == 0))
                count = std::stod(line.substr(line.find(' ') + 1));
        }
        if (count < 0)
            throw std::runtime_error("no instruction count in " + path);
        return {name, count};
    }

    const ScratchDirectory& scratch_;
    std::string valgrind_;
};

// ---- Start-up

struct StartupSamples {
    std::vector<double> ms;
    std::vector<double> cpuMs;
    std::vector<double> peakMb;
};

void StartOnce(const std::vector<std::string>& probe, const Platform& platform,
               const ScratchDirectory& scratch, StartupSamples& into) {
    const ProbeRun run = RunProbe(probe, platform, scratch);
    const double paintedNs = std::stod(Field(run.output, "painted_ns"));
    into.ms.push_back((paintedNs - static_cast<double>(run.startNs)) / 1e6);
    into.cpuMs.push_back(std::stod(Field(run.output, "cpu_ns")) / 1e6);
    into.peakMb.push_back(std::stod(Field(run.output, "hwm_kb")) / 1024.0);
}

struct StartupResult {
    StartupSamples game;
    StartupSamples minimal;
    // The game doing at start-up all that it leaves until needed: what waiting saves.
    StartupSamples eager;
};

// Interleaved as game, eager game, minimal, then minimal, eager game, game, ... so that a
// slow drift of the machine weighs on all alike. One untimed start of each first warms the
// file cache.
StartupResult MeasureStartup(const Options& options, const Platform& platform,
                             const ScratchDirectory& scratch, const std::string& dir) {
    const std::vector<std::string> game = {dir + "/probe_startup_game"};
    const std::vector<std::string> eager = {dir + "/probe_startup_game", "--eager"};
    const std::vector<std::string> minimal = {dir + "/probe_startup_minimal"};
    StartupResult result;
    StartupSamples discard;
    StartOnce(game, platform, scratch, discard);
    StartOnce(eager, platform, scratch, discard);
    StartOnce(minimal, platform, scratch, discard);
    for (int i = 0; i < options.startupRuns; ++i) {
        if (i % 2 == 0) {
            StartOnce(game, platform, scratch, result.game);
            StartOnce(eager, platform, scratch, result.eager);
            StartOnce(minimal, platform, scratch, result.minimal);
        } else {
            StartOnce(minimal, platform, scratch, result.minimal);
            StartOnce(eager, platform, scratch, result.eager);
            StartOnce(game, platform, scratch, result.game);
        }
    }
    return result;
}

// Instructions from the start of each program to its first frame, one per run.
struct StartupCounts {
    std::vector<double> game, minimal, eager;
};

StartupCounts CountStartup(const Options& options, const Platform& platform,
                           const InstructionCounter& counter, const std::string& dir) {
    const std::vector<std::string> game = {dir + "/probe_startup_game"};
    const std::vector<std::string> eager = {dir + "/probe_startup_game", "--eager"};
    const std::vector<std::string> minimal = {dir + "/probe_startup_minimal"};
    StartupCounts counts;
    for (int i = 0; i < options.countRuns; ++i) {
        counts.game.push_back(counter.Count(game, platform, true).at("total"));
        counts.minimal.push_back(counter.Count(minimal, platform, true).at("total"));
    }
    counts.eager.push_back(counter.Count(eager, platform, true).at("total"));
    return counts;
}

// ---- Openings of the secondary windows

const char* const kSecondaryWindows[] = {"highscore", "newscore", "asetus", "help"};

// Taken in pairs, a first and a later opening in each run.
struct OpeningSamples {
    std::vector<double> firstMs, laterMs, firstCpuMs, laterCpuMs;

    // First minus later, the median of the run-by-run differences.
    double ExtraMs() const { return MedianOfDifferences(firstMs, laterMs); }
    double ExtraCpuMs() const { return MedianOfDifferences(firstCpuMs, laterCpuMs); }
};

using OpeningResult = std::map<std::string, OpeningSamples>;

// The preparing of the windows in idle time after the first frame: in all, and its longest
// turn of the event loop (the longest that a click may wait for it).
struct PreparingSamples {
    std::vector<double> totalMs, longestTurnMs;
};

double Milliseconds(const std::string& output, const std::string& key) {
    return std::stod(Field(output, key)) / 1e6;
}

void OpenOnce(const std::vector<std::string>& probe, const Platform& platform,
              const ScratchDirectory& scratch, OpeningResult& into, PreparingSamples* preparing) {
    const std::string output = RunProbe(probe, platform, scratch).output;
    if (preparing) {
        preparing->totalMs.push_back(Milliseconds(output, "prepare_ns"));
        preparing->longestTurnMs.push_back(Milliseconds(output, "prepare_turn_ns"));
    }
    for (const char* window : kSecondaryWindows) {
        const std::string name = window;
        OpeningSamples& samples = into[name];
        samples.firstMs.push_back(Milliseconds(output, name + "_first_ns"));
        samples.laterMs.push_back(Milliseconds(output, name + "_later_ns"));
        samples.firstCpuMs.push_back(Milliseconds(output, name + "_first_cpu_ns"));
        samples.laterCpuMs.push_back(Milliseconds(output, name + "_later_cpu_ns"));
    }
}

// The instructions of each opening, first and later, one pair per run.
struct OpeningCounts {
    std::map<std::string, std::vector<double>> first, later;

    double Extra(const std::string& window) const {
        return MedianOfDifferences(first.at(window), later.at(window));
    }
};

struct Openings {
    OpeningResult game;
    OpeningResult eager; // every window built at start-up, for comparison
    PreparingSamples preparing;
    OpeningCounts gameCounts;
    OpeningCounts eagerCounts;
};

void CountOpenings(const std::vector<std::string>& probe, const Platform& platform,
                   const InstructionCounter& counter, OpeningCounts& into) {
    const auto counts = counter.Count(probe, platform, false);
    for (const char* window : kSecondaryWindows) {
        const std::string name = window;
        into.first[name].push_back(counts.at(name + "_first"));
        into.later[name].push_back(counts.at(name + "_later"));
    }
}

Openings MeasureOpenings(const Options& options, const Platform& platform,
                         const ScratchDirectory& scratch, const InstructionCounter& counter,
                         const std::string& dir) {
    const std::vector<std::string> game = {dir + "/probe_open_game"};
    const std::vector<std::string> eager = {dir + "/probe_open_game", "--eager"};
    Openings result;
    for (int i = 0; i < options.openRuns; ++i) {
        for (const bool runGame : {i % 2 == 0, i % 2 != 0}) { // game first in even runs
            if (runGame)
                OpenOnce(game, platform, scratch, result.game, &result.preparing);
            else
                OpenOnce(eager, platform, scratch, result.eager, nullptr);
        }
    }
    CountOpenings(game, platform, counter, result.gameCounts);
    CountOpenings(eager, platform, counter, result.eagerCounts);
    return result;
}

// ---- Taps

struct TapResult {
    std::vector<double> gameUs;
    std::vector<double> minimalUs;
    std::map<int, std::vector<double>> newBoardUs; // level -> per-run medians
    double gameInstructions = -1;                  // per tap
    double minimalInstructions = -1;
};

// Instructions per tap, from one run counted under callgrind.
double CountTaps(const Options& options, const Platform& platform,
                 const InstructionCounter& counter, const std::string& probe) {
    const std::vector<std::string> command = {
        probe, "--taps=" + std::to_string(options.countedTaps),
        "--warm-up=" + std::to_string(options.warmUp), "--boards=1"};
    return counter.Count(command, platform, false).at("taps") / options.countedTaps;
}

std::vector<double> TapsOf(const std::string& output) {
    std::vector<double> us;
    std::stringstream list(Field(output, "taps_ns"));
    std::string value;
    while (std::getline(list, value, ','))
        us.push_back(std::stod(value) / 1000.0);
    return us;
}

bool RealtimeAllowed() {
    static const bool allowed =
        !FindInPath("chrt").empty() && std::system("chrt -f 50 true >/dev/null 2>&1") == 0;
    return allowed;
}

// A real-time probe that waits for an X server on its own processor could starve the server.
bool Realtime(const Options& options, const Platform& platform) {
    return options.realtime && RealtimeAllowed() &&
           (platform.qpa != "xcb" || sysconf(_SC_NPROCESSORS_ONLN) >= 2);
}

std::vector<std::string> PinnedCommand(const Options& options, const Platform& platform,
                                       const std::string& probe) {
    std::vector<std::string> command;
    const std::string taskset = FindInPath("taskset");
    if (!taskset.empty())
        command = {taskset, "-c", std::to_string(options.cpu)};
    if (Realtime(options, platform))
        command.insert(command.end(), {FindInPath("chrt"), "-f", "50"});
    command.push_back(probe);
    command.push_back("--taps=" + std::to_string(options.taps));
    command.push_back("--warm-up=" + std::to_string(options.warmUp));
    return command;
}

TapResult MeasureTaps(const Options& options, const Platform& platform,
                      const ScratchDirectory& scratch, const InstructionCounter& counter,
                      const std::string& dir) {
    const auto game = PinnedCommand(options, platform, dir + "/probe_tap_game");
    const auto minimal = PinnedCommand(options, platform, dir + "/probe_tap_minimal");
    TapResult result;
    auto runGame = [&] {
        const ProbeRun run = RunProbe(game, platform, scratch);
        const auto taps = TapsOf(run.output);
        result.gameUs.insert(result.gameUs.end(), taps.begin(), taps.end());
        for (int level : {15, 60, 360, INT_MAX})
            result.newBoardUs[level].push_back(
                std::stod(Field(run.output, "generate_" + std::to_string(level) + "_ns")) / 1000.0);
    };
    auto runMinimal = [&] {
        const auto taps = TapsOf(RunProbe(minimal, platform, scratch).output);
        result.minimalUs.insert(result.minimalUs.end(), taps.begin(), taps.end());
    };
    for (int i = 0; i < options.tapRuns; ++i) {
        if (i % 2 == 0) {
            runGame();
            runMinimal();
        } else {
            runMinimal();
            runGame();
        }
    }
    result.gameInstructions = CountTaps(options, platform, counter, dir + "/probe_tap_game");
    result.minimalInstructions = CountTaps(options, platform, counter, dir + "/probe_tap_minimal");
    return result;
}

// ---- Report

std::string Range(double low, double high) {
    char text[40];
    std::snprintf(text, sizeof text, "%.1f .. %.1f", low, high);
    return text;
}

// One row of the start-up table; the columns line up with the header in ReportPlatform.
void PrintSpread(const char* name, const StartupSamples& samples) {
    const auto& ms = samples.ms;
    const auto& mb = samples.peakMb;
    std::printf("  %-20s %8.1f ms  %-14s  %-14s  %6.1f ms  %6.1f MB  %s\n", name, Median(ms),
                Range(Percentile(ms, 0.25), Percentile(ms, 0.75)).c_str(),
                Range(Percentile(ms, 0), Percentile(ms, 1)).c_str(), Median(samples.cpuMs),
                Median(mb), Range(Percentile(mb, 0), Percentile(mb, 1)).c_str());
}

constexpr double kMillion = 1e6;

// The instructions to the first frame; returns the ratio game / minimal.
double ReportStartupCounts(const Options& options, const StartupCounts& counts) {
    std::printf("Instructions from the start of the process to the end of the first frame's flush "
                "(callgrind), %d runs each (all at start: %zu)\n",
                options.countRuns, counts.eager.size());
    std::printf("  %-20s %11s  %s\n", "", "median", "min .. max");
    const auto row = [](const char* name, const std::vector<double>& values) {
        std::printf("  %-20s %9.3f M  %.3f .. %.3f M\n", name, Median(values) / kMillion,
                    Percentile(values, 0) / kMillion, Percentile(values, 1) / kMillion);
    };
    row("game", counts.game);
    row("minimal Qt program", counts.minimal);
    row("game, all at start", counts.eager);
    const double ratio = Ratio(Median(counts.game), Median(counts.minimal));
    std::printf("  %-20s %9.4f x\n", "game / minimal", ratio);
    return ratio;
}

// The start-up times, reported beside the counts.
void ReportStartupTimes(const Options& options, const StartupResult& startup) {
    std::printf("Start-up to the painted main window, %d runs each, interleaved\n",
                options.startupRuns);
    std::printf("  %-20s %11s  %-14s  %-14s  %9s  %9s  %s\n", "", "median", "p25 .. p75",
                "min .. max", "CPU time", "peak RSS", "min .. max");
    PrintSpread("game", startup.game);
    PrintSpread("minimal Qt program", startup.minimal);
    PrintSpread("game, all at start", startup.eager);
    std::printf("  %-20s %8.2f x   %-14s  %-14s  %6.2f x   %6.2f x\n", "game / minimal",
                Ratio(Median(startup.game.ms), Median(startup.minimal.ms)), "", "",
                Ratio(Median(startup.game.cpuMs), Median(startup.minimal.cpuMs)),
                Ratio(Median(startup.game.peakMb), Median(startup.minimal.peakMb)));
    std::printf("  (time from the fork of the process to the end of the first frame's flush; "
                "CPU time and peak RSS at that moment)\n");
    // Peak RSS depends on which pages of the libraries are already cached (the kernel maps
    // cached ones around each fault) and on the threads' timing; it moves by about one per
    // cent between runs: reported only.
    // Like the openings' extra, the median of the round-by-round differences: a round starts
    // the two within milliseconds, so a change in the machine's load weighs on both alike.
    std::printf(
        "  start-up saved by building the windows when needed: %.2f ms (CPU time %.2f ms)\n",
        MedianOfDifferences(startup.eager.ms, startup.game.ms),
        MedianOfDifferences(startup.eager.cpuMs, startup.game.cpuMs));
}

// The openings' tables; returns the sum over the four windows of the median extra
// instructions of a first opening over a later one.
double ReportOpenings(const Options& options, const Openings& openings) {
    std::printf("Opening a secondary window: from the click to its first painted frame, %d runs, "
                "median (CPU time)\n",
                options.openRuns);
    std::printf("  %-12s %-20s %-20s %-20s %s\n", "", "first opening", "later opening",
                "first - later", "first - later, window built at start-up");
    double extraSum = 0;
    double extraCpuSum = 0;
    double eagerSum = 0;
    double eagerCpuSum = 0;
    for (const char* window : kSecondaryWindows) {
        const OpeningSamples& game = openings.game.at(window);
        const OpeningSamples& eager = openings.eager.at(window);
        extraSum += game.ExtraMs();
        extraCpuSum += game.ExtraCpuMs();
        eagerSum += eager.ExtraMs();
        eagerCpuSum += eager.ExtraCpuMs();
        std::printf("  %-12s %6.2f ms (%5.2f)    %6.2f ms (%5.2f)    %6.2f ms (%5.2f)    %6.2f ms "
                    "(%5.2f)\n",
                    window, Median(game.firstMs), Median(game.firstCpuMs), Median(game.laterMs),
                    Median(game.laterCpuMs), game.ExtraMs(), game.ExtraCpuMs(), eager.ExtraMs(),
                    eager.ExtraCpuMs());
    }
    std::printf("  %-12s %-20s %-20s %6.2f ms (%5.2f)    %6.2f ms (%5.2f)\n", "all four", "", "",
                extraSum, extraCpuSum, eagerSum, eagerCpuSum);
    std::printf("  (first openings after the windows were prepared in idle time after the first "
                "frame: %.2f ms in all, longest turn of the event loop %.2f ms)\n",
                Median(openings.preparing.totalMs), Median(openings.preparing.longestTurnMs));

    std::printf("  The same openings in instructions (callgrind), one run\n");
    const OpeningCounts& game = openings.gameCounts;
    const OpeningCounts& eager = openings.eagerCounts;
    double countSum = 0;
    double eagerCountSum = 0;
    for (const char* window : kSecondaryWindows) {
        countSum += game.Extra(window);
        eagerCountSum += eager.Extra(window);
        std::printf("  %-12s %9.3f M %10s %9.3f M %10s %9.3f M %10s %9.3f M\n", window,
                    Median(game.first.at(window)) / kMillion, "",
                    Median(game.later.at(window)) / kMillion, "", game.Extra(window) / kMillion, "",
                    eager.Extra(window) / kMillion);
    }
    std::printf("  %-12s %-20s %-20s %9.3f M %10s %9.3f M\n", "all four", "", "",
                countSum / kMillion, "", eagerCountSum / kMillion);
    return countSum;
}

void ReportTaps(const Options& options, const Platform& platform, const TapResult& taps) {
    std::printf("Tap to the end of its repaint, %d runs x %d taps each (after %d untimed), "
                "pinned to CPU %d%s; instructions of %d taps (callgrind)\n",
                options.tapRuns, options.taps, options.warmUp, options.cpu,
                Realtime(options, platform) ? ", real-time priority" : "", options.countedTaps);
    std::printf("  %-20s %11s  %11s  %16s\n", "", "median", "p99", "instructions");
    const double gameMedian = Median(taps.gameUs);
    const double gameP99 = Percentile(taps.gameUs, 0.99);
    const double minimalMedian = Median(taps.minimalUs);
    const double minimalP99 = Percentile(taps.minimalUs, 0.99);
    std::printf("  %-20s %8.1f us  %8.1f us  %12.0f /tap\n", "game", gameMedian, gameP99,
                taps.gameInstructions);
    std::printf("  %-20s %8.1f us  %8.1f us  %12.0f /tap\n", "minimal Qt program", minimalMedian,
                minimalP99, taps.minimalInstructions);
    std::printf("  %-20s %8.2f x   %8.2f x   %12.3f x\n", "game / minimal",
                Ratio(gameMedian, minimalMedian), Ratio(gameP99, minimalP99),
                Ratio(taps.gameInstructions, taps.minimalInstructions));

    std::printf("New board in the game: generated, 144 tiles drawn, repainted (median)\n");
    for (const auto& [level, medians] : taps.newBoardUs)
        std::printf("  ArvoLauta(%d)%*s %8.1f us\n", level,
                    static_cast<int>(10 - std::to_string(level).size()), "", Median(medians));
}

// Times move with the load of the machine (on two processors by several hundredths between
// runs), and so does the peak memory, by less; they are reported only. The budgets that compare
// the game with the minimal program are kept in instructions.
void ReportPlatform(const Options& options, const Platform& platform, const StartupResult& startup,
                    const StartupCounts& counts, const Openings& openings, const TapResult& taps,
                    BudgetReport& budgets) {
    std::printf("\n=== Platform: %s ===\n", platform.label.c_str());
    const double startRatio = ReportStartupCounts(options, counts);
    const double savedInstructions = Median(counts.eager) - Median(counts.game);
    std::printf("  start-up saved by building the windows when needed: %.3f M instructions\n",
                savedInstructions / kMillion);
    ReportStartupTimes(options, startup);
    const double openingsExtra = ReportOpenings(options, openings);
    ReportTaps(options, platform, taps);

    const std::string on = platform.label + ": ";
    budgets.AtMost(on + "start-up instructions, game / minimal", startRatio, kStartupRatioBudget,
                   "x");
    // Work left until a window is needed must not just move to where the player waits.
    budgets.AtMost(on + "first openings' extra, vs start-up saved", openingsExtra / kMillion,
                   savedInstructions / kMillion, "M");
    budgets.AtMost(on + "instructions per tap, game / minimal",
                   Ratio(taps.gameInstructions, taps.minimalInstructions), kTapRatioBudget, "x");
    for (const auto& [level, medians] : taps.newBoardUs)
        budgets.AtMost(on + "new board drawn, ArvoLauta(" + std::to_string(level) + ")",
                       Median(medians), kNewBoardBudgetUs, "us");
}

// ---- Arguments

bool TakeInteger(const std::string& argument, const char* name, int& value) {
    const std::string prefix = std::string("--") + name + "=";
    if (argument.rfind(prefix, 0) != 0)
        return false;
    value = std::stoi(argument.substr(prefix.size()));
    return true;
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--platform=offscreen") {
            options.platforms.push_back({"offscreen", "offscreen", ""});
        } else if (argument.rfind("--platform=xcb:", 0) == 0) {
            const std::string display = argument.substr(std::strlen("--platform=xcb:"));
            options.platforms.push_back({"xcb " + display, "xcb", display});
        } else if (argument == "--no-realtime") {
            options.realtime = false;
        } else if (!TakeInteger(argument, "startup-runs", options.startupRuns) &&
                   !TakeInteger(argument, "open-runs", options.openRuns) &&
                   !TakeInteger(argument, "taps", options.taps) &&
                   !TakeInteger(argument, "tap-runs", options.tapRuns) &&
                   !TakeInteger(argument, "warm-up", options.warmUp) &&
                   !TakeInteger(argument, "count-runs", options.countRuns) &&
                   !TakeInteger(argument, "counted-taps", options.countedTaps) &&
                   !TakeInteger(argument, "cpu", options.cpu)) {
            throw std::runtime_error("unknown argument " + argument);
        }
    }
    if (options.platforms.empty())
        options.platforms.push_back({"offscreen", "offscreen", ""});
    if (options.cpu < 0)
        options.cpu = static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) - 1;
    if (options.startupRuns < 1 || options.openRuns < 1 || options.taps < 1 ||
        options.tapRuns < 1 || options.countRuns < 1 || options.countedTaps < 1)
        throw std::runtime_error("every count must be at least 1");
    return options;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        const std::string dir = SelfDirectory();
        const ScratchDirectory scratch;
        const InstructionCounter counter(scratch);
        BudgetReport budgets("Start-up and interaction budgets (ratios to the minimal Qt program "
                             "of the same run)");
        for (const Platform& platform : options.platforms) {
            std::fprintf(stderr, "measuring on %s ...\n", platform.label.c_str());
            const StartupResult startup = MeasureStartup(options, platform, scratch, dir);
            const StartupCounts startupCounts = CountStartup(options, platform, counter, dir);
            const Openings openings = MeasureOpenings(options, platform, scratch, counter, dir);
            const TapResult taps = MeasureTaps(options, platform, scratch, counter, dir);
            ReportPlatform(options, platform, startup, startupCounts, openings, taps, budgets);
        }
        budgets.Print();
        return budgets.AllMet() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ui: %s\n", e.what());
        return 2;
    }
}
