#pragma once
// Path names of files and folders: a full path text with its decomposition
// into root, folders, name and extension, composed back by component bits.

#include <cstdint>
#include <memory>
#include <string>

#include "orvex/OS/file_system_engine.h"
#include "orvex/container/item.h"

namespace ORVEX {
class Text_list;
}

namespace ORVEX::OS {

// Component bits of a composition.
using Components = std::uint8_t;
namespace Component {
constexpr Components name = 0x01;
constexpr Components extension = 0x02;  // written only together with dot
constexpr Components parent = 0x04;     // the parent's own name and extension
constexpr Components ancestors = 0x08;  // the folders above the parent
constexpr Components root = 0x10;       // "C:" or a lone separator
constexpr Components dot = 0x20;
constexpr Components all = 0xFF;
constexpr Components name_with_extension = 0x23;
constexpr Components path = 0x3F;
constexpr Components folders = 0x1C;  // root, ancestors and parent
}  // namespace Component

// Entry type codes (entry_type_undetermined, entry_type_directory,
// entry_type_file) come with the engine.
using Entry_type = std::int32_t;

// The interface through which names are held and passed.
class Directory_entry_name : public virtual ORVEX::Item {
public:
  ~Directory_entry_name() override = default;
  virtual std::wstring &append_full_name_to(std::wstring &buffer) const = 0;
  virtual std::wstring &append_path_with_slashes_to(std::wstring &buffer, bool leading_slash) const = 0;
  virtual const char *c_str() const = 0;
  virtual const wchar_t *w_str() const = 0;
  virtual bool has_root_parent() const = 0;
  virtual bool has_root_designation() const = 0;
  virtual bool is_within_named_directory() const = 0;
  virtual bool has_extension_narrow(const char *extension, bool unused = false) const = 0;
  virtual bool has_extension_wide(const wchar_t *extension, bool unused = false) const = 0;
  virtual bool has_extension_wstring(const std::wstring &extension, bool unused = false) const = 0;
  virtual bool has_extension_component(bool validate) const = 0;
  virtual bool has_name_component(bool validate) const = 0;
  virtual Entry_type get_type() const = 0;
  virtual bool is_directory() const = 0;
  virtual bool is_file() const = 0;
  virtual bool has_path_component_wstr(const wchar_t *text, Components components, bool substring) const = 0;
  virtual bool has_path_component_cstr(const char *text, Components components, bool substring) const = 0;
  virtual bool find_path_component_wstr(const wchar_t *text, std::wstring &buffer, Components components,
                                        bool substring) const = 0;
  virtual bool find_path_component_cstr(const char *text, std::wstring &buffer, Components components,
                                        bool substring) const = 0;
  virtual bool is_valid_name(const std::wstring &name) const = 0;
  virtual bool is_valid() const = 0;
  virtual std::wstring &append_root_to(std::wstring &buffer) const = 0;
  virtual std::wstring &append_separator_to(std::wstring &buffer) const = 0;
  virtual wchar_t get_separator() const = 0;
  virtual const wchar_t *append_components_to(std::wstring &buffer, Components components, wchar_t separator,
                                              bool trailing_separator) const = 0;
  virtual std::wstring get_components_wstring(Components components, wchar_t separator,
                                              bool trailing_separator) const = 0;
  virtual const char *append_components_to_string(std::string &buffer, Components components, wchar_t separator,
                                                  bool trailing_separator) const = 0;
  const char *append_to_string(std::string &buffer) const override = 0;
  const wchar_t *append_to_wstring(std::wstring &buffer) const override = 0;
  // A new string holding the composed components; the caller owns it.
  virtual std::unique_ptr<std::wstring> new_components_wstring(Components components, wchar_t separator) const = 0;
  // Appends this name's path relative to base (mode 0, 1 keeps a differing root, 2 prefixes ".\").
  virtual bool compose_relative_to(const Directory_entry_name &base, std::wstring &buffer, std::uint8_t mode) const = 0;
  // This name's entry moved into the other name's folder tree at the deepest
  // folder the two share; null when they share none. The caller owns it.
  virtual std::unique_ptr<Directory_entry_name> render_rebased_onto(const Directory_entry_name &other) const = 0;
  virtual ORVEX::Text_list &list_path_components(ORVEX::Text_list &list, Components components) const = 0;
  virtual const std::wstring &get_name() const = 0;
  virtual const std::wstring &get_extension() const = 0;
  virtual std::wstring &append_name_with_extension_to(std::wstring &buffer) const = 0;
  virtual std::wstring &append_name_to(std::wstring &buffer) const = 0;
  virtual std::wstring &get_name_with_extension(std::wstring &buffer) const = 0;
  virtual bool is_qualified(bool recursive) const = 0;
  virtual bool is_relative() const = 0;
  virtual bool is_absolute() const = 0;
  virtual bool has_relative_designator() const = 0;
  virtual bool is_designated() const = 0;
  virtual int compare_including(const Directory_entry_name &other, Components components) const = 0;
  virtual std::size_t get_full_name_length() const = 0;
  virtual const Directory_entry_name *get_parent_directory() const = 0;
  virtual const Directory_entry_name *get_parent_directory_name() const = 0;
  virtual Directory_entry_name &set(const Directory_entry_name &other) = 0;
  virtual Directory_entry_name &set_cstr(const char *text) = 0;
  virtual Directory_entry_name &set_wstr(const wchar_t *text) = 0;
  virtual Directory_entry_name &set_string(const std::string &text) = 0;
  virtual Directory_entry_name &set_wstring(const std::wstring &text) = 0;
  virtual Directory_entry_name &assign_string(const std::string &text) = 0;
  virtual bool is_empty() const = 0;
};

// The common implementation: holds the texts; the parent and the setters are
// left to the subclass. The full name is held as a member rather than as a
// string base, so that a name never converts silently to a plain string in
// overload resolution.
class Directory_entry_name_abstract : public virtual ORVEX::Item, public virtual Directory_entry_name {
public:
  Directory_entry_name_abstract();
  explicit Directory_entry_name_abstract(const char *text, Entry_type type = entry_type_undetermined);
  explicit Directory_entry_name_abstract(const wchar_t *text, Entry_type type = entry_type_undetermined);
  explicit Directory_entry_name_abstract(const std::string &text, Entry_type type = entry_type_undetermined);
  explicit Directory_entry_name_abstract(const std::wstring &text, Entry_type type = entry_type_undetermined);
  Directory_entry_name_abstract(const Directory_entry_name &other, Components copy,
                                Entry_type type = entry_type_undetermined);
  Directory_entry_name_abstract(const std::wstring &name, const std::wstring &extension, Entry_type type);
  Directory_entry_name_abstract(const char *name, const std::wstring &extension,
                                Entry_type type = entry_type_undetermined);
  Directory_entry_name_abstract(const Directory_entry_name_abstract &other);
  Directory_entry_name_abstract &operator=(const Directory_entry_name_abstract &other);
  ~Directory_entry_name_abstract() override;

