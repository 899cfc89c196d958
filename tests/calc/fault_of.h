// The arithmetic fault an expression raises, or nothing: the calculation tests' way of asking
// "does this fault, and how?".
#pragma once

#include "calc/arithmetic_fault.h"

#include <optional>

namespace vellaro {

template <typename expression> std::optional<arithmetic_fault> fault_of(expression evaluate) {
    try {
        evaluate();
    } catch (const arithmetic_fault& fault) {
        return fault;
    }
    return std::nullopt;
}

} // namespace vellaro
