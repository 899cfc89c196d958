// A small JSON writer for the report: members and elements are written in order, straight onto
// the end of the output, so a caller may hand each finished piece on (a batch writes record after
// record) without building the whole text first. The layout is the caller's: a member may start
// on a new line at a given indentation, which keeps the report readable; in one-line mode (JSON
// Lines) every such line break is one space instead, and none before a closing bracket.
#pragma once

#include "app/output_sink.h"

#include <string>
#include <string_view>
#include <vector>

namespace vellaro {

struct json_open_level {
    char closer;      // '}' or ']'
    bool has_members; // something written in it yet
};

struct json_writer {
    std::string& out;
    bool one_line = false;
    std::vector<json_open_level> open; // the objects and arrays open, innermost last
    output_sink* sink = nullptr;       // when out is its text: handed on at json_boundary
};

// A place where the text so far may be handed on (sink_boundary), when the writer has a sink.
void json_boundary(json_writer& writer);
// Whether the sink has refused a write: what follows would go nowhere.
bool json_output_failed(const json_writer& writer);

// No line break before a member or a closing bracket.
inline constexpr int json_same_line = -1;

void json_open_object(json_writer& writer);
void json_open_array(json_writer& writer);
// Closes the innermost object or array, on a new line at that indentation when asked.
void json_close(json_writer& writer, int indent = json_same_line);

// Any key: on a new line at an indentation, or too long for json_key's room.
void json_key_with_layout(json_writer& writer, std::string_view key, int indent);
// The separator and the key of an object's next member; its value follows. Keys are the
// report's own names (letters, digits, underscores), written as they are, unescaped. Inline, as
// a report writes hundreds of keys a design: the common case, a member on the line of the one
// before, is one append of ", \"key\": " made in place.
inline void json_key(json_writer& writer, std::string_view key, int indent = json_same_line) {
    constexpr std::size_t room = 64;
    if (indent != json_same_line || writer.open.empty() || key.size() + 6 > room) {
        json_key_with_layout(writer, key, indent);
        return;
    }
    char piece[room];
    char* at = piece;
    if (writer.open.back().has_members) {
        *at++ = ',';
        *at++ = ' ';
    }
    writer.open.back().has_members = true;
    *at++ = '"';
    for (char c : key) {
        *at++ = c;
    }
    *at++ = '"';
    *at++ = ':';
    *at++ = ' ';
    writer.out.append(piece, static_cast<std::size_t>(at - piece));
}
// The separator of an array's next element; its value follows.
void json_element(json_writer& writer, int indent = json_same_line);

// A value as it stands: a number's text, true, false, null.
void json_raw(json_writer& writer, std::string_view text);
// A string: quotes, backslashes and control characters escaped; other bytes as they are.
void json_text(json_writer& writer, std::string_view text);
// The shortest text that reads back as the same double; "infinity" / "-infinity" as JSON
// strings (JSON has no infinity); null for a NaN, which always means "not computed".
void json_double(json_writer& writer, double value);

// A member whose value is raw, a string or a double.
void json_raw_member(json_writer& writer, std::string_view key, std::string_view text,
                     int indent = json_same_line);
void json_text_member(json_writer& writer, std::string_view key, std::string_view text,
                      int indent = json_same_line);
void json_double_member(json_writer& writer, std::string_view key, double value,
                        int indent = json_same_line);

} // namespace vellaro
