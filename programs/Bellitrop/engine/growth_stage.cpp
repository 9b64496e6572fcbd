/*
 * Turns growth stage codes into labels and captions, with a separate wording for fruit trees.
 */
#include "programs/Bellitrop/engine/growth_stage.h"

#include <string>

#include "Verdano/source/synchronization.h"

namespace Verdano {

namespace {
// Indexed by stage code, so the order must follow the constants in growth_stage.h.
const char *const crop_captions[stage_count] = {
    "Preplanting fallow", "Preplanting fallow", "Germination",         "Emergence",       "Restart",
    "Active growth",      "End canopy growth",  "Flowering(anthesis)", "Yield formation", "Ripening",
    "Rapid fruit growth", "Maturity",           "Harvestable",         "Harvest",         "Dormant or Inactive",
    "Terminated"};

// The label of a code from an enumeration of the model's stage sequences.
template <typename Sequence>
const char *label_of(int32_t code) {
  if (code < 0 || code >= stage_count) return "";
  // Each sequence type has its own table. A label is built at its first use and then kept, so the
  // pointer returned stays valid after the call.
  static std::string labels[stage_count];
  std::string &label = labels[code];
  if (label.empty()) Sequence(code).append_label_to(label);
  return label.c_str();
}
}  // namespace

const char *crop_stage_label(int32_t code) { return label_of<Normal_crop_event_sequence_clad>(code); }
const char *fruit_tree_stage_label(int32_t code) { return label_of<Fruit_tree_event_sequence_clad>(code); }

const char *stage_caption(int32_t code, bool fruit_tree) {
  if (code < 0 || code >= stage_count) return "";
  // Three codes are worded differently for fruit trees; the others fall through to the crop
  // captions.
  if (fruit_tree) {
    switch (code) {
      case stage::restart:
        return "Bud break";
      case stage::filling:
        return "Initial fruit growth";
      case stage::ripening:
        return "Veraison";
      default:
        break;
    }
  }
  return crop_captions[code];
}

}  // namespace Verdano
