#include "platform/os/terminal_capabilities.h"

#include <unistd.h>

// term.h defines a macro for every capability name; it comes last and only here.
#include <curses.h>
#include <term.h>

namespace vellaro {

namespace {

// Padding ("$<50>": wait 50 ms) is for tputs to turn into delays; a terminal emulator needs none,
// and sent as it stands it would show as text.
std::string without_padding(std::string text) {
    for (std::size_t at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) {
            break;
        }
        text.erase(at, end + 1 - at);
    }
    return text;
}

// A capability string of the entry set up last; empty when absent or cancelled.
std::string string_capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) {
        return {};
    }
    return value;
}

std::string with_parameters(const std::string& capability, long first, long second) {
    if (capability.empty()) {
        return {};
    }
    const char* expanded = tiparm(capability.c_str(), first, second);
    return expanded != nullptr ? without_padding(expanded) : "";
}

} // namespace

terminal_capabilities terminal_capabilities_of(const char* term) {
    terminal_capabilities terminal;
    if (term == nullptr || *term == '\0') {
        return terminal;
    }
    int status = 0;
    // With a status pointer, setupterm reports a missing entry there instead of printing it.
    if (setupterm(term, STDOUT_FILENO, &status) != OK) {
        return terminal;
    }
    terminal.move_cursor = string_capability("cup");
    terminal.addressable = !terminal.move_cursor.empty();
    terminal.enter_alternate = without_padding(string_capability("smcup"));
    terminal.leave_alternate = without_padding(string_capability("rmcup"));
    if (terminal.enter_alternate.empty() || terminal.leave_alternate.empty()) {
        terminal.enter_alternate.clear();
        terminal.leave_alternate.clear();
    }
    terminal.clear_all = without_padding(string_capability("clear"));
    terminal.attributes_off = without_padding(string_capability("sgr0"));
    terminal.bold_on = without_padding(string_capability("bold"));
    terminal.foreground = string_capability("setaf");
    terminal.paste_on = string_capability("BE");
    terminal.paste_off = string_capability("BD");
    if (terminal.paste_on.empty() || terminal.paste_off.empty()) {
        terminal.paste_on.clear();
        terminal.paste_off.clear();
    }
    return terminal;
}

std::string terminal_move_to(const terminal_capabilities& terminal, int row, int column) {
    return with_parameters(terminal.move_cursor, row, column);
}

std::string terminal_set_foreground(const terminal_capabilities& terminal, int ansi_colour) {
    return with_parameters(terminal.foreground, ansi_colour, 0);
}

} // namespace vellaro
