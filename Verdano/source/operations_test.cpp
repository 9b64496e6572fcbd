/*
 * Checks the management operations and events against fixed expected values: type codes, labels,
 * descriptions, log lines, and the keys they declare for writing and for reading. Two templates
 * carry most of the work. One lets an object declare itself into a fresh record and returns the
 * keys as one string, the other returns the text the object gives of itself. The last tests leave
 * single objects and work on lists, where a section count makes new events and a synchronization
 * turns offsets into dates.
 */
#include <sstream>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "Verdano/source/management_parameters.h"
#include "Verdano/source/testdata/event_record.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"

namespace {

// A record of one section into which an operation or event declares.
class One_section_record : public ORVEX::Data_record {
public:
  // The section is found again under this name, as in find_section("event") further down, so the
  // two strings must stay equal.
  One_section_record() : Data_record("event") {}
};

// The keys an operation or event declares, in order.
template <class Operation>
std::string entries_of(Operation &operation, bool for_write) {
  // The record learns the direction before anything is declared, and the same flag goes to both
  // calls. The direction changes the key set: retain_GAI, for example, is declared for reading but
  // not for writing.
  One_section_record record;
  record.expect_structure(for_write);
  // Events declare through setup_structure and operations through setup_parameters. The branch not
  // taken is discarded at compile time, so a type needs just the one method that applies to it.
  if constexpr (std::is_base_of_v<Common_event, Operation>)
    operation.setup_structure(record, for_write);
  else
    operation.setup_parameters(record, for_write);
  // Every key in the result is followed by a space, the last one too. A search for a key with a
  // space on both sides therefore matches the whole key and not a part of a longer one.
  return test_support::event_section_keys(record);
}

template <class Operation>
std::string description_of(const Operation &operation) {
  std::string text;
  operation.describe(text);
  return text;
}

TEST(Management_operations, ReportTheirTypesLabelsAndSCSCodes) {
  Verdano::N_application_soil_observation_mode_class::Split_application split(0);
  Verdano::N_application_soil_observation_mode sampling;
  Verdano::Auto_clip_biomass_mode clipping;
  Verdano::Harvest_or_clipping_operation harvest;
  Verdano::Residue_operation residue;
  EXPECT_EQ(split.get_type(), 14);
  EXPECT_EQ(split.get_operation_label(), "AUTO_N_APPL");
  EXPECT_EQ(split.get_SCS_code(), 111);
  EXPECT_EQ(sampling.get_type(), 15);
  EXPECT_EQ(sampling.get_operation_label(), "SOIL_N_SAMPLING");
  EXPECT_EQ(clipping.get_type(), 16);
  EXPECT_EQ(clipping.get_operation_label(), "AUTO_CLIP_BIOMASS");
  EXPECT_EQ(clipping.get_SCS_code(), 89);
  // OP_ID and the type are separate numbers: this mode answers type 16 while it holds OP_ID 17, so
  // one cannot stand in for the other.
  EXPECT_EQ(clipping.OP_ID, 17);
  EXPECT_TRUE(clipping.is_automatic_mode());
  EXPECT_FALSE(harvest.is_automatic_mode());
  EXPECT_EQ(harvest.get_SCS_code(), 89);
  EXPECT_EQ(residue.get_type(), 4);
  EXPECT_EQ(Verdano::Biomatter_application_operation().get_type(), 8);
  EXPECT_EQ(Verdano::Chemical_operation().get_type(), 9);
}

// The kind tables of both builds: equal up to 11, different from 12 up.
TEST(Management_operations, KindTablesOfBothBuilds) {
  // A null label_V4_17 marks a code without a kind in the newer table. The loop then skips the
  // second comparison, as it does for code 19.
  struct Row {
    int32_t code;
    const char *label_V4_14, *caption_V4_14, *label_V4_17;
  };
  const Row rows[] = {
      {11, "AUTO_N_OPTIMAL", "Auto nitrogen mode: optimal", "AUTO_N_OPTIMAL"},
      {12, "AUTO_NO3", "Auto nitrogen mode: NO3", "AUTO_N"},
      {13, "AUTO_NO3_BALANCED", "Auto nitrogen mode: NO3 balanced based", "AUTO_N_BALANCED"},
      {14, "AUTO_NO3_CALIBRATED", "Auto nitrogen mode: NO3 local calibration", "AUTO_N_APPL"},
      {15, "AUTO_NO3_APPL", "Auto nitrogen mode: NO3 split application", "SOIL_N_SAMPLING"},
      {16, "SOIL_N_SAMPLING", "Soil N sampling", "AUTO_CLIP_BIOMASS"},
      {17, "AUTO_CLIP_BIOMASS", "Auto clip biomass mode", "RECALIBRATION"},
      {18, "RECALIBRATION", "Recalibration", "PROFILE_PRINT"},
      {19, "PROFILE_PRINT", "Profile print", nullptr},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.code);
    // The same number means different things in the two tables: 16 is SOIL_N_SAMPLING in V4_14 and
    // AUTO_CLIP_BIOMASS in V4_17. From SOIL_N_SAMPLING on, the older code is one higher than the
    // newer one, so a code has to be read with the table it belongs to.
    const Verdano_Op_labeled older(row.code, Verdano_Op_labeled::types_V4_14);
    std::string label;
    older.append_label_to(label);
    EXPECT_EQ(label, row.label_V4_14);
    EXPECT_EQ(older.caption(), row.caption_V4_14);
    if (row.label_V4_17) {
      // Without a table argument the constructor uses the newer labels.
      const Verdano_Op_labeled newer(row.code);
      std::string newer_label;
      newer.append_label_to(newer_label);
      EXPECT_EQ(newer_label, row.label_V4_17);
    }
  }
  // A null label follows the last kind: the older table ends with code 19 and has it at index 20,
  // the newer ends with 18 and has it at 19.
  EXPECT_EQ(Verdano_Op_labeled::types_V4_14[20].label, nullptr);
  EXPECT_EQ(Verdano_Op_labeled::types_V4_17[19].label, nullptr);
  for (int32_t code = 0; code <= 11; ++code) {
    std::string a, b;
    Verdano_Op_labeled(code, Verdano_Op_labeled::types_V4_14).append_label_to(a);
    Verdano_Op_labeled(code).append_label_to(b);
    EXPECT_EQ(a, b) << code;
  }
}

