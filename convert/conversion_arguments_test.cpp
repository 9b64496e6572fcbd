/*
 * Feeds word lists to the converters' option sets and checks the resulting fields, the composed
 * web query and the words left untaken. Each case goes through read, which puts a program name in
 * front and passes the words through a command-line data source into the arguments object, whose
 * source and target parts are then inspected directly. The query case hands its text to Python in
 * a child process, so the encoding is judged by an independent parser. The discovery case alone
 * sets the process-wide arguments pointer, and it resets the pointer before it ends.
 */
#include "convert/conversion_arguments.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/command/command_options_data_source.h"
#include "platform/os/testdata/run_program.h"

namespace {

// A web importer's option set: a plain key of its own after the set's.
class Station_arguments : public VD::Conversion_arguments {
public:
  // The base declares its keys first, which puts "stations" last in the query that the Python case
  // compares. If the base fails, && skips the extra key and the failure is passed on.
  bool expect_structure(bool for_write) override {
    return Conversion_arguments::expect_structure(for_write) && expect_string("stations", stations, 255) != nullptr;
  }
  std::string stations;
};

// The words come by value because a program name is inserted in front of them; the callers list
// just the words after it.
template <typename Set>
void read(Set &arguments, std::vector<std::string> words) {
  words.insert(words.begin(), "converter");
  // These pointers refer to the strings inside words, so words must not change or go away until
  // the source has been read.
  std::vector<const char *> argv;
  for (const std::string &word : words) argv.push_back(word.c_str());
  ORVEX::Command_options_data_source source(static_cast<int>(argv.size()), argv.data());
  source.get(arguments);
}

// Copies the words no declared key or flag took, in list order, so that a test can compare them
// with a plain vector.
std::vector<std::string> untaken_words(const ORVEX::Arguments &arguments) {
  std::vector<std::string> words;
  auto it = arguments.unrecognized_words.iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    std::string text;
    item->append_to_string(text);
    words.push_back(text);
  }
  return words;
}

TEST(Conversion_arguments, DefaultsAndFlagWords) {
  VD::Conversion_arguments plain;
  // The word --quiet leaves verbosity at its default of 2, as the next check shows.
  read(plain, {"--quiet"});
  EXPECT_EQ(plain.verbosity, 2);
  EXPECT_FALSE(plain.force);
  EXPECT_FALSE(plain.replace);
  EXPECT_TRUE(plain.target.ZEB_output);
  EXPECT_FALSE(plain.target.allow_float16);
  EXPECT_TRUE(plain.source.Excel_to_CSV);
  EXPECT_EQ(plain.source.web, nullptr) << "no web source named";

  // One dash or two make no difference to a flag. Letter case does: --Float16 is not taken, while
  // web is accepted as "web" and "Web" but not as "WEB".
  struct Case {
    const char *word;
    bool float16, web;
  } cases[] = {{"--float16", true, false}, {"-float16", true, false}, {"--Float16", false, false},
               {"-web", false, true},      {"--Web", false, true},    {"--WEB", false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.word);
    // A new object for each word, so that a flag set by one case cannot show up in the next.
    VD::Conversion_arguments arguments;
    read(arguments, {"--quiet", c.word});
    EXPECT_EQ(arguments.target.allow_float16, c.float16);
    EXPECT_EQ(arguments.source.web != nullptr, c.web);
  }
}

TEST(Conversion_arguments, WebOptionsAndTheLastAddressRead) {
  VD::Conversion_arguments arguments;
  // Both spellings of the key reach the same field, so the second address replaces the first.
  read(arguments, {"--quiet", "-web", "-url=http://a.example/x", "-URL=http://b.example/y"});
  // ASSERT rather than EXPECT: the lines below follow the pointer, and a null one has to end the
  // test here.
  ASSERT_NE(arguments.source.web, nullptr);
  EXPECT_EQ(arguments.source.web->URL, "http://b.example/y");
  EXPECT_EQ(arguments.source.web->delay, 0u) << "no pause unless asked";
  VD::Conversion_arguments paused;
  read(paused, {"--quiet", "-web", "--delay=10"});
  EXPECT_EQ(paused.source.web->delay, 10u);
}

