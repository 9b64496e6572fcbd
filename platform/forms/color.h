#pragma once
// Colours as the forms give them: a VCL colour value, 0x00BBGGRR for a plain
// colour, 0x80000000 | index for a system colour (button face, info
// background ...), and two special values (none, default).

#include <cstdint>

class QColor;

namespace platform::forms {

using Color = std::uint32_t;

inline constexpr Color clBlack = 0x000000;
inline constexpr Color clMaroon = 0x000080;
inline constexpr Color clGreen = 0x008000;
inline constexpr Color clOlive = 0x008080;
inline constexpr Color clNavy = 0x800000;
inline constexpr Color clPurple = 0x800080;
inline constexpr Color clTeal = 0x808000;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clSilver = 0xC0C0C0;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clLime = 0x00FF00;
inline constexpr Color clYellow = 0x00FFFF;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clFuchsia = 0xFF00FF;
inline constexpr Color clAqua = 0xFFFF00;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clMoneyGreen = 0xC0DCC0;
inline constexpr Color clSkyBlue = 0xF0CAA6;
inline constexpr Color clCream = 0xF0FBFF;
inline constexpr Color clMedGray = 0xA4A0A0;
// System colours: the palette of the running desktop.
inline constexpr Color clWindow = 0x80000005;
inline constexpr Color clWindowText = 0x80000008;
inline constexpr Color clBtnFace = 0x8000000F;
inline constexpr Color clBtnShadow = 0x80000010;
inline constexpr Color clGrayText = 0x80000011;
inline constexpr Color clBtnText = 0x80000012;
inline constexpr Color clHighlight = 0x8000000D;
inline constexpr Color clInfoText = 0x80000017;
inline constexpr Color clInfoBk = 0x80000018;
inline constexpr Color clNone = 0x1FFFFFFF;
inline constexpr Color clDefault = 0x20000000;

// A colour from its red, green and blue parts.
constexpr Color rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return Color(red) | Color(green) << 8 | Color(blue) << 16;
}
constexpr std::uint8_t red_of(Color c) { return c & 0xFF; }
constexpr std::uint8_t green_of(Color c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t blue_of(Color c) { return (c >> 16) & 0xFF; }
constexpr bool is_system_color(Color c) { return (c & 0xFF000000) == 0x80000000; }

// The Qt colour of a value: plain colours by their bytes, system colours from
// the application's palette (the window colour for an unknown index), none
// and default as an invalid QColor.
QColor to_qcolor(Color color);
// The plain colour value of a Qt colour (its alpha is dropped).
Color from_qcolor(const QColor &color);

}  // namespace platform::forms
