#pragma once
// The scenario generator: copies a template scenario into a target folder,
// finds the scenario levels in the suite's "Database" folders, crosses the
// leaf folders of the target with the predefined scenarios of a points table
// (or with the levels alone), fills each generated folder with links to the
// database files and writes the batch files (and shell scripts) that run the
// model in every generated folder.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Verdano/databases/context_discovery.h"
#include "Verdano/databases/databases.h"
#include "geodesy/coordinate_text_format.h"
#include "geodesy/geocoordinates.h"
#include "orvex/OS/seclusion.h"
#include "orvex/command/word_arguments.h"
#include "orvex/dbase/generic_data_record.h"
#include "platform/os/spool_file.h"

namespace VD {

// A name that may become one folder or file name and a word of a batch file:
// not empty, not "." or "..", no separator, wildcard, control character or
// any of "%&|^<>.
bool is_plain_name(std::string_view name);

// path.lexically_relative(base).generic_string(), read from the texts when
// both name their parts plainly (no doubled or trailing separator, no "."
// or ".." part).
std::string relative_generic_name(const std::filesystem::path &path, const std::filesystem::path &base);

// The generator's point list: the weather points of a folder and the base of
// the predefined scenarios.
class Geocoordinates : public geodesy::Geocoordinates {
public:
  Geocoordinates() : geodesy::Geocoordinates(nullptr) {}
  // The nearest point within [minimum, maximum] km; among equal distances
  // the last one; none when no point lies in the range.
  const Geocoordinate *find_nearest(const Geocoordinate &point, float minimum_km, float maximum_km) const;
  // A text table: a header line, then one latitude and longitude pair
  // (decimal degrees, blank-separated) per line; valid points are added.
  // The number of valid pairs; none, with the line named on errors, when a
  // line holds no pair.
  std::optional<uint32_t> load_text_table(std::istream &in, const std::string &file_name, std::ostream &errors);
};

class Scenarios_generator_engine {
public:
  class Arguments;

  // Texts kept one after the other in blocks (a few small ones first, then
  // of a fixed size): a large tree's lists of names without an allocation
  // for each, and without the copies of a buffer that doubles as it grows.
  class Packed_names {
  public:
    void push_back(std::string_view name) {
      if (blocks.empty() || blocks.back().capacity() - blocks.back().size() < name.size()) {
        // The first blocks small (a short list), then of the full size.
        const std::size_t size = std::min(block_size, std::size_t{4096} << std::min<std::size_t>(blocks.size(), 8));
        blocks.emplace_back();
        blocks.back().reserve(std::max(size, name.size()));
      }
      std::string &block = blocks.back();
      spans.push_back({static_cast<std::uint32_t>(blocks.size() - 1), static_cast<std::uint32_t>(block.size())});
      block.append(name);
    }
    std::size_t size() const { return spans.size(); }
    bool empty() const { return spans.empty(); }
    std::string_view operator[](std::size_t i) const {
      // A text ends where the next of its block starts, or with the block.
      const Span &span = spans[i];
      const std::string &block = blocks[span.block];
      const std::size_t end =
          i + 1 < spans.size() && spans[i + 1].block == span.block ? spans[i + 1].start : block.size();
      return std::string_view(block).substr(span.start, end - span.start);
    }
    void clear() {
      blocks.clear();
      spans.clear();
    }

  private:
    static constexpr std::size_t block_size = std::size_t{1} << 20;
    struct Span {
      std::uint32_t block, start;
    };
    std::deque<std::string> blocks;
    std::deque<Span> spans;
  };

  // Paths in an order of their own (a listing's, sorted by name), each held
  // as its name and its folder, kept once for the files listed from it
  // together: a weather level's thousands of databases without a string and
  // a heap block for each, nor their folder's text again for each. A path is
  // given as a new text, its name as a view into the list.
  class File_list {
  public:
    class const_iterator {
    public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = std::string;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = std::string;
      const_iterator() = default;
      const_iterator(const File_list *list, std::size_t i) : list(list), i(i) {}
      std::string operator*() const { return (*list)[i]; }
      const_iterator &operator++() {
        ++i;
        return *this;
      }
      const_iterator operator++(int) { return {list, i++}; }
      bool operator==(const const_iterator &other) const { return i == other.i; }

