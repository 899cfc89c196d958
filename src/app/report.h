// The design report: vellaro --report F R1 R2 Q and its options (the option table in options.cpp
// lists them all). No dialogue and no screen: the four designs run on the given values, each
// network's result line is printed as the screen shows it, followed by the check of the network
// built from the printed parts; --series adds the nearest standard values and the best choice,
// --sweep the band, --qu the losses, --power what each part carries; --spice writes one netlist
// per network, --plot a picture of the band; --json and --csv print the same report for scripts.
// --report - (report_batch.h) runs many designs.
#pragma once

#include "app/report_files.h"
#include "app/report_networks.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// --sweep=F1:F2[:N] in MHz; a bare --sweep is 0.5 F to 1.5 F in 201 points.
struct sweep_request {
    bool around_f = true; // the default band, known once F is
    float start_mhz = 0.0f;
    float stop_mhz = 0.0f;
    int points = 201;
};

struct report_request {
    report_inputs inputs;
    std::optional<e_series> series;
    std::string spice_directory;      // empty: no netlists
    std::string touchstone_directory; // empty: no Touchstone files
    bool json = false;
    bool csv = false;   // --csv: a header and one row per design
    bool batch = false; // --report -: the designs from standard input, one per line
    std::optional<sweep_request> sweep;
    std::optional<sweep_request> band; // --band: what the best standard set is judged over
    std::string plot_path;             // empty: no plot
    std::string smith_path;            // empty: no Smith chart
    std::optional<unloaded_q> losses;  // --qu
    std::optional<double> power_watts; // --power
    std::optional<tolerance_settings> tolerance; // --tolerance and its companions
};

// The report's settings for one design of the request.
report_settings settings_of(const report_request& request, float f_mhz);

// The band of a sweep request for the working frequency.
sweep_band band_of(const sweep_request& sweep, float f_mhz);
// The same for a design's inputs: a band end typed as a measured termination's first or last
// frequency (which single precision may put a fraction of a hertz outside it) is that frequency.
sweep_band band_of(const sweep_request& sweep, const report_inputs& inputs);
report_settings settings_of(const report_request& request, const report_inputs& inputs);

// What the report cannot work with although the numbers read: R1 not below R2, netlists, a
// sweep, a plot or tolerances for a frequency that is not positive. Empty when the request is fine.
std::string report_request_error(const report_request& request);

using netlist_file = report_file;
// The report in the form the request asks for (text, --json or --csv), onto the end of the sink.
struct output_sink;
struct written_files;
void write_report(output_sink& sink, const report_request& request, const design_report& report,
                  const written_files& files);

// One netlist per network of a complete report, of its printed parts; with a series also one
// of the best standard choice.
std::vector<netlist_file> report_netlists(const design_report& report);

// The whole mode for one design (a batch request goes to run_report_batch, report_batch.h), for
// a request read from the command line: writes the report, the netlists, the plot and any error
// lines, and returns the exit status (status/exit_status.h): status_normal_end;
// status_files_not_written when a netlist could not be written, status_png_not_written when the
// plot could not be written (the netlists' failure ranks first); status_usage_error
// for unusable values; status_arithmetic_fault (the screen's fault lines on standard error); or
// that of a failed write of standard output.
int run_report(const report_request& request);
