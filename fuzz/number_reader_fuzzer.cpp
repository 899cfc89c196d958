// libFuzzer entry: any bytes as a typed reply to the number reader.
#include "number_reader_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure =
        check_number_scan(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!failure.empty()) {
        std::fprintf(stderr, "number reader: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
