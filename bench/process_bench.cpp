// Whole-process benchmark: vellaro beside the least program that does the same job, side by side
// in one run, so that only ratios matter on a shared, noisy machine.
//
//     vellaro_process_bench [--pairs=N] [--cpu=N] [--vellaro=PATH] [--cases=NAME,...]
//
// --pairs is the number of rounds (a pair each when a case has one baseline).
//
// Each case runs vellaro and its baselines in rounds, one run of each, in turn forward and
// backward, so a drift of the machine's speed falls on all alike. It prints the median and
// quartiles of each (time to exit, and processor time: the child's user and system time), the
// median (and quartiles) of the round-by-round ratios vellaro / the baseline, and the medians of
// the peak resident memory of each measured child: wait4's ru_maxrss of that child itself. What a
// child holds between fork and exec (copies of this small program's pages) is printed as the floor.
//
// The baselines are built beside this program from the project's sources:
//   write_syscall_writer  a dynamically linked C++ program writing the same bytes with write(2)
//   iostream_writer       the same through std::cin and std::cout, as an ordinary C++ tool
//   static_c_writer       a statically linked C program writing them with write(2): the floor
//   bare_run              the same bytes with the four results from the bare search loops (Q = 1e7)
//   minimal_window        an SDL2 program opening the same window with one frame (under an X
//   server)
// The report's own throughput is held against vellaro itself: a sweep against the plain report,
// a batch of 10,000 designs as JSON Lines against the CSV of the same batch, 1,000 designs as CSV
// with a sweep against the CSV without, a 100,000-point sweep in JSON (its peak memory) against
// the plain JSON report.
// Before the rounds, each baseline's output is compared with vellaro's byte for byte.
#include "bench_statistics.h"
#include "window_probe.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <optional>
#include <random>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string title = "VELLARO (v3.0)";
const std::string ordinary_answers = "14\n50\n200\n5\n\n";
const std::string bound_answers = "14\n50\n200\n1e7\n\n";
// Where vellaro's first result line and its closing prompt start, to cut its output for bare_run.
const std::string results_start = "\x1b[36m\x1b[18;10H";
const std::string closing_start = "\x1b[33m\x1b[29H";

struct command {
    std::vector<std::string> arguments;
    std::string input;
    // Timed until the window shows the first prompt; the input is given only then.
    bool until_window_prompt = false;
};

struct measured {
    double milliseconds = 0;
    double cpu_ms = 0; // user and system time of the child itself
    double peak_mib = 0;
    int status = -1;
    std::string output;
};

struct settings {
    int pairs = 40;
    int cpu = -1;
    std::string vellaro;
    std::string baselines_folder;
    std::vector<std::string> cases = {"headless",  "report",     "help", "sweep", "batch",
                                      "csv_sweep", "long_sweep", "q1e7", "window"};
};

settings options;

double now_ms() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(clock::now().time_since_epoch()).count();
}

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Everything the child writes, kept only when asked for: a reader that throws it away as it comes
// neither slows a long output down nor holds its pages when the next child is forked.
std::string read_to_end(int fd, bool keep) {
    std::string bytes;
    static char block[1 << 16];
    for (;;) {
        const ssize_t count = read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return bytes;
        }
        if (keep) {
            bytes.append(block, static_cast<std::size_t>(count));
        }
    }
}