// Values of plain keys cannot add parameters to the request: the query reads
// back through Python's own parser as the four dates and the one pair given.
TEST(Conversion_arguments, QueryIsEncodedAndReadsBackThroughPython) {
  Station_arguments arguments;
  // Holds a space, an ampersand and an equals sign. Left unencoded, the first & would end the
  // value after "KS01 " and x=1 would arrive as a parameter of its own.
  const std::string value = "KS01 & x=1&y";
  read(arguments, {"--quiet", "--web", "-url=http://a.example/", "startDT=2010001.5", "stations=" + value});
  ASSERT_NE(arguments.source.web, nullptr);
  // A copy, because it is compared with the member again after get_end has run a second time.
  const std::string query = arguments.source.web->query;
  EXPECT_EQ(query.find("url"), std::string::npos) << "dashed keys stay out: " << query;
  const test_support::Program_output parsed = test_support::run_program(
      {"/usr/bin/python3", "-c", "import sys, urllib.parse; print(urllib.parse.parse_qsl(sys.argv[1]))", query});
  ASSERT_EQ(parsed.status, 0);
  // Dates are written with 30 decimals: "2010001.5" has one, and 29 zeros follow. One half is
  // exact in binary, so no stray digits appear.
  const std::string zeros(29, '0');
  const std::string start = "2010001.5" + zeros, none = "0.0" + zeros;
  // Each end of the period is expected twice because two key spellings are bound to it. The end
  // was not given and goes out as 0.0.
  EXPECT_EQ(parsed.output, "[('startDT', '" + start + "'), ('startdt', '" + start + "'), ('endDT', '" + none +
                               "'), ('enddt', '" + none + "'), ('stations', '" + value + "')]\n")
      << query;
  // Composed once: reading again gives the same query.
  arguments.source.web->get_end();
  EXPECT_EQ(arguments.source.web->query, query);
}

// Two keys for each end, bound to one date-time: the last read wins. The
// target part's declarations are the source's, so its own dates stay 0.0.
TEST(Conversion_arguments, DateKeysOfThePeriod) {
  VD::Conversion_arguments arguments;
  // Date-times are year times 1000 plus day of the year, with the time as a fraction: 2010365.5 is
  // noon on day 365 of 2010. Both start keys are given to show that 2011001 replaces 2010001.
  read(arguments, {"--quiet", "startDT=2010001", "startdt=2011001", "endDT=2010365.5"});
  EXPECT_DOUBLE_EQ(arguments.source.start_date_time.get_datetime64(), 2011001.0);
  EXPECT_DOUBLE_EQ(arguments.source.end_date_time.get_datetime64(), 2010365.5);
  EXPECT_DOUBLE_EQ(arguments.target.start_date_time.get_datetime64(), 0.0);
  VD::Conversion_arguments text;
  read(text, {"--quiet", "enddt=2010-02-01"});
  // A calendar date is converted on reading: 1 February follows the 31 days of January, so it is
  // day 32 and gives 2010032.
  EXPECT_DOUBLE_EQ(text.source.end_date_time.get_datetime64(), 2010032.0);
  VD::Conversion_arguments none;
  read(none, {"--quiet"});
  EXPECT_DOUBLE_EQ(none.source.start_date_time.get_datetime64(), 0.0);
  EXPECT_DOUBLE_EQ(none.source.end_date_time.get_datetime64(), 0.0);
}

TEST(Conversion_arguments, DiscoveriesJoinAnArgumentsObjectMadeBefore) {
  {
    // Lives in its own block so that it is gone before the process-wide pointer is set below.
    VD::Conversion_arguments alone;
    EXPECT_NE(alone.source.target_discovery, nullptr);
    EXPECT_TRUE(alone.ref_path_discoveries().is_empty()) << "made before the set is process-wide";
  }
  // Declared outside the inner block so that it outlives the arguments object that joins its
  // discoveries.
  ORVEX::Arguments earlier;
  ORVEX::global_arguments = &earlier;
  {
    VD::Conversion_arguments arguments;
    std::vector<std::string> names;
    auto it = earlier.ref_path_discoveries().iterator();
    for (ORVEX::Item *item = it->first(); item; item = it->next())
      names.push_back(dynamic_cast<ORVEX::OS::FS::Path_discovery &>(*item).get_name());
    // The two names come twice and the order is compared too. An item that is not a Path_discovery
    // would make the reference cast above throw and so fail the test.
    EXPECT_EQ(names, (std::vector<std::string>{"target", "format", "target", "format"}));
  }
  // The pointer must not outlive the local object it names, or later tests in the same process
  // would follow it.
  ORVEX::global_arguments = nullptr;
}

