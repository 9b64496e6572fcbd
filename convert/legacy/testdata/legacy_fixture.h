#pragma once
// Test helper of the legacy tools: a small ZEB database written through the
// older generation's shim, daily values stored in the units given.

#include "zeb/library/legacy_database.h"

#include <cstdint>
#include <string>

namespace legacy_fixture {

using namespace legacy::ZEB;

inline ZEB_data_record_creation_layout daily_layout(std::uint32_t variable, std::uint32_t units) {
  return {ZEB_data_set_year_var_units, variable, units, ::ZEB::UT_day, ::ZEB::UT_year, ZEB_measured};
}

// Stores one daily value (quality measured unless given).
inline void store(ZEB_indexed_database &db, std::uint32_t variable, std::uint32_t units, double date, float value,
                  std::uint8_t quality = ZEB_measured) {
  bool created = false;
  const ZEB_time_query_single_date query(date, ::ZEB::UT_day, ::ZEB::Time_query::at);
  db.set_value(value, query, units, quality, daily_layout(variable, units), created, true);
}

// Reads one daily value back; quality receives its quality.
inline float read(ZEB_indexed_database &db, std::uint32_t variable, std::uint32_t units, double date,
                  std::uint8_t &quality) {
  const ZEB_time_query_single_date query(date, ::ZEB::UT_day, ::ZEB::Time_query::at);
  return db.get_no_create(ZEB_data_set_year_var_units, variable, query, units, quality);
}

}  // namespace legacy_fixture

#include "platform/os/testdata/run_program.h"

#include <cstdlib>

namespace legacy_fixture {

// The factor GNU units gives from one unit to another (0 when it cannot run).
inline double units_factor(const std::string &from, const std::string &to) {
  const test_support::Program_output result = test_support::run_program({"units", "-t", from, to});
  return result.status == 0 ? std::strtod(result.output.c_str(), nullptr) : 0.0;
}

}  // namespace legacy_fixture

#include <filesystem>
#include <fstream>

namespace legacy_fixture {

#ifdef SUITE_SOURCE_DIR
// Runs legacy_formats.py to make a file of one format.
inline bool make_format_file(const std::string &format, const std::filesystem::path &path) {
  const test_support::Program_output result = test_support::run_program(
      {"/usr/bin/python3", SUITE_SOURCE_DIR "/convert/legacy/testdata/legacy_formats.py", format, path.string()});
  return result.status == 0;
}
#endif

// A response file of the older importers.
inline void write_response(const std::filesystem::path &path, const std::string &command,
                           const std::filesystem::path &source, const std::string &filter = {}) {
  std::ofstream(path) << "[convert]\ncommand=" << command << "\nZEB_filename=\ntarget_filename=" << source.string()
                      << "\nstation_ID_filter=" << filter << "\n";
}

// Runs a program whose standard error goes to a file; the text it wrote there.
inline test_support::Program_output run_with_errors(const std::vector<std::string> &argv,
                                                    const std::filesystem::path &errors_file, std::string &errors) {
  test_support::Program_output result =
      test_support::run_program(argv, {.merge = false, .file = errors_file.string()}, {}, "/dev/null");
  std::ifstream in(errors_file);
  errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

}  // namespace legacy_fixture

#include <cstddef>
#include <cstdint>
#include <sstream>

#include "platform/os/testdata/temporary_folder.h"

namespace legacy_fixture {

// One fuzz run of an older importer: the input as the source file of an
// import in a scratch folder (emptied first), the convertor run and
// finished without waiting for a key.
template <typename Convertor>
void fuzz_import(const char *program, const std::uint8_t *data, std::size_t size) {
  static const std::filesystem::path folder = test_support::path_removed_at_exit(std::string(program) + "_fuzz");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  const std::filesystem::path source = folder / "source", response = folder / "convert.rsp";
  std::ofstream(source, std::ios::binary)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  write_response(response, "import", source);
  const std::string response_name = response.string();
  const char *argv[] = {program, response_name.c_str()};
  std::ostringstream out, errors;
  Convertor convertor(2, argv, out, errors);
  convertor.wait_for_person = {};
  convertor.convert();
  convertor.finish(true);
}

}  // namespace legacy_fixture
