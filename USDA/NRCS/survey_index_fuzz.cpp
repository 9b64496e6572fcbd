// Fuzz target: an index file of a survey table, loaded (or rejected and rebuilt).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "USDA/NRCS/table_indexer.h"
#include "orvex/OS/seclusion.h"
#include "platform/os/testdata/temporary_folder.h"

// Each run replaces the index file with the fuzzed bytes, while the small table it belongs to is
// written once and reused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  namespace fs = std::filesystem;
  // The folder goes when the fuzzer or the replay ends.
  static const test_support::Temporary_folder work;
  static const fs::path folder = work.path();
  static const std::string table = (folder / "t.txt").string();
  static const bool made = [] {
    fs::create_directories(folder / "index");
    // The keys b, a, c are out of order, and parent "p" has two rows that are not adjacent.
    std::ofstream(table, std::ios::binary) << "\"b\"|\"p\"\n\"a\"|\"q\"\n\"c\"|\"p\"\n";
    return true;
  }();
  (void)made;
  const std::string index = (folder / "index" / "t_k.index").string();
  // The temporary stream is closed at the end of the statement, so the bytes are on file before
  // the indexer reads them.
  std::ofstream(index, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  // The index gets the table's present stamp, so that the two agree and its contents are put to
  // the test.
  std::ofstream(index + ".stamp", std::ios::trunc)
      << USDA_NRCS::STATSGO2_SSURGO::file_stamp(table).value_or("") << '\n';
  ORVEX::Seclusion all(false);
  all.include_pattern_cstr("*");
  std::ostringstream log;
  const USDA_NRCS::STATSGO2_SSURGO::Table_indexer indexer(table, "t", "k", 0, 1, (folder / "index").string(), nullptr,
                                                          &all, log, log);
  for (const auto &entry : indexer.entries()) (void)indexer.find_children(entry.parent_key);
  return 0;
}
