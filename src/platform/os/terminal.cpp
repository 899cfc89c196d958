// Terminal handling for the text adapter. Everything a signal handler may need is kept in plain
// sig_atomic_t flags and one saved termios, so the handler restores with write(2) and tcsetattr(3)
// alone, both async-signal-safe.
#include "platform/os/terminal.h"

#include "platform/os/write_all.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char enter_alternate_screen[] = "\x1b[?1049h\x1b[2J\x1b[H";
constexpr char leave_alternate_screen[] = "\x1b[?1049l";

volatile std::sig_atomic_t alternate_screen_shown = 0;
// Set while the terminal is in a mode of ours (line mode or the key read's raw mode); shell_mode
// is then the mode the shell gave the program, the one every way out restores.
volatile std::sig_atomic_t mode_changed = 0;
termios shell_mode{};
bool line_mode_active = false;
int echo_fd = STDOUT_FILENO;
bool handlers_installed = false;

// The rest of an escape sequence arrives within a few milliseconds of its first byte.
constexpr int key_tail_timeout_ms = 30;

void write_to_terminal(int fd, const char* bytes, std::size_t count) {
    // The terminal may be gone (a hang-up): then there is nothing left to show or restore on it.
    static_cast<void>(write_all(fd, bytes, count));
}

void restore_mode() {
    if (mode_changed) {
        tcsetattr(STDIN_FILENO, TCSANOW, &shell_mode);
        mode_changed = 0;
    }
}

void restore_terminal() {
    restore_mode();
    if (alternate_screen_shown) {
        write_to_terminal(STDOUT_FILENO, leave_alternate_screen, sizeof leave_alternate_screen - 1);
        alternate_screen_shown = 0;
    }
}

// The handler is reset to the default by SA_RESETHAND, so raising the signal again ends the
// program by that signal and the shell sees the status it expects (130 for Ctrl-C).
void restore_and_die(int signal_number) {
    int saved_errno = errno;
    restore_terminal();
    raise(signal_number);
    errno = saved_errno;
}

void install_handler(int signal_number) {
    struct sigaction previous {};
    sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) {
        return; // started with the signal ignored (nohup): keep it so
    }
    struct sigaction action {};
    action.sa_handler = restore_and_die;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(signal_number, &action, nullptr);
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

} // namespace

void terminal_install_signal_handlers() {
    if (handlers_installed) {
        return;
    }
    handlers_installed = true;
    install_handler(SIGINT);
    install_handler(SIGTERM);
    install_handler(SIGHUP);
}

void terminal_enter_alternate_screen() {
    terminal_install_signal_handlers();
    alternate_screen_shown = 1;
    write_to_terminal(STDOUT_FILENO, enter_alternate_screen, sizeof enter_alternate_screen - 1);
}

void terminal_leave_alternate_screen() {
    line_mode_active = false;
    restore_mode();
    if (!alternate_screen_shown) {
        return;
    }
    alternate_screen_shown = 0;
    write_to_terminal(STDOUT_FILENO, leave_alternate_screen, sizeof leave_alternate_screen - 1);
}

bool terminal_in_alternate_screen() {
    return alternate_screen_shown != 0;
}

bool terminal_enter_line_mode() {
    termios current{};
    if (line_mode_active) {
        return true;
    }
    if (tcgetattr(STDIN_FILENO, &current) != 0) {
        return false;
    }
    terminal_install_signal_handlers();
    echo_fd = open_for_writing(STDIN_FILENO) ? STDIN_FILENO : STDOUT_FILENO;
    termios line = current;
    // Bytes as they come and no echo; ISIG stays, so Ctrl-C at a prompt is still a break.
    line.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
    line.c_cc[VMIN] = 1;
    line.c_cc[VTIME] = 0;
    take_over_mode(current);
    line_mode_active = true;
    // TCSANOW keeps what was typed ahead; it is echoed when its line is read.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &line) != 0) {
        line_mode_active = false;
        mode_changed = 0;
    }
    return line_mode_active;
}

void terminal_echo(std::string_view bytes) {
    write_to_terminal(echo_fd, bytes.data(), bytes.size());
}

terminal_editing_keys terminal_keys() {
    termios mode{};
    if (mode_changed) {
        mode = shell_mode;
    } else if (tcgetattr(STDIN_FILENO, &mode) != 0) {
        return {};
    }
    // _POSIX_VDISABLE (0 on Linux) marks a key the terminal does not have.
    return {mode.c_cc[VERASE], mode.c_cc[VWERASE], mode.c_cc[VKILL], mode.c_cc[VEOF]};
}

int terminal_read_key() {
    termios before_key{};
    if (tcgetattr(STDIN_FILENO, &before_key) != 0) {
        return -1;
    }
    terminal_install_signal_handlers();
    termios raw = before_key;
    // No line discipline, no echo, no signal keys, no flow control: every key is a key press.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW keeps what was typed ahead: a key pressed during the calculation ends the wait.
    take_over_mode(before_key);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);

    unsigned char first[64];
    ssize_t count = 0;
    do {
        count = read(STDIN_FILENO, first, sizeof first);
    } while (count < 0 && errno == EINTR);
    if (count > 0) {
        discard_key_tail();
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &before_key);
    mode_changed = line_mode_active ? 1 : 0;
    return count > 0 ? first[0] : -1;
}
