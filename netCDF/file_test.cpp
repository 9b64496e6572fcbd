// The classic reader and its grids against files that ncgen makes from CDL
// texts, checked against what python3-netcdf4 reads from the same files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "netCDF/file.h"
#include "netCDF/file_georeferenced.h"
#include "netCDF/testdata/calendar_cases.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/quality/quality.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// The macro is a bare string literal; the std::string around it makes the + a concatenation. This
// stands ahead of make_netcdf because it is that function's default CDL text.
const std::string fixture = std::string(TESTDATA_DIR) + "/grid.cdl";

// ncgen with the format flag ("-3" classic, "-6" 64-bit offsets ...).
std::string make_netcdf(const test_support::Temporary_folder &folder, const std::string &flag,
                        const std::string &cdl = fixture) {
  // The name depends on the flag alone, so files of several formats lie side by side, while a
  // second call with the same flag in one folder writes over the first file. A test that still
  // needs the earlier bytes must read them before that call.
  const std::string target = folder / ("grid" + flag + ".nc");
  const test_support::Program_output made = test_support::run_program({"ncgen", flag, "-o", target, cdl});
  // A gtest ASSERT cannot stand in a function that returns a value, so a failed run is only
  // recorded here. The path is returned all the same, and the caller finds the file unreadable.
  EXPECT_EQ(made.status, 0) << "ncgen " << flag << " (package netcdf-bin) failed on " << cdl;
  return target;
}

// The shape and the values python3-netcdf4 reads ("_" for masked ones, as NaN).
struct Reference {
  // Lengths of the dimensions, the slowest-varying first.
  std::vector<std::size_t> shape;
  // The values in one flat row, the last dimension running fastest.
  std::vector<double> values;
};

// The script prints the shape on one line, its numbers separated by blanks, and then one value a
// line. A run that fails with no output gives an empty shape and no values besides the recorded
// failure.
Reference read_reference(const std::string &file, const std::string &variable) {
  const test_support::Program_output read = test_support::run_program(
      {"/usr/bin/python3", "-B", std::string(TESTDATA_DIR) + "/read_reference.py", file, variable});
  EXPECT_EQ(read.status, 0) << "read_reference.py " << file << " " << variable << " (package python3-netcdf4)";
  Reference reference;
  std::istringstream lines(read.output);
  std::string line;
  // Takes the shape's line off the stream first, so that the loop over the rest meets nothing but
  // values.
  std::getline(lines, line);
  std::istringstream shape(line);
  // Extraction fails at the end of the line, which ends the loop; a line without numbers leaves
  // the shape empty.
  for (std::size_t n = 0; shape >> n;) reference.shape.push_back(n);
  while (std::getline(lines, line)) reference.values.push_back(line == "_" ? NAN : std::stod(line));
  return reference;
}

// gtest builds a new object of this class for each TEST_F, so every test gets a folder member of
// its own and file names may recur from one test to the next.
class NetCDFReader : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
};

