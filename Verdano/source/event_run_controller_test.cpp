// The run controller's generation of synchronizations and events.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Verdano/source/event.h"
#include "Verdano/source/testdata/event_record.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/testdata/written_document.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using M = Synchronization_mode_clad;

// A record of a synchronization alone, declared with the prefix.
class Synchronization_record : public ORVEX::Data_record {
public:
  // Keeps a reference and a bare pointer, so the synchronization and the prefix text must outlive
  // the record. A null prefix asks for keys without one.
  Synchronization_record(Synchronization &synchronization, const char *prefix)
      : Data_record("event"), synchronization(synchronization), prefix(prefix) {}
  // Answers what the base class answered; the result of the synchronization's own set-up is not
  // passed on.
  bool expect_structure(bool for_write) override {
    const bool result = Data_record::expect_structure(for_write);
    synchronization.setup_structure(*this, for_write, prefix);
    set_has_structure(true);
    return result;
  }
  Synchronization &synchronization;
  const char *prefix;
};

// Makes the same generation switch that use_keys makes for an event, so a synchronization can be
// tested without one.
Synchronization older_synchronization(int32_t mode) {
  Synchronization synchronization(Simulation_event_clad::begin, 0);
  synchronization.use_run_controller_generation();
  synchronization.mode.set(mode);
  return synchronization;
}

// The caller owns the event. The key set is a static object, so the address the event keeps stays
// valid.
Common_event *older_event() {
  auto *event = new Common_event();
  event->use_keys(Common_event::run_controller_keys);
  return event;
}

// Goes through a real file, so key lookup and label parsing are both exercised. The section header
// must be "event", the name Synchronization_record gives itself. The answer is the mode label, a
// space and the version-3 label, such as "thermal_time no_sync".
std::string read_back(const std::string &text, Synchronization &synchronization, const char *prefix) {
  test_support::Temporary_folder folder;
  const std::string path = folder.write("e.txt", "[event]\n" + text);
  Synchronization_record record(synchronization, prefix);
  ORVEX::VV_File file(path.c_str());
  file.get(record);
  std::string mode, V3;
  synchronization.mode.append_label_to(mode);
  synchronization.V3_synchronization.append_label_to(V3);
  return mode + " " + V3;
}

// The key list depends on the mode: actual_date needs only a date, thermal_time has no offset. The
// prefix goes on most keys but not on "reschedule", and a null prefix leaves "synchronization"
// bare.
TEST(Synchronization, RunControllerDeclaresTheKeysOfItsModeWithPrefix) {
  struct Case {
    int32_t mode;
    const char *prefix;
    const char *keys;
  } cases[] = {
      {M::after_normal_crop_growth_stage, "event_",
       "event_synchronization event_offset event_phenologic reschedule event_repeat_each_season "},
      {M::actual_date, "event_", "event_synchronization event_date "},
      {M::thermal_time, "begin_", "begin_synchronization begin_thermal_time reschedule begin_repeat_each_season "},
      {M::relative_to_simulation_event, nullptr, "synchronization offset relative_to_simulation_event "},
  };
  for (const Case &c : cases) {
    Synchronization synchronization = older_synchronization(c.mode);
    Synchronization_record record(synchronization, c.prefix);
    EXPECT_EQ(test_support::keys_of(record), c.keys) << c.mode;
  }
}

// Whether a key has its version-3 meaning depends on the prefix. Without one, "synchronization" is
// the current mode key, so after_emergence is not taken as a version-3 value and the mode ends as
// actual_date. With "event_" the current key is "event_synchronization", which frees the bare key
// for the version-3 reading, here also in capitals.
TEST(Synchronization, RunControllerReadsVersion3KeysOnlyWhereNotBound) {
  struct Case {
    const char *text;
    const char *prefix;
    const char *expected;  // mode and version-3 value
  } cases[] = {
      {"synchronization=after_emergence\n", nullptr, "actual_date no_sync"},
      {"phen_sync=after_emergence\n", nullptr, "relative_to_simulation_event after_emergence"},
      {"sync=after_flowering\n", "event_", "relative_to_simulation_event after_flowering"},
      {"synchronisation=relative_date\n", "event_", "relative_to_simulation_event relative_date"},
      {"sync=after_flowering\nphen_sync=after_harvest\n", "end_", "relative_to_simulation_event no_sync"},
      {"synchronization=AFTER_MATURITY\n", "event_", "relative_to_simulation_event after_maturity"},
      {"event_synchronization=thermal_time\n", "event_", "thermal_time no_sync"},
  };
  for (const Case &c : cases) {
    // The starting mode is the one expected wherever only a version-3 value was read, which shows
    // that reading alone does not convert it.
    Synchronization synchronization = older_synchronization(M::relative_to_simulation_event);
    EXPECT_EQ(read_back(c.text, synchronization, c.prefix), c.expected) << c.text;
  }
}

