/*
 * Runs the emitter on short texts and on thousands of generated lines and compares the values,
 * codes, dates, warnings and unread rest with what is expected. A helper builds the stream, lets
 * the emitter hand its values to a recording receiver and returns everything in one record. The
 * same text can go in as a string in memory or through a plain stream buffer, because the emitter
 * has a separate route for each and both must agree. The number reader is checked apart, bit for
 * bit, against the standard library's from_chars.
 */
#include "programs/Pellivant/engine/salus_emitter.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "orvex/string/testdata/short_decimal_texts.h"

namespace {

// Keeps what it is handed.
class Recording_receiver : public ORVEX::Receiver {
public:
  struct Value {
    float value;
    std::uint32_t units;
    double date_time;
    std::uint32_t variable;
  };
  // The label is not recorded. Values are kept in the order they arrive, which lets the tests
  // compare them by index.
  std::int32_t take_value(float value, std::uint32_t units, double date_time, const std::string &,
                          std::uint32_t variable) override {
    values.push_back({value, units, date_time, variable});
    return 0;
  }
  // Records nothing and returns -1: the emitter hands over single values, and any that came this
  // way would be missing from the counts.
  std::int32_t take_values(const ORVEX::Dynamic_array<float> &, std::uint32_t, double, const std::string &,
                           std::uint32_t) override {
    return -1;
  }
  bool activate_target(const std::string &) override { return true; }
  const char *get_target_name(std::string &name) const override { return name.c_str(); }
  bool deactivate_target(const std::string &) override { return true; }
  std::vector<Value> values;
};

struct Emitted {
  std::uint32_t count;
  std::vector<Recording_receiver::Value> values;
  std::string warnings;
  std::string rest;  // what the stream still holds
};

// Hands out a text as a file's stream does, not from a string in memory.
class Text_source : public std::streambuf {
public:
  explicit Text_source(std::string text_) : text(std::move(text_)) {
    // The whole text is made available at once and nothing refills it, so the stream ends after
    // the last character. As this is no std::stringbuf, the emitter's look for text held in memory
    // fails and it reads line by line. The pointers go into the member, not the parameter, which
    // has been moved from.
    setg(text.data(), text.data(), text.data() + text.size());
  }

private:
  std::string text;
};

// The lines' values, read from a string in memory or (from_file) as from a
// file.
Emitted emit(const std::string &text, bool from_file = false) {
  std::istringstream held(text);
  Text_source source(text);
  std::istream as_file(&source);
  std::istream &stream = from_file ? as_file : held;
  std::ostringstream warnings;
  SALUS::Emitter emitter(stream, nullptr);
  emitter.set_origin("w.wdb.xml", 10, warnings);
  Recording_receiver receiver;
  // The parts of a braced list are evaluated from left to right, so emit runs before the values
  // and warnings it fills are copied. Moving count behind them in Emitted would leave both empty.
  Emitted result{emitter.emit(receiver, 0, 0), receiver.values, warnings.str(), {}};
  // Reads up to a null character, which these texts do not hold, and so takes all that the emitter
  // left, line ends included. After an emitter that read to the end nothing is taken and rest
  // stays empty.
  std::getline(stream, result.rest, '\0');
  return result;
}

TEST(Salus_emitter, PassesTheSixValuesOfADayWithTheirCodes) {
  // The date handed over is 2001 × 1000 + 32 = 2001032, the same for all six values of the line.
  const Emitted got = emit("2001,32,15.2,8.5,-1.0,0.0,-3.2,2.1\n");
  ASSERT_EQ(got.count, 1u);
  ASSERT_EQ(got.values.size(), 6u);
  const Recording_receiver::Value expected[] = {
      {15.2f, 0x28804C06, 2001032, 0x01860201}, {8.5f, 0x0100, 2001032, 0x02870001},
      {-1.0f, 0x0100, 2001032, 0x03870001},     {0.0f, 0x2043, 2001032, 0x05820001},
      {-3.2f, 0x0100, 2001032, 0x01870002},     {2.1f, 0x16802000, 2001032, 0x01A20001},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(got.values[i].value, expected[i].value) << i;
    EXPECT_EQ(got.values[i].units, expected[i].units) << i;
    EXPECT_EQ(got.values[i].date_time, expected[i].date_time) << i;
    EXPECT_EQ(got.values[i].variable, expected[i].variable) << i;
  }
  EXPECT_TRUE(got.warnings.empty()) << got.warnings;
}

TEST(Salus_emitter, LinesAndEndings) {
  struct Case {
    const char *name;
    const char *text;
    std::uint32_t count;
    std::size_t values;
    const char *warning;  // a text of the warnings, or empty for none
    const char *rest;
  } cases[] = {
      {"ten fields: the first eight", "2001,32,1,2,3,4,5,6,7,8\n", 1, 6, "", ""},
      {"the end line stops, even with numbers", "2001,1,1,2,3,4,5,6\n</Weather>,2001,2,1,2,3,4,5,6\nafter\n", 1, 6, "",
       "after\n"},
      {"an unended last line is read", "2001,1,1,2,3,4,5,6\n2001,2,1,2,3,4,5,6", 2, 12, "", ""},
      {"blank lines are passed over", "\n   \r\n2001,1,1,2,3,4,5,6\r\n  \n", 1, 6, "", ""},
      {"under eight fields", "2001,1,1,2,3\n2001,2,1,2,3,4,5,6\n", 1, 6,
       "w.wdb.xml:10: fewer than eight fields, the line is not stored", ""},
      {"a field without a number", "2001,1,1,2,-,4,5,6\n", 1, 5, "w.wdb.xml:10: Tmin \"-\" is not a number", ""},
      {"an empty field", "\n2001,1,1,2,3,,5,6\n", 1, 5, "w.wdb.xml:11: prec \"\" is not a number", ""},
      {"no year", "x,1,1,2,3,4,5,6\n", 0, 0, "w.wdb.xml:10: no year and day of year", ""},
      {"nothing", "", 0, 0, "", ""},
  };
  for (const Case &c : cases)
    for (const bool from_file : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (from_file ? ", as from a file" : ", from memory"));
      const Emitted got = emit(c.text, from_file);
      EXPECT_EQ(got.count, c.count);
      EXPECT_EQ(got.values.size(), c.values);
      if (*c.warning)
        EXPECT_NE(got.warnings.find(c.warning), std::string::npos) << got.warnings;
      else
        EXPECT_TRUE(got.warnings.empty()) << got.warnings;
      EXPECT_EQ(got.rest, c.rest);
    }
}

