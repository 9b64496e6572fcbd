/*
 * Checks that Database_file writes, reads, deletes and replaces records correctly, by comparison
 * with fixtures made by an independent writer and by reading its own files back. Writing goes
 * through a Written_database, whose access is handed to the Database_file. Both live in an inner
 * scope, because the file under its own name shows the update only once it is put in place. After
 * that scope the test compares the bytes or opens the path with a second, read-only Database_file.
 * The later tests share a fixture class that stores one location, offers another and looks at
 * which one the file then holds.
 */
#include "zeb/library/database_file.h"

#include "zeb/library/testdata/written_database.h"
#include "zeb/library/variable_format.h"
#include "zeb/library/zeb_test_support.h"

#include <cstring>
#include <functional>
#include <sstream>

namespace {

using namespace ZEB;
using zeb_test::Temp_path;

// One variable code for the data records, the period record and the variable definitions, so a
// change here no longer matches the fixtures' bytes.
constexpr std::uint32_t tmax = 0x02870001;

// Builds three consecutive daily values from day 1 of 2021. The qualities are indexed 0 to 2
// without a check, so the vector must hold at least three.
std::unique_ptr<Binary_data_record_clad> daily_3(const std::vector<std::uint8_t> &qualities, bool allow_float16) {
  const Data_record_creation_layout layout(0x20, tmax, 0x0100, UT_day, 0, 0);
  auto record = std::make_unique<Binary_data_record_clad>(layout, 2021001.0, allow_float16);
  // These values are exact in half precision as well as in single, so allow_float16 changes how
  // they can be stored but not what they are.
  const float values[] = {1.5f, 2.0f, 2.5f};
  for (int i = 0; i < 3; ++i) {
    ORVEX::Quality_clad quality(qualities[i]);
    record->set_at(i, values[i], quality, false);
  }
  return record;
}

// Serves both directions: it is written for the "geolocation_all" fixture and compared with what
// that fixture reads back as. A change to a value must therefore be matched in the fixture.
Geolocation full_location() {
  Geolocation g;
  // Sets all of the low eight presence bits, so each part filled in below counts as present. The
  // smaller cases further down set only some of them.
  g.presence = 0xFF;
  g.latitude = 46.75f;
  g.longitude = -117.25f;
  g.elevation = 766.0f;
  g.screening_height = 2.5f;
  g.country_code = 840;
  g.state_code = 53;
  g.county_code = 75;
  g.country = "USA";
  g.state = "WA";
  g.county = "Whitman";
  g.station_number = 4567;
  g.station_ID = "ID7";
  g.station_name = "Pullman";
  g.comment = "on the hill";
  return g;
}

// One fixture and the way to build the same record here. An empty make stands for a file with no
// record after the beginning-of-file marker.
struct Record_case {
  const char *fixture;
  std::function<std::unique_ptr<ORVEX::Binary_record>()> make;
  // Goes to the Database_file, while the record gets its own flag inside make. The float16 case
  // sets both.
  bool allow_float16 = false;
};

// Each record written by us equals the bytes of the independent writer.
TEST(Database_file, WritesRecordsByteForByteAsTheIndependentWriter) {
  // The records are built by functions, so each is made only when its turn comes and its ownership
  // passes straight to append_record.
  const std::vector<Record_case> cases = {
      {"bof", nullptr},
      {"general_comment", [] { return std::make_unique<General_comment_record>("station notes"); }},
      {"empty_comment", [] { return std::make_unique<General_comment_record>(""); }},
      {"description", [] { return std::make_unique<Database_description_record>("Test database"); }},
      {"generating_application", [] { return std::make_unique<Generating_application_record>(3, "abc"); }},
      {"period_0", [] { return std::make_unique<Period_record>("p", 0); }},
      {"period_ff", [] { return std::make_unique<Period_record>("all", 0xFF, 2021001.0, 2021365.5, 7, 8, 9, tmax); }},
      {"period_02", [] { return std::make_unique<Period_record>("", 0x02, 2021001.25, 1.0); }},
      {"period_08", [] { return std::make_unique<Period_record>("", 0x08, 1.0, 2021365.0); }},
      {"geolocation_01",
       [] {
         Geolocation g;
         g.presence = 0x01;
         g.latitude = 46.75f;
         g.longitude = -117.25f;
         g.elevation = 766.0f;
         return std::make_unique<Geolocation_record>(g);
       }},
      {"geolocation_id_name",
       [] {
         // Two parts in one record: 0x30 is 0x10 and 0x20 together, for the station's name and its
         // ID. The position is left out, so no coordinates are set.
         Geolocation g;
         g.presence = 0x30;
         g.station_ID = "ID7";
         g.station_name = "Pullman";
         return std::make_unique<Geolocation_record>(g);
       }},
      {"geolocation_names",
       [] {
         // The part is marked present while its names keep their defaults, which tests a part that
         // is there without any text having been set.
         Geolocation g;
         g.presence = 0x04;
         return std::make_unique<Geolocation_record>(g);
       }},
      {"geolocation_all", [] { return std::make_unique<Geolocation_record>(full_location()); }},
      {"geolocation_big_number",
       [] {
         Geolocation g;
         g.presence = 0x08;
         g.station_number = 4000000000u;  // above the largest signed 32-bit number
         return std::make_unique<Geolocation_record>(g);
       }},
      {"marker_42", [] { return std::make_unique<Marker_record>(0x42); }},
      {"variable_format_0",
       [] {
         auto r = std::make_unique<Variable_definition_format_0_record>();
         r->definition = Variable_format_0(tmax, 0x0100, -50, 50, -100, 100, "abc", "not stored");
         return r;
       }},
      {"variable_ontological",
       [] {
         auto r = std::make_unique<Variable_definition_format_ontological_record>();
         r->definition.variable_code.set(tmax);
         r->definition.preferred_units.set(0x0100);
         return r;
       }},
      {"units_definition",
       [] {
         auto r = std::make_unique<Units_definition_format_0_record>();
         r->definition.units_code.set(0x12345678);
         r->definition.description = "description";
         r->definition.abbreviation = "ab";
         return r;
       }},
      {"daily_3",
       [] {
         return daily_3({0, 0, 0}, false);
       }},
      {"daily_3_qualities",
       [] {
         // Only the middle value gets a quality other than 0, so the bytes also show that
         // qualities stay with their own elements.
         return daily_3({0, 4, 0}, false);
       }},
      {"daily_3_float16",
       [] {
         return daily_3({0, 0, 0}, true);
       },
       true},
  };
  for (const auto &c : cases) {
    Temp_path path(std::string("write_") + c.fixture);
    {
      // Declared before the file, so it is destroyed after it: the file lets go of the access
      // first. The scope must end before the bytes at the path are compared.
      zeb_test::Written_database writing(path.c_str());
      Database_file file(writing.access(), c.allow_float16);
      file.initialize();
      if (c.make) file.append_record(c.make(), false);
    }
    // Compares the whole file, including the beginning-of-file marker that initialize wrote, and
    // names the fixture on failure.
    EXPECT_EQ(zeb_test::file_bytes(path.path), zeb_test::python_fixture(c.fixture)) << c.fixture;
  }
}

// Vector records of the independent writer read back element by element with
// their stored qualities; at its stamp, a one-element vector reads its element.
TEST(Database_file, VectorRecordsReadBackAsStored) {
  Temp_path path("vectors");
  // The script writes the file at the path and prints one line for each element, so it has to run
  // before the file is opened.
  std::istringstream lines(zeb_test::run_struct_script({"vectors", path.str()}));
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  // One printed element. The value is kept as the bit pattern of a float, so that the comparison
  // is exact even where == on floats is not, as for NaN or a negative zero.
  struct Element {
    std::uint32_t variable = 0;
    double stamp = 0;
    std::int32_t index = 0;
    std::uint32_t bits = 0;
    int quality = 0;
  };
  std::vector<Element> expected;
  // The variable code and the bits are printed in hexadecimal, so they are read as text and
  // converted with base 16. The stamp, index and quality are read as plain numbers.
  for (std::string variable, bits; lines >> variable;) {
    Element e;
    lines >> e.stamp >> e.index >> bits >> e.quality;
    e.variable = static_cast<std::uint32_t>(std::stoul(variable, nullptr, 16));
    e.bits = static_cast<std::uint32_t>(std::stoul(bits, nullptr, 16));
    expected.push_back(e);
  }
  // Guards against a script that printed too little: with no lines and no records, the loop below
  // would pass without checking anything.
  ASSERT_EQ(expected.size(), 9u);
  std::size_t next = 0;
  while (Binary_data_record_cowl *record = file.goto_next_data_record()) {
    std::size_t count = 0;
    // Takes the run of lines that carry this record's variable code; next carries on from record
    // to record. For lines with codes A, A, B the first record takes two and leaves next at 2.
    // Neighbouring records must therefore differ in code, or their elements would be taken as one
    // record's.
    for (; next < expected.size() && expected[next].variable == record->variable_code; ++next, ++count) {
      const Element &e = expected[next];
      SCOPED_TRACE(testing::Message() << std::hex << e.variable << std::dec << " [" << e.index << "]");
      EXPECT_EQ(record->time_stamp, e.stamp);
      // Given a starting code so that a quality get_at left untouched would show up in the
      // comparison below.
      ORVEX::Quality_clad quality(191);
      const float value = record->get_at(e.index, quality);
      std::uint32_t bits = 0;
      // Copies the float's bytes to get its bit pattern without breaking the aliasing rules; 1.5f
      // gives 0x3FC00000.
      std::memcpy(&bits, &value, sizeof bits);
      EXPECT_EQ(bits, e.bits);
      EXPECT_EQ(quality.get_code(), e.quality);
    }
    // With no matching line next would stay where it is, so a record that the script did not
    // announce is reported here by its code.
    ASSERT_GT(count, 0u) << "a record the writer did not write: " << std::hex << record->variable_code;
    ORVEX::Quality_clad quality(191);
    // Asks by date-time instead of by index. A record of one element answers with it, while one of
    // several has no single value for the stamp and must give an invalid quality.
    const float at_stamp = record->get_value(quality, record->time_stamp);
    if (count == 1) {
      EXPECT_EQ(at_stamp, record->get_values().front()) << std::hex << record->variable_code;
      // The loop has just moved next past the record's only element, so that element lies at next
      // - 1.
      EXPECT_EQ(quality.get_code(), expected[next - 1].quality);
    } else {
      EXPECT_FALSE(quality.is_valid()) << std::hex << record->variable_code;
    }
    // No element before the stamp.
    record->get_value(quality, record->time_stamp - 1);
    // After a one-element record the quality may still hold a valid code from the lookup above, so
    // get_value itself has to make it invalid.
    EXPECT_FALSE(quality.is_valid());
  }
  // Catches records missing at the end of the file, whose lines would be left over.
  EXPECT_EQ(next, expected.size());
}

// Every fixture of the independent writer loads and keeps its size when rewritten.
TEST(Database_file, ReadsEveryRecordOfTheIndependentWriter) {
  // These fixtures hold the marker and one more record, hence the count of 2 below. The one with
  // the big station number is read on its own at the end.
  const char *fixtures[] = {
      "general_comment", "empty_comment",     "description",       "generating_application", "period_0",
      "period_ff",       "period_02",         "geolocation_01",    "geolocation_id_name",    "geolocation_names",
      "geolocation_all", "marker_42",         "variable_format_0", "variable_ontological",   "units_definition",
      "daily_3",         "daily_3_qualities", "daily_3_float16"};
  for (const char *name : fixtures) {
    Temp_path path(std::string("read_") + name);
    const auto bytes = zeb_test::python_fixture(name);
    zeb_test::write_bytes(path.path, bytes);
    Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    ASSERT_EQ(file.record_count(), 2u) << name;
    // Reads the marker first and then the record after it. A failure of the first gives null,
    // which the next check reports.
    ORVEX::Binary_record *record = file.read_record(0) ? file.read_record(1) : nullptr;
    ASSERT_NE(record, nullptr) << name;
    record->identify_IO();
    // The file is the marker's 8 bytes, then the record's 6-byte header and its body. A body size
    // reckoned from the fields read must fill exactly what is left.
    EXPECT_EQ(record->compute_record_body_size() + 6 + 8, bytes.size()) << name;
  }
  Temp_path path("read_fields");
  zeb_test::write_bytes(path.path, zeb_test::python_fixture("geolocation_all"));
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  // Asked for without a call to initialize, so a file that was only just opened must find its
  // location by itself.
  Geolocation_record *geolocation = file.get_geolocation_record();
  ASSERT_NE(geolocation, nullptr);
  EXPECT_TRUE(geolocation->get_geolocation().is_same_as(full_location()));
  // Checked separately, so the test does not depend on is_same_as comparing the screening height.
  // The value 2.5 is exact in a float, so plain equality will do.
  EXPECT_EQ(geolocation->get_geolocation().screening_height, 2.5f);

  Temp_path big("read_big_number");
  zeb_test::write_bytes(big.path, zeb_test::python_fixture("geolocation_big_number"));
  Database_file big_file(big.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_NE(big_file.get_geolocation_record(), nullptr);
  // Read as a signed 32-bit number this would come out as -294967296, so the check shows that the
  // number stays unsigned all the way.
  EXPECT_EQ(big_file.get_geolocation_record()->get_geolocation().station_number, 4000000000u);
}

TEST(Database_file, NewFileHoldsOnlyTheBeginningOfFileMarker) {
  Temp_path path("new");
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), false);
    file.initialize();
    EXPECT_TRUE(file.write_database_description("d"));
    EXPECT_TRUE(file.write_general_comment("c"));
    EXPECT_TRUE(file.write_generating_application(1, "a"));
    EXPECT_EQ(file.record_count(), 4u);  // each written at once
    // Reads the file being written while the writer is still open, hence the name from the access
    // and not the path. The marker takes 8 bytes, the description and the comment 8 each, and the
    // generating application 10.
    EXPECT_EQ(zeb_test::file_bytes(writing.access().file_name()).size(), 8u + 8 + 8 + 10);
  }
  Temp_path empty("empty");
  {
    zeb_test::Written_database writing(empty.c_str());
    Database_file file(writing.access(), false);
    file.initialize();
  }
  // Without any record appended, the marker's 8 bytes are the whole file once the update is in
  // place.
  EXPECT_EQ(zeb_test::file_bytes(empty.path), (std::vector<unsigned char>{0x40, 0, 2, 0, 0, 0, 0, 1}));
}

