/*
 * Gives handwritten routing tables to the parser and compares each answer with the expected one,
 * without touching the computer's own network state.
 */
#include "platform/os/network.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Network, ADefaultRouteOutsideTheLoopbackIsAConnection) {
  // The parser drops the first line unread, so every case needs this header before its rows; the
  // last case is the header alone.
  const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
  struct Case {
    std::string rows;
    bool connected;
  };
  const Case cases[] = {
      {"eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\n", true},
      {"eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\n", false},  // only the local network
      {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n", false},
      {"eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\n", false},  // not up
      {"eth0\t00000000\n", false},                                       // cut short
      {"", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(platform::os::routing_table_has_default_route(header + c.rows), c.connected) << c.rows;
}

}  // namespace
