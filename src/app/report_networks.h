// The four networks as the report sees them: the designs run exactly as on the screen, their
// result lines without escape sequences, the parts as the designs printed them and in full
// single precision, and the check of the networks built from them (and from standard values,
// when asked), with part losses and stress when asked.
#pragma once

#include "app/measured_termination.h"
#include "app/report_tolerance.h"
#include "calc/arithmetic_fault.h"
#include "calc/band_sweep.h"
#include "calc/bode_fano.h"
#include "calc/designs.h"
#include "calc/network_check.h"
#include "calc/standard_values.h"
#include "calc/terminations.h"

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// R1 and R2 are the terminations' resistances as the screen's designs take them; x1 and x2
// their reactances at F (0: a pure resistance, as the screen's inputs always are).
// A termination named by its file (app/measured_termination.h) has its impedance at F here and
// the file beside it.
struct report_inputs {
    float f_mhz = 0.0f;
    float r1 = 0.0f;
    float r2 = 0.0f;
    float q_target = 0.0f;
    float x1 = 0.0f;
    float x2 = 0.0f;
    // The measured files of Z1 and Z2; null for a value typed as a number.
    std::array<std::shared_ptr<const measured_termination>, 2> measured{};
};

// Z1 = R1 + jX1 at the R1 terminal and Z2 = R2 + jX2 at the R2 terminal.
termination source_termination(const report_inputs& inputs);
termination load_termination(const report_inputs& inputs);
// Both terminations real, R1 below R2: the screen's own case, printed as the screen prints it.
bool screen_case(const report_inputs& inputs);

// --qu=QL[,QC]: the unloaded Q of the inductors and the capacitors, each modelled as a resistance
// X / Qu in series with the part, X its reactance at F (the resistance stays as at F over a
// sweep). Infinite: an ideal part.
struct unloaded_q {
    double inductor = std::numeric_limits<double>::infinity();
    double capacitor = std::numeric_limits<double>::infinity();
};

struct report_settings {
    std::optional<e_series> series;
    std::optional<sweep_band> sweep;
    std::optional<unloaded_q> losses;
    std::optional<double> power_watts; // --power: into the network at the R1 terminal
    // The band the standard sets are judged over (--band, or a sweep given with its limits);
    // none: at F alone, never over a display band nobody chose to judge by.
    std::optional<sweep_band> judging;
    std::optional<tolerance_settings> tolerance;
};

// One part: "L11=0.861u" is label L11, text "0.861u", value 0.861e-6 H.
struct printed_part {
    std::string_view label;
    part_kind kind = part_kind::wire;          // as built
    part_kind designed_kind = part_kind::wire; // as designed: another kind when it changed
    part_placement placement = part_placement::series;
    bool present = false;   // false: "through C31", no part in that place
    bool absorbed = false;  // not present because a termination's reactance is all it had
    std::string text;       // number and unit letter; empty when not present
    double value = 0.0;     // H or F
    double loss_ohms = 0.0; // with --qu: its series resistance at F
};

// What the check of one set of parts came to.
enum class check_state {
    checked,         // the figures hold
    cannot_be_built, // a part is negative: there is no such inductor or capacitor
    not_checked,     // the inputs give no circuit to check (F, R1 or R2 not positive)
};

struct network_match {
    check_state state = check_state::not_checked;
    std::string reason;      // for the other states: why, one phrase
    match_figures figures;   // when checked
    double gain = 0.0;       // transducer gain at F, when checked (1 - |Gamma|^2 without losses)
    double efficiency = 0.0; // the power reaching R2 over the power going in, when checked
};

// A network built from one choice of parts.
struct part_choice {
    std::vector<printed_part> parts; // the places of the network's description
    std::string line;                // the result line with these parts, without Q
    network_match check;
    std::vector<part_stress_figures> stress; // with --power, when checked and power goes in
    // With --tolerance, for the exact design and the best standard choice, when checked.
    std::optional<tolerance_result> tolerance;
};

struct standard_parts {
    std::string_view missing_label; // a part with no standard value (not positive); else empty
    part_choice nearest;            // each part on its own to the nearest standard value
    // The best of all combinations of each part's two standard neighbours: the highest return
    // loss at F, or with a sweep the highest worst return loss over the band.
    part_choice best;
    double best_return_loss_db = 0.0; // what decided: at F, or the worst over the judging band
    int combinations_tried = 0;
};

// The Bode-Fano limit beside a network's band at VSWR 2: the least |Gamma| any network could
// hold over that band, and the widest band any network could hold at VSWR 2, for the tighter of
// the two terminations (on their series models). A pure resistance has no such limit.
struct fano_figures {
    bode_fano_state state = bode_fano_state::no_limit;
    std::optional<double> least_reflection; // over the network's VSWR 2 band, when it has one
    bode_fano_band widest;
};

struct network_report {
    const network_description* network = nullptr;
    std::string line;      // the screen's result line without escape sequences
    bool complete = false; // false: the design faulted while making this line
    std::string q_text;    // "5.03" from "(Q=5.03)"
    double q_reached = 0.0;
    double q_printed = 0.0;   // 5.03
    std::string not_designed; // why the inputs give this network nothing to design; else empty
    bool mirrored = false;    // an L network turned round: its shunt side at the R1 terminal
    double q_asked = 0.0;
    std::string q_note;  // why the Q asked for is not reached; empty when it is
    part_choice printed; // the parts as the screen prints them (rounded as it rounds)
    part_choice exact;   // the exact design, the parts as built from the R1 to the R2 terminal
    std::optional<standard_parts> standard;
    std::optional<band_figures> band; // with a sweep, of the exact design when it was checked
    std::optional<fano_figures> fano; // beside the band
};

struct design_report {
    report_inputs inputs;
    report_settings settings;
    std::vector<network_report> networks; // those the designs reached, in order 1 to 4
    std::optional<arithmetic_fault> fault;
    // The smallest Q of the L networks for this ratio, sqrt(R2 / R1 - 1), when network 3 was
    // reached; q_raised when the Q asked for is below it (the designs then reach at least it).
    std::optional<float> q_min;
    bool q_raised = false;
};

// Runs the four designs in the screen's order and checks what they print. A fault stops the
// run where it occurs: the networks made so far stay, the faulting one with its partial line.
design_report make_design_report(const report_inputs& inputs, const report_settings& settings);
design_report make_design_report(const report_inputs& inputs, std::optional<e_series> series,
                                 std::optional<sweep_band> sweep = std::nullopt);

// The working frequency in hertz, from the single-precision MHz the designs used.
double frequency_hz(const report_inputs& inputs);

// The parts as the check's ladder, their loss resistances included.
std::vector<ladder_part> ladder_of(const std::vector<printed_part>& parts);
// The same between the terminations' series models (their reactances at the two ends): checked
// between R1 and R2 at any frequency it gives the conjugate match there.
// A measured termination has no series model: the ladder has a wire at its end and the band
// takes the file's impedance there at each frequency.
std::vector<ladder_part> terminated_ladder_of(const part_choice& choice,
                                              const report_inputs& inputs);
// The terminated ladder between R1 and R2, or a measured termination's file where there is one.
band_circuit band_circuit_of(std::span<const ladder_part> terminated_ladder,
                             const report_inputs& inputs);
