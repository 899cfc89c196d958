/*
 * Makes directories, replaces whole files and writes to the standard streams. write_text_file
 * fills a temporary file in the target's own directory, closes it and renames it over the target,
 * so a failed step leaves the old file in place. It does not create the directory itself.
 */
#include "platform/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

// A write may take only part of the text: when 4 of 10 bytes are taken, the view moves on to the
// other 6. EINTR means nothing was taken, so the same bytes are tried again.
bool write_all(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string reason(int error_number) {
    return std::strerror(error_number);
}

// A new file of our own beside the target: O_EXCL so an existing entry (a link, someone else's
// file) is never opened; mode 0666 less the umask, as any editor would create it.
int create_temporary(const std::string& directory, std::string_view file_name,
                     std::string& temporary_path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_path = directory + "/." + std::string(file_name) + "." +
                         std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
        const int descriptor = ::open(temporary_path.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a taken name leads to another attempt: after .a.txt.812.0.tmp comes
        // .a.txt.812.1.tmp. Other errors, such as a missing directory, go straight back with errno
        // set.
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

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
    std::string temporary_path;
    const int descriptor = create_temporary(directory, file_name, temporary_path);
    if (descriptor < 0) {
        error = reason(errno);
        return false;
    }
    const bool written = write_all(descriptor, text);
    // Saved now because close may overwrite errno.
    const int write_error = errno;
    const bool closed = ::close(descriptor) == 0;
    const int close_error = errno;
    const std::string path = directory + "/" + std::string(file_name);
    // The rename is tried only after the write and the close both succeeded, since close can still
    // report a failed write.
    if (!written || !closed || ::rename(temporary_path.c_str(), path.c_str()) != 0) {
        // The earliest failure gives the reason. It is read before unlink, which may change errno.
        error = reason(!written ? write_error : !closed ? close_error : errno);
        ::unlink(temporary_path.c_str());
        return false;
    }
    return true;
}

bool write_standard_output(std::string_view text) {
    return write_all(STDOUT_FILENO, text);
}

bool write_standard_error(std::string_view text) {
    return write_all(STDERR_FILENO, text);
}
