/*
 * Translates colour values between the forms and Qt, reading system colours from the application's
 * palette at each call, so a changed palette shows at the next conversion.
 */
#include "platform/forms/color.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace platform::forms {

QColor to_qcolor(Color color) {
  // These must be caught before the bytes are read: clNone would come out as white and clDefault
  // as black.
  if (color == clNone || color == clDefault) return {};
  if (is_system_color(color)) {
    const QPalette palette = QApplication::palette();
    switch (color & 0xFF) {
      case 0x05:
        return palette.color(QPalette::Base);
      case 0x08:
        return palette.color(QPalette::Text);
      case 0x0D:
        return palette.color(QPalette::Highlight);
      case 0x0F:
        return palette.color(QPalette::Button);
      case 0x10:
        return palette.color(QPalette::Dark);
      case 0x11:
        return palette.color(QPalette::Disabled, QPalette::Text);
      case 0x12:
        return palette.color(QPalette::ButtonText);
      case 0x17:
        return palette.color(QPalette::ToolTipText);
      case 0x18:
        return palette.color(QPalette::ToolTipBase);
      default:
        return palette.color(QPalette::Window);
    }
  }
  return QColor(red_of(color), green_of(color), blue_of(color));
}

// A system colour comes back as the plain colour it had, not as its index, and an invalid colour
// comes back as black.
Color from_qcolor(const QColor &color) {
  return rgb(std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()));
}

}  // namespace platform::forms
