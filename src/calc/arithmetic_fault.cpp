/*
 * Builds the error stream's text from a fault; the stored math library lines go first and bring
 * their own newlines, so no separator is added.
 */
#include "calc/arithmetic_fault.h"

namespace vellaro {

const char* fault_kind_name(fault_kind kind) {
    switch (kind) {
    case fault_kind::domain:
        return "Domain";
    case fault_kind::divide_by_zero:
        return "Divide by 0";
    case fault_kind::overflow:
        return "Overflow";
    }
    // Reached only when kind holds none of the three enumerators.
    return "Domain";
}

std::string fault_error_text(const arithmetic_fault& fault) {
    return fault.math_error_lines + "Floating point error: " + fault_kind_name(fault.kind) +
           ".\nAbnormal program termination\n";
}

} // namespace vellaro
