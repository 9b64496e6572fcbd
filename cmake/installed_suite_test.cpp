// The suite as cmake --install lays it out (in $SUITE_INSTALL_PREFIX): every
// program in the folder its callers start it from, the data files beside
// them, and every program finding this suite from its own path.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/application/vd_suite_directory.h"

namespace {

namespace fs = std::filesystem;

// An unset variable gives an empty path, because building fs::path from a null pointer is
// undefined. SetUp() then turns the empty path into a failure.
fs::path prefix() {
  const char *value = std::getenv("SUITE_INSTALL_PREFIX");
  return value ? fs::path(value) : fs::path();
}

// folder is relative to the install prefix and uses forward slashes; the tests join it to each
// program name with "/".
struct Folder_row {
  const char *folder;
  std::vector<const char *> programs;
};

// The layout of the installed suite: what each folder holds.
const std::vector<Folder_row> &layout() {
  // Built on the first call and kept for the whole run, so the loops in the tests can hold
  // references to its rows.
  static const std::vector<Folder_row> rows = {
      {"Verdano",
       {"Ambrovel", "Brunnick", "Cadrillon", "Malquarrie", "Skellimar", "Brambolet", "Corbellane", "Lumbreck",
        "Sorrivane", "Tollimer", "Kestrane", "Zindrellow", "Pomaretto", "generator", "Oskavell", "Fenwarrow",
        "convertor", "Yarnovel", "Bellitrop"}},
      {"ZEB", {"Nestrival", "Vollicrane", "Hestramont"}},
      {"ZEB/convert",
       {"Perrindal", "Hobrenna", "Mossvarrow", "Querrasol", "Gravossin", "Ilvandra", "Hevrillon", "Galvorran",
        "Nordavell", "Dremmick", "Wendrassil", "Orrenvale", "Pellivant", "Quimbert", "Ossaline", "Falvenor",
        "Falvenor_debug", "Falvenor_debug_2016"}},
      {"ZEB/collate", {"Mollrane"}},
      {"ZEB/spatial", {"Quessick", "Tindrel", "Wextrove", "Sarvelin"}},
      {"ZEB/spatial/interpolation", {"Tarvessin", "Tarquillan"}},
      {"common/weather", {"Glimmerholt"}},
      {"installation", {"Panterre"}},
  };
  return rows;
}

class Installed_suite : public ::testing::Test {
protected:
  // GTEST_FAIL is fatal, and googletest does not run the body of a test whose SetUp() failed
  // fatally. The bodies can therefore rely on prefix() being an existing directory.
  void SetUp() override {
    if (prefix().empty() || !fs::is_directory(prefix()))
      GTEST_FAIL() << "SUITE_INSTALL_PREFIX names no installed suite: " << prefix();
  }
};

// Collects the expected and the installed names as paths relative to the prefix and compares the
// two sets in both directions, then checks the mode of every program. A program added to the
// install rules needs an entry in layout() too, or it shows up as extra.
TEST_F(Installed_suite, HoldsEveryProgramAndDataFileInItsFolderAndNothingElse) {
  std::set<std::string> expected{"ZEB/convert/formats/Dremmick (YEAR JDAY MIN MAX RAIN RAD).tdf"};
  // The folder icons of the explorer's context table.
  for (const char *icon : {"folder_project", "database", "folder_scenarios", "folder_enterpises", "folder_scenario",
                           "output", "folder_weather", "folder_soil", "folder_rotation", "folder_crop",
                           "folder_management", "folder_biomatter", "XXX"})
    expected.insert(std::string("Icons/") + icon + ".ico");
  for (const Folder_row &row : layout())
    for (const char *program : row.programs) expected.insert(std::string(row.folder) + "/" + program);
  std::set<std::string> installed;
  // The iterator is written out because disable_recursion_pending() is a member of the iterator
  // and cannot be reached from the entries of a range-based for.
  for (auto it = fs::recursive_directory_iterator(prefix()); it != fs::recursive_directory_iterator(); ++it) {
    // Cuts the prefix off, so that <prefix>/ZEB/Nestrival becomes "ZEB/Nestrival", the form used
    // in the expected set.
    const std::string relative = it->path().lexically_relative(prefix()).string();
    // The project templates have a test of their own. Skipping the folder without entering it
    // keeps their files out of the extra list.
    if (relative.rfind("common/projects", 0) == 0) {
      it.disable_recursion_pending();
      continue;
    }
    // Folders are not compared, so an empty one goes unnoticed. A link to a file counts as a file
    // here, which is how Glimmerholt gets into the set.
    if (!it->is_directory()) installed.insert(relative);
  }
  std::vector<std::string> missing, extra;
  // set_difference needs both ranges sorted alike, which std::set guarantees.
  std::set_difference(expected.begin(), expected.end(), installed.begin(), installed.end(),
                      std::back_inserter(missing));
  std::set_difference(installed.begin(), installed.end(), expected.begin(), expected.end(), std::back_inserter(extra));
  EXPECT_EQ(missing, std::vector<std::string>()) << "not installed";
  EXPECT_EQ(extra, std::vector<std::string>()) << "installed but not in the layout";
  for (const Folder_row &row : layout())
    for (const char *program : row.programs) {
      const fs::path file = prefix() / row.folder / program;
      struct stat status {};
      // stat() follows links, so Glimmerholt is judged by the program it points to. The check is
      // fatal because status holds nothing useful after a failed call.
      ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
      EXPECT_TRUE(S_ISREG(status.st_mode) && (status.st_mode & S_IXUSR)) << file << " is no executable file";
    }
  // is_symlink() looks at the link itself while equivalent() compares what the paths resolve to;
  // together they rule out a copy and a link to another program.
  EXPECT_TRUE(fs::is_symlink(prefix() / "common/weather/Glimmerholt"));
  EXPECT_TRUE(fs::equivalent(prefix() / "common/weather/Glimmerholt", prefix() / "ZEB/Nestrival"));
}

TEST_F(Installed_suite, EveryProgramFindsThisSuiteFromItsPath) {
  // Canonical, because the root found for each program is compared as text: a relative prefix or
  // one that runs through a link would differ in spelling.
  const std::string root = fs::canonical(prefix()).string();
  for (const Folder_row &row : layout())
    for (const char *program : row.programs) {
      const std::string file = root + "/" + row.folder + "/" + program;
      const ORVEX::OS_FS::Program_and_suite located =
          VD::locate_program_and_suite(ORVEX::OS::Directory_entry_name_concrete(file, ORVEX::OS::entry_type_file));
      // Fatal, since the next two checks dereference the suite.
      ASSERT_TRUE(located.suite) << file;
      EXPECT_TRUE(located.suite->is_valid()) << file;
      EXPECT_EQ(std::string(located.suite->c_str()), root) << file;
    }
}

// A file that cannot be opened gives an empty string, so the comparisons and searches below fail
// instead of throwing. Binary mode keeps the line ends as they are.
std::string read(const fs::path &file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

TEST_F(Installed_suite, HoldsTheProjectTemplatesSkeletonAndExample) {
  for (const char *name : {"skeleton", "example"}) {
    const fs::path project = prefix() / "common/projects" / name;
    EXPECT_EQ(read(project / ".VD_project"), "[project]\n") << name;
    EXPECT_TRUE(fs::is_directory(project / "Scenarios")) << name;
    for (const char *kind : {"Crop", "Soil", "Weather", "Management", "Rotation", "Biomatter", "Format", "Output"})
      EXPECT_TRUE(fs::is_directory(project / "Database" / kind)) << name << " " << kind;
  }
  const fs::path example = prefix() / "common/projects/example";
  // The path is relative to the scenario's own folder: two steps up from Scenarios/example is the
  // project, which holds Database/Weather.
  EXPECT_NE(read(example / "Scenarios/example/.Verdano_scenario")
                .find("weather_database=../../Database/Weather/perrindal_sample.ZEB"),
            std::string::npos);
  // file_size() throws for a missing file, so this line also demands that the file exists.
  EXPECT_GT(fs::file_size(example / "Database/Weather/perrindal_sample.ZEB"), 0u);
  EXPECT_TRUE(fs::is_regular_file(example / "Database/Soil/example.VD_soil"));
  EXPECT_TRUE(fs::is_regular_file(example / "Database/Rotation/example.VD_rotation"));
  // The rotation sows the template's own crop with its own management, named
  // from the rotation's folder.
  const std::string rotation = read(example / "Database/Rotation/example.VD_rotation");
  // The leading "=" and the line end make the search match a whole value, not part of a longer
  // path. Joined to Database/Rotation, the same name must then lead to a real file.
  for (const char *name : {"../Crop/example.VD_crop", "../Management/example.VD_management"}) {
    EXPECT_NE(rotation.find(std::string("=") + name + "\n"), std::string::npos) << name;
    EXPECT_TRUE(fs::is_regular_file(example / "Database/Rotation" / name)) << name;
  }
}

}  // namespace
