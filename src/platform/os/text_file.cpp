#include "platform/os/text_file.h"

#include "platform/os/file_writer.h"
#include "platform/os/write_all.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <filesystem>
#include <system_error>

bool make_directory(const std::string& directory, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(directory, code);
    if (code) {
        error = code.message();
        return false;
    }
    if (!std::filesystem::is_directory(directory, code)) {
        error = "not a directory";
        return false;
    }
    return true;
}

bool write_text_file(const std::string& directory, std::string_view file_name,
                     std::string_view text, std::string& error) {
    // The names are fixed: a link planted at one is replaced, never followed.
    return write_file_safely(directory + "/" + std::string(file_name), text,
                             link_at_target::replace, error);
}

bool write_standard_output(std::string_view text) {
    return write_all(STDOUT_FILENO, text);
}

void write_standard_error(std::string_view text) {
    static_cast<void>(write_all(STDERR_FILENO, text));
}

int write_program_output(std::string_view text) {
    constexpr int status_output_failed = 5;
    constexpr int status_broken_pipe = 141;
    if (write_all(STDOUT_FILENO, text)) {
        return 0;
    }
    if (errno == EPIPE) {
        return status_broken_pipe;
    }
    write_standard_error(std::string("vellaro: cannot write to standard output: ") +
                         std::strerror(errno) + "\n");
    return status_output_failed;
}
