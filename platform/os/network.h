#pragma once
// What the system knows of its network connection.

#include <string_view>

namespace platform::os {

// Whether the computer can reach other networks: a default route through an
// interface other than the loopback one (the kernel's routing table). No
// traffic is sent.
bool has_internet_connection();

// The same question on a routing table in the kernel's /proc/net/route form.
bool routing_table_has_default_route(std::string_view table);

}  // namespace platform::os