// Each value of the grid is read twice, by get_value_at_index and by the Python library, and has
// to agree in being missing as well as in its number.
TEST_F(NetCDFReader, ClassicOffset64And64BitDataFilesGiveThePythonReadersValues) {
  for (const std::string flag : {"-3", "-6", "-5"}) {
    SCOPED_TRACE(flag);
    const std::string file = make_netcdf(folder, flag);
    netCDF::File_georeferenced grid(file, 1, 0x200, "air_temperature", "lat", "lon", false, std::cerr);
    ASSERT_TRUE(grid.is_readable()) << grid.get_error();
    // The flags -3, -6 and -5 make files whose fourth byte is 1, 2 and 5; the version is that
    // byte.
    EXPECT_EQ(grid.get_version(), flag == "-3" ? 1 : flag == "-6" ? 2 : 5);
    EXPECT_EQ(grid.get_record_count(), 3u);
    for (const std::string variable : {"air_temperature", "precipitation_amount"}) {
      // A File_georeferenced answers for the one data variable it was opened with, hence a new
      // object for each name.
      netCDF::File_georeferenced values(file, 1, 0x200, variable, "lat", "lon", false, std::cerr);
      const Reference reference = read_reference(file, variable);
      ASSERT_EQ(reference.shape, (std::vector<std::size_t>{3, 3, 4}));
      // Follows the flat order of the reference: n is t x 12 + i x 4 + j, so time 1, row 2, column
      // 3 is value 23. The loops must stay nested in this order.
      std::size_t n = 0;
      for (uint32_t t = 0; t < 3; ++t)
        for (std::size_t i = 0; i < 3; ++i)
          for (std::size_t j = 0; j < 4; ++j, ++n) {
            // Begins at 0 for each value, so that a 130 seen after the call was set by that call
            // and not by an earlier one.
            ORVEX::Quality_clad quality(0);
            const double value = values.get_value_at_index(i, j, t, 0x200, quality);
            if (std::isnan(reference.values[n])) {
              EXPECT_EQ(quality.get_code(), netCDF::quality_missing) << variable << " value " << n;
            } else {
              EXPECT_EQ(quality.get_code(), 0) << variable << " value " << n;
              // Scale and offset are held as floats, so an unpacked value may differ from the
              // reference in its last digits; hence a tolerance instead of equality.
              EXPECT_NEAR(value, reference.values[n], 1e-4) << variable << " value " << n;
            }
          }
    }
    // A variable without the record dimension, and one with 8-byte values.
    netCDF::File_georeferenced elevation(file, 1, 0x2000, "elevation", "lat", "lon", false, std::cerr);
    const Reference reference = read_reference(file, "elevation");
    for (std::size_t n = 0; n < reference.values.size(); ++n) {
      ORVEX::Quality_clad quality(0);
      // Four columns to a row: n = 6 is row 1, column 2. Time index 7 lies beyond the three
      // records, and must have no effect on a variable without a time dimension. A masked
      // reference value, being NaN, would fail this comparison, so the variable has to be free of
      // them.
      EXPECT_DOUBLE_EQ(elevation.get_value_at_index(n / 4, n % 4, 7, 0x2000, quality), reference.values[n]);
    }
  }
}

// A series along the slowest-varying dimension holds the values read one by
// one, for record and fixed dimensions, cut at the dimension's end.
TEST_F(NetCDFReader, SeriesHoldTheValuesReadOneByOne) {
  // Indices are handed to the accessor with the fastest-varying dimension first: longitude,
  // latitude, time. The slowest one is not taken from the list but given by the series' start and
  // count.
  netCDF::File file(make_netcdf(folder, "-6"), std::cerr);
  ASSERT_TRUE(file.is_readable());
  for (const std::string name : {"air_temperature", "precipitation_amount", "elevation"}) {
    const std::unique_ptr<netCDF::File::Accessor> values = file.provide_accessor(name);
    // The elevation has only latitude and longitude, so latitude is its slowest dimension, and the
    // series runs over rows instead of times.
    const bool over_time = name != "elevation";
    for (uint32_t j = 0; j < 4; ++j)
      for (uint32_t i = 0; i < (over_time ? 3u : 1u); ++i) {
        // Starts at index 1 and asks for ten values of a dimension that is 3 long: indices 1 and 2
        // are what is left, so two values come back.
        const std::vector<std::optional<double>> series =
            values->get_series({j, over_time ? i : 0u, 0, 0, 0, 0}, 1, 10);
        // Stops the test on another size, since the loop below indexes the series without asking
        // again.
        ASSERT_EQ(series.size(), 2u) << name;
        for (uint32_t t = 0; t < 2; ++t) {
          // The series began at index 1, so its element t belongs to index t + 1.
          const std::optional<double> one = over_time ? values->get_value(j, i, t + 1) : values->get_value(j, t + 1);
          EXPECT_EQ(series[t].has_value(), one.has_value()) << name << " " << i << " " << j << " " << t;
          // NaN equals nothing, itself included, so a NaN value is checked only for being present
          // in both.
          if (one && series[t] && !std::isnan(*one)) {
            EXPECT_EQ(*series[t], *one) << name << " " << t;
          }
        }
        // A start at the dimension's length, 3, is already past the last index, and gives no
        // values rather than missing ones.
        EXPECT_TRUE(values->get_series({j, i, 0, 0, 0, 0}, 3, 10).empty());
      }
  }
  // A name the file lacks still yields an accessor that can be called; its series is empty.
  EXPECT_TRUE(file.provide_accessor("none")->get_series({}, 0, 10).empty());
}

