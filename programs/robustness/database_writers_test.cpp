// Every program that writes a station or point database, run as its users
// run it, holds the rules of the database door. The table's rows are the
// programs that call the door, found in the source tree: a program that calls
// it without a row fails. Each row has every cell below, or says in the row
// why a cell cannot apply to its program:
// - another station's database (by key; by place, with and without a station
//   catalogue installed) is refused, both stations named, and left byte for
//   byte;
// - two runs sharing two databases in opposite order both finish with their
//   data;
// - a run finishes while another program reads the database;
// - a run killed (SIGKILL) while it writes leaves nothing after the next run;
// - a database on a link is updated through the link;
// - a database that is one of the run's inputs (through a link, a hard link)
//   is refused and the input kept;
// - a rerun that changes nothing leaves the database, its time, its inode
//   and its hard links;
// - a link or a FIFO planted at the working file's name is not followed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/robustness/testdata/daily_table_format.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/database_update.h"
#include "zeb/library/testdata/daily_value.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;
using test_support::Temporary_folder;

std::string read_bytes(const std::string &path) { return test_support::read_file(path).value_or(""); }

void write_bytes(const std::string &path, const std::string &contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

std::string replaced(std::string text, const std::string &from, const std::string &to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The bytes `expression` gives in Python, with `module` of the folder
// imported as f, written to path.
void write_from_python(const std::string &path, const std::string &folder, const std::string &module,
                       const std::string &expression) {
  const std::string script = "import sys; sys.path.insert(0, '" + folder + "'); import " + module +
                             " as f\nopen(sys.argv[1], 'wb').write(" + expression + ")\n";
  ASSERT_EQ(test_support::run_program({"/usr/bin/python3", "-B", "-c", script, path}).status, 0) << expression;
}

// The legacy formats' writer of the tests.
void write_legacy(const std::string &path, const std::string &expression) {
  write_from_python(path, SUITE_SOURCE_DIR "/convert/legacy/testdata", "legacy_formats", expression);
}

bool leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Nordavell's daily-by-month lines of one station and year, one value (in
// tenths) every day of the first `months` months.
std::string canadian_lines(const std::string &station, int year, int element, int value, int months) {
  static const int days_in[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string text;
  for (int m = 1; m <= months; ++m) {
    char head[32];
    std::snprintf(head, sizeof head, "%s%04d%02d%03d", station.c_str(), year, m, element);
    text += head;
    const int days = days_in[m - 1] + (m == 2 && leap(year));
    for (int d = 1; d <= 31; ++d) {
      char field[16];
      std::snprintf(field, sizeof field, "0%05d ", d <= days ? value : 0);
      text += field;
    }
    text += '\n';
  }
  return text;
}

// A summary-of-the-day record (the NCDC layout Gravossin reads): one element
// of one station for one month, the same value (in tenths) every day.
std::string day_summary_record(const std::string &station, int year, int month, int tenths) {
  char head[64];
  std::snprintf(head, sizeof head, "DLY%-6s99TMAXTC%4d%2d0031   ", station.c_str(), year, month);
  std::string line = head;
  for (int day = 1; day <= 31; ++day) {
    char group[16];
    std::snprintf(group, sizeof group, "%2d00 %5d  ", day, tenths);
    line += group;
  }
  return line + "\n";
}

// A Querrasol element line (without a station-name column): one element of
// one station for one month, the same whole value every day.
std::string querrasol_record(const std::string &station, int year, int month, int value) {
  char head[64];
  std::snprintf(head, sizeof head, "DLY  %-6s 99999  1 TMAX TC %4d%02d ", station.c_str(), year, month);
  std::string line = head;
  for (int day = 1; day <= 31; ++day) {
    char group[16];
    std::snprintf(group, sizeof group, "%02d07 %6d ", day, value);
    line += group;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\r\n";
}
const char *const querrasol_header = "HEADER\r\n----------------------------------------\r\n";

// One page of Ilvandra's monthly report: the dry and wet bulb page of a
// station at a latitude (degrees north, 41 minutes), 1.0 the minimum and 10.0
// the maximum every day of February.
std::string ilvandra_page(const std::string &station, int latitude, int year) {
  const auto placed = [](const std::vector<std::pair<std::size_t, std::string>> &fields) {
    std::string line(140, ' ');
    for (const auto &[offset, text] : fields) line.replace(offset, text.size(), text);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\r\n";
  };
  const std::string degrees = (latitude < 10 ? " " : "") + std::to_string(latitude);
  std::string page =
      "1                    ISLAMIC REPUBLIC OF IRAN METEOROLOGICAL ORGANIZATION\r\n"
      "          MONTHLY REPORT\r\nSTATION: " +
      station + "\r\n" + placed({{0, "LATITUDE:"}, {10, degrees}, {14, "41"}, {20, "N"}}) +
      placed({{0, "LONGITUDE"}, {10, "51"}, {14, "19"}, {20, "E"}}) + placed({{0, "ELEVATION:"}, {11, "1191"}}) +
      "MONTH February YEAR " + std::to_string(year) + " HOURLY DRY BULB AND WET BULB TEMPERATURE\r\n";
  for (int i = 0; i < 6; ++i) page += " ---- heading " + std::to_string(i) + "\r\n";
  const int days = leap(year) ? 29 : 28;
  for (int day = 1; day <= days; ++day)
    page += placed({{0, (day < 10 ? " " : "") + std::to_string(day)}, {112, "   1.0"}, {118, "  10.0"}});
  for (int i = 0; i < 9; ++i) page += " ---- footing " + std::to_string(i) + "\r\n";
  return page;
}

// The NCDC station list of the catalogue: one station at a latitude and
// longitude given as degrees × 100 + minutes.
std::string NCDC_station_list(const std::string &station, int latitude, int longitude) {
  char line[200];
  std::snprintf(line, sizeof line, "%-6s %-6s%-30s%-32s%-3s%-26s%3d%7d%7d%.1f", station.c_str(), "99999", "ALPHA",
                "UNITED STATES", "AL", "SOME COUNTY", 1, latitude, longitude, 50.5);
  return std::string("heading one\nheading two\n") + line + "\n";
}

constexpr std::uint32_t Tmax = 0x02870001;
constexpr std::uint32_t Precipitation = 0x05820001;

// A run that would wait for ever (a lock never let go) is ended, far
// beyond the time of a sound run, and fails with 124.
std::vector<std::string> bounded(const std::string &program) { return {"/usr/bin/timeout", "600", program}; }

// The program installed in a suite of the folder (a link in Suite/ZEB/convert,
// as the suite's convertors are installed), with its settings in the folder:
// the words that run it. It finds the station catalogues below Suite/ZEB.
std::vector<std::string> installed(const Temporary_folder &folder, const std::string &program) {
  folder.make_folder("Suite/Nimbrel");
  const fs::path link = folder.path() / "Suite/ZEB/convert" / fs::path(program).filename();
  fs::create_directories(link.parent_path());
  if (!fs::is_symlink(fs::symlink_status(link))) fs::create_symlink(program, link);
  return {"/usr/bin/env", "XDG_DATA_HOME=" + (folder / "data_home"), "/usr/bin/timeout", "600", link.string()};
}

// The cells of the table.
enum class Cell {
  by_key,
  by_place,
  by_place_with_catalogue,
  two_databases,
  reader,
  killed,
  link,
  named_like_input,
  rerun,
  planted
};
constexpr Cell every_cell[] = {
    Cell::by_key, Cell::by_place, Cell::by_place_with_catalogue, Cell::two_databases, Cell::reader,
    Cell::killed, Cell::link,     Cell::named_like_input,        Cell::rerun,         Cell::planted};

const char *cell_name(Cell cell) {
  switch (cell) {
    case Cell::by_key:
      return "another station by key";
    case Cell::by_place:
      return "another station by place";
    case Cell::by_place_with_catalogue:
      return "another station by place with a station catalogue installed";
    case Cell::two_databases:
      return "two runs sharing two databases in opposite order";
    case Cell::reader:
      return "a reader during the write";
    case Cell::killed:
      return "a SIGKILLed run";
    case Cell::link:
      return "the database through a link";
    case Cell::named_like_input:
      return "an output named like an input";
    case Cell::rerun:
      return "a rerun that changes nothing";
    case Cell::planted:
      return "a link or a FIFO planted at the working file's name";
  }
  return "";
}

// Writes the input of a run as `tag` files in the folder and gives the run's
// words after the program.
using Run_words = std::function<std::vector<std::string>(const Temporary_folder &, int s, const std::string &tag)>;

// The words of a refusal that name the station the database holds and the
// one the run writes.
struct Refusal_words {
  std::string held, written;
  bool empty() const { return held.empty(); }
};

// The stations of a row's runs: the row's own, another by its key (at the
// same place, or of none), the same key (or none) at another place.
enum Station { this_station = 0, other_by_key = 1, other_by_place = 2 };

struct Writer_row {
  std::string name = {};
  std::string program = {};
  // The run of a station (a Station).
  Run_words run_of = {};
  // The database of a station's run, relative to the folder.
  std::function<std::string(int s)> database = {};
  // A day this station's run stores, with its value.
  std::uint32_t variable = Tmax;
  double date = 0;
  float value = 0;
  Refusal_words by_key = {}, by_place = {};
  // The run of this station (its words, the program's included) with a
  // station catalogue installed that gives it its own place (0) or another
  // (1); the database of another place is the by-place run's where the row
  // has one, else this run's with the other place.
  std::function<std::vector<std::string>(const Temporary_folder &, int place, const std::string &tag)> catalogued = {};
  Refusal_words by_catalogue = {};
  // A run of two stations, in one order (0) or the other (1), and their
  // databases. It is the row's long run too, unless the row gives one or
  // says why no run can be killed while it writes.
  std::function<std::vector<std::string>(const Temporary_folder &, int order, const std::string &tag)> two_stations =
      {};
  std::array<std::string, 2> two_databases = {};
  std::array<float, 2> two_values = {};
  double two_date = 1950001;
  // A run long enough to be killed while it writes, and the databases it
  // writes (none given: this station's).
  Run_words long_run = {};
  std::vector<std::string> long_databases = {};
  // An input of this station's run of the tag, relative to the folder.
  std::function<std::string(const std::string &tag)> input = {};
  // Files the run writes along with the database under the door (relative).
  std::vector<std::string> side_files = {};
  // Why a cell cannot apply to the program.
  std::map<Cell, std::string> cannot_apply = {};
};

// Whether the row gives what the cell needs.
bool gives(const Writer_row &row, Cell cell) {
  const bool runs = bool(row.run_of) && bool(row.database);
  switch (cell) {
    case Cell::by_key:
      return runs && !row.by_key.empty();
    case Cell::by_place:
      return runs && !row.by_place.empty();
    case Cell::by_place_with_catalogue:
      return runs && bool(row.catalogued) && !row.by_catalogue.empty();
    case Cell::two_databases:
      return runs && bool(row.two_stations);
    case Cell::killed:
      return runs && bool(row.long_run);
    case Cell::named_like_input:
      return runs && bool(row.input);
    case Cell::reader:
    case Cell::link:
    case Cell::rerun:
    case Cell::planted:
      return runs && !row.cannot_apply.count(cell);
  }
  return false;
}

// Calls visit(year, month, day, day of year) for every day of the years.
void for_each_day(int first, int last, const std::function<void(int, int, int, int)> &visit) {
  static const int days_in[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int year = first; year <= last; ++year)
    for (int month = 1, of_year = 1; month <= 12; ++month)
      for (int day = 1; day <= days_in[month - 1] + (month == 2 && leap(year)); ++day)
        visit(year, month, day, of_year++);
}

std::string response(const Temporary_folder &folder, const std::string &tag, const std::string &body) {
  return folder.write(tag + ".rsp", "[convert]\n" + body);
}

// An import of a framework importer: the file into db.ZEB.
std::vector<std::string> framework_import(const Temporary_folder &folder, const std::string &tag, const std::string &in,
                                          const std::string &more = {}) {
  return {response(folder, tag, "operation=import\ntarget_filename=" + in + "\nZEB_filename=db.ZEB\n" + more)};
}

using robustness::daily_TDF;

// The table convertor's description of a daily table whose preamble gives
// the station's number, latitude and longitude.
std::string preamble_TDF() {
  std::string described = daily_TDF;
  described.replace(described.find("column:count=3\n"), 0, "metadata_field:count=3\n");
  return described +
         "[metadata_field:1]\nrow=1\npos=9\nfield=ZEB_location\nlocation_variable=station_number\n"
         "[metadata_field:2]\nrow=2\npos=5\nfield=ZEB_location\nlocation_variable=latitude_decimal_degrees\n"
         "[metadata_field:3]\nrow=3\npos=5\nfield=ZEB_location\nlocation_variable=longitude_decimal_degrees\n";
}

// A row of a build of the table convertor: a table of one day of the
// station its preamble numbers and places (1995 at 45.5, -118.25; another
// number, or another place). The 2014 build names the database after the
// station, the newer ones after the table, so every run's table is db.txt.
Writer_row table_convertor_row(const std::string &name, const std::string &program, bool named_after_station) {
  Writer_row row{
      .name = name,
      .program = program,
      .run_of =
          [](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string format = folder.write(tag + ".TDF", preamble_TDF());
            const std::string in =
                folder.write("db.txt", std::string("station ") + (s == other_by_key ? "1996" : "1995") + "\nlat " +
                                           (s == other_by_place ? "46.50" : "45.50") +
                                           "\nlon -118.25\nyear\tdoy\ttmax\n2021\t1\t12.5\n");
            return std::vector<std::string>{response(
                folder, tag,
                "operation=import\nformat_filename=" + format + "\ntarget_filename=" + in + "\nZEB_filename=db.ZEB\n")};
          },
      .database =
          [named_after_station](int s) {
            return std::string(!named_after_station ? "db.ZEB" : s == other_by_key ? "1996.ZEB" : "1995.ZEB");
          },
      .date = 2021001,
      .value = 12.5f,
      .by_key = {"station 1996", "station 1995"},
      .by_place = {"at 46.5", "at 45.5"},
      // A long table of the station, of the days of four centuries.
      .long_run =
          [](const Temporary_folder &folder, int, const std::string &tag) {
            const std::string format = folder.write(tag + ".TDF", preamble_TDF());
            std::string table = "station 1995\nlat 45.50\nlon -118.25\nyear\tdoy\ttmax\n";
            for_each_day(1600, 1999, [&](int year, int, int, int of_year) {
              table += std::to_string(year) + "\t" + std::to_string(of_year) + "\t12.5\n";
            });
            table += "2021\t1\t12.5\n";
            const std::string in = folder.write("db.txt", table);
            return std::vector<std::string>{response(
                folder, tag,
                "operation=import\nformat_filename=" + format + "\ntarget_filename=" + in + "\nZEB_filename=db.ZEB\n")};
          },
      .input = [](const std::string &) { return std::string("db.txt"); },
  };
  if (named_after_station) {
    // A table without a preamble, its station named by the file (1995.txt),
    // located by the NCDC list that the description's name selects.
    row.catalogued = [program](const Temporary_folder &folder, int place, const std::string &tag) {
      folder.write("Suite/ZEB/stations/NCDC/sodstn.txt", NCDC_station_list("1995", place == 0 ? 4530 : 4630, -11815));
      const std::string format = folder.write("NCDC.TDF", daily_TDF);
      const std::string in = folder.write("1995.txt", "year\tdoy\ttmax\n2021\t1\t14.5\n");
      std::vector<std::string> words = installed(folder, program);
      words.push_back(response(
          folder, tag,
          "operation=import\nformat_filename=" + format + "\ntarget_filename=" + in + "\nZEB_filename=db.ZEB\n"));
      return words;
    };
    row.by_catalogue = {"at 46.5", "at 45.5"};
    // A table of two stations by an identifier column, each into its own database.
    row.two_stations = [](const Temporary_folder &folder, int order, const std::string &tag) {
      const std::string format =
          folder.write(tag + ".TDF",
                       "[format]\ncolumn:count=4\n[column_headers]\nrows=1\n[detail_lines]\ntime_step_units=d\n"
                       "[identification]\nID_column=1\n[column:1]\nname=station\ndata_type=string\n"
                       "[column:2]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
                       "[column:3]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
                       "[column:4]\nname=tmax\ndata_type=float32\nunits=\xB0"
                       "C\nprecision=1\nvariable_code=2870001\n");
      std::string table = "station\tyear\tdoy\ttmax\n";
      for (const char *station : {order == 0 ? "ST01" : "ST02", order == 0 ? "ST02" : "ST01"})
        for_each_day(1900, 1999, [&](int year, int, int, int of_year) {
          table += std::string(station) + "\t" + std::to_string(year) + "\t" + std::to_string(of_year) + "\t" +
                   (station[3] == '1' ? "12.5" : "17.5") + "\n";
        });
      const std::string in = folder.write(tag + ".txt", table);
      return std::vector<std::string>{response(
          folder, tag,
          "operation=import\nformat_filename=" + format + "\ntarget_filename=" + in + "\nZEB_filename=db.ZEB\n")};
    };
    row.two_databases = {"ST01.ZEB", "ST02.ZEB"};
    row.two_values = {12.5f, 17.5f};
  } else {
    row.cannot_apply[Cell::by_place_with_catalogue] =
        "this build reads no station catalogue: the table's preamble gives its station";
    row.cannot_apply[Cell::two_databases] = "this build writes the one database the response file names";
  }
  return row;
}

// Oskavell's weather station of a data set, with the same maximum
// temperature the first `days` days from 1 January 1982.
std::string agmip_station(const std::string &id, const std::string &name, const std::string &latitude,
                          const std::string &tmax, int days) {
  std::string text = "{\"wst_id\": \"" + id + "\", \"wst_name\": \"" + name + "\", \"wst_lat\": " + latitude +
                     ", \"wst_long\": -117.0, \"dailyWeather\": [";
  for (int day = 0; day < days; ++day) {
    const int year = 1982 + day / 365, of_year = day % 365;
    static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0, of_month = of_year;
    while (of_month >= month_days[month]) of_month -= month_days[month++];
    char date[32];
    std::snprintf(date, sizeof date, "%04d%02d%02d", year, month + 1, of_month + 1);
    text += std::string(day ? ", " : "") + "{\"w_date\": \"" + date + "\", \"tmax\": " + tmax + "}";
  }
  return text + "]}";
}

// The rows of the programs that write from a window only: the table runs
// programs as their users run them, without a person at a window. Where a
// cell cannot apply for a reason of its own, the row says that instead.
Writer_row window_row(const std::string &name, const std::string &writes, const std::string &held_by,
                      std::map<Cell, std::string> own_reasons = {}) {
  Writer_row row{.name = name, .cannot_apply = std::move(own_reasons)};
  const std::string window = "it writes only when a person acts in its window (" + writes +
                             "), which this table of runs cannot drive; " + held_by + " hold it";
  for (Cell cell : every_cell) row.cannot_apply.emplace(cell, window);
  return row;
}

std::vector<Writer_row> writer_rows() {
  const std::string wth = read_bytes(SUITE_SOURCE_DIR "/examples/import/perrindal_sample.WTH");
  const std::string csv = read_bytes(SUITE_SOURCE_DIR "/examples/import/hobrenna_export.csv");
  const std::string mossvarrow = read_bytes(SUITE_SOURCE_DIR "/examples/import/mossvarrow_daily.csv");
  const std::string wdb = read_bytes(SUITE_SOURCE_DIR "/examples/import/salus_sample.wdb.xml");
  std::vector<Writer_row> rows;

  rows.push_back({
      .name = "Perrindal",
      .program = PROGRAM_Perrindal,
      .run_of =
          [wth](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string text = s == this_station   ? wth
                                     : s == other_by_key ? replaced(replaced(wth, "  EXMP  -28.750", "  VALY  -28.750"),
                                                                    "21001  24.0  29.7", "21001  24.0  28.1")
                                                         : replaced(replaced(wth, "  EXMP  -28.750", "  EXMP  -28.540"),
                                                                    "21001  24.0  29.7", "21001  24.0  28.1");
            return framework_import(folder, tag, folder.write(tag + ".WTH", text));
          },
      .database = [](int) { return std::string("db.ZEB"); },
      .date = 2021001,
      .value = 29.7f,
      .by_key = {"VALY", "EXMP"},
      .by_place = {"-28.54", "-28.75"},
      // The NCDC list gives the station its place: the file of the station
      // EXMP is keyed by its name.
      .catalogued =
          [wth](const Temporary_folder &folder, int place, const std::string &tag) {
            folder.write("Suite/ZEB/stations/NCDC/sodstn.txt",
                         NCDC_station_list("EXMP", place == 0 ? -2845 : -2815, 3154));
            const std::string in = folder.write("EXMP.WTH", wth);
            std::vector<std::string> words = installed(folder, PROGRAM_Perrindal);
            for (std::string &word : framework_import(folder, tag, in, "format_filename=NCDC\n")) words.push_back(word);
            return words;
          },
      .by_catalogue = {"-28.54", "-28.75"},
      // A file of two stations, each into its own database of the folder two/.
      .two_stations =
          [wth](const Temporary_folder &folder, int order, const std::string &tag) {
            folder.make_folder("two");
            const std::string valley = replaced(
                replaced(replaced(wth, "  EXMP  -28.750", "  VALY  -28.540"), "21001  24.0  29.7", "21001  24.0  28.1"),
                "*WEATHER DATA : Example farm, a sample station of the suite",
                "*WEATHER DATA : Valley, a second station");
            const std::string in = folder.write(tag + ".WTH", order == 0 ? wth + "\n" + valley : valley + "\n" + wth);
            return std::vector<std::string>{
                response(folder, tag, "operation=import\ntarget_filename=" + in + "\nZEB_filename=two/\n")};
          },
      .two_databases = {"two/EXMP.ZEB", "two/VALY.ZEB"},
      .two_values = {29.7f, 28.1f},
      .two_date = 2021001,
      // The station's days of four centuries, dated with their whole years.
      .long_run =
          [wth](const Temporary_folder &folder, int, const std::string &tag) {
            std::string text = wth.substr(0, wth.find("\n21001"));
            for_each_day(1601, 2000, [&](int year, int, int, int of_year) {
              char line[80];
              std::snprintf(line, sizeof line, "\n%04d%03d  24.0  29.7  21.0   0.0   251  19.5    73", year, of_year);
              text += line;
            });
            return framework_import(folder, tag, folder.write(tag + ".WTH", text + wth.substr(wth.find("\n21001"))));
          },
      .input = [](const std::string &tag) { return tag + ".WTH"; },
  });

  rows.push_back({
      .name = "Hobrenna",
      .program = PROGRAM_Hobrenna,
      .run_of =
          [csv](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string text = s == this_station   ? csv
                                     : s == other_by_key ? replaced(csv, "\n7,Empangeni,", "\n8,Nyala,")
                                                         : replaced(csv, "Latitude: 28", "Latitude: 24");
            return framework_import(folder, tag, folder.write(tag + ".csv", text));
          },
      .database = [](int) { return std::string("db.ZEB"); },
      .date = 2021001,
      .value = 25.8f,
      .by_key = {"Nyala", "Empangeni"},
      .by_place = {"-24.5361", "-28.5361"},
      // The station's days of three centuries.
      .long_run =
          [csv](const Temporary_folder &folder, int, const std::string &tag) {
            static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
            std::string text = csv.substr(0, csv.find("\n7,Empangeni,") + 1);
            for_each_day(1701, 2000, [&](int year, int month, int day, int) {
              char line[160];
              std::snprintf(line, sizeof line,
                            "7,Empangeni,%02d-%s-%04d,0.0038,0.0052,95.0,73.8,45.0,16.57,25.8,20.4,15.0,2.00\n", day,
                            months[month - 1], year);
              text += line;
            });
            text += csv.substr(csv.find("\n7,Empangeni,") + 1);
            return framework_import(folder, tag, folder.write(tag + ".csv", text));
          },
      .input = [](const std::string &tag) { return tag + ".csv"; },
      .cannot_apply = {{Cell::by_place_with_catalogue,
                        "it reads no station catalogue: the file's header gives the station's place"},
                       {Cell::two_databases,
                        "a file is one station's: a run writes the one database the response "
                        "file names"}},
  });

  // The file's name is its station: north_field, or south_field for another.
  rows.push_back({
      .name = "Mossvarrow",
      .program = PROGRAM_Mossvarrow,
      .run_of =
          [mossvarrow](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string in =
                s == this_station
                    ? folder.write("north_field.csv", mossvarrow)
                    : folder.write("south_field.csv", replaced(mossvarrow, "7,2021-01-01,-7.9,", "7,2021-01-01,-6.5,"));
            return framework_import(folder, tag, in);
          },
      .database = [](int) { return std::string("db.ZEB"); },
      .date = 2021001,
      .value = -7.9f,
      .by_key = {"south_field", "north_field"},
      // The network's catalogue gives the station its place.
      .catalogued =
          [mossvarrow](const Temporary_folder &folder, int place, const std::string &tag) {
            folder.write("Suite/ZEB/stations/Mossvarrow.csv",
                         std::string("STATION_ID,STATION_NAME,STATION_LATDEG,STATION_LNGDEG,STATION_ELEVATION\n"
                                     "north_field,North Field,") +
                             (place == 0 ? "45.5" : "46.5") + ",118.25,1500\n");
            std::vector<std::string> words = installed(folder, PROGRAM_Mossvarrow);
            words.push_back(framework_import(folder, tag, folder.write("north_field.csv", mossvarrow)).front());
            return words;
          },
      .by_catalogue = {"at 46.5", "at 45.5"},
      .long_run =
          [mossvarrow](const Temporary_folder &folder, int, const std::string &tag) {
            std::string text = mossvarrow.substr(0, mossvarrow.find('\n') + 1);
            for_each_day(1901, 2000, [&](int year, int month, int day, int) {
              char line[120];
              std::snprintf(line, sizeof line, "7,%04d-%02d-%02d,-7.9,-13.9,-10.9,70,2.0,5.05,2.5\n", year, month, day);
              text += line;
            });
            text += mossvarrow.substr(mossvarrow.find('\n') + 1);
            return framework_import(folder, tag, folder.write("north_field.csv", text));
          },
      .input = [](const std::string &) { return std::string("north_field.csv"); },
      .cannot_apply = {{Cell::by_place,
                        "a file gives no place: without the station catalogue a station is its "
                        "file's name alone"},
                       {Cell::two_databases,
                        "a file is one station's (its name is the station): a run writes one "
                        "database"}},
  });

  // A month of the station 012345 (or 054321), each into the database named
  // after it.
  rows.push_back({
      .name = "Gravossin",
      .program = PROGRAM_Gravossin,
      .run_of =
          [](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string in =
                folder.write(tag + ".txt", day_summary_record(s == this_station ? "012345" : "054321", 2001, 1, 100));
            return framework_import(folder, tag, in);
          },
      .database = [](int s) { return std::string(s == this_station ? "012345.ZEB" : "054321.ZEB"); },
      .date = 2001001,
      .value = 10.0f,
      .by_key = {"054321", "012345"},
      .catalogued =
          [](const Temporary_folder &folder, int place, const std::string &tag) {
            folder.write("Suite/ZEB/stations/NCDC/sodstn.txt",
                         NCDC_station_list("012345", place == 0 ? 4030 : 4130, -11815));
            std::vector<std::string> words = installed(folder, PROGRAM_Gravossin);
            words.push_back(
                framework_import(folder, tag, folder.write(tag + ".txt", day_summary_record("012345", 2001, 1, 100)))
                    .front());
            return words;
          },
      .by_catalogue = {"at 41.5", "at 40.5"},
      .two_stations =
          [](const Temporary_folder &folder, int order, const std::string &tag) {
            std::string text;
            for (const char *station : {order == 0 ? "012345" : "054321", order == 0 ? "054321" : "012345"})
              for (int year = 1600; year < 2000; ++year)
                for (int month = 1; month <= 12; ++month)
                  text += day_summary_record(station, year, month, station[1] == '1' ? 100 : 200);
            return framework_import(folder, tag, folder.write(tag + ".txt", text));
          },
      .two_databases = {"012345.ZEB", "054321.ZEB"},
      .two_values = {10.0f, 20.0f},
      .input = [](const std::string &tag) { return tag + ".txt"; },
      .cannot_apply = {{Cell::by_place,
                        "a file gives no place: without the station catalogue a station is its "
                        "identifier alone"}},
  });

  rows.push_back({
      .name = "Querrasol",
      .program = PROGRAM_Querrasol,
      .run_of =
          [](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string in =
                folder.write(tag + ".txt", querrasol_header +
                                               querrasol_record(s == this_station ? "012345" : "054321", 2000, 1, 100));
            return framework_import(folder, tag, in);
          },
      .database = [](int s) { return std::string(s == this_station ? "012345.ZEB" : "054321.ZEB"); },
      .date = 2000001,
      .value = 10.0f,
      .by_key = {"054321", "012345"},
      .catalogued =
          [](const Temporary_folder &folder, int place, const std::string &tag) {
            folder.write("Suite/ZEB/stations/NCDC/sodstn.txt",
                         NCDC_station_list("012345", place == 0 ? 4030 : 4130, -11815));
            std::vector<std::string> words = installed(folder, PROGRAM_Querrasol);
            words.push_back(framework_import(
                                folder, tag,
                                folder.write(tag + ".txt", querrasol_header + querrasol_record("012345", 2000, 1, 100)))
                                .front());
            return words;
          },
      .by_catalogue = {"at 41.5", "at 40.5"},
      .two_stations =
          [](const Temporary_folder &folder, int order, const std::string &tag) {
            std::string text = querrasol_header;
            for (const char *station : {order == 0 ? "012345" : "054321", order == 0 ? "054321" : "012345"})
              for (int year = 1900; year < 2000; ++year)
                for (int month = 1; month <= 12; ++month)
                  text += querrasol_record(station, year, month, station[1] == '1' ? 100 : 200);
            return framework_import(folder, tag, folder.write(tag + ".txt", text));
          },
      .two_databases = {"012345.ZEB", "054321.ZEB"},
      .two_values = {10.0f, 20.0f},
      .input = [](const std::string &tag) { return tag + ".txt"; },
      .cannot_apply = {{Cell::by_place,
                        "a file gives no place: without the station catalogue a station is its "
                        "identifier alone"}},
  });

  // A page of the station 40754 at 35°41' N (or of 40755; or at 36°41' N).
  rows.push_back({
      .name = "Ilvandra",
      .program = PROGRAM_Ilvandra,
      .run_of =
          [](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string in = folder.write(tag + ".txt", ilvandra_page(s == other_by_key ? "40755" : "40754",
                                                                            s == other_by_place ? 36 : 35, 2001));
            return framework_import(folder, tag, in);
          },
      .database = [](int s) { return std::string(s == other_by_key ? "40755.ZEB" : "40754.ZEB"); },
      .date = 2001032,
      .value = 10.0f,
      .by_key = {"40755", "40754"},
      .by_place = {"36.6833", "35.6833"},
      .two_stations =
          [](const Temporary_folder &folder, int order, const std::string &tag) {
            std::string text;
            for (const char *station : {order == 0 ? "40754" : "40800", order == 0 ? "40800" : "40754"})
              for (int year = 1601; year <= 2000; ++year) text += ilvandra_page(station, 35, year);
            return framework_import(folder, tag, folder.write(tag + ".txt", text));
          },
      .two_databases = {"40754.ZEB", "40800.ZEB"},
      .two_values = {10.0f, 10.0f},
      .two_date = 1950032,
      .input = [](const std::string &tag) { return tag + ".txt"; },
      .cannot_apply = {{Cell::by_place_with_catalogue,
                        "it reads no station catalogue: each page gives its station's place"}},
  });

  rows.push_back({
      .name = "Galvorran",
      .program = PROGRAM_Galvorran,
      // Number 17 of a code that is no state (72); of the state code 0, which
      // is no code: the same number without a state code is another
      // station; the same station one degree north.
      .run_of =
          [](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string in = folder / (tag + ".bin");
            write_legacy(in, s == this_station ? "f.vendor_record(17, 72, 2000, 4, lambda m, d: 85, "
                                                 "name='PUERTO RICO STN')"
                             : s == other_by_key
                                 ? "f.vendor_record(17, 0, 2000, 4, lambda m, d: 88, name='NO STATE STN')"
                                 : "f.vendor_record(17, 72, 2000, 4, lambda m, d: 88, name='PUERTO RICO STN', "
                                   "lat='4135')");
            return std::vector<std::string>{response(folder, tag, "command=import\ntarget_filename=" + in + "\n")};
          },
      .database = [](int) { return std::string("990017.zeb"); },
      .date = 2000001,
      .value = 29.4444f,
      .by_key = {"NO STATE STN", "state code 72"},
      .by_place = {"41.5833", "40.5833"},
      .two_stations =
          [](const Temporary_folder &folder, int order, const std::string &tag) {
            const std::string in = folder / (tag + ".bin");
            const std::string oklahoma =
                "b''.join(f.vendor_record(17, 40, y, 4, lambda m, d: 70) for y in range(1800, 2050))";
            const std::string oregon =
                "b''.join(f.vendor_record(18, 41, y, 4, lambda m, d: 50) for y in range(1800, 2050))";
            write_legacy(in, order == 0 ? oklahoma + " + " + oregon : oregon + " + " + oklahoma);
            return std::vector<std::string>{response(folder, tag, "command=import\ntarget_filename=" + in + "\n")};
          },
      .two_databases = {"340017.zeb", "350018.zeb"},
      .two_values = {21.1111f, 10.0f},
      .input = [](const std::string &tag) { return tag + ".bin"; },
      .cannot_apply = {{Cell::by_place_with_catalogue,
                        "it reads no station catalogue: each record gives its station's place"}},
  });

  // A station line (of 1234 at 40°24'38" N; of 2345; of 1234 a degree
  // north) and a decade of maximum temperatures of the station. Its
  // stations carry no state code: the pair of one number of two state codes
  // is Galvorran's.
  rows.push_back({
      .name = "Hevrillon",
      .program = PROGRAM_Hevrillon,
      .run_of =
          [](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string in = folder / (tag + ".txt");
            const std::string station = s == other_by_key ? "2345" : "1234";
            const std::string line = "('" + station + " ' + 'SOME STATION'.ljust(50) + 'MADRID'.ljust(30) + " +
                                     "'MADRID'.ljust(12) + 'CENTRO'.ljust(20) + 'COMPLETA'.ljust(9) + ''.ljust(9) + " +
                                     "'3210' + '034045' + '2' + '" + (s == other_by_place ? "412438" : "402438") +
                                     "' + ' 667' + '   0' + ' 559' + ' 12' + '  1' + 'S')";
            write_legacy(in, "(" + line + " + '\\r\\n' + f.decade('T1', '" + station + "', 98, 1, 1, [" +
                                 (s == other_by_key ? "120" : "100") + " + i for i in range(10)] + [999]) + " +
                                 "'\\r\\n').encode()");
            return std::vector<std::string>{response(folder, tag, "command=import\ntarget_filename=" + in + "\n")};
          },
      .database = [](int s) { return std::string(s == other_by_key ? "2345.zeb" : "1234.zeb"); },
      .date = 1998001,
      .value = 10.0f,
      .by_key = {"2345", "1234"},
      .by_place = {"41.4106", "40.4106"},
      .two_stations =
          [](const Temporary_folder &folder, int order, const std::string &tag) {
            // The first decades of every month of a century, of both stations.
            const std::string in = folder / (tag + ".txt");
            write_legacy(in, std::string("''.join(f.decade('T1', s, yy, m, d, [(100 if s == '1234' else 120) + i "
                                         "for i in range(10)] + [999]) + '\\n' for s in ") +
                                 (order == 0 ? "('1234', '2345')" : "('2345', '1234')") +
                                 " for yy in range(100) for m in range(1, 13) for d in (1, 2)).encode()");
            return std::vector<std::string>{response(folder, tag, "command=import\ntarget_filename=" + in + "\n")};
          },
      .two_databases = {"1234.zeb", "2345.zeb"},
      .two_values = {10.0f, 12.0f},
      .two_date = 1998001,
      .input = [](const std::string &tag) { return tag + ".txt"; },
      .cannot_apply = {{Cell::by_place_with_catalogue,
                        "it reads no station catalogue: a station line gives its station's place"}},
  });

  rows.push_back({
      .name = "Nordavell",
      .program = PROGRAM_Nordavell,
      .run_of =
          [](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string station = s == this_station ? "3012345" : "3020000";
            const std::string in =
                folder.write(tag + ".txt", canadian_lines(station, 2001, 12, s == this_station ? 55 : 77, 12));
            return std::vector<std::string>{"import", folder / "db.zeb", in, station};
          },
      .database = [](int) { return std::string("db.zeb"); },
      .variable = Precipitation,
      .date = 2001001,
      .value = 5.5f,
      .by_key = {"3020000", "3012345"},
      // The tool's Canadian catalogue, where it looks for it in the user's
      // simulation folder, gives the station its place (49.695 N; or 40.695).
      .catalogued =
          [](const Temporary_folder &folder, int place, const std::string &tag) {
            const fs::path home = folder.path() / "home";
            const fs::path table = home / "Simulation/Database/Weather/Nordavell/StationCatOct20_99.dbf";
            fs::create_directories(table.parent_path());
            fs::create_directories(home / "Simulation/Projects");
            EXPECT_EQ(
                test_support::run_program(
                    {"/usr/bin/python3", "-B",
                     SUITE_SOURCE_DIR "/programs/Nordavell/engine/testdata/make_station_catalogue.py", table.string()})
                    .status,
                0)
                << "make_station_catalogue.py needs python3-dbfread";
            if (place == 1) write_bytes(table.string(), replaced(read_bytes(table.string()), "49.6950", "40.6950"));
            const std::string in = folder.write(tag + ".txt", canadian_lines("3012345", 2001, 12, 55, 12));
            return std::vector<std::string>{
                "/usr/bin/env",     "-u",  "XDG_DATA_HOME",   "-u",     "XDG_CONFIG_HOME", "HOME=" + home.string(),
                "/usr/bin/timeout", "600", PROGRAM_Nordavell, "import", folder / "db.zeb", in,
                "3012345"};
          },
      .by_catalogue = {"40.695", "49.695"},
      .two_stations =
          [](const Temporary_folder &folder, int order, const std::string &tag) {
            // Each station is committed at its last line: the stations' lines
            // interleave, so that each run holds both.
            const std::array<std::string, 2> stations{order == 0 ? "3012345" : "3019999",
                                                      order == 0 ? "3019999" : "3012345"};
            std::string lines;
            for (const std::string &station : stations)
              for (int year = 1000; year < 2000; ++year)
                lines += canadian_lines(station, year, 12, station == "3012345" ? 55 : 77, 12);
            lines += canadian_lines(stations[0], 2000, 12, stations[0] == "3012345" ? 55 : 77, 12);
            const std::string in = folder.write(tag + ".txt", lines);
            return std::vector<std::string>{"import", folder / "x.zeb", in, "all"};
          },
      .two_databases = {"3012345.zeb", "3019999.zeb"},
      .two_values = {5.5f, 7.7f},
      .input = [](const std::string &tag) { return tag + ".txt"; },
      .cannot_apply = {{Cell::by_place,
                        "its lines give no place: without its catalogue a station is its "
                        "identifier alone"}},
  });

  rows.push_back(table_convertor_row("Falvenor", PROGRAM_Falvenor, true));
  rows.push_back(table_convertor_row("Falvenor_debug", PROGRAM_Falvenor_debug, false));
  rows.push_back(table_convertor_row("Falvenor_debug_2016", PROGRAM_Falvenor_debug_2016, false));

  // The adjusted copy of a station's database (Valley Plot, number 2002 at
  // 45.5, -118.25; number 2003 there; number 2002 a degree north), one more
  // by the delta, into db.ZEB.
  const auto station_source = [](const Temporary_folder &folder, int s, int first_year) {
    const std::string years = std::to_string(first_year) + ", 2022";
    const std::string path = folder / ("source_" + std::to_string(s) + "_" + std::to_string(first_year) + ".ZEB");
    if (!fs::exists(path))
      write_from_python(path, SUITE_SOURCE_DIR "/examples", "station_databases",
                        std::string("f.z.BOF + f.geolocation(latitude=") + (s == other_by_place ? "46.5" : "45.5") +
                            ", longitude=-118.25, elevation=455.0, number=" + (s == other_by_key ? "2003" : "2002") +
                            ", name='Valley Plot') + b''.join(f.weather_year(y, 2) for y in range(" + years + "))");
    return path;
  };
  rows.push_back({
      .name = "Tindrel",
      .program = PROGRAM_Tindrel,
      .run_of =
          [station_source](const Temporary_folder &folder, int s, const std::string &) {
            return std::vector<std::string>{SUITE_SOURCE_DIR "/examples/adjustments/tmax.delta",
                                            station_source(folder, s, 2021), "db.ZEB"};
          },
      .database = [](int) { return std::string("db.ZEB"); },
      .date = 2021001,
      .value = 5.3f,
      .by_key = {"2003", "2002"},
      .by_place = {"46.5", "45.5"},
      // The copy of a source of a millennium.
      .long_run =
          [station_source](const Temporary_folder &folder, int, const std::string &) {
            return std::vector<std::string>{SUITE_SOURCE_DIR "/examples/adjustments/tmax.delta",
                                            station_source(folder, this_station, 1022), "db.ZEB"};
          },
      .input = [](const std::string &) { return std::string("source_0_2021.ZEB"); },
      .cannot_apply = {{Cell::by_place_with_catalogue,
                        "it reads no station catalogue: the copy is of the source database's station"},
                       {Cell::two_databases,
                        "its folder form takes a folder's databases in the folder's order: two "
                        "runs cannot take them in opposite order"}},
  });

  // A grid of maximum temperatures at one point (or at another place of the
  // grid), into the point's database in the folder ZEB/.
  const auto sarvelin_points = [](const Temporary_folder &folder, const std::string &points) {
    const std::string grid = folder / "Tmax_19800101_19800105.nc";
    if (!fs::exists(grid)) {
      EXPECT_EQ(
          test_support::run_program({"ncgen", "-3", "-o", grid,
                                     SUITE_SOURCE_DIR "/programs/Sarvelin/engine/testdata/Tmax_19800101_19800105.cdl"})
              .status,
          0)
          << "ncgen (package netcdf-bin)";
    }
    folder.write("points.txt", "ID,lat,lon\n" + points);
    return std::vector<std::string>{"points.txt"};
  };
  rows.push_back({
      .name = "Sarvelin",
      .program = PROGRAM_Sarvelin,
      .run_of =
          [sarvelin_points](const Temporary_folder &folder, int s, const std::string &) {
            return sarvelin_points(folder, s == other_by_place ? "1,-15.50,-47.74\n" : "1,-15.26,-47.74\n");
          },
      .database =
          [](int s) { return std::string(s == other_by_place ? "ZEB/-15.50-047.74.ZEB" : "ZEB/-15.26-047.74.ZEB"); },
      .date = 1980001,
      .value = 30.11f,
      .by_place = {"at -15.5", "at -15.26"},
      .two_stations =
          [sarvelin_points](const Temporary_folder &folder, int order, const std::string &) {
            return sarvelin_points(
                folder, order == 0 ? "1,-15.26,-47.74\n2,-15.50,-47.74\n" : "2,-15.50,-47.74\n1,-15.26,-47.74\n");
          },
      .two_databases = {"ZEB/-15.26-047.74.ZEB", "ZEB/-15.50-047.74.ZEB"},
      .two_values = {30.11f, 30.21f},
      .two_date = 1980001,
      .input = [](const std::string &) { return std::string("points.txt"); },
      .cannot_apply = {{Cell::by_key, "a point database is known by its place alone: a point carries no station key"},
                       {Cell::by_place_with_catalogue,
                        "it reads no station catalogue: a point database's place is the point's"},
                       {Cell::killed, "its grid holds five days: no run is long enough to be killed while it writes"}},
  });

  // The example's cached grids of January 2010 at its two points, each into
  // the point's database in historical/.
  const auto wextrove_points = [](const Temporary_folder &folder, const std::string &points) {
    if (!fs::exists(folder / "elevation.nc")) {
      EXPECT_EQ(test_support::run_program(
                    {"/usr/bin/python3", "-B", SUITE_SOURCE_DIR "/examples/gridded_sample.py", folder / ""},
                    {false, folder / "sample.errors"}, {}, "/dev/null", "/dev/null")
                    .status,
                0)
          << read_bytes(folder / "sample.errors");
    }
    // Another file of the example's points in the other order.
    if (points != "points.csv") {
      const std::string given = read_bytes(folder / "points.csv");
      const std::size_t second = given.find('\n', given.find('\n') + 1) + 1;
      folder.write(points, given.substr(0, given.find('\n') + 1) + given.substr(second) +
                               given.substr(given.find('\n') + 1, second - given.find('\n') - 1));
    }
    return std::vector<std::string>{"2010001", "2010031", "--cluster=25km", points, "--download=false"};
  };
  rows.push_back({
      .name = "Wextrove",
      .program = PROGRAM_Wextrove,
      .run_of = [wextrove_points](const Temporary_folder &folder, int,
                                  const std::string &) { return wextrove_points(folder, "points.csv"); },
      .database =
          [](int s) {
            return std::string(s == other_by_place ? "historical/46.80N117.00W.ZEB" : "historical/46.73N117.17W.ZEB");
          },
      .date = 2010001,
      .value = 1.35f,
      .by_place = {"at 46.8", "at 46.73"},
      .two_stations =
          [wextrove_points](const Temporary_folder &folder, int order, const std::string &) {
            return wextrove_points(folder, order == 0 ? "points.csv" : "reversed.csv");
          },
      .two_databases = {"historical/46.73N117.17W.ZEB", "historical/46.80N117.00W.ZEB"},
      .two_values = {1.35f, 2.15f},
      .two_date = 2010001,
      .input = [](const std::string &) { return std::string("points.csv"); },
      .cannot_apply = {{Cell::by_key, "a point database is known by its place alone: a point carries no station key"},
                       {Cell::by_place_with_catalogue,
                        "it reads no station catalogue: a point database's place is the point's"},
                       {Cell::killed,
                        "its cached grids hold one month: no run is long enough to be killed while it "
                        "writes"}},
  });

  // A data set's weather station (W1 at 46.5; W2 there; W1 at 30) into
  // proj/Database/Weather/.
  rows.push_back({
      .name = "Oskavell",
      .program = PROGRAM_Oskavell,
      .run_of =
          [](const Temporary_folder &folder, int s, const std::string &tag) {
            const std::string station = s == this_station   ? agmip_station("W1", "First", "46.5", "20.5", 1)
                                        : s == other_by_key ? agmip_station("W2", "Second", "46.5", "25.5", 1)
                                                            : agmip_station("W1", "First", "30.0", "25.5", 1);
            const std::string in = folder.write(tag + ".json", "{\"weathers\": [" + station + "]}");
            return std::vector<std::string>{in, "proj"};
          },
      .database =
          [](int s) {
            return std::string(s == other_by_key ? "proj/Database/Weather/W2.zeb" : "proj/Database/Weather/W1.zeb");
          },
      .date = 1982001,
      .value = 20.5f,
      .by_key = {"W2", "W1"},
      .by_place = {"at 30,", "at 46.5,"},
      // Both stations of one data set, of some years each.
      .two_stations =
          [](const Temporary_folder &folder, int order, const std::string &tag) {
            const std::string first = agmip_station("W1", "First", "46.5", "20.5", 20000),
                              second = agmip_station("W2", "Second", "30.0", "25.5", 20000);
            const std::string in =
                folder.write(tag + ".json",
                             "{\"weathers\": [" + (order == 0 ? first + ", " + second : second + ", " + first) + "]}");
            return std::vector<std::string>{in, "proj"};
          },
      .two_databases = {"proj/Database/Weather/W1.zeb", "proj/Database/Weather/W2.zeb"},
      .two_values = {20.5f, 25.5f},
      .two_date = 1982001,
      .input = [](const std::string &tag) { return tag + ".json"; },
      .cannot_apply = {{Cell::by_place_with_catalogue,
                        "it reads no station catalogue: the data set gives each station's place"}},
  });

  // The example's site and its weather, into the database named after them;
  // the other site is the same at another place.
  const auto dremmick_site = [](const Temporary_folder &folder, int s, const std::string &tag,
                                const std::string &weather) {
    std::string site = read_bytes(SUITE_SOURCE_DIR "/examples/import/dremmick_sample.st");
    if (s == other_by_place) site = replaced(site, "-32.42 150.31", "-30.10 150.31");
    folder.write("dremmick_sample.st", site);
    folder.write("dremmick_sample.sr", weather);
    return std::vector<std::string>{
        response(folder, tag, "operation=import\ntarget_filename=" + (folder / "dremmick_sample.st") + "\n")};
  };
  rows.push_back({
      .name = "Dremmick",
      .program = PROGRAM_Dremmick,
      .run_of =
          [dremmick_site](const Temporary_folder &folder, int s, const std::string &tag) {
            return dremmick_site(folder, s, tag, read_bytes(SUITE_SOURCE_DIR "/examples/import/dremmick_sample.sr"));
          },
      .database = [](int) { return std::string("dremmick_sample.ZEB"); },
      .date = 2021001,
      .value = 33.0f,
      .by_place = {"-30.1", "-32.42"},
      .long_run =
          [dremmick_site](const Temporary_folder &folder, int, const std::string &tag) {
            std::string weather;
            for_each_day(1601, 2000, [&](int year, int, int, int of_year) {
              weather += std::to_string(year) + " " + std::to_string(of_year) + " 33.0 19.4 26.5 0.0\n";
            });
            return dremmick_site(folder, this_station, tag,
                                 weather + read_bytes(SUITE_SOURCE_DIR "/examples/import/dremmick_sample.sr"));
          },
      .input = [](const std::string &) { return std::string("dremmick_sample.st"); },
      .cannot_apply = {{Cell::by_key,
                        "a site file names its station by a name alone, which is no key: a site is "
                        "known by its place"},
                       {Cell::by_place_with_catalogue,
                        "it reads no station catalogue: the site file gives the station's place"},
                       {Cell::two_databases, "a site file is one station's: a run writes one database"}},
  });

  // A point near the example's station (st/EXMP.ZEB, of Perrindal's sample)
  // into db.ZEB: point 101 "Point A" at -28.8; 102 "Point B" there; 101 at
  // -28.6. A long run's station, of the years before 2022, is in a folder of
  // its own.
  const auto tarquillan_run = [](const Temporary_folder &folder, int s, const std::string &tag, int years) {
    const std::string sources = years > 0 ? "st_long" : "st";
    const std::string station = folder.make_folder(sources) + "/EXMP.ZEB";
    if (!fs::exists(station) && years > 0) {
      write_from_python(station, SUITE_SOURCE_DIR "/examples", "station_databases",
                        "f.z.BOF + f.geolocation(latitude=-28.75, longitude=31.9, elevation=95.0, "
                        "station_id='EXMP') + b''.join(f.weather_year(y, 2) for y in range(" +
                            std::to_string(2021 - years) + ", 2022))");
    } else if (!fs::exists(station)) {
      const std::string wth =
          folder.write("st.WTH", read_bytes(SUITE_SOURCE_DIR "/examples/import/perrindal_sample.WTH"));
      const std::string import =
          response(folder, "st", "operation=import\ntarget_filename=" + wth + "\nZEB_filename=" + station + "\n");
      EXPECT_EQ(test_support::run_program({PROGRAM_Perrindal, import}, {false, folder / "st.errors"},
                                          folder.path().string(), "/dev/null", "/dev/null")
                    .status,
                0)
          << read_bytes(folder / "st.errors");
    }
    return std::vector<std::string>{folder.write(
        tag + ".rsp",
        "[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=50\n"
        "selected_elements=4\ntarget_mode=1\nsource_mode=0\nsource_directory=" +
            (folder / sources) + "\ntarget_ZEB_filename=db.ZEB\n[geolocation]\n" +
            (s == other_by_key ? "station_name=Point B\nLOC_ID=102\n" : "station_name=Point A\nLOC_ID=101\n") +
            "latitude=" + (s == other_by_place ? "-28.6" : "-28.8") + "\nlongitude=31.9\nelevation=95\n")};
  };
  rows.push_back({
      .name = "Tarquillan",
      .program = PROGRAM_Tarquillan,
      .run_of = [tarquillan_run](const Temporary_folder &folder, int s,
                                 const std::string &tag) { return tarquillan_run(folder, s, tag, 0); },
      .database = [](int) { return std::string("db.ZEB"); },
      .date = 2021001,
      .value = 29.7f,
      .by_key = {"Point B", "Point A"},
      .by_place = {"-28.6", "-28.8"},
      // A point near a station of three centuries.
      .long_run = [tarquillan_run](const Temporary_folder &folder, int,
                                   const std::string &tag) { return tarquillan_run(folder, this_station, tag, 300); },
      .input = [](const std::string &tag) { return tag + ".rsp"; },
      .side_files = {"db.ZEB.stations_log"},
      .cannot_apply = {{Cell::by_place_with_catalogue,
                        "it reads no station catalogue: the response file gives the target's place"},
                       {Cell::two_databases, "a run interpolates one target database"}},
  });

  // The example's two stations, from the folder's a.wdb.xml, each into its
  // database in the folder (made anew: --force). The other run's first
  // station is another by its identifier, or the same at another place.
  const auto pellivant_stations = [](const Temporary_folder &folder, const std::string &stations) {
    folder.write("a.wdb.xml", stations);
    return std::vector<std::string>{"--force"};
  };
  const std::string first_station = "StationID=\"EXKS01\" Station_Name=\"Example Plains North\" Lat=\"38.85\"";
  rows.push_back({
      .name = "Pellivant",
      .program = PROGRAM_Pellivant,
      .run_of =
          [=](const Temporary_folder &folder, int s, const std::string &) {
            return pellivant_stations(
                folder,
                s == this_station ? wdb
                : s == other_by_key
                    ? replaced(wdb, first_station, "StationID=\"EXKS09\" Station_Name=\"Example Hills\" Lat=\"38.85\"")
                    : replaced(wdb, first_station,
                               "StationID=\"EXKS01\" Station_Name=\"Example Plains North\" Lat=\"40.50\""));
          },
      .database = [](int s) { return std::string(s == other_by_key ? "EXKS09.ZEB" : "EXKS01.ZEB"); },
      .date = 2015182,
      .value = 31.3f,
      .by_key = {"EXKS09", "EXKS01"},
      .by_place = {"40.5", "38.85"},
      // The two stations in the file's order, or the other.
      .two_stations =
          [=](const Temporary_folder &folder, int order, const std::string &) {
            if (order == 0) return pellivant_stations(folder, wdb);
            const std::size_t first = wdb.find("  <Stations "), second = wdb.find("  <Stations ", first + 1),
                              end = wdb.find("</WDB>");
            return pellivant_stations(folder, wdb.substr(0, first) + wdb.substr(second, end - second) +
                                                  wdb.substr(first, second - first) + wdb.substr(end));
          },
      .two_databases = {"EXKS01.ZEB", "EXKS02.ZEB"},
      .two_values = {31.3f, 29.8f},
      .two_date = 2015182,
      // The first station's days of four centuries.
      .long_run =
          [=](const Temporary_folder &folder, int, const std::string &) {
            const std::size_t first_day = wdb.find("<Weather>") + 10;
            std::string days;
            for_each_day(1601, 2000, [&](int year, int, int, int of_year) {
              days += std::to_string(year) + "," + std::to_string(of_year) + ",26.0,31.3,19.3,0.0,16.3,2.8\n";
            });
            return pellivant_stations(folder, wdb.substr(0, first_day) + days + wdb.substr(first_day));
          },
      .input = [](const std::string &) { return std::string("a.wdb.xml"); },
      .cannot_apply = {{Cell::by_place_with_catalogue,
                        "it reads no station catalogue: the file gives each station's place"}},
  });

  const std::string edits_one =
      "the editor writes no station: it changes the one database a person opened, "
      "whichever station that holds";
  rows.push_back(window_row("Nestrival", "a change of a value in the weather editor's grid",
                            "the weather editor's own tests (programs/Nestrival)",
                            {{Cell::by_key, edits_one},
                             {Cell::by_place, edits_one},
                             {Cell::by_place_with_catalogue, edits_one},
                             {Cell::two_databases, "a window edits one database"},
                             {Cell::named_like_input, "the database it edits is the only file it reads and writes"}}));
  rows.push_back(window_row("Tarvessin", "its copy of the sources into the target folder",
                            "the interpolation front end's own tests (programs/Tarvessin)"));
  rows.push_back(window_row("Lumbreck", "a database pasted in the project explorer",
                            "the explorer engine's own tests (VD_suite/explorer)"));
  // A run of two stations is long enough to be killed while it writes,
  // where the row gives no long run of its own or says otherwise.
  for (Writer_row &row : rows)
    if (row.two_stations && !row.long_run && !row.cannot_apply.count(Cell::killed)) {
      row.long_run = [two = row.two_stations](const Temporary_folder &folder, int, const std::string &tag) {
        return two(folder, 0, tag);
      };
      row.long_databases.assign(row.two_databases.begin(), row.two_databases.end());
    }
  return rows;
}

// ---- The door's callers ------------------------------------------------------

// The door itself and where it is tested, measured and fuzzed: no program.
bool is_door_or_test(const std::string &relative) {
  static const std::regex tests(
      R"((^|/)testdata/|_test\.(cpp|h)$|_test_support\.h$|_fixture\.h$|_benchmark\.cpp$|_fuzz\.cpp$)");
  static const std::set<std::string> door = {"zeb/library/database_update.h", "zeb/library/database_update.cpp",
                                             "zeb/library/database_edit.h", "zeb/library/database_edit.cpp"};
  return door.count(relative) != 0 || std::regex_search(relative, tests);
}

// The text of a source without its comments.
std::string without_comments(const std::string &text) {
  std::string code;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, 2, "//") == 0) {
      at = text.find('\n', at);
      if (at == std::string::npos) break;
    } else if (text.compare(at, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", at + 2);
      at = end == std::string::npos ? text.size() : end + 2;
    } else if (text[at] == '"' || text[at] == '\'') {
      // A string or a character (a URL's "//" is no comment), within its line.
      const char quote = text[at];
      const std::size_t start = at++;
      while (at < text.size() && text[at] != quote && text[at] != '\n') at += text[at] == '\\' ? 2 : 1;
      code.append(text, start, ++at - start);
    } else {
      code += text[at++];
    }
  }
  return code;
}

// The sources of the tree (relative to it) that call the door: an update
// (Database_update::begin) or an editor's hold of a database it changes in
// place (Database_edit::open, hold_for_edit).
std::vector<std::string> door_callers() {
  static const std::regex call(
      R"(\bDatabase_update\s*::\s*begin\s*\(|\bDatabase_edit\s*::\s*open\s*\(|\bhold_for_edit\s*\()");
  static const std::regex source(R"(\.(cpp|cc|cxx|h|hpp)$)");
  const fs::path root = SUITE_SOURCE_DIR;
  std::vector<std::string> callers;
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
       !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (it->is_directory()) {
      // Hidden folders and build trees hold no sources of the suite.
      if (name.front() == '.' || fs::exists(it->path() / "CMakeCache.txt")) it.disable_recursion_pending();
      continue;
    }
    const std::string relative = it->path().lexically_relative(root).generic_string();
    if (!it->is_regular_file() || !std::regex_search(name, source) || is_door_or_test(relative)) continue;
    if (std::regex_search(without_comments(read_bytes(it->path().string())), call)) callers.push_back(relative);
  }
  std::sort(callers.begin(), callers.end());
  return callers;
}

// The programs built with a caller: a program's own folder, or the shared
// code and the programs that use it to write.
std::vector<std::string> programs_of_caller(const std::string &relative) {
  static const std::map<std::string, std::vector<std::string>> shared = {
      // The station importers' framework (through the station databases of
      // ZEB::Convertor).
      {"convert/convertor.cpp", {"Perrindal", "Hobrenna", "Mossvarrow", "Gravossin", "Querrasol", "Ilvandra"}},
      // The table convertor's import, and the site importer built on it
      // (Mollrane uses the convertor to export only).
      {"convert/console_convertor.cpp", {"Falvenor", "Falvenor_debug", "Falvenor_debug_2016", "Dremmick"}},
      // The receiver of the conversion engine's targets: the importer of
      // data-set files (the web importers' engine writes workbooks only).
      {"convert/zeb_receiver.cpp", {"Pellivant"}},
      // The legacy tools' framework.
      {"convert/legacy/legacy_convertor.cpp", {"Galvorran", "Hevrillon", "Nordavell"}},
      // The project explorer's paste, of the project wizard.
      {"VD_suite/explorer/explorer_engine_abstract.cpp", {"Lumbreck"}},
      // The weather database class, which only the weather editor opens
      // to change (the phenology tool reads with it).
      {"common/weather/weather_zeb_database.cpp", {"Nestrival"}},
  };
  // Program folders that build more than one program.
  static const std::map<std::string, std::vector<std::string>> builds = {
      {"Falvenor", {"Falvenor", "Falvenor_debug", "Falvenor_debug_2016"}}};
  if (const auto found = shared.find(relative); found != shared.end()) return found->second;
  static const std::regex program_folder(R"(^programs/([^/]+)/)");
  std::smatch match;
  if (!std::regex_search(relative, match, program_folder)) return {};
  if (const auto found = builds.find(match[1].str()); found != builds.end()) return found->second;
  return {match[1].str()};
}

class Database_writers : public ::testing::Test {
protected:
  Temporary_folder folder;
  // Runs the words (the program's first) in the folder; the exit status,
  // standard error in `errors`.
  int run_words(const std::vector<std::string> &argv, const std::string &tag, std::string *errors = nullptr) {
    const std::string error_file = folder / (tag + ".errors");
    const int status = test_support::run_program(argv, {false, error_file}, folder.path().string(), "/dev/null").status;
    if (errors) *errors = read_bytes(error_file);
    return status;
  }
  std::vector<std::string> words_of(const Writer_row &row, const Run_words &run, int s, const std::string &tag) {
    std::vector<std::string> argv = bounded(row.program);
    for (std::string &word : run(folder, s, tag)) argv.push_back(std::move(word));
    return argv;
  }
  // Runs the row's program for station s.
  int run(const Writer_row &row, int s, const std::string &tag, std::string *errors = nullptr) {
    return run_words(words_of(row, row.run_of, s, tag), tag, errors);
  }
  // The files beside the database whose names start with its hidden name.
  std::vector<std::string> left_beside(const std::string &database) const {
    std::vector<std::string> left;
    const fs::path path = folder.path() / database;
    const std::string hidden = "." + path.filename().string() + ".";
    std::error_code absent;  // a folder the run has not made yet holds none
    for (const auto &entry : fs::directory_iterator(path.parent_path(), absent))
      if (entry.path().filename().string().rfind(hidden, 0) == 0) left.push_back(entry.path().filename().string());
    return left;
  }
  // Checks that the database at path reads whole and holds this station's day.
  void expect_written(const Writer_row &row, const std::string &path) {
    EXPECT_EQ(ZEB::database_fault(path).value_or("whole"), "whole") << path;
    EXPECT_NEAR(zeb_test::daily_value(path, row.variable, row.date).value, row.value, 1e-3) << path;
  }
};

TEST_F(Database_writers, EveryProgramThatCallsTheDoorHasARow) {
  const std::vector<std::string> callers = door_callers();
  // The scan finds the framework of the station importers: it reads the tree.
  ASSERT_NE(std::find(callers.begin(), callers.end(), "convert/convertor.cpp"), callers.end())
      << "no caller of the door found below " SUITE_SOURCE_DIR;
  std::set<std::string> rows;
  for (const Writer_row &row : writer_rows()) EXPECT_TRUE(rows.insert(row.name).second) << row.name << " twice";
  for (const std::string &caller : callers) {
    const std::vector<std::string> programs = programs_of_caller(caller);
    EXPECT_FALSE(programs.empty()) << caller
                                   << " calls the database door but is no program's: name the programs built with it";
    for (const std::string &program : programs)
      EXPECT_TRUE(rows.count(program)) << program << " calls the database door (" << caller << ") but has no row";
  }
}

TEST_F(Database_writers, EveryRowHasEveryCellOrSaysWhyItCannotApply) {
  for (const Writer_row &row : writer_rows())
    for (Cell cell : every_cell) {
      const auto reason = row.cannot_apply.find(cell);
      const bool said = reason != row.cannot_apply.end() && !reason->second.empty();
      EXPECT_TRUE(gives(row, cell) || said) << row.name << " has no cell \"" << cell_name(cell) << "\" and no reason";
      EXPECT_FALSE(gives(row, cell) && reason != row.cannot_apply.end())
          << row.name << " has the cell \"" << cell_name(cell) << "\" and a reason why it cannot apply";
    }
}

// Another station's database, by key or by place, is left as it was.
TEST_F(Database_writers, AnotherStationsDatabaseIsRefusedAndLeftByteForByte) {
  for (const Writer_row &row : writer_rows())
    for (const auto &[cell, s, words] : {std::tuple{Cell::by_key, int(other_by_key), row.by_key},
                                         std::tuple{Cell::by_place, int(other_by_place), row.by_place}}) {
      if (!gives(row, cell)) continue;
      SCOPED_TRACE(row.name + ": " + cell_name(cell));
      std::string errors;
      ASSERT_EQ(run(row, s, "other", &errors), 0) << errors;
      if (row.database(s) != row.database(this_station))
        fs::rename(folder / row.database(s), folder / row.database(this_station));
      const std::string before = read_bytes(folder / row.database(this_station));
      const int status = run(row, this_station, "this", &errors);
      EXPECT_EQ(status, 1) << errors;
      EXPECT_TRUE(read_bytes(folder / row.database(this_station)) == before) << "the database changed";
      if (status == 1) {
        EXPECT_NE(errors.find(words.held), std::string::npos) << errors;
        EXPECT_NE(errors.find(words.written), std::string::npos) << errors;
        EXPECT_NE(errors.find(fs::path(row.database(this_station)).filename().string()), std::string::npos) << errors;
      }
      EXPECT_TRUE(left_beside(row.database(this_station)).empty());
      fs::remove(folder / row.database(this_station));
    }
}

// The same with the station catalogue installed where the program finds it:
// the catalogue gives the station its place, and another place's database
// of its key is refused.
TEST_F(Database_writers, AnotherPlacesDatabaseIsRefusedWithAStationCatalogueInstalled) {
  for (const Writer_row &row : writer_rows()) {
    if (!gives(row, Cell::by_place_with_catalogue)) continue;
    SCOPED_TRACE(row.name);
    std::string errors;
    const std::string database = folder / row.database(this_station);
    if (gives(row, Cell::by_place)) {
      ASSERT_EQ(run(row, other_by_place, "other", &errors), 0) << errors;
      if (row.database(other_by_place) != row.database(this_station))
        fs::rename(folder / row.database(other_by_place), database);
    } else {
      ASSERT_EQ(run_words(row.catalogued(folder, 1, "other"), "other", &errors), 0) << errors;
    }
    ASSERT_TRUE(fs::exists(database));
    const std::string before = read_bytes(database);
    const int status = run_words(row.catalogued(folder, 0, "this"), "this", &errors);
    EXPECT_EQ(status, 1) << errors;
    EXPECT_TRUE(read_bytes(database) == before) << "the database changed";
    if (status == 1) {
      EXPECT_NE(errors.find(row.by_catalogue.held), std::string::npos) << errors;
      EXPECT_NE(errors.find(row.by_catalogue.written), std::string::npos) << errors;
    }
    EXPECT_TRUE(left_beside(row.database(this_station)).empty());
    fs::remove(database);
  }
}

TEST_F(Database_writers, TwoRunsSharingTheirDatabasesInOppositeOrderBothFinishWithTheirData) {
  for (const Writer_row &row : writer_rows()) {
    // A program that writes one database a run: two runs on the one database.
    if (!row.run_of) continue;
    SCOPED_TRACE(row.name);
    const bool two = gives(row, Cell::two_databases);
    for (int trial = 0; trial < 3; ++trial) {
      std::array<int, 2> status{-1, -1};
      std::array<std::string, 2> errors;
      std::array<std::vector<std::string>, 2> argv;
      for (int r = 0; r < 2; ++r) {
        const std::string tag = "run" + std::to_string(r);
        argv[r] = two ? words_of(row, row.two_stations, r, tag) : words_of(row, row.run_of, this_station, tag);
      }
      std::array<std::thread, 2> runs;
      for (int r = 0; r < 2; ++r)
        runs[r] = std::thread([&, r] {
          const std::string error_file = folder / ("run" + std::to_string(r) + ".errors");
          status[r] =
              test_support::run_program(argv[r], {false, error_file}, folder.path().string(), "/dev/null").status;
          errors[r] = read_bytes(error_file);
        });
      for (std::thread &run : runs) run.join();
      for (int r = 0; r < 2; ++r) ASSERT_EQ(status[r], 0) << "run " << r << ": " << errors[r];
      const std::array<std::string, 2> databases =
          two ? row.two_databases : std::array<std::string, 2>{row.database(0), row.database(0)};
      for (int d = 0; d < 2; ++d) {
        const std::string path = folder / databases[d];
        EXPECT_EQ(ZEB::database_fault(path).value_or("whole"), "whole") << databases[d];
        const float value = two ? row.two_values[d] : row.value;
        const double date = two ? row.two_date : row.date;
        EXPECT_NEAR(zeb_test::daily_value(path, row.variable, date).value, value, 1e-3) << databases[d];
        EXPECT_TRUE(left_beside(databases[d]).empty()) << databases[d];
      }
      for (const std::string &database : databases) fs::remove(folder / database);
    }
  }
}

TEST_F(Database_writers, ARunFinishesWhileAnotherProgramKeepsTheDatabaseOpenForReading) {
  for (const Writer_row &row : writer_rows()) {
    if (!gives(row, Cell::reader)) continue;
    SCOPED_TRACE(row.name);
    std::string errors;
    ASSERT_EQ(run(row, this_station, "first", &errors), 0) << errors;
    const std::string path = folder / row.database(this_station);
    int status = -1;
    // A window that keeps the database open for display, idle.
    const int holder = test_support::with_holder(
        [&] {
          static std::unique_ptr<ZEB::Database_file_indexed> reader;
          reader.reset(new ZEB::Database_file_indexed(path.c_str(), ORVEX::binary_mode_read, false));
          return reader->initialize();
        },
        [&](const std::function<void()> &) { status = run(row, this_station, "again", &errors); });
    EXPECT_EQ(holder, 0);
    EXPECT_EQ(status, 0) << errors;
    expect_written(row, path);
    fs::remove(path);
  }
}

TEST_F(Database_writers, AWorkingFileOfAKilledRunIsClearedByTheNextRun) {
  for (const Writer_row &row : writer_rows()) {
    if (!gives(row, Cell::killed)) continue;
    SCOPED_TRACE(row.name);
    std::string errors;
    ASSERT_EQ(run(row, this_station, "first", &errors), 0) << errors;
    // What a run killed while it wrote leaves: a part of the database under
    // the door's working name.
    const std::string database = row.database(this_station);
    const fs::path path = folder.path() / database;
    const std::string working = ZEB::working_file_of(path.string());
    write_bytes(working, read_bytes(path.string()).substr(0, 100));
    ::chmod(working.c_str(), 0600);
    // A user's file of a like name is not the door's.
    const std::string users = (path.parent_path() / ("." + path.filename().string() + ".backup")).string();
    write_bytes(users, "the user's own");
    // The lock file of a run killed after it put its new database in place.
    const std::string lock = (path.parent_path() / ("." + path.filename().string() + ".lock")).string();
    write_bytes(lock, "");
    ASSERT_EQ(run(row, this_station, "again", &errors), 0) << errors;
    EXPECT_FALSE(fs::exists(working));
    EXPECT_FALSE(fs::exists(lock));
    EXPECT_EQ(read_bytes(users), "the user's own");
    expect_written(row, path.string());
    fs::remove(users);
    fs::remove(path);
  }
}

// A long run killed (SIGKILL) while it writes leaves what it had; the next
// run of the databases clears it and leaves them whole.
TEST_F(Database_writers, ARunKilledWhileItWritesLeavesNothingAfterTheNextRun) {
  for (const Writer_row &row : writer_rows()) {
    if (!gives(row, Cell::killed)) continue;
    SCOPED_TRACE(row.name);
    const std::vector<std::string> databases =
        row.long_databases.empty() ? std::vector<std::string>{row.database(this_station)} : row.long_databases;
    const auto long_words = [&](const std::string &tag) {
      std::vector<std::string> words{row.program};
      for (std::string &word : row.long_run(folder, this_station, tag)) words.push_back(std::move(word));
      return words;
    };
    std::vector<std::string> working;
    for (const std::string &database : databases) working.push_back(ZEB::working_file_of(folder / database));
    // Killed once its first working file is there; a run that ended before
    // it was seen is started again.
    bool seen = false;
    for (int attempt = 0; attempt < 10 && !seen; ++attempt) {
      std::vector<std::string> words = long_words("long");
      std::vector<char *> argv;
      for (std::string &word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      posix_spawn_file_actions_t actions;
      ::posix_spawn_file_actions_init(&actions);
      ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
      ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      ::posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
      pid_t child = 0;
      ASSERT_EQ(::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
      ::posix_spawn_file_actions_destroy(&actions);
      int status = 0;
      struct stat there {};
      while (!seen && ::waitpid(child, &status, WNOHANG) == 0)
        for (const std::string &name : working) seen = seen || ::lstat(name.c_str(), &there) == 0;
      if (seen) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
      }
    }
    EXPECT_TRUE(seen) << "the run always ended before its working file was seen: it is too short to be killed";
    std::string errors;
    ASSERT_EQ(run_words(long_words("again"), "again", &errors), 0) << errors;
    for (const std::string &database : databases) {
      EXPECT_EQ(left_beside(database), std::vector<std::string>{}) << database;
      EXPECT_EQ(ZEB::database_fault(folder / database).value_or("whole"), "whole") << database;
      fs::remove(folder / database);
    }
  }
}

TEST_F(Database_writers, ADatabaseOnALinkIsUpdatedThroughIt) {
  for (const Writer_row &row : writer_rows()) {
    if (!gives(row, Cell::link)) continue;
    SCOPED_TRACE(row.name);
    std::string errors;
    const std::string database = row.database(this_station);
    const fs::path path = folder.path() / database;
    // The station's database kept elsewhere, linked into the run's folder.
    ASSERT_EQ(run(row, this_station, "first", &errors), 0) << errors;
    fs::create_directories(folder.path() / "real");
    const fs::path real = folder.path() / "real" / path.filename();
    fs::rename(path, real);
    fs::create_symlink(fs::relative(real, path.parent_path()), path);
    ASSERT_EQ(run(row, this_station, "again", &errors), 0) << errors;
    EXPECT_TRUE(fs::is_symlink(path)) << "the link stays";
    expect_written(row, real.string());
    EXPECT_TRUE(left_beside(database).empty());
    fs::remove(path);
    fs::remove_all(folder.path() / "real");
  }
}

TEST_F(Database_writers, ALockFileInTheWayIsNamed) {
  for (const Writer_row &row : writer_rows()) {
    if (!row.run_of) continue;
    SCOPED_TRACE(row.name);
    const std::string database = row.database(this_station);
    const fs::path path = folder.path() / database;
    const fs::path lock = path.parent_path() / ("." + path.filename().string() + ".lock");
    fs::create_directories(path.parent_path());
    const struct {
      const char *what;
      std::function<void()> make;
      const char *said;
    } cases[] = {
        {"a link", [&] { fs::create_symlink("/nonexistent", lock); }, "is a link"},
        {"a folder", [&] { fs::create_directory(lock); }, "is a folder"},
    };
    for (const auto &lock_case : cases) {
      SCOPED_TRACE(lock_case.what);
      lock_case.make();
      std::string errors;
      EXPECT_EQ(run(row, this_station, "locked", &errors), 1) << errors;
      EXPECT_NE(errors.find("its lock file"), std::string::npos) << errors;
      EXPECT_NE(errors.find(lock.filename().string() + " " + lock_case.said), std::string::npos) << errors;
      EXPECT_EQ(errors.find("cannot write in the folder"), std::string::npos) << errors;
      EXPECT_FALSE(fs::exists(path));
      fs::remove(lock);
    }
    // A link at the database's name that leads to itself is named as such.
    fs::create_symlink(path.filename(), path);
    std::string errors;
    EXPECT_EQ(run(row, this_station, "loop", &errors), 1) << errors;
    EXPECT_NE(errors.find("a link in a loop"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("cannot write in the folder"), std::string::npos) << errors;
    fs::remove(path);
  }
}

// The database's name leads to one of the run's inputs (a link to it, a
// hard link of it): the run is refused by name before anything is written.
TEST_F(Database_writers, ADatabaseThatIsAnInputOfTheRunIsRefusedAndTheInputKept) {
  for (const Writer_row &row : writer_rows()) {
    if (!gives(row, Cell::named_like_input)) continue;
    for (const bool hard : {false, true}) {
      SCOPED_TRACE(row.name + (hard ? ": a hard link of an input" : ": a link to an input"));
      const std::vector<std::string> words = words_of(row, row.run_of, this_station, "input");
      const fs::path input = folder.path() / row.input("input");
      const fs::path path = folder.path() / row.database(this_station);
      fs::remove(path);
      fs::create_directories(path.parent_path());
      if (hard)
        fs::create_hard_link(input, path);
      else
        fs::create_symlink(fs::relative(input, path.parent_path()), path);
      const std::string before = read_bytes(input.string());
      std::string errors;
      const int status = run_words(words, "input", &errors);
      EXPECT_EQ(status, 1) << errors;
      if (status == 1) {
        EXPECT_NE(errors.find("(they are the same file)"), std::string::npos) << errors;
        EXPECT_NE(errors.find(input.filename().string()), std::string::npos) << errors;
      }
      EXPECT_TRUE(read_bytes(input.string()) == before) << "the input changed";
      EXPECT_TRUE(hard ? fs::equivalent(input, path) : fs::is_symlink(path));
      EXPECT_TRUE(left_beside(row.database(this_station)).empty());
      fs::remove(path);
    }
  }
}

// What identifies a file as the one that was there: its bytes, inode, time
// and count of hard links.
struct File_state {
  std::string bytes;
  ino_t inode = 0;
  std::int64_t seconds = 0, nanoseconds = 0;
  nlink_t links = 0;
  bool operator==(const File_state &) const = default;
};

File_state state_of(const std::string &path) {
  struct stat status {};
  File_state state;
  if (::stat(path.c_str(), &status) != 0) return state;
  state.bytes = read_bytes(path);
  state.inode = status.st_ino;
  state.seconds = status.st_mtim.tv_sec;
  state.nanoseconds = status.st_mtim.tv_nsec;
  state.links = status.st_nlink;
  return state;
}

std::ostream &operator<<(std::ostream &out, const File_state &state) {
  return out << state.bytes.size() << " bytes, inode " << state.inode << ", time " << state.seconds << "."
             << state.nanoseconds << ", " << state.links << " links";
}

// A rerun that ends with the database as it was leaves the file: its time,
// its inode and a hard link of it (and so the side files written with it).
TEST_F(Database_writers, ARerunThatChangesNothingLeavesTheDatabaseItsTimeInodeAndHardLinks) {
  for (const Writer_row &row : writer_rows()) {
    if (!gives(row, Cell::rerun)) continue;
    SCOPED_TRACE(row.name);
    std::string errors;
    // The same run twice: the same input files, the same response file.
    ASSERT_EQ(run(row, this_station, "rerun", &errors), 0) << errors;
    std::vector<std::string> kept{row.database(this_station)};
    kept.insert(kept.end(), row.side_files.begin(), row.side_files.end());
    std::vector<File_state> before;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const std::string link = folder.make_folder("links") + "/" + std::to_string(k);
      fs::create_hard_link(folder / kept[k], link);
      before.push_back(state_of(folder / kept[k]));
    }
    ASSERT_EQ(run(row, this_station, "rerun", &errors), 0) << errors;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      EXPECT_EQ(state_of(folder / kept[k]), before[k]) << kept[k];
      EXPECT_TRUE(fs::equivalent(folder / kept[k], folder / ("links/" + std::to_string(k)))) << kept[k];
      EXPECT_TRUE(left_beside(kept[k]).empty()) << kept[k];
    }
    for (const std::string &file : kept) fs::remove(folder / file);
    fs::remove_all(folder / "links");
  }
}

// A link (to a file of the user's, to nothing) or a FIFO at the working
// file's name of the database (and of each file written with it) is
// neither followed nor waited on: the run writes its database, and the
// user's file is kept. Over a database there, and for a new one.
TEST_F(Database_writers, ALinkOrAFIFOAtTheWorkingFilesNameIsNotFollowed) {
  const std::string users = folder / "mine.txt";
  const struct {
    const char *what;
    std::function<void(const fs::path &)> plant;
  } plants[] = {
      {"a link to a file of the user's", [&](const fs::path &at) { fs::create_symlink(users, at); }},
      {"a link to nothing", [](const fs::path &at) { fs::create_symlink("/nonexistent/file", at); }},
      {"a FIFO", [](const fs::path &at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at; }},
  };
  for (const Writer_row &row : writer_rows()) {
    if (!gives(row, Cell::planted)) continue;
    std::string errors;
    ASSERT_EQ(run(row, this_station, "first", &errors), 0) << row.name << ": " << errors;
    std::vector<std::string> written{row.database(this_station)};
    written.insert(written.end(), row.side_files.begin(), row.side_files.end());
    for (const bool existing : {true, false})
      for (const auto &plant : plants) {
        SCOPED_TRACE(row.name + ": " + plant.what + (existing ? " beside the database" : " for a new database"));
        if (!existing)
          for (const std::string &file : written) fs::remove(folder / file);
        write_bytes(users, "the user's own");
        std::vector<std::string> working;
        for (const std::string &file : written) {
          working.push_back(ZEB::working_file_of(folder / file));
          plant.plant(working.back());
        }
        EXPECT_EQ(run(row, this_station, "planted", &errors), 0) << errors;
        EXPECT_EQ(read_bytes(users), "the user's own");
        for (const std::string &name : working) {
          std::error_code absent;
          EXPECT_FALSE(fs::exists(fs::symlink_status(name, absent))) << name << " is left";
          fs::remove(name, absent);
        }
        expect_written(row, folder / row.database(this_station));
        for (const std::string &file : written) EXPECT_TRUE(left_beside(file).empty()) << file;
      }
    for (const std::string &file : written) fs::remove(folder / file);
  }
}

}  // namespace
