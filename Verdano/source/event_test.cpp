/*
 * Checks how events get their dates, match one another and pass to and from records. The first
 * tests take a synchronization rule alone: the date it derives from a reference date, its text and
 * its matching. The later ones wrap an event in a record, either to list the keys it declares or
 * to read a small file from a temporary folder, and then look at the event, which the read has
 * filled. The last test reads a whole event list with a fixed clock, so that generated IDs are
 * predictable.
 */
#include "Verdano/source/event.h"

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Verdano/source/testdata/event_record.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using M = Synchronization_mode_clad;

// The keys the event declares for writing, in order.
std::string written_keys(Common_event &event) {
  test_support::Event_record record(event);
  return test_support::keys_of(record);
}

TEST(Synchronization, DeterminesTheDateOfEachMode) {
  // Dates are the year times 1000 plus the day of the year. Offsets have to cross a year end by
  // that year's real length: 3 days before 2006002 is 2005364, but 3 days before 2005002 is
  // 2004365, because 2004 has 366 days.
  struct Case {
    int32_t mode;
    int32_t simulation_event;
    // An offset counts forward from the begin and backward from the end, so 10 with an end at
    // 2006005 gives 2005360, while -4 there leaves the date unmoved. The thermal time and actual
    // date cases expect their 9 to have no effect.
    int16_t offset;
    // For the sowing-relative mode the thousands count years after the reference year, so 1070
    // with 2005150 gives day 70 of 2006. An actual date is stored whole and comes back although
    // the reference lies two years later.
    int32_t stored;
    int32_t reference;
    int32_t expected;
  } cases[] = {
      {M::relative_to_simulation_event, Simulation_event_clad::begin, 0, 0, 2005120, 2005120},
      {M::relative_to_simulation_event, Simulation_event_clad::begin, 30, 0, 2005350, 2006015},
      {M::relative_to_simulation_event, Simulation_event_clad::end, 10, 0, 2006005, 2005360},
      {M::relative_to_simulation_event, Simulation_event_clad::end, -4, 0, 2006005, 2006005},
      {M::relative_to_sow_date, 0, 0, 1070, 2005150, 2006070},
      {M::relative_to_sow_date, 0, 0, 70, 2005150, 2005069},
      {M::relative_to_sow_date, 0, 0, 50, 2005150, 2005050},
      {M::before_planting, 0, 3, 0, 2006002, 2005364},
      {M::before_planting, 0, 3, 0, 2005002, 2004365},
      {M::after_normal_crop_growth_stage, 0, 10, 0, 2004360, 2005004},
      {M::after_fruit_tree_growth_stage, 0, 1, 0, 2005001, 2005002},
      {M::thermal_time, 0, 9, 0, 2005001, 2005001},
      {M::actual_date, 0, 9, 2003033, 2005001, 2003033},
  };
  for (const Case &c : cases) {
    Synchronization synchronization(c.simulation_event, c.offset);
    synchronization.mode.set(c.mode);
    synchronization.set_stored_date(c.stored);
    EXPECT_EQ(synchronization.determine_date(c.reference), c.expected) << c.mode << " " << c.reference;
  }
}

TEST(Synchronization, TextNamesTheRuleWithBlanksForUnderscores) {
  Synchronization after_stage(Simulation_event_clad::begin, 10);
  after_stage.mode.set(M::after_normal_crop_growth_stage);
  after_stage.normal_crop_stage.set(6);
  Synchronization before(Simulation_event_clad::begin, 5);
  before.mode.set(M::before_planting);
  Synchronization at_begin(Simulation_event_clad::begin, 30);
  Synchronization thermal(Simulation_event_clad::begin, 0);
  thermal.mode.set(M::thermal_time);
  thermal.thermal_time = 250;
  std::string a, b, c, d;
  EXPECT_EQ(std::string(after_stage.append_to_string(a)), "10 Days after end canopy growth");
  // Both blanks before the parenthesis belong to the expected text.
  EXPECT_EQ(std::string(before.append_to_string(b)), "5 Days  (before planting)");
  EXPECT_EQ(std::string(at_begin.append_to_string(c)), "30 Days begin");
  EXPECT_EQ(std::string(thermal.append_to_string(d)), "250 Degree days");
}