// Rows with false are version-3 values that have no counterpart: the call answers false and must
// leave mode and stage as they were.
TEST(Synchronization, ConvertsVersion3Values) {
  struct Case {
    const char *V3;
    bool converted;
    int32_t mode;
    const char *stage;
  } cases[] = {
      {"before_planting", true, M::before_planting, "sowing"},
      {"after_planting", true, M::after_normal_crop_growth_stage, "sowing"},
      {"after_emergence", true, M::after_normal_crop_growth_stage, "emergence"},
      {"after_flowering", true, M::after_normal_crop_growth_stage, "flowering"},
      {"after_grain_filling", true, M::after_normal_crop_growth_stage, "filling"},
      {"after_maturity", true, M::after_normal_crop_growth_stage, "maturity"},
      {"after_harvest", true, M::after_normal_crop_growth_stage, "harvest"},
      {"after_dormancy", true, M::after_normal_crop_growth_stage, "dormant"},
      {"actual_date", true, M::actual_date, "sowing"},
      {"relative_date", true, M::relative_to_sow_date, "sowing"},
      {"no_sync", false, M::relative_to_simulation_event, "sowing"},
      {"after_veraison", false, M::relative_to_simulation_event, "sowing"},
      {"relative_to_end_date", false, M::relative_to_simulation_event, "sowing"},
  };
  for (const Case &c : cases) {
    // No converted row ends in this starting mode, so a conversion that did nothing would show up
    // in the mode check.
    Synchronization synchronization = older_synchronization(M::relative_to_simulation_event);
    // An arbitrary nonzero offset, to show that conversion leaves the offset alone.
    synchronization.offset = 7;
    synchronization.V3_synchronization.set_label(c.V3);
    EXPECT_EQ(synchronization.convert_from_V3(), c.converted) << c.V3;
    EXPECT_EQ(synchronization.mode.get(), c.mode) << c.V3;
    std::string stage;
    synchronization.normal_crop_stage.append_label_to(stage);
    EXPECT_EQ(stage, c.stage) << c.V3;
    EXPECT_EQ(synchronization.offset, 7) << c.V3;
  }
}