TEST(Salus_emitter, LeapDayAndTheFileForm) {
  const Emitted got = emit("2000,366,1,2,3,4,5,6\n");
  ASSERT_EQ(got.values.size(), 6u);
  EXPECT_EQ(got.values[0].date_time, 2000366.0);

  // A file that does not exist gives a count of 0 and no values, without an exception.
  SALUS::Emitter missing("/nonexistent/w.wdb.xml", nullptr);
  Recording_receiver receiver;
  EXPECT_EQ(missing.emit(receiver, 0, 0), 0u);
  EXPECT_TRUE(receiver.values.empty());
}

// A line of plain fields, read in one pass, gives what reading each field
// apart gives (a blank after each comma makes the line take that way).
TEST(Salus_emitter, PlainLinesGiveWhatReadingEachFieldGives) {
  const std::vector<std::string> numbers = test_support::random_short_decimal_texts(60000, 7);
  std::string plain, spaced;
  // Each step takes six numbers for one line, so 60000 texts make 10000 lines. The condition keeps
  // a last group of fewer than six from being read past the end.
  for (std::size_t i = 0; i + 6 <= numbers.size(); i += 6) {
    // The day runs from 1 to 365: for i = 600 the year is 1900 + 0 and the day 1 + 235 = 236.
    const std::string date = std::to_string(1900 + i % 200) + "," + std::to_string(1 + i % 365);
    std::string line = date, blanks = date;
    for (std::size_t k = 0; k < 6; ++k) {
      line += "," + numbers[i + k];
      blanks += ", " + numbers[i + k];
    }
    // Now and then a ninth field, a line end of the other system.
    const char *ending = i % 7 == 0 ? ",x\n" : i % 5 == 0 ? "\r\n" : "\n";
    plain += line + ending;
    spaced += blanks + ending;
  }
  // Texts at the edges of the one-pass reading, such as a year of ten digits, which it leaves to
  // the other way, a signed or hexadecimal number and a line of seven fields. Each adds one line
  // to both inputs, which keeps their line numbers equal; the warnings name the line and are
  // compared whole.
  for (const std::string extra :
       {"2001,1,1,2,3,4,5,6,", "007,09,-0,-0.0,1.,+2,0x1,1e3", "2001,1,1,2,3,4,5", "1234567890,1,1,2,3,4,5,6",
        "2001,1,1,2,3,4,5,6x", "2001,1,1,2,3,4,5,1234567890123456"}) {
    plain += std::string(extra) + "\n";
    spaced += std::string(extra) + "\n";
  }
  const Emitted one_pass = emit(plain), apart = emit(spaced), as_file = emit(plain, true);
  // The sizes are asserted before the loop, which indexes all three lists by the length of one.
  ASSERT_EQ(one_pass.values.size(), apart.values.size());
  EXPECT_EQ(one_pass.count, apart.count);
  EXPECT_EQ(one_pass.warnings, apart.warnings);
  EXPECT_EQ(as_file.warnings, apart.warnings);
  ASSERT_EQ(as_file.values.size(), apart.values.size());
  for (std::size_t i = 0; i < apart.values.size(); ++i)
    for (const Emitted *got : {&one_pass, &as_file}) {
      // The bits are compared because == takes 0.0 and -0.0 for equal, and the sign of a zero has
      // to match too.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(got->values[i].value), std::bit_cast<std::uint32_t>(apart.values[i].value))
          << i;
      ASSERT_EQ(got->values[i].date_time, apart.values[i].date_time) << i;
      ASSERT_EQ(got->values[i].variable, apart.values[i].variable) << i;
    }
}

