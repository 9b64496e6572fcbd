// The element table's ZEB variable codes, element by element: the codes that
// stored databases hold, worked out by hand from the rules below, not by the
// table's own code.

#include "programs/Nordavell/engine/nordavell_elements.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace {

// Element 0 has no code. The standard codes: 1 to 3 the maximum, minimum and
// mean temperature, 4 and 5 the maximum and minimum relative humidity, 12 the
// total precipitation, 76 the wind speed. Every other element below 128 is
// non-standard with its number in the top byte (0x80000000 | n << 24, which
// codes in stored databases hold); from 128 on the number is in the property
// bits (0x80000000 | n << 8), since n << 24 would give n + 128 the code of n.
const std::uint32_t element_codes[Nordavell::last_element + 1] = {
    0x00000000u, 0x02870001u, 0x03870001u, 0x01870001u, 0x02830001u, 0x03830001u,  // 0 to 5
    0x86000000u, 0x87000000u, 0x88000000u, 0x89000000u, 0x8A000000u, 0x8B000000u,  // 6 to 11
    0x05820001u, 0x8D000000u, 0x8E000000u, 0x8F000000u, 0x90000000u, 0x91000000u,  // 12 to 17
    0x92000000u, 0x93000000u, 0x94000000u, 0x95000000u, 0x96000000u, 0x97000000u,  // 18 to 23
    0x98000000u, 0x99000000u, 0x9A000000u, 0x9B000000u, 0x9C000000u, 0x9D000000u,  // 24 to 29
    0x9E000000u, 0x9F000000u, 0xA0000000u, 0xA1000000u, 0xA2000000u, 0xA3000000u,  // 30 to 35
    0xA4000000u, 0xA5000000u, 0xA6000000u, 0xA7000000u, 0xA8000000u, 0xA9000000u,  // 36 to 41
    0xAA000000u, 0xAB000000u, 0xAC000000u, 0xAD000000u, 0xAE000000u, 0xAF000000u,  // 42 to 47
    0xB0000000u, 0xB1000000u, 0xB2000000u, 0xB3000000u, 0xB4000000u, 0xB5000000u,  // 48 to 53
    0xB6000000u, 0xB7000000u, 0xB8000000u, 0xB9000000u, 0xBA000000u, 0xBB000000u,  // 54 to 59
    0xBC000000u, 0xBD000000u, 0xBE000000u, 0xBF000000u, 0xC0000000u, 0xC1000000u,  // 60 to 65
    0xC2000000u, 0xC3000000u, 0xC4000000u, 0xC5000000u, 0xC6000000u, 0xC7000000u,  // 66 to 71
    0xC8000000u, 0xC9000000u, 0xCA000000u, 0xCB000000u, 0x01A20001u, 0xCD000000u,  // 72 to 77
    0xCE000000u, 0xCF000000u, 0xD0000000u, 0xD1000000u, 0xD2000000u, 0xD3000000u,  // 78 to 83
    0xD4000000u, 0xD5000000u, 0xD6000000u, 0xD7000000u, 0xD8000000u, 0xD9000000u,  // 84 to 89
    0xDA000000u, 0xDB000000u, 0xDC000000u, 0xDD000000u, 0xDE000000u, 0xDF000000u,  // 90 to 95
    0xE0000000u, 0xE1000000u, 0xE2000000u, 0xE3000000u, 0xE4000000u, 0xE5000000u,  // 96 to 101
    0xE6000000u, 0xE7000000u, 0xE8000000u, 0xE9000000u, 0xEA000000u, 0xEB000000u,  // 102 to 107
    0xEC000000u, 0xED000000u, 0xEE000000u, 0xEF000000u, 0xF0000000u, 0xF1000000u,  // 108 to 113
    0xF2000000u, 0xF3000000u, 0xF4000000u, 0xF5000000u, 0xF6000000u, 0xF7000000u,  // 114 to 119
    0xF8000000u, 0xF9000000u, 0xFA000000u, 0xFB000000u, 0xFC000000u, 0xFD000000u,  // 120 to 125
    0xFE000000u, 0xFF000000u, 0x80008000u, 0x80008100u, 0x80008200u, 0x80008300u,  // 126 to 131
    0x80008400u, 0x80008500u, 0x80008600u, 0x80008700u, 0x80008800u, 0x80008900u,  // 132 to 137
    0x80008A00u, 0x80008B00u, 0x80008C00u, 0x80008D00u, 0x80008E00u, 0x80008F00u,  // 138 to 143
    0x80009000u, 0x80009100u, 0x80009200u, 0x80009300u, 0x80009400u, 0x80009500u,  // 144 to 149
    0x80009600u, 0x80009700u, 0x80009800u, 0x80009900u, 0x80009A00u, 0x80009B00u,  // 150 to 155
    0x80009C00u, 0x80009D00u, 0x80009E00u, 0x80009F00u, 0x8000A000u, 0x8000A100u,  // 156 to 161
    0x8000A200u, 0x8000A300u, 0x8000A400u, 0x8000A500u, 0x8000A600u, 0x8000A700u,  // 162 to 167
    0x8000A800u, 0x8000A900u, 0x8000AA00u, 0x8000AB00u, 0x8000AC00u,               // 168 to 172
};

TEST(element_conversion, GivesEachElementItsVariableCode) {
  for (int n = 0; n <= Nordavell::last_element; ++n)
    EXPECT_EQ(Nordavell::element_conversion(std::uint16_t(n)).var_code, element_codes[n]) << "element " << n;
  // Beyond the table: no code.
  EXPECT_EQ(Nordavell::element_conversion(Nordavell::last_element + 1).var_code, 0u);
}

TEST(element_conversion, EveryElementHasACodeOfItsOwn) {
  std::map<std::uint32_t, std::vector<int>> elements_of_code;
  for (int n = 0; n <= Nordavell::last_element; ++n) {
    const std::uint32_t code = Nordavell::element_conversion(std::uint16_t(n)).var_code;
    elements_of_code[code].push_back(n);
    // Export finds the element again.
    if (n > 0) {
      EXPECT_EQ(Nordavell::element_of_variable(code).element_number, n) << n;
    }
  }
  for (const auto &[code, elements] : elements_of_code) EXPECT_EQ(elements.size(), 1u) << std::hex << code;
}

}  // namespace
