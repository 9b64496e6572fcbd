#pragma once
// A test table: the bytes of a dBase table with one character field MUID of
// 10 (records of 11 bytes) and no record, whose header counts `count`.

#include <cstdint>
#include <string>

namespace dbase_test {

inline std::string table_counting(std::uint32_t count) {
  std::string bytes(32, '\0');
  bytes[0] = 3;
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((count >> (8 * i)) & 0xff);
  bytes[8] = 65;
  bytes[10] = 11;
  std::string field(32, '\0');
  field.replace(0, 4, "MUID");
  field[11] = 'C';
  field[16] = 10;
  return bytes + field + "\r";
}

}  // namespace dbase_test