TEST(Database_file, LongUnitsTextsAreCutToWhatReadsBack) {
  Temp_path path("units_cut");
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), false);
    file.initialize();
    auto record = std::make_unique<Units_definition_format_0_record>();
    record->definition.units_code.set(0x12345678);
    // Longer than the 254 characters that come back, while the short abbreviation stored with it
    // must not suffer from the cut.
    record->definition.description = std::string(300, 'd');
    record->definition.abbreviation = "ab";
    file.append_record(std::move(record), true);
  }
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  // Stands on the marker, so the goto_next that follows gives the units record.
  file.goto_BOF();
  auto *record = dynamic_cast<Units_definition_format_0_record *>(file.goto_next());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->definition.description, std::string(254, 'd'));
  // An abbreviation that reads back whole shows that the shortened description did not shift what
  // is read with it.
  EXPECT_EQ(record->definition.abbreviation, "ab");
}

TEST(Database_file, MarkerDumpNamesItsComponents) {
  // A marker can be dumped without belonging to a file, so the test needs no path.
  Marker_record marker(0x42);
  std::ostringstream dump;
  marker.dump(dump, 2);
  EXPECT_NE(dump.str().find("components: [ standard, is_control ]"), std::string::npos) << dump.str();
}

TEST(Database_file, ListsDescriptionsAndComments) {
  Temp_path path("lists");
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), false);
    file.initialize();
    file.write_database_description("first");
    // Put between the two descriptions, so that listing them has to go on past a record of another
    // kind.
    file.write_general_comment("note");
    file.write_database_description("second");
  }
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  ORVEX::Text_list descriptions, comments;
  // The lists are asked for straight after opening, without initialize. The number returned and
  // the length of the list filled must agree.
  EXPECT_EQ(file.list_database_descriptions(descriptions), 2);
  EXPECT_EQ(file.list_general_comments(comments), 1);
  EXPECT_EQ(descriptions.count(), 2u);
}

