// Writes the bash completion script, made from the option table, for the package (run at build
// time: the options are known in one place, and the script cannot fall behind them).
#include "app/options.h"
#include "platform/os/text_file.h"

using namespace vellaro;

int main() {
    return write_program_output(bash_completion_script());
}
