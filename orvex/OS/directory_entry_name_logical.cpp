#include "orvex/OS/directory_entry_name_logical.h"

#include "orvex/OS/file_system_engine.h"
#include "orvex/OS/path_component_list.h"
#include "orvex/string/string_conversion.h"

namespace ORVEX::OS {

Components Logical_component::to_components(std::uint8_t logical_bits) {
  Components components = 0;
  if (logical_bits & root) components |= Component::root;
  if (logical_bits & ancestors) components |= Component::ancestors;
  if (logical_bits & parent) components |= Component::parent;
  if (logical_bits & name) components |= Component::name;
  if (logical_bits & extension) components |= Component::extension;
  if (logical_bits & dot) components |= Component::dot;
  return components;
}

Directory_entry_name_logical::Directory_entry_name_logical() {
  set_split_rule(Split_rule::slash_first);
  type = entry_type_undetermined;
}

Directory_entry_name_logical::Directory_entry_name_logical(const char *text, Entry_type type_)
    : Directory_entry_name_concrete(text, type_) {
  set_split_rule(Split_rule::slash_first);
}

Directory_entry_name_logical::Directory_entry_name_logical(const wchar_t *text, Entry_type type_)
    : Directory_entry_name_concrete(text, type_) {
  set_split_rule(Split_rule::slash_first);
}

Directory_entry_name_logical::Directory_entry_name_logical(const std::wstring &text, Entry_type type_)
    : Directory_entry_name_concrete(text, type_) {
  set_split_rule(Split_rule::slash_first);
}

Directory_entry_name_logical::Directory_entry_name_logical(const std::string &text, Entry_type type_)
    : Directory_entry_name_concrete(text, type_) {
  set_split_rule(Split_rule::slash_first);
}

Directory_entry_name_logical::Directory_entry_name_logical(const Directory_entry_name &other, std::uint8_t logical_bits)
    : Directory_entry_name_concrete(other, Logical_component::to_components(logical_bits)) {
  set_split_rule(Split_rule::slash_first);
  update_root_flag();
}

Directory_entry_name_logical::Directory_entry_name_logical(const Directory_entry_name &other,
                                                           const std::wstring &extension_, Entry_type type_)
    : Directory_entry_name_concrete(
          other.get_components_wstring(Component::root | Component::ancestors | Component::parent | Component::name,
                                       other.get_separator(), false) +
              L'.' + extension_,
          type_) {
  set_split_rule(Split_rule::slash_first);
  if (get_parent_directory_name())
    if (const Directory_entry_name *other_parent = other.get_parent_directory()) adopt_parent(*other_parent);
}

Directory_entry_name_logical::Directory_entry_name_logical(std::uint16_t folder_code, const std::wstring &name_,
                                                           const std::wstring &extension_, Entry_type type_)
    : Directory_entry_name_concrete(extension_.empty() ? name_ : name_ + L'.' + extension_, type_) {
  set_split_rule(Split_rule::slash_first);
  parent_directory_name = file_system_engine->get_special_folder(folder_code);
  qualify_with_parent();
}

Directory_entry_name_logical::Directory_entry_name_logical(const Directory_entry_name &parent_, const char *name_,
                                                           Entry_type type_)
    : Directory_entry_name_concrete(name_ ? name_ : "", type_) {
  set_split_rule(Split_rule::slash_first);
  adopt_parent(parent_);
  qualify_with_parent();
}

Directory_entry_name_logical::Directory_entry_name_logical(const Directory_entry_name &parent_, const char *name_,
                                                           const char *extension_, Entry_type type_)
    : Directory_entry_name_concrete(
          std::string(name_ ? name_ : "") + (extension_ && *extension_ ? "." + std::string(extension_) : std::string()),
          type_) {
  set_split_rule(Split_rule::slash_first);
  adopt_parent(parent_);
  qualify_with_parent();
}

Directory_entry_name_logical::Directory_entry_name_logical(const Directory_entry_name_logical &other)
    : Directory_entry_name_concrete(other) {
  set_split_rule(Split_rule::slash_first);
}

Directory_entry_name_logical::~Directory_entry_name_logical() = default;

Item *Directory_entry_name_logical::clone() const { return new Directory_entry_name_logical(*this); }

void Directory_entry_name_logical::adopt_parent(const Directory_entry_name &parent_) {
  parent_directory_name = std::make_unique<Directory_entry_name_logical>(parent_, Logical_component::all);
}

const Directory_entry_name *Directory_entry_name_logical::get_parent_directory_name() const {
  if (!parent_directory_name && !has_root_designation()) {
    const auto sep = find_last_separator();
    if (sep != std::wstring::npos) {
      // A name whose only separator leads it lies in the lone root.
      const std::wstring parent_text = sep == 0 ? full.substr(0, 1) : full.substr(0, sep);
      parent_directory_name = std::make_unique<Directory_entry_name_logical>(parent_text, entry_type_undetermined);
    }
  }
  return parent_directory_name.get();
}

Directory_entry_name &Directory_entry_name_logical::set_cstr(const char *text) {
  return set_wstr(widened(text).c_str());
}

Directory_entry_name &Directory_entry_name_logical::set_wstr(const wchar_t *text) {
  parent_directory_name.reset();
  designates_root = false;
  full = text ? text : L"";
  decompose();
  update_root_flag();
  return *this;
}

void Directory_entry_name_logical::qualify_with_parent() {
  const Directory_entry_name *parent_ = parent_directory_name.get();
  if (!parent_) return;
  std::wstring prefix = parent_->w_str();
  const wchar_t parent_separator = parent_->get_separator() ? parent_->get_separator() : L'/';
  if (prefix.empty() || prefix.back() != parent_separator) prefix += parent_separator;
  full.insert(0, prefix);
  update_root_flag();
}

bool Directory_entry_name_logical::is_located() const { return is_qualified(true) || has_dot_parent(); }

bool Directory_entry_name_logical::has_dot_parent() const {
  const std::wstring path = get_logical_components(Logical_component::ancestors | Logical_component::parent, L'/');
  return path.starts_with(L"./") || (path.size() >= 3 && path[1] == L'.' && path[2] == L'/');
}

std::wstring Directory_entry_name_logical::get_logical_components(std::uint8_t logical_bits, wchar_t separator_) const {
  return get_components_wstring(Logical_component::to_components(logical_bits), separator_, false);
}

Directory_entry_name_logical logical_entry_in(const Directory_entry_name &parent, const std::wstring &name,
                                              Entry_type type) {
  std::string narrow_name;
  ORVEX::wstring_to_string(name, narrow_name);
  return Directory_entry_name_logical(parent, narrow_name.c_str(), type);
}

}  // namespace ORVEX::OS
