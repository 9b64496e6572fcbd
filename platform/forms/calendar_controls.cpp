/*
 * Wraps two Qt date widgets as form controls that report through an on_change event. The month
 * grid passes on each selection change, whether code or the user made it, while the picker holds
 * back those made by set_value, using a flag its signal handler checks. The picker turns a day
 * count into a UTC date and time and back.
 */
#include "platform/forms/calendar_controls.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <cmath>

namespace platform::forms {

namespace {
const QDate day_zero(1899, 12, 30);
}

Month_calendar::Month_calendar(int first_day_of_week)
    : Control(new QCalendarWidget), calendar_(static_cast<QCalendarWidget *>(widget())) {
  calendar_->setFirstDayOfWeek(Qt::DayOfWeek(std::clamp(first_day_of_week, 1, 7)));
  calendar_->setGridVisible(true);
  // A plain month grid: the form around it chooses the month and year.
  calendar_->setNavigationBarVisible(false);
  calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  QObject::connect(calendar_, &QCalendarWidget::selectionChanged, [this] { raise(on_change); });
}

void Month_calendar::set_date(int year, int month, int day) {
  const QDate date(year, month, day);
  if (date.isValid()) calendar_->setSelectedDate(date);
}
int Month_calendar::year() const { return calendar_->selectedDate().year(); }
int Month_calendar::month() const { return calendar_->selectedDate().month(); }
int Month_calendar::day() const { return calendar_->selectedDate().day(); }
// The selection moves before the click is emitted, so a handler of the click already reads the new
// day. A day the month lacks, such as 31 in April, does nothing.
void Month_calendar::click_day(int day) {
  const QDate date(year(), month(), day);
  if (!date.isValid()) return;
  calendar_->setSelectedDate(date);
  emit calendar_->clicked(date);
}

Date_time_picker::Date_time_picker(bool with_time)
    : Control(new QDateTimeEdit), edit_(static_cast<QDateTimeEdit *>(widget())) {
  edit_->setCalendarPopup(true);
  edit_->setDisplayFormat(with_time ? "yyyy-MM-dd hh:mm:ss" : "yyyy-MM-dd");
  edit_->setTimeSpec(Qt::UTC);
  QObject::connect(edit_, &QDateTimeEdit::dateTimeChanged, [this] {
    if (!setting_) raise(on_change);
  });
}

// Rounding down keeps the fraction from going negative before the zero date: -1.25 becomes day -2
// plus 0.75, which is 18:00 on 1899-12-28.
void Date_time_picker::set_value(double days) {
  const double whole = std::floor(days);
  const auto milliseconds = qint64(std::llround((days - whole) * 86400000.0));
  // Adding milliseconds to midnight lets a fraction that rounds up to 86400000 carry into the next
  // day.
  QDateTime value(day_zero.addDays(qint64(whole)), QTime(0, 0), Qt::UTC);
  setting_ = true;
  edit_->setDateTime(value.addMSecs(milliseconds));
  setting_ = false;
}

double Date_time_picker::value() const {
  const QDateTime value = edit_->dateTime();
  return double(day_zero.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

}  // namespace platform::forms
