/*
 * Builds JSON text by appending to the writer's out string, while a stack of open objects and
 * arrays remembers each closer and whether a member has been written. A key or element call comes
 * first and places the comma and layout; the value or the opening of a nested container follows
 * it.
 */
#include "app/json_writer.h"

#include "app/report_format.h"
#include "app/report_output.h"

namespace vellaro {

namespace {

// In one-line form a space goes before each item but not before the closer, giving { "a": 1, "b":
// 2}.
void line_break(json_writer& writer, int indent, bool before_closing) {
    if (indent == json_same_line) {
        return;
    }
    if (writer.one_line) {
        if (!before_closing) {
            writer.out += ' ';
        }
        return;
    }
    writer.out += '\n';
    writer.out.append(static_cast<std::size_t>(indent), ' ');
}

void next_item(json_writer& writer, int indent) {
    // Outside any container there is nothing to separate.
    if (writer.open.empty()) {
        return;
    }
    // Read before the flag is set, so only later items get a comma.
    const bool first = !writer.open.back().has_members;
    writer.open.back().has_members = true;
    if (!first) {
        writer.out += ',';
    }
    if (indent != json_same_line) {
        line_break(writer, indent, false);
    } else if (!first) {
        writer.out += ' ';
    }
}

} // namespace

void json_open_object(json_writer& writer) {
    writer.out += '{';
    writer.open.push_back({'}', false});
}

void json_open_array(json_writer& writer) {
    writer.out += '[';
    writer.open.push_back({']', false});
}

// Needs an open container: the closer is taken from the top of the stack.
void json_close(json_writer& writer, int indent) {
    line_break(writer, indent, true);
    writer.out += writer.open.back().closer;
    writer.open.pop_back();
}

void json_key_with_layout(json_writer& writer, std::string_view key, int indent) {
    next_item(writer, indent);
    writer.out += '"';
    // The key is copied without escaping, unlike json_text, so it must need none.
    writer.out += key;
    writer.out += "\": ";
}

void json_element(json_writer& writer, int indent) {
    next_item(writer, indent);
}

void json_raw(json_writer& writer, std::string_view text) {
    writer.out += text;
}

void json_text(json_writer& writer, std::string_view text) {
    append_json_string(writer.out, text);
}

void json_double(json_writer& writer, double value) {
    append_json_number(writer.out, value);
}

void json_raw_member(json_writer& writer, std::string_view key, std::string_view text, int indent) {
    json_key(writer, key, indent);
    json_raw(writer, text);
}

void json_text_member(json_writer& writer, std::string_view key, std::string_view text,
                      int indent) {
    json_key(writer, key, indent);
    json_text(writer, text);
}

void json_double_member(json_writer& writer, std::string_view key, double value, int indent) {
    json_key(writer, key, indent);
    json_double(writer, value);
}

void json_boundary(json_writer& writer) {
    // A writer without a sink only gathers text, and so never reports failure.
    if (writer.sink != nullptr) {
        sink_boundary(*writer.sink);
    }
}

bool json_output_failed(const json_writer& writer) {
    return writer.sink != nullptr && sink_failed(*writer.sink);
}

} // namespace vellaro
