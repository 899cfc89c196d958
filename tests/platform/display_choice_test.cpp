// The display choice as a table: what was asked, what opened, what the terminal ends are.
#include "platform/core/display_choice.h"

#include <gtest/gtest.h>

#include <string>

using namespace vellaro;

namespace {

// One row of the table: facts goes into choose_display, and the fields after it are what the
// choice must hold.
struct choice_case {
    const char* name;
    display_facts facts;
    display_place place;
    bool keys_from_window;
    bool console_to_stdout;
    bool lines_edited_here;
    std::string reason; // for place none
};

// Builds the facts for one launch. Fields without a parameter, such as wayland_display and
// window_built, keep the defaults of display_facts, and a test that needs another value sets it on
// the result. driver is what the window really opened with, asked_driver what was requested:
// "offscreen" in the first alone is a fallback, in both it is a wish.
display_facts facts(display_kind asked, bool opened, const char* driver, const char* asked_driver,
                    const char* x, bool stdin_tty, bool stdout_tty, bool window_keys = false) {
    display_facts f;
    f.asked = asked;
    f.window_opened = opened;
    f.video_driver = driver;
    f.video_driver_asked = asked_driver;
    f.x_display = x;
    f.stdin_terminal = stdin_tty;
    f.stdout_terminal = stdout_tty;
    f.window_keys_asked = window_keys;
    // An ordinary terminal counts as able to place the cursor; dumb_terminal takes that back.
    f.terminal_addressable = stdout_tty;
    return f;
}

// TERM=dumb: a terminal at both ends that cannot place the cursor.
display_facts dumb_terminal() {
    // Automatic, with no window and no display named, so the missing cursor addressing alone turns
    // the expected place from terminal to plain.
    display_facts f = facts(display_kind::automatic, false, "", "", "", true, true);
    f.terminal_addressable = false;
    return f;
}

TEST(DisplayChoice, EveryCaseOfAskedOpenedAndTerminals) {
    using enum display_kind;
    using p = display_place;
    // In these rows a window gives the keys when standard input is a terminal or window keys were
    // asked for. The console is copied to standard output unless the place is a terminal, or a
    // window whose standard output is a terminal. Lines are edited here only outside a window and
    // with a terminal at both ends: "text, input from a pipe" still gets the terminal, but no
    // editing.
    const choice_case cases[] = {
        {"window at a desk", facts(automatic, true, "x11", "", ":0", true, true), p::window, true,
         false, false, ""},
        {"window driven by a script", facts(automatic, true, "x11", "", ":0", false, false),
         p::window, false, true, false, ""},
        {"window, output to a file", facts(window, true, "wayland", "", "", true, false), p::window,
         true, true, false, ""},
        {"stale DISPLAY, auto: the terminal", facts(automatic, false, "", "", ":79", true, true),
         p::terminal, false, false, true, ""},
        {"stale DISPLAY, window: the error", facts(window, false, "", "", ":79", true, true),
         p::none, false, true, false, "no X server answers at DISPLAY=:79"},
        {"offscreen fallback counts as no window",
         facts(automatic, true, "offscreen", "", ":79", false, false), p::text_stream, false, true,
         false, ""},
        {"offscreen fallback, window: the error",
         facts(window, true, "offscreen", "", ":79", false, false), p::none, false, true, false,
         "no X server answers at DISPLAY=:79"},
        {"dummy fallback counts as no window",
         facts(automatic, true, "dummy", "", ":0", true, true), p::terminal, false, false, true,
         ""},
        {"offscreen asked for counts",
         facts(window, true, "offscreen", "offscreen", "", false, false), p::window, false, true,
         false, ""},
        {"no desktop, window", facts(window, false, "", "", "", false, false), p::none, false, true,
         false, "no desktop to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)"},
        {"text asked, window possible", facts(text, false, "", "", ":0", true, true), p::terminal,
         false, false, true, ""},
        {"text, input from a pipe", facts(text, false, "", "", "", false, true), p::terminal, false,
         false, false, ""},
        // Plain lines on a terminal at both ends: the program edits the lines, so what was typed
        // ahead answers its own prompt; with output to a file the terminal echoes.
        {"plain asked", facts(plain, false, "", "", ":0", true, true), p::plain, false, true, true,
         ""},
        {"plain asked, output to a pipe", facts(plain, false, "", "", "", false, false), p::plain,
         false, true, false, ""},
        {"plain asked, output to a file typed at a terminal",
         facts(plain, false, "", "", "", true, false), p::plain, false, true, false, ""},
        {"a terminal without cursor addressing", dumb_terminal(), p::plain, false, true, true, ""},
        {"text, output to a pipe", facts(text, false, "", "", "", true, false), p::text_stream,
         false, true, false, ""},
        // A desktop menu's launch: standard input and output on /dev/null, --input=window.
        {"menu launch, window keys asked", facts(window, true, "x11", "", ":0", false, false, true),
         p::window, true, true, false, ""},
        {"window keys asked, no desktop: the terminal",
         facts(automatic, false, "", "", "", true, true, true), p::terminal, false, false, true,
         ""},
    };
    for (const choice_case& c : cases) {
        // The row's name goes into each failure message, and the EXPECT checks let the remaining
        // fields and rows run after one fails.
        SCOPED_TRACE(c.name);
        const display_choice choice = choose_display(c.facts);
        EXPECT_EQ(choice.place, c.place);
        EXPECT_EQ(choice.keys_from_window, c.keys_from_window);
        EXPECT_EQ(choice.console_to_stdout, c.console_to_stdout);
        EXPECT_EQ(choice.lines_edited_here, c.lines_edited_here);
        EXPECT_EQ(choice.reason, c.reason);
    }
}

TEST(DisplayChoice, TheReasonNamesWhatWasTried) {
    // A window is asked for outright, so the failure to open one has to come back as a reason
    // instead of a fallback to text.
    display_facts wayland = facts(display_kind::window, false, "", "", "", false, false);
    wayland.wayland_display = "wayland-1";
    EXPECT_EQ(choose_display(wayland).reason,
              "no Wayland compositor answers at WAYLAND_DISPLAY=wayland-1");
    // With both variables set the reason joins both, X first; a variable that is not set is not
    // mentioned.
    wayland.x_display = ":3";
    EXPECT_EQ(choose_display(wayland).reason, "no X server answers at DISPLAY=:3 and no Wayland "
                                              "compositor answers at WAYLAND_DISPLAY=wayland-1");
    // DISPLAY is set here, yet the reason speaks of the build: without window support it does not
    // matter which display was named.
    display_facts unbuilt = facts(display_kind::window, false, "", "", ":0", false, false);
    unbuilt.window_built = false;
    EXPECT_EQ(choose_display(unbuilt).reason,
              "this build of vellaro has no window (it was built without SDL2)");
}

TEST(DisplayChoice, AWindowIsTriedOnlyWhereOneCouldOpen) {
    // The two zeros are stdin_tty and stdout_tty, both false. A named DISPLAY is enough for the
    // automatic choice to try a window.
    EXPECT_TRUE(window_worth_trying(facts(display_kind::automatic, false, "", "", ":0", 0, 0)));
    // No desktop is named, but a video driver is asked for, and that alone makes the attempt
    // worthwhile.
    EXPECT_TRUE(window_worth_trying(facts(display_kind::window, false, "", "kmsdrm", "", 0, 0)));
    EXPECT_FALSE(window_worth_trying(facts(display_kind::automatic, false, "", "", "", 0, 0)));
    // Asking for text rules the window out even though DISPLAY names one.
    EXPECT_FALSE(window_worth_trying(facts(display_kind::text, false, "", "", ":0", 0, 0)));
    display_facts unbuilt = facts(display_kind::window, false, "", "", ":0", false, false);
    // A build without a window overrules both the request for one and a DISPLAY that is set.
    unbuilt.window_built = false;
    EXPECT_FALSE(window_worth_trying(unbuilt));
}

// The page's canvas is all the program has: it is tried with no desktop named, its keys are the
// input and nothing goes to standard output, whatever the standard streams look like.
display_facts page(bool stdin_tty, bool stdout_tty) {
    // Neither DISPLAY nor a requested driver is given, so window_is_whole_console alone has to
    // make the window worth trying.
    display_facts f = facts(display_kind::automatic, true, "canvas", "", "", stdin_tty, stdout_tty);
    f.window_is_whole_console = true;
    return f;
}

TEST(DisplayChoice, APageIsTheWholeConsoleWhateverTheStandardStreams) {
    // With both streams false, a desktop window would leave the keys to standard input and copy
    // the console to standard output, as in the row "window driven by a script"; the page must do
    // the opposite in all three combinations.
    for (const display_facts& f : {page(false, false), page(true, true), page(false, true)}) {
        EXPECT_TRUE(window_worth_trying(f));
        const display_choice choice = choose_display(f);
        EXPECT_EQ(choice.place, display_place::window);
        EXPECT_TRUE(choice.keys_from_window);
        EXPECT_FALSE(choice.console_to_stdout);
    }
    // The flag does not outrank the request: a page asked for text is not tried as a window.
    display_facts text_asked = page(false, false);
    text_asked.asked = display_kind::text;
    EXPECT_FALSE(window_worth_trying(text_asked));
    // A desktop window with no desktop named is still not worth trying.
    EXPECT_FALSE(window_worth_trying(facts(display_kind::window, false, "", "", "", true, true)));
}

} // namespace