TEST(Synchronization, MatchesOnModeAndItsEventOrStage) {
  Synchronization begin(Simulation_event_clad::begin, 0), end(Simulation_event_clad::end, 0);
  EXPECT_FALSE(begin.is_synchronized_with(end));
  Synchronization flowering(0, 0), filling(0, 0), flowering_later(0, 20);
  // The loop goes over pointers so that the mode is set on the three objects themselves; a list of
  // values would change copies.
  for (Synchronization *s : {&flowering, &filling, &flowering_later}) s->mode.set(M::after_normal_crop_growth_stage);
  flowering.normal_crop_stage.set(7);
  flowering_later.normal_crop_stage.set(7);
  filling.normal_crop_stage.set(8);
  // The offsets 0 and 20 differ, yet the two match because mode and stage agree.
  EXPECT_TRUE(flowering.is_synchronized_with(flowering_later));
  EXPECT_FALSE(flowering.is_synchronized_with(filling));
}

TEST(Common_event, WritesTheKeysOfItsMode) {
  Common_event stage_event;
  stage_event.synchronization.mode.set(M::after_normal_crop_growth_stage);
  EXPECT_EQ(written_keys(stage_event),
            "ID res_set_ID contingency operation_type operation_name event_synchronization event_offset "
            "event_phenologic reschedule checked enabled ");

  Common_event period_event;
  period_event.period->repeat_event = true;
  // With repetition on, the single event_ group gives way to a begin_ and an end_ group, and the
  // repetition keys follow. The order is compared as well, since the keys are joined into one
  // string.
  EXPECT_EQ(written_keys(period_event),
            "ID res_set_ID contingency operation_type operation_name begin_synchronization begin_offset "
            "begin_relative_to_simulation_event checked enabled end_synchronization end_offset "
            "end_relative_to_simulation_event repeat_event event_repetitions interval_timestep interval "
            "period_repetitions period_cycle_years ");

  // Without repetition the period is pruned and the event keys are written.
  period_event.period->repeat_event = false;
  // This call comes after the last use of the period pointer in this test, because pruning may
  // leave nothing behind it.
  EXPECT_FALSE(period_event.has_period(true));
  EXPECT_EQ(written_keys(period_event),
            "ID res_set_ID contingency operation_type operation_name event_synchronization event_offset "
            "event_relative_to_simulation_event checked enabled ");
}

TEST(Common_event, OlderUnprefixedDateIsRead) {
  test_support::Temporary_folder folder;
  // The mode has its prefixed key, but the date stands under plain "date" instead of a key
  // starting with event_.
  folder.write("e.txt", "[event]\nevent_synchronization=actual_date\ndate=2004100\n");
  Common_event event;
  test_support::Event_record record(event);
  ORVEX::VV_File file((folder / "e.txt").c_str());
  ASSERT_TRUE(file.get(record));
  EXPECT_TRUE(event.synchronization.mode.is(M::actual_date));
  EXPECT_EQ(event.synchronization.get_stored_date(), 2004100);
}

TEST(Common_event, DetailsListingLeavesTheFullDeclaration) {
  Common_event event;
  event.ID = "A1";
  std::ostringstream details;
  EXPECT_TRUE(event.write_details(details, true));
  EXPECT_EQ(details.str(),
            "description=0 Days begin\nstatus=Event not reached!\nID=A1\nres_set_ID=0\ncontingency=none\n"
            "operation_type=\noperation_name=\n");
  // The short listing above leaves out the synchronization keys. Declaring the same event again
  // must still give them, so the listing may not leave the event in a shortened state.
  EXPECT_NE(written_keys(event).find("event_synchronization"), std::string::npos);
  std::string label;
  EXPECT_EQ(std::string(event.label_string(label)), "0 Days begin: (A1)");
}

