/*
 * Drives the viewer's form against databases written to temporary folders and checks what it
 * charts, both as values stored in the plotters and as pixels of their painted bitmaps. The
 * fixture class opens a database, binds a form to it and, when a test ends, compares the file's
 * bytes with those read before the database was opened, so a write by the viewer fails the test
 * that caused it. Tests outside the fixture open their own files: cut or damaged ones, a model's
 * output, and one whose records the viewer does not chart.
 */
#include "programs/Skellimar/forms/skellimar_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/forms/application.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Skellimar/engine/daily_output_fixture.h"
#include "zeb/library/testdata/model_output.h"

namespace Skellimar {
namespace {

namespace fs = std::filesystem;
using namespace platform::forms;

std::string bytes_of(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the pixels of exactly this colour in columns x_from up to, but not including, x_to; a
// negative x_to stands for the image's width. The bounds are not cut to the image, so callers keep
// them inside it.
int count_of(const Bitmap &image, Color colour, int x_from = 0, int x_to = -1) {
  int n = 0;
  if (x_to < 0) x_to = image.width();
  for (int x = x_from; x < x_to; ++x)
    for (int y = 0; y < image.height(); ++y) n += image.pixel(x, y) == colour;
  return n;
}

// The first plot with this code, or null if the plotter has none. The pointer belongs to the
// plotter, so tests fetch it again after a change of year instead of keeping it.
const TAutoTimeSeriesPlotter::Plot *plot_of(const TAutoTimeSeriesPlotter &plotter, std::uint32_t code) {
  for (const auto &plot : plotter.get_plots())
    if (plot->variable_code == code) return plot.get();
  return nullptr;
}

// The fixture database opened as the program opens it, and a form bound to it.
class TSkellimar_form : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ensure_application(); }
  // The tests call this themselves, so each can choose the fixture's options. The bytes are read
  // before the database is opened, which makes them the state TearDown compares with.
  void open(fixture::Options options = {}) {
    path = folder.path() / "daily.ZEB";
    fixture::write_daily_output(path, options);
    written = bytes_of(path);
    database =
        std::make_unique<ZEB::Database_file_indexed>(path.c_str(), ZEB::Read_mode(ORVEX::binary_mode_read), false);
    ASSERT_TRUE(database->initialize());
    form = std::make_unique<Skellimar::TSkellimar_form>();
    form->bind_to_database(*database);
  }
  // The form goes first because it holds a pointer to a database it does not own. The database is
  // finished and destroyed before the bytes are read, so anything it wrote on closing would show
  // too.
  void TearDown() override {
    form.reset();
    if (database) database->finish();
    database.reset();
    // The viewer writes nothing.
    if (!written.empty()) {
      EXPECT_EQ(bytes_of(path), written);
    }
  }
  test_support::Temporary_folder folder;
  fs::path path;
  std::string written;
  std::unique_ptr<ZEB::Database_file_indexed> database;
  std::unique_ptr<Skellimar::TSkellimar_form> form;
};

TEST_F(TSkellimar_form, OpensOnTheFirstYearOnFirstJanuaryWithEverySeriesOfTheDatabase) {
  open();
  EXPECT_EQ(form->shown_year(), 2002);
  EXPECT_EQ(form->year_scrollbar.position(), 2002);
  // A date's code is year x 1000 + day of the year: 2002001 is day 1 of 2002.
  EXPECT_EQ(form->get_distinguished_date().code(), 2002001);
  EXPECT_EQ(form->caption(), "Skellimar: " + path.string());
  EXPECT_EQ(form->weather_plotter.get_plots().size(), 4u);
  EXPECT_EQ(form->ET_plotter.get_plots().size(), 4u);
  EXPECT_EQ(form->crop_plotter.get_plots().size(), 6u);
  // The first definition in file order scales the plot.
  const auto *precipitation = plot_of(form->weather_plotter, fixture::precipitation);
  ASSERT_NE(precipitation, nullptr);
  EXPECT_EQ(precipitation->high, 15.0f);
  // Day d at index d.
  ASSERT_EQ(precipitation->values.size(), 367u);
  // Index 0 belongs to no day; days 1 to 366 take the rest, so a leap year fits in the same 367
  // values.
  EXPECT_EQ(precipitation->values[0], 0.0f);
  EXPECT_FLOAT_EQ(precipitation->values[9], fixture::precipitation_of(2002009));
  // The band: minimum qualification 3, maximum 2; scaled by the two definitions.
  const auto *band = plot_of(form->weather_plotter, 0x000003);
  ASSERT_NE(band, nullptr);
  ASSERT_TRUE(band->is_range());
  EXPECT_EQ(band->low, -20.0f);
  EXPECT_EQ(band->high, 40.0f);
  EXPECT_FLOAT_EQ(band->values[100], fixture::tmin_of(2002100));
  EXPECT_FLOAT_EQ(static_cast<const TAutoTimeSeriesPlotter::Range_plot *>(band)->values2[100],
                  fixture::tmax_of(2002100));
  EXPECT_EQ(form->biomass_units.caption(), "0 -  12000 kg/ha");
  EXPECT_EQ(form->lai_units.caption(), "0 -  8");
  // Soil: the year's thickness vector (stamped with the year) and the layers.
  EXPECT_EQ(form->soil_PAW_plotter.get_layers(), fixture::layer_count + 1);
  EXPECT_EQ(form->soil_PAW_plotter.get_layering(), fixture::thickness_of(2002));
  EXPECT_EQ(plot_of(form->soil_PAW_plotter, fixture::root_depth)->colour, clWhite);
  EXPECT_EQ(form->soil_salinity_plotter.get_plots().size(), 1u);  // water table only
  const auto *table = plot_of(form->soil_PAW_plotter, fixture::water_table);
  ASSERT_NE(table, nullptr);
  EXPECT_FLOAT_EQ(table->values[10], 0.6f);
  // Overlays are drawn against the profile's depth (1 m in 2002).
  EXPECT_EQ(form->soil_PAW_plotter.paint_bitmap(clSilver).pixel(10, 60), clAqua);
}

TEST_F(TSkellimar_form, TheScrollBarRunsToTheLastYearAndALeapYearHas366Days) {
  open();
  form->year_scrollbar.scroll_to(2004);
  EXPECT_EQ(form->shown_year(), 2004);
  const auto *precipitation = plot_of(form->weather_plotter, fixture::precipitation);
  EXPECT_FLOAT_EQ(precipitation->values[198], fixture::precipitation_of(2004198));
  EXPECT_FLOAT_EQ(precipitation->values[366], 0.0f);
  EXPECT_EQ(form->get_distinguished_date().code(), 2004001);
  // The date-stamped vectors of 2003: the last day with a vector decides.
  form->year_scrollbar.scroll_to(2003);
  EXPECT_EQ(form->soil_N_plotter.get_layering(), fixture::thickness_of(2003));
  // Past the last year the bar stops.
  form->year_scrollbar.scroll_to(2010);
  EXPECT_EQ(form->shown_year(), 2004);
}

TEST_F(TSkellimar_form, ADateInAnotherYearMovesTheYearAndKeepsItsDay) {
  open();
  form->choose_distinguished_date(Plexadane::Date(2003, 150));
  EXPECT_EQ(form->year_scrollbar.position(), 2003);
  EXPECT_EQ(form->shown_year(), 2003);
  EXPECT_EQ(form->get_distinguished_date().code(), 2003150);
  EXPECT_FLOAT_EQ(plot_of(form->weather_plotter, fixture::precipitation)->values[9],
                  fixture::precipitation_of(2003009));
  const Bitmap image = form->weather_plotter.paint_bitmap(clSilver);
  // Row 5 lies above the first grid line at row 10. The line's pen mode gives pen or not-screen,
  // so yellow 0x00FFFF over black is 0x00FFFF | 0xFFFFFF, which is white.
  EXPECT_EQ(image.pixel(150, 5), clWhite);  // the day line over black
  // A day of the same year: no reload needed, the day moves.
  form->choose_distinguished_date(Plexadane::Date(2003, 20));
  EXPECT_EQ(form->get_distinguished_date().code(), 2003020);
}

TEST_F(TSkellimar_form, UntickingPrecipitationRemovesTheBlueSeriesAtOnce) {
  open();
  const Bitmap before = form->weather_plotter.paint_bitmap(clSilver);
  ASSERT_GT(count_of(before, clBlue), 0);
  const int yellow = count_of(before, clYellow);
  ASSERT_GT(yellow, 0);
  // Plot::draw returns early while its shown flag is false. The yellow count must stay the same
  // through the click, so the other series are left as they were.
  form->precip_check.click();
  const Bitmap after = form->weather_plotter.paint_bitmap(clSilver);
  EXPECT_EQ(count_of(after, clBlue), 0);
  EXPECT_EQ(count_of(after, clYellow), yellow);
  form->precip_check.click();
  EXPECT_GT(count_of(form->weather_plotter.paint_bitmap(clSilver), clBlue), 0);
}

TEST_F(TSkellimar_form, AMissingLayerDayIsGreyInTheSoilProfile) {
  open();
  form->year_scrollbar.scroll_to(2003);
  const Bitmap image = form->soil_PAW_plotter.paint_bitmap(clSilver);
  // Layer 2 lies between rows 100 x 0.1 / 1.5 and 100 x 0.3 / 1.5; day 100 is column 99.
  EXPECT_EQ(image.pixel(99, 12), clGray);
  // The neighbours in time and depth keep their colours: column 98 is the day before, and row 3
  // lies in layer 1, which ends at row int(100 x 0.1 / 1.5) = 6.
  EXPECT_NE(image.pixel(98, 12), clGray);
  EXPECT_NE(image.pixel(99, 3), clGray);
}

TEST_F(TSkellimar_form, WithoutTheBiomassDefinitionThereIsNoBiomassSeries) {
  open({.biomass_definition = false});
  EXPECT_EQ(plot_of(form->crop_plotter, fixture::biomass), nullptr);
  EXPECT_EQ(form->crop_plotter.get_plots().size(), 5u);
  EXPECT_EQ(form->biomass_units.caption(), "0 - 7000 kg/ha");
  form->biomass_check.click();  // toggles nothing, breaks nothing
}

TEST_F(TSkellimar_form, ASoilThicknessVectorBeyondAHundredValuesIsCutAtAHundred) {
  open({.long_thickness_vector = 150});
  for (const TAutoProfilePlotter *plotter : {&form->soil_PAW_plotter, &form->soil_salinity_plotter}) {
    EXPECT_EQ(plotter->get_layers(), 100);
    // set_layering keeps up to one thickness more than its layers, here 101, so a size of 100
    // shows that the vector reached the plotter already cut.
    EXPECT_EQ(plotter->get_layering().size(), 100u);
  }
  form->soil_PAW_plotter.paint_bitmap(clSilver);
  form->year_scrollbar.scroll_to(2003);
  // The long vector belongs to 2002; the next year's replaces it whole, leaving none of the 100
  // values behind.
  EXPECT_EQ(form->soil_PAW_plotter.get_layering(), fixture::thickness_of(2003));
}

TEST_F(TSkellimar_form, RendersEachTab) {
  open();
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Skellimar";
  fs::create_directories(shots);
  form->choose_distinguished_date(Plexadane::Date(2003, 180));
  // As a user sees it: shown, its layouts and charts given their sizes.
  form->show();
  forms::process_messages();
  for (const forms::Control *chart : {static_cast<const forms::Control *>(&form->weather_plotter),
                                      static_cast<const forms::Control *>(&form->crop_plotter)}) {
    EXPECT_GT(chart->width(), 300);
    EXPECT_GT(chart->height(), 60);
  }
  EXPECT_TRUE(form->render_png((shots / "skellimar_form.png").string()));
  form->PageControl1.set_active_page_index(1);
  form->PageControl2.set_active_page_index(1);
  forms::process_messages();
  EXPECT_TRUE(form->render_png((shots / "skellimar_form_evapotranspiration_temperature.png").string()));
  form->PageControl2.set_active_page_index(2);
  forms::process_messages();
  EXPECT_TRUE(form->render_png((shots / "skellimar_form_nitrogen.png").string()));
  form->PageControl2.set_active_page_index(3);
  forms::process_messages();
  EXPECT_TRUE(form->render_png((shots / "skellimar_form_salinity.png").string()));
}

// Each soil page's header shows its colour button painted with the ramp of
// the page's three colours, between the two legends.
TEST_F(TSkellimar_form, SoilPagesShowTheirColourRamps) {
  open();
  test_support::Temporary_folder shots;
  // In the order of PageControl2's tabs, since the loop uses one index for both the tab to open
  // and the page to inspect.
  Skellimar::TSkellimar_form::Soil_page *pages[] = {&form->PAW_page, &form->temperature_page, &form->N_page,
                                                    &form->salinity_page};
  for (int index = 0; index < 4; ++index) {
    form->PageControl2.set_active_page_index(index);
    ASSERT_TRUE(form->render_png((shots.path() / "form.png").string()));
    Plexadane::TAutoColorSelectorButton &button = pages[index]->colours;
    ASSERT_GE(button.width(), 50) << index;
    const forms::Bitmap painted = button.paint_bitmap(forms::clSilver);
    // Asking for as many colours as the bitmap has columns gives one ramp entry per column, so
    // column x must show entry x. The first, middle and last columns are compared.
    const std::vector<forms::Color> ramp = button.column_colors(painted.width());
    const int middle = painted.height() / 2;
    for (const int x : {0, painted.width() / 2, painted.width() - 1})
      EXPECT_EQ(painted.pixel(x, middle), ramp[std::size_t(x)]) << index << " at " << x;
    EXPECT_NE(ramp.front(), ramp.back()) << index;
    EXPECT_NE(painted.pixel(painted.width() / 2, middle), forms::clSilver) << index;
  }
  EXPECT_EQ(form->PAW_page.colours.column_colors(100).front(), forms::clRed);  // "Red = 0.0 (dry)"
}

}  // namespace
}  // namespace Skellimar

