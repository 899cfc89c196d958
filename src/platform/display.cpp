// The display of a run: the choice of adapter, its life cycle, and where lines and keys come
// from. Lines and keys come from the window only when it is the display and standard input is a
// terminal (someone sits at it); otherwise from standard input, so scripts can drive every
// display. Whatever the source, the one line editor (platform/core/line_editor.h) echoes the
// typed line into the screen.
#include "platform/display.h"

#include "platform/core/line_editor.h"
#include "platform/os/standard_input.h"
#include "platform/os/terminal.h"
#include "platform/os/terminal_capabilities.h"
#include "platform/output_streams.h"
#include "platform/program_end.h"
#include "platform/run_state.h"
#include "platform/screenshot.h"
#include "status/exit_status.h"

#include <cstdlib>
#include <unistd.h>

namespace vellaro {

namespace {

// The rows left on the normal screen after the program: all but the closing prompt's.
constexpr int last_row_kept = 28;

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

display_facts facts_of_this_run(const display_state& display) {
    display_facts facts;
    facts.asked = display.asked;
    facts.window_keys_asked = display.window_keys_asked;
    facts.window_built = window_built();
    facts.window_is_whole_console = window_is_whole_console();
    facts.video_driver_asked = environment("SDL_VIDEODRIVER");
    facts.x_display = environment("DISPLAY");
    facts.wayland_display = environment("WAYLAND_DISPLAY");
    facts.stdin_terminal = is_terminal(STDIN_FILENO);
    facts.stdout_terminal = is_terminal(STDOUT_FILENO);
    return facts;
}

// The terminal brought up to date with the cells, and what it is to show after the program: on
// the alternate screen (or under the notice) the values and result lines as plain text; on a
// terminal without one the picture itself stays, the cursor below it.
void paint_terminal(run_state& run) {
    display_state& display = run.display;
    if (display.active != display_place::terminal) {
        return;
    }
    int rows = console_rows;
    int columns = console_columns;
    terminal_size(rows, columns);
    terminal_write(
        terminal_paint(display.picture, run.console.cells, display.terminal, rows, columns));
    const bool picture_stays =
        display.terminal.enter_alternate.empty() && !display.picture.notice_shown;
    terminal_set_farewell(picture_stays
                              ? display.terminal.attributes_off +
                                    terminal_move_to(display.terminal, console_rows - 1, 0) + "\r\n"
                              : display.terminal.attributes_off +
                                    console_as_plain_text(run.console.cells, last_row_kept));
}

void write_screenshot(display_state& display, const screen_buffer& screen) {
    if (display.screenshot_path.empty()) {
        return;
    }
    std::string error;
    if (!write_screen_png(screen, display.screenshot_path, error)) {
        display.screenshot_failed = true;
        stream_write_error_lines("vellaro: cannot write the screenshot " + display.screenshot_path +
                                 ": " + error + "\n");
    }
}

text_cursor cursor_shown(const run_state& run, bool visible) {
    const console_cursor at = run.console.cells.cursor;
    return {visible, at.row, at.column};
}

bool keys_from_window(const display_state& display) {
    return display.active == display_place::window && display.choice.keys_from_window;
}

// Shows the window before a wait on standard input (a script driving the window).
void present_window_if_shown(const run_state& run) {
    if (run.display.active == display_place::window) {
        window_present(run.display.window, run.screen, cursor_shown(run, false));
    }
}

// The window's display went away, or a signal came (SIGTERM, Ctrl-C in the terminal): the run
// ends in order (the screenshot, the terminal's results), with the display's status of its own,
// or by the signal itself once the display is closed.
void end_if_window_run_ends(const input_event& event) {
    if (event.kind == input_kind::display_lost) {
        stream_write_error_lines("vellaro: the connection to the window's display was lost\n");
        throw program_end{status_display_lost};
    }
    if (event.kind == input_kind::signalled) {
        throw program_end{status_by_signal + event.key_code};
    }
}

// The editor's outcome as display_read_line answers it: the edited line becomes the current one.
bool finish_line(const line_editor& editor, edit_outcome outcome, typed_text& typed) {
    if (outcome == edit_outcome::interrupted) {
        // A break at a prompt, as the terminal's interrupt: the run ends with the status a shell
        // gives an interrupted program, after the display is restored.
        throw program_end{status_interrupted};
    }
    if (outcome != edit_outcome::line_ended) {
        typed_end(typed);
        return false;
    }
    typed_set_line(typed, editor.line);
    return true;
}

bool window_read_line(run_state& run) {
    display_state& display = run.display;
    typed_text& typed = run.typed;
    if (typed.ended) {
        return false;
    }
    line_editor editor = line_editor_start(run.console);
    for (;;) {
        input_event event;
        if (!typed.bytes.empty()) {
            // The rest of a paste: the next lines typed.
            event = {input_kind::text, std::move(typed.bytes), 0};
            typed.bytes.clear();
        } else {
            event = window_next_event(display.window, run.screen, cursor_shown(run, true),
                                      window_wait::line);
            end_if_window_run_ends(event);
        }
        std::size_t consumed = 0;
        const edit_outcome outcome =
            line_editor_apply(editor, run.console, run.screen, event, consumed);
        if (outcome == edit_outcome::goes_on) {
            continue;
        }
        if (event.kind == input_kind::text) {
            typed.bytes = event.text.substr(consumed);
        }
        window_present(display.window, run.screen, cursor_shown(run, false));
        return finish_line(editor, outcome, typed);
    }
}

// A line typed at the terminal, edited by the program: the terminal echoes nothing itself, so a
// key typed ahead shows only when the read takes its line, at the prompt it answers. The terminal
// is painted from the cells after every key, and whole again after a resize or a resume.
bool terminal_read_line(run_state& run) {
    line_editor editor = line_editor_start(run.console);
    const terminal_editing_keys keys = terminal_keys();
    for (;;) {
        paint_terminal(run);
        const input_event event = text_next_terminal_event(run.typed, keys);
        if (event.kind == input_kind::redraw) {
            run.display.picture.valid = false;
            continue;
        }
        std::size_t consumed = 0;
        const edit_outcome outcome =
            line_editor_apply(editor, run.console, run.screen, event, consumed);
        if (outcome != edit_outcome::goes_on) {
            return finish_line(editor, outcome, run.typed);
        }
    }
}

// A line typed at a terminal that gets plain lines: edited by the program as on the full screen,
// so what was typed ahead or pasted answers its own prompt, and echoed as plain text after it.
bool plain_terminal_read_line(run_state& run) {
    line_editor editor = line_editor_start(run.console);
    const terminal_editing_keys keys = terminal_keys();
    std::string shown;
    // A way out in the middle of the line (Ctrl-C, Ctrl-D, a signal) ends it first, so the shell
    // and the message after it start on lines of their own.
    terminal_set_farewell("\r\n");
    for (;;) {
        const input_event event = text_next_terminal_event(run.typed, keys);
        std::size_t consumed = 0;
        const edit_outcome outcome =
            line_editor_apply(editor, run.console, run.screen, event, consumed);
        const std::string now_shown = line_editor_shown(editor);
        stream_write_output(plain_echo(shown, now_shown));
        shown = now_shown;
        if (outcome == edit_outcome::goes_on) {
            continue;
        }
        if (outcome == edit_outcome::line_ended) {
            stream_write_output("\r\n");
            terminal_set_farewell({});
            plain_lines_line_typed(run.display.plain);
        }
        return finish_line(editor, outcome, run.typed);
    }
}

bool piped_read_line(run_state& run) {
    present_window_if_shown(run);
    paint_terminal(run);
    typed_text& typed = run.typed;
    if (!text_read_line(typed)) {
        return false;
    }
    echo_piped_line(run.console, run.screen, typed_line(typed));
    if (run.display.active == display_place::plain) {
        if (typed.in_memory || !is_terminal(STDIN_FILENO) || !is_terminal(STDOUT_FILENO)) {
            // Nobody typed it, or the terminal's echo is not in the output (a file): the
            // transcript shows the value after its prompt.
            stream_write_output(std::string(typed_line(typed)) + "\r\n");
        }
        plain_lines_line_typed(run.display.plain); // else the terminal echoed it, Enter too
    }
    return true;
}

// The terminal is the console, painted from its cells (full) or written as plain lines.
enum class terminal_use { full, plain };

void open_terminal(run_state& run, terminal_capabilities terminal, terminal_use use) {
    display_state& display = run.display;
    display.terminal = std::move(terminal);
    // Line mode before the first prompt, so even a key typed during the set-up waits, unechoed,
    // for the read of its line.
    std::string typed_ahead;
    display.choice.lines_edited_here =
        display.choice.lines_edited_here && terminal_enter_line_mode(typed_ahead);
    run.typed.bytes += typed_ahead;
    const terminal_capabilities& caps = display.terminal;
    if (use == terminal_use::plain) {
        if (display.choice.lines_edited_here) {
            terminal_take_screen(caps.paste_on, caps.paste_off, {}); // only the mode is ours
        }
    } else {
        terminal_take_screen(caps.enter_alternate + caps.paste_on,
                             caps.paste_off + caps.leave_alternate,
                             caps.attributes_off + caps.clear_all);
    }
}

// The window is the keyboard: the terminal it was started from says so, once.
void tell_where_to_type(const display_choice& choice) {
    if (choice.keys_from_window && !window_is_whole_console()) {
        terminal_tell("vellaro: the dialogue is in the window \"VELLARO (v3.0)\"; type there\r\n");
    }
}

// After a window run started from a terminal: its values and result lines stay there, and what
// was typed into the terminal meanwhile never reaches the shell.
void leave_window_results(const run_state& run) {
    if (window_is_whole_console()) {
        return; // a page has no terminal beside it
    }
    if (!run.display.choice.console_to_stdout) {
        terminal_write(console_as_plain_text(run.console.cells, last_row_kept));
    }
    if (run.display.choice.keys_from_window) {
        terminal_discard_typeahead();
    }
}

} // namespace

void display_select(display_kind kind) {
    current_run().display.asked = kind;
}
void display_select_window_keys(bool always) {
    current_run().display.window_keys_asked = always;
}
void display_set_screenshot(const std::string& png_path) {
    current_run().display.screenshot_path = png_path;
}
bool display_screenshot_failed() {
    return current_run().display.screenshot_failed;
}

bool display_open() {
    run_state& run = current_run();
    display_state& display = run.display;
    if (run.streams.in_memory) {
        display.active = display_place::text_stream;
        display.choice = display_choice{};
        display.choice.place = display_place::text_stream;
        return true;
    }
    display_facts facts = facts_of_this_run(display);
    terminal_capabilities terminal;
    if (facts.stdout_terminal) {
        terminal = terminal_capabilities_of(std::getenv("TERM"));
        facts.terminal_addressable = terminal.addressable;
    }
    window_attempt attempt;
    if (window_worth_trying(facts)) {
        attempt = window_open();
        facts.window_opened = attempt.session != nullptr;
        facts.video_driver = attempt.video_driver;
    }
    display.choice = choose_display(facts);
    if (display.choice.place != display_place::window) {
        window_close(attempt.session);
    }
    switch (display.choice.place) {
    case display_place::window:
        display.window = attempt.session;
        if (!window_is_whole_console()) {
            terminal_hold_signals(); // a page has no signals
        }
        tell_where_to_type(display.choice);
        break;
    case display_place::terminal:
        open_terminal(run, std::move(terminal), terminal_use::full);
        break;
    case display_place::plain:
        if (display.choice.lines_edited_here) {
            open_terminal(run, std::move(terminal), terminal_use::plain);
        }
        break;
    case display_place::text_stream:
        break;
    case display_place::none:
        stream_write_error_lines("vellaro: " + display.choice.reason + "\n");
        return false;
    }
    display.active = display.choice.place;
    return true;
}

void display_close() {
    run_state& run = current_run();
    display_state& display = run.display;
    if (display.active != display_place::none) {
        // Written before the display is restored, so it shows what the user saw last.
        write_screenshot(display, run.screen);
        if (display.active == display_place::window) {
            window_close(display.window);
            display.window = nullptr;
            leave_window_results(run);
        } else if (display.active == display_place::terminal) {
            paint_terminal(run);
            terminal_give_back_screen();
        } else if (display.active == display_place::plain) {
            terminal_give_back_screen(); // its mode, when the program edited the lines
        }
        display.active = display_place::none;
    }
    stream_flush_held_errors();
    terminal_end_by_held_signal();
}

bool display_stdout_enabled() {
    const display_state& display = current_run().display;
    return display.active == display_place::none || display.choice.console_to_stdout;
}

namespace {

// A read error on standard input (a directory, a closed descriptor) is no end of input: it ends
// the run with its own status and line.
void end_if_unreadable(const typed_text& typed) {
    if (typed.read_error != 0) {
        stream_write_error_lines(standard_input_error_line(typed.read_error));
        throw program_end{status_input_unreadable};
    }
}

bool read_line_from_source(run_state& run) {
    if (keys_from_window(run.display)) {
        return window_read_line(run);
    }
    if (run.display.choice.lines_edited_here && !run.typed.ended) {
        if (run.display.active == display_place::terminal) {
            return terminal_read_line(run);
        }
        if (run.display.active == display_place::plain) {
            return plain_terminal_read_line(run);
        }
    }
    return piped_read_line(run);
}

} // namespace

bool display_read_line() {
    run_state& run = current_run();
    const bool read = read_line_from_source(run);
    end_if_unreadable(run.typed);
    return read;
}

int display_wait_key() {
    run_state& run = current_run();
    display_state& display = run.display;
    typed_text& typed = run.typed;
    if (keys_from_window(display)) {
        if (typed.ended) {
            return -1;
        }
        if (!typed.bytes.empty()) {
            // Pasted text not yet read is typed ahead: a key pressed before the wait.
            const auto key = static_cast<unsigned char>(typed.bytes.front());
            typed.bytes.clear();
            return key;
        }
        const input_event key = window_next_event(display.window, run.screen,
                                                  cursor_shown(run, false), window_wait::key);
        end_if_window_run_ends(key);
        return key.key_code;
    }
    present_window_if_shown(run);
    for (;;) {
        paint_terminal(run);
        const key_press press = text_wait_key(typed, !typed.in_memory && is_terminal(STDIN_FILENO));
        end_if_unreadable(typed);
        if (!press.redraw) {
            return press.key;
        }
        display.picture.valid = false;
    }
}

void display_use_memory(std::string input) {
    run_state& run = start_new_run();
    run.streams.in_memory = true;
    run.display.asked = display_kind::text;
    run.typed.bytes = std::move(input);
    run.typed.in_memory = true;
    run.typed.ended = true; // all of it is there already
}

const std::string& display_memory_output() {
    return current_run().streams.memory_output;
}
const std::string& display_memory_errors() {
    return current_run().streams.memory_errors;
}

} // namespace vellaro
