/*
 * Draws series on a Qt chart and keeps a plain record beside each one, so that questions about
 * points are answered from the values given and not from what is drawn. add_series returns an
 * index, which the other series methods take. Axes are looked up by the side they stand on; a side
 * without one gets a new value axis, while the month and label axes replace the bottom one and
 * have the series attached again. Helpers reapply the text colour to new axes and widen the view
 * to fit the legend.
 */
#include "platform/forms/chart.h"

#include <algorithm>

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include "platform/forms/text.h"

namespace platform::forms {

// The chart owns the shown series once it is added, and the upper and lower lines of an area or
// bar series are children of it, so deleting a record frees no Qt object. The points are kept as
// given, since a bar's upper line has four for each.
struct Chart::Series {
  Kind kind;
  Axis axis;
  QXYSeries *upper = nullptr;    // the drawn series (or an area's upper line)
  QLineSeries *lower = nullptr;  // an area's lower line
  QAbstractSeries *shown = nullptr;
  std::vector<QPointF> points;
};

Chart::Chart() : Control(new QChartView), view_(static_cast<QChartView *>(widget())) {
  QChart *chart = view_->chart();
  chart->setMargins(QMargins(0, 0, 0, 0));
  chart->legend()->setAlignment(Qt::AlignTop);
  chart->addAxis(new QValueAxis, Qt::AlignBottom);
  chart->addAxis(new QValueAxis, Qt::AlignLeft);
  view_->setRenderHint(QPainter::Antialiasing);
}

Chart::~Chart() {
  for (Series *s : series_) delete s;
}

namespace {
// Creates the axis when the side has none, so even a question about the right side adds one. The
// bottom and left axes exist from the constructor on.
QAbstractAxis *axis_at(QChart *chart, Qt::Alignment alignment) {
  const auto axes = chart->axes(alignment == Qt::AlignBottom ? Qt::Horizontal : Qt::Vertical);
  for (QAbstractAxis *axis : axes)
    if (axis->alignment() == alignment) return axis;
  auto *axis = new QValueAxis;
  chart->addAxis(axis, alignment);
  return axis;
}
}  // namespace

int Chart::add_series(Kind kind, const std::string &title, Color color, Axis axis) {
  auto *s = new Series;
  s->kind = kind;
  s->axis = axis;
  QChart *chart = view_->chart();
  const QColor qt = to_qcolor(color);
  switch (kind) {
    case Kind::line: {
      auto *line = new QLineSeries;
      line->setPen(QPen(qt, 1));
      s->upper = line;
      s->shown = line;
      break;
    }
    case Kind::bar: {
      // Bars of the full step width without outline: an area over their tops.
      s->upper = new QLineSeries;
      auto *bars = new QAreaSeries(static_cast<QLineSeries *>(s->upper));
      s->upper->setParent(bars);
      bars->setBrush(qt);
      bars->setPen(Qt::NoPen);
      s->shown = bars;
      break;
    }
    case Kind::point: {
      auto *points = new QScatterSeries;
      points->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
      points->setMarkerSize(4);
      points->setColor(qt);
      points->setBorderColor(qt);
      s->upper = points;
      s->shown = points;
      break;
    }
    case Kind::area: {
      // Without a lower line the area reaches down to the axis bottom,
      // wherever the axis range puts it.
      s->upper = new QLineSeries;
      auto *area = new QAreaSeries(static_cast<QLineSeries *>(s->upper));
      // The area draws its lines but does not own them.
      s->upper->setParent(area);
      area->setBrush(qt);
      area->setPen(QPen(qt));
      s->shown = area;
      break;
    }
  }
  s->shown->setName(to_qstring(title));
  // The series must be in the chart before an axis can be attached, and keep_legend_whole needs
  // the legend marker that this call creates.
  chart->addSeries(s->shown);
  s->shown->attachAxis(axis_at(chart, Qt::AlignBottom));
  s->shown->attachAxis(axis_at(chart, axis == Axis::left ? Qt::AlignLeft : Qt::AlignRight));
  series_.push_back(s);
  color_axes();
  keep_legend_whole();
  return int(series_.size()) - 1;
}

// An index outside the series throws std::out_of_range, a negative one too, as it turns into a
// huge unsigned number. The bar for x 3 and y 5 runs (2.5, 0), (2.5, 5), (3.5, 5), (3.5, 0).
void Chart::add_xy(int series, double x, double y) {
  Series *s = series_.at(std::size_t(series));
  s->points.emplace_back(x, y);
  if (s->kind == Kind::bar) {
    // A bar is one step wide, centred on x, from 0 to y.
    *s->upper << QPointF(x - 0.5, 0) << QPointF(x - 0.5, y) << QPointF(x + 0.5, y) << QPointF(x + 0.5, 0);
  } else {
    s->upper->append(x, y);
    // Once an area has a lower line, a new point that outruns it brings a default bound along.
    // With one point on both lines, adding x 2 appends (2, axis minimum), which add_lower_xy(2, 5)
    // then replaces.
    if (s->lower && s->lower->count() < s->upper->count()) s->lower->append(x, axis_bottom(*s));
  }
}

double Chart::axis_bottom(const Series &s) const {
  const auto *axis =
      qobject_cast<QValueAxis *>(axis_at(view_->chart(), s.axis == Axis::left ? Qt::AlignLeft : Qt::AlignRight));
  return axis ? axis->min() : 0.0;
}

// Matches x exactly, searching from the newest point, so add_xy followed by add_lower_xy with the
// same x finds its default bound at once. With points at x 1 and 2 and an axis minimum of 0, a
// first call for (2, 5) builds (1, 0), (2, 0) and turns the last into (2, 5). Other kinds of
// series ignore the call.
void Chart::add_lower_xy(int series, double x, double y) {
  Series *s = series_.at(std::size_t(series));
  if (s->kind != Kind::area) return;
  if (!s->lower) {
    // The first given lower bound: the points so far keep the axis bottom.
    s->lower = new QLineSeries(s->shown);
    for (int k = 0; k < s->upper->count(); ++k) s->lower->append(s->upper->at(k).x(), axis_bottom(*s));
    static_cast<QAreaSeries *>(s->shown)->setLowerSeries(s->lower);
  }
  // Replaces the default bound at the same position, else appends.
  for (int k = s->lower->count() - 1; k >= 0; --k)
    if (s->lower->at(k).x() == x) {
      s->lower->replace(k, x, y);
      return;
    }
  s->lower->append(x, y);
}

std::size_t Chart::point_count(int series) const { return series_.at(std::size_t(series))->points.size(); }
double Chart::point_x(int series, std::size_t index) const {
  return series_.at(std::size_t(series))->points.at(index).x();
}
double Chart::point_y(int series, std::size_t index) const {
  return series_.at(std::size_t(series))->points.at(index).y();
}
std::string Chart::series_title(int series) const {
  return from_qstring(series_.at(std::size_t(series))->shown->name());
}
Chart::Kind Chart::series_kind(int series) const { return series_.at(std::size_t(series))->kind; }
Chart::Axis Chart::series_axis(int series) const { return series_.at(std::size_t(series))->axis; }

// The series keeps its index, title and axes, and an area keeps its lower line, which add_xy fills
// again with default bounds.
void Chart::clear_series(int series) {
  Series *s = series_.at(std::size_t(series));
  s->points.clear();
  s->upper->clear();
  if (s->lower) s->lower->clear();
}

void Chart::clear_all() {
  for (int k = 0; k < series_count(); ++k) clear_series(k);
}

// removeAllSeries also deletes the Qt series, so the records pointing to them go too. Numbering
// starts again at 0, and the axes stay.
void Chart::remove_all_series() {
  view_->chart()->removeAllSeries();
  for (Series *s : series_) delete s;
  series_.clear();
}

void Chart::set_series_in_legend(int series, bool shown) {
  for (QLegendMarker *marker : view_->chart()->legend()->markers(series_.at(std::size_t(series))->shown))
    marker->setVisible(shown);
  keep_legend_whole();
}
void Chart::set_series_visible(int series, bool visible) {
  series_.at(std::size_t(series))->shown->setVisible(visible);
}

void Chart::set_axis(Axis axis, double minimum, double maximum, const std::string &title, bool grid) {
  QAbstractAxis *a = axis_at(view_->chart(), axis == Axis::left ? Qt::AlignLeft : Qt::AlignRight);
  a->setRange(minimum, maximum);
  a->setTitleText(to_qstring(title));
  a->setGridLineVisible(grid);
  color_axes();
}

void Chart::set_bottom_axis(double minimum, double maximum, const std::string &title) {
  QAbstractAxis *a = axis_at(view_->chart(), Qt::AlignBottom);
  a->setRange(minimum, maximum);
  a->setTitleText(to_qstring(title));
}

void Chart::set_bottom_axis_months() {
  QChart *chart = view_->chart();
  QAbstractAxis *old = axis_at(chart, Qt::AlignBottom);
  auto *months = new QCategoryAxis;
  static constexpr const char *names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int end = 0;
  // Each month ends at a running day count: 31 for Jan, 60 for Feb, 91 for Mar, up to 366 for Dec.
  for (int m = 0; m < 12; ++m) months->append(names[m], end += days[m]);
  months->setRange(1, 366);
  months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
  // removeAxis hands the old axis back to the caller, who must delete it. The series lose it as
  // well, so each is attached to the new one.
  chart->removeAxis(old);
  delete old;
  chart->addAxis(months, Qt::AlignBottom);
  for (Series *s : series_) s->shown->attachAxis(months);
  color_axes();
}

namespace {
// Category labels must differ: a repeated text gets zero-width spaces.
const QString zero_width_space(QChar(0x200B));
}  // namespace

void Chart::set_bottom_axis_labels(double minimum, double maximum, const std::vector<Axis_label> &labels) {
  QChart *chart = view_->chart();
  QAbstractAxis *old = axis_at(chart, Qt::AlignBottom);
  auto *axis = new QCategoryAxis;
  std::vector<QString> used;
  // A category ends at its label's value, after the start: a label on the
  // minimum itself needs a start just below it.
  const double start = minimum - 1e-6 * std::max(1.0, maximum - minimum);
  // The start also bounds the first label: for 0 to 10 it is -0.00001, so a label at 0 still comes
  // after it. The floor of 1.0 keeps the gap above zero when the range is tiny or empty.
  double previous = start;
  for (const Axis_label &label : labels) {
    // Labels off the range or not past the last one taken are dropped: on 0 to 10, the values 0,
    // 5, 5, 12 leave 0 and 5.
    if (label.value < minimum || label.value > maximum || label.value <= previous) continue;
    // A second "Mon" gets one zero-width space and a third gets two; bottom_axis_labels strips
    // them again.
    QString text = to_qstring(label.text);
    while (std::find(used.begin(), used.end(), text) != used.end()) text += zero_width_space;
    used.push_back(text);
    axis->append(text, label.value);
    previous = label.value;
  }
  axis->setStartValue(start);
  axis->setRange(minimum, maximum);
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  chart->removeAxis(old);
  delete old;
  chart->addAxis(axis, Qt::AlignBottom);
  for (Series *s : series_) s->shown->attachAxis(axis);
  color_axes();
}

double Chart::bottom_axis_minimum() const {
  const auto *axis = qobject_cast<QValueAxis *>(axis_at(view_->chart(), Qt::AlignBottom));
  return axis ? axis->min() : 0;
}

double Chart::bottom_axis_maximum() const {
  const auto *axis = qobject_cast<QValueAxis *>(axis_at(view_->chart(), Qt::AlignBottom));
  return axis ? axis->max() : 0;
}

std::vector<std::string> Chart::bottom_axis_labels() const {
  std::vector<std::string> texts;
  if (auto *axis = qobject_cast<QCategoryAxis *>(axis_at(view_->chart(), Qt::AlignBottom)))
    for (QString text : axis->categoriesLabels()) texts.push_back(from_qstring(text.remove(zero_width_space)));
  return texts;
}

void Chart::set_title(const std::string &title) { view_->chart()->setTitle(to_qstring(title)); }
void Chart::set_legend_visible(bool visible) { view_->chart()->legend()->setVisible(visible); }

// An empty family or a height of 0 leaves that part of the font as it is. The width is worked out
// last because it depends on the new font.
void Chart::set_legend_font(const std::string &family, int height, Color color) {
  QLegend *legend = view_->chart()->legend();
  QFont font = legend->font();
  if (!family.empty()) font.setFamily(to_qstring(family));
  if (height < 0) font.setPixelSize(-height);
  if (height > 0) font.setPointSize(height);
  legend->setFont(font);
  legend->setLabelColor(to_qcolor(color));
  legend->setBackgroundVisible(true);
  legend->setBrush(QBrush(Qt::white));
  keep_legend_whole();
}

// Measures the legend font of the moment, so the font is to be set first. At a font height of 14,
// two rows give 2 * 18 + 8 = 44 pixels.
void Chart::set_legend_max_rows(int rows) {
  QLegend *legend = view_->chart()->legend();
  const QFontMetrics metrics(legend->font());
  legend->setMaximumHeight(rows * (metrics.height() + 4) + 8);
}
// Navy has a lightness of 64 and gets light grey text; silver has 192 and gets black.
void Chart::set_background(Color color) {
  view_->chart()->setBackgroundBrush(to_qcolor(color));
  // Axis labels and titles in a colour that reads on the background.
  text_color_ = to_qcolor(color).lightness() < 128 ? rgb(0xE0, 0xE0, 0xE0) : rgb(0, 0, 0);
  color_axes();
}

Color Chart::axis_text_color(Axis axis) const {
  return from_qcolor(axis_at(view_->chart(), axis == Axis::left ? Qt::AlignLeft : Qt::AlignRight)->labelsColor());
}

// Does nothing until set_background has chosen a text colour. It must run again after an axis is
// added, as new axes start with Qt's colours.
void Chart::color_axes() {
  if (text_color_ == clNone) return;
  const QColor text = to_qcolor(text_color_);
  for (QAbstractAxis *axis : view_->chart()->axes()) {
    axis->setLabelsColor(text);
    axis->setTitleBrush(text);
  }
}

void Chart::keep_legend_whole() {
  // The legend is one row whose labels Qt cuts short where the chart is
  // narrower than they are: the chart is made at least as wide as its
  // entries (each a marker, the title and a gap).
  QLegend *legend = view_->chart()->legend();
  // With a font height of 14, one visible entry whose title is 50 wide needs 28 + 50 + 28 + 8 =
  // 114 pixels. Hidden markers take no room.
  const QFontMetrics metrics(legend->font());
  int wanted = 2 * metrics.height();
  for (const Series *s : series_)
    for (QLegendMarker *marker : legend->markers(s->shown))
      if (marker->isVisible()) wanted += metrics.horizontalAdvance(marker->label()) + 2 * metrics.height() + 8;
  view_->setMinimumWidth(wanted);
}

Color Chart::color_at(double x, double y, Axis axis) {
  QChart *chart = view_->chart();
  view_->grab();  // lays the chart out at the view's size
  if (chart->layout()) chart->layout()->activate();
  const QRectF plot = chart->plotArea();
  // The month axis is a value axis too.
  const auto *bottom = qobject_cast<QValueAxis *>(axis_at(chart, Qt::AlignBottom));
  const auto *vertical =
      qobject_cast<QValueAxis *>(axis_at(chart, axis == Axis::left ? Qt::AlignLeft : Qt::AlignRight));
  // An empty range would divide by zero below.
  if (!bottom || !vertical || bottom->max() <= bottom->min() || vertical->max() <= vertical->min()) return clNone;
  const double x_min = bottom->min(), x_max = bottom->max();
  // Scales linearly, with y turned over because scene coordinates grow downwards. On a plot 200
  // wide that starts at 50, x 5 of 0 to 10 lands at 150.
  const QPointF in_chart(plot.left() + (x - x_min) / (x_max - x_min) * plot.width(),
                         plot.bottom() - (y - vertical->min()) / (vertical->max() - vertical->min()) * plot.height());
  const QPoint in_view = view_->mapFromScene(chart->mapToScene(in_chart));
  const QImage image = view_->grab().toImage();
  // The grabbed image counts device pixels: at a ratio of 2, view position 75 is pixel 150.
  const qreal ratio = image.devicePixelRatio();
  const QPoint pixel(int(in_view.x() * ratio), int(in_view.y() * ratio));
  if (!image.valid(pixel)) return clNone;
  return from_qcolor(image.pixelColor(pixel));
}

}  // namespace platform::forms
