// A ladder model of its own for the calculation's tests: the chain (ABCD) matrix of the parts,
// in plain complex arithmetic, sharing nothing with the calculation's evaluation.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace independent {

using complex = std::complex<double>;

struct part {
    bool inductor;
    bool series;
    double value;      // H or F
    double loss = 0.0; // ohms in series with it
};

struct chain {
    complex a{1.0}, b{0.0}, c{0.0}, d{1.0};
};

inline chain chain_of(const std::vector<part>& parts, double f_hz) {
    const double w = 2.0 * std::numbers::pi * f_hz;
    chain m;
    for (const part& p : parts) {
        const complex z =
            (p.inductor ? complex(0.0, w * p.value) : 1.0 / complex(0.0, w * p.value)) + p.loss;
        const chain e = p.series ? chain{1.0, z, 0.0, 1.0} : chain{1.0, 0.0, 1.0 / z, 1.0};
        m = {m.a * e.a + m.b * e.c, m.a * e.b + m.b * e.d, m.c * e.a + m.d * e.c,
             m.c * e.b + m.d * e.d};
    }
    return m;
}

inline complex input_impedance(const std::vector<part>& parts, complex load, double f_hz) {
    const chain m = chain_of(parts, f_hz);
    return (m.a * load + m.b) / (m.c * load + m.d);
}

// |Gamma| of the conjugate match seen from a source z1.
inline double reflection(const std::vector<part>& parts, complex z1, complex z2, double f_hz) {
    const complex zin = input_impedance(parts, z2, f_hz);
    return std::abs((zin - std::conj(z1)) / (zin + z1));
}

} // namespace independent
