// Text out of the program outside the console: whole files in a directory, and the standard
// streams for the non-interactive modes.
#pragma once

#include <string>
#include <string_view>

// Makes the directory (with its parents) when it is missing. False, with the reason in error,
// when that fails or the path is something other than a directory.
bool make_directory(const std::string& directory, std::string& error);

// Writes text as directory/file_name. The file is written under a fresh temporary name and then
// renamed into place, so a reader never sees half a file and a link planted at the name is
// replaced, never followed. False, with the reason in error, when any step fails.
bool write_text_file(const std::string& directory, std::string_view file_name,
                     std::string_view text, std::string& error);

// All of text to standard output / standard error, bytes as they are. False on a write error.
bool write_standard_output(std::string_view text);
bool write_standard_error(std::string_view text);
