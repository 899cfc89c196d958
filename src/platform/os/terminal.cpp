#include "platform/os/terminal.h"

#include "platform/os/write_all.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace vellaro {

namespace {

// The escape strings the handlers need, copied when the screen is taken.
struct screen_strings {
    char enter[128] = {};
    std::size_t enter_size = 0;
    char leave[128] = {};
    std::size_t leave_size = 0;
};
screen_strings strings;

// What stays on the terminal after the program; its size is 0 while it is being replaced.
char farewell[16384];
volatile std::sig_atomic_t farewell_size = 0;

volatile std::sig_atomic_t screen_taken = 0;
// Set while the terminal is in a mode of ours (line mode or the key read's raw mode); shell_mode
// is then the mode the shell gave the program, the one every way out restores.
volatile std::sig_atomic_t mode_changed = 0;
termios shell_mode{};
termios line_mode{};
volatile std::sig_atomic_t line_mode_active = 0;
// What Ctrl-Z gave back, to be taken again on fg.
volatile std::sig_atomic_t suspended_screen = 0;
volatile std::sig_atomic_t suspended_mode = 0;
bool handlers_installed = false;
// A window run holds the signals that end the program: the window's waits end the run in order
// (its screenshot, its results left on the terminal), and the program then ends by the signal.
volatile std::sig_atomic_t signals_held = 0;
volatile std::sig_atomic_t held_signal = 0;
// Written by the handlers of SIGWINCH and SIGCONT, read by the waits: no wake-up is lost between
// a check and a wait.
int wake_pipe[2] = {-1, -1};

// The rest of an escape sequence arrives within a few milliseconds of its first byte.
constexpr int key_tail_timeout_ms = 30;

void write_to_terminal(const char* bytes, std::size_t count) {
    // The terminal may be gone (a hang-up): then there is nothing left to show or restore on it.
    static_cast<void>(write_all(STDOUT_FILENO, bytes, count));
}

void restore_mode() {
    if (mode_changed) {
        tcsetattr(STDIN_FILENO, TCSANOW, &shell_mode);
        mode_changed = 0;
    }
}

enum class leaving { for_good, for_a_stop };

void restore_terminal(leaving how) {
    restore_mode();
    if (screen_taken) {
        write_to_terminal(strings.leave, strings.leave_size);
        if (how == leaving::for_good) {
            write_to_terminal(farewell, static_cast<std::size_t>(farewell_size));
        }
        screen_taken = 0;
    }
}

void wake_the_waits() {
    if (wake_pipe[1] >= 0) {
        static_cast<void>(write_all(wake_pipe[1], "w", 1));
    }
}

// The handler is reset to the default by SA_RESETHAND, so raising the signal again ends the
// program by that signal and the shell sees the status it expects (130 for Ctrl-C, 131 for
// Ctrl-\).
void restore_and_die(int signal_number) {
    const int saved_errno = errno;
    if (signals_held) {
        held_signal = signal_number;
        wake_the_waits();
        errno = saved_errno;
        return;
    }
    restore_terminal(leaving::for_good);
    raise(signal_number);
    errno = saved_errno;
}

void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) {
        return; // started with the signal ignored (nohup): keep it so
    }
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

// A process that is not the terminal's foreground job is stopped by SIGTTOU when it sets the
// terminal's mode; the handlers below may run just then, and must not stop there.
struct sigaction ignore_terminal_stops() {
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &previous);
    return previous;
}

void allow_terminal_stops(const struct sigaction& previous) {
    sigaction(SIGTTOU, &previous, nullptr);
}

// Ctrl-Z: the terminal as the shell gave it, then the stop itself; on fg SIGCONT takes it again.
// When vellaro runs inside a script, the script stops at once and the shell takes the terminal
// back before this handler has run.
void give_back_and_stop(int) {
    const int saved_errno = errno;
    suspended_mode = mode_changed;
    suspended_screen = screen_taken;
    const struct sigaction previous = ignore_terminal_stops();
    restore_terminal(leaving::for_a_stop);
    allow_terminal_stops(previous);
    signal(SIGTSTP, SIG_DFL);
    // Blocked while its handler runs: unblocked, the raised stop takes effect here and now.
    sigset_t stop{};
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Running again (SIGCONT has already taken the terminal back).
    install(SIGTSTP, give_back_and_stop, SA_RESTART);
    errno = saved_errno;
}

// Whether this process group has the terminal: after `bg`, or a continue sent by hand, the shell
// keeps it, and neither its mode nor its screen may be touched.
bool holds_the_terminal() {
    pid_t group = tcgetpgrp(STDIN_FILENO);
    if (group < 0) {
        group = tcgetpgrp(STDOUT_FILENO); // stdin a file, the screen on a terminal
    }
    return group < 0 || group == getpgrp();
}

bool terminal_given_back() {
    return suspended_mode != 0 || suspended_screen != 0;
}

