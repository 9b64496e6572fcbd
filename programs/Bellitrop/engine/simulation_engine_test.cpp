#include "programs/Bellitrop/engine/simulation_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "common/simulation/emanator.h"
#include "common/simulation/examination.h"

namespace {

const ORVEX::Parameter_properties_literal day_number{"day_number", "DOY", "day of year", nullptr, nullptr, 0, nullptr};

// Sets its value to today's day of year at the start of each day, and counts
// the years it was started.
class Day_counter : public VD::Simulation_element_stepped {
public:
  explicit Day_counter(const int32_t &today) : Simulation_element_stepped(today) {}
  bool start_year() override {
    ++years;
    return true;
  }
  bool start_day() override {
    value = today % 1000;
    return true;
  }
  double value = 0.0;
  int years = 0;
};

class Simulation_engine_inspectors : public ::testing::Test {
protected:
  Day_counter &counter() {
    if (!element)
      element = static_cast<Day_counter *>(engine.append(std::make_unique<Day_counter>(engine.ref_today())));
    return *element;
  }
  VD::Inspector *inspect(uint8_t level, bool keep_dataset, const VD::Emanator *context = nullptr) {
    return engine.add_inspector(
        std::make_unique<VD::Inspector>(counter().value, day_number, context, level, keep_dataset));
  }
  std::ostringstream log;
  VD::Simulation_engine engine{log};
  Day_counter *element = nullptr;
};

TEST_F(Simulation_engine_inspectors, SetsExistOnlyForTheInspectionBitsSet) {
  engine.start_date = engine.stop_date = 2001001;
  ASSERT_TRUE(engine.initialize());
  EXPECT_EQ(engine.get_inspectors(0), nullptr);
  EXPECT_EQ(engine.get_inspectors(1), nullptr);
  EXPECT_EQ(inspect(0, true), nullptr);

  VD::Simulation_engine annual(log);
  annual.inspection = VD::Simulation_engine::inspect_annually;
  ASSERT_TRUE(annual.initialize());
  EXPECT_EQ(annual.get_inspectors(0), nullptr);
  ASSERT_NE(annual.get_inspectors(1), nullptr);
  EXPECT_EQ(annual.get_inspectors(1)->get_level(), 1);
  EXPECT_EQ(annual.get_inspectors(1)->get_statistic_mask(), 63);
  EXPECT_EQ(annual.get_inspectors(2), nullptr);
}

// Over a year end: the daily set samples every day; the annual set starts
// afresh on day 1, so it holds the new year's days only.
TEST_F(Simulation_engine_inspectors, DailyAndYearlyStepsOverAYearEnd) {
  engine.inspection = VD::Simulation_engine::inspect_daily | VD::Simulation_engine::inspect_annually;
  engine.start_date = 2000364;  // a leap year: days 364, 365, 366
  engine.stop_date = 2001004;
  counter();
  ASSERT_TRUE(engine.initialize());
  VD::Inspector *daily = inspect(0, true);
  VD::Inspector *annual = inspect(1, false);
  ASSERT_NE(daily, nullptr);
  ASSERT_NE(annual, nullptr);
  EXPECT_EQ(engine.run(), 0) << log.str();
  EXPECT_EQ(counter().years, 2);  // at the start (not day 1) and on 1 January
  EXPECT_EQ(daily->ref_sample().get_count(), 7u);
  EXPECT_FLOAT_EQ(daily->ref_sample().get_sum(), 364 + 365 + 366 + 1 + 2 + 3 + 4);
  EXPECT_FLOAT_EQ(daily->ref_sample().get_max(), 366);
  EXPECT_EQ(annual->ref_sample().get_count(), 4u);
  EXPECT_FLOAT_EQ(annual->ref_sample().get_sum(), 1 + 2 + 3 + 4);
  EXPECT_EQ(daily->get_label(), "day_number");
}

// An inspector samples only while its context is inspected; its label is the
// context's chain of descriptions and the variable's name.
TEST_F(Simulation_engine_inspectors, ContextDecidesSamplingAndLabel) {
  VD::Emanator field("field", "", 0, nullptr, nullptr);
  VD::Emanator crop("crop/maize", "", 0, nullptr, &field);
  field.take_last_sample = crop.take_last_sample = false;
  engine.inspection = VD::Simulation_engine::inspect_daily;
  engine.start_date = 2001010;
  engine.stop_date = 2001012;
  counter();
  ASSERT_TRUE(engine.initialize());
  VD::Inspector *watched = inspect(0, false, &crop);
  crop.state = 3;
  VD::Inspector *ignored = inspect(0, false, &field);
  field.state = 3;
  crop.state = 1;
  EXPECT_EQ(engine.run(), 0);
  EXPECT_EQ(watched->ref_sample().get_count(), 3u);
  EXPECT_EQ(ignored->ref_sample().get_count(), 0u);
  EXPECT_EQ(watched->get_label(), "field.crop/maize.day_number");
  std::ostringstream written;
  EXPECT_TRUE(watched->write(written));
  EXPECT_EQ(written.str(), watched->get_label());
}

// The sets announce themselves as emanators under the control's description
// when the run keeps an examination, and withdraw when they go.
TEST_F(Simulation_engine_inspectors, SetsRegisterAsEmanatorsWithAnExamination) {
  engine.inspection = VD::Simulation_engine::inspect_daily;
  engine.description = "phenology";
  engine.start_date = engine.stop_date = 2001001;
  ASSERT_TRUE(engine.initialize());
  ASSERT_TRUE(engine.start());
  const VD::Emanators *registry = VD::Emanators::get();
  EXPECT_TRUE(!registry || !registry->find_emanator(engine.get_inspectors(0))) << "no examination, no emanator";

  VD::Examination::create(engine.ref_today());
  auto examined = std::make_unique<VD::Simulation_engine>(log);
  examined->inspection = VD::Simulation_engine::inspect_daily | VD::Simulation_engine::inspect_annually;
  examined->description = "phenology";
  examined->start_date = examined->stop_date = 2001001;
  ASSERT_TRUE(examined->initialize());
  ASSERT_TRUE(examined->start());
  for (uint8_t level = 0; level < 2; ++level) {
    const VD::Emanator *emanator = VD::Emanators::get()->find_emanator(examined->get_inspectors(level));
    ASSERT_NE(emanator, nullptr);
    EXPECT_EQ(emanator->description, "phenology");
    EXPECT_EQ(emanator->name, "inspectors");
  }
  const VD::Inspectors *daily = examined->get_inspectors(0);
  examined.reset();
  EXPECT_EQ(VD::Emanators::get()->find_emanator(daily), nullptr);
  VD::Examination::destroy();
}

}  // namespace
