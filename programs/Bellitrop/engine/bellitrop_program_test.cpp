/*
 * Tests the phenology tool through Bellitrop::run with its output captured, through a
 * Phenology_engine or Simulation_engine built directly, and as the executable started by a shell.
 * Each Bellitrop test works in its own temporary folder, so none sees another's files, and exit
 * code, fragment and log are checked apart. The executable tests need the program Bellitrop to lie
 * beside the test binary, and writing the weather databases needs Python. The last test drives the
 * day loop alone with an element that notes the calls made to it.
 */
#include "programs/Bellitrop/engine/bellitrop_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "programs/Bellitrop/engine/bellitrop_test_support.h"
#include "programs/Bellitrop/engine/phenology_engine.h"

namespace {

using bellitrop_test::fragment_value;
using bellitrop_test::Working_folder;

// No phenology is given here, so an expected value that no observed date accounts for, such as
// emergence=100, is one the program supplies itself.
const char *const crop_text = "[crop]\nversion=267018\ndescription=test crop\n";

TEST(Bellitrop, TheFragmentInheritsFromTheCropFileAndReadsWithAnOutsideIniReader) {
  Working_folder folder;
  folder.write("crops/generic.crp", crop_text);
  folder.weather("wx.ZEB", 2001, 2);
  const auto result = folder.run({"crops/generic.crp", "wx.ZEB", "planting=120", "flowering=200", "maturity=250"});
  ASSERT_EQ(result.code, 0) << result.log;
  // Daily extremes of 20 and 10 give 12 degree days a day here: planting on day 120 and flowering
  // on day 200 are 80 days apart, so flowering is 80 * 12 = 960, and maturity on day 250 is 130 *
  // 12 = 1560. The two years have the same temperatures, so their mean is the same. The six other
  // values had no observed date and keep their old figures.
  EXPECT_EQ(result.out,
            "[inherit]\n0=crops/generic.crp\n[phenology]\nemergence=100\nflowering=960\npeak_LAI=1040\n"
            "filling=1020\nmaturity=1560\nsenescence=1080\nfull_senescence=1501\nmax_root_depth=1040\n");
  folder.write("fragment.crp", result.out);
  // A parser that shares no code with the tool reads the fragment back. optionxform=str keeps the
  // case of keys such as peak_LAI, which configparser would otherwise turn to lower case, and '='
  // as the sole delimiter keeps a ':' from splitting a line.
  const std::string script =
      "import configparser,sys\n"
      "c=configparser.RawConfigParser(strict=False,delimiters=('=',),interpolation=None)\n"
      "c.optionxform=str\n"
      "c.read(sys.argv[1])\n"
      "print(c['inherit']['0'], float(c['phenology']['flowering']), len(c['phenology']))\n";
  const auto parsed = test_support::run_program({bellitrop_test::python, "-c", script, folder.path("fragment.crp")});
  ASSERT_EQ(parsed.status, 0);
  EXPECT_EQ(parsed.output, "crops/generic.crp 960.0 8\n");
}

TEST(Bellitrop, MissingOrBadInputsFailWithAMessageAndNoFragment) {
  Working_folder folder;
  folder.write("crop.crp", crop_text);
  folder.write("empty.crp", "");
  folder.write("damaged.ZEB", "not a ZEB database at all");
  folder.write("nodata.ZEB", "");
  folder.write("hourly.crp", std::string(crop_text) + "[phenology]\nresolution=hourly\noptimal_temp=35\n");
  folder.weather("wx.ZEB", 2001, 1);
  std::filesystem::create_directory(folder.path("folder.ZEB"));
  // Opening a FIFO for reading normally blocks until a writer comes, so this case would hang if
  // the program opened it before looking at its type.
  ASSERT_EQ(::mkfifo(folder.path("fifo.ZEB").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> words;
    const char *message;
  };
  // Each case spoils one input and leaves the rest usable, so the message can be traced to that
  // input. Among the dates, 99999999 has too many digits, -5 has a sign and 2001367 has a day
  // above 366.
  const Case cases[] = {
      {{"crop.crp", "absent.ZEB", "planting=120"}, "missing\n"},
      {{"crop.crp", "damaged.ZEB", "planting=120"}, "damaged.ZEB"},
      {{"crop.crp", "nodata.ZEB", "planting=120"}, "nodata.ZEB"},
      {{"absent.crp", "wx.ZEB", "planting=120"}, "error: crop parameter file"},
      {{"empty.crp", "wx.ZEB", "planting=120"}, "empty.crp could not be read"},
      {{"hourly.crp", "wx.ZEB", "planting=120"}, "base_temp < optimal_temp < maximum_temp"},
      {{"crop.crp", "folder.ZEB", "planting=120"}, "folder.ZEB cannot be read: Is a directory"},
      {{"crop.crp", "fifo.ZEB", "planting=120"}, "fifo.ZEB cannot be read: not a regular file: a FIFO"},
      {{"crop.crp", "wx.ZEB", "planting=abc"}, "planting=abc: the date is neither"},
      {{"crop.crp", "wx.ZEB", "planting=120", "flowering=99999999"}, "flowering=99999999: the date is neither"},
      {{"crop.crp", "wx.ZEB", "planting=120", "maturity=-5"}, "maturity=-5: the date is neither"},
      {{"crop.crp", "wx.ZEB", "planting=2001367"}, "planting=2001367: the date is neither"},
      {{"crop.crp", "wx.ZEB", "flowering=200"}, "error: no planting date was given"},
      // A named file of another kind never lets a found one stand in for it.
      {{"/dev/zero", "wx.ZEB", "planting=120"}, "error: /dev/zero is neither a crop parameter file"},
      {{"crop.crp", "wx.ZEB", "notes.txt", "planting=120"}, "error: notes.txt is neither a crop parameter file"},
  };
  for (const Case &c : cases) {
    const auto result = folder.run(c.words);
    EXPECT_EQ(result.code, 1) << c.words[0] << " " << c.words[1];
    EXPECT_EQ(result.out, "") << c.words[0] << " " << c.words[1];
    EXPECT_NE(result.log.find(c.message), std::string::npos) << c.message << " in: " << result.log;
  }
  // No crop file or no weather database found (discovery is not asked
  // here: the folders above the temporary one are not the test's).
  for (const char *named : {"wx.ZEB", "crop.crp"}) {
    std::ostringstream out, log;
    Verdano::Crop_parameter_adjustment::Phenology_engine engine(folder.directory(), out, log);
    engine.take_file_name(named);
    EXPECT_EQ(engine.run(), 1);
    EXPECT_EQ(log.str(), std::string(named) == "wx.ZEB" ? "abort: crop file name not specified.\n"
                                                        : "abort: weather file name not specified.\n");
    EXPECT_EQ(out.str(), "");
  }
}

TEST(Bellitrop, FilesNotNamedAreDiscoveredInTheNearestAncestor) {
  Working_folder folder;
  folder.write("crop.crp", crop_text);
  folder.weather("far.ZEB", 2001, 1, {"tmax=30"});
  folder.weather("a/near.ZEB", 2001, 1);
  folder.write("a/b/.keep", "");
  const auto result = folder.run({"planting=120", "flowering=200", "maturity=250"}, "a/b");
  ASSERT_EQ(result.code, 0) << result.log;
  EXPECT_NE(result.log.find("ZEB:" + folder.path("a/near.ZEB")), std::string::npos) << result.log;
  // A crop file that was discovered is inherited by its full path, while one named on the command
  // line keeps the spelling it was given, as in the first test.
  EXPECT_NE(result.out.find("0=" + folder.path("crop.crp") + "\n"), std::string::npos) << result.out;
  EXPECT_EQ(fragment_value(result.out, "flowering"), 960);
}

TEST(Bellitrop, ArgumentsAreClassifiedLeftToRight) {
  Working_folder folder;
  Verdano::Crop_parameter_adjustment::Phenology_engine engine(folder.directory(), std::cout, std::cerr);
  // Extensions match in either case, and a later file of the same kind replaces the earlier one,
  // so second.CRP is the crop file in the end.
  EXPECT_TRUE(engine.take_file_name("first.crp"));
  EXPECT_TRUE(engine.take_file_name("second.CRP"));
  EXPECT_TRUE(engine.take_file_name("wx.Zeb"));
  EXPECT_FALSE(engine.take_file_name("=123"));
  EXPECT_EQ(*engine.get_crop_file(), folder.path("second.CRP"));
  EXPECT_EQ(*engine.get_weather_file(), folder.path("wx.Zeb"));
  // sowing and planting are kept apart: the first fills a stage, the second the planting date.
  // veraison is the fruit-tree name of ripening, so it lands in that stage. Unlike file
  // extensions, these names must match in case, and the refused Flowering leaves its stage at 0.
  EXPECT_TRUE(engine.set_observed_date("sowing", 2001121));
  EXPECT_TRUE(engine.set_observed_date("planting", 120));
  EXPECT_TRUE(engine.set_observed_date("veraison", 210));
  EXPECT_FALSE(engine.set_observed_date("Flowering", 200));
  EXPECT_EQ(engine.get_observed().stages[Verdano::stage::sowing], 2001121);
  EXPECT_EQ(engine.get_observed().planting, 120);
  EXPECT_EQ(engine.get_observed().stages[Verdano::stage::ripening], 210);
  EXPECT_EQ(engine.get_observed().stages[Verdano::stage::flowering], 0);

  struct Date_case {
    const char *text;
    unsigned long date;
  };
  // A date is a day of the year from 1 to 366, alone or as three digits after a four-digit year.
  // Day 366 is accepted even for 2001, a year of 365 days.
  for (const char *text : {"120", "366", "2001001", "2001366"}) EXPECT_TRUE(Bellitrop::is_stage_date(text)) << text;
  for (const char *text : {"", "0", "367", "abc", "-5", "99999999", "2001000", "2001367", "12345"})
    EXPECT_FALSE(Bellitrop::is_stage_date(text)) << text;
  // The conversion is more lenient than the check above: it skips leading blanks, stops at the
  // first character that is no digit, gives 0 when no digits lead, and holds a number too large
  // for 32 bits at 4294967295.
  const Date_case dates[] = {{"", 0}, {"  150", 150}, {"2009064x", 2009064}, {"x1", 0}, {"99999999999", 4294967295u}};
  for (const Date_case &d : dates) EXPECT_EQ(Bellitrop::date_of_text(d.text), d.date) << d.text;
}

TEST(Bellitrop, OnlyTheExactAdjustOptionSwitchesRescalingOn) {
  Working_folder folder;
  folder.write("crop.crp", crop_text);
  folder.weather("wx.ZEB", 2001, 1);
  const std::vector<std::string> base{"crop.crp", "wx.ZEB", "planting=120", "flowering=200", "maturity=250"};
  for (const char *option : {"-ADJUST", "--adjust", "-other"}) {
    auto words = base;
    words.push_back(option);
    EXPECT_EQ(folder.run(words).log.find("info:Phenology adjusting:"), std::string::npos) << option;
  }
  auto words = base;
  words.push_back("-adjust");
  EXPECT_NE(folder.run(words).log.find("info:Phenology adjusting:"), std::string::npos);
}

TEST(Bellitrop, TheProgramWritesOnlyTheFragmentToStandardOutput) {
  // The executable is built beside this test program.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Bellitrop";
  ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
  Working_folder folder;
  folder.write("crop.crp", crop_text);
  folder.weather("wx.ZEB", 2001, 2);
  // The shell enters the folder so that relative names resolve there, and exec puts the program in
  // the shell's place, so the status is the program's own. The arguments stay unquoted because the
  // shell has to split them and carry out the redirection.
  const auto run = [&](const std::string &arguments) {
    return test_support::run_program(
        {"/bin/sh", "-c", "cd '" + folder.directory() + "' && exec '" + program.string() + "' " + arguments});
  };
  const auto good = run("crop.crp wx.ZEB planting=120 flowering=200 maturity=250 2>/dev/null");
  EXPECT_EQ(good.status, 0);
  EXPECT_EQ(good.output.rfind("[inherit]\n0=crop.crp\n[phenology]\n", 0), 0u) << good.output;
  EXPECT_EQ(fragment_value(good.output, "flowering"), 960);
  EXPECT_FALSE(folder.read("qnd_thermal_time.dat").empty());
  const auto bad = run("crop.crp absent.ZEB planting=120 2>/dev/null");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.output, "");
}

// The thermal-time trace is put in place whole: a link standing at its name
// is replaced (the file it names stays), a FIFO is refused with a message
// (no hang: the run fails as for any trace that cannot be written), an old
// trace is replaced, not rewritten (another name of it keeps the old text).
TEST(Bellitrop, TheTraceReplacesWhatStandsAtItsNameWithoutWritingThroughIt) {
  namespace fs = std::filesystem;
  const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "Bellitrop";
  ASSERT_TRUE(fs::exists(program)) << program << " is not built";
  enum class Entry { link, fifo, old_file };
  for (const Entry entry : {Entry::link, Entry::fifo, Entry::old_file}) {
    SCOPED_TRACE(static_cast<int>(entry));
    Working_folder folder;
    test_support::Temporary_folder outside;
    const fs::path other = outside.path() / "other.dat";
    const std::string trace = folder.path("qnd_thermal_time.dat");
    folder.write("crop.crp", crop_text);
    folder.weather("wx.ZEB", 2001, 2);
    switch (entry) {
      case Entry::link:
        std::ofstream(other) << "OUTSIDE";
        fs::create_symlink(other, trace);
        break;
      case Entry::fifo:
        ASSERT_EQ(::mkfifo(trace.c_str(), 0600), 0);
        break;
      case Entry::old_file:
        folder.write("qnd_thermal_time.dat", "OLD");
        // The old trace gets a second name outside the folder. If the trace were rewritten in
        // place, both names would show the new text; when it is replaced, this one still reads
        // OLD.
        fs::create_hard_link(trace, other);
        break;
    }
    const auto run =
        test_support::run_program({"/bin/sh", "-c",
                                   "cd '" + folder.directory() + "' && exec /usr/bin/timeout 60 '" + program.string() +
                                       "' crop.crp wx.ZEB planting=120 flowering=200 maturity=250 2>errors.txt"});
    const std::string errors = folder.read("errors.txt");
    // timeout ends with status 124 when its 60 seconds run out, so a program blocked on the FIFO
    // is reported instead of holding up the whole test.
    if (run.status == 124) {
      ADD_FAILURE() << "the run hung";
      continue;
    }
    for (const auto &item : fs::directory_iterator(folder.directory()))
      EXPECT_NE(item.path().filename().string()[0], '.') << "a working file is left: " << item.path();
    if (entry == Entry::fifo) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, "");
      EXPECT_TRUE(fs::is_fifo(fs::symlink_status(trace)));
      EXPECT_NE(errors.find("qnd_thermal_time.dat\": it is a FIFO"), std::string::npos) << errors;
      continue;
    }
    EXPECT_EQ(run.status, 0) << errors;
    // symlink_status looks at the entry itself. Plain status would follow a link to a regular file
    // and pass even if the link still stood there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(trace)));
    const std::string written = folder.read("qnd_thermal_time.dat");
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written.find("OLD"), std::string::npos);
    std::ifstream in(other);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, entry == Entry::link ? "OUTSIDE" : "OLD");
  }
}