// The dates python3's calendar gives: the reference day moved by the offset,
// or the month and day of the own date (year 2000 standing for the leap year
// 0, 2001 for year 1) placed in the target year.
TEST(Synchronization, DeterminedDatesAgreeWithAnOutsideCalendar) {
  // Stored dates are year*1000 + day, with the year counted from the reference year: 1365 with
  // reference 2003001 is 31 December of 2004, hence 2004366. The other rows cross year ends, such
  // as 70 days before 2000040, which is 1999335.
  struct Case {
    int32_t mode;
    int32_t simulation_event;
    int16_t offset;
    int32_t stored;
    int32_t reference;
  } cases[] = {
      {M::relative_to_sow_date, 0, 0, 1061, 2003100},  // 2 March of a common year: 2 March 2004
      {M::relative_to_sow_date, 0, 0, 61, 2003100},
      {M::relative_to_sow_date, 0, 0, 60, 2003100},
      {M::relative_to_sow_date, 0, 0, 60, 2004100},
      {M::relative_to_sow_date, 0, 0, 1365, 2003001},
      {M::relative_to_sow_date, 0, 0, 366, 2003001},
      {M::relative_to_sow_date, 0, 0, 2059, 1998200},
      {M::relative_to_simulation_event, 1, 10, 0, 2001005},
      {M::relative_to_simulation_event, 0, 400, 0, 1999300},
      {M::before_planting, 0, 70, 0, 2000040},
      {M::after_normal_crop_growth_stage, 0, 365, 0, 1900001},
      {M::after_fruit_tree_growth_stage, 0, 1, 0, 1600366},
  };
  // The script compares modes by number: 1 is relative to a simulation event, 2 to the sow date, 3
  // before planting, and the rest add the offset. Renumbering the enumerators would send rows to
  // the wrong branch. 29 February in a common year raises ValueError and becomes 1 March.
  std::string script =
      "import datetime,sys\n"
      "def date(n):\n"
      "  return datetime.date(n//1000,1,1)+datetime.timedelta(days=n%1000-1)\n"
      "def number(d):\n"
      "  return d.year*1000+d.timetuple().tm_yday\n"
      "for line in sys.argv[1:]:\n"
      "  mode,event,offset,stored,ref=map(int,line.split(','))\n"
      "  r=date(ref)\n"
      "  if mode==2:\n"
      "    own=date((2000+stored//1000)*1000+stored%1000)\n"
      "    y=stored//1000+ref//1000\n"
      "    try: d=datetime.date(y,own.month,own.day)\n"
      "    except ValueError: d=datetime.date(y,3,1)\n"
      "  elif mode==1: d=r+datetime.timedelta(days=offset if event==0 else -offset)\n"
      "  elif mode==3: d=r-datetime.timedelta(days=offset)\n"
      "  else: d=r+datetime.timedelta(days=offset)\n"
      "  print(number(d))\n";
  // One interpreter run handles all rows, each passed as an argument of five numbers joined by
  // commas.
  std::vector<std::string> argv{"/usr/bin/python3", "-c", script};
  for (const Case &c : cases)
    argv.push_back(std::to_string(c.mode) + "," + std::to_string(c.simulation_event) + "," + std::to_string(c.offset) +
                   "," + std::to_string(c.stored) + "," + std::to_string(c.reference));
  std::istringstream expected(test_support::run_program(argv).output);
  for (const Case &c : cases) {
    int32_t outside = 0;
    // Results come in the order of the cases, one per line. If the program gave no output, the
    // test stops here instead of comparing with 0.
    ASSERT_TRUE(expected >> outside);
    Synchronization synchronization = older_synchronization(c.mode);
    synchronization.simulation_event.set(c.simulation_event);
    synchronization.offset = c.offset;
    synchronization.set_stored_date(c.stored);
    EXPECT_EQ(synchronization.determine_date(c.reference), outside) << c.mode << " " << c.stored << " " << c.reference;
  }
  // The worked examples: year 0 counts as a leap year.
  Synchronization sow = older_synchronization(M::relative_to_sow_date);
  // Year 1 counts as a common year, so day 61 is 2 March. The target year is 2003 + 1, a leap
  // year, where 2 March is day 62.
  sow.set_stored_date(1061);
  EXPECT_EQ(sow.determine_date(2003100), 2004062);
  // In leap year 0, day 61 is 1 March, which is day 60 of 2003.
  sow.set_stored_date(61);
  EXPECT_EQ(sow.determine_date(2003100), 2003060);
  // Day 60 of year 0 is 29 February. 2003 has none, so it moves to 1 March and gives the same date
  // as 61.
  sow.set_stored_date(60);
  EXPECT_EQ(sow.determine_date(2003100), 2003060);
  Synchronization end = older_synchronization(M::relative_to_simulation_event);
  end.simulation_event.set(Simulation_event_clad::end);
  end.offset = 10;
  // An offset from the end counts backwards: 5 January 2001 less 10 days is 26 December 2000, day
  // 361 of a leap year.
  EXPECT_EQ(end.determine_date(2001005), 2000361);
}

TEST(Synchronization, RunControllerTextsAndMatching) {
  Synchronization fruit = older_synchronization(M::after_fruit_tree_growth_stage);
  fruit.offset = 10;
  fruit.fruit_tree_stage.set_label("rapid_fruit_development");
  Synchronization thermal = older_synchronization(M::thermal_time);
  thermal.thermal_time = 500;
  std::string a, b;
  EXPECT_EQ(std::string(fruit.append_to_string(a)), "10 Days after rapid fruit development");
  EXPECT_EQ(std::string(thermal.append_to_string(b)), "500 Degree days");
  // Thermal time adds no days: the determined date is the reference date itself.
  EXPECT_EQ(thermal.determine_date(2005100), 2005100);
  Synchronization flowering = older_synchronization(M::after_normal_crop_growth_stage);
  Synchronization maturity = older_synchronization(M::after_normal_crop_growth_stage);
  flowering.normal_crop_stage.set_label("flowering");
  maturity.normal_crop_stage.set_label("maturity");
  // Pins the positions of the stage labels, so inserting a stage before them is noticed.
  EXPECT_EQ(flowering.normal_crop_stage.get(), 4);
  EXPECT_EQ(maturity.normal_crop_stage.get(), 8);
  EXPECT_FALSE(flowering.is_synchronized_with(maturity));
  Synchronization other_thermal = older_synchronization(M::thermal_time);
  other_thermal.thermal_time = 900;
  // The amounts 500 and 900 differ and still match, so thermal_time takes no part in the
  // comparison, whereas a different crop stage above prevents a match.
  EXPECT_TRUE(thermal.is_synchronized_with(other_thermal));
}

