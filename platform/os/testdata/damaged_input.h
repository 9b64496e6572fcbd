#pragma once
// Test helper: damaged copies of a valid input, for the robustness tests of
// the parsers of outside files and texts. The copies are made from a seeded
// generator, so every run feeds the same inputs.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// The most a reading of a damaged input may take. A walk over all that its
// damaged counts announce (billions of records or elements) takes minutes;
// the sound reading stops at once, well under a second even under the
// sanitizers. The wide margin between them keeps a busy machine from
// tripping the bound, which only a real walk or hang crosses.
inline constexpr std::chrono::seconds hang_bound{60};

// Counts and lengths that break careless readers.
inline const std::vector<std::string> &extreme_numbers() {
  static const std::vector<std::string> numbers = {"-1",
                                                   "0",
                                                   "-0",
                                                   "65535",
                                                   "65536",
                                                   "99999999",
                                                   "2147483647",
                                                   "2147483648",
                                                   "-2147483648",
                                                   "-2147483649",
                                                   "4294967295",
                                                   "4294967296",
                                                   "18446744073709551616",
                                                   "1e308",
                                                   "-1e308",
                                                   "nan",
                                                   "inf",
                                                   "0x7FFFFFFF"};
  return numbers;
}

class Damaged_input {
public:
  explicit Damaged_input(std::uint32_t seed) : random(seed) {}

  // The input cut at up to cuts evenly spread points (every point of a
  // short input), then count copies with random damage of the kinds below.
  std::vector<std::string> variants(std::string_view valid, std::size_t count, std::size_t cuts = 64) {
    std::vector<std::string> result;
    const std::size_t step = std::max<std::size_t>(1, valid.size() / std::max<std::size_t>(1, cuts));
    for (std::size_t end = 0; end < valid.size(); end += step) result.emplace_back(valid.substr(0, end));
    for (std::size_t i = 0; i < count; ++i) result.push_back(damage(valid));
    return result;
  }

  // One to three damages of random kinds.
  std::string damage(std::string_view valid) {
    std::string text(valid);
    const int rounds = 1 + below(3);
    for (int i = 0; i < rounds; ++i) damage_once(text);
    return text;
  }

  // A number in [0, n); 0 when n is 0.
  int below(std::size_t n) {
    if (n == 0) return 0;
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
  }

  std::mt19937 &generator() { return random; }

private:
  // Bytes that often trip a parser: NUL, line ends, separators, high bytes.
  char awkward_byte() {
    static constexpr char awkward[] = {'\0', '\n', '\r',       '\t',       ' ',        '=',        '[',       ']', ',',
                                       ';',  ':',  '"',        '\'',       '#',        '-',        '.',       '/', '\\',
                                       '%',  '*',  char(0x7F), char(0x80), char(0xB0), char(0xFF), char(0xFE)};
    if (below(2) == 0) return awkward[below(sizeof awkward)];
    return static_cast<char>(below(256));
  }

  void damage_once(std::string &text) {
    const std::size_t at = static_cast<std::size_t>(below(text.size() + 1));
    switch (below(9)) {
      case 0:  // flip bytes
        for (int n = 1 + below(8); n > 0 && !text.empty(); --n)
          text[static_cast<std::size_t>(below(text.size()))] = awkward_byte();
        break;
      case 1:  // insert bytes
        for (int n = 1 + below(8); n > 0; --n)
          text.insert(text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size())), awkward_byte());
        break;
      case 2:  // delete a range
        text.erase(std::min(at, text.size()), static_cast<std::size_t>(1 + below(64)));
        break;
      case 3:  // duplicate a range
        text.insert(at, text.substr(at, static_cast<std::size_t>(1 + below(128))));
        break;
      case 4: {  // a digit run becomes an extreme number
        std::size_t digit = text.find_first_of("0123456789", at);
        if (digit == std::string::npos) digit = text.find_first_of("0123456789");
        if (digit == std::string::npos) break;
        std::size_t end = digit;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        const auto &numbers = extreme_numbers();
        text.replace(digit, end - digit, numbers[static_cast<std::size_t>(below(numbers.size()))]);
        break;
      }
      case 5: {  // a very long run of one byte
        const char filler = below(2) == 0 ? 'x' : '9';
        text.insert(at, static_cast<std::size_t>(1000 + below(70000)), filler);
        break;
      }
      case 6: {  // a field goes missing: from one separator to the next
        const std::size_t start = text.find_first_of(",;=\t \n", at);
        if (start == std::string::npos) break;
        const std::size_t end = text.find_first_of(",;=\t \n", start + 1);
        text.erase(start, end == std::string::npos ? std::string::npos : end - start);
        break;
      }
      case 7: {  // binary: 1, 2 or 4 bytes become an extreme little-endian value
        static constexpr std::uint32_t values[] = {0,      1,      0x7F,       0x80,        0xFF,
                                                   0xFFFF, 0x8000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
        const std::uint32_t value = values[below(sizeof values / sizeof values[0])];
        const std::size_t width = std::size_t{1} << below(3);
        if (text.size() < width) break;
        const std::size_t offset = static_cast<std::size_t>(below(text.size() - width + 1));
        for (std::size_t b = 0; b < width; ++b) text[offset + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
        break;
      }
      default:  // cut at a random point
        text.resize(std::min(at, text.size()));
        break;
    }
  }

  std::mt19937 random;
};

}  // namespace test_support