// The console option table: one key per depth, no extent keys, and the
// recursion directions as made (descend), whatever the recursion switches say.
// The command line is composed after the (unnamed) web options were dropped,
// whose entries stay declared.
TEST(Conversion_arguments, ConsoleOptionTable) {
  VD::Conversion_arguments arguments;
  read(arguments, {"--quiet", "-maxdepth=3", "-mindepth=1", "-r", "-maxextent=4", "-d=2"});
  EXPECT_TRUE(arguments.recursive);
  EXPECT_EQ(arguments.maximum_depth, 3);
  EXPECT_EQ(arguments.minimum_depth, 1);
  EXPECT_EQ(arguments.recursion_mode, 1);
  // The extent keys are well formed but undeclared in this table, so they are kept as untaken
  // words in the order given.
  EXPECT_EQ(untaken_words(arguments), (std::vector<std::string>{"-maxextent=4", "-d=2"}));

  VD::Conversion_arguments table;
  read(table, {"--quiet", "-maxdepth=3", "-mindepth=1"});
  std::string line;
  table.compose_command_line(line);
  // Searched for as one piece, so it fixes the order of neighbouring keys as well as their values.
  // Keys without a value still appear, with nothing after the equals sign.
  const std::string expected_order = "-o= -i= -maxdepth=3 -mindepth=1 startDT=";
  EXPECT_NE(line.find(expected_order), std::string::npos) << line;
  for (const char *key : {"-maxextent=", "-minextent=", "-d=", "-max-depth="})
    EXPECT_EQ(line.find(key), std::string::npos) << key << " in " << line;
  // Nothing here was given on the command line, so these are the defaults: two decimals for each
  // precision, the field name ID and no zone.
  EXPECT_NE(line.find("--precision_latitude=2 --precision_longitude=2 --ID=ID --UTMzone="), std::string::npos) << line;
  EXPECT_NE(line.find("--VD_geocoordinates= --extent= -url="), std::string::npos) << line;
}

TEST(Conversion_arguments, GeocoordinateOptionsOfTheSource) {
  VD::Conversion_arguments arguments;
  // The zone is split into number and letter, so "010N" gives 10 and 'N'. The extent is two
  // corners joined by an underscore, north-west first and then south-east.
  read(arguments, {"--quiet", "--precision_latitude=4", "--precision_longitude=3", "--ID=STATION", "--UTMzone=010N",
                   "--extent=45.50N120.25W_44.50N119.50W"});
  ASSERT_TRUE(arguments.finished);
  const geodesy::Geocoordinates::Arguments &geocoordinates = *arguments.source.geocoordinates;
  EXPECT_EQ(geocoordinates.precision_latitude, 4);
  EXPECT_EQ(geocoordinates.precision_longitude, 3);
  EXPECT_EQ(geocoordinates.ID_field_name, "STATION");
  EXPECT_EQ(geocoordinates.UTM_zone_number, 10);
  EXPECT_EQ(geocoordinates.UTM_zone_letter, 'N');
  std::string query;
  geocoordinates.extent.append_query(query);
  // West longitudes turn negative, so 120.25W becomes -120.250000, and each bound is written with
  // six decimals.
  EXPECT_EQ(query, "&north=45.500000&west=-120.250000&south=44.500000&east=-119.500000");

  // An extent that cannot be read ends the reading with failure, and the
  // web query is not composed.
  VD::Conversion_arguments bad;
  read(bad, {"--quiet", "-web", "--extent=nowhere", "startDT=2010001"});
  EXPECT_FALSE(bad.finished);
  // The -web word still made its options object; just the query inside it stays empty.
  ASSERT_NE(bad.source.web, nullptr);
  EXPECT_EQ(bad.source.web->query, "");
}

// The parts over the importer generation: the parts' flag words first, then
// the generation's own; a "*.TDF" word names the format description; words
// of the console build's table ("-maxdepth=3", "-h") are not taken.
TEST(Conversion_arguments, PartsOverTheImporterGeneration) {
  // One run: the words given, the words expected to be left over, and the checks on the record
  // that was read.
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> untaken;
    std::function<void(const VD::Conversion_record_importer<VD::Conversion_parts> &)> check;
  };
  using Record = VD::Conversion_record_importer<VD::Conversion_parts>;
  const Case cases[] = {
      {{"--web", "-float16", "-q"},
       {},
       [](const Record &r) {
         // A failed ASSERT returns from this lambda alone, so the loop still goes on to the
         // remaining cases.
         ASSERT_NE(r.source.web, nullptr);
         EXPECT_TRUE(r.target.allow_float16);
         EXPECT_TRUE(r.quiet);
       }},
      {{"-q", "--trial", "--update", "--verbose=3"},
       {},
       [](const Record &r) {
         EXPECT_TRUE(r.dry_run);
         EXPECT_TRUE(r.replace);
         EXPECT_EQ(r.verbosity, 3);
         EXPECT_EQ(r.source.web, nullptr);
       }},
      {{"-q", "daily.TDF", "-maxdepth=3", "-h"},
       {"-maxdepth=3", "-h"},
       [](const Record &r) {
         ASSERT_NE(r.target.format_discovery, nullptr);
         EXPECT_EQ(r.target.format_discovery->filename, "daily.TDF");
         EXPECT_EQ(r.verbosity, 2) << "the converters' default";
         EXPECT_FALSE(r.replace);
       }},
  };
  for (const Case &c : cases) {
    // The second word labels the case in failure messages, so each case needs at least two words.
    SCOPED_TRACE(c.words[1]);
    Record record;
    read(record, c.words);
    EXPECT_TRUE(record.finished);
    EXPECT_EQ(untaken_words(record), c.untaken);
    c.check(record);
  }
}

}  // namespace
