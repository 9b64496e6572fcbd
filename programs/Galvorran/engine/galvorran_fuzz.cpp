// Fuzz target: a vendor daily binary file imported into station databases.
#include "programs/Galvorran/engine/galvorran_convertor.h"

#include "convert/legacy/testdata/legacy_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  legacy_fixture::fuzz_import<Galvorran::Galvorran_ZEB_convertor>("Galvorran", data, size);
  return 0;
}
