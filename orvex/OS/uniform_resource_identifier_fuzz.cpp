// Fuzz target: a uniform resource identifier split into its parts and
// composed again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "orvex/OS/uniform_resource_identifier.h"
#include "platform/os/testdata/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const ORVEX::OS::Uniform_resource_identifier uri{std::string(fuzz_support::text_of(data, size))};
  std::string buffer;
  uri.append_path_and_query_to(buffer);
  uri.append_without_credentials_to(buffer);
  if (const ORVEX::OS::Uniform_resource_identifier::Authority *authority = uri.get_authority())
    authority->append_to_string(buffer);
  return 0;
}
