// The web import engine over a small answer format of the tests' own
// (testdata/day_value_emitter.h), run as a program runs it, through either
// generation of the importers' arguments, against a loopback stand-in for the
// service: the cache file of the day, what becomes of failed answers, what
// is refused before anything is asked, and the workbook that is written.
#include "VD_suite/web/import_engine_abstract.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/web/testdata/day_value_emitter.h"
#include "VD_suite/web/testdata/importer_test_support.h"
#include "platform/os/testdata/file_mode_cases.h"
#include "platform/os/testdata/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// An importer of the tests' answer format: one request, its cache named
// after the first station.
template <class Generation>
class Day_value_engine : public VD::Import_engine_abstract {
public:
  class Arguments : public Generation {};

  Day_value_engine(Arguments &arguments_, std::ostream &log_, std::ostream &errors_)
      : VD::Import_engine_abstract(arguments_, arguments_, log_, errors_) {
    service_base = choose_service_base("DAY_VALUE_SERVICE_HOST", "values.example.net", "/day");
  }
  std::wstring get_source_extension() const override { return L"day"; }
  std::string get_service_path() const override { return "/values"; }
  std::string get_station() const override {
    return arguments.station_list.empty() ? std::string() : arguments.station_list.front();
  }
  std::optional<std::string> answer_text_fault(std::istream &stream) const override {
    return test_support::Day_value_emitter::text_fault(stream);
  }
  std::unique_ptr<ORVEX::Emitter> provide_stream_emitter(std::istream &stream,
                                                         const ORVEX::Element_selection *selection) override {
    return std::make_unique<test_support::Day_value_emitter>(stream, selection);
  }
};

// The generation of the arguments a run reads its words with.
enum class Generation { console, importer };

const char *const rain_TDF =
    "[format]\ndescription=daily rain\ncolumn:count=2\n"
    "[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
    "[column:1]\ncaption=date\nontology=timestamp\ndata_type=date\n"
    "[column:2]\ncaption=rain\nontology=test/rain\nunits=mm\nprecision=1\n";

const std::string whole_answer = "BEGIN\nAAAA 2020-01-01 2.5\nAAAA 2020-01-02 0.0\nBBBB 2020-01-01 7.0\nEND\n";

const std::string url = "http://values.example.net/day";

class Import_engine_abstract : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(work);
    folder.write("work/rain.TDF", rain_TDF);
  }
  // Runs the importer with the words in the working folder; its exit status.
  int run(const test_support::Service_double &service, const std::vector<std::string> &words,
          Generation generation = Generation::console) {
    test_support::use_as_proxy(service.port);
    const test_support::Working_folder here(work);
    std::ostringstream err;
    const int status =
        generation == Generation::console
            ? VD::run_importer<Day_value_engine<VD::Import_engine_abstract::Arguments>>("Day_value", words, err, err)
            : VD::run_importer<Day_value_engine<VD::Import_engine_abstract::Importer_arguments>>("Day_value", words,
                                                                                                 err, err);
    errors = err.str();
    return status;
  }
  // The words of a web run for station AAAA through the description.
  static std::vector<std::string> web_words(const std::vector<std::string> &more = {}) {
    std::vector<std::string> words = {"--web", "-stations=AAAA", "-url=" + url, "rain.TDF"};
    words.insert(words.end(), more.begin(), more.end());
    return words;
  }
  std::vector<std::string> cache_files() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(work))
      if (entry.path().extension() == ".day") names.push_back(entry.path().filename().string());
    return names;
  }
  static std::string cache_name(const std::string &station) {
    return station + "_" + std::to_string(VD::today_date()) + ".day";
  }
  std::string answer(const std::string &text) const { return folder.write("answer.txt", text); }
  // A refused run asked nothing and wrote no cache and no station table.
  void expect_nothing_asked_or_written() const {
    EXPECT_FALSE(fs::exists(log));
    EXPECT_TRUE(cache_files().empty());
    EXPECT_FALSE(fs::exists(work / "AAAA.dat"));
  }

  test_support::Temporary_folder folder;
  const fs::path work = folder.path() / "work";
  const std::string log = folder / "requests.txt";
  std::string errors;
};

