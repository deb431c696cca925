// Times two commands as whole processes, in turn (A B A B ...), and prints for each the median wall
// time, CPU time (user + system) and peak memory, and the median of the ratios A/B taken pair by
// pair, so that a ratio holds while the machine's speed drifts between runs.
//
//   ostrel_startup_ratio RUNS -- COMMAND A ... -- COMMAND B ...
//
// One run of each, not counted, comes first. The commands' output is discarded; a command that
// fails is reported and ends the measurement.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Figures {
    double wall = 0;    // seconds
    double cpu = 0;     // seconds, user + system
    double peakMiB = 0; // the process's largest resident size
};

bool Run(const std::vector<char*>& command, Figures& figures) {
    const auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(command[0], command.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return false;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", command[0], status);
        return false;
    }
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    figures.wall = std::chrono::duration<double>(end - start).count();
    figures.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    figures.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::vector<char*> a, b;
    int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    int part = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            ++part;
            continue;
        }
        (part == 1 ? a : b).push_back(argv[i]);
    }
    if (runs < 1 || part != 2 || a.empty() || b.empty()) {
        std::fprintf(stderr, "usage: ostrel_startup_ratio RUNS -- COMMAND A ... -- COMMAND B ...\n");
        return 2;
    }
    a.push_back(nullptr);
    b.push_back(nullptr);

    Figures first, second;
    if (!Run(a, first) || !Run(b, second)) return 1;  // warm-up, not counted
    std::vector<double> wallA, wallB, cpuA, cpuB, memA, memB, wallRatio, cpuRatio, memRatio;
    for (int i = 0; i < runs; ++i) {
        if (!Run(a, first) || !Run(b, second)) return 1;
        wallA.push_back(first.wall);
        wallB.push_back(second.wall);
        cpuA.push_back(first.cpu);
        cpuB.push_back(second.cpu);
        memA.push_back(first.peakMiB);
        memB.push_back(second.peakMiB);
        wallRatio.push_back(first.wall / second.wall);
        cpuRatio.push_back(second.cpu > 0 ? first.cpu / second.cpu : 0);
        memRatio.push_back(first.peakMiB / second.peakMiB);
    }
    std::printf("%d runs each, medians        %10s %10s %8s\n", runs, "A", "B", "A/B");
    std::printf("wall time (s)                     %10.3f %10.3f %8.2f\n", Median(wallA), Median(wallB), Median(wallRatio));
    std::printf("CPU time, user + system (s)       %10.3f %10.3f %8.2f\n", Median(cpuA), Median(cpuB), Median(cpuRatio));
    std::printf("peak memory (MiB)                 %10.1f %10.1f %8.2f\n", Median(memA), Median(memB), Median(memRatio));
    return 0;
}
