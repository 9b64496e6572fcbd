#pragma once
// The console convertor base of the tabular convertors (the newer form of
// the convertor framework): built on filled run arguments, it runs the
// derived convertor's import when the operation is "import" and its export
// otherwise, and pauses after a run that reported an error while a person
// can answer. It reads and writes no response file. (The older form, on a
// "convert.rsp" response file, is ZEB::Convertor of convertor.h.)
//
// Databases written by an import are written to a working file beside the
// database and take its name only when finished (finish_target_database),
// so that an existing database is replaced only by a complete one; the
// import holds the database's writer's lock from the copy until then, so
// that two imports into one database at once keep both runs' data.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/convertor_arguments.h"
#include "orvex/chronometry/date_time_cowl.h"
#include "zeb/library/data_record_creation_layout.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/database_update.h"
#include "zeb/library/geolocation_record.h"

namespace ZEB::console {

// After an error: "Press [Return] key or click [X] close button." and one key
// press, so that a console window stays open over the message; only a person
// at a terminal is asked and waited for.
void pause_at_terminal();

class Convertor {
public:
  // One column of a line-oriented import: a variable in units, and the
  // value of the current line.
  struct Column_element {
    std::uint32_t variable_code = 0;
    std::uint32_t units = 0;
    float value = 0;
  };

  // arguments: filled and ended (not owned, outlives the convertor).
  // Problems go to errors, progress to log.
  explicit Convertor(Convertor_arguments &arguments, std::ostream &errors, std::ostream &log);
  // Finishes and names a database an import was writing.
  virtual ~Convertor();
  Convertor(const Convertor &) = delete;
  Convertor &operator=(const Convertor &) = delete;

  // The import or the export by the operation; arguments that cannot run
  // are reported and answer 1. After an error, the pause.
  virtual int convert();
  virtual int perform_import() = 0;
  virtual int perform_export() = 0;
  virtual std::uint16_t get_version() const { return 0; }
  virtual std::string get_banner() const { return "ZEB tabular file convertor"; }
  virtual std::string default_extension() const { return "dat"; }

  // ---- Line-oriented import ----------------------------------------------------
  // Imports lines up to the first one import_line refuses (an empty line);
  // the number imported.
  virtual std::uint32_t import_stream(std::istream &stream);
  virtual bool import_line(const std::string &line);
  virtual bool import_element_value(Column_element &column, const std::string &text);
  // Stores the element's value at the current date-time as a measured daily value.
  virtual bool store_element_value(Column_element &column);
  virtual double get_current_date_time() const { return current_date_time.get_datetime64(); }

  // ---- Databases ------------------------------------------------------------
  // The creation layout of a variable's records; none here.
  virtual const Data_record_creation_layout *creation_layout_for(std::uint32_t variable_code);
  // The target database: opened on first use from the first ZEB file of the
  // arguments, for writing when the operation is "import", else for reading.
  // None (reported) when no ZEB file is named or it cannot be opened.
  virtual Database_file_indexed *provide_database();
  virtual Geolocation_record *get_geolocation_record();
  virtual std::unique_ptr<Geolocation> provide_geolocation() = 0;
  // Finishes the database an import writes and gives it its name; false
  // (reported) when it could not be written. Without keep the working file
  // is dropped and the database stays as it was.
  bool finish_target_database(bool keep = true);
  // Whether the database an import writes (opened) takes the station's
  // values: one that holds another station is reported, with both
  // stations, and left as it was (the run then stores nothing). One that
  // names no station gets the station's identity.
  bool admit_target_station(const Geolocation &station);
  // The station an import writes, as far as the source said it before the
  // database is opened: compared with the database in place. Here none (a
  // table that names no station goes to the database the user named).
  virtual Station_written station_written() const;

  Convertor_arguments &arguments;  // not owned
  bool error = false;
  // The run was refused before its step (an input named as the output, a
  // target that is no regular file): nothing was read or written.
  bool refused = false;
  std::unique_ptr<Database_file_indexed> target_database;
  std::vector<Column_element> column_elements;
  bool comma_separated = false;  // tab otherwise
  ORVEX::Date_time_clad<double> current_date_time{0.0};

protected:
  // Reports a problem on the error stream and sets the error flag.
  void report(const std::string &message);
  // The update of the database an import writes (its writer's lock held
  // until it is finished and in place), and its name.
  std::optional<ZEB::Database_update> target_update;
  std::string target_name;
  // The database name whose opening failed (and was reported).
  std::string unavailable_database;
  Database_file_indexed *open_database(const std::string &name);
  std::ostream &errors;
  std::ostream &log;
};

}  // namespace ZEB::console
