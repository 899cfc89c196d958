#include "app/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace vellaro;

namespace {

// One document in both layouts: its line breaks as asked, and in one line as a single space
// each, none before a closing bracket.
std::string written(bool one_line) {
    std::string out;
    json_writer w{out, one_line, {}};
    json_open_object(w);
    json_raw_member(w, "schema", "1", 2);
    json_text_member(w, "name", "a \"b\"\n");
    json_key(w, "list", 2);
    json_open_array(w);
    for (double value : {1.5, double(INFINITY), double(NAN)}) {
        json_element(w, 4);
        json_double(w, value);
    }
    json_close(w, 2);
    json_key(w, "empty");
    json_open_array(w);
    json_close(w, 2);
    json_close(w, 0);
    return out;
}

TEST(JsonWriter, LinesAsAskedOrOneLine) {
    EXPECT_EQ(written(false),
              "{\n  \"schema\": 1, \"name\": \"a \\\"b\\\"\\u000a\",\n  \"list\": "
              "[\n    1.5,\n    \"infinity\",\n    null\n  ], \"empty\": [\n  ]\n}");
    EXPECT_EQ(written(true), "{ \"schema\": 1, \"name\": \"a \\\"b\\\"\\u000a\", \"list\": [ 1.5, "
                             "\"infinity\", null], \"empty\": []}");
}

} // namespace