TEST(Common_event_list, SynchronizesOnceAndCountsDatedEvents) {
  Common_event_list events;
  auto *at_begin = new Common_event();
  auto *at_end = new Common_event();
  at_end->synchronization.simulation_event.set(Simulation_event_clad::end);
  events.append(at_begin);
  events.append(at_end);
  const Synchronization begin(Simulation_event_clad::begin, 0);
  // The result counts the events that have a date, not those changed by this call. Only at_begin
  // matches, so it is 1 of 2, and it stays 1 on the second call, which changes nothing.
  EXPECT_EQ(events.synchronize_all(begin, 2005120), 1);
  EXPECT_EQ(at_begin->get_date().get_date32(), 2005120);
  // A later matching occurrence changes nothing, and the event still counts.
  EXPECT_EQ(events.synchronize_all(begin, 2005200), 1);
  EXPECT_EQ(at_begin->get_date().get_date32(), 2005120);
  EXPECT_EQ(at_begin->compare(*at_end), 1);  // an undetermined date counts as 0

  Simple_event simple;
  EXPECT_TRUE(simple.set_selected(true));
  EXPECT_TRUE(simple.is_selected());
  EXPECT_TRUE(simple.clear_date());
  EXPECT_FALSE(simple.has_date());
}

}  // namespace

namespace {

// A record holding one event list in the sections "event:N", read with the
// phenology generation's rules and a clock at noon of day 100 of 2024.
class Phenology_event_record : public ORVEX::Data_record {
public:
  explicit Phenology_event_record(Common_event_list &events) : Data_record("schedule"), events(events) {}
  bool expect_structure(bool for_write) override {
    const bool result = Data_record::expect_structure(for_write);
    set_current_section("schedule");
    auto section = std::make_unique<comment_event_section_VV>("event", events);
    // The rules are set before the section is moved into the record, since the local pointer is
    // empty after the move.
    section->use_phenology_rules([] { return 2024100.5; });
    expect_enumerated_section(std::move(section));
    set_has_structure(true);
    return result;
  }
  Common_event_list &events;
};

TEST(comment_event_section_VV, PhenologyRulesReuseListedEventsAndGiveNewOnesADefaultID) {
  EXPECT_EQ(default_event_ID(2024100.5), "2024100.5000000000 (default)");

  test_support::Temporary_folder folder;
  // The file announces three events while the list holds two. Sections 1 and 2 therefore fill the
  // listed objects, which the pointer comparisons below confirm, and section 3 needs a new one.
  folder.write("s.txt",
               "[schedule]\nevent:count=3\n[event:1]\nID=kept\n[event:2]\nres_set_ID=4\n[event:3]\nres_set_ID=7\n");
  Common_event_list events;
  auto *first = new Common_event();
  auto *second = new Common_event();
  second->ID = "second";
  events.append(first);
  events.append(second);
  Phenology_event_record record(events);
  ORVEX::VV_File file((folder / "s.txt").c_str());
  ASSERT_TRUE(file.get(record));

  ASSERT_EQ(events.count(), 3u);
  EXPECT_EQ(events.get_at(0), first);
  EXPECT_EQ(first->ID, "kept");
  EXPECT_EQ(events.get_at(1), second);
  // Section 2 gives no ID, so the one the event already had survives, while its res_set_ID is
  // taken from the file.
  EXPECT_EQ(second->ID, "second");
  EXPECT_EQ(second->res_set_ID, 4);
  const auto *third = dynamic_cast<const Common_event *>(events.get_at(2));
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->ID, "2024100.5000000000 (default)");
  EXPECT_EQ(third->res_set_ID, 7);
}

}  // namespace
