/*
 * Looks through the kernel's routing table, as text, for a default route. One function fetches the
 * table and the other judges it, so the judging works on any text; a table that cannot be read
 * counts as no connection.
 */
#include "platform/os/network.h"

#include <sstream>
#include <string>

#include "platform/os/file_system.h"

namespace platform::os {

bool routing_table_has_default_route(std::string_view table) {
  std::istringstream lines{std::string(table)};
  std::string line;
  std::getline(lines, line);  // the column header
  constexpr unsigned route_up = 0x1;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string interface, destination, gateway, flags_text;
    if (!(fields >> interface >> destination >> gateway >> flags_text)) continue;
    unsigned flags = 0;
    try {
      // Flags are hexadecimal: 0003 has the up bit, 0002 lacks it.
      flags = static_cast<unsigned>(std::stoul(flags_text, nullptr, 16));
    } catch (const std::exception &) {
      continue;
    }
    if (destination == "00000000" && interface != "lo" && (flags & route_up)) return true;
  }
  return false;
}

bool has_internet_connection() {
  const std::optional<std::string> table = read_file("/proc/net/route");
  return table && routing_table_has_default_route(*table);
}

}  // namespace platform::os
