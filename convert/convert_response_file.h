#pragma once
// The file of a convert response record as the convertors read and write
// it, through the response-file door (ORVEX::Response_file): read once as
// the user wrote it, and written back with only the lines of the values the
// run changed altered (comments, lines without "=", blank lines, the lines
// after twenty empty lines and the line ends stay as written). A "#" starts
// a comment only at the start of a line or after a blank (a path such as
// "site#1/ST.WTH" is read whole), from the first "#" on, or nowhere for a
// convertor whose files know no comments.

#include <memory>
#include <string>

#include "convert/convert_response_data_record.h"
#include "orvex/parameters/response_file.h"
#include "orvex/parameters/vv_file.h"

namespace ZEB {

class Convert_response_file : public ORVEX::VV_File {
public:
  using Comments = ORVEX::Response_file::Comments;

  Convert_response_file(const std::string &file_name, Comments comments);
  ~Convert_response_file() override;

  // Reads the whole file into the record (its structure kept, inheritance
  // not resolved); false when it does not exist, cannot be read or holds no
  // usable line. Where the reading stopped early is said on the errors.
  // With names_from_folder, relative file names are taken from the folder
  // of the file (and written back as they were written).
  bool read(Convert_response_data_record &record, bool names_from_folder = true);
  // Writes the values the run changed since read into the file; nothing
  // when none changed. False when the file was not read or cannot be
  // written.
  bool write(Convert_response_data_record &record);

private:
  Comments comments;
  std::unique_ptr<ORVEX::Response_file> door;  // from read on
  bool names_from_folder = true;
};

}  // namespace ZEB
