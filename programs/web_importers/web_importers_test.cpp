// The two web importers, run as their users run them against a loopback
// stand-in for their service: what each shows of the web import engine
// through the arguments it takes and its own defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "VD_suite/web/import_engine_abstract.h"
#include "VD_suite/web/testdata/importer_test_support.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

struct Importer {
  const char *program;
  std::string answer;                  // what the service answers
  std::vector<std::string> web_words;  // of a run for one station, without a description
  const char *format;                  // the description's name in the working folder
  std::string cache_name;              // of the day
};

const std::string today = std::to_string(VD::today_date());
const Importer importers[] = {
    {OSSALINE_PROGRAM,
     SUITE_SOURCE_DIR "/programs/Ossaline/engine/testdata/two_sites.rdb",
     {"--web", "-sites=01646500", "-url=http://water.example.net/nwis"},
     "gauge.TDF",
     "_" + today + ".rdb"},
    {QUIMBERT_PROGRAM,
     SUITE_SOURCE_DIR "/programs/Quimbert/engine/testdata/two_days.txt",
     {"--web", "station=AAAA", "-url=http://agency.example.net/pn-bin"},
     "daily.TDF",
     "AAAA_" + today + ".USBR_met"},
};

const char *const date_TDF =
    "[format]\ndescription=dates\ncolumn:count=1\n"
    "[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
    "[column:1]\ncaption=date\nontology=timestamp\ndata_type=date\n";

class Web_importers : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directories(work); }
  int run(const test_support::Service_double &service, const Importer &importer,
          const std::vector<std::string> &words) {
    return test_support::run_importer(service, importer.program, words, work, folder / "errors.txt", errors);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(work)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test_support::Temporary_folder folder;
  const fs::path work = folder.path() / "work";
  const std::string log = folder / "requests.txt";
  std::string errors;
};

// An option word the program does not take is reported, and nothing is asked
// or written.
TEST_F(Web_importers, ReportOptionsTheyDoNotTakeAndAskNothing) {
  const struct {
    const Importer &importer;
    std::string word;
  } cases[] = {
      {importers[0], "--target_filename=out.xls"},
      {importers[0], "--bogus=1"},
      {importers[1], "--target_filename=out.xls"},
      {importers[1], "--bogus=1"},
      {importers[1], "-stationz=AAAA"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.importer.program << " " << c.word);
    fs::remove_all(work);
    fs::create_directories(work);
    folder.write("work/" + std::string(c.importer.format), date_TDF);
    test_support::Service_double service(200, c.importer.answer, log);
    ASSERT_NE(service.port, 0) << "the loopback service (/usr/bin/python3) did not start";
    std::vector<std::string> words = c.importer.web_words;
    words.push_back(c.importer.format);
    words.push_back(c.word);
    EXPECT_EQ(run(service, c.importer, words), 1);
    EXPECT_NE(
        errors.find("error: the option \"" + c.word.substr(0, c.word.find('=')) + "\" is not one this program takes"),
        std::string::npos)
        << errors;
    EXPECT_FALSE(fs::exists(log));
    // The description alone: no cache, no station table, no workbook.
    EXPECT_EQ(files(), std::vector<std::string>{c.importer.format});
  }
}

// Without a description (none named, none in the working folder) the stream
// gauge importer keeps the download and succeeds, the agency importer keeps it
// and says what is missing; importing it then says what is missing.
TEST_F(Web_importers, WithoutAFormatDescriptionTheDownloadIsKeptAndItsImportIsRefused) {
  const struct {
    const Importer &importer;
    int web_status;
  } cases[] = {{importers[0], 0}, {importers[1], 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.importer.program);
    fs::remove_all(work);
    fs::create_directories(work);
    test_support::Service_double service(200, c.importer.answer, log);
    ASSERT_NE(service.port, 0);
    EXPECT_EQ(run(service, c.importer, c.importer.web_words), c.web_status) << errors;
    if (c.web_status != 0) {
      EXPECT_NE(errors.find("no tabular format description"), std::string::npos) << errors;
    }
    EXPECT_EQ(files(), std::vector<std::string>{c.importer.cache_name});
    // The same words without "--web": the local source files.
    const std::vector<std::string> local(c.importer.web_words.begin() + 1, c.importer.web_words.end());
    EXPECT_EQ(run(service, c.importer, local), 1);
    EXPECT_NE(errors.find(c.importer.cache_name + ": no tabular format description"), std::string::npos) << errors;
  }
}

}  // namespace
