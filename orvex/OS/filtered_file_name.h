#pragma once
// File kinds: an extension, a file-type description (extension, caption and
// dialog filter) and a file name that carries its kinds and a default
// extension.

#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item.h"

namespace ORVEX {
namespace OS {

// An extension without its dot.
class Extension : public std::wstring {
public:
  explicit Extension(const char *text);
  explicit Extension(const wchar_t *text);
};

class File_type_description : public Item {
public:
  File_type_description(const char *extension, const char *caption, const char *filter);

  // caption "(*." extension ")|" filter, as an open or save dialog expects.
  const char *label_string(std::string &buffer) const override;
  // The extension, compared exactly.
  bool is_key_wstring(const std::wstring &key) const override;

  std::wstring extension;
  std::wstring caption;
  std::wstring filter;
};

}  // namespace OS

// A file name of a kind: a name typed without an extension, or naming a file
// that does not exist yet, composes with the kind's default extension.
class Filtered_file_name : public OS::Directory_entry_name_concrete {
public:
  // Any argument may be null.
  Filtered_file_name(const char *name, const char *default_extension, const char *caption, const char *filter);
  ~Filtered_file_name() override;

  void add_file_type(const char *extension, const char *caption, const char *filter);
  // The first description's extension, or "***" when there is none.
  virtual std::string &get_default_extension(std::string &buffer) const;
  // The first description's caption, or "*" when there is none (a file
  // bar's caption when it is given none).
  std::string &get_default_caption(std::string &buffer) const;

  const Bidirectional_list &get_file_types() const { return file_types; }

protected:
  Bidirectional_list file_types;
};

}  // namespace ORVEX