// A file cut short while it is open gives the values it still holds and
// leaves the others missing, read in series as one by one.
TEST_F(NetCDFReader, SeriesOfAFileCutShortWhileOpenLeaveTheLostValuesMissing) {
  // One accessor is kept across the cut. The whole series has to be read before the file shrinks,
  // as it is what the remaining values are compared with.
  const std::string name = make_netcdf(folder, "-3");
  netCDF::File file(name, std::cerr);
  ASSERT_TRUE(file.is_readable());
  const std::unique_ptr<netCDF::File::Accessor> values = file.provide_accessor("air_temperature");
  const std::vector<std::optional<double>> whole = values->get_series({1, 2, 0, 0, 0, 0}, 0, 10);
  ASSERT_EQ(whole.size(), 3u);
  // Were the last value missing from the start, its absence after the cut would show nothing.
  ASSERT_TRUE(whole[2].has_value());
  // Cut within the last record.
  const netCDF::File::Indexer indexer(file, *values->get_variable());
  // offset_of gives the byte where the value of longitude 1, latitude 2, time 2 begins. Adding 1
  // leaves only the first byte of that packed value, so the read fails within a value, not neatly
  // between two. The records of times 0 and 1 lie before it and stay whole.
  fs::resize_file(name, *indexer.offset_of({1, 2, 2, 0, 0, 0}) + 1);
  const std::vector<std::optional<double>> cut = values->get_series({1, 2, 0, 0, 0, 0}, 0, 10);
  // The length still follows the header's record count; the lost value is an empty element and
  // does not shorten the series.
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0], whole[0]);
  EXPECT_EQ(cut[1], whole[1]);
  EXPECT_FALSE(cut[2].has_value());
  EXPECT_FALSE(values->get_value(1, 2, 2).has_value());
}

TEST_F(NetCDFReader, HeaderListsAttributesOfEveryTypeAndTheCoordinates) {
  netCDF::File file(make_netcdf(folder, "-3"), std::cerr);
  ASSERT_TRUE(file.is_readable());
  ASSERT_EQ(file.get_dimensions().size(), 3u);
  // The header gives the unlimited dimension the length 0; how many records there are is kept
  // apart, in the record count.
  EXPECT_EQ(file.get_dimensions()[0].length, 0u);
  EXPECT_TRUE(file.is_record_variable(*file.find_variable("time")));
  EXPECT_TRUE(file.is_record_variable(*file.find_variable("precipitation_amount")));
  EXPECT_FALSE(file.is_record_variable(*file.find_variable("lat")));
  ASSERT_EQ(file.get_attributes().size(), 3u);
  EXPECT_EQ(file.get_attributes()[0].text, "test grid");
  // Numeric attributes of whatever type are held as doubles, so integers and fractions are
  // compared alike.
  EXPECT_EQ(file.get_attributes()[1].values, (std::vector<double>{3, 4, 5}));
  EXPECT_EQ(file.get_attributes()[2].values, (std::vector<double>{0.5, 1.5}));
  const netCDF::File::Variable *flags = file.find_variable("flags");
  // Must stop the test on null, as the pointer is followed below.
  ASSERT_NE(flags, nullptr);
  // A byte is signed, as ncdump prints it.
  EXPECT_EQ(flags->find_attribute("codes")->values, (std::vector<double>{1, -1, 127}));
  EXPECT_EQ(file.find_variable("counts")->find_attribute("range")->values, (std::vector<double>{1, 2}));
  auto bytes = file.provide_accessor("flags");
  // The signed reading holds for data as for attributes: a byte with all bits set is -1, not 255.
  EXPECT_EQ(bytes->get_float64(1), -1.0);
  auto counts = file.provide_accessor("counts");
  // The largest 32-bit integer; a detour through a float would round it to 2147483648.
  EXPECT_EQ(counts->get_int32(3), 2147483647);
  // An index beyond the dimension, or beyond the records, is missing.
  EXPECT_FALSE(counts->get_value(4).has_value());
  // Three records have the indices 0 to 2, so 3 is the first one beyond them.
  EXPECT_FALSE(file.provide_accessor("time")->get_value(3).has_value());
  EXPECT_FALSE(file.provide_accessor("no_such")->get_value(0).has_value());
  // get_float64 turns a missing value into 0. Only get_value can tell that from a stored 0.
  EXPECT_EQ(file.provide_accessor("no_such")->get_float64(0), 0.0);
  EXPECT_EQ(file.find_dimension("depth"), nullptr);
}

