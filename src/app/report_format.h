// What the report's text, JSON and CSV share: figures in dB and as JSON numbers, the insertion
// loss, and the names of states and faults (the number texts themselves: app/number_text.h).
#pragma once

#include "app/number_text.h"
#include "app/report_networks.h"

#include <complex>
#include <string>
#include <string_view>

namespace vellaro {

// "35 - j20 ohm": a termination as typed; "50 ohm" for a pure resistance.
std::string termination_text(float r, float x);
// A figure in dB, or "infinite" / "-infinite".
std::string decibels(double value, const char* format);
// The same with `decimals` after the point, onto the end of out.
void append_decibels(std::string& out, double value, int decimals);
// The shortest text that reads back as the same double; "infinity" / "-infinity" as JSON
// strings; null for a NaN.
std::string json_number(double value);
// The same onto the end of out.
void append_json_number(std::string& out, double value);
// -10 log10 of a check's transducer gain: +infinity when nothing gets through.
double insertion_loss_db(const network_match& check);
const char* state_name(check_state state);
const char* fault_name(fault_kind kind);

} // namespace vellaro
