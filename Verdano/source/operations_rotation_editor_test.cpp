// The operations as the rotation editor's build declares, describes and logs
// them.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Verdano/source/management_parameters_rotation_editor.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"

namespace {

class One_section_record : public ORVEX::Data_record {
public:
  One_section_record() : Data_record("event") {}
};

// "key=value" lines of what the operation declares (for writing, or for
// reading after the given lines were read into it).
template <class Operation>
std::string lines_of(Operation &operation, bool for_write, const std::string &read = {}) {
  One_section_record record;
  record.expect_structure(for_write);
  operation.setup_parameters(record, for_write);
  ORVEX::VV_Section *section = record.find_section("event");
  std::istringstream in(read);
  for (std::string line; std::getline(in, line);) {
    const auto equal = line.find('=');
    section->add_entry(line.substr(0, equal), line.substr(equal + 1), false);
  }
  std::string lines;
  ORVEX::for_each_item(section->get_entries(), [&](ORVEX::Item *entry) {
    std::string line;
    static_cast<ORVEX::VV_abstract_entry *>(entry)->label_string(line);
    lines += line + "\n";
  });
  return lines;
}

template <class Operation>
std::string keys_of(Operation &operation, bool for_write) {
  std::string keys;
  std::istringstream in(lines_of(operation, for_write));
  for (std::string line; std::getline(in, line);) keys += line.substr(0, line.find('=')) + " ";
  return keys;
}

template <class Operation>
std::string description_of(const Operation &operation) {
  std::string text;
  operation.describe(text);
  return text;
}

template <class Operation>
std::string log_of(const Operation &operation) {
  std::ostringstream out;
  operation.log_parameters(out);
  return out.str();
}

bool holds(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// A line "key=value", alone or followed by the caption that files write after
// a validated number.
bool has_line(const std::string &lines, const std::string &line) {
  const std::string text = "\n" + lines;
  for (auto at = text.find("\n" + line); at != std::string::npos; at = text.find("\n" + line, at + 1)) {
    const char next = text[at + 1 + line.size()];
    if (next == '\n' || next == ' ') return true;
  }
  return false;
}

TEST(Field_operation, DeclaresWithoutSCSCodeAndDescribesItsNRCSCode) {
  rotation_editor::Tillage_operation tillage;
  EXPECT_EQ(keys_of(tillage, true),
            "description name start_hour duration OP_ID carbon_footprint terminate_crop NRCS_field_op dust_mulch "
            "dust_mulch_depth dust_mulch_effective_days dust_mulch_intensity sand_oxidation clay_oxidation ");
  EXPECT_EQ(description_of(tillage), "Tillage::: ");
  EXPECT_EQ(log_of(tillage), "op_ID=0\ntype=Tillage\nterminate_crop=false\n");
  tillage.NRCS_field_op = "Subsoiler";
  tillage.SCS_code = 15;  // not part of this build
  tillage.OP_ID = 7;
  EXPECT_EQ(description_of(tillage), "Tillage: (field operation:Subsoiler):: ");
  EXPECT_EQ(log_of(tillage), "op_ID=7\ntype=Tillage\nNRCS=Subsoiler\nterminate_crop=false\n");
  EXPECT_TRUE(holds(lines_of(tillage, false, "OP_ID=12\n"), "OP_ID=12\n"));
  EXPECT_EQ(tillage.OP_ID, 12);
}

TEST(Field_operation, ACopyKeepsWhatItDoesAndStartsWithoutNameOrTermination) {
  Verdano::Field_operation original(Verdano_Op_clad::SOWING);
  original.name = "Early sowing";
  original.OP_ID = 4;
  original.carbon_footprint = 2.5f;
  original.start_hour = 7;
  original.duration = 3;
  original.NRCS_field_op = "Drill, double disk";
  original.terminate_crop = true;
  original.use_rotation_editor_build();
  const Verdano::Field_operation copy(original);
  EXPECT_EQ(copy.get_type(), Verdano_Op_clad::SOWING);
  EXPECT_EQ(copy.OP_ID, 4);
  EXPECT_FLOAT_EQ(copy.carbon_footprint, 2.5f);
  EXPECT_EQ(copy.start_hour, 7);
  EXPECT_EQ(copy.duration, 3);
  EXPECT_EQ(copy.NRCS_field_op, "Drill, double disk");
  EXPECT_TRUE(copy.rotation_editor);
  EXPECT_TRUE(copy.name.empty());
  EXPECT_FALSE(copy.terminate_crop);
  EXPECT_EQ(copy.get_operation_label(), "SOWING");
}

TEST(Tillage_operation, NewTillageAndResidueOperationsOfThisBuild) {
  rotation_editor::Tillage_operation tillage;
  const std::string written = lines_of(tillage, true);
  for (const char *line :
       {"terminate_crop=false", "dust_mulch=false", "dust_mulch_depth=10.00000000", "dust_mulch_effective_days=30",
        "dust_mulch_intensity=0.00000000", "sand_oxidation=1.50000000", "clay_oxidation=0.50000000"})
    EXPECT_TRUE(has_line(written, line)) << line << written;
  // One terminate_crop entry, bound to the one flag.
  EXPECT_EQ(written.find("terminate_crop="), written.rfind("terminate_crop="));
  lines_of(tillage, false, "terminate_crop=true\n");
  EXPECT_TRUE(tillage.terminate_crop);
  EXPECT_EQ(description_of(tillage), "Tillage:::  Terminate crop");

  rotation_editor::Residue_operation residue;
  EXPECT_EQ(residue.get_type(), 4);
  EXPECT_EQ(residue.operation_type.caption(), "Residue");
  EXPECT_EQ(description_of(residue), "Residue::");
  EXPECT_EQ(log_of(residue), "op_ID=0\ntype=Residue\n");
  EXPECT_EQ(keys_of(residue, true), keys_of(tillage, true));
}

TEST(Inorganic_nitrogen_operation, AmountsUnderBothKeysAsPlainNumbers) {
  rotation_editor::Inorganic_nitrogen_operation fertilizer;
  const std::string written = lines_of(fertilizer, true);
  for (const char *line : {"NH4_N=100.00000000", "NH4_amount=100.00000000", "NO3_N=0.00000000", "NO3_amount=0.00000000",
                           "injection_depth=10.00000000", "application_depth=10.00000000", "N_soil_critical=0.00000000",
                           "sampling_depth=0.00000000", "NH4_volatilization_calculated=true", "ammonium_source=urea",
                           "NH4_appl_method=surface_broadcast"})
    EXPECT_TRUE(has_line(written, line)) << line << written;
  // No units entries: the validated numbers are for editors.
  EXPECT_FALSE(holds(written, "_units")) << written;
  EXPECT_FALSE(holds(written, "SCS_code")) << written;
  struct Case {
    const char *lines;
    float NO3, NH4, depth;
  } cases[] = {
      {"NO3_amount=40\n", 40, 100, 10},
      {"NO3_N=20\nNH4_amount=5\n", 20, 5, 10},
      {"application_depth=15\n", 0, 100, 15},
  };
  for (const Case &c : cases) {
    rotation_editor::Inorganic_nitrogen_operation read;
    lines_of(read, false, c.lines);
    EXPECT_FLOAT_EQ(read.NO3_N, c.NO3) << c.lines;
    EXPECT_FLOAT_EQ(read.NH4_N, c.NH4) << c.lines;
    EXPECT_FLOAT_EQ(read.injection_depth, c.depth) << c.lines;
  }
  EXPECT_EQ(description_of(fertilizer), "Inorganic nitrogen::Nitrate:0.000 kg N/ha|Ammonium:100.000 kg N/ha|");
  EXPECT_TRUE(holds(log_of(fertilizer), "NH4_appl_method=surface_broadcast\nNO3_N=0"));
}

TEST(Inorganic_nitrogen_operation, SplitApplicationsAndBiomatter) {
  rotation_editor::Split_application split(0.0f);
  EXPECT_EQ(split.get_type(), 14);
  EXPECT_FLOAT_EQ(split.NO3_amount, 0);
  EXPECT_FLOAT_EQ(split.NH4_amount, 0);
  EXPECT_EQ(description_of(split),
            "Auto nitrogen mode: N split application::Percent of seasonal application NO3: "
            "100% NH4: 100%");
  split.NH4_amount = 0.005f;  // kg/m²
  EXPECT_TRUE(holds(description_of(split), " NH4: 100% (50.0) kg/ha")) << description_of(split);
  EXPECT_TRUE(holds(keys_of(split, true), "carbon_footprint terminate_crop NRCS_field_op percent ammonium_source"));

  rotation_editor::Biomatter_application_operation biomatter;
  EXPECT_EQ(biomatter.decomposition_parameters, nullptr);
  lines_of(biomatter, false, "org_N=30\nNH3_amount=8\nwater_depth=4\nwater_volume=6\n");
  EXPECT_FLOAT_EQ(biomatter.NH3_N, 8);
  const std::string written = lines_of(biomatter, true);
  EXPECT_FALSE(holds(written, "NH3_amount")) << written;
  for (const char *line : {
           "NH3_N=8.00000000",
           "long_term_org_N_volatilization=0.00000000",
           "application_depth=10.00000000",
           "source=swine_manure",
       })
    EXPECT_TRUE(has_line(written, line)) << line << written;
  EXPECT_FALSE(holds(written, "long_term_org_N_volatilization_units")) << written;
  EXPECT_TRUE(holds(written, "biomatter=") && holds(written, "biomatter\\swine.VD_manure\n")) << written;
  EXPECT_TRUE(biomatter.scale_amounts(0.5f));
  EXPECT_FLOAT_EQ(biomatter.org_N, 15);
  EXPECT_FLOAT_EQ(biomatter.NH3_N, 4);
  EXPECT_FLOAT_EQ(biomatter.water_depth, 2);
  EXPECT_FLOAT_EQ(biomatter.water_volume, 3);
  EXPECT_FLOAT_EQ(biomatter.dry_matter, 13);
  EXPECT_FLOAT_EQ(biomatter.application_depth, 10);
  EXPECT_TRUE(biomatter.is_low_dry_matter());
  biomatter.dry_matter = 20;
  EXPECT_FALSE(biomatter.is_low_dry_matter());
  EXPECT_TRUE(holds(log_of(biomatter), "source=swine_manure\n"));
}

TEST(Irrigation_operation, RefillAndAmountLines) {
  struct Case {
    float amount;
    bool refill_line, amount_line;
    const char *described;
  } cases[] = {
      {0, true, false, "Irrigation::Irrigation Refill plant available water0.000 (dS/m) "},
      {0.0000005f, false, false, "Irrigation::Irrigation 0.000 mm 0.000 (dS/m) "},
      {25, false, true, "Irrigation::Irrigation 25.000 mm 0.000 (dS/m) "},
  };
  for (const Case &c : cases) {
    rotation_editor::Irrigation_operation irrigation;
    irrigation.amount_mm = c.amount;
    const std::string log = log_of(irrigation);
    EXPECT_EQ(holds(log, "refill_PAW=true"), c.refill_line) << c.amount << log;
    EXPECT_EQ(holds(log, "amount="), c.amount_line) << c.amount << log;
    const std::string description = description_of(irrigation);
    EXPECT_EQ(description.rfind(c.described, 0), 0u) << description;
    // It ends after the ammonium concentration.
    const std::string end = "0.000 (kgN/m\xB3H2O) 0.000 (kgN/m\xB3H2O) ";
    EXPECT_EQ(description.substr(description.size() - end.size()), end) << description;
  }
}

TEST(Irrigation_operation, KeysOfThisBuild) {
  rotation_editor::Irrigation_operation irrigation;
  const std::string written = lines_of(irrigation, true);
  for (const char *line :
       {"max_application=200.00000000", "irrigation_type=0", "wetting_surface=1.00000000",
        "depletion_observe_depth_min=0.30000001", "amount=0.00000000", "application_mode=fixed_amount"})
    EXPECT_TRUE(has_line(written, line)) << line << written;
  for (const char *absent : {"wetting_surface_evaporation_area_fraction", "ECw_to_TDS", "profile_volume", "SCS_code",
                             "amount_units", "surface_evaporation_area="})
    EXPECT_FALSE(holds(written, absent)) << absent << written;
  EXPECT_EQ(keys_of(irrigation, true).find("amount net_irrigation_mult"), keys_of(irrigation, true).find("amount "));

  struct Case {
    const char *lines;
    float wetting, factor;
  } cases[] = {
      {"wetting_surface_evaporation_area_fraction=0.5\n", 0.5f, 0.64f},
      {"wetting_surface=0.25\nECw_to_TDS=0.9\n", 0.25f, 0.64f},
  };
  for (const Case &c : cases) {
    rotation_editor::Irrigation_operation read;
    lines_of(read, false, c.lines);
    EXPECT_FLOAT_EQ(read.surface_evaporation_area_fraction, c.wetting) << c.lines;
    EXPECT_FLOAT_EQ(read.ECw_to_TDS, c.factor) << c.lines;
    EXPECT_FALSE(holds(lines_of(read, true), "wetting_surface_evaporation_area_fraction"));
  }

  rotation_editor::Automatic_irrigation_mode automatic;
  EXPECT_EQ(automatic.get_type(), 10);
  EXPECT_TRUE(automatic.is_automatic_mode());
  EXPECT_TRUE(holds(keys_of(automatic, true),
                    "wetting_surface irrigation_type amount net_irrigation_mult refill_point salinity "
                    "NO3_N_concentration"));
  EXPECT_TRUE(holds(log_of(automatic), "depletion_observe_depth_min=0.3"));
  EXPECT_TRUE(description_of(automatic).ends_with("Automatic irrigation")) << description_of(automatic);
}

TEST(Harvest_or_clipping_operation, KeysOfThisBuild) {
  rotation_editor::Harvest_or_clipping_operation harvest;
  const std::string written = lines_of(harvest, true);
  for (const char *line :
       {"use=0", "graze=0", "return_as_manure=0", "dispose=0", "residue=0", "live=0", "dead=0", "root_dead=0",
        "max_biomass=4000.00000000", "max_retain_GAI=20.00000000", "max_cover=0.00000000", "automatic=false",
        "adj_rel_growth=1.00000000", "after_flowering=0", "terminate_crop=false"})
    EXPECT_TRUE(has_line(written, line)) << line << written;
  // This build's shorter captions follow the values.
  for (const char *line :
       {"\nmin_LAI=0.00000000 Minimum LAI required\n", "\nmax_LAI=0.00000000 Maximum LAI that forces\n",
        "\nmax_biomass=4000.00000000 Maximum biomass that forces\n"})
    EXPECT_TRUE(holds(written, line)) << line << written;
  for (const char *absent : {"trim_biomass_removed", "clipping_fate", "trim_removed_to_surface", "\nretain_GAI",
                             "root_live", "root_loss", "SCS_code"})
    EXPECT_FALSE(holds(written, absent)) << absent << written;
  EXPECT_TRUE(holds(keys_of(harvest, false),
                    "trim_biomass_removed clipping_fate trim_removed_to_surface retain_GAI "
                    "max_retain_GAI min_LAI"));
  EXPECT_TRUE(holds(keys_of(harvest, true),
                    "dead root_dead adj_rel_growth max_LAI max_cover max_biomass "
                    "after_flowering "));
  lines_of(harvest, false, "max_cover=0.7\nautomatic=true\nafter_flowering=12\n");
  EXPECT_FLOAT_EQ(harvest.max_cover, 0.7f);
  EXPECT_TRUE(harvest.automatic);
  EXPECT_EQ(harvest.days_after_flowering, 12);
  EXPECT_EQ(harvest.get_type(), 2);
  EXPECT_FALSE(harvest.is_automatic_mode());
  EXPECT_EQ(description_of(harvest), "Harvest:: Remove from field 0%");
  EXPECT_EQ(log_of(harvest), "op_ID=0\ntype=Harvest\n");
}

TEST(Harvest_or_clipping_operation, AnAutomaticClipNeverTerminatesTheCrop) {
  struct Case {
    int32_t kind;
    bool terminate_written;
  } cases[] = {{Verdano_Op_clad::HARVEST, true}, {Verdano_Op_clad::AUTO_CLIP_BIOMASS, false}};
  for (const Case &c : cases) {
    rotation_editor::Harvest_or_clipping_operation harvest(c.kind);
    harvest.terminate_crop = true;
    EXPECT_TRUE(
        holds(lines_of(harvest, true), c.terminate_written ? "terminate_crop=true\n" : "terminate_crop=false\n"))
        << c.kind;
  }
  rotation_editor::Automatic_clip_biomass_mode_event clipping;
  EXPECT_EQ(clipping.operation.get_type(), 16);
  EXPECT_TRUE(clipping.operation.rotation_editor);
  EXPECT_TRUE(clipping.has_period());
}

}  // namespace
