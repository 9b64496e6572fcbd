#pragma once
// The logical file system: path names as objects that know their parent
// directory object, and directory objects cached by full path so that all
// entries of one folder share one parent object.

#include <cstdint>
#include <memory>
#include <string>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/container/bidirectional_list.h"
#include "orvex/container/item.h"

namespace ORVEX {
class Container;
class Seclusion;
}  // namespace ORVEX

namespace ORVEX::OS {

class File_system {
public:
  class Directory;

  class Directory_entry : public virtual ORVEX::Item_interface, public virtual ORVEX::Item {
  public:
    virtual bool exists() const = 0;
    virtual const Directory_entry_name &get_entry_name() const = 0;
    virtual Directory_entry_name &set_wstr(const wchar_t *text) = 0;
    virtual Directory_entry_name &set_cstr(const char *text) = 0;
    ~Directory_entry() override = default;
  };

  class Directory : public virtual ORVEX::Item_interface,
                    public virtual ORVEX::Item,
                    public virtual Directory_entry,
                    public virtual Directory_entry_name {
  public:
    virtual bool ensure_exists() = 0;
    bool is_directory() const override { return true; }
    virtual std::int32_t get_zero() const { return 0; }
    virtual Entry_name_owned find_file(const std::wstring &pattern, std::uint8_t flags, std::uint8_t depth) const = 0;
    virtual Entry_name_owned find_directory(const std::wstring &pattern, std::uint8_t flags,
                                            std::uint8_t depth) const = 0;
    virtual void reset() = 0;

    // Listing and searching by wildcard patterns ('*' any run of characters),
    // matched without regard to case: the name pattern against the name with
    // its extension, the extension pattern (when given) against the extension.
    // Entries are new names handed to the receivers (null receives nothing),
    // in name order, this folder's before those of its subfolders; recursion
    // enters every subfolder the filter passes, never a symbolic link.
    virtual std::uint32_t list_entries(Container *files, Container *directories, bool recurse,
                                       const wchar_t *name_pattern, const wchar_t *extension_pattern,
                                       const Seclusion *subdirectory_filter) const = 0;
    std::uint32_t list_subdirectories(Container *directories, bool recurse, const wchar_t *name_pattern,
                                      const wchar_t *extension_pattern) const;
    std::uint32_t list_files(Container *files, bool recurse, const wchar_t *name_pattern,
                             const wchar_t *extension_pattern) const;
    // The first match, this folder's before any subfolder's; null for none.
    virtual Entry_name_owned find_file(const std::wstring &pattern, bool recurse) const = 0;
    virtual Entry_name_owned find_directory(const std::wstring &pattern, bool recurse) const = 0;
    // Looks here (when search_here), then in each ancestor in turn (when
    // search_ancestors) up to the root.
    virtual Entry_name_owned find_file_upward(const std::wstring &pattern, bool search_ancestors,
                                              bool search_here) const = 0;
    virtual Entry_name_owned find_directory_upward(const std::wstring &pattern, bool search_ancestors,
                                                   bool search_here) const = 0;
    // Shows the folder in the desktop's file manager; true when it started.
    virtual bool browse(bool new_window, bool explorer_view, bool root, bool select) const = 0;

    ~Directory() override = default;
  };

  // The directory object for the path (never null).
  virtual Directory &provide_directory_object(const Directory_entry_name &name) = 0;
  virtual ~File_system() = default;
};

class File_system_logical : public File_system {
public:
  class Directory;

  class Directory_entry : public Directory_entry_name_abstract,
                          public virtual ORVEX::Item_interface,
                          public virtual ORVEX::Item,
                          public virtual File_system::Directory_entry,
                          public virtual Directory_entry_name {
  public:
    // The entry named name_text in parent.
    Directory_entry(File_system::Directory &parent, const std::wstring &name_text);
    explicit Directory_entry(const Directory_entry_name &name);
    ~Directory_entry() override;

    bool exists() const override;
    virtual bool is_selected() const override;
    virtual bool is_checked() const override;
    const Directory_entry_name &get_entry_name() const override;
    // The name as stored, without decomposing again.
    const std::wstring &get_name() const override;
    // Binds the parent to the shared directory object; null without parent.
    virtual File_system::Directory *provide_parent_directory() const;
    virtual const Directory_entry_name *get_parent_directory_as_name() const;
    Directory_entry_name &set_cstr(const char *text) override;
    Directory_entry_name &set_wstr(const wchar_t *text) override;
    bool is_relative() const override;
    bool has_relative_designator() const override;
    // The full name becomes the parent's full text, '/' and name.extension.
    virtual void qualify_with_parent();
    // The full name as narrow text in one buffer that all entries share: it
    // holds until the next call on any entry.
    virtual const char *c_str_shared() const;

    const Directory_entry_name *get_parent_directory_name() const override;

  protected:
    mutable File_system::Directory *parent_directory = nullptr;
    mutable std::unique_ptr<Directory_entry_name> parent_directory_name;
    std::uint8_t item_state = 0;
  };

  class Directory : public File_system_logical::Directory_entry,
                    public virtual ORVEX::Item_interface,
                    public virtual ORVEX::Item,
                    public virtual File_system::Directory_entry,
                    public virtual Directory_entry_name,
                    public virtual File_system::Directory {
  public:
    Directory(File_system::Directory &parent, const std::wstring &name_text, bool create);
    Directory(const Directory_entry_name &name, bool create);
    ~Directory() override;

    // Makes the directory exist, parents first.
    bool ensure_exists() override;
    Entry_name_owned find_file(const std::wstring &pattern, std::uint8_t flags, std::uint8_t depth) const override;
    Entry_name_owned find_directory(const std::wstring &pattern, std::uint8_t flags, std::uint8_t depth) const override;
    virtual bool has_entry(const std::wstring &name_text) const;
    void reset() override;
    bool is_directory() const override;
    bool is_file() const override;
    virtual const Directory_entry_name &get_directory_entry_name() const;
    std::int32_t get_zero() const override;

    std::uint32_t list_entries(Container *files, Container *directories, bool recurse, const wchar_t *name_pattern,
                               const wchar_t *extension_pattern, const Seclusion *subdirectory_filter) const override;
    Entry_name_owned find_file(const std::wstring &pattern, bool recurse) const override;
    Entry_name_owned find_directory(const std::wstring &pattern, bool recurse) const override;
    Entry_name_owned find_file_upward(const std::wstring &pattern, bool search_ancestors,
                                      bool search_here) const override;
    Entry_name_owned find_directory_upward(const std::wstring &pattern, bool search_ancestors,
                                           bool search_here) const override;
    bool browse(bool new_window, bool explorer_view, bool root, bool select) const override;

  protected:
    ORVEX::Bidirectional_list entries;
  };

  File_system_logical();
  File_system::Directory &provide_directory_object(const Directory_entry_name &name) override;
  ~File_system_logical() override;

private:
  ORVEX::Bidirectional_list directories;
  ORVEX::Bidirectional_list unused_list;
};

// The program-wide logical file system, created on first use.
File_system &file_system();

}  // namespace ORVEX::OS
