// Files written safely. A regular file (or a missing one) is replaced whole: the bytes go to a
// temporary file created exclusively beside it (never a fixed name, never followed), are flushed,
// and the temporary file is renamed over the target, so a reader never sees half a file and a
// failed write leaves the old file as it was. A target that exists and is not a regular file (a
// FIFO, a character device such as /dev/stdout or /dev/full) is opened and written through,
// never replaced or removed.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vellaro {

// A symbolic link at the target. A path the user named (--screenshot=/dev/stdout) follows it:
// the final file's type decides. A fixed file name in a directory (the netlists) replaces it, so
// a link planted at a name the program is known to write never redirects it.
enum class link_at_target { follow, replace };

// False with the reason (strerror text) in error when any step fails.
[[nodiscard]] bool write_file_safely(const std::string& path, std::string_view bytes,
                                     link_at_target link, std::string& error);

// Whether a file could be written at path, as far as can be told before writing it: its
// directory exists and is a directory. False with the reason in error otherwise. Used to refuse
// a --screenshot path before the dialogue starts.
[[nodiscard]] bool file_target_usable(const std::string& path, std::string& error);

// Whether the path is "-" or names what standard output already is (/dev/stdout, /proc/self/fd/1,
// the file, pipe or terminal standard output was sent to), by the file's identity: a file written
// there would be mixed with, or put in place of, the program's own output. A device that keeps
// nothing (/dev/null) is no such place.
[[nodiscard]] bool names_standard_output(const std::string& path);

// A set of files written all or none (the netlists of one report): every one goes to a temporary
// file beside its target and is flushed first; only then are they renamed into place, links at
// the names replaced. A target that is no regular file, link or missing name is refused before
// anything is written. On any failure the temporary files are removed and the old files stay as
// they were. False with the failing path and reason in error.
struct file_to_write {
    std::string path;
    std::string_view bytes;
};
[[nodiscard]] bool write_files_all_or_none(std::span<const file_to_write> files,
                                           std::string& error);

} // namespace vellaro