  // Item
  bool is_key_wstring(const std::wstring &key) const override;

  // Directory_entry_name
  std::wstring &append_full_name_to(std::wstring &buffer) const override;
  std::wstring &append_path_with_slashes_to(std::wstring &buffer, bool leading_slash) const override;
  const char *c_str() const override;
  const wchar_t *w_str() const override;
  bool has_root_parent() const override;
  bool has_root_designation() const override;
  bool is_within_named_directory() const override;
  bool has_extension_narrow(const char *extension, bool unused = false) const override;
  bool has_extension_wide(const wchar_t *extension, bool unused = false) const override;
  bool has_extension_wstring(const std::wstring &extension, bool unused = false) const override;
  bool has_extension_component(bool validate) const override;
  bool has_name_component(bool validate) const override;
  Entry_type get_type() const override;
  bool is_directory() const override;
  bool is_file() const override;
  bool has_path_component_wstr(const wchar_t *text, Components components, bool substring) const override;
  bool has_path_component_cstr(const char *text, Components components, bool substring) const override;
  bool find_path_component_wstr(const wchar_t *text, std::wstring &buffer, Components components,
                                bool substring) const override;
  bool find_path_component_cstr(const char *text, std::wstring &buffer, Components components,
                                bool substring) const override;
  bool is_valid_name(const std::wstring &name) const override;
  bool is_valid() const override;
  std::wstring &append_root_to(std::wstring &buffer) const override;
  std::wstring &append_separator_to(std::wstring &buffer) const override;
  wchar_t get_separator() const override;
  const wchar_t *append_components_to(std::wstring &buffer, Components components, wchar_t separator,
                                      bool trailing_separator) const override;
  std::wstring get_components_wstring(Components components, wchar_t separator, bool trailing_separator) const override;
  const char *append_components_to_string(std::string &buffer, Components components, wchar_t separator,
                                          bool trailing_separator) const override;
  const char *append_to_string(std::string &buffer) const override;
  const wchar_t *append_to_wstring(std::wstring &buffer) const override;
  std::unique_ptr<std::wstring> new_components_wstring(Components components, wchar_t separator) const override;
  bool compose_relative_to(const Directory_entry_name &base, std::wstring &buffer, std::uint8_t mode) const override;
  std::unique_ptr<Directory_entry_name> render_rebased_onto(const Directory_entry_name &other) const override;
  ORVEX::Text_list &list_path_components(ORVEX::Text_list &list, Components components) const override;
  const std::wstring &get_name() const override;
  const std::wstring &get_extension() const override;
  std::wstring &append_name_with_extension_to(std::wstring &buffer) const override;
  std::wstring &append_name_to(std::wstring &buffer) const override;
  std::wstring &get_name_with_extension(std::wstring &buffer) const override;
  bool is_qualified(bool recursive) const override;
  bool is_relative() const override;
  bool is_absolute() const override;
  bool is_designated() const override;
  int compare_including(const Directory_entry_name &other, Components components) const override;
  std::size_t get_full_name_length() const override;
  const Directory_entry_name *get_parent_directory() const override;
  Directory_entry_name &set(const Directory_entry_name &other) override;
  Directory_entry_name &set_string(const std::string &text) override;
  Directory_entry_name &set_wstring(const std::wstring &text) override;
  Directory_entry_name &assign_string(const std::string &text) override;
  bool is_empty() const override;

