// Fuzz target: any text as the CDL of a "Tmax" file, read by the importer's
// engine with one point requested.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "programs/Sarvelin/engine/sarvelin_engine.h"

namespace {

// The engine is built at the first call and serves every later input, so building the folder and
// the point costs nothing per run. The arguments object is static as well because the engine keeps
// a reference to it.
Sarvelin::Sarvelin_engine_CDL_direct &fuzz_engine() {
  static std::unique_ptr<netCDF::Arguments_export> arguments;
  static std::unique_ptr<Sarvelin::Sarvelin_engine_CDL_direct> engine;
  static std::ostringstream sink;
  if (!engine) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "cdl_reader_fuzz";
    std::filesystem::create_directories(folder);
    arguments = std::make_unique<netCDF::Arguments_export>();
    arguments->start_directory.set_string(folder.string());
    engine = std::make_unique<Sarvelin::Sarvelin_engine_CDL_direct>(*arguments, sink, sink);
    auto point = std::make_unique<geodesy::Geocoordinate_item>();
    point->provide_geocoordinate().set_latitude_dec_deg(-15.2f);
    point->provide_geocoordinate().set_longitude_dec_deg(-47.8f);
    engine->points.append(point.release());
  }
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The length is passed along, so zero bytes inside the input reach the reader too.
  std::istringstream text(std::string(reinterpret_cast<const char *>(data), size));
  // The result is dropped because a refused text is an ordinary outcome here; only a crash or a
  // sanitizer report counts.
  fuzz_engine().read_CDL(text, "Tmax", "fuzz.CDL");
  return 0;
}