// The header is parsed and then written again, and has to match byte for byte; a field dropped or
// padded otherwise on the way would show.
TEST_F(NetCDFReader, HeaderWrittenBackIsTheFilesOwn) {
  for (const std::string flag : {"-3", "-6", "-5"}) {
    const std::string name = make_netcdf(folder, flag);
    netCDF::File file(name, std::cerr);
    ASSERT_TRUE(file.is_readable());
    std::ostringstream header;
    // The returned count decides how much of the file is compared, so a count that does not match
    // the bytes really written fails too.
    const uint64_t written = file.write_header(header);
    std::ifstream in(name, std::ios::binary);
    std::string original(written, '\0');
    in.read(original.data(), static_cast<std::streamsize>(written));
    EXPECT_EQ(header.str(), original) << flag;
    // A file of no header at all writes the empty header.
    netCDF::File empty(folder / "absent.nc", std::cerr);
    std::ostringstream nothing;
    // The magic with its version takes 4 bytes, the record count 4, and each of the three absent
    // lists (dimensions, attributes, variables) 8 for its tag and count: 4 + 4 + 3 x 8 = 32.
    EXPECT_EQ(empty.write_header(nothing), 32u);
    EXPECT_EQ(nothing.str().substr(0, 4), std::string("CDF\x01", 4));
  }
}

// Paths of files to refuse gather in one list, and the loop at the end puts all of them through
// the same checks. Every damaged copy starts from the bytes of one good classic file.
TEST_F(NetCDFReader, OtherFormatsAndDamagedHeadersAreRefusedWithoutValues) {
  std::vector<std::string> refused;
  // netCDF-4 files, of either data model.
  for (const std::string flag : {"-4", "-7"}) refused.push_back(make_netcdf(folder, flag));
  // Has to run while the list holds only the two netCDF-4 files; the damaged ones added below are
  // no such files.
  for (const std::string &file : refused) EXPECT_TRUE(netCDF::is_netCDF4_file(file)) << file;
  const std::string good = make_netcdf(folder, "-3");
  std::ifstream in(good, std::ios::binary);
  // Read in full at this point, because the "-3" file with fixed dimensions made further down is
  // written to the same path.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Writes the content under the name and puts its path on the list of files to refuse.
  auto damaged = [&](const std::string &name, std::string content) { refused.push_back(folder.write(name, content)); };
  damaged("empty.nc", "");
  damaged("text.nc", "<html>not found</html>");
  damaged("cut.nc", bytes.substr(0, 100));
  std::string version = bytes;
  // Version 5 has 8-byte counts and lengths where this header has 4-byte ones, so the fields no
  // longer fall where the reader looks for them.
  version[3] = 5;
  damaged("version5.nc", version);
  // The dimension count (bytes 12 to 15) far beyond the file.
  std::string count = bytes;
  // Numbers are big-endian, so this is the highest byte: the count 3 becomes 0x7f000003, or
  // 2130706435 dimensions.
  count[12] = 0x7f;
  damaged("count.nc", count);
  // The first dimension's name length (bytes 16 to 19) beyond the file.
  std::string name = bytes;
  // Again the highest byte, which makes the length at least 268435456.
  name[16] = 0x10;
  damaged("name.nc", name);
  // A variable naming dimension 200 of 3: the first variable's dimension id.
  std::string id = bytes;
  // The pattern is a name length of 4, the name, and a dimension count of 1. The explicit 12 is
  // needed because the literal begins with a zero byte, at which a plain conversion would end. The
  // search starts at byte 40 to pass over the beginning of the dimension list.
  const std::size_t time_variable = bytes.find(std::string("\0\0\0\x04time\0\0\0\x01", 12), 40);
  ASSERT_NE(time_variable, std::string::npos);
  // The 4-byte dimension id follows the 12 bytes of the pattern, at 12 to 15; the last of them is
  // the lowest, so the id becomes 200.
  id[time_variable + 15] = static_cast<char>(200);
  damaged("dimension_id.nc", id);
  // Data parts cut short: of the records of the unlimited dimension, and of
  // a file whose dimensions are all fixed.
  std::string cdl;
  {
    std::ifstream text(fixture);
    cdl.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
  }
  const std::string unlimited = "UNLIMITED ; // (3 currently)";
  // Without the text, replace would be given npos and throw.
  ASSERT_NE(cdl.find(unlimited), std::string::npos);
  cdl.replace(cdl.find(unlimited), unlimited.size(), "3 ;");
  std::ifstream fixed_in(make_netcdf(folder, "-3", folder.write("fixed.cdl", cdl)), std::ios::binary);
  const std::string fixed((std::istreambuf_iterator<char>(fixed_in)), std::istreambuf_iterator<char>());
  std::ifstream data64_in(make_netcdf(folder, "-5"), std::ios::binary);
  const std::string data64((std::istreambuf_iterator<char>(data64_in)), std::istreambuf_iterator<char>());
  // Only the last 4 bytes go, so each header remains whole and the refusal must come from
  // comparing the file's size with what the header promises.
  const std::vector<std::string> data_cut = {folder.write("records_cut.nc", bytes.substr(0, bytes.size() - 4)),
                                             folder.write("fixed_cut.nc", fixed.substr(0, fixed.size() - 4)),
                                             folder.write("data64_cut.nc", data64.substr(0, data64.size() - 4))};
  // By now this path holds the file with fixed dimensions, which is a classic one as well.
  EXPECT_FALSE(netCDF::is_netCDF4_file(good));
  refused.insert(refused.end(), data_cut.begin(), data_cut.end());
  // rfind from position 0 can match only at the very start, so this compares the beginning of the
  // message and leaves the rest open.
  for (const std::string &file : data_cut)
    EXPECT_EQ(netCDF::File(file, std::cerr).get_error().rfind("the data part is cut short", 0), 0u) << file;
  for (const std::string &file : refused) {
    SCOPED_TRACE(file);
    // The class at the far end of the hierarchy is used, so that a refusal by the base reader is
    // seen to carry through to the grid and the dates.
    netCDF::File_georeferenced_time_series series(file, 1, 0x200, "air_temperature", "lat", "lon", 1900001, 0x1900,
                                                  false, std::cerr);
    EXPECT_FALSE(series.is_readable());
    EXPECT_FALSE(series.get_error().empty());
    // Nothing half-read may remain, not even for the cut data parts, whose headers were legible.
    EXPECT_TRUE(series.get_variables().empty());
    ORVEX::Quality_clad quality(0);
    // A refused file can still be asked: it answers 0 with the missing code, whatever the position
    // and date.
    EXPECT_EQ(series.get_value_at(45.0f, 0.0f, ORVEX::Date_clad_32(2006001), 0x200, quality), 0.0);
    EXPECT_EQ(quality.get_code(), netCDF::quality_missing);
  }
}