// No word names no observed date: the usage alone, and no run, even where a
// crop file and a weather database would be found.
TEST(Bellitrop, NoArgumentsWriteTheUsageAndRunNothing) {
  Working_folder folder;
  folder.write("c.crp", crop_text);
  folder.weather("wx.ZEB", 2001, 1);
  const auto result = folder.run({});
  EXPECT_EQ(result.log.rfind("The phenology adjustor takes the following arguments:\n", 0), 0u);
  EXPECT_NE(result.log.find("  sowing  germination  emergence"), std::string::npos);
  EXPECT_EQ(result.log.find("warning"), std::string::npos) << result.log;
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "");
}

// An element whose day fails on a chosen date.
class Failing_day : public VD::Simulation_element_stepped {
public:
  // today refers to the engine's own date, so the element follows the loop without being told.
  // calls is the test's string, in which the methods note what the engine asked for; it must exist
  // for as long as the engine calls them.
  Failing_day(const int32_t &today, int32_t failing, std::string &calls)
      : Simulation_element_stepped(today), failing(failing), calls(calls) {}
  bool start_year() override {
    calls += "Y" + std::to_string(today) + " ";
    return true;
  }
  // False stands for a failed day. A failing date of 0 matches no day, so with it nothing fails.
  bool process_day() override { return today != failing; }
  bool end_year() override {
    calls += "E" + std::to_string(today) + " ";
    return true;
  }
  bool stop() override {
    calls += "S";
    return true;
  }
  int32_t failing;
  std::string &calls;
};