// The short decimals' own reading gives from_chars's double, bit for bit,
// and every other text is read as from_chars reads it.
TEST(read_number, ReadsEachFieldAsFromCharsDoes) {
  // Says what the reading should give: blanks at the ends and one leading plus are removed, as
  // from_chars itself accepts no plus, and then the whole rest must be used up. "0x10" is refused
  // because the reading stops after the 0, and "1.2.3" because it stops at the second point. "+-5"
  // is read as -5.
  const auto from_chars_reads = [](std::string_view text, double &value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A NaN differs from itself, so the last condition refuses "nan", which from_chars does read;
    // "inf" passes.
    return error == std::errc() && end == text.data() + text.size() && value == value;
  };
  // Chosen around the forms a short reading could get wrong: signs without digits, a point at
  // either end, exponents, zeros in front, and 15 digits beside 16.
  std::vector<std::string> texts{"0",
                                 "-0",
                                 "-0.0",
                                 "15.2",
                                 " 8.5 ",
                                 "+3.25",
                                 "+-5",
                                 "-",
                                 "",
                                 ".5",
                                 "-.5",
                                 "5.",
                                 "1e3",
                                 "1.5e-3",
                                 "nan",
                                 "inf",
                                 "0.1",
                                 "0.3",
                                 "2.675",
                                 "12.345678901234",
                                 "123456789012345",
                                 "1234567890123456",
                                 "0.000000000000001",
                                 "9.99999999999999",
                                 "1.2.3",
                                 "4,5",
                                 "0x10",
                                 "007.50"};
  for (std::string &text : test_support::random_short_decimal_texts(200000)) texts.push_back(std::move(text));
  for (const std::string &text : texts) {
    double ours = 0, theirs = 0;
    const bool read = SALUS::read_number(text, ours);
    // Whether a text is a number has to agree first. The doubles are compared just for texts that
    // were read, as a refused one promises nothing about its value.
    ASSERT_EQ(read, from_chars_reads(text, theirs)) << text;
    if (read) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(ours), std::bit_cast<std::uint64_t>(theirs)) << text;
    }
  }
}

}  // namespace