TEST_F(NetCDFReader, MissingFileReadsNothing) {
  std::ostringstream errors;
  netCDF::File file(folder / "absent.nc", errors);
  // The message goes to the stream handed in, with the path directly after the colon and a newline
  // at its end.
  EXPECT_EQ(errors.str(), "File not found:" + (folder / "absent.nc") + "\n");
  EXPECT_FALSE(file.is_readable());
  EXPECT_EQ(file.provide_accessor("lat")->get_float64(0), 0.0);
}

TEST(File_georeferenced, NearestIndexTakesTheLowerIndexOnTiesAndTheEdgeOutside) {
  // Rows descend from north to south, so the search may not rely on rising values.
  const std::vector<float> rows{45.5f, 45.0f, 44.5f};
  // 45.25 is exactly 0.25 from both 45.5 and 45.0, and all three are exact as floats, so this is a
  // true tie.
  EXPECT_EQ(netCDF::File_georeferenced::find_nearest_index(rows, 45.25f), 0u);
  EXPECT_EQ(netCDF::File_georeferenced::find_nearest_index(rows, 44.6f), 2u);
  EXPECT_EQ(netCDF::File_georeferenced::find_nearest_index(rows, 80.0f), 0u);
  EXPECT_EQ(netCDF::File_georeferenced::find_nearest_index(rows, -80.0f), 2u);
  EXPECT_EQ(netCDF::File_georeferenced::find_nearest_index({}, 3.0f), 0u);
}

