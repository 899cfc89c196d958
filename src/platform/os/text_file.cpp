/*
 * Creates output directories and writes the program's output, turning failures into text or an
 * exit status. A failed write's errno goes through standard_output_failure, and the resulting line
 * goes to standard error, whose own write failures are ignored.
 */
#include "platform/os/text_file.h"

#include "platform/os/write_all.h"
#include "status/exit_status.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace vellaro {

bool make_directory(const std::string& directory, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(directory, code);
    if (code) {
        error = code.message();
        return false;
    }
    // A failed query also ends here, its own reason replaced by the fixed text.
    if (!std::filesystem::is_directory(directory, code)) {
        error = "not a directory";
        return false;
    }
    return true;
}

output_failure standard_output_failure(int error_number) {
    // A reader that left early, as with `| head`, gets its own status and an empty line.
    if (error_number == EPIPE) {
        return {status_broken_pipe, {}};
    }
    return {status_output_failed, std::string("vellaro: cannot write to standard output: ") +
                                      std::strerror(error_number) + "\n"};
}

void write_standard_error(std::string_view text) {
    static_cast<void>(write_all(STDERR_FILENO, text));
}

int write_program_output(std::string_view text) {
    if (write_all(STDOUT_FILENO, text)) {
        return status_normal_end;
    }
    // errno is taken before the next write can change it.
    const output_failure failure = standard_output_failure(errno);
    write_standard_error(failure.error_line);
    return failure.status;
}

void widen_output_pipe() {
    struct stat status {};
    if (fstat(STDOUT_FILENO, &status) != 0 || !S_ISFIFO(status.st_mode)) {
        return;
    }
    // 1 << 20 is 1048576 bytes, 1 MiB.
    constexpr int wanted = 1 << 20;
    // A refusal (a lower limit, the user's pipe pages used up) leaves the pipe as it was.
    static_cast<void>(fcntl(STDOUT_FILENO, F_SETPIPE_SZ, wanted));
}

} // namespace vellaro