TEST(Database_file, FactoryMapsCodesToRecordClasses) {
  // No file name is given, since only the mapping from codes to classes is used here.
  Database_file file(nullptr, ORVEX::binary_mode_read, false);
  // Codes without a record class give null and not a general record, so a caller has to check the
  // result.
  for (std::uint16_t code : {0x48, 0x5D, 0x61}) EXPECT_EQ(file.instanciate_record(code), nullptr) << code;
  // The record returned is a temporary that lives until the end of this statement, so its pointer
  // can be used here but not kept.
  EXPECT_NE(dynamic_cast<Vector_data_record *>(file.instanciate_record(0x10).get()), nullptr);
  for (std::uint16_t code : {0x00, 0x20, 0x30, 0x80}) {
    auto record = file.instanciate_record(code);
    EXPECT_NE(dynamic_cast<Binary_data_record_clad *>(record.get()), nullptr) << code;
    // Also rules out the vector class: without this check, a vector record that passes the cast
    // above would go unnoticed.
    EXPECT_EQ(dynamic_cast<Vector_data_record *>(record.get()), nullptr) << code;
  }
  EXPECT_NE(dynamic_cast<Marker_BOF_record *>(file.instanciate_record(0x40).get()), nullptr);
  EXPECT_NE(dynamic_cast<Geolocation_record *>(file.instanciate_record(0x5C).get()), nullptr);
}