namespace Skellimar {
namespace {

// Writes the fixture database where the display test of the executable
// (SKELLIMAR_DISPLAY_DATABASE) expects it.
TEST(Skellimar_display_fixture, WritesTheDisplayDatabase) {
  const char *target = std::getenv("SKELLIMAR_DISPLAY_DATABASE");
  if (!target) GTEST_SKIP() << "SKELLIMAR_DISPLAY_DATABASE is not set";
  fixture::write_daily_output(target);
  EXPECT_TRUE(fs::is_regular_file(target));
}

}  // namespace
}  // namespace Skellimar

namespace Skellimar {
namespace {

// A damaged database shows what reads of it and is left as it was.
TEST(TSkellimar_form_damaged, ShowsWhatReadsOfACutOrDamagedDatabase) {
  ensure_application();
  test_support::Temporary_folder folder;
  const fs::path valid = folder.path() / "valid.ZEB";
  fixture::write_daily_output(valid);
  const std::string bytes = bytes_of(valid);
  const fs::path damaged = folder.path() / "damaged.ZEB";
  for (std::size_t cut : {std::size_t(0), std::size_t(7), std::size_t(300), bytes.size() / 3, bytes.size() - 5}) {
    std::string copy = bytes.substr(0, cut);
    // Only the copy cut to a third also gets a changed byte at offset 200; the size test keeps
    // that offset well inside the copy.
    if (cut == bytes.size() / 3 && copy.size() > 400) copy[200] = char(0xFF);
    { std::ofstream(damaged, std::ios::binary | std::ios::trunc) << copy; }
    {
      ZEB::Database_file_indexed database(damaged.c_str(), ORVEX::binary_mode_read, false);
      // The result is not tested, since a cut file may fail here and the form is still to bind,
      // scroll and paint.
      database.initialize();
      Skellimar::TSkellimar_form form;
      form.bind_to_database(database);
      form.year_scrollbar.scroll_to(form.shown_year() + 1);
      form.weather_plotter.paint_bitmap(clSilver);
      form.soil_PAW_plotter.paint_bitmap(clSilver);
      database.finish();
    }
    // Compared with the damaged copy, not the valid file: the viewer must not repair it either.
    // The block above has ended, so the database object is gone by now.
    EXPECT_EQ(bytes_of(damaged), copy) << cut;
  }
}

}  // namespace
}  // namespace Skellimar

