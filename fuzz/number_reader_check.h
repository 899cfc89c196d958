// What scan_number must hold for any text, checked against a matcher and a converter of its own.
// Shared by the fuzzer and by the corpus replay in the ordinary tests.
#pragma once

#include <string>
#include <string_view>

// Empty when every property holds; otherwise what went wrong, readable in a test failure.
std::string check_number_scan(std::string_view text);
