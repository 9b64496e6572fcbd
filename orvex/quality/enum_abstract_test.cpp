/*
 * Exercises the label look-up through a small enumeration that stores its own value. The tables
 * cover the awkward shapes: duplicates, labels differing only in case, an empty label in the
 * middle, label/description pairs and no table at all. Most tests set a value or a text and then
 * read the other side back, with starting values chosen so that a call without effect would be
 * noticed.
 */
#include "orvex/quality/enum_abstract.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// A concrete enumeration that holds its value, as the model's enumerations do.
class Test_enum_clad : public Enum_abstract {
  int32_t value;

public:
  // The base receives only the table; the value stays in this class and is reached through the two
  // overrides below.
  Test_enum_clad(const char *const *labels, int32_t initial) : Enum_abstract(labels), value(initial) {}
  Test_enum_clad(const Label_description *pairs, int32_t initial) : Enum_abstract(pairs), value(initial) {}
  int32_t get_int32() const override { return value; }
  int32_t set_int32(int32_t new_value) override { return value = new_value; }
};

const char *const partitioning_labels[] = {"user specified", "previous intenstive crop cultivation",
                                           "previous intenstive grass cultivation", nullptr};
// "a" stands for both 0 and 2, and the table ends with an empty label instead of a null.
const char *const duplicate_labels[] = {"a", "b", "a", "c", ""};
const char *const stopped_labels[] = {"a", "", "c", nullptr};
const char *const case_labels[] = {"X", "x", "Y", nullptr};
const Enum_abstract::Label_description soil_groups[] = {
    {"A", "Low runoff potential"}, {"B", "Moderately low runoff potential"}, {nullptr, nullptr}};
// A typed null selects the constructor for plain label tables; a bare nullptr would fit both
// constructors equally well and not compile.
const char *const *const no_labels = nullptr;

}  // namespace

TEST(Enum_abstract, SetLabelSelectsTheLastMatchingLabel) {
  Test_enum_clad mode(partitioning_labels, 0);
  EXPECT_TRUE(mode.set_label("previous intenstive grass cultivation"));
  EXPECT_EQ(mode.get_int32(), 2);
  // The capitals rule out an exact match, so this is found by the pass that ignores case.
  EXPECT_TRUE(mode.set_label("Previous Intenstive Crop Cultivation"));
  EXPECT_EQ(mode.get_int32(), 1);

  // Starts at 3, so the 2 below must come from the look-up.
  Test_enum_clad duplicates(duplicate_labels, 3);
  EXPECT_TRUE(duplicates.set_label("a"));
  EXPECT_EQ(duplicates.get_int32(), 2);

  // An exact match wins over one that ignores case.
  Test_enum_clad cased(case_labels, 2);
  EXPECT_TRUE(cased.set_label("X"));
  EXPECT_EQ(cased.get_int32(), 0);
  // Only "Y" matches here, and only when case is ignored.
  EXPECT_TRUE(cased.set_label("y"));
  EXPECT_EQ(cased.get_int32(), 2);
}

TEST(Enum_abstract, SetLabelOfUnknownTextSetsZeroAndFails) {
  Test_enum_clad mode(partitioning_labels, 2);
  EXPECT_FALSE(mode.set_label("fallow"));
  EXPECT_EQ(mode.get_int32(), 0);
  // Back to a value other than 0 before each failing call, since 0 is the result to be proved.
  mode.set_int32(2);
  // An empty text matches nothing, as the empty label ends a table and is not part of it.
  EXPECT_FALSE(mode.set_label(""));
  EXPECT_EQ(mode.get_int32(), 0);
  mode.set_int32(1);
  EXPECT_FALSE(mode.set_label(nullptr));
  EXPECT_EQ(mode.get_int32(), 0);
  // The table ends at its first empty label: "c" lies beyond it.
  Test_enum_clad stopped(stopped_labels, 0);
  EXPECT_FALSE(stopped.set_label("c"));
  EXPECT_EQ(stopped.max_label_length(), 1);

  Test_enum_clad groups(soil_groups, 1);
  // The value starts at 1 and must stay 1; a failed look-up would have set 0.
  EXPECT_TRUE(groups.set_label("b"));
  EXPECT_EQ(groups.get_int32(), 1);
  // Descriptions are not searched, only the labels of the pairs.
  EXPECT_FALSE(groups.set_label("Low runoff potential"));
  EXPECT_EQ(groups.get_int32(), 0);
}

TEST(Enum_abstract, WithoutTableReadsAndWritesDecimalNumbers) {
  Test_enum_clad number(no_labels, 0);
  EXPECT_TRUE(number.set_label("12"));
  EXPECT_EQ(number.get_int32(), 12);
  std::string text;
  EXPECT_STREQ(number.append_label_to(text), "12");
  std::ostringstream stream;
  number.write_label(stream);
  EXPECT_EQ(stream.str(), "12");
  EXPECT_FALSE(number.set_label("abc"));
  EXPECT_EQ(number.get_int32(), 0);
  EXPECT_EQ(number.max_label_length(), 6);
  // set_label accepted "12" above, yet it is not a label, because there is no table to hold it.
  EXPECT_FALSE(number.is_label("12"));
}

TEST(Enum_abstract, AppendsLabelsAndDescriptions) {
  Test_enum_clad groups(soil_groups, 1);
  std::string text = "group ";
  EXPECT_STREQ(groups.append_label_to(text), "group B");
  // The append methods add to the buffer, so it has to be emptied between checks.
  text.clear();
  EXPECT_STREQ(groups.append_description_to(text), "Moderately low runoff potential");
  std::ostringstream stream;
  groups.write_label(stream);
  EXPECT_EQ(stream.str(), "B");
  EXPECT_TRUE(groups.has_descriptions());
  EXPECT_TRUE(groups.is_label("A"));
  EXPECT_FALSE(groups.is_label("a"));

  Test_enum_clad mode(partitioning_labels, 1);
  text.clear();
  // Without descriptions the label is appended in their place.
  EXPECT_STREQ(mode.append_description_to(text), "previous intenstive crop cultivation");
  EXPECT_FALSE(mode.has_descriptions());

  // A value outside the table is written as its number.
  mode.set_int32(7);
  text.clear();
  EXPECT_STREQ(mode.append_label_to(text), "7");
}

TEST(Enum_abstract, MaxLabelLengthIsTheLongestLabel) {
  // The third label is the longest, one character more than the second, which has "crop" in place
  // of "grass".
  EXPECT_EQ(Test_enum_clad(partitioning_labels, 0).max_label_length(), 37);
  EXPECT_EQ(Test_enum_clad(case_labels, 0).max_label_length(), 1);
  // The descriptions are far longer, but only the labels count.
  EXPECT_EQ(Test_enum_clad(soil_groups, 0).max_label_length(), 1);
}
