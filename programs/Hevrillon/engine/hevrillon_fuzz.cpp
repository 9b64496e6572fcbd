// Fuzz target: a file of the Spanish institute's records imported into station databases.
#include "programs/Hevrillon/engine/hevrillon_convertor.h"

#include "convert/legacy/testdata/legacy_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  legacy_fixture::fuzz_import<Hevrillon::Hevrillon_ZEB_convertor>("Hevrillon", data, size);
  return 0;
}
