// Whether standard error is a terminal: a long run shows its progress there, and only there.
#pragma once

namespace vellaro {

bool standard_error_is_terminal();

} // namespace vellaro