// The shell may have changed the mode meanwhile; that is the mode to give back at the end, and
// ours is set again.
void take_terminal_again() {
    if (suspended_mode) {
        // A continue that comes before the shell has made us the foreground job must not stop
        // the program again at tcsetattr.
        const struct sigaction previous = ignore_terminal_stops();
        tcgetattr(STDIN_FILENO, &shell_mode);
        mode_changed = 1;
        tcsetattr(STDIN_FILENO, TCSANOW, &line_mode);
        allow_terminal_stops(previous);
        suspended_mode = 0;
    }
    if (suspended_screen) {
        screen_taken = 1;
        write_to_terminal(strings.enter, strings.enter_size);
        suspended_screen = 0;
    }
}

// fg: the terminal is ours again and the waits repaint it. Continued in the background, the
// program leaves it to the shell; the next wait stops it as a background job wanting its
// terminal is stopped (SIGTTIN), until fg.
void take_again(int) {
    const int saved_errno = errno;
    if (holds_the_terminal()) {
        take_terminal_again();
        wake_the_waits();
    }
    errno = saved_errno;
}

void on_resize(int) {
    const int saved_errno = errno;
    wake_the_waits();
    errno = saved_errno;
}

void install_signal_handlers() {
    if (handlers_installed) {
        return;
    }
    handlers_installed = true;
    if (pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        wake_pipe[0] = wake_pipe[1] = -1;
    }
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        install(signal_number, restore_and_die, SA_RESETHAND | SA_NODEFER);
    }
    install(SIGTSTP, give_back_and_stop, SA_RESTART);
    install(SIGCONT, take_again, SA_RESTART);
    install(SIGWINCH, on_resize, SA_RESTART);
}

void copy_string(std::string_view from, char* to, std::size_t capacity, std::size_t& size) {
    size = std::min(from.size(), capacity);
    std::memcpy(to, from.data(), size);
}

// Our mode is about to replace `current`: keep the shell's mode if `current` is still the
// shell's, and mark the terminal as ours before it changes, so a signal in between restores it.
void take_over_mode(const termios& current) {
    if (!mode_changed) {
        shell_mode = current;
    }
    mode_changed = 1;
}

bool open_for_writing(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

void discard_key_tail() {
    char tail[64];
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (poll(&input, 1, key_tail_timeout_ms) > 0 && (input.revents & POLLIN)) {
        if (read(STDIN_FILENO, tail, sizeof tail) <= 0) {
            return;
        }
    }
}

bool drain_wake_pipe() {
    char drained[64];
    bool woken = false;
    while (wake_pipe[0] >= 0 && read(wake_pipe[0], drained, sizeof drained) > 0) {
        woken = true;
    }
    return woken;
}

} // namespace

void terminal_take_screen(std::string_view enter, std::string_view leave, std::string_view clear) {
    copy_string(enter, strings.enter, sizeof strings.enter, strings.enter_size);
    copy_string(leave, strings.leave, sizeof strings.leave, strings.leave_size);
    install_signal_handlers();
    drain_wake_pipe();
    farewell_size = 0;
    screen_taken = 1;
    write_to_terminal(strings.enter, strings.enter_size);
    write_to_terminal(clear.data(), clear.size());
}

void terminal_give_back_screen() {
    line_mode_active = 0;
    restore_terminal(leaving::for_good);
}

void terminal_set_farewell(std::string_view text) {
    farewell_size = 0;
    const std::size_t size = std::min(text.size(), sizeof farewell);
    if (size != 0) { // an empty view may hold no address, which memcpy may not take
        std::memcpy(farewell, text.data(), size);
    }
    farewell_size = static_cast<std::sig_atomic_t>(size);
}

bool terminal_screen_taken() {
    return screen_taken != 0;
}

namespace {

// Whole lines waiting in a terminal that reads lines; a read of none is an end of input typed
// ahead (Ctrl-D). Bounded, so a terminal that hung up (always readable, always empty) ends it.
void read_lines_typed_ahead(const termios& current, std::string& typed_ahead) {
    if ((current.c_lflag & ICANON) == 0) {
        return;
    }
    constexpr int most_reads = 4096;
    char line[4096];
    for (int reads = 0; reads < most_reads; ++reads) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0 || (input.revents & POLLIN) == 0) {
            return;
        }
        const ssize_t count = read(STDIN_FILENO, line, sizeof line);
        const bool end_typed =
            count == 0 && (input.revents & POLLHUP) == 0 && current.c_cc[VEOF] != _POSIX_VDISABLE;
        if (count > 0) {
            typed_ahead.append(line, static_cast<std::size_t>(count));
        } else if (end_typed) {
            typed_ahead += static_cast<char>(current.c_cc[VEOF]);
        } else if (count == 0 || errno != EINTR) {
            return;
        }
    }
}

} // namespace

