// The report as text for people (report_text.cpp), as JSON (report_json.cpp) and CSV
// (report_csv.cpp) for scripts; docs/report-json.md describes the last two. All are functions of
// the report alone; files are the paths written (empty when none were asked for). The write_
// forms append to a sink as they go (a sweep's points computed as they are written); the others
// give the whole text.
#pragma once

#include "app/number_text.h"
#include "app/output_sink.h"
#include "app/report_networks.h"

#include <string>
#include <string_view>
#include <vector>

namespace vellaro {

struct written_files {
    std::vector<std::string> netlists;   // --spice
    std::vector<std::string> touchstone; // --touchstone
};

// The version of the JSON's layout: it changes when a field changes meaning or goes away.
inline constexpr int report_json_schema = 2;

void write_report_text(output_sink& sink, const design_report& report, const written_files& files);
void write_report_json(output_sink& sink, const design_report& report, const written_files& files);
std::string report_text(const design_report& report, const written_files& files);
std::string report_json(const design_report& report, const written_files& files);
// The report's members into the object the writer has open (a batch record holds them after its
// own line and status).
struct json_writer;
void write_report_members(json_writer& writer, const design_report& report,
                          const written_files& files);

// CSV, one row per design (docs/report-json.md lists the columns): the header line, the row of
// a report, the row of a line that is no design. Fields with a comma, a quote or a line end are
// quoted, their quotes doubled; an infinite figure is "infinity", a figure not computed empty.
// With a sweep (with_band) each network's columns end with its band's: the edges, F/BW and the
// attenuation at 2F and 3F. With --tolerance (tolerance true) the yields' columns follow the
// networks'.
std::string report_csv_header(bool with_band, bool tolerance);
std::string report_csv_row(int line_number, const design_report& report);
std::string report_csv_error_row(int line_number, int status, std::string_view error,
                                 bool with_band, bool tolerance);

// One check line of a block, "  check: ...\n".
std::string check_line(const network_match& check);

// A JSON string: quotes, backslashes and control characters escaped; other bytes as they are.
std::string json_string(std::string_view text);
void append_json_string(std::string& out, std::string_view text);

} // namespace vellaro