// The single event also has a Period object, but without repetition or an operation it counts as
// not periodic, so it gets the event_ prefix and no period entries.
TEST(Common_event, RunControllerKeysOfPeriodicAndSingleEvents) {
  std::unique_ptr<Common_event> single(older_event());
  single->synchronization.mode.set(M::after_normal_crop_growth_stage);
  test_support::Event_record single_record(*single);
  EXPECT_EQ(test_support::keys_of(single_record),
            "ID res_set_ID contingency operation_type operation_name operation_filename enable_for_model "
            "event_synchronization event_offset event_phenologic reschedule event_repeat_each_season enabled "
            "checked ");
  std::unique_ptr<Common_event> periodic(older_event());
  // This flag alone turns the event periodic: the prefix becomes begin_ and the period's entries
  // follow "checked", with the end synchronization first.
  periodic->period->repeat_event = true;
  periodic->period->interval_time_step.set_label("fortnight");
  test_support::Event_record periodic_record(*periodic);
  EXPECT_EQ(test_support::keys_of(periodic_record),
            "ID res_set_ID contingency operation_type operation_name operation_filename enable_for_model "
            "begin_synchronization begin_offset begin_relative_to_simulation_event enabled checked "
            "end_synchronization end_offset end_relative_to_simulation_event repeat_event event_repetitions "
            "interval_time_step interval period_repetitions period_cycle_years ");
  std::string written;
  // The run controller writes the interval step as its label, not as a value with units.
  periodic_record.find_section("event")->find_entry("interval_time_step")->append_to_string(written);
  EXPECT_EQ(written, "fortnight");
}

// This build's event dates: year, abbreviated month and day with "/" and the
// day of year; the newer build keeps its own form.
TEST(Common_event, RunControllerDateText) {
  // The day of the year is padded to three digits: 2004060 is 29 February, 31 + 29 days, written
  // "(060)".
  struct Case {
    int32_t date;
    const char *older, *newer;
  };
  const Case cases[] = {
      {2005120, "2005/Apr/30(120)", "2005-04-30"},
      {2004060, "2004/Feb/29(060)", "2004-02-29"},
      {1999365, "1999/Dec/31(365)", "1999-12-31"},
  };
  for (const Case &c : cases) {
    std::unique_ptr<Common_event> older(older_event());
    older->date.set_date32(c.date);
    std::string text;
    EXPECT_STREQ(older->append_to_string(text), c.older);
    std::ostringstream log;
    older->log(log, false);
    EXPECT_EQ(log.str().substr(0, log.str().find('\n')), "date=" + std::to_string(c.date) + " (" + c.older + ")");
    Common_event newer;
    newer.date.set_date32(c.date);
    // append_to_string adds to the buffer, so the older text has to go before the newer one is
    // compared.
    text.clear();
    EXPECT_STREQ(newer.append_to_string(text), c.newer);
  }
}

// Logging shares setup_structure with writing and switches it to the leading entries for a while.
// A switch left on would take the synchronization out of the second file, so the event is written
// before and after and compared.
TEST(Common_event, RunControllerLogChangesNothingWritten) {
  test_support::Temporary_folder folder;
  std::unique_ptr<Common_event> event(older_event());
  event->ID = "irrigation 1";
  event->synchronization.mode.set(M::actual_date);
  event->synchronization.set_stored_date(2005120);
  const auto write = [&](const std::string &name) {
    // A new record for each write makes the event declare its structure again, so the second file
    // reflects the event's state after logging.
    test_support::Event_record record(*event);
    ORVEX::VV_File file((folder / name).c_str());
    EXPECT_TRUE(test_support::write_document(file, record));
    return test_support::read_file(folder / name).value_or("");
  };
  const std::string before = write("before.txt");
  std::ostringstream log;
  EXPECT_TRUE(event->log(log, true));
  // The stored date belongs to the synchronization, not to the event, so the event counts as
  // undated: "date=0", and the brackets hold the synchronization's own text, not the run
  // controller's date form. The description is empty because there is neither an operation type
  // nor an operation.
  EXPECT_EQ(log.str().substr(0, log.str().find("ID=")),
            "date=0 (2005-04-30 (actual date))\ndescription=\nstatus=Event not reached\n");
  EXPECT_NE(log.str().find("enable_for_model=secondary_only\n"), std::string::npos);
  // Synchronization entries come after the point where the leading entries end, so the log must
  // not have them.
  EXPECT_EQ(log.str().find("event_synchronization"), std::string::npos);
  EXPECT_EQ(write("after.txt"), before);
  // A failed read gives an empty text, and two empty texts would be equal; this makes sure the
  // compared file has content.
  EXPECT_NE(before.find("event_date=2005120"), std::string::npos) << before;
}

}  // namespace
