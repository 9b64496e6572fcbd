#pragma once
// Output collators: every database of one name found in a scenario tree,
// collated into one table. The walk goes down the folders from the start
// folder; the names of the folders between it and a database are that
// database's scenario levels ("Output" folders add none, "Comparision"
// folders are skipped with all below them). The first database found gives
// the default columns (the date, one per variable, one per level) unless a
// format description gave them.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "convert/tabular/falvenor_convertor.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/variable_format.h"

namespace ORVEX {
class Exclusion;
class Text_list;
}  // namespace ORVEX

namespace ZEB {

class Arguments_collator;

class Output_collator_abstract {
public:
  // Output kinds of the simulation model.
  enum Kind : std::int32_t { other = 0, annual = 1, season = 2, harvest = 3, daily = 4, continual = 5 };

  Output_collator_abstract(Arguments_collator &arguments, std::string database_name,
                           const ORVEX::Text_list &level_captions, const ORVEX::Exclusion &exclusion, std::ostream &log,
                           std::ostream &errors);
  virtual ~Output_collator_abstract();

  virtual bool initialize() = 0;
  // The walk of a folder and below; level_values holds the names of the
  // levels above it (top: the start folder). The total collated so far.
  virtual std::int32_t collate(const std::filesystem::path &folder, std::vector<std::string> &level_values, bool top);
  virtual KD_tabular_file_format &get_format() = 0;
  // Exports one open database (taken and given back); 1 when exported.
  virtual std::int32_t collate_database(std::unique_ptr<Database_file_indexed> &database, bool established) = 0;

  // The kind a database name implies (a later match wins).
  static std::int32_t kind_of(const std::string &name);
  // The file looked for in every folder: the name, with ".ZEB" when it has
  // no extension.
  static std::string database_file_name(const std::string &name);
  std::int32_t get_kind() const { return kind; }
  std::int32_t get_total() const { return total; }
  // The entries of the name that are empty or no regular file (each named).
  std::int32_t get_unread() const { return unread; }

protected:
  // The default columns, made once, from the database's variable
  // definitions (or the standard weather variables) and the level count.
  bool build_default_format(std::size_t level_count, Database_file_indexed &database);
  // The database's definition of a variable, else the collator's own.
  const Variable_format_abstract &definition_of(std::uint32_t code, Database_file_indexed &database);

  Arguments_collator &collator_arguments;  // not owned
  std::string database_name;
  std::vector<std::string> level_captions;
  // The level values of the database being exported, or none.
  const std::vector<std::string> *level_values = nullptr;
  const ORVEX::Exclusion &exclusion;  // not owned
  std::vector<std::unique_ptr<Variable_format_abstract>> built_in_definitions;
  std::int32_t total = 0;
  std::int32_t unread = 0;
  bool format_established = false;
  std::int32_t kind = other;
  std::ostream &log_out;
  std::ostream &errors_out;

private:
  std::vector<std::unique_ptr<Variable_format_abstract>> database_definitions;
  // The folders being walked, outermost first: a link back to one of them
  // is not followed again.
  std::vector<std::filesystem::path> walked;
};

// Owns the convertor's run arguments, made before the convertor that keeps them.
struct Collator_convertor_arguments {
  Convertor_arguments convertor_arguments;
};

class Output_collator_2014 : private Collator_convertor_arguments,
                             public Output_collator_abstract,
                             public Falvenor_convertor {
public:
  // format_file: a description to read in place of the default one (empty: none).
  Output_collator_2014(Arguments_collator &arguments, const std::string &database_name,
                       const ORVEX::Text_list &level_captions, const ORVEX::Exclusion &exclusion,
                       const std::string &format_file, std::ostream &log, std::ostream &errors);
  ~Output_collator_2014() override;

  // An export; reads the format description when one is named.
  bool initialize() override;
  // Nothing without an export target.
  std::int32_t collate(const std::filesystem::path &folder, std::vector<std::string> &level_values, bool top) override;
  KD_tabular_file_format &get_format() override { return TDF; }
  std::int32_t collate_database(std::unique_ptr<Database_file_indexed> &database, bool established) override;
  // Level columns show their level's folder name.
  bool export_column_value(double time_stamp, std::optional<float> value, std::size_t index,
                           Export_column &column) override;
  // Ends the table of every database collated; false (reported) when it
  // could not be written.
  bool finish_table();
  bool has_error() const { return error; }
  // The rows of values collated from all databases (0: header lines alone).
  std::uint32_t get_rows() const { return rows; }

protected:
  // The table stays open until finish_table.
  bool close_target() override;

private:
  // A level column for each level caption that no column of the read
  // description carries, after the description's own.
  void append_level_columns();
  bool finishing = false;
  std::uint32_t rows = 0;
};

}  // namespace ZEB