TEST_F(NetCDFReader, TimeSeriesByPositionAndNoleapDate) {
  const std::string file = make_netcdf(folder, "-3");
  netCDF::File_georeferenced_time_series series(file, 1, 0x200, "air_temperature", "lat", "lon", 1900001, 0x1900, false,
                                                std::cerr);
  // 0 to 360 degrees held as -180 to 180.
  EXPECT_EQ(series.longitudes, (std::vector<float>{0.0f, 120.25f, -120.25f, -0.5f}));
  EXPECT_EQ(series.calendar, ORVEX::Date_unconventional::calendar_365_day);
  // 38690 days of 365 after 1 January 1900: 1 January 2006.
  EXPECT_EQ(series.first_date.get_date32(), 2006001);
  EXPECT_EQ(series.last_date.get_date32(), 2006003);
  // One question and its answer; a missing value is expected as 0.0 with quality 130. Positions
  // lie off the cell centres on purpose: latitude 45.4 is 0.1 from row 45.5 and 0.4 from row 45.0,
  // so the first row answers.
  struct Case {
    float latitude, longitude;
    int32_t date;
    double value;
    int32_t quality;
  } cases[] = {
      {45.5f, 0.0f, 2006001, 285.49, 0},    // 1234 x 0.01 + 273.15
      {45.4f, -0.4f, 2006001, 268.15, 0},   // -500 packed, the cell 359.5 held as -0.5
      {45.5f, -120.0f, 2006001, 0.0, 130},  // the _FillValue
      {44.5f, 0.1f, 2006002, 293.23, 0},   {45.0f, 120.0f, 2006003, 275.15, 0},
      {45.0f, 120.0f, 2006004, 0.0, 130},   // after the last date
      {45.0f, 120.0f, 1976001, 273.17, 0},  // 30 years before the first date: read in 2006
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.date);
    ORVEX::Quality_clad quality(0);
    EXPECT_NEAR(series.get_value_at(c.latitude, c.longitude, ORVEX::Date_clad_32(c.date), 0x200, quality), c.value,
                1e-3);
    EXPECT_EQ(quality.get_code(), c.quality);
  }
  // Converted to degrees Celsius when asked so.
  ORVEX::Quality_clad quality(0);
  // The same cell and day gave 285.49 above; less 273.15 that is 12.34.
  EXPECT_NEAR(series.get_value_at(45.5f, 0.0f, ORVEX::Date_clad_32(2006001), 0x100, quality), 12.34, 1e-3);
}

TEST(File_georeferenced_time_series, DayNumbersOfTheCalendars) {
  using Series = netCDF::File_georeferenced_time_series;
  // noleap: 1 January 2008 is 730 days after 1 January 2006.
  EXPECT_EQ(Series::day_number(2008, 1, 1, 3) - Series::day_number(2006, 1, 1, 3), 730);
  // 2008 is a leap year in this calendar, so 29 February lies between the two dates.
  EXPECT_EQ(Series::day_number(2008, 3, 1, 2) - Series::day_number(2008, 2, 28, 2), 2);
  // Twelve months of 30 days, even for 2000, which has 366 days in the Gregorian calendar.
  EXPECT_EQ(Series::day_number(2001, 1, 1, 5) - Series::day_number(2000, 1, 1, 5), 360);
  EXPECT_EQ(Series::day_number(2001, 1, 1, 4) - Series::day_number(2000, 1, 1, 4), 366);
  // 1900 is a leap year in this calendar, though not in the Gregorian one.
  EXPECT_EQ(Series::day_number(1901, 1, 1, 6) - Series::day_number(1900, 1, 1, 6), 366);
  // There and back for every calendar code from 0 to 6: the date made from a day number must lead
  // to the same number again.
  for (int32_t calendar = 0; calendar <= 6; ++calendar)
    for (int64_t n : {int64_t{700000}, int64_t{737425}, int64_t{693961}}) {
      int32_t y = 0, m = 0, d = 0;
      Series::date_of_day_number(n, calendar, y, m, d);
      EXPECT_EQ(Series::day_number(y, m, d, calendar), n) << "calendar " << calendar;
    }
}

