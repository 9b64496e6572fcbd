#pragma once
// Plotter controls of one calendar year of daily values, one pixel column per
// day: the graph plotter (black background, grid and calendar lines), the
// time-series plotter (line and band plots) and the profile plotter (soil
// layers as a colour map under time-series overlays).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "orvex/chronometry/date_abstract.h"
#include "platform/forms/controls.h"
#include "programs/Skellimar/plotters/color_ramp.h"

namespace Skellimar {

namespace forms = platform::forms;

class TAutoGraphPlotter : public forms::Paint_box {
public:
  TAutoGraphPlotter();
  // The date whose year is drawn and whose day is marked (not owned; may be
  // null: 365 columns, the month lines of year 1, no day line). The file
  // name is kept, not drawn.
  void bind_to(const ORVEX::Date_abstract *date, const char *file_name);
  virtual void Paint(forms::Canvas &canvas, int width, int height);
  // Dotted grey month lines and the distinguished day's line.
  virtual void PaintCalendar(forms::Canvas &canvas, int width, int height);

protected:
  const ORVEX::Date_abstract *date = nullptr;
  std::string file_name;
};

class TAutoTimeSeriesPlotter : public TAutoGraphPlotter {
public:
  class Plot {
  public:
    // shown: the outside show flag (not owned, never null).
    Plot(std::string label, std::uint32_t variable_code, std::int16_t capacity, float low, float high, bool connected,
         bool top_down, forms::Color colour, const bool *shown);
    virtual ~Plot() = default;
    const std::string &key() const { return label; }
    virtual void draw(forms::Canvas &canvas, int height, int days) const;
    bool is_range() const { return range != 0; }
    // The value's row: clamped to [low, high], measured from the top edge
    // when top_down, else from the bottom edge.
    int row_of(float value, int height) const;

    std::string label;
    std::uint32_t variable_code;
    std::int16_t capacity;
    std::vector<float> values;  // index = pixel column
    float low, high;
    bool connected;
    bool top_down;
    forms::Color colour;
    const bool *shown;
    std::uint8_t range = 0;
  };

  // The daily band between two series (minimum and maximum).
  class Range_plot : public Plot {
  public:
    Range_plot(std::string label, std::uint32_t variable_code, std::int16_t capacity, float low, float high,
               bool top_down, forms::Color colour, const bool *shown);
    void draw(forms::Canvas &canvas, int height, int days) const override;
    std::vector<float> values2;
  };

  TAutoTimeSeriesPlotter();
  void add_time_series_plot(std::unique_ptr<Plot> plot);
  // Every plot of the code takes a copy of the values; then a repaint.
  void set(std::uint32_t variable_code, const std::vector<float> &values);
  virtual bool blackout_background() const { return true; }
  void Paint(forms::Canvas &canvas, int width, int height) override;
  const std::vector<std::unique_ptr<Plot>> &get_plots() const { return plots; }

protected:
  std::vector<std::unique_ptr<Plot>> plots;
};

class TAutoProfilePlotter : public TAutoTimeSeriesPlotter {
public:
  // Layer arrays held: layer numbers 0 to 99.
  static constexpr int max_layers = 100;

  void bind_to(const char *caption, const ORVEX::Date_abstract *date, float low, float high, std::uint16_t steps,
               forms::Color low_colour, forms::Color middle_colour, forms::Color high_colour, bool top_down,
               std::uint8_t layer_count, std::span<const float> thicknesses, const char *file_name);
  // layers := the count (at most 100); the layering: the first count + 1
  // thicknesses that are given.
  void set_layering(std::uint8_t count, std::span<const float> thicknesses);
  // A layer's values and qualities (one per pixel column); layer numbers of
  // 100 and above are ignored.
  void set_layer(std::uint8_t layer, const std::vector<float> &values, const std::vector<std::uint8_t> &qualities);
  bool blackout_background() const override { return false; }
  void Paint(forms::Canvas &canvas, int width, int height) override;

  std::uint8_t get_layers() const { return layers; }
  const std::vector<float> &get_layering() const { return layering; }
  const ORVEX::Scaled_color_ramp *get_ramp() const { return ramp.get(); }
  const std::string &get_caption() const { return caption; }

private:
  std::string caption;
  std::uint8_t layers = 0;
  std::vector<float> layer_values[max_layers];
  std::vector<std::uint8_t> layer_qualities[max_layers];
  float low = 0, high = 0;
  std::vector<float> layering;
  bool top_down = true;
  std::unique_ptr<ORVEX::Scaled_color_ramp> ramp;
};

}  // namespace Skellimar
