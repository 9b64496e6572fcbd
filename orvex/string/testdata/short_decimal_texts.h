#pragma once
// Decimal texts of 1 to 17 digits, with or without a minus sign and a point
// at any place: around the 15 digits a short decimal reading takes, for
// comparing a reader with from_chars bit for bit.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> random_short_decimal_texts(std::size_t count, std::uint64_t seed = 20261228) {
  std::mt19937_64 random(seed);
  std::vector<std::string> texts;
  texts.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    std::string text = random() % 2 ? "-" : "";
    for (int d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    if (const auto point = static_cast<std::size_t>(random() % (digits + 1)); point > 0 && point < text.size())
      text.insert(text.size() - point, ".");
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace test_support
