#pragma once
// A chart of x-y series over Qt Charts: line, area (a band between a series
// and a lower one), bar (impulses at x, so daily bars share the value axis of
// line series) and point series, on a left or right value axis.

#include <string>
#include <vector>

#include "platform/forms/control.h"

class QChartView;

namespace platform::forms {

class Chart : public Control {
public:
  enum class Kind { line, area, bar, point };
  enum class Axis { left, right };
  Chart();
  ~Chart() override;

  // A new series; its index.
  int add_series(Kind kind, const std::string &title, Color color, Axis axis = Axis::left);
  int series_count() const { return int(series_.size()); }
  void add_xy(int series, double x, double y);
  // An area's lower bound, point by point; without one the area reaches
  // down to the bottom of its value axis.
  void add_lower_xy(int series, double x, double y);
  std::size_t point_count(int series) const;
  // What a series holds and how it is drawn.
  double point_x(int series, std::size_t index) const;
  double point_y(int series, std::size_t index) const;
  std::string series_title(int series) const;
  Kind series_kind(int series) const;
  Axis series_axis(int series) const;
  void clear_series(int series);
  void clear_all();
  void remove_all_series();
  void set_series_in_legend(int series, bool shown);
  void set_series_visible(int series, bool visible);
  void set_axis(Axis axis, double minimum, double maximum, const std::string &title, bool grid = true);
  void set_bottom_axis(double minimum, double maximum, const std::string &title);
  // Month labels "Jan" ... "Dec" over day numbers 1 to 366.
  void set_bottom_axis_months();
  // A bottom axis from minimum to maximum labelled at the given values, in
  // increasing order (a date axis whose caller names its days); the same
  // text may come more than once.
  struct Axis_label {
    double value;
    std::string text;
  };
  void set_bottom_axis_labels(double minimum, double maximum, const std::vector<Axis_label> &labels);
  // The bottom axis as set: its range and its labels' texts.
  double bottom_axis_minimum() const;
  double bottom_axis_maximum() const;
  std::vector<std::string> bottom_axis_labels() const;
  void set_title(const std::string &title);
  void set_legend_visible(bool visible);
  // The legend's font (family, VCL height: negative pixels, positive points)
  // and text colour, on a white legend box.
  void set_legend_font(const std::string &family, int height, Color color);
  // The legend takes at most this many rows of entries.
  void set_legend_max_rows(int rows);
  // The background; axis labels and titles take a colour that reads on it.
  void set_background(Color color);
  Color axis_text_color(Axis axis) const;
  // The colour drawn at a point of the plot (x on the bottom axis, y on the
  // value axis) as the chart shows at its present size: what a person sees
  // there, for tests (clNone outside the plot).
  Color color_at(double x, double y, Axis axis = Axis::left);

private:
  struct Series;
  double axis_bottom(const Series &s) const;
  void color_axes();
  void keep_legend_whole();
  Color text_color_ = clNone;  // of axis labels and titles; none: Qt's own
  QChartView *view_;
  std::vector<Series *> series_;
};

}  // namespace platform::forms