TEST(Management_operations, DescribeThemselves) {
  Verdano::Tillage_operation tillage;
  // Parts that are not set still leave their separators, so an untouched tillage shows four colons
  // in a row and a closing space.
  EXPECT_EQ(description_of(tillage), "Tillage:::: ");
  tillage.terminate_crop = true;
  EXPECT_EQ(description_of(tillage), "Tillage::::  Terminate crop");
  tillage.SCS_code = 11;
  tillage.NRCS_field_op = "Chisel, st. pt.";
  tillage.terminate_crop = false;
  // The four separators are still there: the field operation stands after the first, the SCS code,
  // spelled out as text, after the second, and the last two close the line. Clearing
  // terminate_crop has removed its phrase again.
  EXPECT_EQ(description_of(tillage),
            "Tillage: (field operation:Chisel, st. pt.): (SCS code:primary Chisel (Straight) spacing:\"18):: ");
  EXPECT_EQ(description_of(Verdano::Residue_operation()), "Residue:::");
  Verdano::Irrigation_operation irrigation;
  // A reverse search that starts at position 0 can match just there, so the result 0 means that
  // the text begins with this phrase.
  EXPECT_EQ(description_of(irrigation).rfind("Irrigation:::Irrigation Refill plant available water", 0), 0u)
      << description_of(irrigation);
  EXPECT_EQ(description_of(Verdano::N_application_soil_observation_mode()),
            "Soil sampling depth 1.0. Total seasonal application to be applied: calculated when sampling is performed "
            "at runtime.");
  Verdano::N_application_soil_observation_mode_class::Split_application split(0);
  // One percentage serves both nitrogen forms: 30 appears for NO3 and again for NH4.
  split.percent_of_application = 30;
  // Split applications answer the SCS code 111 whatever they store.
  EXPECT_EQ(description_of(split),
            "Auto nitrogen mode: N split application:: (SCS code: Fertilization (Injected)):Percent of seasonal "
            "application NO3:  30% NH4:  30%");
  Verdano::Inorganic_nitrogen_operation fertilizer;
  // Ammonium is left unset and is still listed with 0.000, so a zero amount does not drop its part
  // of the text.
  fertilizer.NO3_N = 50;
  EXPECT_EQ(description_of(fertilizer), "Inorganic nitrogen:::Nitrate:50.000 kg N/ha|Ammonium:0.000 kg N/ha|");
}

