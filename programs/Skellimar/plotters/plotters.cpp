/*
 * Paints a year of daily values, one column a day: series as lines, dots or bands, and soil
 * profiles as columns of coloured layers. The constructor hooks Paint to the control's paint
 * event; binding and setting store data, and painting reads it. A time-series plotter draws
 * background, plots and calendar in that order, while a profile plotter draws its layers first and
 * then hands over to it for the overlays. The date and the shown flags are kept as pointers and
 * read at each paint, so they must outlive the plotter's use.
 */
#include "programs/Skellimar/plotters/plotters.h"

#include <algorithm>
#include <cmath>

#include "orvex/chronometry/calendar.h"
#include "orvex/quality/quality.h"

namespace Skellimar {

namespace {
constexpr forms::Color grid_grey = 0x808080;
constexpr forms::Color day_line_yellow = 0x00FFFF;
}  // namespace

TAutoGraphPlotter::TAutoGraphPlotter() {
  set_fixed_width(365);
  set_fixed_height(100);
  on_paint.before = [this](forms::Canvas &canvas, int width, int height) { Paint(canvas, width, height); };
}

void TAutoGraphPlotter::bind_to(const ORVEX::Date_abstract *date_, const char *file_name_) {
  date = date_;
  if (file_name_) file_name = file_name_;
}

void TAutoGraphPlotter::Paint(forms::Canvas &canvas, int width, int height) {
  canvas.fill_rect(0, 0, width, height, forms::clBlack);
  canvas.set_pen(grid_grey);
  for (int i = 1; i <= 9; ++i) {
    canvas.move_to(0, i * height / 10);
    canvas.line_to(width, i * height / 10);
  }
}

void TAutoGraphPlotter::PaintCalendar(forms::Canvas &canvas, int, int height) {
  const std::int16_t year = date ? date->get_year() : 1;
  // Day d stands in column d, so the count starts at 1: after January x is 1 + 31 = 32, the column
  // of 1 February.
  int x = 1;
  canvas.set_pen_mode(forms::Pen_mode::copy);
  canvas.set_pen(grid_grey, 1, true);
  for (std::uint8_t month = 1; month <= 12; ++month) {
    x += ORVEX::date_days_in_month(year, month);
    canvas.move_to(x, 0);
    canvas.line_to(x, height);
  }
  const int day = date ? date->get_DOY() : 0;
  if (day >= 1) {
    canvas.set_pen(day_line_yellow);
    // Merges the pen with the inverse of the screen, which keeps the line visible over the plots:
    // white over black, yellow over white. Copy mode is restored afterwards for what is drawn
    // next.
    canvas.set_pen_mode(forms::Pen_mode::merge_pen_not);
    canvas.move_to(day, 0);
    canvas.line_to(day, height);
    canvas.set_pen_mode(forms::Pen_mode::copy);
  }
  canvas.set_pen(forms::clBlack);
}

TAutoTimeSeriesPlotter::Plot::Plot(std::string label_, std::uint32_t variable_code_, std::int16_t capacity_, float low_,
                                   float high_, bool connected_, bool top_down_, forms::Color colour_,
                                   const bool *shown_)
    : label(std::move(label_)),
      variable_code(variable_code_),
      capacity(capacity_),
      low(low_),
      high(high_),
      connected(connected_),
      top_down(top_down_),
      colour(colour_),
      shown(shown_) {}

int TAutoTimeSeriesPlotter::Plot::row_of(float value, int height) const {
  // Taking min and max allows low to lie above high. With limits -20 and 40 and a height of 100, a
  // value of 25 gives f = 75: row 75 if top_down, otherwise row 25. Callers rule out equal limits,
  // which would divide by zero.
  const float v = std::clamp(value, std::min(low, high), std::max(low, high));
  const float f = float(height) * (v - low) / (high - low);
  return top_down ? int(f) : int(float(height) - f);
}

void TAutoTimeSeriesPlotter::Plot::draw(forms::Canvas &canvas, int height, int days) const {
  if (!*shown || high - low == 0.0f) return;
  const int columns = std::clamp(days, 0, int(capacity));
  const int zero_row = int(float(height) - (0.0f - low) * float(height) / (high - low));
  std::vector<std::pair<int, int>> points;
  points.reserve(std::size_t(columns) + 1);
  for (int x = 0; x < columns; ++x) {
    canvas.set_pixel(x, zero_row, forms::clWhite);
    const float v = std::size_t(x) < values.size() ? values[std::size_t(x)] : 0.0f;
    points.emplace_back(x, row_of(v, height));
    if (!connected) canvas.set_pixel(x, points.back().second, colour);
  }
  if (!connected || points.empty()) return;
  points.push_back(points.back());
  canvas.set_pen(colour);
  canvas.polyline(points);
}

TAutoTimeSeriesPlotter::Range_plot::Range_plot(std::string label_, std::uint32_t variable_code_, std::int16_t capacity_,
                                               float low_, float high_, bool top_down_, forms::Color colour_,
                                               const bool *shown_)
    : Plot(std::move(label_), variable_code_, capacity_, low_, high_, true, top_down_, colour_, shown_) {
  range = 1;
}

void TAutoTimeSeriesPlotter::Range_plot::draw(forms::Canvas &canvas, int height, int days) const {
  if (!*shown || high - low == 0.0f) return;
  canvas.set_pen(colour);
  const int columns = std::clamp(days, 0, int(capacity));
  for (int x = 0; x < columns; ++x) {
    const auto at = std::size_t(x);
    canvas.move_to(x, row_of(at < values.size() ? values[at] : 0.0f, height));
    canvas.line_to(x, row_of(at < values2.size() ? values2[at] : 0.0f, height));
  }
}

TAutoTimeSeriesPlotter::TAutoTimeSeriesPlotter() = default;

void TAutoTimeSeriesPlotter::add_time_series_plot(std::unique_ptr<Plot> plot) {
  if (plot) plots.push_back(std::move(plot));
}

// A code that no plot has changes no values but still asks for a repaint. Of a band this sets only
// values; values2 is left alone.
void TAutoTimeSeriesPlotter::set(std::uint32_t variable_code, const std::vector<float> &values) {
  for (auto &plot : plots)
    if (plot->variable_code == variable_code) plot->values = values;
  invalidate();
}

void TAutoTimeSeriesPlotter::Paint(forms::Canvas &canvas, int width, int height) {
  // A profile plotter arrives here with its layers already painted; filling the background then
  // would wipe them out.
  if (blackout_background()) TAutoGraphPlotter::Paint(canvas, width, height);
  const int days = date ? date->days_in_year() : 365;
  for (const auto &plot : plots) plot->draw(canvas, height, days);
  PaintCalendar(canvas, width, height);
}

void TAutoProfilePlotter::bind_to(const char *caption_, const ORVEX::Date_abstract *date_, float low_, float high_,
                                  std::uint16_t steps, forms::Color low_colour, forms::Color middle_colour,
                                  forms::Color high_colour, bool top_down_, std::uint8_t layer_count,
                                  std::span<const float> thicknesses, const char *file_name_) {
  TAutoGraphPlotter::bind_to(date_, file_name_);
  caption = caption_ ? caption_ : "";
  top_down = top_down_;
  low = low_;
  high = high_;
  ramp = std::make_unique<ORVEX::Scaled_color_ramp>(low, high, steps, low_colour, middle_colour, high_colour);
  set_layering(layer_count, thicknesses);
}

void TAutoProfilePlotter::set_layering(std::uint8_t count, std::span<const float> thicknesses) {
  layers = std::uint8_t(std::min<int>(count, max_layers));
  // One entry more than the layers, as entry 0 comes before layer 1: 5 layers and 150 thicknesses
  // keep 6. A shorter vector is taken whole, and Paint reads the absent thicknesses as 0.
  const std::size_t taken = std::min(thicknesses.size(), std::size_t(layers) + 1);
  layering.assign(thicknesses.begin(), thicknesses.begin() + std::ptrdiff_t(taken));
}

void TAutoProfilePlotter::set_layer(std::uint8_t layer, const std::vector<float> &values,
                                    const std::vector<std::uint8_t> &qualities) {
  if (layer >= max_layers) return;
  layers = std::max(layers, layer);
  layer_values[layer] = values;
  layer_qualities[layer] = qualities;
}

void TAutoProfilePlotter::Paint(forms::Canvas &canvas, int width, int height) {
  // A ramp of no steps has no colours: nothing is drawn, as without a ramp.
  if (!ramp || ramp->count == 0) return;
  const int last = layers == 0 ? 0 : layers - 1;
  const auto thickness = [&](int r) { return std::size_t(r) < layering.size() ? layering[std::size_t(r)] : 0.0f; };
  float total = 0;
  for (int r = 0; r <= last; ++r) total += thickness(r);
  // A total of zero would divide by zero below; the layers are then left out and the overlays keep
  // the scale they had.
  if (total != 0.0f) {
    std::vector<int> bottoms(std::size_t(last) + 1, 0);
    float depth = 0;
    for (int r = 1; r <= last; ++r) {
      depth += thickness(r);
      // Rounded from the running depth, so errors do not add up: 0.1 m of 1.5 m at 100 rows ends
      // at row 6.
      bottoms[std::size_t(r)] = int(float(height) * depth / total);
    }
    // Layer 1 sets the number of days; where another layer is shorter, its days count as missing
    // and turn grey.
    const std::size_t columns = layer_values[1].size();
    for (std::size_t s = 0; s < columns; ++s) {
      canvas.move_to(int(s), 0);
      for (int r = 1; r <= last; ++r) {
        const auto &values = layer_values[r];
        const auto &qualities = layer_qualities[r];
        float value = s < values.size() ? values[s] : 0.0f;
        if (value > 0.6f) value += 1e-6f;
        const std::uint8_t quality = s < qualities.size() ? qualities[s] : ORVEX::quality_missing;
        canvas.set_pen(quality == ORVEX::quality_missing ? grid_grey : ramp->colour_of(value));
        // Starts where the layer above ended, so the layers must be drawn from the top down.
        canvas.line_to(int(s), bottoms[std::size_t(r)]);
      }
    }
    canvas.set_pen(forms::clBlack);
    for (int r = 1; r <= last; ++r) {
      canvas.move_to(1, bottoms[std::size_t(r)]);
      canvas.line_to(width, bottoms[std::size_t(r)]);
    }
    // Overlays such as root depth share the scale of the layers, so this has to precede the call
    // that draws them.
    for (auto &plot : plots) plot->high = total;
  }
  TAutoTimeSeriesPlotter::Paint(canvas, width, height);
}

}  // namespace Skellimar
