/*
 * Checks how announcing elements, inspecting their members and concluding the inspections work
 * together on a real examination. An element announces itself through emanate, which gives it an
 * emanator and adds a period to the examination. Inspectors added for an emanator are then
 * associated with periods to form inspections. inspect_all samples the live members through the
 * inspectors, and conclude moves finished inspections out of the active list and their statistics
 * into tally stores. The tests share one static date, and elements declared in a test body are
 * destroyed, and so withdrawn, before TearDown runs.
 */
#include "common/simulation/examination.h"

#include "common/simulation/simulation_element.h"

#include <gtest/gtest.h>

#include <cmath>

using VD::Associate;
using VD::Emanator;
using VD::Inspection;
using VD::Inspector_scalar;
using VD::Simulation_element_abstract;
using Short_sample = ORVEX::statistical::Sample_cumulative<int16_t, float>;

namespace {

// A run's date and examination, made for each test and removed after it.
class Examination : public testing::Test {
protected:
  // Static, so it outlives the elements that keep a pointer to it, and an increment is seen by all
  // of them at once. It also carries over between tests, which is why SetUp sets it back: one test
  // advances it.
  static inline int32_t today = 2024100;
  VD::Examination *examination = nullptr;

  void SetUp() override {
    today = 2024100;
    examination = &VD::Examination::create(today, 0xFFFF);
  }
  void TearDown() override { VD::Examination::destroy(); }
};

// Supplies one floating-point and one int16_t member for inspectors to read. The tests change
// these members directly between samples.
class Element : public Simulation_element_abstract {
public:
  explicit Element(const int32_t &today) : Simulation_element_abstract(today) {}
  double temperature = 0.0;
  int16_t count = 0;
};

}  // namespace

using Emanators = Examination;

