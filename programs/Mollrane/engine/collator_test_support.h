#pragma once
// Test helpers of the collator: scenario trees of daily databases imported
// from small tables, and the collator run in a folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "platform/os/testdata/run_program.h"

namespace collator_test {

namespace fs = std::filesystem;

// A daily database at path (folders made) holding the first days of 2001:
// precipitation and maximum temperature of each day, in order.
inline void make_database(const fs::path &path, const std::vector<std::pair<float, float>> &days) {
  fs::create_directories(path.parent_path());
  const fs::path work = path.parent_path() / "import.txt";
  const fs::path format = path.parent_path() / "import.TDF";
  std::string table = "year\tdoy\tprecip\ttmax\n";
  for (std::size_t d = 0; d < days.size(); ++d)
    table += "2001\t" + std::to_string(d + 1) + "\t" + std::to_string(days[d].first) + "\t" +
             std::to_string(days[d].second) + "\n";
  tdf_test::write_text(work, table);
  tdf_test::write_text(format, tdf_test::daily_TDF);
  const fs::path imported = path.parent_path() / "imported.ZEB";
  tdf_test::run_convertor({"import", work.string(), imported.string(), format.string()});
  fs::rename(imported, path);
  fs::remove(work);
  fs::remove(format);
}

struct Run {
  int status = -1;
  std::string output;
  std::string errors;
};

// The collator run in the folder on the words, standard input empty.
inline Run run_collator(const fs::path &folder, const std::vector<std::string> &words) {
  std::vector<std::string> argv{MOLLRANE_PROGRAM};
  argv.insert(argv.end(), words.begin(), words.end());
  const fs::path errors_file = folder.parent_path() / (folder.filename().string() + ".errors");
  const test_support::Program_output ran =
      test_support::run_program(argv, {false, errors_file.string()}, folder.string());
  Run run{ran.status, ran.output, tdf_test::read_text(errors_file)};
  fs::remove(errors_file);
  return run;
}

// The rows of a tab-separated text as Python's csv module reads them.
inline std::vector<std::vector<std::string>> csv_rows(const fs::path &folder, const std::string &text) {
  const fs::path file = folder / "table.tsv";
  tdf_test::write_text(file, text);
  const test_support::Program_output read =
      test_support::run_program({"/usr/bin/python3", "-c",
                                 "import csv, sys\n"
                                 "with open(sys.argv[1], newline='') as f:\n"
                                 "    for row in csv.reader(f, delimiter='\\t'):\n"
                                 "        print('\\x1f'.join(field.strip() for field in row))\n",
                                 file.string()});
  fs::remove(file);
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < read.output.size()) {
    const std::size_t end = read.output.find('\n', start);
    const std::string line = read.output.substr(start, end - start);
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (;;) {
      const std::size_t unit = line.find('\x1f', at);
      fields.push_back(line.substr(at, unit == std::string::npos ? std::string::npos : unit - at));
      if (unit == std::string::npos) break;
      at = unit + 1;
    }
    rows.push_back(std::move(fields));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

}  // namespace collator_test