bool terminal_enter_line_mode(std::string& typed_ahead) {
    termios current{};
    if (line_mode_active) {
        return true;
    }
    if (tcgetattr(STDIN_FILENO, &current) != 0) {
        return false;
    }
    read_lines_typed_ahead(current, typed_ahead);
    install_signal_handlers();
    line_mode = current;
    // Bytes as they come and no echo; ISIG stays, so Ctrl-C at a prompt is still a break and
    // Ctrl-Z still stops.
    line_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    line_mode.c_cc[VMIN] = 1;
    line_mode.c_cc[VTIME] = 0;
    if (tcgetsid(STDIN_FILENO) != getsid(0)) {
        // Not our controlling terminal (setsid): its Ctrl-C would signal the job of the session
        // the terminal belongs to and leave the program running with echo off. It comes as a
        // byte instead, and the program takes it as the break it is.
        line_mode.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    }
    take_over_mode(current);
    line_mode_active = 1;
    // TCSANOW keeps what was typed ahead; it is echoed when its line is read.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &line_mode) != 0) {
        line_mode_active = 0;
        mode_changed = 0;
    }
    return line_mode_active != 0;
}

terminal_editing_keys terminal_keys() {
    termios mode{};
    if (mode_changed) {
        mode = shell_mode;
    } else if (tcgetattr(STDIN_FILENO, &mode) != 0) {
        return {};
    }
    const bool interrupt_as_byte = line_mode_active && (line_mode.c_lflag & ISIG) == 0;
    // _POSIX_VDISABLE (0 on Linux) marks a key the terminal does not have.
    return {mode.c_cc[VERASE], mode.c_cc[VWERASE], mode.c_cc[VKILL], mode.c_cc[VEOF],
            interrupt_as_byte ? mode.c_cc[VINTR] : static_cast<cc_t>(0)};
}

terminal_wait terminal_wait_for_input() {
    for (;;) {
        if (terminal_given_back() && !holds_the_terminal()) {
            kill(0, SIGTTIN); // stopped here until fg, unless SIGTTIN is ignored
        }
        if (terminal_given_back() && holds_the_terminal()) {
            // Blocked, so that the handler of a continue does not take it at the same time.
            sigset_t continues{}, previous{};
            sigemptyset(&continues);
            sigaddset(&continues, SIGCONT);
            sigprocmask(SIG_BLOCK, &continues, &previous);
            take_terminal_again();
            sigprocmask(SIG_SETMASK, &previous, nullptr);
            return terminal_wait::redraw;
        }
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
        const int ready = poll(watched, wake_pipe[0] >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno != EINTR) {
            return terminal_wait::input; // the read reports what is wrong
        }
        if (drain_wake_pipe()) {
            return terminal_wait::redraw;
        }
        if (ready > 0 && watched[0].revents != 0) {
            return terminal_wait::input;
        }
    }
}

key_press terminal_read_key() {
    termios before_key{};
    if (tcgetattr(STDIN_FILENO, &before_key) != 0) {
        return {};
    }
    install_signal_handlers();
    termios raw = before_key;
    // No line discipline, no echo, no signal keys, no flow control: every key is a key press.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW keeps what was typed ahead: a key pressed during the calculation ends the wait.
    take_over_mode(before_key);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);

    key_press press;
    if (terminal_wait_for_input() == terminal_wait::redraw) {
        press.redraw = true;
    } else {
        unsigned char first[64];
        ssize_t count = 0;
        do {
            count = read(STDIN_FILENO, first, sizeof first);
        } while (count < 0 && errno == EINTR);
        if (count > 0) {
            discard_key_tail();
            press.key = first[0];
            press.bytes.assign(reinterpret_cast<const char*>(first),
                               static_cast<std::size_t>(count));
        }
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &before_key);
    mode_changed = line_mode_active ? 1 : 0;
    return press;
}

bool terminal_size(int& rows, int& columns) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
        return false;
    }
    rows = size.ws_row;
    columns = size.ws_col;
    return true;
}

void terminal_write(std::string_view bytes) {
    write_to_terminal(bytes.data(), bytes.size());
}

void terminal_tell(std::string_view line) {
    if (isatty(STDIN_FILENO) == 1 && open_for_writing(STDIN_FILENO)) {
        static_cast<void>(write_all(STDIN_FILENO, line));
    } else if (isatty(STDOUT_FILENO) == 1) {
        static_cast<void>(write_all(STDOUT_FILENO, line));
    }
}

void terminal_discard_typeahead() {
    // In the background (`vellaro &`, or bg after Ctrl-Z) what is typed is the shell's, and a
    // flush from there would stop the program by SIGTTOU.
    if (isatty(STDIN_FILENO) == 1 && holds_the_terminal()) {
        const struct sigaction previous = ignore_terminal_stops();
        tcflush(STDIN_FILENO, TCIFLUSH);
        allow_terminal_stops(previous);
    }
}

void terminal_hold_signals() {
    install_signal_handlers();
    signals_held = 1;
}

int terminal_held_signal() {
    return held_signal;
}

void terminal_end_by_held_signal() {
    const int signal_number = held_signal;
    if (signal_number == 0) {
        return;
    }
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

} // namespace vellaro
