// Helpers for the console tests: a fresh run in memory and the screen read back as cells.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// A new run in memory: screen cleared, console and its input state as a process starts them,
// standard input `input`.
void fresh_console(std::string input = {});

// console_write; returns what it sent to standard output.
std::string write_console(std::string_view bytes);

// The character shown in a cell, recognised from its pixels ('?' for none that fits, ' ' blank).
char cell_char(int row, int column);
std::string cell_text(int row, int column, int count);
// The one non-zero colour of a cell; 0 when blank, -1 when it holds several.
int cell_colour(int row, int column);

// Runs body in a fresh run whose standard input holds input; returns body's result.
std::string run_with_input(const std::string& input, const std::function<std::string()>& body);

// Bytes as text for a failure message: controls and bytes above 0x7e as \xNN.
std::string printable(std::string_view bytes);
