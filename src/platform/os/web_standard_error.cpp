// The page's standard error is its error box, never a terminal: a long tolerance run shows no
// progress line there (the page says that it is running).
#include "platform/os/standard_error.h"

bool standard_error_is_terminal() {
    return false;
}
