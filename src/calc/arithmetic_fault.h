// Arithmetic faults of the calculation: invalid operation (a comparison with a NaN included),
// division by zero, overflow (also of a store into a single-precision quantity). They are
// detected by the program itself at the operation where they occur, on every processor.
#pragma once

#include <string>

namespace vellaro {

enum class fault_kind { domain, divide_by_zero, overflow };

struct arithmetic_fault {
    fault_kind kind = fault_kind::domain;
    // Lines the math library wrote before the fault ("sqrt: DOMAIN error"), each ending in '\n'.
    std::string math_error_lines;
};

// "Domain", "Divide by 0", "Overflow", as the error stream names them.
const char* fault_kind_name(fault_kind kind);

// The full text for the error stream: the math library lines, "Floating point error: %s." and
// "Abnormal program termination", each ending in '\n'.
std::string fault_error_text(const arithmetic_fault& fault);

} // namespace vellaro
