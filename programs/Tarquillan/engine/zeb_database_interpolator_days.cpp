// The days of a year as bits, 64 to a word: the days a series' records
// hold and those whose quality is valid; a run of days' values taken with
// their qualities.

#include "programs/Tarquillan/engine/zeb_database_interpolator.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "programs/Tarquillan/engine/zeb_database_interpolator_parts.h"

namespace tarquillan_interpolator_parts {

bool mark_slots(Day_words &marks, std::size_t first, std::size_t count) {
  bool any = false;
  for (std::size_t slot = first, end = first + count; slot < end;) {
    const std::size_t word = slot / 64, from = slot % 64, to = std::min<std::size_t>(64, from + (end - slot));
    const std::uint64_t bits = (to - from == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (to - from)) - 1)) << from;
    any |= (marks[word] & bits) != 0;
    marks[word] |= bits;
    slot += to - from;
  }
  return any;
}

namespace {

// The days of a year's bytes as bits, eight at a time from the slot on: a
// flag counts when it is 1 (flags are 0 or 1), a quality when its bit 0x80
// is clear (a valid quality is below 128).
void pack_days(const std::uint8_t *bytes, bool qualities, std::size_t slot, Day_words &words) {
  for (; slot < year_slots; slot += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes + slot, std::min<std::size_t>(8, year_slots - slot));
    const std::uint64_t ones = qualities ? (~eight >> 7) & 0x0101010101010101u : eight & 0x0101010101010101u;
    // Byte j's low bit to bit j: the products of the eight bytes meet, without carries, in the top byte.
    std::uint64_t bits = (ones * 0x0102040810204080u) >> 56;
    if (slot + 8 > year_slots) bits &= (std::uint64_t{1} << (year_slots - slot)) - 1;
    words[slot / 64] |= bits << (slot % 64);
  }
}

Day_words packed_days(const std::uint8_t *bytes, bool qualities) {
  Day_words words{};
  std::size_t slot = 0;
#if defined(__SSE2__)
  // A quality's bit 0x80 is the top bit of its byte: sixteen days at once.
  if (qualities)
    for (; slot + 16 <= year_slots; slot += 16) {
      const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + slot));
      const auto not_valid = static_cast<std::uint16_t>(_mm_movemask_epi8(sixteen));
      words[slot / 64] |= std::uint64_t(static_cast<std::uint16_t>(~not_valid)) << (slot % 64);
    }
#endif
  pack_days(bytes, qualities, slot, words);
  return words;
}

}  // namespace

Day_words day_words(const std::uint8_t *flags) { return packed_days(flags, false); }

Day_words valid_quality_days(const std::uint8_t *qualities) { return packed_days(qualities, true); }

void mark_valid(std::uint8_t *__restrict valid, const std::uint8_t *__restrict qualities, std::size_t days) {
  for (std::size_t j = 0; j < days; ++j) valid[j] |= static_cast<std::uint8_t>(qualities[j] < first_not_valid_quality);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void take_days(const float *__restrict from, const std::uint8_t *from_qualities, std::size_t days,
               float *__restrict values, std::uint8_t *qualities) {
  if (qualities != from_qualities) std::memcpy(qualities, from_qualities, days);
  for (std::size_t j = 0; j < days; ++j) {
    // All bits of the value, or none: one pass over the days, no branch.
    const std::uint32_t keep = 0u - static_cast<std::uint32_t>(qualities[j] < first_not_valid_quality);
    values[j] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(from[j]) & keep);
  }
}

}  // namespace tarquillan_interpolator_parts
