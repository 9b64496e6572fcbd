// Every program that writes a station database, run as its users run it,
// holds the rules of the database door: another station's database is
// refused and left byte for byte, two runs sharing databases both finish
// with their data, a killed run's working file is cleared by the next run,
// a database on a link is updated through the link, and a lock file in the
// way is named.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/robustness/testdata/daily_table_format.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/testdata/daily_value.h"

extern char **environ;

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const std::string &path) { return test_support::read_file(path).value_or(""); }

void write_bytes(const std::string &path, const std::string &contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

// The legacy formats' writer of the tests: `expression` in Python, with the
// module imported as f, gives the bytes written to path.
void write_legacy(const std::string &path, const std::string &expression) {
  const std::string script = "import sys; sys.path.insert(0, '" SUITE_SOURCE_DIR
                             "/convert/legacy/testdata'); import legacy_formats as f\n"
                             "open(sys.argv[1], 'wb').write(" +
                             expression + ")\n";
  ASSERT_EQ(test_support::run_program({"/usr/bin/python3", "-c", script, path}).status, 0) << expression;
}

// Nordavell's daily-by-month lines of one station and year, one value (in
// tenths) every day of the first `months` months.
std::string canadian_lines(const std::string &station, int year, int element, int value, int months) {
  static const int days_in[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string text;
  for (int m = 1; m <= months; ++m) {
    char head[32];
    std::snprintf(head, sizeof head, "%s%04d%02d%03d", station.c_str(), year, m, element);
    text += head;
    const int days = days_in[m - 1] + (m == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
    for (int d = 1; d <= 31; ++d) {
      char field[16];
      std::snprintf(field, sizeof field, "0%05d ", d <= days ? value : 0);
      text += field;
    }
    text += '\n';
  }
  return text;
}

constexpr std::uint32_t Tmax = 0x02870001;
constexpr std::uint32_t Precipitation = 0x05820001;

// A run that would wait for ever (a lock never let go) is ended, far
// beyond the time of a sound run, and fails with 124.
std::vector<std::string> bounded(const char *program) { return {"/usr/bin/timeout", "600", program}; }

struct Writer_row {
  const char *name;
  const char *program;
  // Writes the input of a run of station s (0 or 1) as `tag` files in the
  // folder and gives the run's words after the program.
  std::function<std::vector<std::string>(const test_support::Temporary_folder &, int s, const std::string &tag)> run_of;
  // The database of station s, relative to the folder.
  std::function<std::string(int s)> database;
  // Words of the refusal naming each station; none for a program whose
  // stations cannot be told apart.
  std::array<std::string, 2> station;
  // A day each station's run stores, with its value.
  std::uint32_t variable;
  double date;
  std::array<float, 2> value;
  // A run of two stations, in one order (0) or the other (1), and their
  // databases; none for a program that writes one database a run.
  std::function<std::vector<std::string>(const test_support::Temporary_folder &, int order, const std::string &tag)>
      two_stations = {};
  std::array<std::string, 2> two_databases = {};
  std::array<float, 2> two_values = {};
  double two_date = 1950001;
};

std::string response(const test_support::Temporary_folder &folder, const std::string &tag, const std::string &body) {
  return folder.write(tag + ".rsp", "[convert]\n" + body);
}

using robustness::daily_TDF;

// A row of a build of the table convertor: a table of one day of the
// station its preamble numbers (1995, or 1996). The newest build names the
// database after the station, the older ones after the table, so every
// run's table is db.txt.
Writer_row table_convertor_row(const char *name, const char *program, bool named_after_station) {
  return {name,
          program,
          [](const test_support::Temporary_folder &folder, int s, const std::string &tag) {
            std::string described = daily_TDF;
            described.replace(described.find("column:count=3\n"), 0, "metadata_field:count=1\n");
            described += "[metadata_field:1]\nrow=1\npos=9\nfield=ZEB_location\nlocation_variable=station_number\n";
            const std::string format = folder.write(tag + ".TDF", described);
            const std::string in = folder.write(
                "db.txt", std::string("station ") + (s == 0 ? "1995" : "1996") + "\nyear\tdoy\ttmax\n2021\t1\t12.5\n");
            return std::vector<std::string>{response(
                folder, tag,
                "operation=import\nformat_filename=" + format + "\ntarget_filename=" + in + "\nZEB_filename=db.ZEB\n")};
          },
          [named_after_station](int s) {
            return std::string(!named_after_station ? "db.ZEB" : s == 0 ? "1995.ZEB" : "1996.ZEB");
          },
          {"station 1995", "station 1996"},
          Tmax,
          2021001,
          {12.5f, 12.5f}};
}

// The table convertor's database of one day, source.ZEB, made once.
std::string source_database(const test_support::Temporary_folder &folder) {
  const std::string source = folder / "source.ZEB";
  if (fs::exists(source)) return source;
  const std::string format = folder.write("source.TDF", daily_TDF);
  const std::string in = folder.write("source.txt", "year\tdoy\ttmax\n2021\t1\t12.5\n");
  EXPECT_EQ(test_support::run_program(
                {PROGRAM_Falvenor_debug, "import", format, "target_filename=" + in, "ZEB_filename=" + source},
                {false, folder / "source.errors"}, folder.path().string(), "/dev/null")
                .status,
            0)
      << read_bytes(folder / "source.errors");
  return source;
}

// Oskavell's weather station s (W1 or W2) of a data set, with the same
// maximum temperature the first `days` days from 1 January 1982.
std::string agmip_station(int s, int days) {
  std::string text = std::string("{\"wst_id\": \"") +
                     (s == 0 ? "W1\", \"wst_name\": \"First\", \"wst_lat\": 46.5"
                             : "W2\", \"wst_name\": \"Second\", \"wst_lat\": 30.0") +
                     ", \"wst_long\": -117.0, \"dailyWeather\": [";
  for (int day = 0; day < days; ++day) {
    const int year = 1982 + day / 365, of_year = day % 365;
    static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0, of_month = of_year;
    while (of_month >= month_days[month]) of_month -= month_days[month++];
    char date[32];
    std::snprintf(date, sizeof date, "%04d%02d%02d", year, month + 1, of_month + 1);
    text +=
        std::string(day ? ", " : "") + "{\"w_date\": \"" + date + "\", \"tmax\": " + (s == 0 ? "20.5" : "25.5") + "}";
  }
  return text + "]}";
}

std::vector<Writer_row> writer_rows() {
  const std::string wth = read_bytes(SUITE_SOURCE_DIR "/examples/import/perrindal_sample.WTH");
  const std::string csv = read_bytes(SUITE_SOURCE_DIR "/examples/import/hobrenna_export.csv");
  const auto replaced = [](std::string text, const std::string &from, const std::string &to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
    return text;
  };
  // A run of a framework importer: the source of station 0, or the one
  // `second` makes of it for station 1, into db.ZEB.
  const auto framework_run = [](const std::string &source, const std::string &extension,
                                const std::function<std::string(const std::string &)> &second) {
    return [=](const test_support::Temporary_folder &folder, int s, const std::string &tag) {
      const std::string in = folder.write(tag + extension, s == 0 ? source : second(source));
      return std::vector<std::string>{
          response(folder, tag, "operation=import\ntarget_filename=" + in + "\nZEB_filename=db.ZEB\n")};
    };
  };
  return {
      {"Perrindal",
       PROGRAM_Perrindal,
       framework_run(wth, ".WTH",
                     [replaced](const std::string &first) {
                       return replaced(replaced(first, "  EXMP  -28.750", "  VALY  -28.540"), "21001  24.0  29.7",
                                       "21001  24.0  28.1");
                     }),
       [](int) { return std::string("db.ZEB"); },
       {"EXMP", "VALY"},
       Tmax,
       2021001,
       {29.7f, 28.1f},
       // A file of two stations, each into its own database of the folder two/.
       [=](const test_support::Temporary_folder &folder, int order, const std::string &tag) {
         folder.make_folder("two");
         const std::string valley = replaced(
             replaced(replaced(wth, "  EXMP  -28.750", "  VALY  -28.540"), "21001  24.0  29.7", "21001  24.0  28.1"),
             "*WEATHER DATA : Example farm, a sample station of the suite", "*WEATHER DATA : Valley, a second station");
         const std::string in = folder.write(tag + ".WTH", order == 0 ? wth + "\n" + valley : valley + "\n" + wth);
         return std::vector<std::string>{
             response(folder, tag, "operation=import\ntarget_filename=" + in + "\nZEB_filename=two/\n")};
       },
       {"two/EXMP.ZEB", "two/VALY.ZEB"},
       {29.7f, 28.1f},
       2021001},
      {"Hobrenna",
       PROGRAM_Hobrenna,
       framework_run(csv, ".csv",
                     [replaced](const std::string &first) {
                       return replaced(
                           replaced(replaced(first, "Latitude: 28", "Latitude: 24"), "\n7,Empangeni,", "\n8,Nyala,"),
                           "01-Jan-2021,0.0038,0.0052,95.0,73.8,45.0,16.57,25.8",
                           "01-Jan-2021,0.0038,0.0052,95.0,73.8,45.0,16.57,27.5");
                     }),
       [](int) { return std::string("db.ZEB"); },
       {"Empangeni", "Nyala"},
       Tmax,
       2021001,
       {25.8f, 27.5f}},
      {"Galvorran",
       PROGRAM_Galvorran,
       [](const test_support::Temporary_folder &folder, int s, const std::string &tag) {
         // Two codes that are no state: both stations are stored as 990017.
         const std::string in = folder / (tag + ".bin");
         write_legacy(in, s == 0 ? "f.vendor_record(17, 72, 2000, 4, lambda m, d: 85, name='PUERTO RICO STN')"
                                 : "f.vendor_record(17, 78, 2000, 4, lambda m, d: 88, name='VIRGIN ISL STN')");
         return std::vector<std::string>{response(folder, tag, "command=import\ntarget_filename=" + in + "\n")};
       },
       [](int) { return std::string("990017.zeb"); },
       {"state code 72", "state code 78"},
       Tmax,
       2000001,
       {29.4444f, 31.1111f},
       [](const test_support::Temporary_folder &folder, int order, const std::string &tag) {
         const std::string in = folder / (tag + ".bin");
         const std::string oklahoma =
             "b''.join(f.vendor_record(17, 40, y, 4, lambda m, d: 70) for y in range(1900, 2000))";
         const std::string oregon =
             "b''.join(f.vendor_record(18, 41, y, 4, lambda m, d: 50) for y in range(1900, 2000))";
         write_legacy(in, order == 0 ? oklahoma + " + " + oregon : oregon + " + " + oklahoma);
         return std::vector<std::string>{response(folder, tag, "command=import\ntarget_filename=" + in + "\n")};
       },
       {"340017.zeb", "350018.zeb"},
       {21.1111f, 10.0f}},
      {"Hevrillon",
       PROGRAM_Hevrillon,
       [](const test_support::Temporary_folder &folder, int s, const std::string &tag) {
         const std::string in = folder / (tag + ".txt");
         write_legacy(in, std::string("(f.decade('T1', '") + (s == 0 ? "1234" : "2345") + "', 98, 1, 1, [" +
                              (s == 0 ? "100" : "120") +
                              " + i for i in range(10)] + [999]) + "
                              "'\\n').encode()");
         return std::vector<std::string>{response(folder, tag, "command=import\ntarget_filename=" + in + "\n")};
       },
       [](int s) { return std::string(s == 0 ? "1234.zeb" : "2345.zeb"); },
       {"1234", "2345"},
       Tmax,
       1998001,
       {10.0f, 12.0f},
       [](const test_support::Temporary_folder &folder, int order, const std::string &tag) {
         // The first decades of every month of a century, of both stations.
         const std::string in = folder / (tag + ".txt");
         write_legacy(in, std::string("''.join(f.decade('T1', s, yy, m, d, [(100 if s == '1234' else 120) + i "
                                      "for i in range(10)] + [999]) + '\\n' for s in ") +
                              (order == 0 ? "('1234', '2345')" : "('2345', '1234')") +
                              " for yy in range(100) for m in range(1, 13) for d in (1, 2)).encode()");
         return std::vector<std::string>{response(folder, tag, "command=import\ntarget_filename=" + in + "\n")};
       },
       {"1234.zeb", "2345.zeb"},
       {10.0f, 12.0f},
       1998001},
      {"Nordavell",
       PROGRAM_Nordavell,
       [](const test_support::Temporary_folder &folder, int s, const std::string &tag) {
         const std::string station = s == 0 ? "3012345" : "3020000";
         const std::string in = folder.write(tag + ".txt", canadian_lines(station, 2001, 12, s == 0 ? 55 : 77, 12));
         return std::vector<std::string>{"import", folder / "db.zeb", in, station};
       },
       [](int) { return std::string("db.zeb"); },
       {"3012345", "3020000"},
       Precipitation,
       2001001,
       {5.5f, 7.7f},
       [](const test_support::Temporary_folder &folder, int order, const std::string &tag) {
         // Each station is committed at its last line: the stations' lines
         // interleave, so that each run holds both.
         const std::array<std::string, 2> stations{order == 0 ? "3012345" : "3019999",
                                                   order == 0 ? "3019999" : "3012345"};
         std::string lines;
         for (const std::string &station : stations)
           for (int year = 1900; year < 2000; ++year)
             lines += canadian_lines(station, year, 12, station == "3012345" ? 55 : 77, 12);
         lines += canadian_lines(stations[0], 2000, 12, stations[0] == "3012345" ? 55 : 77, 12);
         const std::string in = folder.write(tag + ".txt", lines);
         return std::vector<std::string>{"import", folder / "x.zeb", in, "all"};
       },
       {"3012345.zeb", "3019999.zeb"},
       {5.5f, 7.7f}},
      table_convertor_row("Falvenor", PROGRAM_Falvenor, true),
      table_convertor_row("Falvenor_debug", PROGRAM_Falvenor_debug, false),
      table_convertor_row("Falvenor_debug_2016", PROGRAM_Falvenor_debug_2016, false),
      // The adjusted copy of source.ZEB (12.5 on the first day, one more by
      // the delta) into db.ZEB.
      {"Tindrel",
       PROGRAM_Tindrel,
       [](const test_support::Temporary_folder &folder, int, const std::string &) {
         return std::vector<std::string>{SUITE_SOURCE_DIR "/examples/adjustments/tmax.delta", source_database(folder),
                                         "db.ZEB"};
       },
       [](int) { return std::string("db.ZEB"); },
       {},
       Tmax,
       2021001,
       {13.5f, 13.5f}},
      // A grid of maximum temperatures at one point, into the point's
      // database in the folder ZEB/; every run works in the one folder.
      {"Sarvelin",
       PROGRAM_Sarvelin,
       [](const test_support::Temporary_folder &folder, int, const std::string &) {
         const std::string grid = folder / "Tmax_19800101_19800105.nc";
         if (!fs::exists(grid)) {
           EXPECT_EQ(test_support::run_program({"ncgen", "-3", "-o", grid,
                                                SUITE_SOURCE_DIR
                                                "/programs/Sarvelin/engine/testdata/Tmax_19800101_19800105.cdl"})
                         .status,
                     0)
               << "ncgen (package netcdf-bin)";
         }
         folder.write("points.txt", "ID,lat,lon\n1,-15.26,-47.74\n");
         return std::vector<std::string>{"points.txt"};
       },
       [](int) { return std::string("ZEB/-15.26-047.74.ZEB"); },
       {},
       Tmax,
       1980001,
       {30.11f, 30.11f}},
      // The example's cached grids of January 2010, into each point's
      // database in historical/.
      {"Wextrove",
       PROGRAM_Wextrove,
       [](const test_support::Temporary_folder &folder, int, const std::string &) {
         if (!fs::exists(folder / "points.csv")) {
           EXPECT_EQ(test_support::run_program(
                         {"/usr/bin/python3", "-B", SUITE_SOURCE_DIR "/examples/gridded_sample.py", folder / ""},
                         {false, folder / "sample.errors"}, {}, "/dev/null", "/dev/null")
                         .status,
                     0)
               << read_bytes(folder / "sample.errors");
         }
         return std::vector<std::string>{"2010001", "2010031", "--cluster=25km", "points.csv", "--download=false"};
       },
       [](int) { return std::string("historical/46.73N117.17W.ZEB"); },
       {},
       Tmax,
       2010001,
       {1.35f, 1.35f}},
      // A data set's weather station into proj/Database/Weather/.
      {"Oskavell",
       PROGRAM_Oskavell,
       [](const test_support::Temporary_folder &folder, int s, const std::string &tag) {
         const std::string in = folder.write(tag + ".json", "{\"weathers\": [" + agmip_station(s, 1) + "]}");
         return std::vector<std::string>{in, "proj"};
       },
       [](int s) { return std::string(s == 0 ? "proj/Database/Weather/W1.zeb" : "proj/Database/Weather/W2.zeb"); },
       {"W1", "W2"},
       Tmax,
       1982001,
       {20.5f, 25.5f},
       // Both stations of one data set, of some years each.
       [](const test_support::Temporary_folder &folder, int order, const std::string &tag) {
         const std::string first = agmip_station(order, 2000), second = agmip_station(1 - order, 2000);
         const std::string in = folder.write(tag + ".json", "{\"weathers\": [" + first + ", " + second + "]}");
         return std::vector<std::string>{in, "proj"};
       },
       {"proj/Database/Weather/W1.zeb", "proj/Database/Weather/W2.zeb"},
       {20.5f, 25.5f},
       1982001},
      // The example's site and its weather, into the database named after
      // them; the other site is another place of another name.
      {"Dremmick",
       PROGRAM_Dremmick,
       [](const test_support::Temporary_folder &folder, int s, const std::string &tag) {
         std::string site = read_bytes(SUITE_SOURCE_DIR "/examples/import/dremmick_sample.st");
         if (s == 1)
           for (const auto &[from, to] : {std::pair<std::string, std::string>{"Kerrabee sample", "Ridge sample"},
                                          {"-32.42 150.31", "-30.10 150.31"}})
             site.replace(site.find(from), from.size(), to);
         folder.write("dremmick_sample.st", site);
         folder.write("dremmick_sample.sr", read_bytes(SUITE_SOURCE_DIR "/examples/import/dremmick_sample.sr"));
         return std::vector<std::string>{
             response(folder, tag, "operation=import\ntarget_filename=" + (folder / "dremmick_sample.st") + "\n")};
       },
       [](int) { return std::string("dremmick_sample.ZEB"); },
       {"Kerrabee sample", "Ridge sample"},
       Tmax,
       2021001,
       {33.0f, 33.0f}},
      // A point near the example's station (st/EXMP.ZEB, of Perrindal's
      // sample) into db.ZEB; the two points are two places.
      [] {
        Writer_row row{
            "Tarquillan",
            PROGRAM_Tarquillan,
            [](const test_support::Temporary_folder &folder, int s, const std::string &tag) {
              const std::string station = folder.make_folder("st") + "/EXMP.ZEB";
              if (!fs::exists(station)) {
                const std::string wth =
                    folder.write("st.WTH", read_bytes(SUITE_SOURCE_DIR "/examples/import/perrindal_sample.WTH"));
                const std::string import = response(
                    folder, "st", "operation=import\ntarget_filename=" + wth + "\nZEB_filename=" + station + "\n");
                EXPECT_EQ(test_support::run_program({PROGRAM_Perrindal, import}, {false, folder / "st.errors"},
                                                    folder.path().string(), "/dev/null", "/dev/null")
                              .status,
                          0)
                    << read_bytes(folder / "st.errors");
              }
              return std::vector<std::string>{
                  folder.write(tag + ".rsp",
                               "[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=50\n"
                               "selected_elements=4\ntarget_mode=1\nsource_mode=0\nsource_directory=" +
                                   (folder / "st") + "\ntarget_ZEB_filename=db.ZEB\n[geolocation]\nstation_name=" +
                                   (s == 0 ? "Point A\nlatitude=-28.8" : "Point B\nlatitude=-28.6") +
                                   "\nlongitude=31.9\nelevation=95\n")};
            },
            [](int) { return std::string("db.ZEB"); },
            {"Point A", "Point B"},
            Tmax,
            2021001,
            {29.7f, 29.7f}};
        return row;
      }(),
      // The example's two stations, from the folder's a.wdb.xml, each into its
      // database in the folder (made anew: --force). The other run's first
      // station is another, at another place.
      {"Pellivant",
       PROGRAM_Pellivant,
       [](const test_support::Temporary_folder &folder, int s, const std::string &) {
         std::string stations = read_bytes(SUITE_SOURCE_DIR "/examples/import/salus_sample.wdb.xml");
         if (s == 1)
           for (const auto &[from, to] :
                {std::pair<std::string, std::string>{"StationID=\"EXKS01\" Station_Name=\"Example Plains North\" "
                                                     "Lat=\"38.85\"",
                                                     "StationID=\"EXKS09\" Station_Name=\"Example Hills\" "
                                                     "Lat=\"40.50\""}})
             stations.replace(stations.find(from), from.size(), to);
         folder.write("a.wdb.xml", stations);
         return std::vector<std::string>{"--force"};
       },
       [](int s) { return std::string(s == 0 ? "EXKS01.ZEB" : "EXKS09.ZEB"); },
       {"Example Plains North", "Example Hills"},
       Tmax,
       2015182,
       {31.3f, 31.3f}},
  };
}

class Database_writers : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  // Runs the row's program for station s; its exit status, stderr in `errors`.
  int run(const Writer_row &row, int s, const std::string &tag, std::string *errors = nullptr) {
    std::vector<std::string> argv = bounded(row.program);
    for (std::string &word : row.run_of(folder, s, tag)) argv.push_back(std::move(word));
    const std::string error_file = folder / (tag + ".errors");
    const int status = test_support::run_program(argv, {false, error_file}, folder.path().string(), "/dev/null").status;
    if (errors) *errors = read_bytes(error_file);
    return status;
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
};

TEST_F(Database_writers, AnotherStationsDatabaseIsRefusedAndLeftByteForByte) {
  for (const Writer_row &row : writer_rows()) {
    if (row.station[0].empty()) continue;
    SCOPED_TRACE(row.name);
    std::string errors;
    ASSERT_EQ(run(row, 1, "other", &errors), 0) << errors;
    if (row.database(1) != row.database(0)) fs::rename(folder / row.database(1), folder / row.database(0));
    const std::string before = read_bytes(folder / row.database(0));
    EXPECT_EQ(run(row, 0, "this", &errors), 1) << errors;
    EXPECT_EQ(read_bytes(folder / row.database(0)), before);
    EXPECT_NE(errors.find(row.station[0]), std::string::npos) << errors;
    EXPECT_NE(errors.find(row.station[1]), std::string::npos) << errors;
    EXPECT_NE(errors.find(row.database(0)), std::string::npos) << errors;
    EXPECT_TRUE(left_beside(row.database(0)).empty());
    fs::remove(folder / row.database(0));
  }
}

TEST_F(Database_writers, TwoRunsSharingTheirDatabasesInOppositeOrderBothFinishWithTheirData) {
  for (const Writer_row &row : writer_rows()) {
    SCOPED_TRACE(row.name);
    for (int trial = 0; trial < 3; ++trial) {
      std::array<int, 2> status{-1, -1};
      std::array<std::string, 2> errors;
      std::array<std::vector<std::string>, 2> argv;
      for (int r = 0; r < 2; ++r) {
        const std::string tag = "run" + std::to_string(r);
        argv[r] = bounded(row.program);
        for (std::string &word : row.two_stations ? row.two_stations(folder, r, tag) : row.run_of(folder, 0, tag))
          argv[r].push_back(std::move(word));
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
          row.two_stations ? row.two_databases : std::array<std::string, 2>{row.database(0), row.database(0)};
      for (int d = 0; d < 2; ++d) {
        const std::string path = folder / databases[d];
        EXPECT_EQ(ZEB::database_fault(path).value_or("whole"), "whole") << databases[d];
        const float value = row.two_stations ? row.two_values[d] : row.value[0];
        const double date = row.two_stations ? row.two_date : row.date;
        EXPECT_NEAR(zeb_test::daily_value(path, row.variable, date).value, value, 1e-3) << databases[d];
        EXPECT_TRUE(left_beside(databases[d]).empty()) << databases[d];
      }
      for (const std::string &database : databases) fs::remove(folder / database);
    }
  }
}

TEST_F(Database_writers, ARunFinishesWhileAnotherProgramKeepsTheDatabaseOpenForReading) {
  for (const Writer_row &row : writer_rows()) {
    SCOPED_TRACE(row.name);
    std::string errors;
    ASSERT_EQ(run(row, 0, "first", &errors), 0) << errors;
    const std::string path = folder / row.database(0);
    int status = -1;
    // A window that keeps the database open for display, idle.
    const int holder = test_support::with_holder(
        [&] {
          static std::unique_ptr<ZEB::Database_file_indexed> reader;
          reader = std::make_unique<ZEB::Database_file_indexed>(path.c_str(), ORVEX::binary_mode_read, false);
          return reader->initialize();
        },
        [&](const std::function<void()> &) { status = run(row, 0, "again", &errors); });
    EXPECT_EQ(holder, 0);
    EXPECT_EQ(status, 0) << errors;
    EXPECT_NEAR(zeb_test::daily_value(path, row.variable, row.date).value, row.value[0], 1e-3);
    fs::remove(path);
  }
}

TEST_F(Database_writers, AWorkingFileOfAKilledRunIsClearedByTheNextRun) {
  for (const Writer_row &row : writer_rows()) {
    SCOPED_TRACE(row.name);
    std::string errors;
    ASSERT_EQ(run(row, 0, "first", &errors), 0) << errors;
    // What a run killed while it wrote leaves: a part of the database under
    // the door's working name.
    const std::string database = row.database(0);
    const fs::path path = folder.path() / database;
    const std::string working = (path.parent_path() / ("." + path.filename().string() + ".updating-Kq3v9Z")).string();
    write_bytes(working, read_bytes(path.string()).substr(0, 100));
    ::chmod(working.c_str(), 0600);
    // A user's file of a like name is not the door's.
    const std::string users = (path.parent_path() / ("." + path.filename().string() + ".backup")).string();
    write_bytes(users, "the user's own");
    // The lock file of a run killed after it put its new database in place.
    const std::string lock = (path.parent_path() / ("." + path.filename().string() + ".lock")).string();
    write_bytes(lock, "");
    ASSERT_EQ(run(row, 0, "again", &errors), 0) << errors;
    EXPECT_FALSE(fs::exists(working));
    EXPECT_FALSE(fs::exists(lock));
    EXPECT_EQ(read_bytes(users), "the user's own");
    EXPECT_EQ(ZEB::database_fault(path.string()).value_or("whole"), "whole");
    const zeb_test::Daily_value stored = zeb_test::daily_value(path.string(), row.variable, row.date);
    EXPECT_NEAR(stored.value, row.value[0], 1e-3);
    fs::remove(users);
    fs::remove(path);
  }
}

// A long run killed (SIGKILL) while it writes leaves what it had; the next
// run of the databases clears it and leaves them whole.
TEST_F(Database_writers, ARunKilledWhileItWritesLeavesNothingAfterTheNextRun) {
  for (const Writer_row &row : writer_rows()) {
    if (!row.two_stations) continue;
    SCOPED_TRACE(row.name);
    std::vector<std::string> words{row.program};
    for (std::string &word : row.two_stations(folder, 0, "long")) words.push_back(std::move(word));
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
    // Killed once its first working file is there.
    bool seen = false;
    int status = 0;
    while (!seen && ::waitpid(child, &status, WNOHANG) == 0)
      for (const std::string &database : row.two_databases) seen = seen || !left_beside(database).empty();
    if (seen) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
    }
    std::vector<std::string> again{row.program};
    for (std::string &word : row.two_stations(folder, 0, "again")) again.push_back(std::move(word));
    const std::string error_file = folder / "again.errors";
    ASSERT_EQ(test_support::run_program(again, {false, error_file}, folder.path().string(), "/dev/null").status, 0)
        << read_bytes(error_file);
    for (const std::string &database : row.two_databases) {
      EXPECT_EQ(left_beside(database), std::vector<std::string>{}) << database;
      EXPECT_EQ(ZEB::database_fault(folder / database).value_or("whole"), "whole") << database;
      fs::remove(folder / database);
    }
  }
}

TEST_F(Database_writers, ADatabaseOnALinkIsUpdatedThroughIt) {
  for (const Writer_row &row : writer_rows()) {
    SCOPED_TRACE(row.name);
    std::string errors;
    const std::string database = row.database(0);
    const fs::path path = folder.path() / database;
    // The station's database kept elsewhere, linked into the run's folder.
    ASSERT_EQ(run(row, 0, "first", &errors), 0) << errors;
    fs::create_directories(folder.path() / "real");
    const fs::path real = folder.path() / "real" / path.filename();
    fs::rename(path, real);
    fs::create_symlink(fs::relative(real, path.parent_path()), path);
    const std::string before = read_bytes(real.string());
    ASSERT_EQ(run(row, 0, "again", &errors), 0) << errors;
    EXPECT_TRUE(fs::is_symlink(path)) << "the link stays";
    EXPECT_EQ(ZEB::database_fault(real.string()).value_or("whole"), "whole");
    EXPECT_NEAR(zeb_test::daily_value(real.string(), row.variable, row.date).value, row.value[0], 1e-3);
    EXPECT_TRUE(left_beside(database).empty());
    fs::remove(path);
    fs::remove_all(folder.path() / "real");
  }
}

TEST_F(Database_writers, ALockFileInTheWayIsNamed) {
  for (const Writer_row &row : writer_rows()) {
    SCOPED_TRACE(row.name);
    const std::string database = row.database(0);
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
      EXPECT_EQ(run(row, 0, "locked", &errors), 1) << errors;
      EXPECT_NE(errors.find("its lock file"), std::string::npos) << errors;
      EXPECT_NE(errors.find(lock.filename().string() + " " + lock_case.said), std::string::npos) << errors;
      EXPECT_EQ(errors.find("cannot write in the folder"), std::string::npos) << errors;
      EXPECT_FALSE(fs::exists(path));
      fs::remove(lock);
    }
    // A link at the database's name that leads to itself is named as such.
    fs::create_symlink(path.filename(), path);
    std::string errors;
    EXPECT_EQ(run(row, 0, "loop", &errors), 1) << errors;
    EXPECT_NE(errors.find("a link in a loop"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("cannot write in the folder"), std::string::npos) << errors;
    fs::remove(path);
  }
}

}  // namespace
