/*
 * Translates key codes both ways through one table, with digits and letters passed through because
 * Qt and VCL both use their ASCII codes. An unmapped code gives 0 or an empty key sequence.
 */
#include "platform/forms/keys.h"

#include <utility>

namespace platform::forms {
namespace {

// Order matters for the way back: Return and Enter share 13, and the first entry found, Return, is
// the one used.
constexpr std::pair<int, int> named_keys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},   {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},  {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},  {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},  {Qt::Key_Home, 36},   {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}, {Qt::Key_F1, 112},
    {Qt::Key_F2, 113},      {Qt::Key_F3, 114},  {Qt::Key_F4, 115},    {Qt::Key_F5, 116},    {Qt::Key_F6, 117},
    {Qt::Key_F7, 118},      {Qt::Key_F8, 119},  {Qt::Key_F9, 120},    {Qt::Key_F10, 121},   {Qt::Key_F11, 122},
    {Qt::Key_F12, 123}};

}  // namespace

int vcl_key_code(int qt_key) {
  if ((qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) || (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)) return qt_key;
  for (const auto &[qt, vcl] : named_keys)
    if (qt == qt_key) return vcl;
  return 0;
}

QKeySequence key_sequence_of_shortcut(int shortcut) {
  // The low byte is the key and the bits above it the modifiers: 16472 is 0x4058, so 0x58 is X and
  // 0x4000 is Ctrl.
  const int code = shortcut & 0xFF;
  int key = 0;
  if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) key = code;
  for (const auto &[qt, vcl] : named_keys)
    if (vcl == code && key == 0) key = qt;
  // Without a known key the modifiers alone make no shortcut.
  if (key == 0) return {};
  int modifiers = 0;
  if (shortcut & 0x2000) modifiers |= Qt::SHIFT;
  if (shortcut & 0x4000) modifiers |= Qt::CTRL;
  if (shortcut & 0x8000) modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}

}  // namespace platform::forms
