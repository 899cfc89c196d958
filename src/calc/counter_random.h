// The random numbers of a tolerance run: a counter-based stream, so every draw is a pure function
// of (seed, build index, part place) and a run gives the same builds whatever thread evaluates
// which build, and in whatever order.
//
// The generator is Philox-4x32-10 ("Parallel random numbers: as easy as 1, 2, 3", SC 2011): ten
// rounds of two 32 x 32 -> 64-bit multiplies over a 128-bit counter under a 64-bit key. Here the
// key is the seed (low word first) and the counter is (build index low word, build index high word,
// part place, attempt); attempt is 0 except for the further values a truncated normal draw takes
// after a rejection.
#pragma once

#include <array>
#include <cstdint>

namespace vellaro {

using philox_words = std::array<std::uint32_t, 4>;

philox_words philox_4x32_10(philox_words counter, std::array<std::uint32_t, 2> key);

enum class tolerance_distribution { uniform, normal };

// The factor a part's nominal value is multiplied by in one build; tolerance is a fraction
// (0.05 for +-5 %), below 1.
//   uniform: 1 + tolerance (2u - 1), u in [0, 1) from the counter's first two words (53 bits),
//            so the factor lies in [1 - tolerance, 1 + tolerance).
//   normal:  1 + tolerance z / 3, z a standard normal truncated to [-3, 3]: the tolerance is
//            three standard deviations. z comes from the Box-Muller transform of the counter's
//            four words (two normals per counter value); a value beyond 3 is rejected and the
//            next one taken, then the next attempt's counter value. After 8 attempts (16
//            rejections, a chance of about 1e-41) the factor is the nominal 1.
double part_draw_factor(std::uint64_t seed, std::uint64_t build, std::uint32_t place,
                        double tolerance, tolerance_distribution distribution);

} // namespace vellaro