    private:
      const File_list *list = nullptr;
      std::size_t i = 0;
    };
    void push_back(std::string_view path) {
      const std::size_t slash = path.rfind('/');
      const std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
      // A listing's files come one folder after the other: a folder is
      // kept again only where it follows another.
      if (runs.empty() || folders[runs.back().folder] != folder) {
        runs.push_back({static_cast<std::uint32_t>(names.size()), static_cast<std::uint32_t>(folders.size())});
        folders.emplace_back(folder);
      }
      order.push_back(static_cast<std::uint32_t>(names.size()));
      names.push_back(path.substr(folder.size()));
    }
    std::size_t size() const { return order.size(); }
    bool empty() const { return order.empty(); }
    // Path i: its folder's text and its name.
    std::string operator[](std::size_t i) const {
      const std::string_view folder = folder_of(order[i]);
      const std::string_view file = names[order[i]];
      std::string path;
      path.reserve(folder.size() + file.size());
      path.append(folder).append(file);
      return path;
    }
    // The name of path i (its text after the last separator), valid while
    // the list is.
    std::string_view name(std::size_t i) const { return names[order[i]]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, order.size()}; }
    // In the order of the paths' texts.
    void sort() {
      std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) { return is_before(a, b); });
    }
    // Drops the paths for which drop answers true, the others kept in order.
    template <typename Drop>
    void erase_if(Drop drop) {
      std::size_t kept = 0;
      for (std::size_t i = 0; i < order.size(); ++i)
        if (!drop((*this)[i])) order[kept++] = order[i];
      order.resize(kept);
    }
    void shrink_to_fit() {
      order.shrink_to_fit();
      runs.shrink_to_fit();
    }

  private:
    // From the text at first on (to the next run's), the folder's.
    struct Run {
      std::uint32_t first, folder;
    };
    std::string_view folder_of(std::uint32_t text) const {
      const auto after = std::upper_bound(runs.begin(), runs.end(), text,
                                          [](std::uint32_t t, const Run &run) { return t < run.first; });
      return folders[std::prev(after)->folder];
    }
    // Whether text a's path sorts before text b's.
    bool is_before(std::uint32_t a, std::uint32_t b) const {
      const std::string_view folder_a = folder_of(a), folder_b = folder_of(b);
      const std::string_view name_a = names[a], name_b = names[b];
      if (folder_a == folder_b) return name_a < name_b;
      // The texts compared as joined: from the first byte they differ in.
      const std::size_t common = std::min(folder_a.size(), folder_b.size());
      const int head = folder_a.compare(0, common, folder_b.substr(0, common));
      if (head != 0) return head < 0;
      // One folder's text starts the other's: its rest against the name.
      if (folder_a.size() < folder_b.size()) {
        const std::string_view rest = folder_b.substr(common);
        const int c = name_a.substr(0, rest.size()).compare(rest);
        if (c != 0) return c < 0;
        return name_a.substr(std::min(rest.size(), name_a.size())) < name_b;
      }
      const std::string_view rest = folder_a.substr(common);
      const int c = rest.compare(name_b.substr(0, rest.size()));
      if (c != 0) return c < 0;
      return name_a < name_b.substr(std::min(rest.size(), name_b.size()));
    }
    Packed_names names;
    std::vector<std::string> folders;  // each with its closing separator, once a run
    std::vector<Run> runs;             // by first text
    std::vector<std::uint32_t> order;
  };

  // One row of the predefined-scenarios table.
  class Predefined_scenario : public geodesy::Geocoordinate_item {
  public:
    struct Potential_scenario_element {
      std::string field_name;
      std::string value;
    };
    std::string soil_ID;
    std::string ID;
    // The notation of the row's coordinate field, when it had one.
    std::optional<geodesy::Coordinate_text_format> coordinate_format;
    float soil_area = 0.0f;
    std::vector<Potential_scenario_element> undecoded_elements;
    std::vector<Potential_scenario_element> decoded_elements;
    const Geocoordinate &geocoordinate() { return provide_geocoordinate(); }
    // By geocoordinate; rows without a valid one come after those with one
    // and are told apart by their identification (their folders' names).
    int32_t compare(const ORVEX::Item &other) const override;
  };

  // The rows of the points table (unique by geocoordinate).
  class Predefined_scenarios : public Geocoordinates {
  public:
    explicit Predefined_scenarios(const Scenarios_generator_engine::Arguments &arguments_)
        : generator_arguments(arguments_) {}
    // Reads the table; the number of scenarios held; none when it cannot be read.
    std::optional<uint32_t> load_dBase_table(const std::filesystem::path &file_name);
    std::unique_ptr<geodesy::Geocoordinate_item> new_item() const override {
      return std::make_unique<Predefined_scenario>();
    }
    bool has_ID_field = false;
    bool has_coordinate_field = false;
    // The scenarios held: the list's items (a grid's points, a text table's
    // rows) and the dBase table's rows.
    std::size_t scenario_count() const { return count() + table_points.size(); }
    // Each scenario in order, while each answers true: the list's items, then
    // the dBase table's rows, each of those given in one row object filled
    // again for each. False when one answered false.
    bool for_each(const std::function<bool(Predefined_scenario &)> &each) const;
    // Once every row is admitted: the index of the rows held goes, and a row
    // admitted later is compared with each held, as the list compares them.
    void forget_row_index();

  protected:
    // A row equal to one held is refused, as the list refuses it, but found
    // through an index of the rows held rather than by comparing it with
    // each (a table of many points would take quadratic time).
    ORVEX::Item *admit_unique(ORVEX::Item *item) override;

  private:
    // Whether a row of the point (valid) or, without one, of the ID is held,
    // equal as the list compares rows.
    bool holds_row(const Geocoordinate *point, const std::string &ID) const;
    // A row's point as the list holds it.
    static Geocoordinate point_of(const Geocoordinate_struct &place);
    // Notes a row admitted in the index.
    void index_row(const Geocoordinate_struct *place, bool placed, const std::string &ID);
    // Whether a row equal to this one is held, compared with each held.
    bool holds_item(const Predefined_scenario &row) const;
    void append_table_row(const Predefined_scenario &row);
    void read_table_row(std::size_t i, Predefined_scenario &row) const;

    const Scenarios_generator_engine::Arguments &generator_arguments;
    std::multimap<float, const Geocoordinate_struct *> placed_rows;  // by latitude
    std::unordered_set<std::string> unplaced_IDs;
    bool only_rows = true;  // whether every item admitted is a row (the index holds them all)
    // The dBase table's rows, a few bytes each rather than a list item each:
    // a row's point; its ID, soil, soil area and elements as one text of
    // lengths and bytes; its coordinate field's notation (only when the table
    // has that field). The field names once, by their order of first use.
    std::deque<Geocoordinate_struct> table_points;
    Packed_names table_texts;
    std::deque<std::optional<geodesy::Coordinate_text_format>> table_formats;
    std::vector<std::string> table_fields;
  };

  // A kind of parameter file a scenario combines ("Soil", "Rotation").
  struct Scenario_level {
    std::string name;
    std::vector<Scenario_level> sub_levels;
    // As texts: a path keeps a list of its components, which a weather level
    // of many databases would hold for each.
    File_list files;
    std::filesystem::path folder;  // the folder discovered
    bool discover(const std::filesystem::path &folder, const Scenarios_generator_engine &engine);
  };

  explicit Scenarios_generator_engine(Arguments &arguments);
  virtual ~Scenarios_generator_engine();

  // Refuses, with a message, a target (or the template's destination) that
  // is a folder the run reads or lies in one: the template or a Database
  // folder, links followed. Reads nothing of the tree, so that it is told
  // before the tree is locked.
  bool check_target();
  bool initialize();
  // Why the run can generate nothing, told before anything is written:
  // without a points table, no level of the Database folders is recognized.
  // Empty when it may generate.
  std::string nothing_to_generate() const;
  // The template's content into its destination; entries already there stay.
  bool copy_template();
  // The tree, then (only when it holds a scenario folder and every entry was
  // written) the run batch files and scripts. An existing batch file is
  // replaced only then; false when nothing was generated or a write failed.
  bool process();
  // Removes every entry the run made, newest first (a folder only when it
  // is empty), so that a failed run leaves the folders as they were.
  void undo();
  // The grid points of the arguments' extent become predefined scenarios;
  // false, with a message, for a grid of more than maximum_grid_points.
  bool compose_grid();
  static constexpr double maximum_grid_points = 10'000'000;
  // A point without a weather database of its own takes the nearest one
  // named by a geocoordinate only within this distance (km): the weather of
  // a place farther away is no stand-in for the point's.
  static constexpr double nearest_weather_limit_km = 100;

  std::size_t identify_scenario_levels();
  std::size_t identify_ultimates();
  bool generate_predefined_scenarios(const std::filesystem::path &ultimate);
  bool generate_scenario_levels(std::size_t first, const std::filesystem::path &folder);

  // A two-line "[inherit]" file for parameter files, a symbolic link for
  // other files; false, writing nothing, when the destination exists. Both
  // are relative, and reach a Database folder outside the target through
  // that folder's one link at the target ("Database", "Database_2", …,
  // absolute), so that the tree can be moved; with --absolute both name the
  // source's full path.
  bool link_parameter_file(const std::filesystem::path &source, const std::filesystem::path &destination);
  // The source as reached through the target's link to its Database folder
  // (made on first use); the source itself inside the target or outside
  // every Database folder.
  std::filesystem::path through_tree_root(const std::filesystem::path &source);
  std::filesystem::path find_through_tree_root(const std::filesystem::path &source);
  static bool is_parameter_file(const std::filesystem::path &file);
  // "run_V<version>.bat" (CRLF) over the names, and beside it "run_V<version>.sh",
  // which runs the model only in the scenario folders (leaves) below the
  // folder ("." for the folder itself) and exits 1 when a run failed
  // (write_run_file). The target's own are written by process, once the
  // whole tree is generated.
  void write_run_batch(const std::filesystem::path &folder, const std::vector<std::string> &names,
                       const std::vector<std::string> &leaves, char version);
  // The model the scripts start: Verdano_<version> in the model folder of
  // the suite located from the generator's own path, under the name of the
  // file that exists. A missing model is reported once per run.
  std::filesystem::path suite_model(char version);

  // The Quentrel route (Quentrel_generate.cpp): the number of cell folders made.
  uint32_t generate_Quentrel();
  uint32_t generate_Quentrel_level(const std::filesystem::path &level, const std::filesystem::path &weather);
  std::size_t load_weather_geocoordinates(Geocoordinates &list, const std::filesystem::path &weather);
  bool link_nearest_weather(Predefined_scenario &scenario, const std::filesystem::path &cell, Geocoordinates &list,
                            const std::filesystem::path &weather);

  // Whether a filter of the arguments' exclusions includes the path.
  bool is_included(const std::filesystem::path &path, bool is_directory) const;

  // Why the target's own run files cannot be written (an entry that is no
  // regular file, nor a link, stands where one goes), told before anything
  // is written; empty when they can.
  std::string unwritable_run_files() const;
  // Whether an earlier run generated the folder of the target: it is named
  // after a file of a Database level and holds that file's link, or after a
  // predefined scenario. A rerun neither takes such a folder, nor what lies
  // below it, for a preestablished scenario, nor the names of its files for
  // files already in the tree.
  bool is_generated_folder(const std::filesystem::path &folder) const;
  // Whether an earlier run generated the folder for a file its level no
  // longer holds: it holds the link to a file of its own name, and no file of
  // the level has that name. Such a folder is kept, but neither walked, nor a
  // scenario, nor run.
  bool is_left_folder(const std::filesystem::path &folder) const;

  // Names kept in the order they come, for passes over them in that order
  // once the tree is generated: a large tree's lists of folders, which would
  // otherwise grow with its scenarios. Only the names from a mark on are
  // still asked for by index; those before it go, a block at a time, to a
  // nameless temporary file (they stay in memory where none can be written).
  class Spooled_names {
  public:
    void push_back(std::string_view name);
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // Name i, for an i at or after the mark.
    std::string_view operator[](std::size_t i) const {
      const std::size_t k = i - first_held;
      return std::string_view(held).substr(k == 0 ? 0 : ends[k - 1], ends[k] - (k == 0 ? 0 : ends[k - 1]));
    }
    // The names before i are not asked for by index again (a mark before
    // an earlier one changes nothing).
    void mark(std::size_t i);
    // Each name in order, while each answers true; false when one did not,
    // or the temporary file could not be read back (with the cause,
    // platform::os::last_failure).
    bool for_each(const std::function<bool(std::string_view)> &each) const;

  private:
    static constexpr std::size_t block_size = std::size_t{1} << 16;
    platform::os::Spool_file spool;
    bool spooling = true;           // false once the temporary file failed
    std::size_t count = 0;          // names in all
    std::size_t first_held = 0;     // the index of the first name held in memory
    std::string held;               // the names held, one after the other
    std::vector<std::size_t> ends;  // where each held name ends in held
  };

  std::vector<std::filesystem::path> ultimates;
  std::unique_ptr<Databases> databases;
  std::vector<std::filesystem::path> database_subfolders;
  std::vector<Scenario_level> scenario_levels;
  Arguments &arguments;
  std::ostream &log;     // the arguments' log
  std::ostream &errors;  // the arguments' errors
  Predefined_scenarios predefined_scenarios;
  // Every folder on which level generation ran, relative to the target ("."
  // for the target itself), in the order the runs ended.
  Spooled_names generated_folders;
  // The scenario folders in place, made or already there, relative to the
  // target, in the order they were generated (that of the target's run_V5.sh);
  // marked at the first not yet run over by a level generation still going on.
  Spooled_names leaf_folders;
  // The target's links to the Database folders outside it.
  std::map<std::filesystem::path, std::filesystem::path> root_links;
  // Scenario folders and links in place, made or already there, and writes
  // that failed (the exit status needs them).
  uint32_t folders_made = 0;
  uint32_t links_made = 0;
  uint32_t write_failures = 0;
  std::filesystem::path model_folder;  // found on the first script written
  bool suite_installed = false;        // whether that folder's suite is one
  bool model_missing_reported = false;
  std::size_t level_generations_open = 0;  // generate_scenario_levels calls going on

  // The list of the scenario folders the target holds.
  static constexpr const char *scenario_list_name = "scenarios.txt";

