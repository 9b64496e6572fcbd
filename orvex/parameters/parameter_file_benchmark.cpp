// Writing and reading a parameter file of 10 000 float entries (10 sections
// of 1 000 keys).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cmake/benchmark_main.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

// The two counts multiply to the 10 000 values held by the record and to the items reported per
// iteration.
constexpr int section_count = 10;
constexpr int entries_per_section = 1000;

// One contiguous vector backs the ten arrays, so a span kept from expect_structure would dangle if
// the vector were resized afterwards.
class Large_record : public ORVEX::Data_record {
public:
  // Multiples of 0.25 up to 9999 * 0.25 = 2499.75 are exact in a float, so the starting values
  // carry no rounding into the text.
  Large_record() : Data_record("values"), values(section_count * entries_per_section) {
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.25f;
  }
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    // Section s covers the thousand values from s * 1000: series_3 takes values[3000] to
    // values[3999].
    for (int s = 0; s < section_count; ++s)
      expect_float32_array(
          "series_" + std::to_string(s),
          std::span<float>(values).subspan(static_cast<std::size_t>(s) * entries_per_section, entries_per_section), 0,
          entries_per_section - 1, false);
    set_has_structure(true);
    return true;
  }
  std::vector<float> values;
};

// The temporary file name and the record are made before the clock starts, while constructing the
// VV_File is part of each timed pass.
void BM_write_parameter_file(benchmark::State &state) {
  const test_support::Temporary_file file_name("large.txt");
  const std::string path = file_name.str();
  Large_record record;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ORVEX::VV_File file(path.c_str());
    benchmark::DoNotOptimize(test_support::write_document(file, record));
  }
  state.SetItemsProcessed(state.iterations() * section_count * entries_per_section);
  // The row is the mean wall time of one pass, taken from the steady clock over the whole loop.
  suite_benchmark::row("write a file of 10,000 float entries",
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations()),
                       "ms");
}
BENCHMARK(BM_write_parameter_file)->Unit(benchmark::kMillisecond);

void BM_read_parameter_file(benchmark::State &state) {
  const test_support::Temporary_file file_name("large.txt");
  const std::string path = file_name.str();
  {
    // The file to read is produced before the timing, and the writing record is gone by the time
    // the reading one is made.
    Large_record written;
    test_support::write_document(path.c_str(), written);
  }
  Large_record record;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ORVEX::VV_File file(path.c_str());
    benchmark::DoNotOptimize(file.get(record));
  }
  suite_benchmark::row("read a file of 10,000 float entries",
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations()),
                       "ms");
  if (record.values.back() != static_cast<float>(record.values.size() - 1) * 0.25f)
    state.SkipWithError("values did not read back");
  state.SetItemsProcessed(state.iterations() * section_count * entries_per_section);
}
BENCHMARK(BM_read_parameter_file)->Unit(benchmark::kMillisecond);

}  // namespace
