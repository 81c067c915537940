// Stands in for a side program: appends its arguments to "<exe>.log" beside
// itself, and on SIGTERM finishes its "work" for 300 ms before it exits,
// as the firmware updater finishes an upgrade.
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace {
std::atomic<bool> g_bTerm{false};
void OnTerm(int)
{
    g_bTerm = true;
}
} // namespace

int main(int argc, char** argv)
{
    std::signal(SIGTERM, OnTerm);
    char szExe[4096] = {0};
    const ssize_t n = readlink("/proc/self/exe", szExe, sizeof(szExe) - 1);
    const std::string strLog = std::string(n > 0 ? szExe : argv[0]) + ".log";
    {
        std::ofstream log(strLog, std::ios::app);
        log << "args " << (argc - 1);
        for (int i = 1; i < argc; ++i)
            log << ' ' << argv[i];
        log << '\n';
    }
    for (int i = 0; i < 6000 && !g_bTerm; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (g_bTerm) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ofstream log(strLog, std::ios::app);
        log << "finished\n";
    }
    return 0;
}
