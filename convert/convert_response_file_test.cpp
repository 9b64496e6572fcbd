/*
 * Tests the reading and writing back of a response file under two comment rules, with the bytes on
 * disk as the measure. One test compares the record with python3's configparser before and after
 * an unchanged write, then changes one value and writes again. The other turns comments off and
 * expects a "#" after a blank to stay in the value. Each write follows a read through the same
 * object, as write refuses a file it has not read.
 */
#include "convert/convert_response_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using Comments = ZEB::Convert_response_file::Comments;

// Binary mode keeps each "\r\n" as it is on disk, so the searches can check line ends too.
std::string content_of(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What python3's configparser reads, with "#" starting a comment at a line's
// start or after a blank: section/key=value lines of the keys asked.
std::string configparser_values(const std::string &file) {
  // c[s][k] raises an error for a missing key, so the file must hold all six keys or the status
  // check fails.
  const test_support::Program_output read = test_support::run_program(
      {"/usr/bin/python3", "-c",
       "import configparser,sys\n"
       "c=configparser.ConfigParser(strict=False,interpolation=None,comment_prefixes=('#',),"
       "inline_comment_prefixes=('#',))\n"
       "c.optionxform=str\n"
       "c.read(sys.argv[1])\n"
       "for s,k in (('convert','operation'),('convert','target_filename'),('convert','ZEB_filename'),"
       "('convert','station_ID_filter'),('convert','format_filename'),('years','offset')):\n"
       " print(s+'/'+k+'='+c[s][k])\n",
       file});
  EXPECT_EQ(read.status, 0) << "python3 configparser on " << file;
  return read.output;
}

// The order and spelling must match the Python script's output, because the two texts are compared
// whole.
std::string record_values(const Convert_response_data_record &record) {
  return "convert/operation=" + record.operation + "\nconvert/target_filename=" + record.target_filename +
         "\nconvert/ZEB_filename=" + record.ZEB_filename + "\nconvert/station_ID_filter=" + record.station_ID_filter +
         "\nconvert/format_filename=" + record.format_filename +
         "\nyears/offset=" + std::to_string(record.year_offset) + "\n";
}

TEST(Convert_response_file, AHashStartsACommentOnlyAtALineStartOrAfterABlankAndTheWriteBackKeepsIt) {
  test_support::Temporary_folder folder;
  const std::string target_line = "target_filename=" + (folder / "site#1/ST.WTH");
  const std::string database_line = "ZEB_filename=" + (folder / "my db/x.zeb") + " #the database";
  // The first "#" follows a letter and belongs to the value, the second follows a tab and starts
  // the comment, so the value is "a#b".
  const std::string filter_line = "station_ID_filter=a#b\t# two stations";
  const std::string offset_line = "offset=1900 # two-digit years";
  const std::string file = folder.write("convert.rsp", "# written by hand\r\n[convert]\r\noperation=import\r\n" +
                                                           target_line + "\r\n" + database_line + "\r\n" + filter_line +
                                                           "\r\n#format_filename=NCDC\r\n"
                                                           "format_filename=UCAR\r\n[years]\r\n" +
                                                           offset_line + "\r\n");
  Convert_response_data_record record;
  ZEB::Convert_response_file response(file, Comments::after_blank);
  ASSERT_TRUE(response.read(record));
  EXPECT_EQ(record.target_filename, folder / "site#1/ST.WTH");
  EXPECT_EQ(record.ZEB_filename, folder / "my db/x.zeb");
  // format_filename stays the bare word UCAR, since the folder holds no file of that name to
  // resolve it to.
  EXPECT_EQ(record_values(record), configparser_values(file));

  // Written back unchanged: the lines whose comment was removed stay as
  // written, and a standard reader reads the same values.
  ASSERT_TRUE(response.write(record));
  const std::string written = content_of(file);
  // Searching with the line ends on both sides rejects a lost comment, a shortened value or a
  // changed line end.
  for (const std::string &line : {target_line, database_line, filter_line, offset_line})
    EXPECT_NE(written.find("\n" + line + "\r\n"), std::string::npos) << line << "\n" << written;
  EXPECT_EQ(configparser_values(file), record_values(record));

  // A value the convertor changed is written as it now is.
  Convert_response_data_record again;
  // A fresh record and reader are used because write deletes the record's structure when it is
  // done.
  ZEB::Convert_response_file second(file, Comments::after_blank);
  ASSERT_TRUE(second.read(again));
  // This differs from the name resolved at reading, so write keeps it instead of putting the old
  // text back.
  again.ZEB_filename = folder / "other.zeb";
  ASSERT_TRUE(second.write(again));
  // Its comment stays after it.
  EXPECT_NE(content_of(file).find("\nZEB_filename=" + (folder / "other.zeb") + " #the database\r\n"),
            std::string::npos);
  // A line whose value did not change stays as it was, even when another line is rewritten.
  EXPECT_NE(content_of(file).find("\n" + target_line + "\r\n"), std::string::npos);
}

TEST(Convert_response_file, WithoutCommentsAHashIsPartOfTheValue) {
  test_support::Temporary_folder folder;
  // With Comments::after_blank the blank before "#1.txt" would cut this value to "/data/a b".
  const std::string file =
      folder.write("convert.rsp", "[convert]\noperation=import\ntarget_filename=/data/a b #1.txt\n");
  Convert_response_data_record record;
  ZEB::Convert_response_file response(file, Comments::none);
  ASSERT_TRUE(response.read(record));
  EXPECT_EQ(record.target_filename, "/data/a b #1.txt");
  ASSERT_TRUE(response.write(record));
  EXPECT_NE(content_of(file).find("\ntarget_filename=/data/a b #1.txt\n"), std::string::npos);
}

}  // namespace