TEST_F(Import_engine_abstract, ImportsTheAnswerThroughTheDescriptionOneTablePerStation) {
  test_support::Service_double service(200, answer(whole_answer), log);
  ASSERT_NE(service.port, 0) << "the loopback service (/usr/bin/python3) did not start";
  ASSERT_EQ(run(service, web_words()), 0) << errors;
  EXPECT_EQ(test_support::requested_paths(log), std::vector<std::string>{"/day/values"});
  EXPECT_EQ(cache_files(), std::vector<std::string>{cache_name("AAAA")});
  EXPECT_EQ(test_support::lines_of(test_support::outside_reader("table", (work / "AAAA.dat").string())),
            (std::vector<std::string>{"date|rain", "2020-01-01|2.5", "2020-01-02|0.0"}));
  EXPECT_EQ(test_support::lines_of(test_support::outside_reader("table", (work / "BBBB.dat").string())),
            (std::vector<std::string>{"date|rain", "2020-01-01|7.0"}));
}

// The cache of the day is asked for once, again only when replacing, and a
// damaged one is fetched again.
TEST_F(Import_engine_abstract, KeepsTheCacheOfTheDayUnlessReplacingOrDamaged) {
  test_support::Service_double service(200, answer(whole_answer), log);
  ASSERT_NE(service.port, 0);
  const std::string cut = whole_answer.substr(0, whole_answer.find("END"));
  struct Case {
    const char *name;
    std::vector<std::string> more_words;
    std::optional<std::string> cache_before;  // written before the run
    std::size_t requests;                     // of all runs so far
  };
  const Case cases[] = {
      {"first", {}, std::nullopt, 1},
      {"again", {}, std::nullopt, 1},
      {"replacing", {"--replace"}, std::nullopt, 2},
      {"a cut cache", {}, cut, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.cache_before) folder.write("work/" + cache_name("AAAA"), *c.cache_before);
    ASSERT_EQ(run(service, web_words(c.more_words)), 0) << errors;
    EXPECT_EQ(test_support::requested_paths(log).size(), c.requests);
    EXPECT_EQ(cache_files(), std::vector<std::string>{cache_name("AAAA")});
    EXPECT_EQ(test_support::read_file(work / cache_name("AAAA")).value_or(""), whole_answer);
  }
}

