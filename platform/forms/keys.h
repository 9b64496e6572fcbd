#pragma once
// VCL virtual-key codes of Qt keys, and the VCL shortcut codes of actions.

#include <QKeySequence>

namespace platform::forms {

// The VCL key code of a Qt key (VK_RETURN 13, VK_DELETE 46, 'A' 65 ...), 0 for
// a key that has none.
int vcl_key_code(int qt_key);
// A VCL shortcut (key code | 0x2000 Shift | 0x4000 Ctrl | 0x8000 Alt) as a Qt
// key sequence: 16472 is Ctrl+X, 8237 Shift+Ins.
QKeySequence key_sequence_of_shortcut(int shortcut);

}  // namespace platform::forms
