// Times a program from its launch until it maps its first window, seen from outside the program
// through the X server, and how much memory it had taken by then.
//
//   vellumo-bench-map-watcher [--settle MILLISECONDS] PROGRAM [ARGUMENTS...]
//
// Prints one line, "MICROSECONDS PEAK_KB PEAK_ANONYMOUS_KB", and kills the program once its
// window is mapped, or that many milliseconds later with --settle (for a program that goes on
// reading its file once its window shows: its memory then is part of what it costs).
// The watcher selects SubstructureNotify on the root window before it starts the program, so
// the MapNotify of every new top-level window reaches it from the server the moment the window
// is mapped: no polling, and nothing inside the program being timed. Windows that bypass the
// window manager (override-redirect: menus, tooltips, drag windows) are not the window.
// The peak is the program's VmHWM at that moment, read before the kill. VmHWM counts the pages of
// a file the program maps and reads; the anonymous peak does not: it is the most RssAnon seen,
// sampled every millisecond or so from the launch to the kill.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

// How long the program may take to map its window before the run counts as failed.
constexpr int kTimeoutMilliseconds = 60'000;

long long nowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

// A "NAME:" line of /proc/PID/status in kB (VmHWM: the most resident memory the process has had;
// RssAnon: its anonymous memory now).
std::optional<long> statusKilobytes(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name, 0) == 0) {
            return std::strtol(line.c_str() + name.size(), nullptr, 10);
        }
    }
    return std::nullopt;
}

// The most anonymous memory seen of the program so far.
struct AnonymousPeak {
    long kilobytes = -1;
    void sample(pid_t pid) {
        kilobytes = std::max(kilobytes, statusKilobytes(pid, "RssAnon:").value_or(-1));
    }
};

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// Subscribes to the creation and mapping of the root window's children and waits until the
// server has taken the subscription, so that no map of the program can come before it.
bool watchTopLevelWindows(xcb_connection_t* connection, xcb_window_t root) {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        std::free(error);
        return false;
    }
    return true;
}

// Waits for the MapNotify of a managed top-level window. Returns false when the program ends or
// the time is up first.
bool waitForMap(xcb_connection_t* connection, xcb_window_t root, pid_t child,
                AnonymousPeak& anonymous) {
    const long long deadline = nowMicroseconds() + kTimeoutMilliseconds * 1000LL;
    pollfd server{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            const bool ours = mapped && map->event == root && !map->override_redirect;
            std::free(event);
            if (ours) {
                return true;
            }
        }
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "lost the X server\n");
            return false;
        }
        anonymous.sample(child);
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before it mapped a window\n");
            return false;
        }
        const long long left = deadline - nowMicroseconds();
        if (left <= 0) {
            std::fprintf(stderr, "no window after %d ms\n", kTimeoutMilliseconds);
            return false;
        }
        // Short slices, so that a program that dies without a window is noticed soon
        // and that its memory is sampled often.
        const int slice = static_cast<int>(std::min(left / 1000, 1LL)) + 1;
        if (poll(&server, 1, slice) < 0 && errno != EINTR) {
            std::perror("poll");
            return false;
        }
    }
}

// Samples the program's memory for `milliseconds` more, while it goes on with its work.
void settle(pid_t child, long long milliseconds, AnonymousPeak& anonymous) {
    const long long until = nowMicroseconds() + milliseconds * 1000;
    while (nowMicroseconds() < until) {
        anonymous.sample(child);
        const timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
    anonymous.sample(child);
}

void stop(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    int first = 1;
    long long settleMilliseconds = 0;
    if (argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        settleMilliseconds = std::strtoll(argv[2], nullptr, 10);
        first = 3;
    }
    if (argc <= first || settleMilliseconds < 0) {
        std::fprintf(stderr, "usage: %s [--settle MILLISECONDS] PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "cannot connect to the X server (DISPLAY)\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;
    if (!watchTopLevelWindows(connection.get(), root)) {
        std::fprintf(stderr, "cannot watch the root window\n");
        return 1;
    }

    pid_t child = 0;
    const long long start = nowMicroseconds();
    const int spawned = posix_spawnp(&child, argv[first], nullptr, nullptr, argv + first, environ);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[first], std::strerror(spawned));
        return 1;
    }
    AnonymousPeak anonymous;
    if (!waitForMap(connection.get(), root, child, anonymous)) {
        stop(child);
        return 1;
    }
    const long long took = nowMicroseconds() - start;
    settle(child, settleMilliseconds, anonymous);
    const std::optional<long> peak = statusKilobytes(child, "VmHWM:");
    stop(child);
    std::printf("%lld %ld %ld\n", took, peak.value_or(-1), anonymous.kilobytes);
    return 0;
}
