#pragma once
// The file of a convert response record as the convertors read and write
// it. A "#" starts a comment only at the start of a line or after a blank
// (a path such as "site#1/ST.WTH" is read whole), or nowhere for a
// convertor whose files know no comments. Writing the record back keeps
// every entry line whose comment the reading removed, as the user wrote it,
// while its value is still the one read: the write-back never leaves a
// value cut short in place of the user's text.

#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_response_data_record.h"
#include "orvex/parameters/vv_file.h"

namespace ZEB {

class Convert_response_file : public ORVEX::VV_File {
public:
  enum class Comments { none, after_blank };

  Convert_response_file(const std::string &file_name, Comments comments);

  // Reads the whole file into the record (its structure kept, inheritance
  // not resolved); false when it does not exist, cannot be read or holds no
  // usable line.
  bool read(Convert_response_data_record &record);
  // Relative file names are taken from the folder of the file and written
  // back as they were written.
  // Replaces the file with the record (VV_File::write_record).
  bool write(Convert_response_data_record &record);

  // The line without its comment (by the rule) and line end; the comment
  // removed, with the blanks before it, goes to removed.
  static std::string strip_comment(std::string_view line, Comments comments, std::string *removed = nullptr);

protected:
  bool before_replace(const std::string &temporary_path) override;

private:
  // An entry line of the file whose comment the reading removed.
  struct Commented_line {
    std::string section, key, value;  // as read
    std::string line;                 // as written, without its line end
  };
  Comments comments;
  std::vector<Commented_line> commented_lines;
};

}  // namespace ZEB