TEST(Management_operations, LogTheirIdentificationAndParameters) {
  Verdano::Irrigation_operation irrigation;
  std::ostringstream identification;
  irrigation.log_identification(identification);
  EXPECT_EQ(identification.str(), "op_ID=0\ntype=Irrigation\n");
  std::ostringstream parameters;
  irrigation.log_parameters(parameters);
  // A new irrigation refills to plant available water, and its log then has no amount line.
  EXPECT_NE(parameters.str().find("refill_PAW=true\n"), std::string::npos) << parameters.str();
  EXPECT_EQ(parameters.str().find("amount="), std::string::npos);
}

TEST(Management_operations, DeclareTheirEntriesInOrder) {
  Verdano::Tillage_operation tillage;
  EXPECT_EQ(entries_of(tillage, true),
            "description name start_hour duration OP_ID carbon_footprint terminate_crop NRCS_field_op SCS_code "
            "dust_mulch dust_mulch_depth dust_mulch_effective_days dust_mulch_intensity sand_oxidation "
            "clay_oxidation ");
  Verdano::Harvest_or_clipping_operation harvest;
  // Both directions are checked, since a key that is declared for reading alone is accepted from a
  // file but not written back.
  EXPECT_EQ(entries_of(harvest, true).find(" retain_GAI "), std::string::npos);
  EXPECT_NE(entries_of(harvest, false).find("trim_biomass_removed clipping_fate trim_removed_to_surface retain_GAI "),
            std::string::npos);
  Verdano::Auto_clip_biomass_mode clipping;
  const std::string clip = entries_of(clipping, true);
  EXPECT_NE(clip.find("use graze return_as_manure dispose residue live dead root_dead root_loss root_live "
                      "adj_rel_growth max_LAI max_biomass after_flowering"),
            std::string::npos)
      << clip;
  Verdano::N_application_soil_observation_mode_class::Split_application split(0);
  EXPECT_NE(entries_of(split, true).find("SCS_code percent ammonium_source"), std::string::npos);
  Verdano::Organic_nitrogen_operation organic;
  // NH3_amount follows the same pattern: absent when writing, and placed between NH3_N and
  // dry_matter when reading.
  EXPECT_EQ(entries_of(organic, true).find("NH3_amount"), std::string::npos);
  EXPECT_NE(entries_of(organic, false).find("NH3_N NH3_amount dry_matter"), std::string::npos);
}

TEST(Management_operations, KeepTheirInitialValuesAndAliases) {
  Verdano::Auto_clip_biomass_mode clipping;
  clipping.terminate_crop = true;  // as read from a file
  // Called for its side effect, the returned keys are dropped. Declaring the entries sets
  // terminate_crop back to false, whatever value it had before.
  entries_of(clipping, true);
  EXPECT_FALSE(clipping.terminate_crop);
  EXPECT_FLOAT_EQ(clipping.max_biomass, 4000);
  EXPECT_FLOAT_EQ(clipping.adj_relative_growth_rate, 1);
  Verdano::Irrigation_operation irrigation;
  EXPECT_FLOAT_EQ(irrigation.max_application_mm, 200);

  Verdano::Organic_nitrogen_operation organic;
  // A dry matter other than 0 decides before the form does: 15 counts as liquid although the form
  // is solid, and 25 does not although the form is liquid. At 0 the form decides, and slurry then
  // counts as liquid.
  const struct {
    float dry_matter;
    int32_t form;
    bool liquid;
  } cases[] = {{15, Solid_liquid_form_labeled::solid, true},
               {25, Solid_liquid_form_labeled::liquid, false},
               {0, Solid_liquid_form_labeled::slurry, true},
               {0, Solid_liquid_form_labeled::solid, false}};
  for (const auto &c : cases) {
    organic.dry_matter = c.dry_matter;
    organic.form.set(c.form);
    EXPECT_EQ(organic.is_liquid(), c.liquid) << c.dry_matter;
  }
  Verdano::Biomatter_application_operation biomatter;
  EXPECT_STREQ(biomatter.biomatter.c_str(), "\\Simulation\\Database\\biomatter\\swine.VD_manure");
}

TEST(Management_operations, ReadTheWettingFractionsUnderEitherKey) {
  Verdano::Irrigation_operation irrigation;
  One_section_record record;
  record.expect_structure(false);
  irrigation.setup_parameters(record, false);
  // The entry arrives after the declaration, as a line of a file would, and its text ends up in
  // the member that the declaration bound to the key.
  record.find_section("event")->add_entry("wetting_surface_evaporation_area_fraction", "0.5", false);
  EXPECT_FLOAT_EQ(irrigation.surface_evaporation_area_fraction, 0.5f);
  std::string both;
  // Both key names contain the searched text, so one pass collects both lines, each cut at its
  // first space. Equal values show that the two keys stand for one member.
  ORVEX::for_each_item(record.find_section("event")->get_entries(), [&](ORVEX::Item *entry) {
    std::string line;
    static_cast<ORVEX::VV_abstract_entry *>(entry)->label_string(line);
    if (line.find("surface_evaporation_area") != std::string::npos) both += line.substr(0, line.find(' ')) + "\n";
  });
  EXPECT_EQ(both, "wetting_surface_evaporation_area_fraction=0.50000000\nsurface_evaporation_area=0.50000000\n")
      << both;
}