private:
  enum class Written { made, existed, failed };
  struct Weather_index;

  // Makes the folder (true also when it is there), noted as made.
  bool make_folder(const std::filesystem::path &folder);
  // Makes the folder and the missing ones above it, each noted as made; true
  // also for a folder already there. The cause when it cannot.
  bool create_folder(const std::filesystem::path &folder, std::string &cause);
  bool copy_folder(const std::filesystem::path &from, const std::filesystem::path &to, std::string &cause);
  // A new file with its content (a program also with the execute bits the
  // umask allows), noted as made. An entry already at the name, a link too,
  // is never opened: existed. A failure is named and counted.
  Written write_new_file(const std::string &file, const std::string &content, bool program);
  // Notes an entry this run made, for undo (an entry in a folder this run
  // made goes with that folder).
  void note_made(const std::string &path, bool folder);
  // A batch file or script: made new when nothing is at its name; a file
  // already there with other bytes, or a link, is replaced through a working
  // file beside it once the whole tree is generated (finish_run_files); one
  // with the same bytes stays untouched. Anything else at the name (a folder,
  // a FIFO, a device) is named and fails the run.
  void write_run_file(const std::string &file, const std::string &content, bool program);
  // The same for the target's files, whose content write gives in pieces.
  void write_target_file(const std::string &file, bool program, const std::function<bool(std::ostream &)> &write);
  // What stands at the name of an output, when it is neither nothing, a
  // regular file nor a link: "a FIFO"; empty otherwise.
  static std::string unusable_output(const std::string &file);
  // The replacements held, put in place when no write failed (else removed).
  bool finish_run_files();
  // is_parameter_file, asked once per file (the answers of a few thousand files kept).
  bool parameter_file(const std::filesystem::path &file);
  void write_leaf_batches(const std::filesystem::path &folder);
  // The scenario folders from leaf_folders[first] on, relative to the folder.
  std::vector<std::string> leaves_below(const std::filesystem::path &folder, std::size_t first) const;
  std::string relative_to_target(const std::filesystem::path &folder) const;
  static std::string relative_name(const std::filesystem::path &folder, const std::filesystem::path &base);
  // The target's run files, listing every generated folder and scenario
  // folder, and its scenario list.
  void write_target_files();
  // The folder's name of a predefined scenario: its geocoordinate in the
  // table's notation or with hemisphere letters, else its ID; none when
  // the table gives neither.
  std::optional<std::string> predefined_folder_name(Predefined_scenario &scenario) const;
  // Whether a name is plain enough for a run file; named on errors when not.
  bool is_plain_run_name(std::string_view name, char version) const;
  // A folder's PUSHD, model and POPD lines; a script's line that runs the model in a scenario folder.
  static void append_batch_lines(std::string &batch, std::string_view name, const std::string &model);
  static void append_script_line(std::string &script, std::string_view name);
  // The files of the Database levels (weather levels aside) by name without
  // extension: the folders they name are generated ones (is_generated_folder).
  void index_level_file_names();
  // The weather database of a folder: its geocoordinate text and place as a
  // context discovery of the folder finds them, the accessible files of each
  // folder gathered once from its parent's.
  void link_weather(const Scenario_level &level, const std::filesystem::path &folder);
  const Context_discovery &context_of(const std::filesystem::path &folder);
  // The texts of a version's batch file and script: the model's command,
  // the script's start, and both files of a scenario folder (made with the
  // first script written).
  struct Run_texts {
    std::string model;
    std::string script_start;
    std::string leaf_batch;
    std::string leaf_script;
  };
  const Run_texts &run_texts(char version);
  std::vector<std::filesystem::path> Quentrel_soil_links;  // written by this run
  // Every entry this run made, in order (below the target relative to it),
  // and whether it is a folder or relative.
  Packed_names made;
  std::vector<bool> made_folders;
  std::vector<bool> made_relative;
  std::string made_path(std::size_t i) const;
  // The folders this run made whose generation goes on: entries made in
  // them need no note of their own.
  std::unordered_set<std::string> open_made_folders;
  // Working files and the run files they replace once the tree is complete.
  struct Replacement {
    std::string working;
    std::string file;
    bool program = false;
  };
  std::vector<Replacement> replacements;
  std::map<char, Run_texts> run_texts_by_version;
  std::unordered_map<std::string, bool> parameter_files;  // by file name as given
  // through_tree_root's, by source: texts, as a path would keep a list of its components.
  std::unordered_map<std::string, std::string> tree_root_answers;
  std::map<char, std::filesystem::path> models;  // suite_model's answers
  std::optional<unsigned> program_mode;
  // The names of the Database levels' files by stem, and the predefined
  // scenarios' folder names (is_generated_folder).
  std::unordered_map<std::string, std::vector<std::string>> level_file_names;
  // The folder names one after the other, sorted, each once, and where each ends.
  std::string predefined_folder_names;
  std::vector<std::uint32_t> predefined_folder_name_ends;
  std::string_view predefined_folder_name_at(std::size_t i) const {
    const std::uint32_t start = i == 0 ? 0 : predefined_folder_name_ends[i - 1];
    return std::string_view(predefined_folder_names).substr(start, predefined_folder_name_ends[i] - start);
  }
  std::map<const Scenario_level *, std::unique_ptr<Weather_index>> weather_indexes;
  // The accessible files of the folders whose generation goes on, by path.
  std::unordered_map<std::string, std::unique_ptr<Context_discovery>> contexts;
  std::optional<std::optional<std::filesystem::path>> scenarios_folder;  // the top of the contexts, found once
};

