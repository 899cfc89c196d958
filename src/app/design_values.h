// The four values of a design, F R1 R2 Q, from their words: the words after --report and a line
// of --report - are read here alone, so a value has one meaning and a fault one message wherever
// it was typed. A new form of a value (a termination given otherwise than as a resistance) is
// read here too.
#pragma once

#include "app/report_networks.h"

#include <span>
#include <string>
#include <string_view>

namespace vellaro {

inline constexpr std::size_t design_value_count = 4;

// The value's name in messages: "F", "R1", "R2", "Q".
std::string_view design_value_name(std::size_t index);

// Reads the words in order into F, R1, R2 and Q (at most four; fewer leave the rest as they
// were). What is wrong with the first word that is no finite number, e.g. "R1 'x' is not a
// number", or empty when every word read.
std::string read_design_values(std::span<const std::string_view> words, report_inputs& inputs);

} // namespace vellaro
