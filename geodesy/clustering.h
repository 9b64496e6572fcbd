#pragma once
// Splits a set of points into clusters of neighbours: two points share a
// cluster when a chain of points joins them in which no step is longer than
// the clustering radius. Each cluster is named after its bounding box.

#include <cstdint>
#include <memory>
#include <string>

#include "geodesy/geocoordinates.h"
#include "orvex/OS/directory_entry_name.h"
#include "orvex/container/unidirectional_list.h"

namespace VD {

class Clustering {
public:
  class Cluster : public geodesy::Geocoordinates, public ORVEX::Item {
  public:
    explicit Cluster(float radius_km) : radius_km(radius_km) {}
    ~Cluster() override = default;

    // Receives the cluster's file name; the base keeps nothing (true).
    virtual bool take_file_name(std::unique_ptr<ORVEX::OS::Directory_entry_name> file_name);
    // Leaves the text unchanged.
    const char *label_string(std::string &buffer) const override { return buffer.c_str(); }

    float radius_km;
  };

  // source is not owned and not changed.
  Clustering(geodesy::Geocoordinates &source, float radius_km);
  virtual ~Clustering() = default;

  virtual std::unique_ptr<Cluster> new_cluster() const { return std::make_unique<Cluster>(radius_km); }
  // The folder in which the cluster files are named.
  virtual const ORVEX::OS::Directory_entry_name &get_cluster_directory() = 0;

  // Clusters every point of the source set; the number of points placed.
  uint32_t cluster();
  // Moves into the cluster every pool point linked to it; how many moved.
  uint32_t grow(Cluster &cluster, geodesy::Geocoordinates &pool) const;

  const ORVEX::Unidirectional_list &get_clusters() const { return clusters; }

protected:
  geodesy::Geocoordinates &source;
  geodesy::Geocoordinates pool;  // points not yet clustered
  float radius_km;
  ORVEX::Unidirectional_list clusters{false, true};
};

}  // namespace VD
