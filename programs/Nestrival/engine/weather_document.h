#pragma once
// The weather database the editor shows: one ZEB file opened read/write,
// its element columns, and the day values read and stored at once with
// their qualities.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "orvex/container/text_list.h"
#include "zeb/library/database_edit.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/variable_format.h"

class Weather_ZEB_database;
namespace VD_ZEB {
class Database_file_indexed;
}

namespace Nestrival {

constexpr std::uint16_t daily_record_code = 0x20;
constexpr int quality_missing = 130;
constexpr int quality_not_valid = 128;
constexpr int quality_unknown = 191;
constexpr double no_data_earliest = 9999365.0;

// A file the editor cannot open: the message names the file and the cause.
class Document_error : public std::runtime_error {
public:
  explicit Document_error(const std::string &message, bool held = false) : std::runtime_error(message), held_(held) {}
  // Another program held the file: it may open once that program is done.
  bool held_by_another_program() const { return held_; }

private:
  bool held_;
};

// Dates are YYYYDDD numbers.
std::int32_t add_days(std::int32_t date, std::int32_t days);
std::int32_t days_between(std::int32_t from, std::int32_t to);
int days_in_year(int year);
// "YYYY-MM-DD(DDD)"; a text that is not one reads as 0.
std::string date_text(std::int32_t date);
std::int32_t parse_date_text(const std::string &text);

// The cell colour of a quality code, as 0xRRGGBB.
std::uint32_t quality_rgb(int quality);
// The quality choices, each its code and name ("000 Measured" ...).
const std::vector<std::string> &quality_choices();
// The leading integer of a text in the radix (0 when it has none).
long leading_integer(const std::string &text, int radix = 10);

// The standard weather elements: accepted as columns when a file holds
// them, offered (some of them) for adding.
struct Standard_element {
  const ZEB::Variable_format_0 *format;
  bool offered;
};
const std::vector<Standard_element> &standard_elements();
const ZEB::Variable_format_0 *accepted_element(std::uint32_t variable_code);
// The add-element choice of a definition: "0002870001h max. air temperature".
std::string element_choice(const ZEB::Variable_format_0 &format);

struct Column {
  std::uint32_t variable_code = 0;
  std::string description;
  std::string units_label;
  const ZEB::Variable_format_0 *format = nullptr;  // the file's or the standard one
};

struct Reading {
  float value = 0;
  int quality = quality_missing;
};

class Weather_document {
public:
  // Opens the file read/write through the editors' door, never waiting for
  // another program; a name that names nothing yet, in a folder that can
  // take a new file, is made a new, empty database. A file that is
  // read-only, not a ZEB database, damaged or without weather elements is
  // refused, and so is a name in a missing folder or a link to nothing; a
  // file another program holds is refused as held (Document_error).
  // Lines about variables the editor does not know go to the log.
  Weather_document(const std::string &path, std::ostream &log);
  // Writes the modified records and closes the file.
  ~Weather_document();
  Weather_document(const Weather_document &) = delete;
  Weather_document &operator=(const Weather_document &) = delete;

  const std::string &path() const { return path_; }
  VD_ZEB::Database_file_indexed &file() const;
  double earliest_date_time() const;
  double latest_date_time() const;
  bool has_data() const { return earliest_date_time() < no_data_earliest - 0.5; }

  const std::vector<Column> &columns() const { return columns_; }
  // Appends a column for an accepted element (also one already shown); false
  // for any other code (logged).
  bool add_column(std::uint32_t variable_code, std::ostream &log);
  // The column moves to the other place, those between shift by one (as the
  // grid's columns do when the user drags one); false outside the columns.
  bool move_column(std::size_t from, std::size_t to);
  // The offered elements that are not yet columns, as add-element choices.
  std::vector<std::string> addable_choices() const;

  // The day's value in the column's units (the column's label), 0 and
  // missing without a record.
  Reading read(std::size_t column, std::int32_t date) const;
  // The days from the first date on, one after the other.
  std::vector<Reading> read_days(std::size_t column, std::int32_t first, int count) const;
  // The last change was refused because another program held the file (a
  // Retry may store it once that program is done).
  bool held_by_another_program() const { return held_by_other_; }
  // Every change below is in the file when it returns; the error text says
  // when writing it failed. Each is refused, and nothing written, once
  // another program or another window changed or replaced the file since
  // the editor read it: the file must be opened again.
  // Stores the day's value with the quality; an error text when the value
  // lies outside the variable's range or has no conversion to the file's
  // units (nothing stored then). The value and quality the day already
  // holds change nothing: nothing is written.
  std::optional<std::string> store(std::size_t column, std::int32_t date, float value, int quality);
  // Gives the stored value the quality (missing stores 0).
  std::optional<std::string> set_quality(std::size_t column, std::int32_t date, int quality);
  // Frees the column's records that lie within the years; how many (error
  // set when they could not be written).
  int free_years(std::size_t column, int first_year, int last_year, std::string &error);
  void set_units_label(std::size_t column, const std::string &label) { columns_.at(column).units_label = label; }

  // A copy of the file beside it (name + ".backup") before the first change:
  // a new file renamed into place. Where a link, a FIFO, a folder or a
  // device is at that name, it is named and left, and the change refused.
  void set_backup(bool backup) { backup_ = backup; }
  const std::string &backup_path() const { return backup_path_; }

  ZEB::Geolocation_record &geolocation() { return *working_geolocation_; }
  bool had_geolocation() const { return stored_geolocation_ != nullptr; }
  std::string generating_application() const { return generating_application_; }
  const ORVEX::Text_list &descriptions() const { return descriptions_; }
  const ORVEX::Text_list &comments() const { return comments_; }

  // Whether the working geolocation differs from the file's (or, when the
  // file has none, from the defaults), elevation included.
  bool geolocation_changed() const;
  // Hands the working geolocation to the file when it changed, then closes
  // the file. The document can do nothing more after.
  // The geolocation is written only when the file can take the change (as
  // a value's change); otherwise the reason.
  std::optional<std::string> close(bool write_geolocation);
  bool is_open() const { return database_ != nullptr; }

private:
  // The backup before the first change; why the change is refused, or none.
  std::optional<std::string> before_change(ZEB::Database_edit::Change &change);
  // Writes the modified records to the file.
  std::optional<std::string> commit(ZEB::Database_edit::Change &change);
  // A change is written only while no other program reads or writes the
  // file, only into the file opened, never into one another program put in
  // its place since, and only over what this document read or last wrote:
  // the change, or why not.
  std::optional<std::string> hold_for_change(std::optional<ZEB::Database_edit::Change> &change);
  bool held_by_other_ = false;
  std::string path_;
  std::unique_ptr<ZEB::Database_edit> edit_;        // the file opened; null once closed
  std::unique_ptr<Weather_ZEB_database> database_;  // over edit_'s database
  std::unique_ptr<ZEB::Geolocation_record> working_geolocation_;
  std::unique_ptr<ZEB::Geolocation_record> stored_geolocation_;  // a copy of the file's, or none
  std::vector<Column> columns_;
  std::deque<ZEB::Variable_format_0> file_formats_;  // the file's own definitions the columns show
  ORVEX::Text_list descriptions_, comments_;
  std::string generating_application_;
  bool backup_ = false;
  bool changed_ = false;
  std::string backup_path_;
};

}  // namespace Nestrival
