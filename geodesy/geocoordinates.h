#pragma once
// A set of unique points, its bounding box (extent), a regular grid over an
// extent and the nearest-point searches.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "geodesy/coordinates.h"

namespace ORVEX {
class Data_table;
}

namespace geodesy {

class Geocoordinate_record;

// A point of a set: identifier and geocoordinate.
class Geocoordinate_item : public Coordinates::ItemX {
public:
  Geocoordinate_item() = default;
  Geocoordinate_item(const Geocoordinate_item &other) = default;
  explicit Geocoordinate_item(const Geocoordinate &geocoordinate);
  ~Geocoordinate_item() override = default;

  // An independent copy: its own geocoordinate, the same identifier.
  ORVEX::Item *clone() const override { return new Geocoordinate_item(*this); }
  // Appends the geocoordinate's label.
  const char *label_string(std::string &buffer) const override;
  bool is_key_string(const std::string &key) const override;
  // By geocoordinate; -1 against any other kind of item.
  int32_t compare(const ORVEX::Item &other) const override;

  // Created (not set) on first use.
  Geocoordinate &provide_geocoordinate() { return coordinate.provide_geocoordinate(); }
};

// The grid cell of compose_grid.
struct Cell_dimension {
  float size_km = 0.0f;
  bool at_centroid = true;  // points at the cell centres rather than their corners
};

class Geocoordinates : public Coordinates {
public:
  // The bounding box of points, grids and subsets.
  class Extent {
  public:
    Extent() = default;
    Extent(const Extent &other) = default;
    Extent &operator=(const Extent &other) = default;
    // From two geocoordinate texts joined by "_" (the wide text narrowed).
    explicit Extent(const std::wstring &text);
    virtual ~Extent() = default;

    // Reads the two points; false, with nothing changed, without "_".
    bool set_from_text(const std::string &text);
    // First := (south, east), second := (north, west); true.
    bool set_bounding_points();
    // "&north=..&west=..&south=..&east=.." with 6 decimals; true.
    bool append_query(std::string &buffer) const;
    // The north-west and south-east points as designator texts joined by "_"; true.
    bool append_point_text(std::string &buffer) const;
    // A copy 0.01 degrees wider to the south and the east.
    std::unique_ptr<Extent> new_widened() const;
    // Bounds included.
    bool contains(const Geocoordinate &point) const;
    bool has_points() const;
    bool is_degenerate() const;

    float north = -99999.0f;
    float south = 99999.0f;
    float west = 99999.0f;
    float east = -99999.0f;
    Geocoordinate first_point;
    Geocoordinate second_point;
  };

  // The points options of a tool's command line with its "--extent".
  class Arguments;

  // arguments may be null; it is not owned.
  explicit Geocoordinates(Arguments *arguments = nullptr);
  ~Geocoordinates() override;

  virtual Geocoordinate_item *nearest_item_within(const Geocoordinate &point, float minimum_km, float maximum_km) const;
  virtual const Geocoordinate *nearest_geocoordinate_within(const Geocoordinate &point, float minimum_km,
                                                            float maximum_km) const;
  virtual bool has_geocoordinate_fields() const { return true; }
  virtual std::unique_ptr<Geocoordinate_item> new_item() const { return std::make_unique<Geocoordinate_item>(); }
  virtual bool requires_valid() const { return true; }
  virtual std::unique_ptr<Geocoordinate_record> new_geocoordinate_record() const;

  // Appends a regular grid over the extent (which becomes the set's extent);
  // the number of points made, duplicates included.
  uint32_t compose_grid(const Extent &extent, const Cell_dimension &cell);
  // The bounding box of the points, computed on the first request only.
  const Extent &get_extent();

  // Gathers the command line's coordinates, the grid over its extent and its
  // points table; the number of points. 0 without arguments.
  uint32_t load();
  // The points table load reads (the arguments' points file); empty when
  // none is named.
  std::string points_file_name() const;
  // Reads a delimited points file; the number of points in the set.
  uint32_t load_text_file(const std::string &file_name);
  // Reads a dBase points table; the number of points in the set.
  uint32_t load_dBase_file(const std::string &file_name);
  // Reads every record of a table through a geocoordinate record, counting
  // the records read and the valid points; the number of points in the set.
  uint32_t load_from_data_source(ORVEX::Data_table &table, uint32_t &record_count, uint32_t &valid_count);
  // Reads the single-point parameter files (*.VD_geocoordinate) under the
  // folder; the number of files taken.
  uint32_t load_geocoordinate_files(const std::string &directory);
  // The files under the folder of the arguments' --VD_geocoordinates.
  uint32_t load_geocoordinate_files();

  Arguments *get_arguments() const { return arguments; }
  // Where the loading's failures go: the errors stream of the arguments'
  // options record, else the stream set here (standard error until one is).
  std::ostream &errors() const;
  void set_errors(std::ostream &errors) { errors_without_arguments = &errors; }

protected:
  Arguments *arguments;  // not owned
  std::unique_ptr<Extent> extent;

private:
  std::ostream *errors_without_arguments;
};

// The geocoordinate of a point item; none for other items.
const Geocoordinate *geocoordinate_of(const ORVEX::Item *item);

// The designator text of a point: 47.25N117.50W.
std::string &append_designator_text(const Geocoordinate &point, std::string &buffer);

}  // namespace geodesy