TEST(Management_events, DeclareTheTranslatorsEventEntries) {
  Tillage_event event;
  // The mode decides which timing keys are written: with a growth stage the event has an offset
  // and a phenologic key but no date.
  event.synchronization.mode.set(Synchronization_mode_clad::after_normal_crop_growth_stage);
  const std::string keys = entries_of(event, true);
  EXPECT_EQ(keys.rfind("ID res_set_ID contingency operation_type operation_name operation_filename "
                       "enable_for_model event_synchronization event_offset event_phenologic reschedule enabled "
                       "checked description name",
                       0),
            0u)
      << keys;
  EXPECT_EQ(keys.find("event_date"), std::string::npos);
  EXPECT_EQ(keys.find("begin_"), std::string::npos);
  const std::string reading = entries_of(event, false);
  // These keys are taken when reading. None that starts with "begin_" is written, as the check
  // above shows.
  for (const char *key : {"begin_synchronization", "sync", "phen_sync", "synchronisation", "end_synchronization",
                          "interval_time_step", "event_repetitions"})
    EXPECT_NE(reading.find(std::string(" ") + key + " "), std::string::npos) << key;
}

TEST(Management_events, ACountBeyondTheListAppendsNewEvents) {
  Verdano::Management_parameters management;
  // Two events are in the list before the section asks for three, so that just the third has to be
  // made.
  management.tillage_events.append(new Tillage_event());
  management.tillage_events.append(new Tillage_event());
  management.expect_structure(false);
  ORVEX::VV_enumerated_section *tillage = management.find_enumerated_section("tillage");
  ASSERT_NE(tillage, nullptr);
  // The new count takes effect in setup_structure, which fills the list up to it. Index 2 then
  // holds the added event, and the cast proves that it is of the section's own kind.
  tillage->set_count(3, false);
  tillage->setup_structure(management, false);
  EXPECT_EQ(management.tillage_events.count(), 3u);
  EXPECT_NE(dynamic_cast<Tillage_event *>(management.tillage_events.get_at(2)), nullptr);
}

}  // namespace

namespace {

TEST(Management_events, SynchronizeOnlyTheEventsOfTheOwnerGiven) {
  Common_event_list events;
  // One event of owner 1 and two of owner 2, alike in mode and offset, so that the owner alone can
  // make a difference.
  for (int32_t owner : {1, 2, 2}) {
    auto *event = new Tillage_event();
    event->synchronization.mode.set(Synchronization_mode_clad::before_planting);
    event->synchronization.offset = 10;
    event->owner = owner;
    events.append(event);
  }
  Synchronization planting(Simulation_event_clad::begin, 0);
  planting.mode.set(Synchronization_mode_clad::before_planting);
  // The offset counts back from the planting date: 2001130 less 10 gives 2001120. Owner 2 as the
  // last argument leaves the first event without a date.
  EXPECT_EQ(events.synchronize_all(planting, 2001130, 2), 2u);
  EXPECT_FALSE(dynamic_cast<Common_event *>(events.get_at(0))->has_date());
  EXPECT_EQ(dynamic_cast<Common_event *>(events.get_at(1))->date.get_date32(), 2001120);
  // A later matching synchronization does not move a date.
  EXPECT_EQ(events.synchronize_all(planting, 2001200), 3u);
  // The call without an owner returned 3, so it counts the events that match and not the dates it
  // sets. The two dated events keep 2001120, while the first now gets 2001200 less 10, which is
  // 2001190.
  EXPECT_EQ(dynamic_cast<Common_event *>(events.get_at(1))->date.get_date32(), 2001120);
  EXPECT_EQ(dynamic_cast<Common_event *>(events.get_at(0))->date.get_date32(), 2001190);
  // All three events now belong to owner 7, whoever owned them before, so removing that owner's
  // events empties the list.
  events.set_owner(7);
  EXPECT_EQ(events.remove_events_of(7), 3u);
  EXPECT_TRUE(events.is_empty());
}

}  // namespace
