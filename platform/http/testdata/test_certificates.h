#pragma once
// Test helper: a throw-away certificate authority and a server certificate
// for 127.0.0.1 signed by it, made with the openssl command in a folder.

#include <filesystem>
#include <string>

#include "platform/os/testdata/run_program.h"

namespace test_support {

struct Test_certificates {
  std::string ca_file;  // PEM of the authority, to trust
  std::string certificate_file;
  std::string key_file;
  bool made = false;
};

inline Test_certificates make_test_certificates(const std::filesystem::path &folder) {
  Test_certificates c;
  const std::string d = folder.string() + "/";
  c.ca_file = d + "ca.pem";
  c.certificate_file = d + "server.pem";
  c.key_file = d + "server.key";
  const std::string extensions = d + "server.ext";
  {
    FILE *f = std::fopen(extensions.c_str(), "w");
    if (!f) return c;
    std::fputs("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n", f);
    std::fclose(f);
  }
  const Error_output quiet{true, {}};
  auto ok = [&](const std::vector<std::string> &argv) { return run_program(argv, quiet).status == 0; };
  c.made = ok({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "ca.key", "-out", c.ca_file,
               "-days", "2", "-subj", "/CN=Loopback test CA"}) &&
           ok({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", c.key_file, "-out", d + "server.csr",
               "-subj", "/CN=127.0.0.1"}) &&
           ok({"openssl", "x509", "-req", "-in", d + "server.csr", "-CA", c.ca_file, "-CAkey", d + "ca.key",
               "-CAcreateserial", "-out", c.certificate_file, "-days", "2", "-extfile", extensions});
  return c;
}

}  // namespace test_support