TEST(Database_file, DeletesRecordsWhollyInsideTheYears) {
  Temp_path path("delete");
  const Data_record_creation_layout yearly(0x20, tmax, 0x0100, UT_year, 0, 0);
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), false);
    file.initialize();
    // The value from 1999001 runs into 2000 and the one from 2000001 into 2001. For the years 2000
    // to 2001 only the second lies wholly inside, so one record is deleted and the other stays,
    // though it reaches into 2000.
    for (double start : {1999001.0, 2000001.0}) {
      auto record = std::make_unique<Binary_data_record_clad>(yearly, start, false);
      ORVEX::Quality_clad quality(0);
      record->set_at(0, 1.0f, quality, false);  // one year value: spans into the next year
      file.append_record(std::move(record), false);
    }
    file.finish();
    EXPECT_EQ(file.delete_data_records_in_years(2000, 2001), 1u);
  }
  Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
  file.initialize();
  std::vector<std::uint16_t> codes;
  for (const auto &node : file.get_index()) codes.push_back(node->get_code());
  // The deleted record does not vanish from the index: an entry with code 0x5F stands in its
  // place, after the marker and the record that was kept.
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{0x40, 0x20, 0x5F}));
}

// Each test gets its own object and so its own path. Tests that run several cases on that path
// must remove the file between them.
class Database_file_geolocation : public ::testing::Test {
protected:
  Temp_path path{"geolocation"};
  // Makes a location whose presence is exactly the given bits. Position, elevation and name are
  // filled in whatever the bits say, so two locations can differ in their bits alone.
  static std::unique_ptr<Geolocation_record> location(std::uint32_t bits, const char *name = "Pullman") {
    Geolocation g;
    g.presence = bits;
    g.latitude = 46.75f;
    g.longitude = -117.25f;
    g.elevation = 766.0f;
    g.station_name = name;
    g.screening_height = 2.0f;
    if (bits & 0x40) g.comment = "note";
    // With this bit the height also differs from the 2.0 set above, so a candidate that has the
    // part brings a new value as well as a new bit.
    if (bits & 0x80) g.screening_height = 3.0f;
    return std::make_unique<Geolocation_record>(g);
  }
  // Stores a location with the bits, then offers the candidate; the codes of the records afterwards.
  std::vector<std::uint16_t> offer(std::uint32_t stored, std::unique_ptr<Geolocation_record> candidate,
                                   bool &replaced) {
    // A writer opened on an existing file goes on with its records, as the second block below
    // relies on, so an earlier case's locations would otherwise still be there.
    std::filesystem::remove(path.path);
    {
      zeb_test::Written_database writing(path.c_str());
      Database_file file(writing.access(), false);
      file.initialize();
      file.append_record(location(stored), true);
    }
    {
      zeb_test::Written_database writing(path.c_str());
      Database_file file(writing.access(), false);
      file.initialize();
      // Taken before the move, which leaves candidate empty. It is only compared afterwards and
      // never followed, since a candidate that was refused need not exist any more.
      Geolocation_record *candidate_raw = candidate.get();
      replaced = file.take_geolocation_record(std::move(candidate)) == candidate_raw;
    }
    Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    std::vector<std::uint16_t> codes;
    for (const auto &node : file.get_index()) codes.push_back(node->get_code());
    return codes;
  }
};

