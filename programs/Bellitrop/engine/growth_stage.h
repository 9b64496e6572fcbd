#pragma once
// Growth stage codes 0 to 15 with their crop and fruit-tree labels (the
// variable names of observed dates) and the captions of stage changes.

#include <cstdint>

namespace Verdano {

constexpr int32_t stage_count = 16;

namespace stage {
constexpr int32_t none = 0;
constexpr int32_t sowing = 1;
constexpr int32_t germination = 2;
constexpr int32_t emergence = 3;
constexpr int32_t restart = 4;
constexpr int32_t active_growth = 5;
constexpr int32_t end_canopy_growth = 6;
constexpr int32_t flowering = 7;
constexpr int32_t filling = 8;
constexpr int32_t ripening = 9;  // fruit trees: veraison
constexpr int32_t rapid_fruit_development = 10;
constexpr int32_t maturity = 11;
constexpr int32_t harvestable = 12;
constexpr int32_t harvest = 13;
constexpr int32_t dormant = 14;
constexpr int32_t terminated = 15;
}  // namespace stage

// The labels of a code of 0 to 15 (outside that range: the empty text).
const char *crop_stage_label(int32_t code);
const char *fruit_tree_stage_label(int32_t code);
// The caption of a stage's beginning; fruit trees have their own wording.
const char *stage_caption(int32_t code, bool fruit_tree);

}  // namespace Verdano
