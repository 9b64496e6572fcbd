/*
 * Works on clones of the source points: one point is taken from the pool as a seed, its cluster is
 * grown until nothing more links to it, and the next seed comes from what is left. A cluster is
 * named from its extent only once it is complete.
 */
#include "geodesy/clustering.h"

#include <vector>

#include "geodesy/great_circle.h"

namespace VD {

bool Clustering::Cluster::take_file_name(std::unique_ptr<ORVEX::OS::Directory_entry_name>) { return true; }

Clustering::Clustering(geodesy::Geocoordinates &source_, float radius_km_) : source(source_), radius_km(radius_km_) {}

uint32_t Clustering::cluster() {
  pool.append_clones_from(source, 0, 0xFFFFFFFFu);
  const ORVEX::OS::Directory_entry_name &directory = get_cluster_directory();
  uint32_t placed = 0;
  while (ORVEX::Item *seed = pool.pop_first()) {
    std::unique_ptr<Cluster> made = new_cluster();
    Cluster &cluster = *made;
    cluster.append(seed);
    // The list takes over the pointer, which leaves made empty; the reference taken earlier still
    // reaches the cluster.
    clusters.append(made.release());
    // The 1 counts the seed, which grow does not include in its total.
    placed += 1 + grow(cluster, pool);
    std::string box;
    cluster.get_extent().append_point_text(box);
    cluster.take_file_name(std::make_unique<ORVEX::OS::Directory_entry_name_concrete>(
        directory, box.c_str(), std::wstring(), ORVEX::OS::entry_type_file));
  }
  return placed;
}

// With points at 0, 8 and 16 km on a line, radius 10 and the seed at 0, the first pass links 8,
// the second links 16 through 8, and the third finds nothing, so 2 is returned. Each pass but the
// last shrinks the pool, so the loop ends.
uint32_t Clustering::grow(Cluster &cluster, geodesy::Geocoordinates &pool_) const {
  uint32_t total = 0;
  while (true) {
    // Points of the pool within the radius of a point of the cluster; moved
    // after the pass so that neither list changes while it is walked.
    std::vector<ORVEX::Item *> linked;
    auto candidates = pool_.iterator();
    for (ORVEX::Item *candidate = candidates->first(); candidate; candidate = candidates->next()) {
      const Geocoordinate *p = geodesy::geocoordinate_of(candidate);
      if (!p) continue;
      auto members = cluster.iterator();
      for (ORVEX::Item *member = members->first(); member; member = members->next()) {
        const Geocoordinate *c = geodesy::geocoordinate_of(member);
        // A distance equal to the radius still links. The radius is the cluster's own, so an
        // override of new_cluster can vary it.
        if (c && static_cast<float>(geodesy::haversine_distance_km(*c, *p)) <= cluster.radius_km) {
          linked.push_back(candidate);
          // One link is enough; listing the candidate twice would detach it twice.
          break;
        }
      }
    }
    if (linked.empty()) return total;
    for (ORVEX::Item *point : linked) cluster.append(pool_.detach(point));
    total += static_cast<uint32_t>(linked.size());
  }
}

}  // namespace VD