TEST_F(Database_file_geolocation, ReplacesOnlyByMoreOrDifferentParts) {
  struct Case {
    // The stored location is always named "Pullman"; name belongs to the candidate.
    std::uint32_t stored, candidate;
    const char *name;
    bool replaces;
  };
  // In order: the candidate adds 0x80 and replaces; it lacks the stored 0x40 and adds nothing, so
  // it is refused; it lacks 0x40 but brings 0x08 and replaces; it has the same parts but another
  // name and replaces; it is equal in everything and is refused.
  const std::vector<Case> cases = {
      {0x01 | 0x10, 0x01 | 0x10 | 0x80, "Pullman", true}, {0x01 | 0x10 | 0x40, 0x01 | 0x10, "Pullman", false},
      {0x01 | 0x40, 0x01 | 0x08, "Pullman", true},        {0x01 | 0x10, 0x01 | 0x10, "Moscow", true},
      {0x01 | 0x10, 0x01 | 0x10, "Pullman", false},  // the same location
  };
  for (const auto &c : cases) {
    bool replaced = false;
    const auto codes = offer(c.stored, location(c.candidate, c.name), replaced);
    EXPECT_EQ(replaced, c.replaces) << c.stored << " " << c.candidate;
    // After a replacement the old location's place holds 0x5F and the new location follows it. A
    // refused candidate leaves the file as it was, with no such entry.
    const auto expected =
        c.replaces ? std::vector<std::uint16_t>{0x40, 0x5F, 0x5C} : std::vector<std::uint16_t>{0x40, 0x5C};
    EXPECT_EQ(codes, expected) << c.stored << " " << c.candidate;
  }
}

