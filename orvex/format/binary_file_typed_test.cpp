// Every typed scalar in both byte orders, float32 arrays (converted element
// by element, unlike integer arrays) and the string forms read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvex/format/binary_file_fstream.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

using ORVEX::Binary_file_fstream;

// Raw contents, byte for byte: istreambuf_iterator skips no whitespace, and a file that cannot be
// opened gives an empty vector.
std::vector<unsigned char> bytes_of(const test_support::Temporary_file &file) {
  std::ifstream in(file.path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Binary_file_fstream, TypedScalarsInBothByteOrders) {
  for (const bool big_endian : {false, true}) {
    test_support::Temporary_file file(big_endian ? "big" : "little");
    {
      // The inner block destroys the writer before bytes_of opens the file, so that nothing it may
      // still hold back is missing from the comparison.
      Binary_file_fstream out(file.str(), big_endian, ORVEX::binary_mode_write);
      out.write_sint8(-2);
      out.write_uint8(0xFE);
      out.write_sint16(-2);
      out.write_uint16(0x0102);
      out.write_sint32(-2);
      out.write_uint32(0x01020304u);
      out.write_float32(1.5f);
      out.write_float64(-2.25);
    }
    // Lowest byte first, with no padding between values: 26 bytes in all. 1.5f is 0x3FC00000 and
    // so lies as 00 00 C0 3F; -2.25 is 0xC002000000000000, so its 02 C0 come last.
    const std::vector<unsigned char> little = {0xFE, 0xFE, 0xFE, 0xFF, 0x02, 0x01, 0xFE, 0xFF, 0xFF,
                                               0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0xC0, 0x3F,
                                               0,    0,    0,    0,    0,    0,    0x02, 0xC0};
    const std::vector<unsigned char> big = {0xFE, 0xFE, 0xFF, 0xFE, 0x01, 0x02, 0xFF, 0xFF, 0xFF,
                                            0xFE, 0x01, 0x02, 0x03, 0x04, 0x3F, 0xC0, 0x00, 0x00,
                                            0xC0, 0x02, 0,    0,    0,    0,    0,    0};
    EXPECT_EQ(bytes_of(file), big_endian ? big : little);
    Binary_file_fstream in(file.str(), big_endian, ORVEX::binary_mode_read);
    // Read in the order written, as the file holds no types: the same byte 0xFE is -2 to
    // read_sint8 and 254 to read_uint8.
    EXPECT_EQ(in.read_sint8(), -2);
    EXPECT_EQ(in.read_uint8(), 0xFE);
    EXPECT_EQ(in.read_sint16(), -2);
    EXPECT_EQ(in.read_uint16(), 0x0102);
    EXPECT_EQ(in.read_sint32(), -2);
    EXPECT_EQ(in.read_uint32(), 0x01020304u);
    EXPECT_EQ(in.read_float32(), 1.5f);
    EXPECT_EQ(in.read_float64(), -2.25);
  }
}

TEST(Binary_file_fstream, Float32ArraysAreConvertedElementByElement) {
  test_support::Temporary_file file("floats");
  const float values[3] = {1.0f, -2.0f, 0.5f};
  {
    Binary_file_fstream out(file.str(), true, ORVEX::binary_mode_write);
    // The writer gets a copy, so values stays the reference for the read back whatever the call
    // does to its argument.
    float copy[3] = {values[0], values[1], values[2]};
    out.write_float32_array(copy, 3);
  }
  // Twelve bytes with no count before them: 1.0f is 0x3F800000, -2.0f is 0xC0000000, 0.5f is
  // 0x3F000000.
  EXPECT_EQ(bytes_of(file), (std::vector<unsigned char>{0x3F, 0x80, 0, 0, 0xC0, 0x00, 0, 0, 0x3F, 0x00, 0, 0}));
  Binary_file_fstream in(file.str(), true, ORVEX::binary_mode_read);
  float read[3] = {};
  in.read_float32_array(read, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(read[i], values[i]) << i;
}

TEST(Binary_file_fstream, StringFormsReadBackAsWritten) {
  const struct {
    std::uint8_t mode;
    std::uint32_t width;
    // A width can cut the text: mode 1 with width 4 gives back three of six characters, mode 4
    // with width 3 three of four, while mode 0 with width 4 keeps all four.
    std::string text, read;
    bool terminator_left;  // a counted text stops before its zero byte
  } cases[] = {
      {1, 0, "abc", "abc", false},   {2, 0, "abcdef", "abcdef", false},
      {3, 0, "ab", "ab", false},     {4, 0, "zero", "zero", false},
      {5, 0, "both", "both", true},  {1, 4, "abcdef", "abc", false},
      {4, 3, "abcd", "abc", false},  {2, 0, "", "", false},
      {0, 4, "abcd", "abcd", false},
  };
  for (const auto &c : cases) {
    test_support::Temporary_file file("string");
    {
      Binary_file_fstream out(file.str(), true, ORVEX::binary_mode_write);
      out.write_string(c.text, c.mode, c.width);
      out.write_c_string(c.text.c_str(), c.mode, c.width);
      out.write_wstring(std::wstring(c.text.begin(), c.text.end()), c.mode, c.width);
      out.write_uint8(0x7E);  // what follows must not be read into the texts
    }
    Binary_file_fstream in(file.str(), true, ORVEX::binary_mode_read);
    // to_string takes the 8-bit mode as an int, so the label shows digits; streamed directly it
    // would print as a character.
    const std::string label = "mode " + std::to_string(c.mode) + " width " + std::to_string(c.width);
    std::string text;
    in.read_string(text, c.mode, c.width);
    EXPECT_EQ(text, c.read) << label;
    // The zero byte left behind is taken here, or the next form would be read from one byte too
    // early.
    if (c.terminator_left) {
      EXPECT_EQ(in.read_uint8(), 0) << label;
    }
    char buffer[64] = {};
    in.read_c_string(buffer, sizeof buffer, c.mode, c.width);
    EXPECT_EQ(std::string(buffer), c.read) << label;
    if (c.terminator_left) {
      EXPECT_EQ(in.read_uint8(), 0) << label;
    }
    std::wstring wide;
    in.read_wstring(wide, c.mode, c.width);
    EXPECT_EQ(wide, std::wstring(c.read.begin(), c.read.end())) << label;
    // The wide form too leaves a single zero byte, with the 0x7E right after it.
    if (c.terminator_left) {
      EXPECT_EQ(in.read_uint8(), 0) << label;
    }
    EXPECT_EQ(in.read_uint8(), 0x7E) << label;
  }
}

}  // namespace
