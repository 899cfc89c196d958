// Helpers for the console tests: captured file descriptors and the screen read back as cells.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Screen cleared, console and its input state as after initgraph.
void fresh_console();

// Runs action with fd redirected into a temporary file; returns what was written to it.
std::string capture_fd(int fd, const std::function<void()>& action);
// console_write with standard output captured, so the test log stays clean.
std::string write_console(std::string_view bytes);

// The character shown in a cell, recognised from its pixels ('?' for none that fits, ' ' blank).
char cell_char(int row, int column);
std::string cell_text(int row, int column, int count);
// The one non-zero colour of a cell; 0 when blank, -1 when it holds several.
int cell_colour(int row, int column);

// Runs body in a child process whose standard input reads input; returns body's result.
std::string run_with_input(const std::string& input, const std::function<std::string()>& body);
