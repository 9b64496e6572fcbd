#pragma once
// Date controls: a month grid (one month's days, weeks starting on the day
// asked) and a date-time picker. Dates are year, month and day; the picker's
// value is a count of days since 1899-12-30 with the time as the fraction.

#include "platform/forms/control.h"

class QCalendarWidget;
class QDateTimeEdit;

namespace platform::forms {

class Month_calendar : public Control {
public:
  // first_day_of_week: 1 Monday ... 7 Sunday.
  explicit Month_calendar(int first_day_of_week = 7);
  // Raises on_change when the date changes (VCL's calendar does so for code
  // too); an invalid date changes nothing.
  void set_date(int year, int month, int day);
  int year() const;
  int month() const;
  int day() const;
  // As if the user clicked a day of the shown month.
  void click_day(int day);
  Event<> on_change;

private:
  QCalendarWidget *calendar_;
};

class Date_time_picker : public Control {
public:
  explicit Date_time_picker(bool with_time = false);
  // Days since 1899-12-30 with the time of day as fraction; changes raise
  // on_change only when the user makes them.
  void set_value(double days);
  double value() const;
  Event<> on_change;

private:
  QDateTimeEdit *edit_;
  bool setting_ = false;
};

}  // namespace platform::forms