// Each step on the Gregorian date that cftime gives its time value in the
// file's calendar; a Gregorian day the calendar lacks is missing, and a
// model day the Gregorian calendar lacks is never asked for.
TEST_F(NetCDFReader, EachDayOfACalendarIsOnTheDateItsTimeGives) {
  // The step times are bare numbers, and this is the text they are dated by below; another origin
  // would shift every date.
  const std::string units = "days since 1900-01-01 00:00:00";
  for (const netCDF_test::Calendar_case &c : netCDF_test::calendar_cases()) {
    SCOPED_TRACE(testing::Message() << "calendar \"" << c.calendar << "\" from " << c.first);
    const std::string file = folder / "grid.nc";
    const std::vector<netCDF_test::Step> steps =
        netCDF_test::write_calendar_grids(std::string(TESTDATA_DIR) + "/calendar_grid.py", "NETCDF3_CLASSIC", c, 5,
                                          "lat", "lon", {{file, "Tmax", "K", 300}});
    ASSERT_EQ(steps.size(), 5u);
    netCDF::File_georeferenced_time_series series(file, 1, 0x200, "Tmax", "lat", "lon", 1900001, 0x1900, false,
                                                  std::cerr);
    // What each day of the year should hold, NaN for a day without a value. Indexed by the last
    // three digits of YYYYDDD, so 400 places are more than enough.
    std::vector<double> by_date(400, NAN);
    for (std::size_t n = 0; n < steps.size(); ++n) {
      const std::optional<int32_t> date =
          netCDF::File_georeferenced_time_series::gregorian_date_of(steps[n].time, units, c.calendar);
      // A step whose model day has no Gregorian date carries the date 0, which stands for "none"
      // here.
      EXPECT_EQ(date.value_or(0), steps[n].date) << "step " << n;
      // Step n holds 300 + n, so a value also tells which step was read. Steps without a date are
      // left out, or they would all land on index 0.
      if (steps[n].date) by_date[steps[n].date % 1000] = 300.0 + static_cast<double>(n);
    }
    // The first four characters are the year: "2004-02-27" gives 2004000, to which the day of the
    // year is added.
    const int32_t year = std::stoi(std::string(c.first).substr(0, 4)) * 1000;
    // Day 57 is 26 February and day 63 is 3 or 4 March, so the range spans the end of February,
    // where the calendars part.
    for (int32_t day = 57; day <= 63; ++day) {
      SCOPED_TRACE(year + day);
      ORVEX::Quality_clad quality(0);
      const double value = series.get_value_at(-15.4f, -47.6f, ORVEX::Date_clad_32(year + day), 0x200, quality);
      if (std::isnan(by_date[day])) {
        EXPECT_EQ(quality.get_code(), netCDF::quality_missing);
      } else {
        EXPECT_EQ(quality.get_code(), 0);
        EXPECT_NEAR(value, by_date[day], 1e-4);
      }
    }
  }
  // Units the reader does not take, and a calendar it does not take, date nothing.
  EXPECT_FALSE(netCDF::File_georeferenced_time_series::gregorian_date_of(5, "months since 2000-01-01", ""));
  EXPECT_FALSE(netCDF::File_georeferenced_time_series::gregorian_date_of(5, units, "lunar"));
}