// The generator's own options, the geocoordinate options and the general
// options (flags, assignments, response files).
class Scenarios_generator_engine::Arguments : public ORVEX::Word_arguments {
public:
  // The prompts of a choice go to out, what the run reports to log, its
  // faults to errors; the engine reports on the same streams.
  Arguments(std::ostream &out, std::ostream &log, std::ostream &errors);
  ~Arguments() override;

  // The accessible response files, then the search for a points table.
  bool get_end() override;
  bool write_help(std::ostream &out) override;
  bool get_author(std::string &text) const override;
  bool take_option_name(const std::string &name) override;
  bool take_assignment(const std::string &key, const std::string &value) override;
  bool take_file_name(const ORVEX::OS::Directory_entry_name &name) override;
  // A word nothing else took: the grid's first, then second extent point
  // (a coordinate text), then its spacing ("5km", "250m").
  bool take_word(const std::string &word) override;

  bool read_decode_file(const std::filesystem::path &file);
  // Accessible response files are sought from the target.
  std::filesystem::path response_folder() const override { return target; }
  // Whether verbosity is not 0, bit 7 is clear and its low bits reach level.
  bool at_level(uint8_t level) const { return is_verbose(level); }

  std::filesystem::path target;
  ORVEX::Seclusion exclusions{false};
  ORVEX::Seclusion recognition{false};
  std::optional<std::filesystem::path> recognition_file;  // the one loaded into recognition
  std::wstring template_text;
  std::wstring target_text;
  ORVEX::Generic_data_record decode{""};
  uint16_t decoded_section_count = 0;
  std::string ultimates{"ultimates"};
  bool Quentrel = false;
  std::optional<std::filesystem::path> points_file;
  // The grid over the two extent points, radius_km apart (cell centres).
  geodesy::Geocoordinates::Extent extent;
  float radius_km = 0.0f;
  bool has_grid() const {
    return radius_km > 0.000001f && extent.first_point.is_valid() && extent.second_point.is_valid();
  }
  // Where the answers to prompts are read (standard input).
  std::istream *answers = nullptr;
  std::ostream &out;     // not owned
  std::ostream &log;     // not owned
  std::ostream &errors;  // not owned
  std::string ID_field_name{"ID"};
  uint8_t precision_latitude = 2;
  uint8_t precision_longitude = 2;
  bool template_copied = false;

private:
  // Among several tables found, the index of the one the user chooses (the
  // last when quiet); none for 0 or at the end of the answers.
  std::optional<std::size_t> choose_table(const std::vector<std::string> &tables);

public:
  std::optional<std::filesystem::path> template_folder;
  std::filesystem::path template_destination;  // the target when --template was read
};

}  // namespace VD

namespace generator {

// The program: reads the command-line words (without the program's name),
// runs the engine; the exit status. Prompts go to out, log and errors to err.
int run(const std::vector<std::string> &words, std::ostream &out, std::ostream &err);

}  // namespace generator
