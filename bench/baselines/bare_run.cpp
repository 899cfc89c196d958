// A whole run with nothing but the bare search loops: reads its input to the end, writes the
// dialogue's text (first argument), the four result lines computed by the bare designs from
// F R1 R2 Q (arguments 2 to 5), and the closing text (last argument).
#include "bare_designs.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

bool write_all(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        return 2;
    }
    char block[4096];
    while (read(STDIN_FILENO, block, sizeof block) > 0) {
    }
    const float f_mhz = std::strtof(argv[2], nullptr);
    const float r1 = std::strtof(argv[3], nullptr);
    const float r2 = std::strtof(argv[4], nullptr);
    const float q_target = std::strtof(argv[5], nullptr);
    std::string lines;
    bare::design_pi_network(f_mhz, r1, r2, q_target, lines);
    bare::design_tee_network(f_mhz, r1, r2, q_target, lines);
    const float q_min = bare::design_series_l_network(f_mhz, r1, r2, q_target, lines);
    bare::design_series_c_network(f_mhz, r1, r2, q_target, q_min, lines);
    return write_all(argv[1]) && write_all(lines) && write_all(argv[6]) ? 0 : 1;
}
