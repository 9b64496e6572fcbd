/*
 * Checks the default life cycle of an element with and without a delegate, the status bits that
 * decide when process begins an element, and the comparison and text form of periods. A counting
 * subclass makes the forwarded steps visible.
 */
#include "common/simulation/simulation_element.h"

#include "common/simulation/period.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// An element that counts the steps forwarded to it.
class Counting_element : public VD::Simulation_element_abstract {
public:
  using Simulation_element_abstract::Simulation_element_abstract;
  int begins = 0;
  int ends = 0;
  bool begin() override {
    ++begins;
    return Simulation_element_abstract::begin();
  }
  bool end() override {
    ++ends;
    return Simulation_element_abstract::end();
  }
  // The answers 7 and false differ from the defaults 1 and true, so a test can tell a forwarded
  // call from a step that merely succeeded.
  int32_t start_day() override { return 7; }
  bool end_day() override { return false; }
  // Sets the protected finished bit, which none of the base class's own steps sets.
  void finish() { status |= finished; }
};

}  // namespace

TEST(Simulation_element_abstract, StepsWithoutDelegateSucceed) {
  const int32_t today = 2024100;
  VD::Simulation_element_abstract element(today);
  EXPECT_TRUE(element.initialize());
  EXPECT_TRUE(element.is_ready());
  EXPECT_FALSE(element.is_finished());
  EXPECT_TRUE(element.start());
  EXPECT_EQ(element.start_day(), 1);
  EXPECT_EQ(element.process_day(), 1);
  EXPECT_TRUE(element.end_day());
  EXPECT_TRUE(element.process());
  EXPECT_TRUE(element.end());
  EXPECT_EQ(element.notify(5), 0);
  EXPECT_EQ(element.get_code_default(), 0);
  EXPECT_EQ(element.get_simulation_date_item().get_date32(), 2024100);
}

// The delegate is declared first and so outlives the element, which does not own it.
TEST(Simulation_element_abstract, ForwardsToItsDelegate) {
  const int32_t today = 2024100;
  Counting_element delegate(today);
  VD::Simulation_element_abstract element(today);
  element.set_delegate(&delegate);
  EXPECT_EQ(element.start_day(), 7);
  EXPECT_FALSE(element.end_day());
  EXPECT_TRUE(element.begin());
  EXPECT_EQ(delegate.begins, 1);
  EXPECT_TRUE(element.end());
  EXPECT_EQ(delegate.ends, 1);
}

// The status goes from 0 to begun, and the second process skips begin. end brings it back to 0, so
// the next process begins the element again.
TEST(Simulation_element_abstract, ProcessBeginsOnlyAFreshElement) {
  const int32_t today = 2024100;
  Counting_element element(today);
  element.process();
  element.process();
  EXPECT_EQ(element.begins, 1);
  EXPECT_EQ(element.get_status(), VD::Simulation_element_abstract::begun);
  element.end();
  element.process();
  EXPECT_EQ(element.begins, 2);
  // A finished element is not begun again after its end.
  element.finish();
  // end clears begun but keeps finished, so the status goes from 0x03 to 0x02. As that is not 0,
  // process does not call begin.
  element.end();
  element.process();
  EXPECT_EQ(element.begins, 2);
  EXPECT_TRUE(element.is_finished());
  EXPECT_TRUE(element.clear_status());
  EXPECT_EQ(element.get_status(), VD::Simulation_element_abstract::finished);
}

// The name plays no part in the comparison; a different date or level is enough to make two
// periods unequal.
TEST(Period_clad, ComparesByLevelAndInitiation) {
  const VD::Period_clad a(2024001.0, 0, "season");
  EXPECT_EQ(a.compare(VD::Period_clad(2024001.0, 0, "other name")), 0);
  EXPECT_EQ(a.compare(VD::Period_clad(2024002.0, 0, "season")), -1);
  EXPECT_EQ(a.compare(VD::Period_clad(2024001.0, 1, "season")), -1);
}

TEST(Period_clad, WritesIndentedLines) {
  VD::Period_clad period(2024001.0, 0, "season");
  period.complete(2024123.0);
  EXPECT_TRUE(period.increment());
  EXPECT_EQ(period.get_count(), 1u);
  // Runs without and with indentation, using a new stream each time so that the texts do not add
  // up.
  for (uint16_t indentation : {0, 4}) {
    std::ostringstream out;
    period.write(out, indentation);
    const std::string i(indentation, ' ');
    EXPECT_EQ(out.str(), i + "- period:\n" + i + "  name: season\n" + i + "  initiation: 2024001\n" + i +
                             "  completion: 2024123\n\n");
  }
}
