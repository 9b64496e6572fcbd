/*
 * Tests how VD::Clustering groups points. Test_clustering stands between the tests and the base
 * class: it supplies Named_cluster objects, which keep the file name they are handed, and a fixed
 * directory whose requests it counts. Each test fills a Geocoordinates set, builds the clustering
 * from that set and a radius in kilometres, calls cluster() and only then reads the groups through
 * sizes() or get_clusters(). The value returned by cluster() is compared with the number of
 * points, not of groups.
 */
#include "geodesy/clustering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodesy/great_circle.h"

namespace {

using geodesy::Geocoordinate_item;
using geodesy::Geocoordinates;

// Keeps the file names that the clustering hands over.
class Named_cluster : public VD::Clustering::Cluster {
public:
  using Cluster::Cluster;
  // Takes ownership, so the name can be read for as long as the cluster itself exists.
  bool take_file_name(std::unique_ptr<ORVEX::OS::Directory_entry_name> name) override {
    file_name = std::move(name);
    return true;
  }
  std::unique_ptr<ORVEX::OS::Directory_entry_name> file_name;
};

class Test_clustering : public VD::Clustering {
public:
  using Clustering::Clustering;
  // The clusters must be of this type, because the bounding box test casts the list items to
  // Named_cluster to reach file_name.
  std::unique_ptr<Cluster> new_cluster() const override { return std::make_unique<Named_cluster>(radius_km); }
  const ORVEX::OS::Directory_entry_name &get_cluster_directory() override {
    ++directory_requests;
    return directory;
  }
  // Gives the member count of each cluster in list order, so the expected vectors fix the order of
  // the clusters as well as their sizes. The cast to a reference throws std::bad_cast if an item
  // is not a Cluster.
  std::vector<uint32_t> sizes() const {
    std::vector<uint32_t> result;
    auto it = clusters.iterator();
    for (ORVEX::Item *item = it->first(); item; item = it->next())
      result.push_back(dynamic_cast<Cluster &>(*item).count());
    return result;
  }
  ORVEX::OS::Directory_entry_name_concrete directory{"/data/clusters", ORVEX::OS::entry_type_directory};
  int directory_requests = 0;
};

Geocoordinate at(float latitude, float longitude) {
  Geocoordinate point;
  point.set_latitude_dec_deg(latitude);
  point.set_longitude_dec_deg(longitude);
  return point;
}

// Points along a meridian, each the given distance north of the previous one.
void add_chain(Geocoordinates &set, Geocoordinate start, std::initializer_list<float> steps_km) {
  set.append(new Geocoordinate_item(start));
  for (const float step : steps_km) {
    // start is a by-value copy that moves on with each step, so distances add up: steps of 8, 30
    // and 8 km put points at 0, 8, 38 and 46 km.
    geodesy::move_north_km(step, start);
    set.append(new Geocoordinate_item(start));
  }
}

struct Clustering_case {
  const char *name;
  std::initializer_list<float> steps_km;
  float radius_km;
  std::vector<uint32_t> sizes;
};

TEST(Clustering, GroupsPointsJoinedByChainsWithinTheRadius) {
  // With steps of 8, 30 and 8 km and radius 10, only the 30 km gap is too wide, which leaves two
  // pairs. In the first row the ends are 16 km apart and still share a cluster through the middle
  // point.
  const Clustering_case cases[] = {
      {"row of three, 8 km apart, radius 10", {8.0f, 8.0f}, 10.0f, {3}},
      {"row of three, 8 km apart, radius 7", {8.0f, 8.0f}, 7.0f, {1, 1, 1}},
      {"gap splits the chain", {8.0f, 30.0f, 8.0f}, 10.0f, {2, 2}},
      {"radius 0 keeps points apart", {0.5f, 0.5f}, 0.0f, {1, 1, 1}},
      {"single point", {}, 10.0f, {1}},
  };
  for (const Clustering_case &c : cases) {
    SCOPED_TRACE(c.name);
    Geocoordinates source;
    add_chain(source, at(46.0f, -117.0f), c.steps_km);
    // Counted before clustering, so that the later comparison can show a change in the source set.
    const uint32_t points = source.count();
    Test_clustering clustering(source, c.radius_km);
    EXPECT_EQ(clustering.cluster(), points);
    EXPECT_EQ(clustering.sizes(), c.sizes);
    EXPECT_EQ(source.count(), points);  // the source set is not changed
    // One request is expected however many clusters the case yields.
    EXPECT_EQ(clustering.directory_requests, 1);
  }
}

TEST(Clustering, PointsLinkedOnlyThroughLaterPointsJoinTheSameCluster) {
  // Order in the set: both ends first, the middle last.
  Geocoordinates source;
  // middle and north begin as copies of south, so both moves are measured from south. The ends lie
  // 16 km apart, beyond the radius of 10, and each is 8 km from the middle.
  Geocoordinate south = at(46.0f, -117.0f), middle = south, north = south;
  geodesy::move_north_km(8.0f, middle);
  geodesy::move_north_km(16.0f, north);
  source.append(new Geocoordinate_item(south));
  source.append(new Geocoordinate_item(north));
  source.append(new Geocoordinate_item(middle));
  Test_clustering clustering(source, 10.0f);
  EXPECT_EQ(clustering.cluster(), 3u);
  EXPECT_EQ(clustering.sizes(), std::vector<uint32_t>{3});
}

TEST(Clustering, PointExactlyTheRadiusAwayJoins) {
  Geocoordinates source;
  const Geocoordinate a = at(46.0f, -117.0f), b = at(46.0f, -116.9f);
  source.append(new Geocoordinate_item(a));
  source.append(new Geocoordinate_item(b));
  // The radius is computed from the same two points and narrowed to float, which puts the pair at
  // the limit of the radius.
  const auto radius = static_cast<float>(geodesy::haversine_distance_km(a, b));
  Test_clustering clustering(source, radius);
  clustering.cluster();
  EXPECT_EQ(clustering.sizes(), std::vector<uint32_t>{2});
}

TEST(Clustering, EmptySetMakesNoCluster) {
  Geocoordinates source;
  Test_clustering clustering(source, 10.0f);
  EXPECT_EQ(clustering.cluster(), 0u);
  EXPECT_TRUE(clustering.sizes().empty());
}

TEST(Clustering, ClusterFilesAreNamedAfterTheBoundingBox) {
  Geocoordinates source;
  source.append(new Geocoordinate_item(at(46.5f, -117.5f)));
  source.append(new Geocoordinate_item(at(46.55f, -117.45f)));
  source.append(new Geocoordinate_item(at(10.0f, 20.0f)));
  // The first two points are roughly 7 km apart and join at radius 20; the third is far from both
  // and forms a cluster of its own.
  Test_clustering clustering(source, 20.0f);
  ASSERT_EQ(clustering.cluster(), 3u);
  std::vector<std::string> names;
  auto it = clustering.get_clusters().iterator();
  for (ORVEX::Item *item = it->first(); item; item = it->next()) {
    const auto &cluster = dynamic_cast<const Named_cluster &>(*item);
    ASSERT_NE(cluster.file_name, nullptr);
    names.push_back(cluster.file_name->c_str());
  }
  // A name holds the north-west corner, then the south-east one: highest latitude with lowest
  // longitude, then the reverse. A cluster of one point repeats the same corner.
  const std::vector<std::string> expected{"/data/clusters/46.55N117.50W_46.50N117.45W",
                                          "/data/clusters/10.00N020.00E_10.00N020.00E"};
  EXPECT_EQ(names, expected);
}

}  // namespace
