// libFuzzer entry: any bytes as a Touchstone file.
#include "touchstone_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// The reason is printed before abort, because abort ends the process; libFuzzer takes the abort as
// a crash and keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        check_touchstone(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "touchstone reader: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