// Time units as CF reads them: the unit, the origin's date and time of day.
TEST(Time_units, ReadsTheUnitTheOriginAndItsTimeOfDay) {
  // In the rows not to be read the numbers are mere fillers and are never compared. For the others
  // the origin's seconds are its time of day: 06:30 is 6 x 3600 + 30 x 60 = 23400.
  struct Case {
    const char *text;
    bool read;
    int64_t seconds_per_unit;
    int32_t year, month, day;
    double origin_seconds;
  } cases[] = {
      {"days since 1900-01-01 00:00:00", true, 86400, 1900, 1, 1, 0},
      {"days since 1900-1-1", true, 86400, 1900, 1, 1, 0},
      {"day since 2000-02-29", true, 86400, 2000, 2, 29, 0},
      {"hours since 1900-01-01 12:00:00", true, 3600, 1900, 1, 1, 43200},
      {"hours since 1800-01-01 06:30", true, 3600, 1800, 1, 1, 23400},
      {"hour since 1900-01-01 00:00:00.0 -6:00", true, 3600, 1900, 1, 1, 0},
      {"minutes since 1970-01-01", true, 60, 1970, 1, 1, 0},
      {"seconds since 1970-01-01T00:00:30Z", true, 1, 1970, 1, 1, 30},
      {"s since 1970-01-01 00:00:00 UTC", true, 1, 1970, 1, 1, 0},
      {"months since 1900-01-01", false, 0, 0, 0, 0, 0},
      {"days after 1900-01-01", false, 0, 0, 0, 0, 0},
      {"days since 1900-13-01", false, 0, 0, 0, 0, 0},
      {"days since 1900-01-01 25:00:00", false, 0, 0, 0, 0, 0},
      {"days since 1900-01-01 and more", false, 0, 0, 0, 0, 0},
      {"days since", false, 0, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<netCDF::Time_units> units = netCDF::Time_units::of(c.text);
    ASSERT_EQ(units.has_value(), c.read);
    // Reached without units only where none were expected, as the assertion above has ended the
    // test otherwise.
    if (!units) continue;
    EXPECT_EQ(units->seconds_per_unit, c.seconds_per_unit);
    EXPECT_EQ(units->year, c.year);
    EXPECT_EQ(units->month, c.month);
    EXPECT_EQ(units->day, c.day);
    EXPECT_DOUBLE_EQ(units->origin_seconds, c.origin_seconds);
  }
  // A day goes from its midnight to the next; the bound is on days.
  const netCDF::Time_units noon = *netCDF::Time_units::of("hours since 1900-01-01 12:00:00");
  // 11.5 hours after noon is 23:30 of the origin's own day; at 12 hours the next midnight is
  // reached, and that already belongs to day 1.
  EXPECT_EQ(noon.day_of(11.5), 0);
  EXPECT_EQ(noon.day_of(12), 1);
  // 12.5 hours before noon is 23:30 of the day before. The division has to round down: -1800 /
  // 86400 cut towards zero would give day 0.
  EXPECT_EQ(noon.day_of(-12.5), -1);
  const netCDF::Time_units seconds = *netCDF::Time_units::of("seconds since 1900-01-01");
  // 3456000000 seconds, more than a signed 32-bit integer holds, yet an ordinary day number.
  EXPECT_EQ(seconds.day_of(86400.0 * 40000), 40000);
  EXPECT_EQ(seconds.day_of(86400.0 * 2e8), std::nullopt);
  EXPECT_EQ(seconds.day_of(NAN), std::nullopt);
}

// A grid whose axis is in days, hours, minutes or seconds, whole and
// lacking a day: each value on the day its time gives (as cftime dates
// it), the lacking day missing; units the reader does not take are named
// and date nothing.
TEST_F(NetCDFReader, EachValueIsOnTheDayItsTimeGivesInAnyUnit) {
  for (const netCDF_test::Time_axis &axis : netCDF_test::time_axis_cases()) {
    SCOPED_TRACE(testing::Message() << axis.units << ", lacking " << axis.lacking);
    const std::string file = folder / "grid.nc";
    const std::vector<netCDF_test::Step> steps =
        netCDF_test::write_calendar_grids(std::string(TESTDATA_DIR) + "/calendar_grid.py", "NETCDF3_CLASSIC",
                                          {"", "2004-02-27"}, 5, "lat", "lon", {{file, "Tmax", "K", 300}}, axis);
    ASSERT_EQ(steps.size(), 5u);
    netCDF::File_georeferenced_time_series series(file, 1, 0x200, "Tmax", "lat", "lon", 1900001, 0x1900, false,
                                                  std::cerr);
    EXPECT_EQ(series.unread_time_units, "");
    EXPECT_EQ(series.first_date.get_date32(), steps.front().date);
    EXPECT_EQ(series.last_date.get_date32(), steps.back().date);
    // One day before the first step, 27 February being day 58, to beyond the last, so both ends of
    // the axis are tested along with the gap.
    for (int32_t date = 2004057; date <= 2004065; ++date) {
      SCOPED_TRACE(date);
      // Stays empty for the lacking day and for days outside the axis, which then have to be
      // missing.
      std::optional<double> wanted;
      for (std::size_t n = 0; n < steps.size(); ++n)
        if (steps[n].date == date) wanted = 300.0 + static_cast<double>(n);
      ORVEX::Quality_clad quality(0);
      const double value = series.get_value_at(-15.4f, -47.6f, ORVEX::Date_clad_32(date), 0x200, quality);
      if (!wanted) {
        EXPECT_EQ(quality.get_code(), netCDF::quality_missing);
        continue;
      }
      EXPECT_EQ(quality.get_code(), 0);
      EXPECT_NEAR(value, *wanted, 1e-4);
    }
  }
  const std::string file = folder / "months.nc";
  netCDF_test::write_calendar_grids(std::string(TESTDATA_DIR) + "/calendar_grid.py", "NETCDF3_CLASSIC",
                                    {"", "2004-02-27"}, 5, "lat", "lon", {{file, "Tmax", "K", 300}}, {nullptr},
                                    "fortnights since 1900-01-01");
  netCDF::File_georeferenced_time_series series(file, 1, 0x200, "Tmax", "lat", "lon", 1900001, 0x1900, false,
                                                std::cerr);
  // The text is kept word for word, so that a caller can name the units that were not understood.
  EXPECT_EQ(series.unread_time_units, "fortnights since 1900-01-01");
  // The first date is the time_origin passed to the constructor, the second the first day written.
  // Neither may answer: the passed origin serves files without units, not files whose units cannot
  // be read.
  for (int32_t date : {1900001, 2004058}) {
    ORVEX::Quality_clad quality(0);
    series.get_value_at(-15.4f, -47.6f, ORVEX::Date_clad_32(date), 0x200, quality);
    EXPECT_EQ(quality.get_code(), netCDF::quality_missing) << date;
  }
}

}  // namespace
