// The game's start-up as a person sees it: from the exec of the program to its
// first painted frame, against a bare Qt window that loads the same ten
// pictures and paints the same board, run in turn in the same minute. Each
// process carries a preloaded library that notes the moment of its first
// frame and ends it there. On an X server of its own when Xvfb is at hand, as
// the icon and the window's properties travel to the server; otherwise on
// the offscreen platform.

#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <ctime>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct FirstFrame {
    double milliseconds = 0;
    double residentMiB = 0;
    double cpuMilliseconds = 0;
};

long long monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

class Environment {
public:
    Environment()
    {
        for (char **entry = environ; *entry; ++entry)
            m_entries.emplace_back(*entry);
    }
    void set(const std::string &name, const std::string &value)
    {
        const std::string prefix = name + '=';
        std::erase_if(m_entries, [&](const std::string &e) { return e.rfind(prefix, 0) == 0; });
        m_entries.push_back(prefix + value);
    }
    std::vector<char *> pointers()
    {
        std::vector<char *> result;
        for (std::string &entry : m_entries)
            result.push_back(entry.data());
        result.push_back(nullptr);
        return result;
    }

private:
    std::vector<std::string> m_entries;
};

// Starts `argv` with `reportFd` of the child on a pipe, and returns its pid
// and the pipe's reading end, or a pid of -1.
std::pair<pid_t, int> spawnWithPipe(std::vector<char *> argv, Environment &env, int reportFd)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], reportFd);
    const int devNull[] = {1, 2};
    for (const int fd : devNull)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    argv.push_back(nullptr);
    pid_t pid = -1;
    std::vector<char *> envp = env.pointers();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    return {pid, ends[0]};
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(fd);
    return text;
}

// An X server for the measured programs, when Xvfb is installed.
class XServer {
public:
    XServer()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        const std::string path = xvfb.toStdString();
        std::vector<std::string> args{path, "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        Environment env;
        auto [pid, fd] = spawnWithPipe(argv, env, 3);
        if (pid < 0)
            return;
        m_pid = pid;
        // Xvfb writes the display's number and a new line once it accepts
        // connections, and stops if the pipe is closed before the line ends.
        std::string number;
        char c = 0;
        while (read(fd, &c, 1) == 1 && c != '\n')
            number += c;
        close(fd);
        if (c == '\n')
            m_display = ':' + number;
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

XServer *server = nullptr;
QTemporaryDir *home = nullptr;

std::optional<FirstFrame> firstFrame(std::vector<std::string> args)
{
    Environment env;
    env.set("LD_PRELOAD", FIRST_PAINT_LIBRARY);
    env.set("FIRST_PAINT_FD", "3");
    // The person's own sets and settings stay out of the measure.
    env.set("XDG_DATA_HOME", home->path().toStdString() + "/data");
    env.set("XDG_CACHE_HOME", home->path().toStdString() + "/cache");
    env.set("XDG_CONFIG_HOME", home->path().toStdString() + "/config");
    env.set("XDG_RUNTIME_DIR", home->path().toStdString());
    if (!server->display().empty()) {
        env.set("DISPLAY", server->display());
        env.set("QT_QPA_PLATFORM", "xcb");
    } else {
        env.set("QT_QPA_PLATFORM", "offscreen");
    }
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    const long long started = monotonicNanoseconds();
    auto [pid, fd] = spawnWithPipe(argv, env, 3);
    if (pid < 0)
        return std::nullopt;
    const std::string report = readAll(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    long long painted = 0;
    long resident = 0;
    long long cpu = 0;
    if (std::sscanf(report.c_str(), "%lld %ld %lld", &painted, &resident, &cpu) != 3)
        return std::nullopt;
    return FirstFrame{double(painted - started) / 1e6, double(resident) / 1024.0, double(cpu) / 1e3};
}

// ZELKI_GAME names another build of the game to measure, e.g. an older one.
std::optional<FirstFrame> game()
{
    const QByteArray other = qgetenv("ZELKI_GAME");
    return firstFrame({other.isEmpty() ? std::string(GAME_PROGRAM) : other.toStdString()});
}
std::optional<FirstFrame> bare() { return firstFrame({BARE_PROGRAM, DEFAULT_SET}); }

// One game and one bare window per iteration, in turn, so that a drift of the
// machine's speed touches both; the ratio is taken pair by pair.
void BM_ExecToFirstPaint(benchmark::State &state)
{
    game();
    bare();
    for (auto _ : state) {
        const auto a = game();
        const auto b = bare();
        if (!a || !b) {
            state.SkipWithError("a program ended before its first frame");
            return;
        }
        state.SetIterationTime(a->milliseconds / 1000);
        state.counters["game_ms"] = a->milliseconds;
        state.counters["bare_ms"] = b->milliseconds;
        state.counters["game/bare"] = a->milliseconds / b->milliseconds;
        // Processor time alone, which a busy machine blurs less than the wall clock.
        state.counters["game_cpu_ms"] = a->cpuMilliseconds;
        state.counters["bare_cpu_ms"] = b->cpuMilliseconds;
        state.counters["cpu game/bare"] = a->cpuMilliseconds / b->cpuMilliseconds;
        state.counters["game_MiB"] = a->residentMiB;
        state.counters["bare_MiB"] = b->residentMiB;
    }
}
BENCHMARK(BM_ExecToFirstPaint)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    QTemporaryDir scratch;
    XServer x;
    home = &scratch;
    server = &x;
    std::printf("Exec to first paint on %s; target: the game's median game/bare <= 1.2\n",
                x.display().empty() ? "the offscreen platform (no Xvfb)" : ("Xvfb " + x.display()).c_str());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
