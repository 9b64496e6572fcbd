// The plain line rules: no inheritance, no comments, lines without "=" kept.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"

namespace {

// Binds the single key "exname" to a member, so a test can check both the text kept in the entry
// and the value assigned through it. Other keys have no declared entry and show what the reader
// does with lines nobody expected.
class Experiment_record final : public ORVEX::Data_record {
public:
  Experiment_record() : Data_record("experiment") {}
  bool expect_structure(bool for_write) override {
    Data_record::expect_structure(for_write);
    expect_string("exname", exname, 200);
    set_has_structure(false);  // sections of the file are made as they come
    return true;
  }
  std::string exname;
};

// Missing sections and missing entries give marker texts of their own. An expected value of ""
// therefore matches only an entry that exists and is empty.
std::string value_of(const ORVEX::Data_record &record, const char *section, const char *key) {
  const ORVEX::VV_Section *found = record.find_section(section);
  if (!found) return "<no section>";
  const ORVEX::VV_abstract_entry *entry = found->find_entry(key);
  if (!entry) return "<no entry>";
  std::string text;
  entry->append_to_string(text);
  return text;
}

TEST(VV_Data_source, PlainRulesParseEachLineAsItStands) {
  struct Case {
    const char *line;
    int code;
    const char *section;  // where the line's value is looked for
    const char *key;
    const char *value;
  };
  // The rows share one record and depend on their order, because a header stays current for the
  // lines after it: " [b]" is looked for in "a" since "[a]trailing text" came before. Code 3 marks
  // a header, 4 a line for the bound key, 2 another kept line.
  const Case cases[] = {
      {"exname=first", 4, "experiment", "exname", "first"},  // before any header: the current section
      {"EXNAME=caps", 2, "experiment", "EXNAME", "caps"},
      {"exname =blank", 2, "experiment", "exname ", "blank"},
      {"exname=a=b #not a comment", 4, "experiment", "exname", "a=b #not a comment"},
      {"=empty key", 2, "experiment", "", "empty key"},  // the empty key is a key like any other
      {"[inherit]", 3, "inherit", "", ""},
      {"1=../base.Verdano_scenario", 2, "inherit", "1", "../base.Verdano_scenario"},
      {"[a]trailing text", 3, "a", "", ""},
      {" [b]", 2, "a", "", " [b]"},
      {"[c", 2, "a", "", "[c"},
      {"[x=y]", 3, "x=y", "", ""},
      {"layer:count=70000", 2, "x=y", "layer:count", "70000"},
      {"ends with=", 2, "x=y", "ends with", ""},
  };
  Experiment_record record;
  record.expect_structure(false);
  ORVEX::VV_File file(nullptr);
  file.set_line_rules(ORVEX::VV_Data_source::plain_rules());
  for (const Case &c : cases) {
    EXPECT_EQ(file.parse_line(record, c.line, false), c.code) << c.line;
    // Header rows hold no value to look up.
    if (c.code != 3) {
      EXPECT_EQ(value_of(record, c.section, c.key), c.value) << c.line;
    }
  }
  // The later exact "exname" row replaced "first", split at its first "=" only. The rows "EXNAME"
  // and "exname " left the member alone.
  EXPECT_EQ(record.exname, "a=b #not a comment");
  EXPECT_TRUE(record.get_inherit_list().count() == 0);
}

TEST(VV_Data_source, PlainRulesKeepOnlyTheLastBareLineAndOpenNoOtherFile) {
  Experiment_record record;
  record.expect_structure(false);
  ORVEX::VV_File file(nullptr);
  file.set_line_rules(ORVEX::VV_Data_source::plain_rules());
  // Both bare lines go under the empty key, so the second replaces the first, while "1" remains an
  // ordinary entry.
  std::istringstream text("[inherit]\n1=/no/such/file\nfirst bare\nsecond bare\n[experiment]\nexname=x\n");
  file.read(text, record, false, false);
  EXPECT_EQ(value_of(record, "inherit", ""), "second bare");
  EXPECT_EQ(value_of(record, "inherit", "1"), "/no/such/file");
  EXPECT_EQ(record.exname, "x");
}

TEST(VV_Data_source, AKeyGivenTwiceKeepsTheLaterValueAlsoWhenTheFileIsReadAgainForARewrite) {
  struct Case {
    const char *text;
    const char *section;
    const char *key;
    const char *value;
  };
  const Case cases[] = {
      {"[user]\nbare one\n=second\n", "user", "", "second"},
      {"[user]\n=first\n=second\n", "user", "", "second"},
      {"[user]\nk=1\nk=2\n", "user", "k", "2"},
      {"k=1\nk=2\n", "experiment", "k", "2"},
  };
  for (const Case &c : cases) {
    // The kept entry text must be the later one whether or not values are assigned.
    for (const bool no_assign : {false, true}) {
      SCOPED_TRACE(std::string(c.text) + (no_assign ? " read again" : " read"));
      // A new record for each pass keeps values of the previous pass out of the result.
      Experiment_record record;
      record.expect_structure(false);
      ORVEX::VV_File file(nullptr);
      file.set_line_rules(ORVEX::VV_Data_source::NCDC_importer_rules());
      std::istringstream text(c.text);
      file.read(text, record, no_assign, false);
      EXPECT_EQ(value_of(record, c.section, c.key), c.value);
    }
  }
}

}  // namespace