TEST(Simulation_engine, ExitCodesAndYearSteps) {
  struct Case {
    int32_t start, stop, failing;
    int code;
    const char *calls;
  };
  // Y, E and S stand for the start of a year, its end and the stop. From 2001364 to 2002001 a year
  // is started on the first day of the run, ended on day 365, and the next is started on day 1.
  // After a failed day no end of year follows, but stop is still called, and the code is 2 rather
  // than 0.
  const Case cases[] = {
      {2001001, 2001001, 0, 0, "Y2001001 S"},                    // day 1: the loop runs start_year once
      {2001364, 2002001, 0, 0, "Y2001364 E2001365 Y2002001 S"},  // start off day 1, year end
      {2001010, 2001005, 0, 0, "Y2001010 S"},                    // start after stop: no day
      {2001100, 2001110, 2001103, 2, "Y2001100 S"},              // a failed day ends the loop
  };
  for (const Case &c : cases) {
    std::ostringstream log;
    VD::Simulation_engine engine(log);
    engine.start_date = c.start;
    engine.stop_date = c.stop;
    std::string calls;
    engine.append(std::make_unique<Failing_day>(engine.ref_today(), c.failing, calls));
    EXPECT_EQ(engine.run(), c.code) << c.start;
    EXPECT_EQ(calls, c.calls) << c.start;
  }
}

}  // namespace
