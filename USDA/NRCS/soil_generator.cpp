/*
 * Builds one soil per map unit from the survey's horizon rows and stores it in the soil database.
 * The process method orders the rows so that each component's horizons come together, places them
 * layer by layer in a pending component, and joins that component to its map unit when the next
 * component begins. Joining completes the component and compares it with the predominant one so
 * far; when the map unit changes, the predominant component is delivered. The pending pointer
 * refers either to the component held in pending_owned or to one already in the current map unit.
 */
#include "USDA/NRCS/soil_generator.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "USDA/NRCS/soil_texture_class.h"

namespace USDA_NRCS::STATSGO2_SSURGO {

namespace {

constexpr float filled_profile_depth_m = 3.0f;

bool near_zero(double value, double tolerance) { return std::fabs(value) <= tolerance; }

void recompute(VD::Composed_soil_parameters &soil, uint8_t layer) {
  if (Soil_texture_hydraulics *hydraulics = soil.provide_texture_hydraulics(layer)) hydraulics->recompute();
}

}  // namespace

// The cast relies on the list holding survey components, which is what join_pending adds. The
// pointer returned stays the map unit's and dies with it.
Component_composition *Mapunit_composition::find_component(const std::string &cokey) const {
  for (const auto &component : components) {
    auto *survey = static_cast<Component_composition *>(component.get());
    if (survey->record.cokey() == cokey) return survey;
  }
  return nullptr;
}

// A larger share is required but not enough: with 60 percent against 40, classes 2 and 2 win
// against 3 and 3, while 6 and 6 lose, being neither good, better nor the same. Equal shares leave
// P in place.
bool is_more_predominant(const Component_composition &K, const Component_composition &P) {
  const int32_t K_dry = K.record.nirrcapcl(), K_irrigated = K.record.irrcapcl();
  const int32_t P_dry = P.record.nirrcapcl(), P_irrigated = P.record.irrcapcl();
  const bool good = (K_dry >= 1 && K_dry <= 4) || (K_irrigated >= 1 && K_irrigated <= 4);
  const bool better = (good && K_dry < P_dry) || K_irrigated < P_irrigated;
  const bool same = K_dry == P_dry || K_irrigated == P_irrigated;
  const bool larger = K.record.comppct_r() > P.record.comppct_r();
  return larger && (good || better || same);
}

// Puts one horizon into the layer its desgnvert names. Layers count from 1 to 20, and nothing is
// placed once bedrock is met, so a component's horizons must come from the top down.
void place_horizon(const CHorizon_record &horizon, Component_composition &component, Database &database) {
  VD::Composed_soil_parameters &soil = component.soil_parameters;
  const auto L = static_cast<uint8_t>(horizon.number("desgnvert"));
  if (L == 0 || L > 20 || soil.bound_by_bedrock()) return;
  soil.number_layers = std::max(soil.number_layers, L);
  // A thickness of zero is replaced by the depth difference: top 20 and bottom 45 give 25 cm,
  // stored as 0.25 m.
  const double thickness_cm = near_zero(horizon.number("hzthk_r"), 0.00001)
                                  ? horizon.number("hzdepb_r") - horizon.number("hzdept_r")
                                  : horizon.number("hzthk_r");
  soil.thickness[L] = static_cast<float>(thickness_cm * 0.01);
  soil.sand[L] = static_cast<float>(horizon.number("sandtotal_r"));
  soil.clay[L] = static_cast<float>(horizon.number("claytotal_r"));
  soil.silt[L] = static_cast<float>(horizon.number("silttotal_r"));
  soil.pH[L] = static_cast<float>(horizon.number("ph1to1h2o_r"));
  soil.organic_matter[L] = static_cast<float>(horizon.number("om_r"));
  soil.organic_matter_low[L] = static_cast<float>(horizon.number("om_l"));
  soil.organic_matter_high[L] = static_cast<float>(horizon.number("om_h"));
  bool complete = VD::is_texture_complete(soil.sand[L], soil.clay[L], soil.silt[L]);
  if (!complete) {
    Soil_texture_class texture;
    CHtexturegrp_record group;
    if (database.get_texture_group_of_horizon(horizon.chkey(), group)) texture.parse_abbreviation(group.texture());
    soil.sand[L] = texture.sand;
    soil.clay[L] = texture.clay;
    soil.silt[L] = texture.silt;
    // Bedrock, or a texture whose code is 0, ends the profile above this layer. At L = 1 that
    // leaves no layers, and complete_component then skips the layer work.
    if (texture.code == 0 || texture.code == Soil_texture_class::unweathered_bedrock ||
        texture.code == Soil_texture_class::weathered_bedrock) {
      soil.bound_by_bedrock() = true;
      soil.number_layers = static_cast<uint8_t>(L - 1);
      soil.sand[L] = soil.clay[L] = soil.silt[L] = 0.0f;
    } else {
      complete = true;
    }
  }
  soil.texture_complete[L] = complete;
  if (!complete) return;
  soil.provide_texture_hydraulics(L);
  // The layer above is still incomplete when no horizon was placed there; a bedrock layer would
  // have stopped the profile. It borrows this layer's texture, and its thickness if it has none:
  // with layers 1 and 3 given, 2 becomes a copy of 3.
  if (L > 1 && !soil.texture_complete[L - 1]) {
    const auto above = static_cast<uint8_t>(L - 1);
    soil.provide_texture_hydraulics(above);
    if (near_zero(soil.thickness[above], 0.0001)) soil.thickness[above] = soil.thickness[L];
    soil.sand[above] = soil.sand[L];
    soil.clay[above] = soil.clay[L];
    soil.silt[above] = soil.silt[L];
    soil.texture_complete[above] = true;
    recompute(soil, above);
    soil.user_value[above] = static_cast<int16_t>(soil.user_value[above] | 0x0001);
  }
  soil.user_value[L] = static_cast<int16_t>(soil.user_value[L] | 0x0001);
  recompute(soil, L);
  component.profile_depth += soil.thickness[L];
}

void complete_component(Component_composition &component) {
  VD::Composed_soil_parameters &soil = component.soil_parameters;
  const Component_record &record = component.record;
  if (soil.number_layers != 0) {
    soil.provide_all_texture_hydraulics();
    // The last layer is continued downward: 1.2 m in 3 layers gains a fourth of 1.8 m with the
    // third's texture. With 20 layers there is no room for another.
    if (!soil.bound_by_bedrock() && component.profile_depth < filled_profile_depth_m && soil.number_layers < 20) {
      const auto n = static_cast<uint8_t>(soil.number_layers + 1);
      soil.thickness[n] = filled_profile_depth_m - component.profile_depth;
      soil.sand[n] = soil.sand[n - 1];
      soil.clay[n] = soil.clay[n - 1];
      soil.silt[n] = soil.silt[n - 1];
      recompute(soil, n);
      soil.number_layers = n;
    }
  }
  soil.description = record.text("compname");
  soil.steepness = static_cast<float>(record.number("slope_r"));
  soil.slope_length = static_cast<float>(record.number("slopelenusle_r"));
  if (soil.slope_length != 0.0f) soil.slope_length = 100.0f;
  soil.write_used_layers_only = true;
  soil.capability_class_irrigated = static_cast<float>(record.irrcapcl());
  soil.capability_class_dryland = static_cast<float>(record.nirrcapcl());
  soil.agricultural_dryland = soil.capability_class_dryland > 0.0001f;
  soil.agricultural_irrigated = soil.capability_class_irrigated > 0.0001f;
  soil.hydrologic_group.set(record.hydgrp());
  soil.albedo_dry = static_cast<float>(record.number("albedodry_r"));
  if (near_zero(soil.albedo_dry, 0.000001)) soil.albedo_dry = 0.08f;
  soil.albedo_wet = soil.albedo_dry * 1.7f;
}

Soil_generator::Soil_generator(const Database::Arguments &options, const ORVEX::Seclusion &inclusion,
                               VD::Soil_database &soil_database_, std::ostream &log_, std::ostream &errors_)
    : database(options, inclusion, log_, errors_), soil_database(soil_database_), log(log_), errors(errors_) {}

Soil_generator::~Soil_generator() = default;

void Soil_generator::complete(Component_composition &component) {
  complete_component(component);
  component.soil_parameters.complete();
}

// Stores the current map unit's predominant component under the map unit's key, or warns when
// there is none, then destroys the map unit. Without a current one it does nothing, so a second
// call stores nothing twice.
void Soil_generator::deliver() {
  if (!current) return;
  if (current->predominate_component_composition)
    soil_database.set_map_unit_soil(current->record.mukey(), current->record.mukey(),
                                    *current->predominate_component_composition);
  else
    log << "Warning: No predominant component: " << current->record.mukey() << '\n';
  // A pending component held by this map unit goes with it.
  if (pending && !pending_owned && current->find_component(pending->record.cokey()) == pending) pending = nullptr;
  current.reset();
}

// The unit before is delivered even if the new one cannot be read; then null is returned and there
// is no current unit.
Mapunit_composition *Soil_generator::provide_mapunit(const std::string &mukey) {
  if (current && current->record.mukey() == mukey) return current.get();
  deliver();
  auto made = std::make_unique<Mapunit_composition>();
  if (!database.get_mapunit(mukey, made->record)) return nullptr;
  current = std::move(made);
  return current.get();
}

// False means the map unit could not be read; the component then stays in pending_owned until
// process replaces or drops it.
bool Soil_generator::join_pending() {
  if (!pending_owned) {
    // A component met again is already in its map unit's list.
    if (!pending) return true;
    pending = nullptr;
    return true;
  }
  Mapunit_composition *mapunit = provide_mapunit(pending_owned->record.mukey());
  if (!mapunit) return false;
  Component_composition &component =
      static_cast<Component_composition &>(mapunit->add_component(std::move(pending_owned)));
  pending = nullptr;
  complete(component);
  auto *predominant = static_cast<Component_composition *>(mapunit->predominate_component_composition);
  // The first component of a map unit is taken whatever its share or classes.
  if (!predominant || is_more_predominant(component, *predominant))
    mapunit->predominate_component_composition = &component;
  return true;
}

namespace {

std::vector<const Table_indexer::Indice *> horizons_by_component(const Table_indexer &horizons,
                                                                 const Table_indexer &components) {
  // Map units and their components in the order their first horizon is met,
  // so that each component's horizons, and each map unit's components, are
  // taken together whatever the order of the keys.
  std::unordered_map<std::string, std::size_t> mapunit_rank, component_rank;
  struct Ranked {
    std::size_t mapunit, component;
    const Table_indexer::Indice *entry;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(horizons.entries().size());
  for (const Table_indexer::Indice &entry : horizons.entries()) {
    const Table_indexer::Indice *component = components.find(entry.parent_key);
    const std::string mukey = component ? component->parent_key : std::string();
    // The rank is the number of keys seen before, and a known key keeps its own: B, A, B get 0, 1,
    // 0. Horizons whose component is not indexed share one map unit rank.
    const std::size_t mapunit = mapunit_rank.try_emplace(mukey, mapunit_rank.size()).first->second;
    const std::size_t rank = component_rank.try_emplace(entry.parent_key, component_rank.size()).first->second;
    ranked.push_back({mapunit, rank, &entry});
  }
  // Stable, so horizons of one component keep the index's order. The entries are pointers into the
  // horizon index, which must stay unchanged while the order is used.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
    return a.mapunit != b.mapunit ? a.mapunit < b.mapunit : a.component < b.component;
  });
  std::vector<const Table_indexer::Indice *> order;
  order.reserve(ranked.size());
  for (const Ranked &item : ranked) order.push_back(item.entry);
  return order;
}

}  // namespace

