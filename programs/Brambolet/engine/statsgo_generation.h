#pragma once
// The state survey conversions: extraction (one soil file per component of
// a map unit, STATSGO::Brambolet) and aggregation (one representative soil
// per map unit, the weighted mean of its soil components laid onto a fixed
// layering of 20 layers down to 3.5 m, STATSGO::Map_unit_soil_generator),
// both over interpretors of map units and components that read the state's
// tables once.
//
// Progress ("Generating:" lines ending in a carriage return, "Soils
// generated:") goes to the output stream, problems to the error stream.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "USDA/NRCS/dbase_data_source.h"
#include "USDA/NRCS/statsgo_database.h"
#include "programs/Brambolet/engine/statsgo_soil_parameters.h"

namespace STATSGO {

// Thicknesses of the aggregated soil's layers (m), index 0 unused.
extern const std::array<float, 21> aggregation_layering;

class Database_interpretor : public Database {
public:
  class Map_unit_interpretor {
  public:
    class Component_interpretor {
    public:
      // Reads the component's record; found tells whether it exists.
      Component_interpretor(Database::State_tables &tables, const std::string &MUID, uint16_t sequence);
      // The component with its percentage (low 8 bits) into the soil.
      bool load_soil(float split_threshold, Smart_soil_parameters_with_STATSGO &soil);
      // Whether the capability class (irrigated: clirr, else clnirr) is
      // between 1 and the limit.
      bool agricultural(int32_t class_limit, bool irrigated) const;

      Database::State_tables &tables;
      const std::string MUID;
      const uint16_t sequence;
      COMP_data_record record;
      bool found = false;
      float weight = 0;  // percent of the map unit after normalise_weights
    };

    Map_unit_interpretor(Database::State_tables &tables, std::string MUID, uint8_t component_count);
    ~Map_unit_interpretor();
    // None beyond the component count or when the record is missing.
    Component_interpretor *provide_component(uint8_t sequence);
    // Weights that scale the soil components (not miscellaneous areas) to
    // 100; the sum of their raw percentages.
    float normalise_weights();
    // The map unit's pseudo-soil on the target layering; true.
    bool aggregate(const std::array<float, 21> &target, Smart_soil_parameters &soil);

    Database::State_tables &tables;
    const std::string MUID;
    const uint8_t component_count;

  private:
    std::array<std::unique_ptr<Component_interpretor>, Key_indexer::sequence_limit> components;
  };

  Database_interpretor(std::string STATSGO_folder, std::ostream &log);
  ~Database_interpretor() override;
  void release_map_unit(uint8_t state_index, int32_t number);

protected:
  using Map_unit_slots = std::vector<std::unique_ptr<Map_unit_interpretor>>;
  std::array<std::unique_ptr<Map_unit_slots>, Database::state_slots> map_units;
};

class Soil_processor : public Database_interpretor {
public:
  Soil_processor(std::string STATSGO_folder, std::ostream &output, std::ostream &errors);
  // The map unit's interpretor, made on first use; none when the MUID's state
  // is unknown, its number outside 1..999 or it has no component.
  Map_unit_interpretor *provide_map_unit(std::string_view MUID);
  // Whether a table of a state met so far could not be read: no soil was made from it.
  bool has_unreadable_table() const { return unreadable_table_met; }

protected:
  // Whether the tables of the MUID's state can be read; otherwise its soil
  // is not made and the output says so.
  bool tables_readable(std::string_view MUID);
  // "Generating:" and the MUID, then a carriage return.
  void show_progress(std::string_view MUID);
  // Writes the soil of the map unit as <folder>/<name>.sil whole, or leaves
  // an older file as it was; a name that is not a plain file name is
  // refused, and so is a file that is one of the tables of the map unit's
  // state. The window's generation never waits for another program's lock.
  // Problems go to the error stream.
  bool write_soil(const std::string &folder, std::string_view MUID, const std::string &name,
                  Smart_soil_parameters_with_STATSGO &soil);

  std::ostream &output;
  std::ostream &errors;
  bool unreadable_table_met = false;
};

// Extraction: one soil file per component, "<MUID>_<SS>.sil" in the target folder.
class Brambolet : public Soil_processor {
public:
  Brambolet(std::string STATSGO_folder, std::string target_folder, std::ostream &output, std::ostream &errors);
  // Every map unit 1 to 999 of the state; the sum of convert_map_unit.
  int convert_state(std::string_view state);
  // 0 when the map unit is not found, else the sum of convert_component over 1 to 29.
  int convert_map_unit(std::string_view MUID);
  // 1.
  int convert_component(std::string_view MUID, uint8_t sequence);
  // Files written so far.
  uint32_t files_written() const { return written; }

  const std::string target_folder;

private:
  uint32_t written = 0;
};

// A keyed table that receives aggregated soils as records in place of files.
class Table_receiver {
public:
  virtual ~Table_receiver() = default;
  // The number of the record whose key is the text (the key index built
  // first when there is none), made current; 0 when there is none.
  virtual int32_t find_key(std::string_view key) = 0;
  // Writes the record at the record number it carries (a new record at the
  // end for 0); whether it was written.
  virtual bool write_record(ORVEX::Data_record &record) = 0;
  // The receiver as its user names it (a table's file) and why the last
  // write was refused.
  virtual std::string name() const = 0;
  virtual std::string refusal() const = 0;
};

// A dBase table of aggregated soils keyed by its "MUID" field.
class dBase_soil_table : public Table_receiver {
public:
  // errors: where numbers too wide for their field are reported.
  dBase_soil_table(const std::string &file_name, std::ostream &errors);
  ~dBase_soil_table() override;
  int32_t find_key(std::string_view key) override;
  bool write_record(ORVEX::Data_record &record) override;
  std::string name() const override { return table->file_name(); }
  std::string refusal() const override { return table->refusal(); }

private:
  std::unique_ptr<ORVEX::dBase_data_source> table;
  std::unique_ptr<std::map<std::string, int32_t, std::less<>>> index;  // MUID to record number, first row wins
};

// Aggregation: one soil file per map unit, "<MUID>.sil" in the target folder,
// or one record per map unit in a table receiver.
class Map_unit_soil_generator : public Soil_processor {
public:
  Map_unit_soil_generator(std::string STATSGO_folder, std::string target_folder, std::ostream &output,
                          std::ostream &errors);
  // 1; the two error lines when the state's tables are missing.
  int generate_state(std::string_view state, Table_receiver *table = nullptr);
  int generate_state_map_units(std::string_view state, Table_receiver *table = nullptr);
  // Whether the map unit was found and its soil made (written to its file,
  // or to the table's record of the MUID when a table receiver is given).
  bool generate_map_unit(std::string_view MUID, Table_receiver *table = nullptr);
  uint32_t files_written() const { return written; }

  const std::string target_folder;

private:
  uint32_t written = 0;
};

}  // namespace STATSGO