// Elevations are compared only when the caller asks (an edited elevation).
TEST_F(Database_file_geolocation, AnotherElevationAloneReplacesOnlyWhenItCounts) {
  // The same candidate is offered twice, to a fresh file each time. It differs from the stored
  // location only in its elevation, 812.5 against 766, so the flag alone decides which one is read
  // back.
  for (const bool elevation_counts : {false, true}) {
    SCOPED_TRACE(elevation_counts);
    std::filesystem::remove(path.path);
    {
      zeb_test::Written_database writing(path.c_str());
      Database_file file(writing.access(), false);
      file.initialize();
      file.append_record(location(0x01 | 0x10), true);
    }
    {
      zeb_test::Written_database writing(path.c_str());
      Database_file file(writing.access(), false);
      file.initialize();
      auto candidate = location(0x01 | 0x10);
      candidate->geolocation.elevation = 812.5f;
      file.take_geolocation_record(std::move(candidate), elevation_counts);
    }
    Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    ASSERT_NE(file.get_geolocation_record(), nullptr);
    EXPECT_FLOAT_EQ(file.get_geolocation_record()->get_geolocation().elevation, elevation_counts ? 812.5f : 766.0f);
  }
}

// A stored position that is no place (a latitude beyond the poles) never
// stays, and a stored elevation of 0 (none given) is filled by a given one.
TEST_F(Database_file_geolocation, APositionThatIsNoPlaceOrAnElevationNotGivenGivesWay) {
  // The stored values take the place of those that location() sets. The candidate's latitude is
  // always 46.75, and the last three fields are what the file must hold in the end.
  struct Case {
    const char *what;
    std::uint32_t stored;
    float stored_latitude, stored_elevation;
    std::uint32_t candidate;
    float candidate_elevation;
    std::uint32_t presence;  // of the record afterwards
    float latitude, elevation;
  };
  // The second case keeps the stored comment: 0x51 offered 0x10 ends as 0x50, with only the
  // position gone. In the third the candidate brings a position of its own and is taken as it is,
  // so 0x51 ends as 0x11 without the comment. The last two show that an elevation of 0 gives way
  // to 766 but never overwrites it.
  const Case cases[] = {
      {"no place over one beyond the poles", 0x01 | 0x10, -99, -99, 0x10, 0, 0x10, 0, 0},
      {"no place over one beyond the poles with more parts", 0x01 | 0x10 | 0x40, -99, -99, 0x10, 0, 0x10 | 0x40, 0, 0},
      {"a place over one beyond the poles with more parts", 0x01 | 0x10 | 0x40, -99, -99, 0x01 | 0x10, 766, 0x01 | 0x10,
       46.75f, 766},
      {"an elevation over none", 0x01 | 0x10, 46.75f, 0, 0x01 | 0x10, 766, 0x01 | 0x10, 46.75f, 766},
      {"no elevation over one", 0x01 | 0x10, 46.75f, 766, 0x01 | 0x10, 0, 0x01 | 0x10, 46.75f, 766},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path.path);
    {
      zeb_test::Written_database writing(path.c_str());
      Database_file file(writing.access(), false);
      file.initialize();
      auto stored = location(c.stored);
      stored->geolocation.latitude = c.stored_latitude;
      stored->geolocation.elevation = c.stored_elevation;
      file.append_record(std::move(stored), true);
    }
    {
      zeb_test::Written_database writing(path.c_str());
      Database_file file(writing.access(), false);
      file.initialize();
      auto candidate = location(c.candidate);
      candidate->geolocation.elevation = c.candidate_elevation;
      // Leaves out the flag about elevations: an elevation that was not given is filled without
      // the caller asking for it.
      file.take_geolocation_record(std::move(candidate));
    }
    Database_file file(path.c_str(), ORVEX::binary_mode_read, false);
    file.initialize();
    ASSERT_NE(file.get_geolocation_record(), nullptr);
    const Geolocation &held = file.get_geolocation_record()->get_geolocation();
    EXPECT_EQ(held.presence, c.presence);
    // Without a position the latitude and elevation in the table are mere fillers, so there is
    // nothing more to compare in this case.
    if (!(c.presence & 0x01)) continue;
    EXPECT_FLOAT_EQ(held.latitude, c.latitude);
    EXPECT_FLOAT_EQ(held.elevation, c.elevation);
  }
}

