// The four designs in bare float/double arithmetic: the same stores and chains as the real
// designs, with no fault checks. The yardstick the checked designs and whole runs are held to.
#include "bare_designs.h"

#include <charconv>
#include <cmath>
#include <string>

namespace bare {

namespace {

// Finds the split of the loaded Q between the two ends, so that (q1² + 1) * b = (q2² + 1) * a and
// q1 + q2 reaches q_target. Every step is rounded back to float: the rounding decides how many
// steps run, and so the digits printed.
void split_q_search(float a, float b, float q_target, float& q2_out, float& q1_out) {
    float q_step = 0.0f;
    // Raises q2 until the square root below has a radicand of at least 0. With a = 50 and b = 200
    // it stops near 1.733, just above sqrt(3); with a >= b it stays 0.
    while (q_step < 100.0f && 1 > ((double)q_step * q_step + 1) * a / b)
        q_step = (float)(q_step + 0.001);
    float q2 = q_step;
    float q1 = 0.0f;
    q_step = 0.001f;
    // The step itself grows by 0.001 a pass, so q2 climbs quadratically and large targets stay
    // reachable. For a = 50, b = 200 and a target of 5, 59 raises give q2 = 3.50 and q1 = 1.52, a
    // sum of 5.03.
    while (q_step < 100.0f) {
        q1 = (float)std::sqrt(((double)q2 * q2 + 1) * a / b - 1);
        if ((double)q1 + q2 >= q_target)
            break;
        q2 = (float)((double)q_step + q2);
        q_step = (float)(q_step + 0.001);
    }
    q2_out = q2;
    q1_out = q1;
}

// With the frequency in MHz, this factor makes capacitances come out in picofarads; inductances
// need none to come out in microhenries.
const double mega = std::pow(10.0, 6.0);
const double pi = 3.141592653589793;

void append(std::string& line, const char* text) {
    line += text;
}

// A number with its decimals as "%.*f" writes it, by the library's fixed conversion: the same
// digits the checked designs print, at the same cost.
void append(std::string& line, double value, int decimals) {
    // The largest double has 309 digits before the point, so a sign and up to 3 decimals still
    // fit.
    char digits[400];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value,
                                      std::chars_format::fixed, decimals)
                            .ptr);
}

// "L11=0.861u     ": the label, the number (microhenries with 3 decimals, picofarads with 1), its
// unit letter.
void append_part(std::string& line, const char* label, float value) {
    const bool inductor = label[0] == 'L';
    line += label;
    line += '=';
    append(line, (double)value, inductor ? 3 : 1);
    line += inductor ? "u     " : "p     ";
}

// "(Q=5.03)"
void append_q(std::string& line, double q) {
    line += "(Q=";
    append(line, q, 2);
    line += ')';
}

} // namespace

void design_pi_network(float f_mhz, float r1, float r2, float q_target, std::string& line) {
    float q2, q1;
    split_q_search(r1, r2, q_target, q2, q1);
    const float c11 = (float)(mega * q1 / 2.0f / pi / f_mhz / r1);
    const float c12 = (float)(mega * q2 / 2.0f / pi / f_mhz / r2);
    const float l11 = (float)(((double)q1 + q2) * r1 / ((double)q1 * q1 + 1) / 2.0f / pi / f_mhz);
    // Sets cyan as well as the position; the other designs only move the cursor, so their colour
    // depends on this line coming first.
    append(line, "\x1b[36m\x1b[18;10H");
    append_part(line, "L11", l11);
    append_part(line, "C11", c11);
    append_part(line, "C12", c12);
    append_q(line, (double)q1 + q2);
}

void design_tee_network(float f_mhz, float r1, float r2, float q_target, std::string& line) {
    float q2, q1;
    // The resistances are swapped against the pi network, so q1 still belongs to r1 and q2 to r2.
    split_q_search(r2, r1, q_target, q2, q1);
    const float x_l21 = (float)((double)r1 * q1);
    const float x_l22 = (float)((double)r2 * q2);
    const float x_c21 = (float)(((double)q1 * q1 + 1) * r1 / ((double)q1 + q2));
    const float c21 = (float)(mega / 2.0f / pi / f_mhz / x_c21);
    const float l21 = (float)(x_l21 / 2.0f / pi / f_mhz);
    const float l22 = (float)(x_l22 / 2.0f / pi / f_mhz);
    append(line, "\x1b[20;10H");
    append_part(line, "C21", c21);
    append_part(line, "L21", l21);
    append_part(line, "L22", l22);
    append_q(line, (double)q1 + q2);
}

float design_series_l_network(float f_mhz, float r1, float r2, float q_target, std::string& line) {
    // Needs r2 >= r1; otherwise the root is NaN, which also reaches the returned value.
    const float q_min = (float)std::sqrt((double)r2 / r1 - 1);
    int q_raised = q_target > q_min;
    // Selects without a branch: the larger of q_target and q_min.
    const double q_effective = q_raised * ((double)q_target - q_min) + q_min;
    const float l31 = (float)(q_effective * r1 / 2.0f / pi / f_mhz);
    const float c32 = (float)(mega * q_min / 2.0f / pi / f_mhz / r2);
    append(line, "\x1b[22;10H");
    append_part(line, "L31", l31);
    q_raised = q_target > q_min;
    if (q_raised == 1) {
        // C31 cancels the reactance that the raised Q adds to L31: (5 - 1.732) * 50 = 163 ohms,
        // about 69.6 pF at 14 MHz. The branch keeps the divisor above 0.
        const float c31 = (float)(mega / 2.0f / pi / f_mhz / ((double)q_target - q_min) / r1);
        append_part(line, "C31", c31);
    } else {
        append(line, "through C31   ");
    }
    append_part(line, "C32", c32);
    append_q(line, q_effective);
    return q_min;
}

void design_series_c_network(float f_mhz, float r1, float r2, float q_target, float q_min,
                             std::string& line) {
    float q4 = q_target;
    float q_step = 0.001f;
    float x_series = 0, x_shunt = 0, x_shunt_min = 0;
    // Only x_shunt changes between passes, falling as q4 rises. For 50 and 200 ohms x_shunt_min is
    // 115.5: a Q of 5 gives 40 and stops at once, while a Q of 1 is raised to about 1.74.
    while (q_step < 100.0f) {
        x_series = (float)((double)r1 * q_min);
        x_shunt = (float)((double)r2 / q4);
        x_shunt_min = (float)(((double)r1 * r1 / x_series / x_series + 1) * x_series);
        if (x_shunt_min > x_shunt)
            break;
        q4 = (float)((double)q_step + q4);
        q_step = (float)(q_step + 0.001);
    }
    // The break's strict comparison keeps this difference positive.
    const float x_comp = (float)((double)x_shunt_min * x_shunt / ((double)x_shunt_min - x_shunt));
    const float c42 = (float)(mega / x_comp / 2.0f / pi / f_mhz);
    const float c41 = (float)(mega / x_series / 2.0f / pi / f_mhz);
    const float l41 = (float)(x_shunt / 2.0f / pi / f_mhz);
    append(line, "\x1b[24;10H");
    append_part(line, "C41", c41);
    append_part(line, "C42", c42);
    append_part(line, "L41", l41);
    append_q(line, (double)q4);
}

} // namespace bare
