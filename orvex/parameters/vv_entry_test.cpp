#include "orvex/parameters/vv_entry.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdint>
#include <sstream>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/chronometry/date_clad_32.h"
#include "orvex/chronometry/date_format.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "orvex/chronometry/time_format.h"
#include "orvex/parameters/testdata/sample_records.h"
#include "orvex/units/units_clad.h"
#include "orvex/validate/parameter_number.h"

namespace ORVEX {
namespace {

std::string line_of(const VV_abstract_entry &entry) {
  std::string line;
  entry.label_string(line);
  return line;
}

std::string value_of(const VV_abstract_entry &entry) {
  std::string value;
  entry.append_to_string(value);
  return value;
}

TEST(VV_int16_entry, ReadsLikeAtolAndWritesDecimal) {
  int16_t variable = 0;
  VV_int16_entry entry("n", variable);
  struct Case {
    const char *text;
    int16_t expected;
  };
  for (const Case &c : {Case{"  -12abc", -12}, Case{"+7", 7}, Case{"abc", 0}, Case{"", 0}, Case{"70000", 4464}}) {
    entry.set_str(c.text);
    EXPECT_EQ(variable, c.expected) << c.text;
  }
  variable = -12;
  EXPECT_EQ(line_of(entry), "n=-12");
  EXPECT_EQ(entry.get_type(), VV_type::int16);
  EXPECT_EQ(entry.get_max_strlen(), 6);
}

// The text of the file being replaced ("100.00000000", written by a float
// entry of another program) is written while the integer still holds the
// value that text denotes and reads as; a text of another value ("100.7"
// reads as 100, "1e2" as 1) or no number is not.
TEST(VV_int16_entry, WritesTheTextOfTheFileItReplacesWhileTheValueIsUnchanged) {
  int16_t variable = 100;
  VV_int16_entry entry("n", variable);
  entry.keep_text_as_written("100.00000000 degree days");
  EXPECT_EQ(line_of(entry), "n=100.00000000");
  variable = 120;  // changed since: its own text
  EXPECT_EQ(line_of(entry), "n=120");
  variable = 100;  // back to what the text gives
  EXPECT_EQ(line_of(entry), "n=100.00000000");
  struct Case {
    int16_t value;
    const char *text;
    const char *written;
  };
  for (const Case &c : {Case{7, "+7", "+7"}, Case{7, "007", "007"}, Case{100, "100.7", "100"}, Case{100, "1e2", "100"},
                        Case{0, "abc", "0"}, Case{0, "", "0"}, Case{4464, "70000", "4464"}}) {
    int16_t value = c.value;
    VV_int16_entry fresh("n", value);
    fresh.keep_text_as_written(c.text);
    EXPECT_EQ(value_of(fresh), c.written) << c.text;
  }
}

// The unsigned entries keep a decimal text of the file being replaced by
// the same rule; a text in another radix, or one their radix reads as
// another value, is written in their own notation.
TEST(VV_nat16_entry, WritesTheDecimalTextOfTheFileItReplacesWhileTheValueIsUnchanged) {
  struct Case {
    uint8_t radix;
    uint16_t value;
    const char *text;
    const char *written;
  };
  for (const Case &c :
       {Case{10, 100, "100.00000000 days", "100.00000000"}, Case{10, 7, "007", "007"}, Case{10, 7, "+7", "+7"},
        Case{10, 100, "100.7", "100"}, Case{10, 100, "1e2", "100"}, Case{0, 42, "42.0", "42.0"},
        Case{16, 31, "1f", "1F"}, Case{16, 16, "10", "10"}, Case{16, 10, "10", "A"}, Case{10, 0, "abc", "0"}}) {
    uint16_t value = c.value;
    VV_nat16_entry entry("n", value, c.radix);
    entry.keep_text_as_written(c.text);
    EXPECT_EQ(value_of(entry), c.written) << c.text << " in radix " << int(c.radix);
  }
  uint16_t variable = 100;
  VV_nat16_entry entry("n", variable, 10);
  entry.keep_text_as_written("100.00000000");
  variable = 120;  // changed since: its own text
  EXPECT_EQ(line_of(entry), "n=120");
}

TEST(VV_nat8_entry, ReadsAndWritesInItsRadix) {
  uint8_t variable = 255;
  VV_nat8_entry hex("h", variable, 16);
  EXPECT_EQ(value_of(hex), "FF");
  hex.set_str("1F");
  EXPECT_EQ(variable, 31);

  variable = 5;
  VV_nat8_entry binary("b", variable, 2);
  EXPECT_EQ(value_of(binary), "101");

  VV_nat8_entry chosen("c", variable, 0);
  struct Case {
    const char *text;
    uint8_t expected;
  };
  for (const Case &c : {Case{"0x1F", 31}, Case{"0b101", 5}, Case{"0o17", 15}, Case{"42", 42}}) {
    chosen.set_str(c.text);
    EXPECT_EQ(variable, c.expected) << c.text;
  }
  EXPECT_EQ(value_of(chosen), "42");  // radix 0 writes decimal, no prefix
}

TEST(VV_float32_entry, WritesEightDecimalsAndRecordsWhetherTheTextIsANumber) {
  float single = 0.1f;
  VV_float32_entry entry("PT_constant", single);
  EXPECT_EQ(value_of(entry), "0.10000000");
  single = 1.25f;
  EXPECT_EQ(line_of(entry), "PT_constant=1.25000000");

  int32_t status = 0;
  entry.bind_to_validation_status(status);
  entry.set_str("n/a");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(single, 0.0f);
  entry.set_str("3.5");
  EXPECT_EQ(status, 12);
  EXPECT_EQ(single, 3.5f);
  // Words are no numbers, in any case and with either sign.
  for (const char *word : {"nan", "inf", "-Infinity", "+NaN", "INF"}) {
    single = 7.0f;
    entry.set_str(word);
    EXPECT_EQ(status, 1) << word;
    EXPECT_EQ(single, 0.0f) << word;
  }
  // A number beyond the type's range keeps its rule, and writes back as one.
  entry.set_str("1e999");
  EXPECT_TRUE(std::isinf(single) && single > 0);
  EXPECT_EQ(value_of(entry), "1e999");
}

// The text of the file being replaced ("1.50", "2.0", as a person or another
// program wrote it) is written while the variable still holds the value that
// text reads as; a text of another value or no number is not, and a caption
// after the number (the older syntax's) is left out.
TEST(VV_float32_entry, WritesTheTextOfTheFileItReplacesWhileTheValueIsUnchanged) {
  struct Case {
    double value;
    const char *text;
    const char *written32, *written64;
  };
  for (const Case &c :
       {Case{1.5, "1.50", "1.50", "1.50"}, Case{2.0, "2.0", "2.0", "2.0"}, Case{0.3, "0.300", "0.300", "0.300"},
        Case{0.25, "0.250 Albedo", "0.250", "0.250"}, Case{0.25, "0.26", "0.25000000", "0.2500000000"},
        Case{0.25, "abc", "0.25000000", "0.2500000000"}, Case{0.25, "", "0.25000000", "0.2500000000"}}) {
    float single = static_cast<float>(c.value);
    VV_float32_entry entry32("x", single);
    entry32.keep_text_as_written(c.text);
    EXPECT_EQ(value_of(entry32), c.written32) << c.text;
    double full = c.value;
    VV_float64_entry entry64("x", full);
    entry64.keep_text_as_written(c.text);
    EXPECT_EQ(value_of(entry64), c.written64) << c.text;
  }
  float variable = 1.5f;
  VV_float32_entry entry("x", variable);
  entry.keep_text_as_written("1.50");
  variable = 1.75f;  // changed since: its own text
  EXPECT_EQ(line_of(entry), "x=1.75000000");
  variable = 1.5f;  // back to what the text gives
  EXPECT_EQ(line_of(entry), "x=1.50");
}

TEST(VV_float64_entry, WritesTenDecimalsOfTheFullDouble) {
  double value = 0.1;
  VV_float64_entry entry("x", value);
  EXPECT_EQ(value_of(entry), "0.1000000000");
  value = -12345.678901234;
  EXPECT_EQ(value_of(entry), "-12345.6789012340");
}

TEST(VV_float32_entry, WritesWithANumberFormatRightAligned) {
  struct Format : Number_format_source {
    uint16_t get_field_width() const override { return 8; }
    uint8_t get_decimals() const override { return 2; }
  } format;
  float value = 3.14159f;
  VV_float32_entry entry("x", value);
  entry.set_number_format(&format);
  EXPECT_EQ(value_of(entry), "    3.14");

  int32_t integer = -7;
  VV_int32_entry integer_entry("i", integer);
  integer_entry.set_number_format(&format);
  EXPECT_EQ(value_of(integer_entry), "      -7");
}

TEST(VV_bool_entry, ReadsTheFirstCharacterOrTheNumber) {
  bool variable = false;
  VV_bool_entry entry("b", variable, VV_bool_entry::form_digit);
  struct Case {
    const char *text;
    bool expected;
  };
  for (const Case &c :
       {Case{"On", true}, Case{"off", false}, Case{"Off", false}, Case{"TRUE", true}, Case{"f", false}, Case{"2", true},
        Case{"0", false}, Case{"", false}, Case{"yes", false}, Case{"1 Verbose log", true}}) {
    variable = !c.expected;
    entry.set_str(c.text);
    EXPECT_EQ(variable, c.expected) << '"' << c.text << '"';
  }
}

TEST(VV_bool_entry, WritesTheTextOfItsForm) {
  struct Case {
    uint32_t form;
    const char *true_text;
    const char *false_text;
  };
  for (const Case &c :
       {Case{0, "1", "0"}, Case{1, "1", "0"}, Case{2, "t", "f"}, Case{3, "T", "F"}, Case{4, "true", "false"},
        Case{5, "True", "False"}, Case{6, "TRUE", "FALSE"}, Case{9, "1", "0"}}) {
    bool variable = true;
    VV_bool_entry entry("b", variable, static_cast<VV_bool_entry::Form>(c.form));
    EXPECT_EQ(value_of(entry), c.true_text) << c.form;
    variable = false;
    EXPECT_EQ(value_of(entry), c.false_text) << c.form;
  }
}

TEST(VV_base_entry, LineTextAddsCaptionAndHintAfterBlanks) {
  bool verbose = true;
  VV_bool_entry entry("verbose", verbose, VV_bool_entry::form_digit, "Verbose log");
  EXPECT_EQ(line_of(entry), "verbose=1 Verbose log");
  verbose = false;
  entry.set_str("1 Verbose log");
  EXPECT_TRUE(verbose);

  std::string text = "x";
  VV_string_entry both("s", text, 20, "Caption", "Hint");
  EXPECT_EQ(line_of(both), "s=x Caption Hint");
}

TEST(VV_string_entry, ReadsTheValueOnlyWhenItCarriesCaptions) {
  std::string text;
  VV_string_entry entry("description", text, 255, "Description", "Free text");
  entry.set_str("Clay loam Description Free text");
  EXPECT_EQ(text, "Clay loam");
  // A second round trip does not grow the value.
  std::string line = line_of(entry);
  entry.set_str(line.substr(line.find('=') + 1).c_str());
  EXPECT_EQ(text, "Clay loam");

  VV_string_entry plain("s", text, 10);
  plain.set_str("  kept as is  ");
  EXPECT_EQ(text, "  kept as is  ");
  EXPECT_EQ(plain.get_max_strlen(), 10);
}

TEST(VV_date_entry, ReadsADateCodeOrADateText) {
  Date_clad_32 date(0);
  VV_date_entry entry("sowing", date, 0);
  entry.set_str("2022192");
  EXPECT_EQ(date.get_date32(), 2022192);
  EXPECT_EQ(value_of(entry), "2022192");
  entry.set_str("2022-07-11");  // a minus after a digit: parsed as a date text
  EXPECT_EQ(date.get_date32(), 2022192);
  EXPECT_EQ(entry.get_type(), VV_type::date);
}

TEST(VV_units_entry, WritesAbbreviationsAndHexadecimalForUndescribedCodes) {
  struct Case {
    Units_code code;
    const char *text;
  };
  for (const Case &c : {Case{0, "-"}, Case{0xFFFF, "00FFFF"}, Case{0x2043, "mm"}, Case{0x0100, nullptr}}) {
    Units_clad units(c.code);
    VV_units_entry entry("units", units);
    const std::string written = value_of(entry);
    if (c.text) {
      EXPECT_EQ(written, c.text);
    }
    units.set(0xFFFFFFFF);
    entry.set_str(written.c_str());
    EXPECT_EQ(units.get(), c.code) << written;
  }
}

TEST(VV_enum_entry, ReadsAndWritesLabels) {
  test_records::Texture texture;
  VV_enum_entry entry("texture", texture, "Texture");
  EXPECT_EQ(entry.get_max_strlen(), 9);
  entry.set_str("clay_loam Texture");
  EXPECT_EQ(texture.value, 2);
  EXPECT_EQ(line_of(entry), "texture=clay_loam Texture");
}

// A label of another program's label set reads as the first value; the
// file's text is written again while the value is still the first.
TEST(VV_enum_entry, KeepsALabelItDoesNotKnowWhileTheValueIsUnchanged) {
  test_records::Texture texture;
  VV_enum_entry entry("texture", texture, "Texture");
  entry.set_str("silty_clay");
  ASSERT_EQ(texture.value, 0);
  EXPECT_EQ(value_of(entry), "sand");
  entry.keep_text_as_written("silty_clay Texture");
  EXPECT_EQ(value_of(entry), "silty_clay");
  texture.value = 2;
  EXPECT_EQ(value_of(entry), "clay_loam");
  // A label it knows is written as its own.
  texture.value = 1;
  entry.keep_text_as_written("loam");
  EXPECT_EQ(value_of(entry), "loam");
  texture.value = 0;
  EXPECT_EQ(value_of(entry), "sand");
}

// A label the file holds in other letter case is written so while it names
// the value; another value is written by its own label.
TEST(VV_enum_entry, KeepsTheLetterCaseOfTheFilesLabelWhileTheValueIsUnchanged) {
  test_records::Texture texture;
  VV_enum_entry entry("texture", texture, "Texture");
  entry.set_str("Clay_Loam");
  ASSERT_EQ(texture.value, 2);
  entry.keep_text_as_written("Clay_Loam");
  EXPECT_EQ(value_of(entry), "Clay_Loam");
  texture.value = 1;
  EXPECT_EQ(value_of(entry), "loam");
}

// A path is written with the one separator its text holds; a text with
// both is written with backslashes, never a mix.
TEST(VV_directory_entry_entry, WritesThePathWithTheSeparatorOfItsText) {
  const struct {
    const char *path, *written;
  } cases[] = {
      {"C:/Simulation/Database/soil.VD_soil", "C:/Simulation/Database/soil.VD_soil"},
      {"D:\\data\\x.txt", "D:\\data\\x.txt"},
      {"C:/Simulation\\soil.VD_soil", "C:\\Simulation\\soil.VD_soil"},
      {"soil.VD_soil", "soil.VD_soil"},
  };
  for (const auto &c : cases) {
    OS::Directory_entry_name_concrete path(c.path, OS::entry_type_file);
    VV_directory_entry_entry entry("soil", path, 255);
    EXPECT_EQ(value_of(entry), c.written) << c.path;
  }
}

// A name is written back with the separator its text holds, whether it came
// through the entry or was set on the path; the file's own text stays while
// it names the path.
TEST(VV_directory_entry_entry, WritesANameWithTheSeparatorItWasGiven) {
  OS::Directory_entry_name_concrete path;
  VV_directory_entry_entry entry("report_format", path, 255);
  entry.set_str("Formats/daily.fmt");
  EXPECT_EQ(value_of(entry), "Formats/daily.fmt");
  path.set_string("../../Formats/daily.fmt");
  EXPECT_EQ(value_of(entry), "../../Formats/daily.fmt");
  entry.keep_text_as_written("../..\\Formats/daily.fmt");
  EXPECT_EQ(value_of(entry), "../..\\Formats/daily.fmt");
  entry.set_str("..\\Formats\\weekly.fmt");
  EXPECT_EQ(value_of(entry), "..\\Formats\\weekly.fmt");
}

// A value that stands for none is saved only where a line of the file gave
// the key; any other value is saved.
TEST(VV_abstract_entry, AValueOfNoneIsWrittenOnlyWhereTheFileHeldTheKey) {
  int32_t date = 0;
  VV_int32_entry entry("start_date", date);
  entry.set_text_of_no_value("0");
  EXPECT_FALSE(entry.is_written());
  date = 2005001;
  EXPECT_TRUE(entry.is_written());
  date = 0;
  entry.set_encountered(true);
  EXPECT_TRUE(entry.is_written());
}

TEST(VV_parameter_entry, UsesTheParametersKeyTextAndDescription) {
  static const Parameter_properties_literal properties{"depth", "", "Depth", "Of the layer", "soil:depth", 0x2000, "m"};
  static const Parameter_range range{0.0f, 2.0f, 0.0f, 10.0f};
  float depth = 1.5f;
  Parameter_number parameter(depth, properties, range, float32_parameter_format);
  VV_parameter_entry entry(parameter);

  EXPECT_TRUE(entry.is_key_string("depth"));
  EXPECT_FALSE(entry.is_key_string("Depth"));
  EXPECT_EQ(line_of(entry), "depth=1.5000000 m");
  EXPECT_EQ(entry.get_type(), VV_type::float32);
  EXPECT_EQ(entry.get_max_strlen(), 10);
  entry.set_str("2.25 m");
  EXPECT_EQ(depth, 2.25f);

  std::ostringstream description;
  entry.write_description(description);
  EXPECT_EQ(description.str(),
            "[depth]\ncaption:en=Depth\nhint:en=Of the layer\ndefault=2.2500000\n"
            "units:stored=m\nontology=soil:depth\n");
}

// The text of the file being replaced ("1.50", or the older syntax's
// "0.63999999 caption") is written while the parameter still holds its value.
TEST(VV_parameter_entry, WritesTheTextOfTheFileItReplacesWhileTheValueIsUnchanged) {
  static const Parameter_properties_literal properties{"depth", "", "Depth", "Of the layer", "soil:depth", 0x2000, "m"};
  static const Parameter_range range{0.0f, 2.0f, 0.0f, 10.0f};
  float depth = 1.5f;
  Parameter_number parameter(depth, properties, range, float32_parameter_format);
  VV_parameter_entry entry(parameter);
  entry.keep_text_as_written("1.50");
  EXPECT_EQ(line_of(entry), "depth=1.50 m");
  EXPECT_EQ(value_of(entry), "1.50");
  depth = 0.64f;
  entry.keep_text_as_written("0.63999999 Depth of the layer");
  EXPECT_EQ(line_of(entry), "depth=0.63999999 m");
  depth = 0.7f;  // changed since: its own text
  EXPECT_EQ(line_of(entry), "depth=0.7000000 m");
  for (const char *text : {"0.71", "abc", ""}) {
    entry.keep_text_as_written(text);
    EXPECT_EQ(line_of(entry), "depth=0.7000000 m") << text;
  }
}

TEST(VV_base_entry, WritesADocumentationBlock) {
  float value = 2.0f;
  VV_float32_entry entry("slope", value, "", "Per day");
  std::ostringstream description;
  entry.write_description(description);
  EXPECT_EQ(description.str(), "[slope]\ncaption:en=\nhint:en=Per day\ndefault=2.00000000\n");
}

}  // namespace
}  // namespace ORVEX

