#pragma once
// Colour ramps: a fixed number of colours for values that are shown in
// colour. A colour is red in bits 0-7, green in bits 8-15 and blue in bits
// 16-23; bits 24-31 are zero.

#include <cstdint>
#include <vector>

namespace ORVEX {

class Color_ramp {
public:
  virtual ~Color_ramp() = default;
  virtual uint32_t get_color(uint16_t index) const = 0;
  virtual uint16_t get_count() const = 0;
};

// Colours spaced evenly from a start colour towards an end colour; the last
// entry stops one step short of the end colour.
class Color_ramp_2points : public virtual Color_ramp {
public:
  Color_ramp_2points(uint16_t count, uint32_t start_color, uint32_t end_color);
  ~Color_ramp_2points() override = default;

  // An index at or past the end gives the last entry; a ramp of no entries
  // gives its start colour.
  uint32_t get_color(uint16_t index) const override;
  uint16_t get_count() const override;

private:
  std::vector<uint32_t> colors;
  uint32_t start_color;
  uint32_t end_color;
  uint16_t count;
};

}  // namespace ORVEX
