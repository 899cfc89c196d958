// What a whole run must hold for any input stream, with the screen kept in memory: it ends, with
// a documented status and the documented lines on the error stream, and the dialogue on standard
// output agrees with the values the stream holds.
#pragma once

#include <string>
#include <string_view>

// The input is what standard input would deliver. Empty when every property holds; otherwise
// what went wrong.
std::string check_run(std::string_view input);
