#pragma once
// The path name of the weather-generator converter: a name composed,
// decomposed and qualified by text alone. Beside Directory_entry_name_concrete
// it splits by the last '/' even when a '\' follows it, gives a name that
// begins with a dot or follows another dot no extension, derives its parent
// with an undetermined type, keeps double quotes around a set text, and
// numbers the components in its own way (Logical_component).

#include <cstdint>
#include <string>

#include "orvex/OS/directory_entry_name.h"

namespace ORVEX::OS {

// The component bits of logical names.
namespace Logical_component {
constexpr std::uint8_t root = 0x01;
constexpr std::uint8_t ancestors = 0x02;
constexpr std::uint8_t parent = 0x04;
constexpr std::uint8_t name = 0x08;
constexpr std::uint8_t extension = 0x10;
constexpr std::uint8_t dot = 0x20;
constexpr std::uint8_t all = 0xFF;
// The same selection in the bits of the other names.
Components to_components(std::uint8_t logical_bits);
}  // namespace Logical_component

class Directory_entry_name_logical : public Directory_entry_name_concrete {
public:
  // The current working folder; its type is left to the engine.
  Directory_entry_name_logical();
  explicit Directory_entry_name_logical(const char *text, Entry_type type = entry_type_undetermined);
  explicit Directory_entry_name_logical(const wchar_t *text, Entry_type type = entry_type_undetermined);
  explicit Directory_entry_name_logical(const std::wstring &text, Entry_type type = entry_type_undetermined);
  explicit Directory_entry_name_logical(const std::string &text, Entry_type type = entry_type_undetermined);
  // The other name's components (logical bits) with its separator; its type
  // when name, extension and dot are taken, else a directory.
  Directory_entry_name_logical(const Directory_entry_name &other, std::uint8_t logical_bits);
  // The other name with another extension; the parent a copy of the other's.
  Directory_entry_name_logical(const Directory_entry_name &other, const std::wstring &extension, Entry_type type);
  // A name and extension in a special folder of the engine.
  Directory_entry_name_logical(std::uint16_t folder_code, const std::wstring &name, const std::wstring &extension,
                               Entry_type type);
  // A name (and extension) in a parent folder: the parent is copied and
  // the name qualified with it.
  Directory_entry_name_logical(const Directory_entry_name &parent, const char *name,
                               Entry_type type = entry_type_undetermined);
  Directory_entry_name_logical(const Directory_entry_name &parent, const char *name, const char *extension,
                               Entry_type type = entry_type_undetermined);
  Directory_entry_name_logical(const Directory_entry_name_logical &other);
  Directory_entry_name_logical &operator=(const Directory_entry_name_logical &other) = delete;
  ~Directory_entry_name_logical() override;

  Item *clone() const override;

  // Derived once from the text before the last separator, type undetermined.
  const Directory_entry_name *get_parent_directory_name() const override;
  // The text is taken unchanged (double quotes stay part of the name).
  Directory_entry_name &set_cstr(const char *text) override;
  Directory_entry_name &set_wstr(const wchar_t *text) override;

  // Puts the parent's full name and separator in front of the full name.
  void qualify_with_parent();
  // Qualified down to a root, or below a "./" or "../" folder.
  bool is_located() const;
  // The parent's path (ancestors and the parent's name, '/' separators)
  // begins with "./" or its second and third characters are "./".
  bool has_dot_parent() const;
  // The components of the logical bits.
  std::wstring get_logical_components(std::uint8_t logical_bits, wchar_t separator) const;

private:
  // Takes a copy of the parent with every component, as its parent.
  void adopt_parent(const Directory_entry_name &parent);
};

// The entry of that wide name in parent, of the given type.
Directory_entry_name_logical logical_entry_in(const Directory_entry_name &parent, const std::wstring &name,
                                              Entry_type type);

}  // namespace ORVEX::OS
