// Whether standard error is a terminal: a long run shows its progress there, and only there.
#pragma once

bool standard_error_is_terminal();