[[noreturn]] void start_in_child(const command& what, int input_fd, int output_fd) {
    dup2(input_fd, STDIN_FILENO);
    dup2(output_fd, STDOUT_FILENO);
    if (options.cpu >= 0) {
        cpu_set_t one{};
        CPU_SET(options.cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    std::vector<char*> argv;
    for (const std::string& argument : what.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Polls the X server until the window shows the prompt; false when the program ended first.
bool wait_for_window_prompt(pid_t child) {
    const double give_up = now_ms() + 20000;
    while (!window_probe_prompt_shown(title)) {
        if (waitpid(child, nullptr, WNOHANG) != 0 || now_ms() > give_up) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// A file holding the input, read from its start: a batch's long input never waits on this
// program, which is reading the output meanwhile.
int input_file(const std::string& input) {
    FILE* file = std::tmpfile();
    if (file == nullptr) {
        return -1;
    }
    const int fd = dup(fileno(file));
    std::fclose(file);
    if (fd < 0 || !write_all(fd, input) || lseek(fd, 0, SEEK_SET) != 0) {
        return -1;
    }
    return fd;
}

std::optional<measured> run_once(const command& what, bool keep_output = false) {
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) {
        return std::nullopt;
    }
    // A window run is given its answers only once the prompt shows: through the pipe.
    const int file = what.until_window_prompt ? -1 : input_file(what.input);
    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        close(input[1]);
        close(output[0]);
        start_in_child(what, file >= 0 ? file : input[0], output[1]);
    }
    close(input[0]);
    close(output[1]);
    if (file >= 0) {
        close(file);
    }
    measured result;
    bool shown = true;
    if (what.until_window_prompt) {
        shown = wait_for_window_prompt(child);
        result.milliseconds = now_ms() - start;
        // Small answers fit the pipe: the child never waits for them.
        write_all(input[1], what.input);
    }
    close(input[1]);
    result.output = read_to_end(output[0], keep_output);
    close(output[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return std::nullopt;
    }
    if (!what.until_window_prompt) {
        result.milliseconds = now_ms() - start;
    }
    result.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const auto ms_of = [](const timeval& t) {
        return 1e3 * double(t.tv_sec) + 1e-3 * double(t.tv_usec);
    };
    result.cpu_ms = ms_of(usage.ru_utime) + ms_of(usage.ru_stime);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (!shown) {
        result.status = -1;
    }
    return result;
}

// A program vellaro is held against; its command is made from vellaro's own output of the first
// run.
struct baseline {
    const char* name;
    const char* program;
    command (*command_of)(const std::string& program, const std::string& vellaro_output);
};

struct bench_case {
    std::string name;
    const char* description;
    command vellaro;
    std::vector<baseline> baselines;
    bool compare_output = true;
};

std::string baseline_path(const char* name) {
    return options.baselines_folder + "/" + name;
}

command writer_of(const std::string& program, const std::string& vellaro_output) {
    return {{program, vellaro_output}, "", false};
}

command writer_after_answers(const std::string& program, const std::string& vellaro_output) {
    return {{program, vellaro_output}, ordinary_answers, false};
}

command bare_run_of(const std::string& program, const std::string& vellaro_output) {
    const std::size_t results = vellaro_output.find(results_start);
    const std::size_t closing = vellaro_output.find(closing_start);
    if (results == std::string::npos || closing == std::string::npos) {
        return {};
    }
    return {{program, vellaro_output.substr(0, results), "14", "50", "200", "1e7",
             vellaro_output.substr(closing)},
            bound_answers,
            false};
}

// A sweep is held against vellaro's own plain report of the same design.
command plain_report_of(const std::string&, const std::string&) {
    return {{options.vellaro, "--report", "14", "50", "200", "5"}, "", false};
}

command plain_json_report_of(const std::string&, const std::string&) {
    return {{options.vellaro, "--report", "14", "50", "200", "5", "--json"}, "", false};
}

// Batch lines "F R1 R2 Q" at ordinary values: F 1.8 to 30 MHz, R1 12.5 to 75 ohms, R2 1.2 to 20
// times R1, Q 1 to 100 (the calculation benchmark's set).
std::string ordinary_designs(int count) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> frequency(1.8f, 30.0f), ratio(1.2f, 20.0f),
        q(1.0f, 100.0f);
    const float sources[] = {12.5f, 25.0f, 50.0f, 75.0f};
    std::string lines;
    for (int i = 0; i < count; ++i) {
        const float r1 = sources[i % 4];
        char line[96];
        std::snprintf(line, sizeof line, "%.7g %.7g %.7g %.7g\n", frequency(random), r1,
                      r1 * ratio(random), q(random));
        lines += line;
    }
    return lines;
}

const std::string batch_designs = ordinary_designs(10000);
const std::string sweep_designs = ordinary_designs(1000);

// A batch is held against the CSV of the same designs.
command csv_batch_of(const std::string&, const std::string&) {
    return {{options.vellaro, "--report", "-", "--csv"}, batch_designs, false};
}

command csv_sweep_batch_of(const std::string&, const std::string&) {
    return {{options.vellaro, "--report", "-", "--csv"}, sweep_designs, false};
}

command minimal_window_of(const std::string& program, const std::string&) {
    return {{program}, ordinary_answers, true};
}

// The three writers of vellaro's bytes: the least a dynamically linked C++ program does, an
// ordinary iostream program, and the floor, a static C program.
std::vector<baseline> writers(command (*command_of)(const std::string&, const std::string&)) {
    return {{"C++, write(2)", "write_syscall_writer", command_of},
            {"C++, iostream", "iostream_writer", command_of},
            {"static C", "static_c_writer", command_of}};
}

std::vector<bench_case> all_cases() {
    const std::string& v = options.vellaro;
    return {
        {"headless",
         "14 50 200 5, piped, to exit",
         {{v, "--display=text"}, ordinary_answers, false},
         writers(writer_after_answers)},
        {"report",
         "--report 14 50 200 5, to exit",
         {{v, "--report", "14", "50", "200", "5"}, "", false},
         writers(writer_of)},
        {"help", "--help, to exit", {{v, "--help"}, "", false}, writers(writer_of)},
        {"sweep",
         "--report 14 50 200 5 --sweep (201 points), to exit",
         {{v, "--report", "14", "50", "200", "5", "--sweep"}, "", false},
         {{"the plain report", "vellaro", plain_report_of}},
         false},
        {"batch",
         "--report - of 10,000 designs as JSON Lines, to exit",
         {{v, "--report", "-"}, batch_designs, false},
         {{"the CSV of the batch", "vellaro", csv_batch_of}},
         false},
        {"csv_sweep",
         "--report - --csv --sweep of 1,000 designs, to exit",
         {{v, "--report", "-", "--csv", "--sweep"}, sweep_designs, false},
         {{"the CSV, no sweep", "vellaro", csv_sweep_batch_of}},
         false},
        {"long_sweep",
         "--report 14 50 200 5 --json --sweep=7:21:100000, to exit",
         {{v, "--report", "14", "50", "200", "5", "--json", "--sweep=7:21:100000"}, "", false},
         {{"the plain JSON report", "vellaro", plain_json_report_of}},
         false},
        {"q1e7",
         "14 50 200 1e7, piped, to exit",
         {{v, "--display=text"}, bound_answers, false},
         {{"bare search loops", "bare_run", bare_run_of}}},
        {"window",
         "--display=window, to first prompt",
         {{v, "--display=window"}, ordinary_answers, true},
         {{"minimal SDL2 window", "minimal_window", minimal_window_of}},
         false},
    };
}

bool succeeded(const std::optional<measured>& run, const std::string& who) {
    if (run && run->status == 0) {
        return true;
    }
    std::fprintf(stderr, "  %s failed (status %d)\n", who.c_str(), run ? run->status : -1);
    return false;
}

struct samples {
    std::vector<double> ms, mib, cpu_ms;
    std::vector<double> cpu_ratio; // the same for the processor time of each child
    std::vector<double> ratio;     // vellaro's time over this one's, round by round
};

// Each round runs vellaro and every baseline once: in that order in even rounds, the reverse in
// odd ones.
bool run_rounds(const command& vellaro, const std::vector<command>& baselines, samples& taken_a,
                std::vector<samples>& taken) {
    std::vector<const command*> order{&vellaro};
    for (const command& b : baselines) {
        order.push_back(&b);
    }
    for (int round = 0; round < options.pairs; ++round) {
        std::vector<std::optional<measured>> runs(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t i = round % 2 == 0 ? k : order.size() - 1 - k;
            runs[i] = run_once(*order[i]);
            if (!succeeded(runs[i], i == 0 ? "vellaro" : "a baseline")) {
                return false;
            }
        }
        taken_a.ms.push_back(runs[0]->milliseconds);
        taken_a.mib.push_back(runs[0]->peak_mib);
        taken_a.cpu_ms.push_back(runs[0]->cpu_ms);
        for (std::size_t i = 1; i < runs.size(); ++i) {
            taken[i - 1].ms.push_back(runs[i]->milliseconds);
            taken[i - 1].mib.push_back(runs[i]->peak_mib);
            taken[i - 1].ratio.push_back(runs[0]->milliseconds / runs[i]->milliseconds);
            taken[i - 1].cpu_ms.push_back(runs[i]->cpu_ms);
            taken[i - 1].cpu_ratio.push_back(runs[0]->cpu_ms / runs[i]->cpu_ms);
        }
    }
    return true;
}

void print_case(const bench_case& which, const samples& taken_a,
                const std::vector<samples>& taken) {
    const double a_mib = quantile(taken_a.mib, 0.5);
    std::printf("%-9s %s\n", which.name.c_str(), which.description);
    std::printf("          %-20s time ms %s  cpu ms %s  peak MiB %.2f\n", "vellaro",
                spread(taken_a.ms, "%.2f").c_str(), spread(taken_a.cpu_ms, "%.1f").c_str(), a_mib);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const double b_mib = quantile(taken[i].mib, 0.5);
        std::printf("          %-20s time ms %s  cpu ms %s  peak MiB %.2f\n",
                    which.baselines[i].name, spread(taken[i].ms, "%.2f").c_str(),
                    spread(taken[i].cpu_ms, "%.1f").c_str(), b_mib);
        std::printf("          %-20s vellaro / it: time %s  cpu %s  peak %.2f\n", "",
                    spread(taken[i].ratio, "%.2f").c_str(),
                    spread(taken[i].cpu_ratio, "%.2f").c_str(), a_mib / b_mib);
    }
    std::fflush(stdout);
}

bool measure_case(const bench_case& which) {
    if (which.vellaro.until_window_prompt && !window_probe_open()) {
        std::printf("%-9s skipped: no X server on $DISPLAY\n", which.name.c_str());
        return true;
    }
    // The first run of each warms the page cache and gives the bytes the baselines write.
    std::optional<measured> first = run_once(which.vellaro, true);
    if (!succeeded(first, which.name + ": vellaro")) {
        return false;
    }
    std::vector<command> baselines;
    for (const baseline& b : which.baselines) {
        const command made = b.command_of(baseline_path(b.program), first->output);
        const std::optional<measured> baseline_first =
            made.arguments.empty() ? std::nullopt : run_once(made, which.compare_output);
        if (!succeeded(baseline_first, which.name + ": " + b.program)) {
            return false;
        }
        if (which.compare_output && baseline_first->output != first->output) {
            std::fprintf(stderr, "%s: %s's output differs from vellaro's\n", which.name.c_str(),
                         b.program);
            return false;
        }
        baselines.push_back(made);
    }
    // Not held while the rounds fork: a child counts its parent's pages until its exec.
    std::string().swap(first->output);
    samples taken_a;
    std::vector<samples> taken(baselines.size());
    if (!run_rounds(which.vellaro, baselines, taken_a, taken)) {
        return false;
    }
    print_case(which, taken_a, taken);
    return true;
}

// A forked child holds copies of this program's own pages until its exec; ru_maxrss counts them.
double peak_floor_mib() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    rusage usage{};
    int status = 0;
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return 0;
    }
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string folder_of_this_program() {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return ".";
    }
    std::string text(path, static_cast<std::size_t>(length));
    return text.substr(0, text.rfind('/'));
}

std::vector<std::string> split_names(const std::string& list) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

bool parse_options(int argc, char** argv) {
    const option known[] = {{"pairs", required_argument, nullptr, 'p'},
                            {"cpu", required_argument, nullptr, 'c'},
                            {"vellaro", required_argument, nullptr, 'v'},
                            {"cases", required_argument, nullptr, 'k'},
                            {nullptr, 0, nullptr, 0}};
    options.baselines_folder = folder_of_this_program();
    options.vellaro = options.baselines_folder + "/../vellaro";
    for (int code; (code = getopt_long(argc, argv, "", known, nullptr)) != -1;) {
        switch (code) {
        case 'p':
            options.pairs = std::max(1, std::atoi(optarg));
            break;
        case 'c':
            options.cpu = std::atoi(optarg);
            break;
        case 'v':
            options.vellaro = optarg;
            break;
        case 'k':
            options.cases = split_names(optarg);
            break;
        default:
            return false;
        }
    }
    return optind == argc;
}

} // namespace

int main(int argc, char** argv) {
    if (!parse_options(argc, argv)) {
        std::fprintf(stderr, "usage: vellaro_process_bench [--pairs=N] [--cpu=N] "
                             "[--vellaro=PATH] [--cases=headless,report,help,sweep,batch,"
                             "csv_sweep,long_sweep,q1e7,window]\n");
        return 2;
    }
    unsetenv("WAYLAND_DISPLAY");
    std::printf("vellaro_process_bench: %d rounds a case, interleaved; medians (quartiles); "
                "no peak reads below %.2f MiB (a child that ends before its exec)\n",
                options.pairs, peak_floor_mib());
    bool all_measured = true;
    for (const bench_case& which : all_cases()) {
        if (std::find(options.cases.begin(), options.cases.end(), which.name) !=
            options.cases.end()) {
            all_measured = measure_case(which) && all_measured;
        }
    }
    window_probe_close();
    return all_measured ? 0 : 1;
}