// Announcing the same element twice leaves the first emanator registered and answers null the
// second time. The second call still adds its period, so the period count goes from 1 to 2
// although the announcement fails.
TEST_F(Emanators, AnnouncesAnElementOnce) {
  Element element(today);
  Emanator *emanator = element.emanate("", nullptr, "farm");
  ASSERT_NE(emanator, nullptr);
  EXPECT_EQ(emanator->element, &element);
  EXPECT_EQ(emanator->state, 1);
  EXPECT_EQ(VD::Emanators::get()->find_emanator(&element), emanator);
  EXPECT_EQ(examination->periods.count(), 1u);

  // The duplicate message goes to standard output, whereas the message about an absent examination
  // goes to standard error. Each test has to capture the matching stream.
  testing::internal::CaptureStdout();
  EXPECT_EQ(element.emanate("", nullptr, "again"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "error: duplicate emanator\n");
  EXPECT_EQ(VD::Emanators::get()->find_emanator(&element), emanator);
  EXPECT_EQ(examination->periods.count(), 2u);  // kept without association
}

// Destroys the examination before the element announces itself. TearDown then calls destroy again,
// so destroy has to accept a call when no examination exists.
TEST_F(Emanators, WithoutExaminationNothingIsAnnounced) {
  VD::Examination::destroy();
  Element element(today);
  testing::internal::CaptureStderr();
  EXPECT_EQ(element.emanate("", nullptr, "farm"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error(programming): examination have not been instanciated.\n");
}

// Each emanator is the context of the next, and the label is put together from the outermost
// inwards. The slash inside "crop/wheat" comes out as the requested separator, and a statistic
// adds its own name as the last segment.
TEST_F(Examination, QualifiedLabelFollowsTheContextChain) {
  // Locals are destroyed in reverse order, so crop is withdrawn before field and field before
  // farm: an inner emanator goes before its context.
  Element farm(today), field(today), crop(today);
  Emanator *outer = farm.emanate("", nullptr, "farm");
  Emanator *middle = field.emanate("", outer, "");
  Emanator *inner = crop.emanate("", middle, "crop/wheat");
  ASSERT_NE(inner, nullptr);
  Associate plain(*inner, "biomass", 0);
  EXPECT_EQ(plain.get_qualified_label('.'), "farm.crop.wheat.biomass");
  Associate with_statistic(*inner, "biomass", 0, ORVEX::statistical::mean_statistic);
  EXPECT_EQ(with_statistic.get_qualified_label('.'), "farm.crop.wheat.biomass.mean");
}

// Covers three rules: the sample type follows the type of the inspected member, a requested
// statistic can bring in others, and the examination's mask is applied to the request first.
TEST_F(Examination, InspectionSampleAndSelection) {
  Element element(today);
  Emanator *emanator = element.emanate("", nullptr, "site");
  ASSERT_NE(emanator, nullptr);
  auto *counter = static_cast<Inspector_scalar *>(
      examination->add_associate(new Inspector_scalar(*emanator, "count", 2, element.count)));
  Inspection::Period &period = *examination->add_period(new Inspection::Period(2024100.0, 0, "", nullptr));

  // These two inspections are built directly and are not registered with the examination, so they
  // do not appear in the count of inspections checked below.
  Inspection first(*counter, period, 0x1900, 0x183F);
  Inspection second(*counter, period, 0x1900, 0x0080);
  EXPECT_EQ(second.id, first.id + 1);
  EXPECT_NE(dynamic_cast<const Short_sample *>(first.get_sample()), nullptr);
  EXPECT_EQ(first.get_sample()->get_applicable(), 0x183F);
  // The request for 0x0080 is widened to 0x00E6, which adds the bits 0x0066. The request for
  // 0x183F above comes back unchanged.
  EXPECT_EQ(second.get_sample()->get_applicable(), 0x00E6);

  // The examination's own mask restricts the requested one.
  examination->statistic_mask = 0x0080;
  Element other(today);
  // Announcing another element adds a period, and the inspector already present gets an inspection
  // on it. That makes the single registered inspection.
  other.emanate("", nullptr, "other");
  ASSERT_EQ(examination->inspections.count(), 1u);
  auto *registered = dynamic_cast<Inspection *>(examination->inspections.get_at(0));
  // The mask requested by the announcement shares no bit with 0x0080, so nothing is left to widen
  // and the sample has no applicable statistic.
  EXPECT_EQ(registered->get_sample()->get_applicable(), 0);
  examination->associate(period, 0x1900, *emanator, 0x0080);
  registered = dynamic_cast<Inspection *>(examination->inspections.get_at(1));
  // The request 0x0080 passes the mask 0x0080 and is widened afterwards. Masking after widening
  // would have left 0x0080 instead of 0x00E6.
  EXPECT_EQ(registered->get_sample()->get_applicable(), 0x00E6);
}

// Follows one inspector through three periods that differ only in level, up to the stored
// statistics. Concluding for level 0 takes the level 2 inspection along but leaves level 1 active.
TEST_F(Examination, ConcludeTalliesTheEmanatorsInspections) {
  Element element(today);
  Emanator *emanator = element.emanate("", nullptr, "site");
  ASSERT_NE(emanator, nullptr);
  // The inspector has to be added before the associate calls below, which pair the emanator's
  // inspectors with a period. With one inspector, three calls give three inspections.
  examination->add_associate(new Inspector_scalar(*emanator, "temperature", 0x0100, element.temperature));
  Inspection::Period *level[3];
  for (uint8_t l = 0; l < 3; ++l) {
    level[l] = examination->add_period(new Inspection::Period(2024100.0, l, "", nullptr));
    examination->associate(*level[l], 0x1900, *emanator, 0x183F);
  }
  ASSERT_EQ(examination->inspections.count(), 3u);
  for (double t : {10.0, 14.0, 12.0}) {
    element.temperature = t;
    examination->inspect_all();
  }
  // No inspect_all follows this assignment, so conclude itself has to take the fourth sample. The
  // mean is then (10 + 14 + 12 + 20) / 4 = 14 and the final value 20; without that sample they
  // would both be 12.
  element.temperature = 20.0;
  ++today;
  EXPECT_TRUE(examination->conclude(0, *emanator, true));
  // Levels 0 and 2 are concluded, level 1 stays active.
  EXPECT_EQ(examination->inspections.count(), 1u);
  EXPECT_EQ(examination->concluded.count(), 2u);
  EXPECT_EQ(examination->concluded_level_1.count(), 0u);
  // The two concluded periods compare unequal (levels 0 and 2): two stores.
  ASSERT_EQ(examination->tally_stores.count(), 2u);
  auto *store = dynamic_cast<VD::Examination::Inspection_tally_store *>(examination->tally_stores.get_at(0));
  EXPECT_TRUE(store->is_key_string("site.temperature"));
  const auto *means = store->get_dataset(ORVEX::statistical::mean_statistic);
  ASSERT_NE(means, nullptr);
  EXPECT_EQ(means->get_count(), 1u);
  EXPECT_FLOAT_EQ(static_cast<float>(means->get_value_at(0)), 14.0f);  // 10, 14, 12 and the last sample 20
  EXPECT_FLOAT_EQ(static_cast<float>(store->get_dataset(ORVEX::statistical::final_statistic)->get_value_at(0)), 20.0f);
  EXPECT_EQ(store->get_dataset(ORVEX::statistical::stddev_statistic), nullptr);  // not selected
}

// Concluding twice for the same inspector and period adds a second value to the existing store
// instead of making a new store.
TEST_F(Examination, InspectionsOfOneInspectorAndPeriodShareAStore) {
  Element element(today);
  Emanator *emanator = element.emanate("", nullptr, "site");
  auto *inspector = static_cast<Inspector_scalar *>(
      examination->add_associate(new Inspector_scalar(*emanator, "temperature", 0x0100, element.temperature)));
  Inspection::Period *period = examination->add_period(new Inspection::Period(2024100.0, 0, "", nullptr));
  for (double t : {5.0, 9.0}) {
    // The previous round's conclude ended its inspection, so each round associates the same period
    // again before sampling. The values are stored in the order of conclusion, 5 and then 9.
    examination->associate(*period, 0x1900, *emanator, 0xFFFF);
    element.temperature = t;
    examination->inspect_all();
    examination->conclude(0, *emanator, false);
  }
  ASSERT_EQ(examination->tally_stores.count(), 1u);
  auto *store = dynamic_cast<VD::Examination::Inspection_tally_store *>(examination->tally_stores.get_at(0));
  const auto *counts = store->get_dataset(ORVEX::statistical::count_statistic);
  ASSERT_NE(counts, nullptr);
  EXPECT_EQ(counts->get_count(), 2u);
  // The first inspection saw 5; the second 9.
  const auto *finals = store->get_dataset(ORVEX::statistical::final_statistic);
  EXPECT_EQ(finals->get_value_at(0), 5.0);
  EXPECT_EQ(finals->get_value_at(1), 9.0);
  // Concluding leaves the inspector attached to its emanator, unlike the withdrawal of the
  // element.
  EXPECT_EQ(inspector->emanator, emanator);
}

// Destroying an element withdraws its emanator, which concludes its active inspections and
// detaches its inspector without deleting it.
TEST_F(Examination, AnElementGoingAwayConcludesItsInspections) {
  // Held by pointer so that the element can be destroyed in the middle of the test while the
  // examination lives on.
  auto element = std::make_unique<Element>(today);
  Emanator *emanator = element->emanate("", nullptr, "site");
  auto *inspector = static_cast<Inspector_scalar *>(
      examination->add_associate(new Inspector_scalar(*emanator, "temperature", 0x0100, element->temperature)));
  Element season(today);
  season.emanate("", nullptr, "season");  // its period is inspected
  // The element's own period was added before the inspector existed and is not inspected, so the
  // count is 1 and not 2.
  ASSERT_EQ(examination->inspections.count(), 1u);
  element->temperature = 3.0;
  examination->inspect_all();
  element.reset();
  EXPECT_EQ(examination->inspections.count(), 0u);
  EXPECT_EQ(examination->concluded.count(), 1u);
  EXPECT_EQ(inspector->emanator, nullptr);
  // The full label is still available although the emanator pointer is null, so it cannot depend
  // on reaching the emanator at this point.
  EXPECT_EQ(inspector->get_qualified_label('.'), "site.temperature");
  // Later announcements no longer reach the inspector.
  Element later(today);
  later.emanate("", nullptr, "later");
  EXPECT_EQ(examination->inspections.count(), 0u);
}