  // Own operations.
  virtual std::int32_t get_zero() const;
  virtual bool has_named_parent() const;
  const Directory_entry_name *get_parent_directory_name() const override = 0;
  virtual bool update_root_flag();
  virtual void decompose();
  virtual void compose();

  // How a full name is split into its parent, name and extension.
  enum class Split_rule : std::uint8_t {
    // The last slash or backslash; the extension after the last dot.
    last_separator,
    // A slash takes precedence over a later backslash; a dot that begins the
    // name, or follows another dot, starts no extension.
    slash_first,
    // The last slash or backslash; no extension when the last dot of the
    // whole text is its first character or follows another dot
    // (".profile", "a..txt"), so "folder/.profile" has the extension
    // "profile" and an empty name.
    dot_of_whole_text,
  };
  // Splits the name again by the rule.
  void set_split_rule(Split_rule rule) {
    split_rule = rule;
    decompose();
  }
  Split_rule get_split_rule() const { return split_rule; }
  // The position of the separator before the name, or npos; under the
  // slash-first rule it fixes the name's separator character.
  std::wstring::size_type find_last_separator() const;

  // The full name as a wide string.
  const std::wstring &full_name() const { return full; }

protected:
  Split_rule split_rule = Split_rule::last_separator;
  std::wstring full;
  std::wstring name;
  std::wstring extension;
  bool designates_root = false;
  mutable wchar_t separator = 0;
  mutable Entry_type type = entry_type_undetermined;
  mutable std::string narrow_full_name;
};

// The class that is instantiated: owns its parent directory name.
class Directory_entry_name_concrete : public Directory_entry_name_abstract {
public:
  // The current working directory.
  Directory_entry_name_concrete();
  explicit Directory_entry_name_concrete(const char *text, Entry_type type = entry_type_undetermined);
  explicit Directory_entry_name_concrete(const wchar_t *text, Entry_type type = entry_type_undetermined);
  explicit Directory_entry_name_concrete(const std::wstring &text, Entry_type type = entry_type_undetermined);
  explicit Directory_entry_name_concrete(const std::string &text, Entry_type type = entry_type_undetermined);
  // The other name's chosen components.
  Directory_entry_name_concrete(const Directory_entry_name &other, Components components);
  // A name in a special folder of the shell.
  Directory_entry_name_concrete(std::uint16_t special_folder, const std::wstring &name, const std::wstring &extension,
                                Entry_type type);
  // A name in a parent folder.
  Directory_entry_name_concrete(const Directory_entry_name &parent, const std::wstring &name_with_extension,
                                Entry_type type = entry_type_undetermined);
  Directory_entry_name_concrete(const Directory_entry_name &parent, const char *name_with_extension,
                                Entry_type type = entry_type_undetermined);
  Directory_entry_name_concrete(const Directory_entry_name &parent, const std::wstring &name,
                                const std::wstring &extension, Entry_type type);
  Directory_entry_name_concrete(const Directory_entry_name &parent, const char *name, const std::wstring &extension,
                                Entry_type type = entry_type_undetermined);
  Directory_entry_name_concrete(const Directory_entry_name &parent, const wchar_t *name_with_extension,
                                Entry_type type = entry_type_undetermined);
  // The other name (its name and extension) placed in parent.
  Directory_entry_name_concrete(const Directory_entry_name &parent, const Directory_entry_name &other);
  // Built from a list of components, root first; held says what the list
  // holds (0x01 ends with the name, 0x02 ends with the extension, 0x10 begins
  // with a root), taken which components to use.
  Directory_entry_name_concrete(const ORVEX::Text_list &components, Components held, Components taken);

  Directory_entry_name_concrete(const Directory_entry_name_concrete &other);
  Directory_entry_name_concrete &operator=(const Directory_entry_name_concrete &other);
  ~Directory_entry_name_concrete() override;

  Item *clone() const override;

  const Directory_entry_name *get_parent_directory_name() const override;
  bool has_relative_designator() const override;
  Directory_entry_name &set_cstr(const char *text) override;
  Directory_entry_name &set_wstr(const wchar_t *text) override;
  const char *c_str() const override;
  const wchar_t *w_str() const override;
  const std::wstring &get_name() const override;
  const std::wstring &get_extension() const override;
  const Directory_entry_name *get_parent_directory() const override;
  Directory_entry_name &set(const Directory_entry_name &other) override;
  void decompose() override;
  void compose() override;

  virtual Directory_entry_name &set_name_wstring(const std::wstring &name);
  virtual Directory_entry_name &set_name_string(const std::string &name);
  virtual Directory_entry_name &set_name_cstr(const char *name);

  // Decomposes when the extension is empty, then has_extension_narrow.
  bool has_extension_decomposed(const char *extension);

protected:
  mutable std::unique_ptr<Directory_entry_name> parent_directory_name;
};

}  // namespace ORVEX::OS
