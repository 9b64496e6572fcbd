/*
 * Checks the colour ramps by their table entries and the plotters by single pixels of a painted
 * bitmap. Plots and layers get values with simple positions on a 100-row image, so that an
 * expected row can be worked out by hand. Pixel columns count as days of the year, and the
 * bitmap's clSilver stays visible where a plotter paints nothing. Each plotter test first calls
 * shots(), which sets up the application; two of them also save their image in the folder it
 * returns.
 */
#include "programs/Skellimar/plotters/plotters.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Plexadane/package_date.h"
#include "orvex/quality/quality.h"
#include "platform/forms/application.h"

namespace Skellimar {
namespace {

namespace fs = std::filesystem;
using namespace platform::forms;

// One entry to look up in a three-point ramp of count colours. Colours are 0xBBGGRR, so clRed is
// 0x0000FF and clBlue 0xFF0000.
struct Ramp_case {
  std::uint16_t count;
  Color low, middle, high;
  int entry;
  Color expected;
};

// Half the count is an integer division: 50 puts the middle at entry 25, 30 at entry 15. With a
// count of 1 the middle would fall on entry 0 too, and there the low colour wins.
TEST(Color_ramp_3points, EntriesRunFromLowThroughTheMiddleAtHalfTheCount) {
  const Ramp_case cases[] = {
      {50, clRed, clYellow, clBlue, 25, clYellow},  // entry count / 2 is the middle
      {50, clRed, clYellow, clBlue, 0, clRed},
      {50, clRed, clYellow, clBlue, 49, 0xEC0000 | 0x0000 | (0xFF - 2 * 5 * 24 - 0)},
      {30, clOlive, clWhite, clWhite, 15, clWhite},
      {1, clRed, clYellow, clBlue, 0, clRed},
  };
  for (const Ramp_case &c : cases) {
    const ORVEX::Color_ramp_3points ramp(c.count, c.low, c.middle, c.high);
    // Ends the test on a wrong size, since a short table would be indexed past its end below.
    ASSERT_EQ(ramp.colours.size(), c.count);
    if (c.count == 50 && c.entry == 49) {
      // Green falls from 255 by 2 x (-255 div 50) = -10 per entry from 25: 255 - 240.
      EXPECT_EQ(green_of(ramp.colours[49]), 15);
      EXPECT_EQ(blue_of(ramp.colours[49]), 2 * (255 / 50) * 24);
      continue;
    }
    EXPECT_EQ(ramp.colours[std::size_t(c.entry)], c.expected) << c.count << " entry " << c.entry;
  }
}

TEST(Color_ramp_2points, StepsByHalfStepsAddedTwiceAndStopsShortOfHigh) {
  const ORVEX::Color_ramp_2points ramp(4, clBlack, clWhite);
  // A step is 255 / 4 = 63.75; the sums 63.75, 127.5 and 191.25 lose their fractions and give
  // 0x3F, 0x7F and 0xBF. White would be the fifth entry.
  EXPECT_EQ(ramp.colours, (std::vector<std::uint32_t>{0x000000, 0x3F3F3F, 0x7F7F7F, 0xBFBFBF}));
  // The top byte of the low colour does not reach the table.
  EXPECT_EQ(ORVEX::Color_ramp_2points(1, 0xFF123456, clWhite).colours, std::vector<std::uint32_t>{0x123456});
  EXPECT_TRUE(ORVEX::Color_ramp_2points(0, clBlack, clWhite).colours.empty());
}

TEST(Scaled_color_ramp, MapsValuesToEntriesWithinTheTable) {
  const ORVEX::Scaled_color_ramp ramp(0.0f, 1.0f, 50, clRed, clYellow, clBlue);
  struct Case {
    float value;
    int index;
  } cases[] = {{0.61f + 1e-6f, 29}, {0.0f, 0}, {1.0f, 49}, {5.0f, 49}, {-0.01f, 0}, {-3.0f, 0}, {0.5f, 24}};
  // The indices fit a scale of count - 1 = 49 with the fraction dropped: 0.61 gives 29.89, so 29,
  // and 0.5 gives 24.5, so 24. A scale of 50 would give 30 and 25. Values outside low to high take
  // the end entries.
  for (const Case &c : cases) {
    EXPECT_EQ(ramp.index_of(c.value), c.index) << c.value;
    EXPECT_EQ(ramp.colour_of(c.value), ramp.colours[std::size_t(c.index)]) << c.value;
  }
  const ORVEX::Scaled_color_ramp none(0.0f, 1.0f, 0, clRed, clYellow, clBlue);
  EXPECT_EQ(none.index_of(0.5f), -1);
  // Low equal to high leaves no span to divide by; the value then maps to entry 0.
  EXPECT_EQ(ORVEX::Scaled_color_ramp(2.0f, 2.0f, 10, clRed, clYellow, clBlue).index_of(7.0f), 0);
}

fs::path shots() {
  ensure_application();
  const fs::path folder = fs::path(SCREENSHOT_DIR) / "Skellimar";
  fs::create_directories(folder);
  return folder;
}

TEST(TAutoTimeSeriesPlotter, DrawsGridMonthLinesSeriesAndTheDayLine) {
  const fs::path folder = shots();
  Plexadane::Date date(2004, 60);  // 29 February of a leap year
  bool shown = true, hidden = false;
  // Declared after the date and the show flags it points to, so it is destroyed before them.
  TAutoTimeSeriesPlotter plotter;
  plotter.bind_to(&date, nullptr);
  auto line = std::make_unique<TAutoTimeSeriesPlotter::Plot>("blue", 1, 366, 0.0f, 10.0f, true, false, clBlue, &shown);
  line->values.assign(366, 5.0f);
  line->values[100] = 50.0f;  // above high: drawn at the top edge
  plotter.add_time_series_plot(std::move(line));
  auto off = std::make_unique<TAutoTimeSeriesPlotter::Plot>("off", 2, 366, 0.0f, 10.0f, true, false, clLime, &hidden);
  off->values.assign(366, 2.0f);
  plotter.add_time_series_plot(std::move(off));
  const Bitmap image = plotter.paint_bitmap(clSilver, 366, 100);
  image.save_png((folder / "time_series_plotter.png").string());
  EXPECT_EQ(image.pixel(10, 10), clGray);   // grid line at 100 / 10
  EXPECT_EQ(image.pixel(10, 11), clBlack);  // background
  EXPECT_EQ(image.pixel(10, 50), clBlue);   // 5 of 0-10, bottom up
  EXPECT_EQ(image.pixel(100, 0), clBlue);   // clamped to high
  EXPECT_EQ(image.pixel(10, 85), clBlack);  // the unticked series is not drawn
  // Month lines of a leap year, dotted.
  for (int x : {32, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336}) {
    // A grid line every ten rows would alone give about ten grey pixels in a column, so more than
    // 20 shows a month line, and fewer than 100 shows its gaps.
    int grey = 0;
    for (int y = 0; y < 100; ++y) grey += image.pixel(x, y) == clGray;
    EXPECT_GT(grey, 20) << x;
    EXPECT_LT(grey, 100) << x;
  }
  // The day line: yellow OR the inverse of what lies below it.
  EXPECT_EQ(image.pixel(60, 35), clWhite);    // over black
  // Grey 0x808080 inverts to 0x7F7F7F, and OR with yellow 0x00FFFF gives 0x7FFFFF. Blue 0xFF0000
  // inverts to yellow itself, so the next check finds plain yellow.
  EXPECT_EQ(image.pixel(60, 30), 0x7FFFFFu);  // over a grid line
  EXPECT_EQ(image.pixel(60, 50), clYellow);   // over the blue series
  EXPECT_EQ(image.pixel(59, 35), clBlack);
}

TEST(TAutoTimeSeriesPlotter, ARangePlotFillsTheDailyBandAndWithoutDateYearOneIsDrawn) {
  shots();
  bool shown = true;
  // bind_to is not called, so the plotter's date stays null.
  TAutoTimeSeriesPlotter plotter;
  auto band = std::make_unique<TAutoTimeSeriesPlotter::Range_plot>("t", 3, 366, -10.0f, 40.0f, false, clRed, &shown);
  band->values.assign(366, 0.0f);
  band->values2.assign(366, 20.0f);
  plotter.add_time_series_plot(std::move(band));
  const Bitmap image = plotter.paint_bitmap(clSilver, 366, 100);
  EXPECT_EQ(image.pixel(5, 70), clRed);  // between 0 (row 80) and 20 (row 40)
  EXPECT_EQ(image.pixel(5, 35), clBlack);
  // The values hold 366 entries, but the number of days ends the band: column 364 is the last, and
  // column 365 shows the background.
  EXPECT_EQ(image.pixel(364, 75), clRed);  // 365 columns
  EXPECT_EQ(image.pixel(365, 75), clBlack);
  int grey = 0;
  for (int y = 0; y < 100; ++y) grey += image.pixel(32, y) == clGray;
  EXPECT_GT(grey, 20);  // year 1: January ends at column 32
}

TEST(TAutoProfilePlotter, PaintsLayersByTheRampAndMissingDaysGrey) {
  const fs::path folder = shots();
  Plexadane::Date date(2003, 200);
  TAutoProfilePlotter plotter;
  const float thicknesses[] = {0.0f, 0.5f, 0.5f};
  // Three thicknesses are given where a count of 3 would take four, so the layering holds these
  // three. They add up to 1 m over 100 rows: layer 1 fills the upper half, layer 2 the lower.
  plotter.bind_to("Soil water content", &date, 0.0f, 1.0f, 50, clRed, clYellow, clBlue, true, 3, thicknesses, nullptr);
  std::vector<float> top(365, 0.61f), bottom(365, 0.0f);
  std::vector<std::uint8_t> measured(365, 0), gap(365, 0);
  gap[3] = ORVEX::quality_missing;
  plotter.set_layer(1, top, gap);
  plotter.set_layer(2, bottom, measured);
  bool shown = true;
  // Its own high of 2 would put 0.25 near row 12; the check at row 25 shows that the profile's
  // depth is used instead.
  auto depth = std::make_unique<TAutoTimeSeriesPlotter::Plot>("root", 4, 366, 0.0f, 2.0f, true, true, clWhite, &shown);
  depth->values.assign(366, 0.25f);
  plotter.add_time_series_plot(std::move(depth));
  const Bitmap image = plotter.paint_bitmap(clSilver, 365, 100);
  image.save_png((folder / "profile_plotter.png").string());
  EXPECT_EQ(image.pixel(10, 10), plotter.get_ramp()->colours[29]);
  EXPECT_EQ(image.pixel(3, 10), clGray);
  EXPECT_EQ(image.pixel(10, 75), clRed);
  EXPECT_EQ(image.pixel(10, 50), clBlack);  // the layer boundary
  // The overlay is scaled to the profile's depth (1 m): 0.25 m at row 25.
  EXPECT_EQ(image.pixel(10, 25), clWhite);
}

TEST(TAutoProfilePlotter, HoldsAtMostAHundredLayersAndAnEmptyRampDrawsNothing) {
  shots();
  TAutoProfilePlotter plotter;
  const std::vector<float> thicknesses(150, 0.1f);
  // A count of 255 is cut to 100 layers, and the layering to 101 of the 150 thicknesses. The ramp
  // has 0 entries, so it has no colour for a value.
  plotter.bind_to("x", nullptr, 0.0f, 1.0f, 0, clRed, clYellow, clBlue, true, 255, thicknesses, nullptr);
  EXPECT_EQ(plotter.get_layers(), 100);
  EXPECT_EQ(plotter.get_layering().size(), 101u);
  plotter.set_layer(150, std::vector<float>(365, 1.0f), std::vector<std::uint8_t>(365, 0));
  // 99 is the highest layer number held; the call before it, with 150, must leave no trace.
  plotter.set_layer(99, std::vector<float>(365, 1.0f), std::vector<std::uint8_t>(365, 0));
  EXPECT_EQ(plotter.get_layers(), 100);
  const Bitmap image = plotter.paint_bitmap(clSilver, 365, 100);
  for (int x : {0, 100, 300})
    for (int y : {0, 50, 99}) EXPECT_EQ(image.pixel(x, y), clSilver);
}

}  // namespace
}  // namespace Skellimar
