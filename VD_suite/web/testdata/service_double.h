#pragma once
// Test helper: a loopback stand-in for a web data service (service_double.py
// beside this file, run with /usr/bin/python3) that answers every request with
// one status and body and logs the request targets; stopped on destruction.

#include <cstdint>
#include <string>

#include "platform/http/testdata/local_http_server.h"

namespace test_support {

class Service_double {
public:
  // body_file "-": an empty body.
  Service_double(int status, const std::string &body_file, const std::string &log_file)
      : server(SUITE_SOURCE_DIR "/VD_suite/web/testdata/service_double.py",
               {std::to_string(status), body_file, log_file}),
        port(server.port) {}

  std::string base_URL() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
  Local_http_server server;

public:
  const std::uint16_t port;  // 0 when the server did not start
};

}  // namespace test_support
