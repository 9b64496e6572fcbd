#pragma once
// The handovers of the main job (examples/journey/main_job): each file one
// program of the chain writes and the next reads, read back by the next
// program through its own reading code (a viewer's chart values, an export's
// cells, a collated table, an editor's record) and compared value by value
// with what the first wrote, as an independent reader of the file sees it.
// One row per handover; the Handover test suite and the journey driver's
// "handovers" step run the same rows on a main job's output folder.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace journey {

struct Handover_result {
  std::size_t compared = 0;             // values compared
  std::vector<std::string> mismatches;  // each names the file, the value and both sides
};

struct Handover {
  const char *name;  // a test name: letters, digits and underscores
  const char *what;  // from which program to which, through what
  Handover_result (*compare)(const std::filesystem::path &main_job_output);
};

// The rows, in the order of the main job.
const std::vector<Handover> &handovers();

// The report format of the main job: the daily and the season report's
// variables, which the journey driver writes as the report format editor
// saves them and from which it makes the tabular descriptions.
extern const std::vector<std::uint32_t> daily_report_codes;
extern const std::vector<std::uint32_t> season_report_codes;

}  // namespace journey
