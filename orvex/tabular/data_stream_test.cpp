#include "orvex/tabular/data_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "orvex/string/text_line.h"
#include "platform/os/testdata/temporary_folder.h"

namespace ORVEX {
namespace {

// A file's lines come as a file stream's getline gives them (without the CRs
// before the LF: one of a CR LF file, two of a file converted twice), with the same end state and positions, whatever
// the line ends, line lengths (across the buffer's refills), NUL bytes or last line; also where each line is taken from
// the buffer when it lies whole there (followed by its line end), and read otherwise.
TEST(File_data_istream, ReadsTheLinesEndsAndPositionsOfGetline) {
  const test_support::Temporary_folder folder;
  std::string long_line(20000, 'x');
  long_line[9000] = '\0';
  const std::vector<std::string> contents = {
      "",
      "\n",
      "one",
      "one\n",
      "one\r\ntwo\r\n",
      "one\r\r\ntwo\r\r\n\r\r\nthree",
      "one\n\ntwo\n\n\n",
      "a\rb\r\n\r\n",
      std::string("nul\0inside\n", 11),
      long_line + "\n" + long_line + "\r\n" + "end",
      std::string(8191, 'y') + "\n" + std::string(8192, 'z') + "\nlast\n",
  };
  int file_number = 0;
  for (const bool from_buffer : {false, true})
    for (const std::string &content : contents) {
      const std::string name = (folder.path() / ("lines" + std::to_string(++file_number) + ".txt")).string();
      std::ofstream(name, std::ios::binary) << content;
      File_data_istream lines(name, true);
      std::ifstream expected(name, std::ios::binary);
      lines.start_line_index();
      std::vector<Data_stream::Position> positions;
      for (int read = 0; read < 12; ++read) {
        std::string line, wanted;
        std::string_view in_buffer;
        if (from_buffer && lines.next_line_in_buffer(in_buffer)) {
          line = in_buffer;
          const char after = in_buffer.data()[in_buffer.size()];
          EXPECT_TRUE(after == '\n' || after == '\r') << "file " << file_number;
        } else {
          lines.read_line(line);
        }
        if (!std::getline(expected, wanted) && expected.eof() && !expected.bad()) expected.clear(std::ios::eofbit);
        remove_line_end(wanted);
        const std::string what = "file " + std::to_string(file_number) + ", line " + std::to_string(read + 1);
        ASSERT_EQ(line, wanted) << what;
        EXPECT_EQ(lines.at_eof(), expected.eof()) << what;
        EXPECT_EQ(lines.good(), !expected.fail()) << what;
        const auto at =
            static_cast<Data_stream::Position>(expected.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
        EXPECT_EQ(lines.tell(), at) << what;
        lines.mark_line();
        positions.push_back(at);
      }
      // Back to a remembered line: the lines from there are read again.
      if (positions.size() > 2 && positions[1] > 0 && !lines.at_eof()) {
        ASSERT_TRUE(lines.goto_line(2));
        std::string line;
        lines.read_line(line);
        expected.clear();
        expected.seekg(positions[1]);
        std::string wanted;
        std::getline(expected, wanted);
        remove_line_end(wanted);
        EXPECT_EQ(line, wanted) << "file " << file_number;
      }
    }
  // A file that cannot be opened reads nothing and is not good.
  File_data_istream missing((folder.path() / "none.txt").string(), false);
  std::string line = "kept";
  missing.read_line(line);
  EXPECT_EQ(line, "");
  EXPECT_FALSE(missing.good());
}

}  // namespace
}  // namespace ORVEX