uint32_t Soil_generator::process() {
  const Table_indexer &horizons = database.provide_horizon_index();
  const std::vector<const Table_indexer::Indice *> order =
      horizons_by_component(horizons, database.provide_component_index());
  std::string previous_cokey;
  uint32_t count = 0;
  for (std::size_t begin = 0, end = 0; begin < order.size(); begin = end) {
    // One component's horizons, placed from the top layer down.
    std::vector<std::unique_ptr<CHorizon_record>> rows;
    // The end mark runs to the first row of another component, and the next round starts there.
    for (end = begin; end < order.size() && order[end]->parent_key == order[begin]->parent_key; ++end) {
      // Counted before reading, so the result includes rows that could not be read.
      ++count;
      auto horizon = std::make_unique<CHorizon_record>();
      if (!database.get_horizon(*order[end], *horizon)) {
        errors << "error: unable to read horizon row " << order[end]->key << " of "
               << database.provide_horizon_table().path << std::endl;
        continue;
      }
      rows.push_back(std::move(horizon));
    }
    // place_horizon stops at bedrock and looks at the layer above, so it needs this order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a->number("desgnvert") < b->number("desgnvert"); });
    for (const auto &row : rows) {
      const CHorizon_record &horizon = *row;
      const std::string &cokey = horizon.cokey();
      if (cokey != previous_cokey && pending) join_pending();
      if (!pending || pending->record.cokey() != cokey) {
        if (current)
          if (Component_composition *again = current->find_component(cokey)) {
            log << "mapunit has component" << '\n';
            pending_owned.reset();
            pending = again;
          }
        if (!pending || pending->record.cokey() != cokey) {
          pending_owned = std::make_unique<Component_composition>();
          database.get_component(cokey, pending_owned->record);
          pending_owned->percent = pending_owned->record.comppct_r();
          pending = pending_owned.get();
        }
      }
      place_horizon(horizon, *pending, database);
      previous_cokey = cokey;
    }
  }
  // No further row arrives to trigger the join of the last component, and its map unit has no
  // successor to trigger the delivery.
  if (pending) join_pending();
  deliver();
  // A failed join leaves both set; clearing them lets the next run begin without leftovers.
  pending = nullptr;
  pending_owned.reset();
  return count;
}

}  // namespace USDA_NRCS::STATSGO2_SSURGO