namespace Skellimar {
namespace {

// The run's daily output as the viewer charts it: the stand-in model run on
// a year of weather, its database opened by the viewer, each chart's value
// of each day compared with what the model wrote.
TEST(Handover, TheViewerChartsTheStandInModelsDailyOutputValueByValue) {
  ensure_application();
  test_support::Temporary_folder folder;
  const fs::path daily = model_output::run_stand_in_model(folder.path());
  const auto written = model_output::valid_daily_values(daily);
  ZEB::Database_file_indexed database(daily.c_str(), ORVEX::binary_mode_read, false);
  ASSERT_TRUE(database.initialize());
  Skellimar::TSkellimar_form form;
  form.bind_to_database(database);
  EXPECT_EQ(form.shown_year(), 2021);
  EXPECT_GT(form.charted_values(), 0u);
  const auto *band = plot_of(form.weather_plotter, 0x000003);
  ASSERT_NE(band, nullptr);
  // Pairs each code in the database with the vector that charts it. Minimum 0x83000003 and maximum
  // 0x82000003 share one plot, whose code 0x000003 drops the leading byte; the two crop series
  // keep their full codes. The pointers reach into the form's plots, so the form must stay alive
  // and on the same year.
  const struct {
    std::uint32_t variable;
    const std::vector<float> *charted;
  } series[] = {{0x83000003, &band->values},
                {0x82000003, &static_cast<const TAutoTimeSeriesPlotter::Range_plot *>(band)->values2},
                {0x80250021, &plot_of(form.crop_plotter, 0x80250021)->values},
                {0x80210004, &plot_of(form.crop_plotter, 0x80210004)->values}};
  std::size_t compared = 0;
  for (const auto &[variable, charted] : series) {
    const auto found = written.find(variable);
    ASSERT_NE(found, written.end()) << std::hex << variable;
    EXPECT_EQ(found->second.size(), 365u) << std::hex << variable;
    for (const auto &[date, value] : found->second) {
      ASSERT_EQ(date / 1000, 2021);
      // date % 1000 is the day and so the index: 2021032 is read from entry 32. The comparison is
      // exact, as the value must arrive without any rounding.
      EXPECT_EQ((*charted)[std::size_t(date % 1000)], value) << std::hex << variable << std::dec << " " << date;
      ++compared;
    }
  }
  EXPECT_EQ(compared, 4u * 365u);
  database.finish();
}

// A database whose daily series are not of the form the viewer reads (the
// same values stamped with a date-time, record 0x2C) charts nothing, which
// the viewer can tell.
TEST(Handover, ADatabaseOfDateTimeSeriesChartsNothing) {
  ensure_application();
  test_support::Temporary_folder folder;
  const fs::path daily = folder.path() / "steps.ZEB";
  ASSERT_EQ(test_support::run_program(
                {"/usr/bin/python3", SUITE_SOURCE_DIR "/zeb/library/testdata/zeb_struct.py", "steps", daily.string()})
                .status,
            0);
  ZEB::Database_file_indexed database(daily.c_str(), ORVEX::binary_mode_read, false);
  // The file itself opens: the zero below comes from its kind of record, not from a failed open.
  ASSERT_TRUE(database.initialize());
  Skellimar::TSkellimar_form form;
  form.bind_to_database(database);
  EXPECT_EQ(form.charted_values(), 0u);
  database.finish();
}

}  // namespace
}  // namespace Skellimar