namespace ORVEX {
namespace {

TEST(VV_datetime64_entry, ReadsNumbersAndTextsAndCompletesTwoDigitYears) {
  double value = 0.0;
  Date_time_cowl_64 date_time(value);
  VV_datetime64_entry entry("observed", date_time);
  EXPECT_EQ(entry.get_type(), VV_type::datetime64);
  EXPECT_TRUE(entry.set_str("95032.5208333"));
  EXPECT_NEAR(entry.get_datetime64(), 95032.5208333, 1e-9);
  // The year of two digits, day 32 at 12:30 with an offset of 1900.
  EXPECT_TRUE(entry.complete_two_digit_year(1900));
  EXPECT_NEAR(value, 1995032.5208333, 1e-6);
  EXPECT_FALSE(entry.complete_two_digit_year(0));
  std::string text;
  entry.append_to_string(text);
  EXPECT_NEAR(std::stod(text), 1995032.520833, 1e-6) << text;

  const Date_format iso(83, 0x88, '-', false);
  const Time_format clock("HH:MM:SS");
  VV_datetime64_entry formatted("observed", date_time, &iso, &clock);
  EXPECT_TRUE(formatted.set_str("2024-04-09T12:00:00"));
  EXPECT_NEAR(value, 2024100.5, 1e-6);
  std::string written;
  formatted.append_to_string(written);
  double read_back = 0.0;
  Date_time_cowl_64 again(read_back);
  VV_datetime64_entry("observed", again, &iso, &clock).set_str(written.c_str());
  EXPECT_NEAR(read_back, value, 1e-6) << written;
}

}  // namespace
}  // namespace ORVEX

