/*
 * Writes files by putting the new content in a temporary file in the target's directory and
 * renaming it over the target, or by writing straight into a target that is no regular file.
 * write_temporary is the common first stage: replace_whole renames its result at once, while
 * write_files_all_or_none holds the renames back until each file of the set has its temporary.
 * Sharing the directory keeps both names on one file system, as rename needs. A failed write
 * returns strerror text, so errno is copied before a cleaning call can change it.
 */
#include "platform/os/file_writer.h"

#include "platform/os/write_all.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace vellaro {

namespace {

std::string reason(int error_number) {
    return std::strerror(error_number);
}

// "/plot.png" gives "/", "out/plot.png" gives "out" and a bare name gives ".", so the result
// always names a directory.
std::string directory_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a chain of symbolic links at `path` ends at, the last link's target even when that
// does not exist yet (it is then created, as open(2) would create it).
std::string final_path(std::string path) {
    constexpr int most_links = 40; // as the kernel allows
    for (int link = 0; link < most_links; ++link) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) {
            return path;
        }
        const std::string pointed(target, static_cast<std::size_t>(length));
        // A relative link counts from the directory holding the link: /a/b/link pointing to ../c
        // becomes /a/b/../c.
        path = pointed.starts_with('/') ? pointed : directory_of(path) + "/" + pointed;
    }
    return path;
}

bool write_through(const std::string& path, std::string_view bytes, std::string& error) {
    // No O_CREAT or O_TRUNC: the caller has found the target to exist, and a FIFO or device has no
    // old content to cut.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    const bool written = write_all(fd, bytes);
    const int write_error = errno;
    if (::close(fd) != 0 && written) {
        error = reason(errno);
        return false;
    }
    if (!written) {
        error = reason(write_error);
    }
    return written;
}

// Like a new file of any editor: mode 0666 less the umask (mkstemp would give 0600).
void give_ordinary_mode(int fd) {
    // The umask can be read only by setting it, so it is put at 0 and restored at once; 022 gives
    // mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

// The bytes in a new temporary file beside path, flushed; its name in temporary. Nothing is
// left behind when it fails.
bool write_temporary(const std::string& path, std::string_view bytes, std::string& temporary,
                     std::string& error) {
    temporary = directory_of(path) + "/.vellaro-XXXXXX";
    // mkstemp fills in the X's in place, so temporary then holds the real name for the caller to
    // rename.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    give_ordinary_mode(fd);
    // Flushed before any rename, so that the final name does not come to stand for data a crash
    // could still lose.
    bool done = write_all(fd, bytes) && ::fsync(fd) == 0;
    int failure = errno;
    if (::close(fd) != 0 && done) {
        done = false;
        failure = errno;
    }
    if (!done) {
        ::unlink(temporary.c_str());
        error = reason(failure);
    }
    return done;
}

bool replace_whole(const std::string& path, std::string_view bytes, std::string& error) {
    std::string temporary;
    if (!write_temporary(path, bytes, temporary, error)) {
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = reason(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

// A name a file can be renamed onto: missing, a regular file or a link (which is replaced).
bool replaceable(const std::string& path, std::string& error) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        error = reason(errno);
        return false;
    }
    if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
        return true;
    }
    error = reason(S_ISDIR(status.st_mode) ? EISDIR : EEXIST);
    return false;
}

} // namespace

bool write_file_safely(const std::string& path, std::string_view bytes, link_at_target link,
                       std::string& error) {
    const std::string target = link == link_at_target::follow ? final_path(path) : path;
    struct stat status {};
    // Following looks at the final file; otherwise lstat sees the link itself, which passes the
    // test below and is renamed over. A missing target also goes on to replace_whole, which
    // creates it.
    const int found = link == link_at_target::follow ? ::stat(target.c_str(), &status)
                                                     : ::lstat(target.c_str(), &status);
    if (found == 0 && !S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            error = reason(EISDIR);
            return false;
        }
        return write_through(target, bytes, error);
    }
    return replace_whole(target, bytes, error);
}

bool file_target_usable(const std::string& path, std::string& error) {
    const std::string target = final_path(path);
    struct stat status {};
    // An existing target passes unless it is a directory; a missing one depends on its directory,
    // where the temporary file will be created.
    if (::stat(target.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            error = reason(EISDIR);
            return false;
        }
        return true;
    }
    const std::string directory = directory_of(target);
    if (::stat(directory.c_str(), &status) != 0) {
        error = reason(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        error = reason(ENOTDIR);
        return false;
    }
    return true;
}

bool write_files_all_or_none(std::span<const file_to_write> files, std::string& error) {
    for (const file_to_write& file : files) {
        if (!replaceable(file.path, error)) {
            error = file.path + ": " + error;
            return false;
        }
    }
    // temporaries[i] belongs to files[i]; when write_temporary fails it has already removed its
    // own file, which is therefore not listed.
    std::vector<std::string> temporaries;
    const auto remove_temporaries = [&temporaries] {
        for (const std::string& temporary : temporaries) {
            ::unlink(temporary.c_str());
        }
    };
    for (const file_to_write& file : files) {
        std::string temporary;
        if (!write_temporary(file.path, file.bytes, temporary, error)) {
            error = file.path + ": " + error;
            remove_temporaries();
            return false;
        }
        temporaries.push_back(temporary);
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (::rename(temporaries[i].c_str(), files[i].path.c_str()) != 0) {
            error = files[i].path + ": " + reason(errno);
            // The first i temporaries have already taken their final names, so only the rest are
            // left to unlink.
            temporaries.erase(temporaries.begin(), temporaries.begin() + std::ptrdiff_t(i));
            remove_temporaries();
            return false;
        }
    }
    return true;
}

bool names_standard_output(const std::string& path) {
    if (path == "-") {
        return true;
    }
    struct stat target {
    }, output{};
    // Device and inode together identify a file, whatever path leads to it; a path that cannot be
    // examined counts as not standard output.
    if (stat(path.c_str(), &target) != 0 || fstat(STDOUT_FILENO, &output) != 0 ||
        target.st_dev != output.st_dev || target.st_ino != output.st_ino) {
        return false;
    }
    // A device that keeps nothing (/dev/null, /dev/full) mixes nothing; a terminal does.
    return !S_ISCHR(output.st_mode) || isatty(STDOUT_FILENO) == 1;
}

} // namespace vellaro
