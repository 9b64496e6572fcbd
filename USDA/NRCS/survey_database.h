#pragma once
// The soil survey's tabular folder (STATSGO2 or SSURGO): the map unit,
// component, horizon and texture group tables, each read by key through its
// key index. The indexes restrict everything to the selected map units.

#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "USDA/NRCS/survey_records.h"
#include "USDA/NRCS/table_indexer.h"

namespace ORVEX {
class Data_record;
class Seclusion;
}  // namespace ORVEX

namespace USDA_NRCS::STATSGO2_SSURGO {

// One open survey table: rows read at byte positions.
class Survey_table {
public:
  explicit Survey_table(std::string path);
  // Reads the row that begins at the position into the record; false when
  // the table cannot be read there.
  bool read_row_at(uint64_t position, Survey_record &record);
  bool is_open() const { return opened; }
  const std::string path;

private:
  std::ifstream stream;
  bool opened;
  std::string line;
};

class Database {
public:
  // The options of the survey in a tool's argument record.
  class Arguments {
  public:
    Arguments(std::string tabular_folder, std::string index_folder, std::string MUKEY_text = {});
    // "--tabular", "--index", "--MUKEY" when declared (and, for reading, the aliases
    // "--STATSGO2-tabular", "--STATSGO2-index") in the record's current section.
    bool expect_structure(ORVEX::Data_record &record, bool for_write);
    // A tabular folder that does not exist and was not named by the user (it
    // is still the one given at construction) is replaced by the working
    // folder of the shortcut "STATSGO2-tabular.url" in the program's folder,
    // when it names one, else by the default; true.
    bool get_end(const std::string &program_folder);
    std::string tabular_folder;
    std::string index_folder;
    std::string MUKEY_text;
    // Whether "--MUKEY" is declared (the soil database convertor chooses map
    // units through its inclusion patterns only).
    bool declares_MUKEY = true;

  private:
    std::string given_tabular_folder;  // at construction
  };

  static constexpr const char *default_tabular_folder = "C:\\Simulation\\Database\\STATSGO2\\gsmsoil_us\\tabular";

  // options and inclusion must outlive the database; log receives the index
  // progress, errors the rows and tables that cannot be read.
  Database(const Arguments &options, const ORVEX::Seclusion &inclusion, std::ostream &log, std::ostream &errors);

  Survey_table &provide_mapunit_table();
  Survey_table &provide_component_table();
  Survey_table &provide_horizon_table();
  Survey_table &provide_texture_group_table();
  const Table_indexer &provide_mapunit_index();
  const Table_indexer &provide_component_index();
  const Table_indexer &provide_horizon_index();
  const Table_indexer &provide_texture_group_index();
  // Whether a table indexed so far could not be read whole or had damaged
  // rows (each named on standard error when indexed).
  bool damaged_table_indexed() const;

  // The row of the key read into the record; false (record unchanged) when
  // the key is not in the index or the row cannot be read.
  bool get_mapunit(const std::string &mukey, Mapunit_record &record);
  bool get_component(const std::string &cokey, Component_record &record);
  bool get_horizon(const Table_indexer::Indice &entry, CHorizon_record &record);
  // The horizon's texture group: its representative one (rvindicator "Yes"),
  // else its first in table order; false when it has none.
  bool get_texture_group_of_horizon(const std::string &chkey, CHtexturegrp_record &record);

private:
  std::string table_path(const char *file_name) const;
  std::unique_ptr<Table_indexer> make_index(Survey_table &table, const Survey_record &layout, const char *key,
                                            const char *parent, const Table_indexer *parent_index,
                                            const ORVEX::Seclusion *selection);

  const Arguments &options;
  const ORVEX::Seclusion &inclusion;
  std::ostream &log;
  std::ostream &errors;
  std::unique_ptr<Survey_table> horizons, components, mapunits, texture_groups;
  std::unique_ptr<Table_indexer> horizon_index, component_index, mapunit_index, texture_group_index;
};

}  // namespace USDA_NRCS::STATSGO2_SSURGO