namespace ORVEX {
namespace {

// The console form: 30 decimals, type code 9, its own "YYYY-MM-DD" and
// "HH:MM:SS" formats, the console number test.
class VV_datetime64_console : public ::testing::Test {
protected:
  Date_time_clad<double> date_time;
  int32_t status = 0;
  VV_datetime64_entry entry{"startDT", date_time, false};
  void SetUp() override { entry.bind_to_validation_status(status); }
};

TEST_F(VV_datetime64_console, ReadsNumbersAndDateTextsWithTheirStatus) {
  EXPECT_EQ(entry.get_type(), VV_type::date);
  EXPECT_EQ(entry.get_max_strlen(), 30);
  struct Case {
    const char *text;
    double expected;
    int32_t status;
  };
  const Case cases[] = {
      {"2010001", 2010001.0, 12},
      {"2010001.5", 2010001.5, 12},
      {"", 0.0, 12},
      {"2010001 noon", 2010001.0, 12},  // white space after a digit ends the test
      {"2010-01-01", 2010001.0, 1},     // a minus after a digit: date text
      {"2010-01-01T06:30:00", 2010001.0 + 6.5 / 24.0, 1},
      {"1.5e3", -1.0, 1},  // a letter: not a number (the value is the text reader's)
  };
  for (const Case &c : cases) {
    status = 0;
    EXPECT_TRUE(entry.set_str(c.text)) << c.text;
    if (c.expected >= 0.0) {
      EXPECT_NEAR(date_time.get_datetime64(), c.expected, 1e-6) << c.text;
    }
    EXPECT_EQ(status, c.status) << c.text;
  }
}

TEST_F(VV_datetime64_console, AppendsThirtyDecimalsAfterTheText) {
  entry.set_str("2010001.5");
  std::string text = "startDT=";
  entry.append_to_string(text);
  EXPECT_EQ(text, "startDT=2010001.5" + std::string(29, '0'));
}

TEST_F(VV_datetime64_console, SetFormatsKeepsBothAfterAnUnreadableDatePattern) {
  const Date_format *date = entry.get_date_format();
  const Time_format *time = entry.get_time_format();
  EXPECT_EQ(date->ordering, 83);
  EXPECT_EQ(date->styles, 136);
  EXPECT_EQ(date->separator, '-');
  EXPECT_EQ(time->ordering, 1);
  EXPECT_TRUE(entry.set_formats("HH:MM:SS", "HH:MM"));
  EXPECT_EQ(date->ordering, 83);
  EXPECT_EQ(time->ordering, Time_format::hours_minutes_seconds);
  EXPECT_TRUE(entry.set_formats("DD/MM/YYYY", "HH:MM"));
  EXPECT_EQ(date->separator, '/');
  EXPECT_EQ(time->ordering, Time_format::hours_minutes);
  // The date-time's parts now write with the entry's formats.
  entry.set_str("2010032");
  std::string text;
  date_time.date_part_const().append_to_string(text);
  EXPECT_EQ(text, "01/02/2010");
}

}  // namespace
}  // namespace ORVEX