TEST_F(Import_engine_abstract, AFailedAnswerLeavesNoCacheAndSaysWhy) {
  struct Case {
    const char *name;
    int status;
    std::optional<std::string> body;  // none: an empty body
    std::string what, why;            // said at the start and at the end of the error
  };
  const std::string failed = "error: failed Internet request: " + url + "/values?";
  const std::string answer_of = "error: the answer of " + url + "/values?";
  const std::string cache = (work / cache_name("AAAA")).string();
  const Case cases[] = {
      {"not found", 404, whole_answer, failed, ": HTTP status 404\n"},
      {"server error", 500, whole_answer, failed, ": HTTP status 500\n"},
      {"empty", 200, std::nullopt, "error: download empty (deleting): ", cache + "\n"},
      {"a line without end", 200, "BEGIN\n" + std::string((1u << 20) + 1, 'x'), answer_of,
       " line 2 is longer than 1048576 bytes; it is not kept\n"},
      // The answer format's own judgement.
      {"cut", 200, "BEGIN\nAAAA 2020-01-01 2.5\n", answer_of, " is cut short (no END line); it is not kept\n"},
      {"no data", 200, "<html>busy</html>\n", answer_of, " holds no data (no BEGIN line); it is not kept\n"},
      // A whole answer of no data lines is no cache for later runs.
      {"no data lines", 200, "BEGIN\nEND\n", "error: no data lines were imported from ", cache + "\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(log);
    test_support::Service_double service(c.status, c.body ? answer(*c.body) : "-", log);
    ASSERT_NE(service.port, 0);
    EXPECT_EQ(run(service, web_words()), 1);
    const std::size_t start = errors.find(c.what);
    ASSERT_NE(start, std::string::npos) << errors;
    EXPECT_NE(errors.find(c.why, start), std::string::npos) << errors;
    EXPECT_EQ(test_support::requested_paths(log).size(), 1u);
    EXPECT_TRUE(cache_files().empty());
    EXPECT_FALSE(fs::exists(work / "AAAA.dat"));
    // Nor is a temporary file left beside the cache.
    for (const auto &entry : fs::directory_iterator(work))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// A description that declares no column, or a named response file that cannot
// be read, fails the run before anything is asked or written.
TEST_F(Import_engine_abstract, AnUnusableDescriptionOrResponseFileIsNamedBeforeAnythingIsAsked) {
  test_support::Service_double service(200, answer(whole_answer), log);
  ASSERT_NE(service.port, 0);
  folder.write("work/empty.TDF", "");
  folder.write("work/cut.TDF", "[format]\ndescription=cut\n");
  ASSERT_EQ(::mkfifo((work / "fifo.rsp").c_str(), 0600), 0);
  const struct {
    std::string word, message;
  } cases[] = {
      {"empty.TDF", "empty.TDF is empty"},
      {"cut.TDF", "cut.TDF declares no column"},
      {"--response=fifo.rsp", "response file is not a regular file: fifo.rsp"},
  };
  for (const Generation generation : {Generation::console, Generation::importer})
    for (const auto &c : cases) {
      SCOPED_TRACE(testing::Message() << c.word << (generation == Generation::console ? " console" : " importer"));
      std::vector<std::string> words{"--web", "-stations=AAAA", "-url=" + url, c.word};
      if (c.word.starts_with("--")) words.push_back("rain.TDF");
      EXPECT_EQ(run(service, words, generation), 1);
      EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
      expect_nothing_asked_or_written();
    }
}

// The workbook format arguments choose the writer, in the spellings of both
// generations: BIFF5 asked, BIFF5 written.
TEST_F(Import_engine_abstract, HonoursTheTargetsWorkbookFormatArguments) {
  test_support::Service_double service(200, answer(whole_answer), log);
  ASSERT_NE(service.port, 0);
  struct Case {
    Generation generation;
    std::vector<std::string> words;
    const char *first_bytes;  // of the file, in hexadecimal
  };
  const Case cases[] = {
      {Generation::console,
       {"target_filename=b5.xls", "--target_filetype=Excel", "--target_interface=BIFF5"},
       "0908080000050500"},
      {Generation::console, {"target_filename=b5.xls", "filetype=Excel", "interface=BIFF5"}, "0908080000050500"},
      {Generation::console,
       {"target_filename=b5.xls", "--target_filetype=Excel", "--target_interface=BIFF8"},
       "0908100000060500"},
      {Generation::console, {"target_filename=b5.xls"}, "d0cf11e0a1b11ae1"},  // the default writer: a compound file
      {Generation::importer,
       {"target_filename=b5.xls", "--target_filetype=Excel", "--target_interface=BIFF5"},
       "0908080000050500"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.words.back()
                                    << (c.generation == Generation::console ? " console" : " importer"));
    fs::remove(work / "b5.xls");
    ASSERT_EQ(run(service, web_words(c.words), c.generation), 0) << errors;
    const test_support::Program_output head =
        test_support::run_program({"/usr/bin/python3", "-c", "import sys; print(open(sys.argv[1], 'rb').read(8).hex())",
                                   (work / "b5.xls").string()});
    EXPECT_EQ(head.output, std::string(c.first_bytes) + "\n");
    test_support::Workbook_dump book = test_support::xls_cells((work / "b5.xls").string());
    EXPECT_EQ(book.sheets, "AAAA;BBBB;");
    EXPECT_EQ(book.cells["AAAA!0,1"], "T rain");
    EXPECT_EQ(book.cells["AAAA!1,0"], "T 2020-01-01");
    ASSERT_EQ(book.cells["AAAA!1,1"].substr(0, 2), "N ");
    EXPECT_NEAR(std::stod(book.cells["AAAA!1,1"].substr(2)), 2.5, 1e-6);
    EXPECT_EQ(book.cells["BBBB!1,0"], "T 2020-01-01");
    EXPECT_EQ(book.cells.count("BBBB!2,0"), 0u);
  }
}

TEST_F(Import_engine_abstract, AWorkbookThatCannotBeWrittenFailsTheRun) {
  test_support::Service_double service(200, answer(whole_answer), log);
  ASSERT_NE(service.port, 0);
  const std::string target = (work / "missing" / "rain.xls").string();
  EXPECT_EQ(run(service, web_words({"target_filename=" + target}), Generation::importer), 1);
  EXPECT_NE(errors.find(target), std::string::npos) << errors;
}

TEST_F(Import_engine_abstract, RefusesStationCodesThatAreNotPlain) {
  test_support::Service_double service(200, answer(whole_answer), log);
  ASSERT_NE(service.port, 0);
  const struct {
    Generation generation;
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {Generation::importer, {"--web", "-sites=01646500,0164&x=1", "-url=" + url}, "\"0164&x=1\" is not plain"},
      {Generation::console, {"--web", "-sites=.hidden", "-url=" + url, "rain.TDF"}, "\".hidden\" is not plain"},
      {Generation::console, {"--web", "-stations=AAAA,../up", "-url=" + url, "rain.TDF"}, "\"../up\" is not plain"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.words[1]);
    EXPECT_EQ(run(service, c.words, c.generation), 1);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    expect_nothing_asked_or_written();
  }
}

// A code names a file in the working folder, so only plain codes are taken.
TEST_F(Import_engine_abstract, APlainCodeIsLettersDigitsAndThreeMarksNotBeginningWithADot) {
  const struct {
    std::string code;
    bool plain;
  } cases[] = {
      {"01646500", true},  {"BB-2", true},     {"a_b.c", true}, {std::string(64, 'A'), true},
      {"", false},         {".hidden", false}, {"a/b", false},  {"../up", false},
      {"0164&x=1", false}, {"M N", false},     {"a\\b", false}, {std::string(65, 'A'), false},
  };
  for (const auto &c : cases) EXPECT_EQ(VD::Import_engine_abstract::is_plain_code(c.code), c.plain) << c.code;
}

// The request routine takes a host only by its top-level domain: any other
// address is refused by name before anything is asked or written.
TEST_F(Import_engine_abstract, RefusesServiceAddressesWithoutAKnownHost) {
  test_support::Service_double service(200, answer(whole_answer), log);
  ASSERT_NE(service.port, 0);
  const std::string port = std::to_string(service.port);
  for (const std::string &address : {"http://127.0.0.1:" + port + "/day", "http://localhost:" + port + "/day",
                                     std::string("http://intranet/day"), "http://[::1]:" + port + "/day"}) {
    SCOPED_TRACE(address);
    EXPECT_EQ(run(service, {"--web", "-sites=AAAA", "-url=" + address, "rain.TDF"}, Generation::importer), 1);
    EXPECT_NE(errors.find("error: the service address " + address + " names no host"), std::string::npos) << errors;
    expect_nothing_asked_or_written();
  }
}

TEST_F(Import_engine_abstract, OptionWordsOfTheFrameworkReachIt) {
  test_support::Service_double service(200, answer(whole_answer), log);
  ASSERT_NE(service.port, 0);
  EXPECT_EQ(run(service, {"--web", "--dry-run", "-sites=AAAA", "-url=" + url, "rain.TDF"}, Generation::importer), 1);
  EXPECT_NE(errors.find("create: " + (work / cache_name("AAAA")).string() + " # download disabled for trial mode"),
            std::string::npos)
      << errors;
  expect_nothing_asked_or_written();
}

// The cache file, a station's sheet and a workbook: a new file gets 0666 less
// the umask, a replaced one keeps its own mode.
TEST_F(Import_engine_abstract, WrittenFilesHaveTheModesOfNewOrReplacedFiles) {
  test_support::Service_double service(200, answer(whole_answer), log);
  ASSERT_NE(service.port, 0);
  for (const std::string target : {"AAAA.dat", "rain.xls"})
    for (const test_support::File_mode_case &c : test_support::file_mode_cases) {
      SCOPED_TRACE(testing::Message() << target << " umask " << std::oct << c.umask << " old "
                                      << c.old_mode.value_or(0));
      const std::vector<fs::path> files = {work / target, work / cache_name("AAAA")};
      for (const fs::path &file : files) {
        fs::remove(file);
        if (!c.old_mode) continue;
        std::ofstream(file) << "old\n";
        ::chmod(file.c_str(), *c.old_mode);
      }
      std::vector<std::string> more = {"--replace"};
      if (target == "rain.xls") more.push_back("target_filename=rain.xls");
      const mode_t before = ::umask(c.umask);
      const int status = run(service, web_words(more));
      ::umask(before);
      ASSERT_EQ(status, 0) << errors;
      for (const fs::path &file : files) {
        struct stat written {};
        ASSERT_EQ(::stat(file.c_str(), &written), 0) << file;
        EXPECT_EQ(written.st_mode & 07777, c.expected) << file;
      }
    }
}

}  // namespace
