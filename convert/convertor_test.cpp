/*
 * Runs whole conversions in a temporary folder and checks the result, the two streams and the
 * files left behind. Line_convertor and Station_convertor supply the import and export steps, and
 * the framework picks the step from the response file or the arguments. The suite's settings are
 * globals, saved when they are released, which is why run() releases them after convert(). A
 * second group feeds the same day values into three databases by different routes and compares the
 * files byte by byte. The last test loads settings from a file that lacks a section.
 */
#include "convert/convertor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/weather/air_temperature.h"
#include "orvex/application/parameters_directory.h"
#include "orvex/application/user_settings.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/temporary_folder.h"
#include "zeb/library/testdata/written_database.h"

namespace {

// A convertor of lines "date<TAB>maximum<TAB>minimum" into a database.
class Line_convertor : public ZEB::Convertor {
public:
  using ZEB::Convertor::Convertor;
  // Builds the columns in the order of the fields in a line, with the date first, so the record
  // has its date before a value is stored under it. The database is a local object, so
  // target_database is set before the lines are read and cleared before that object goes away.
  int import() override {
    std::istringstream stream(lines);
    columns.append(std::make_unique<ZEB::Column_elements::Column>("date"));
    columns.append(std::make_unique<ZEB::Column_elements::Element>(
        "max", ZEB::measured_weather_creators()[Common_weather_creators::max_air_temperature], maximum));
    columns.append(std::make_unique<ZEB::Column_elements::Element>(
        "min", ZEB::measured_weather_creators()[Common_weather_creators::min_air_temperature], minimum));
    zeb_test::Written_database writing(database_name.c_str());
    ZEB::Database_file_indexed database(writing.access(), false);
    database.initialize();
    target_database = &database;
    const int count = import_data_lines(stream);
    database.finish();
    target_database = nullptr;
    return count;
  }
  // The result 7 differs from the failure value -1 and from the exit statuses 0 and 1, so a test
  // can tell whether it was handed through or translated. Setting pause asks for the prompt that
  // follows the step.
  int export_() override {
    pause = true;
    out << "export step" << std::endl;
    return 7;
  }
  // Keeps the date out of the value path: "2001001" becomes the number 2001001 in
  // record_date_time, under which the fields after it are stored. Other columns keep the base
  // class's handling.
  bool import_element_value(ZEB::Column_elements::Column &column, const std::string &field) override {
    if (column.get_key() == "date") {
      record_date_time = std::atof(field.c_str());
      return true;
    }
    return ZEB::Convertor::import_element_value(column, field);
  }
  std::unique_ptr<Weather_validator> provide_weather_validator() const override {
    return std::make_unique<Weather_validator>();
  }
  std::string lines;
  std::string database_name;
  Air_temperature_maximum maximum;
  Air_temperature_minimum minimum;
};

class Convertor_run : public ::testing::Test {
protected:
  // Set before a test builds its convertor, so settings are read and saved inside the temporary
  // folder and not in the user's own data folder.
  void SetUp() override { environment.set("XDG_DATA_HOME", folder / "data_home"); }
  // Keeps the result, then drops the globals, so a later run in the same test starts from the
  // settings file and not from what this run left in memory.
  int run(ZEB::Convertor &convertor) {
    const int result = convertor.convert();
    ZEB::release_suite_globals();
    return result;
  }
  // Opens the finished file a second time, for reading, so it sees what reached the disk; call it
  // after run(). A quality of 0 means a good value, while 128 or more covers both an absent value
  // and one the validator graded. The tests use 0x02870001 for the maximum and 0x03870001 for the
  // minimum.
  std::pair<float, std::int32_t> stored(std::uint32_t variable, double date) {
    ZEB::Database_file_indexed database((folder / "out.zeb").c_str(), ORVEX::binary_mode_read, false);
    database.initialize();
    ORVEX::Quality_clad quality(191);
    std::uint32_t units = 0;
    const float value = database.get_value(
        0x20, variable, ZEB::Time_query_single_date(date, 0x1900, ZEB::Time_query::at), units, quality);
    return {value, quality.get_code()};
  }
  // Declared before environment and so destroyed after it: the folder outlives the override that
  // points into it.
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  // Shared by the convertors of one test, so text piles up until str("") empties a stream. A check
  // that out is empty therefore covers the runs before it as well.
  std::ostringstream out, errors;
};

// convert() itself carries on without a response file: it reports the missing file, takes the
// operation from the arguments and does not create the file. The program entry is stricter, as a
// later test shows.
TEST_F(Convertor_run, WithoutAResponseFileTheExportRunsAndNoFileIsMade) {
  const std::string missing = folder / "convert.rsp";
  const char *argv[] = {"program", missing.c_str(), "operation=export"};
  Line_convertor convertor(3, argv, out, errors);
  EXPECT_EQ(run(convertor), 7);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_NE(errors.str().find("does not exist"), std::string::npos);
}

TEST_F(Convertor_run, AnOperationOtherThanImportOrExportAndAnEmptyRunFail) {
  // An operation that is not exactly one of the two runs no step.
  for (const std::string operation : {"", "Import", "exports"}) {
    const std::string response = folder.write("convert.rsp", "[convert]\noperation=" + operation + "\n");
    const char *argv[] = {"program", response.c_str()};
    Line_convertor convertor(2, argv, out, errors);
    // Emptied after the convertor is built, so the message looked for below can come from
    // convert() alone and not from the operation tried before.
    errors.str("");
    EXPECT_EQ(run(convertor), -1) << operation;
    EXPECT_NE(errors.str().find("\"" + operation + "\" is neither import nor export"), std::string::npos)
        << errors.str();
  }
  // The export step writes to out, so an empty stream proves that none of the three words started
  // it.
  EXPECT_EQ(out.str(), "");
  // An import that stores no value fails, and names its file.
  const std::string response =
      folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=" + (folder / "data.txt") + "\n");
  const char *argv[] = {"program", response.c_str()};
  Line_convertor convertor(2, argv, out, errors);
  convertor.database_name = folder / "out.zeb";
  // A date with two empty fields: the line can be read, yet no value comes of it. The message
  // names target_filename although this convertor takes its lines from memory, so data.txt need
  // not exist.
  convertor.lines = "2001001\t\t\n";
  errors.str("");
  EXPECT_EQ(run(convertor), -1);
  EXPECT_NE(errors.str().find("nothing was imported from \"" + (folder / "data.txt") + "\""), std::string::npos)
      << errors.str();
}

// Opening a FIFO for reading normally waits for a writer, and here there is none, so the kind of
// file must be found out first or the test would hang. The refusals must also leave the files as
// they were, since a run may write its response file back.
TEST_F(Convertor_run, OnlyAConvertResponseFileIsReadAndWrittenBack) {
  ::mkfifo((folder / "fifo.rsp").c_str(), 0600);
  folder.make_folder("folder.rsp");
  struct Case {
    std::string file, contents, message;
  };
  // The zeros are built by count, because a string made from a literal would end at its first zero
  // byte and turn into the empty case.
  const Case cases[] = {
      {folder / "data.csv", "Year,Day,Tmax\n2001,1,12.5\n", " is not a convert response file"},
      {folder / "empty.rsp", "", " is not a convert response file"},
      {folder / "zeros.rsp", std::string(64, '\0'), " is not a convert response file"},
      {folder / "fifo.rsp", "", ": not a regular file: a FIFO"},
      {folder / "folder.rsp", "", ": Is a directory"},
  };
  for (const Case &c : cases) {
    if (c.file.find("fifo") == std::string::npos && c.file.find("folder") == std::string::npos)
      folder.write(std::filesystem::path(c.file).filename().string(), c.contents);
    const char *argv[] = {"program", c.file.c_str()};
    Line_convertor convertor(2, argv, out, errors);
    errors.str("");
    EXPECT_EQ(ZEB::run_convertor(convertor, 2, argv, out, errors), 1) << c.file;
    EXPECT_NE(errors.str().find(c.file + c.message), std::string::npos) << errors.str();
    // The three cases with empty contents are not read back; two of them are the FIFO and the
    // folder, which have no contents to compare.
    if (!c.contents.empty()) {
      EXPECT_EQ(platform::os::read_file(c.file), c.contents);
    }
  }
  EXPECT_EQ(out.str(), "");
}

// run_convertor turns outcomes into exit statuses. A response file that cannot be opened gives 1
// here, whereas convert() would go on without it.
TEST_F(Convertor_run, TheProgramEntryRefusesAMissingResponseFileAndAnEmptyCommandLine) {
  const std::string missing = folder / "convert.rsp";
  const char *argv[] = {"/some/where/program", missing.c_str()};
  Line_convertor convertor(2, argv, out, errors);
  EXPECT_EQ(ZEB::run_convertor(convertor, 2, argv, out, errors), 1);
  EXPECT_NE(errors.str().find("Cannot open the response file \"" + missing + "\""), std::string::npos);
  EXPECT_EQ(out.str(), "");
  errors.str("");
  // The count of 1 hides the second word, so this call sees an empty command line although the
  // convertor was built with two words. The usage line shows the program's name without its
  // folders: "/some/where/program" becomes "program".
  EXPECT_EQ(ZEB::run_convertor(convertor, 1, argv, out, errors), 1);
  EXPECT_EQ(errors.str(), "usage: program <response file> [key=value ...] [[section] key=value ...]\n");
  const std::string response = folder.write("convert.rsp", "[convert]\noperation=export\n");
  const char *words[] = {"program", response.c_str()};
  Line_convertor exporting(2, words, out, errors);
  // The export step returns 7, and the entry reports that as 0: a result that is no failure
  // becomes a plain success status.
  EXPECT_EQ(ZEB::run_convertor(exporting, 2, words, out, errors), 0);
}

TEST_F(Convertor_run, ThePausePromptFollowsTheStepAndAResponseTheRunDidNotChangeStaysAsWritten) {
  const std::string response = folder.write("convert.rsp", "[convert]\noperation=export\n");
  const char *argv[] = {"program", response.c_str()};
  Line_convertor convertor(2, argv, out, errors);
  EXPECT_EQ(run(convertor), 7);
  // The whole stream is compared, which fixes the order: the step's own line first, then the
  // prompt.
  EXPECT_EQ(out.str(), "export step\nPress [Return] key or click [X] close button.\n");
  // The defaults the record starts from are no change of the file.
  EXPECT_EQ(platform::os::read_file(response).value_or(""), "[convert]\noperation=export\n");
}

TEST_F(Convertor_run, LinesStoreOnlyTheFieldsTheyHoldUpToTheFirstEmptyLine) {
  const std::string response = folder.write("convert.rsp", "[convert]\noperation=import\n");
  const char *argv[] = {"program", response.c_str()};
  Line_convertor convertor(2, argv, out, errors);
  convertor.database_name = folder / "out.zeb";
  convertor.lines =
      "2001001\t20\t10\n"
      "2001002\t21\n"         // a short line: no minimum
      "2001003\t22\tx\t99\n"  // an unreadable field and an extra one
      "2001004\t60\t-70\r\n"  // graded by the validator
      "\n"
      "2001005\t1\t1\n";
  // Four dated lines come before the empty one, and a line counts even when one of its fields gave
  // no value. The line after the gap is not reached.
  EXPECT_EQ(run(convertor), 4);
  EXPECT_EQ(stored(0x02870001, 2001001), std::make_pair(20.0f, 0));
  EXPECT_EQ(stored(0x03870001, 2001001), std::make_pair(10.0f, 0));
  EXPECT_EQ(stored(0x02870001, 2001002), std::make_pair(21.0f, 0));
  EXPECT_GE(stored(0x03870001, 2001002).second, 128);  // not the 10 of the line before
  // The unreadable "x" leaves the minimum absent, and the extra 99 behind it does not move up into
  // its place.
  EXPECT_GE(stored(0x03870001, 2001003).second, 128);
  // Grading changes the quality and not the number: 60 and -70 are both stored, with codes 133 and
  // 132. The second also shows that the carriage return at the end of its line does not spoil the
  // last field.
  EXPECT_EQ(stored(0x02870001, 2001004), std::make_pair(60.0f, 133));
  EXPECT_EQ(stored(0x03870001, 2001004), std::make_pair(-70.0f, 132));
  EXPECT_GE(stored(0x02870001, 2001005).second, 128);
  // Just the "x" counts as unreadable. The missing field of the second line and the extra field of
  // the third do not.
  EXPECT_EQ(convertor.fields_unreadable, 1);
  EXPECT_NE(errors.str().find("line 3, column min: \"x\" is not a number"), std::string::npos) << errors.str();
}

TEST_F(Convertor_run, SettingsAreSavedAtTheEndAndReadAtTheNextStart) {
  const std::string response = folder.write("convert.rsp", "[convert]\n");
  const char *argv[] = {"program", response.c_str()};
  {
    Line_convertor convertor(2, argv, out, errors);
    // convert() is called directly because run() would release the settings before the test could
    // change them. The response names no operation, so the result is of no interest here; the
    // settings are loaded all the same.
    convertor.convert();
    // An assertion that ends the test, since the next lines dereference the pointer.
    ASSERT_NE(ZEB::suite_settings(), nullptr);
    EXPECT_EQ(ZEB::suite_settings()->database, "noname.zeb");
    ZEB::suite_settings()->database = "last.zeb";
    // Releasing is what writes the settings, so the new database name must be set before this
    // call.
    ZEB::release_suite_globals();
  }
  // The settings folder and file are named after the running executable, so the test works the
  // name out rather than fixing it.
  const std::string program = std::filesystem::path(platform::os::executable_path()).stem().string();
  const std::string settings =
      platform::os::read_file(folder / ("data_home/" + program + "/" + program + ".ini")).value_or("");
  for (const char *line :
       {"[position]", "[options]\nlanguage=en", "location=noname.loc", "database=last.zeb", "import_directory="})
    EXPECT_NE(settings.find(line), std::string::npos) << line << " missing from\n" << settings;
  // The globals were released above, so "last.zeb" can reach this second start through the saved
  // file alone.
  Line_convertor again(2, argv, out, errors);
  again.convert();
  EXPECT_EQ(ZEB::suite_settings()->database, "last.zeb");
  ZEB::release_suite_globals();
}

// A convertor that opens the stations' databases it is given and stores the
// number of values it is told to (the count, not real values: the framework
// judges the run by it).
class Station_convertor : public ZEB::Convertor {
public:
  using ZEB::Convertor::Convertor;
  // Opens the databases but writes nothing to them. The return value 1 looks like success, so a
  // failure of the run must come from values_stored being 0.
  int import() override {
    for (const std::string &name : databases)
      station_databases.push_back(std::make_unique<ZEB::Station_database>(
          name, name, ZEB::Station_written::none("the test stores no value"), run_inputs()));
    values_stored = values;
    return 1;
  }
  int export_() override { return 0; }
  std::vector<std::string> databases;
  std::uint64_t values = 0;
};

// An import that stores no value leaves no database it made; a database
// that was there stays as it was, and one that took values is kept.
TEST_F(Convertor_run, AnImportThatStoresNothingLeavesNoDatabaseItMade) {
  const std::string old_database = folder / "old.zeb";
  {
    zeb_test::Written_database writing(old_database.c_str());
    ZEB::Database_file_indexed database(writing.access(), false);
    database.initialize();
    database.write_generating_application(1, "an earlier import");
    database.finish();
  }
  // Taken before the runs, to show that opening the old database for an import does not alter a
  // byte of it.
  const std::string old_bytes = *platform::os::read_file(old_database);
  const struct {
    const char *what;
    std::uint64_t values;
    bool new_kept;
  } cases[] = {
      {"no value stored", 0, false},
      {"a value stored", 1, true},
  };
  for (const auto &c : cases) {
    const std::string response =
        folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=" + (folder / "data.txt") + "\n");
    const std::string new_database = folder / "new.zeb";
    // Starts both cases without the new database, so its presence afterwards is the work of that
    // case's run.
    std::filesystem::remove(new_database);
    const char *argv[] = {"program", response.c_str()};
    {
      // The inner block destroys the convertor, and with it the databases it holds, before the
      // files are looked at.
      Station_convertor convertor(2, argv, out, errors);
      convertor.databases = {new_database, old_database};
      convertor.values = c.values;
      EXPECT_EQ(run(convertor) < 0, c.values == 0) << c.what;
    }
    EXPECT_EQ(std::filesystem::exists(new_database), c.new_kept) << c.what;
    EXPECT_EQ(*platform::os::read_file(old_database), old_bytes) << c.what;
  }
}

// Values in the order importers store them (day by day over two elements),
// with gaps, repeated and swapped days, years' ends, every kind of grade,
// a code no record holds, values in units the record converts and in units
// it cannot take.
struct Day_value {
  // Index into the layouts, runs and stretches of the test below: 0 is the maximum air
  // temperature, 1 the wind speed.
  std::size_t element;
  double date;
  float value;
  std::uint32_t units;
  // Wider than a byte on purpose of the data: the code 300 must fit here although no record can
  // hold it.
  std::int32_t quality;
};

// The input follows from the counter n alone, so a failure can be repeated. The pass shifts n by
// 7, which gives the same dates other values: 1 January 1999 has n = 1 and the value -9.5 with
// grade 0 in pass 0, then n = 8 and -2.5 with grade 191 in pass 1.
std::vector<Day_value> day_values(int pass) {
  std::vector<Day_value> values;
  constexpr std::int32_t grades[] = {0, 0, 0, 132, 0, 138, 130, 0, 191, 133, 0, 139};
  int n = pass * 7;
  for (int year = 1999; year <= 2001; ++year)
    for (int day = 1; day <= (year == 2000 ? 366 : 365); ++day) {
      ++n;
      // A gap in both elements. The counter has already moved on, so the patterns do not stall
      // here.
      if (n % 17 == 0) continue;
      // Moves a value back by one day: in pass 0, n = 41 falls on day 41 and is given day 40, so
      // day 40 comes twice and day 41 stays empty. Day 1 is left alone, as there is no day 0.
      const double date = year * 1000.0 + (n % 41 == 0 && day > 1 ? day - 1 : day);
      const std::int32_t grade = n % 97 == 0 ? 300 : grades[n % 12];
      values.push_back({0, date, static_cast<float>(n % 50) - 10.5f, 0x0100, grade});
      // Leaves out the second element on some days, so the two elements have different holes.
      if (n % 23 != 0)
        values.push_back({1, date, static_cast<float>(n % 300) * 1.5f, 0x19802003, grades[(n + 5) % 12]});
      if (n % 31 == 0) values.push_back({1, date, 7.0f, 0x2000, 0});
      // A second value for the same day, to make the rules choose. In pass 0, day 29 first gets
      // 18.5 with grade 138 and then 99 with grade 191.
      if (n % 29 == 0) values.push_back({0, date, 99.0f, 0x0100, grades[(n + 3) % 12]});
      // A 366th day of a common year, after its last.
      if (day == 365 && year != 2000) values.push_back({0, year * 1000.0 + 366, 1.0f, 0x0100, 0});
    }
  return values;
}

// Storing value by value gives the reference file. Collecting values in runs, and handing over
// whole stretches, must give the same bytes for both treatments of missing values, the three rules
// and the two passes.
TEST(Daily_value_run, WritesTheDatabaseThatStoringEachValueWrites) {
  test_support::Temporary_folder folder;
  const ZEB::Data_record_creation_layout *layouts[] = {
      &ZEB::measured_weather_creators()[Common_weather_creators::max_air_temperature],
      &ZEB::measured_weather_creators()[Common_weather_creators::wind_speed]};
  const char *argv[] = {"program"};
  std::ostringstream out, errors;
  // Missing values stored, or left out (then a run's stretch holds them as
  // holes, as store is never given them).
  for (const bool missing_left_out : {false, true})
    for (const ZEB::Day_value_rule rule :
         {ZEB::Day_value_rule::better_or_missing, ZEB::Day_value_rule::always, ZEB::Day_value_rule::better}) {
      SCOPED_TRACE(missing_left_out ? "missing values left out" : "missing values stored");
      const std::string one_by_one = folder / "one_by_one.zeb", by_runs = folder / "by_runs.zeb",
                        in_stretches = folder / "in_stretches.zeb";
      // The files are removed once for a combination and not between its passes, so the second
      // pass meets the values of the first.
      std::filesystem::remove(one_by_one);
      std::filesystem::remove(by_runs);
      std::filesystem::remove(in_stretches);
      // A new database, then the same one taking a second import.
      for (int pass = 0; pass < 2; ++pass) {
        const std::vector<Day_value> values = day_values(pass);
        const auto left_out = [&](const Day_value &each) {
          return missing_left_out && each.quality == ORVEX::quality_missing;
        };
        // Counts the values handed over, whatever the rule or the units then make of them;
        // values_stored is expected to agree.
        std::size_t values_given = 0;
        for (const Day_value &each : values) values_given += left_out(each) ? 0 : 1;
        {
          zeb_test::Written_database writing(one_by_one.c_str());
          ZEB::Database_file_indexed database(writing.access(), false);
          database.initialize();
          for (const Day_value &each : values) {
            if (left_out(each)) continue;
            ORVEX::Quality_clad quality(each.quality);
            ZEB::store_day_value(database, each.value,
                                 ZEB::Time_query_single_date(each.date, 0x1900, ZEB::Time_query::at), each.units,
                                 quality, *layouts[each.element], rule);
          }
          database.finish();
        }
        // Serves just as the owner of a values_stored counter; no conversion is run. A new one in
        // each pass starts the count at zero.
        Line_convertor convertor(1, argv, out, errors);
        {
          zeb_test::Written_database writing(by_runs.c_str());
          ZEB::Database_file_indexed database(writing.access(), false);
          database.initialize();
          // Both runs add to the same counter, so it is compared with the total over the two
          // elements.
          ZEB::Daily_value_run runs[] = {{convertor.values_stored, database, *layouts[0], rule},
                                         {convertor.values_stored, database, *layouts[1], rule}};
          for (const Day_value &each : values)
            if (!left_out(each)) runs[each.element].store(each.date, each.value, each.units, each.quality);
          // A run may still hold values it has collected, so it is flushed before the database is
          // finished.
          for (ZEB::Daily_value_run &run : runs) run.flush();
          database.finish();
        }
        EXPECT_EQ(convertor.values_stored, values_given);
        // The same, each element's values that follow a value its run takes
        // (as it is or converted) kept a stretch at a time, the stretch
        // ended before a value of the element that does not continue it
        // (keeping touches no other run and not the database).
        Line_convertor by_stretches(1, argv, out, errors);
        {
          zeb_test::Written_database writing(in_stretches.c_str());
          ZEB::Database_file_indexed database(writing.access(), false);
          database.initialize();
          ZEB::Daily_value_run runs[] = {{by_stretches.values_stored, database, *layouts[0], rule},
                                         {by_stretches.values_stored, database, *layouts[1], rule}};
          // The value at index i belongs to the date first + i, so no dates are kept. The
          // qualities run in step with the values.
          struct Stretch {
            double first = 0;
            std::uint32_t units = 0;
            std::size_t room = 0;
            std::vector<float> values;
            std::vector<std::uint8_t> qualities;
          } stretches[2];
          const auto keep_stretch = [&](std::size_t e) {
            Stretch &stretch = stretches[e];
            if (!stretch.values.empty()) {
              // In the record's units, up to the first value that cannot be
              // converted (from there one by one).
              std::vector<float> converted(stretch.values.size());
              // The result is the number of values that are now in the record's units. A run that
              // does not convert copies the stretch, and the comma expression then yields its full
              // size.
              const std::size_t kept = runs[e].converts() ? runs[e].convert_values(stretch.values, converted.data())
                                                          : (converted = stretch.values, converted.size());
              runs[e].keep_as_is(stretch.first, std::span<const float>(converted.data(), kept),
                                 std::span<const std::uint8_t>(stretch.qualities.data(), kept), missing_left_out);
              // If the third of five values cannot be converted, kept is 2: the first two went
              // over together, and indexes 2 to 4 are stored here with their original values and
              // units. Missing values were collected too, so the test for leaving them out is
              // needed again.
              for (std::size_t i = kept; i < stretch.values.size(); ++i)
                if (!missing_left_out || stretch.qualities[i] != ORVEX::quality_missing)
                  runs[e].store(stretch.first + static_cast<double>(i), stretch.values[i], stretch.units,
                                stretch.qualities[i]);
            }
            // Emptying the values is enough to end a stretch: its first date, units and room are
            // not looked at until a new value has set them.
            stretch.values.clear();
            stretch.qualities.clear();
          };
          for (const Day_value &each : values) {
            Stretch &stretch = stretches[each.element];
            const bool grade = each.quality >= 0 && each.quality <= 0xFF;
            // The date must be the next number. After 1999365 that is 1999366, so 2000001 starts a
            // new stretch, while the extra 366th day passes this test and is held back, if at all,
            // by room. A repeated day fails it.
            if (!stretch.values.empty() && grade && each.units == stretch.units &&
                stretch.values.size() < stretch.room &&
                each.date == stretch.first + static_cast<double>(stretch.values.size())) {
              stretch.values.push_back(each.value);
              stretch.qualities.push_back(static_cast<std::uint8_t>(each.quality));
              continue;
            }
            // Hands over the earlier values first, so a repeated day meets the value it follows in
            // the order the reference file saw them.
            keep_stretch(each.element);
            // The first value of a stretch may itself be missing and due to be left out;
            // keep_as_is is told to treat such values as holes. Other values go to store one by
            // one.
            if (grade && runs[each.element].takes(each.date, each.units)) {
              stretch.first = each.date;
              stretch.units = each.units;
              stretch.room = runs[each.element].room(each.date);
              stretch.values.push_back(each.value);
              stretch.qualities.push_back(static_cast<std::uint8_t>(each.quality));
            } else if (!left_out(each)) {
              runs[each.element].store(each.date, each.value, each.units, each.quality);
            }
          }
          // The last stretch of an element has no later value to end it, so it is handed over
          // here, before the flush.
          keep_stretch(0);
          keep_stretch(1);
          for (ZEB::Daily_value_run &run : runs) run.flush();
          database.finish();
        }
        EXPECT_EQ(by_stretches.values_stored, values_given);
        const std::optional<std::string> expected = platform::os::read_file(one_by_one);
        // Two unreadable files would compare as equal, so the reference must exist and have a real
        // size first.
        ASSERT_TRUE(expected && expected->size() > 1000);
        // Comparing inside EXPECT_TRUE keeps the bytes of a whole database out of a failure
        // message.
        EXPECT_TRUE(platform::os::read_file(by_runs) == expected) << "pass " << pass;
        EXPECT_TRUE(platform::os::read_file(in_stretches) == expected) << "pass " << pass;
      }
    }
}

TEST(Nimbrel_Settings, AFileWithoutSectionRecentKeepsTheDefaults) {
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  environment.set("XDG_DATA_HOME", folder / "data_home");
  // The program's name, Hobrenna, gives both the data folder and the file name in it; the program
  // file itself is not made.
  const ORVEX::OS::Directory_entry_name_concrete program(folder / "bin/Hobrenna", ORVEX::OS::entry_type_file);
  const ORVEX::OS_FS::Application_data_directory directory(program);
  Nimbrel_Settings settings;
  ORVEX::OS_FS::load_settings(directory, settings, "position");  // no file yet: nothing made
  EXPECT_FALSE(std::filesystem::exists(folder / "data_home/Hobrenna"));
  folder.write("data_home/Hobrenna/Hobrenna.ini", "[position]\ntop=12\n[options]\nlanguage=fa\n");
  // Loads into the same object again. The two values in the file replace the defaults, while the
  // names checked below keep theirs because nothing in the file sets them.
  ORVEX::OS_FS::load_settings(directory, settings, "position");
  EXPECT_EQ(settings.top, 12);
  EXPECT_EQ(settings.options_language, "fa");
  EXPECT_EQ(settings.database, "noname.zeb");
  EXPECT_EQ(settings.location, "noname.loc");
  EXPECT_EQ(settings.import_directory, "");
}

}  // namespace
