/*
 * Runs registered clean-ups when an ending signal arrives, then lets the signal end the program.
 * The handler only sets an alarm and writes the signal's number to a pipe; a detached thread
 * blocked on that pipe does the rest, since little may be called safely inside a signal handler.
 */
#include "endingsignals.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Signals[] = { SIGTERM, SIGINT, SIGHUP, SIGQUIT };
int g_pipe[2] = { -1, -1 };
struct sigaction g_previous[std::size(Signals)] = {};
std::array<void (*)(), EndingSignals::MaxCleanUps> g_cleanUps = {};
std::atomic<int> g_count = 0;

void onEndingSignal(int number)
{
    // Should a clean-up hang, the alarm's default action still ends the
    // program a few seconds later.
    ::alarm(5);
    const auto byte = static_cast<char>(number);
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}

void install()
{
    // Without a pipe no handler is installed, and the signals keep the action they had.
    if (::pipe2(g_pipe, O_CLOEXEC) != 0)
        return;
    // Waits for the first ending signal for the whole run; never joined.
    std::thread([] {
        char byte = 0;
        ssize_t got = -1;
        do
            got = ::read(g_pipe[0], &byte, 1);
        while (got < 0 && errno == EINTR);
        // SIGTERM stands in when the read yields no byte.
        const int number = got == 1 ? byte : SIGTERM;
        const int count = g_count.load();
        for (int i = 0; i < count; ++i)
            g_cleanUps[static_cast<std::size_t>(i)]();
        // The earlier action must be back before the signal is sent again, or onEndingSignal would
        // merely catch it once more.
        for (std::size_t i = 0; i < std::size(Signals); ++i) {
            if (Signals[i] == number)
                ::sigaction(number, &g_previous[i], nullptr);
        }
        ::kill(::getpid(), number);
    }).detach();
    for (std::size_t i = 0; i < std::size(Signals); ++i) {
        struct sigaction previous = {};
        ::sigaction(Signals[i], nullptr, &previous);
        if (previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(Signals[i], &action, &g_previous[i]);
    }
}

} // namespace

namespace EndingSignals {

void onSignal(void (*cleanUp)())
{
    const int count = g_count.load();
    if (count >= MaxCleanUps)
        return;
    if (count == 0)
        install();
    // The function is stored before the count that makes it visible, so the thread never calls an
    // empty slot.
    g_cleanUps[static_cast<std::size_t>(count)] = cleanUp;
    g_count.store(count + 1);
}

} // namespace EndingSignals
