/*
 * Derives a network's file name stem, its netlist name up to the first dot or whole without one,
 * and its heading.
 */
#include "app/report_files.h"

namespace vellaro {

std::string report_file_base(const network_report& network) {
    const std::string_view name = network.network->netlist_name;
    return std::string(name.substr(0, name.find('.')));
}

std::string report_file_heading(const network_report& network) {
    return "vellaro network " + std::to_string(network.network->number) + ", " +
           std::string(network.network->name);
}

} // namespace vellaro
