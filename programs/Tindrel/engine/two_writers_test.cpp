// The adjustor and an import run at once into one target database: the
// adjusted copy is always there afterwards (an import that read the target
// before it was replaced never puts its older contents back), and the
// database reads whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "orvex/quality/quality.h"
#include "platform/os/testdata/run_program.h"
#include "programs/Tindrel/engine/tindrel_test_support.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"
#include "zeb/library/testdata/written_database.h"
#include "zeb/library/time_query.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t max_temperature = 0x02870001;

// The maximum temperature of a day, if the database holds a valid one.
std::optional<float> tmax_of(const std::string &file, std::int32_t date) {
  ZEB::Database_file_indexed database(file.c_str(), ORVEX::binary_mode_read, false);
  if (!database.initialize()) return std::nullopt;
  ORVEX::Quality_clad quality(0);
  std::uint32_t units = 0x100;
  const float value =
      database.get_value(0x20, max_temperature, ZEB::Time_query_single_date(date, 0x1900, 0), units, quality);
  if (!quality.is_valid()) return std::nullopt;
  return value;
}

class Two_writers : public tindrel_test::Temp_folder {};

TEST_F(Two_writers, AnImportBesideTheAdjustorNeverPutsBackWhatTheAdjustedCopyReplaced) {
  write_station("src.ZEB");
  {
    // The source is the import's station (the importer names it after the
    // database): the adjusted copy may replace its database.
    zeb_test::Written_database writing(path("src.ZEB"));
    ZEB::Database_file_indexed source(writing.access(), false);
    ASSERT_TRUE(source.initialize());
    Geolocation station;
    station.station_ID = "dst";
    station.presence = Geolocation::station_ID_present;
    source.take_geolocation_record(std::make_unique<ZEB::Geolocation_record>(station));
    ASSERT_TRUE(source.finish());
  }
  write_text("tmax.delta", "2021001 1.0\n");
  // The import's table of 2001 (the importer names the database after the table).
  std::string rows = "year\tdoy\tprecip\ttmax\n";
  for (int day = 1; day <= 365; ++day) rows += "2001\t" + std::to_string(day) + "\t1.5\t12.5\n";
  write_text("in/dst.txt", rows);
  write_text("daily.TDF",
             "[format]\ncolumn:count=4\n[data_markers]\nmissing=-99\n[column_headers]\nrows=1\n"
             "[detail_lines]\ntime_step_units=d\n"
             "[column:1]\nname=year\ndata_type=int16\nunits=year\nrecord_date=true\n"
             "[column:2]\nname=doy\ndata_type=int16\nunits=DOY\nrecord_date=true\n"
             "[column:3]\nname=precip\ndata_type=float32\nunits=mm\nvariable_code=5820001\n"
             "[column:4]\nname=tmax\ndata_type=float32\nunits=\xB0"
             "C\nvariable_code=2870001\n");
  write_text("import.rsp", "[convert]\noperation=import\nZEB_filename=" + path("dst.ZEB") + "\ntarget_filename=" +
                               path("in/dst.txt") + "\nformat_filename=" + path("daily.TDF") + "\n");
  for (int trial = 0; trial < 40; ++trial) {
    fs::remove(path("dst.ZEB"));
    test_support::Program_output adjusted, imported;
    std::thread adjust([&] {
      adjusted = test_support::run_program({TINDREL_PROGRAM, path("tmax.delta"), path("src.ZEB"), path("dst.ZEB")},
                                           {true, {}});
    });
    std::thread import([&] {
      imported = test_support::run_program({FALVENOR_PROGRAM, path("import.rsp")}, {true, {}});
    });
    adjust.join();
    import.join();
    ASSERT_EQ(adjusted.status, 0) << adjusted.output;
    ASSERT_EQ(imported.status, 0) << imported.output;
    ASSERT_EQ(ZEB::database_fault(path("dst.ZEB")).value_or("whole"), "whole") << "trial " << trial;
    // The adjusted day 1 of 2021 (1.0 and its adjustment of 1.0).
    ASSERT_EQ(tmax_of(path("dst.ZEB"), 2021001).value_or(-99), 2.0f)
        << "trial " << trial << ": the adjusted copy is lost";
    // An import after the adjustment added its year to the adjusted copy.
    if (const std::optional<float> year_2001 = tmax_of(path("dst.ZEB"), 2001001)) {
      EXPECT_NEAR(*year_2001, 12.5f, 1e-4);
    }
    for (const auto &entry : fs::directory_iterator(root))
      ASSERT_NE(entry.path().filename().string().rfind(".dst.ZEB", 0), 0u) << entry.path();
  }
}

}  // namespace