TEST_F(Database_file_geolocation, FileWithoutLocationTakesTheCandidate) {
  zeb_test::Written_database writing(path.c_str());
  Database_file file(writing.access(), false);
  file.initialize();
  auto candidate = location(0x01);
  Geolocation_record *raw = candidate.get();
  EXPECT_EQ(file.take_geolocation_record(std::move(candidate)), raw);
  // The file holds the very object it was given, not a copy, so the pointer stays usable for as
  // long as the file keeps the record.
  EXPECT_EQ(file.get_geolocation_record(), raw);
}

// The location that replaces another is in the file at once: a reader that
// opens the file before the writer finishes finds it, never no location.
TEST_F(Database_file_geolocation, AReplacingLocationIsWrittenAtOnce) {
  {
    zeb_test::Written_database writing(path.c_str());
    Database_file file(writing.access(), false);
    file.initialize();
    file.append_record(location(0x01 | 0x10), true);
  }
  // This writer and its access stay open to the end of the test, so whatever the reader finds was
  // written before any finish or closing.
  zeb_test::Written_database writing(path.c_str());
  Database_file writer(writing.access(), false);
  writer.initialize();
  ASSERT_NE(writer.take_geolocation_record(location(0x01 | 0x10, "Moscow")), nullptr);
  // The file the writer writes (the working file: the one in place changes
  // only when the update is put in place).
  Database_file reader(writing.access().file_name().c_str(), ORVEX::binary_mode_read, false);
  reader.initialize();
  const Geolocation_record *found = reader.get_geolocation_record();
  ASSERT_NE(found, nullptr);
  // The earlier location was "Pullman", so this name shows that the reader found the replacement
  // and not the record it replaced.
  EXPECT_EQ(found->get_geolocation().station_name, "Moscow");
}

}  // namespace
