/*
 * Runs the generation of management files on real files in a temporary folder and checks the
 * names, counts, problems and contents that come back. The fixture writes four management files
 * and prepares a request with nothing ticked; a test fills in the template, files and multipliers,
 * calls run() and looks into the "run1" folder. Contents are judged by reading them back through
 * the suite's own management classes, by dumping them with python3's INI reader, or by searching
 * the plain text. Multiplier rows, identifiers, templates and clearing are also tested by direct
 * calls, without a generation.
 */
#include "programs/Pomaretto/engine/management_generation.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cmath>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Verdano/source/management_parameters.h"
#include "Verdano/source/testdata/management_4_9_fixtures.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
namespace fixtures = management_fixtures;
using namespace Pomaretto;

// A management folder with the fixtures, and requests on it.
class Generation : public ::testing::Test {
protected:
  // Leaves the page files and both multiplier lists empty, so a test sets just what it is about.
  // Run as it stands, the request gives one file named after the identifier, "run1.mgt".
  void SetUp() override {
    folder.write("mgt/base.mgt", fixtures::base_mgt);
    folder.write("mgt/drip.mgt", fixtures::drip_mgt);
    folder.write("mgt/urea.mgt", fixtures::urea_mgt);
    folder.write("mgt/disk.mgt", fixtures::disk_mgt);
    request.management_folder = management;
    request.identifier = "run1";
    request.template_name = no_template;
  }
  // The "/run1/" here repeats the identifier that SetUp puts into the request. A test that
  // generates under another identifier cannot find its files through this helper.
  std::string generated(const std::string &name) const { return management + "/run1/" + name; }
  // A file that is missing or cannot be read gives an empty text, so a test that looks for a line
  // in it fails with a message instead of stopping on an empty optional.
  std::string text(const std::string &name) const { return test_support::read_file(generated(name)).value_or(""); }
  // Passes an empty progress function, so these tests also require that a generation runs without
  // one.
  Generation_result run() { return generate_management_files(request, {}); }

  test_support::Temporary_folder folder;
  // Must stay declared after folder: members are initialized in the order of their declaration,
  // and this path is built from the temporary folder's.
  const std::string management = folder / "mgt";
  Generation_request request;
};

// The amounts of a list's irrigation events, read by the newest build.
std::vector<float> irrigation_amounts(Common_event_list &events) {
  std::vector<float> amounts;
  ORVEX::for_each_item(events, [&](ORVEX::Item *item) {
    // Items of other event types are skipped rather than counted, so the length of the result is
    // the number of irrigation events, not of all items in the list.
    if (auto *event = dynamic_cast<Irrigation_event *>(item)) amounts.push_back(event->operation.amount_mm);
  });
  return amounts;
}

// Every section/key=value the standard INI reader of python3 sees, or its error.
std::string configparser_dump(const std::string &path) {
  // The delimiter is limited to "=" because keys such as "irrigation:count" hold a colon, at which
  // the reader would otherwise split them. optionxform keeps the letter case of keys like
  // "NH4_amount", the missing interpolation leaves "%" as plain text, strict=False lets a section
  // or key come twice, and latin-1 decodes any byte.
  const std::string script =
      "import configparser, sys\n"
      "p = configparser.ConfigParser(delimiters=('=',), interpolation=None, strict=False)\n"
      "p.optionxform = str\n"
      "p.read(sys.argv[1], encoding='latin-1')\n"
      "for s in p.sections():\n"
      "    for k, v in p.items(s):\n"
      "        print(s + '/' + k + '=' + v)\n";
  // The path goes in as an argument of its own, sys.argv[1] of a "-c" script, so no character in
  // it needs quoting inside the python text.
  const test_support::Program_output output = test_support::run_program({"/usr/bin/python3", "-c", script, path});
  return output.output;
}

TEST_F(Generation, TheExampleCombinationComposesNameDescriptionAndScaledAmounts) {
  // The template is given by its full path, as the request does not place it in the management
  // folder; the ticked files below are bare names that are looked up there.
  request.template_name = management + "/base.mgt";
  request.files[irrigation_page] = {"drip.mgt"};
  request.irrigation_multipliers = {{"high", 1.5f}};
  request.files[fertilization_page] = {"urea.mgt"};
  request.files[tillage_page] = {"disk.mgt"};
  const Generation_result result = run();
  EXPECT_EQ(result.generated_count, 1);
  // The name is joined from the template's stem, each ticked file's stem and, right after its
  // file, the label of the multiplier. Fertilization has no multiplier row and harvest and residue
  // have no file, so they add nothing, not even a second "_".
  ASSERT_EQ(result.written, (std::vector<std::string>{"base_drip_high_urea_disk.mgt"}));
  EXPECT_TRUE(result.problems.empty());

  // Read back by the newest build of the management file.
  Verdano::Management_parameters_class newest;
  ORVEX::VV_File file(generated("base_drip_high_urea_disk.mgt").c_str(), true);
  ASSERT_TRUE(file.get(newest));
  // The descriptions follow the order of the file name, each closed by "|", and the multiplier's
  // label takes its place after the file it scales.
  EXPECT_EQ(newest.description, "Base rotation|Drip irrigation|high|Urea and manure|Disk tillage|");
  // The template's own event comes first and keeps its 10; the ticked file's amounts of 25 and 30
  // become 25 * 1.5 = 37.5 and 30 * 1.5 = 45.
  EXPECT_EQ(irrigation_amounts(newest.irrigation_events), (std::vector<float>{10, 37.5f, 45}));
  EXPECT_EQ(newest.automatic_irrigation_events.count(), 1u);
  EXPECT_EQ(newest.fertilization_events.count(), 1u);
  EXPECT_EQ(newest.tillage_events.count(), 1u);
  auto *inorganic = dynamic_cast<Inorganic_nitrogen_event *>(newest.fertilization_events.get_at(0));
  ASSERT_NE(inorganic, nullptr);
  EXPECT_FLOAT_EQ(inorganic->operation.NO3_N, 20);  // no fertilization multiplier
  auto *tillage = dynamic_cast<Tillage_event *>(newest.tillage_events.get_at(0));
  ASSERT_NE(tillage, nullptr);
  EXPECT_EQ(tillage->operation.NRCS_field_op, "disk");

  // What the template alone held is there too.
  const std::string written = text("base_drip_high_urea_disk.mgt");
  // Setting SHOW_GENERATED in the environment prints the whole file, for a look at the format
  // without a failing test.
  if (std::getenv("SHOW_GENERATED")) std::cout << written;
  // Sections and comment lines that the management classes do not show are searched in the text
  // itself, since reading the file back would not reveal their loss.
  EXPECT_NE(written.find("[site_notes]\nauthor=A. Grower\n"), std::string::npos) << written;
  EXPECT_NE(written.find("\n# kept from the template\n"), std::string::npos) << written;
  EXPECT_NE(written.find("[version]\nmajor=4\nrelease=9\nminor=2\n"), std::string::npos) << written;
}

// The example project's management file, copied under the ".mgt" name the
// lists take, combines whole as the template and as a ticked file.
TEST_F(Generation, ACopyOfTheExampleProjectsManagementCombinesAsTemplateAndAsATickedFile) {
  fs::copy_file(fs::path(SUITE_SOURCE_DIR) / "examples/projects/example/example.VD_management",
                fs::path(management) / "example.mgt");
  request.template_name = management + "/example.mgt";
  request.files[irrigation_page] = {"example.mgt"};
  const Generation_result result = run();
  // The text after << is evaluated only when the check fails, that is when there is a first
  // problem, so front() is not called on an empty list. Other checks below rely on this too.
  EXPECT_TRUE(result.problems.empty()) << result.problems.front();
  // The same file takes part twice, as the template and as the irrigation file, so its stem stands
  // twice in the name.
  ASSERT_EQ(result.written, (std::vector<std::string>{"example_example.mgt"}));
  Verdano::Management_parameters read_back;
  ORVEX::VV_File file(generated("example_example.mgt").c_str(), true);
  ASSERT_TRUE(file.get(read_back));
  EXPECT_NE(read_back.get_description().find("Example farm management"), std::string::npos)
      << read_back.get_description();
  EXPECT_EQ(read_back.land_treatment.get(), Land_treatment_labeled::STRAIGHT);
  EXPECT_TRUE(read_back.crop_management);
  // Every entry of the example, as python3's INI reader sees both files.
  const std::string written = configparser_dump(generated("example_example.mgt"));
  for (const char *entry : {"management/land_treatment=STRAIGHT", "management/crop_management=true"})
    EXPECT_NE(written.find(std::string(entry) + "\n"), std::string::npos) << entry << "\n" << written;
}

// python3's reader reports a parsing error for a line that is neither a section, a comment nor a
// key with its delimiter, so a full dump also shows that the generation writes no such line when
// its inputs have none.
TEST_F(Generation, FilesWithoutLinesWithoutEqualsSignsReadAsINIFiles) {
  request.files[irrigation_page] = {"drip.mgt"};
  request.files[fertilization_page] = {"urea.mgt"};
  request.files[tillage_page] = {"disk.mgt"};
  ASSERT_EQ(run().written, (std::vector<std::string>{"drip_urea_disk.mgt"}));
  const std::string dump = configparser_dump(generated("drip_urea_disk.mgt"));
  // No template takes part here, so the version, GUI and options entries must come from the
  // generation itself or from the ticked files. The line end added to each text keeps "amount=30"
  // from matching "amount=300".
  for (const char *line :
       {"management/description=Drip irrigation|Urea and manure|Disk tillage|", "management/irrigation:count=2",
        "irrigation:2/amount=30", "fertilization:1/NH4_amount=40", "tillage:1/NRCS_field_op=disk", "version/minor=2",
        "GUI/activepageindex=0", "options/advanced=false"})
    EXPECT_NE(dump.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << dump;
}

TEST_F(Generation, TwoFilesAndThreeLabelsGiveSixFilesFileByFileLabelByLabel) {
  folder.write("mgt/sprinkler.mgt",
               "[management]\ndescription=Sprinkler\nirrigation:count=1\n[irrigation:1]\namount=8\n");
  request.files[irrigation_page] = {"drip.mgt", "sprinkler.mgt"};
  // Each label makes one more round over every file: 2 files * 3 labels = 6 combinations. The
  // files are the outer loop, so all labels of drip.mgt come before the first of sprinkler.mgt.
  request.irrigation_multipliers = {{"low", 0.5f}, {"mid", 1}, {"high", 2}};
  const Generation_result result = run();
  EXPECT_EQ(result.generated_count, 6);
  EXPECT_EQ(result.written, (std::vector<std::string>{"drip_low.mgt", "drip_mid.mgt", "drip_high.mgt",
                                                      "sprinkler_low.mgt", "sprinkler_mid.mgt", "sprinkler_high.mgt"}));
  Verdano::Management_parameters_class low;
  ORVEX::VV_File file(generated("sprinkler_low.mgt").c_str(), true);
  ASSERT_TRUE(file.get(low));
  // The sprinkler's one amount, scaled by its "low" row: 8 * 0.5 = 4.
  EXPECT_EQ(irrigation_amounts(low.irrigation_events), (std::vector<float>{4}));
}

// A number the generation does not change keeps the text of the file it
// came from, in the template's sections and in an operation file's events;
// one a multiplier changes is written in the file's own notation.
TEST_F(Generation, NumbersTheGenerationDoesNotChangeKeepTheirTexts) {
  // The texts "0.50" and "1.50" are chosen because a number that is parsed and printed again would
  // lose or add zeros; the same holds for "8.0" in the sprinkler file.
  folder.write("mgt/by_hand.mgt",
               "[management]\ndescription=By hand\nsoil_conservation_factor=0.50\nirrigation:count=1\n"
               "[irrigation:1]\nID=pre-plant\namount=1.50\n");
  folder.write("mgt/sprinkler.mgt",
               "[management]\ndescription=Sprinkler\nirrigation:count=1\n[irrigation:1]\namount=8.0\n");
  request.template_name = management + "/by_hand.mgt";
  request.files[irrigation_page] = {"sprinkler.mgt"};
  request.irrigation_multipliers = {{"mid", 1}, {"high", 2}};
  ASSERT_EQ(run().written, (std::vector<std::string>{"by_hand_sprinkler_mid.mgt", "by_hand_sprinkler_high.mgt"}));
  for (const char *name : {"by_hand_sprinkler_mid.mgt", "by_hand_sprinkler_high.mgt"}) {
    const std::string dump = configparser_dump(generated(name));
    // The text searched ends in a space, not in a line end: the reader strips blanks at the end of
    // a value, so the space shows that more text follows the number on its line.
    EXPECT_NE(dump.find("management/soil_conservation_factor=0.50 "), std::string::npos) << name << "\n" << dump;
    EXPECT_NE(dump.find("irrigation:1/amount=1.50\n"), std::string::npos) << name << "\n" << dump;
  }
  // The template's event takes number 1, so the sprinkler's first event becomes irrigation:2. A
  // multiplier of 1 changes nothing and the text "8.0" stays; the row of 2 below gives 8 * 2 = 16,
  // written with ten decimals.
  EXPECT_NE(configparser_dump(generated("by_hand_sprinkler_mid.mgt")).find("irrigation:2/amount=8.0\n"),
            std::string::npos);
  EXPECT_NE(configparser_dump(generated("by_hand_sprinkler_high.mgt")).find("irrigation:2/amount=16.0000000000\n"),
            std::string::npos);
}

// The lines of an event's section that the generation does not declare
// (keys and lines without "=") go with the event: the template's stay with
// its events, an operation file's come along with the events it brings,
// after their declared entries and as written, also where a multiplier
// scales the event.
TEST_F(Generation, EventsKeepTheLinesOfTheirSectionsThatTheGenerationDoesNotDeclare) {
  // The undeclared lines stand before the declared amount here, and on both sides of it in the
  // sprinkler file, so the checks can tell that they are moved behind the declared entries with
  // their own order kept.
  folder.write("mgt/by_hand.mgt",
               "[management]\ndescription=By hand\nirrigation:count=1\n"
               "[irrigation:1]\nID=pre-plant\nfield_note=rows of 1.50 m\n; checked by hand\namount=1.50\n");
  folder.write("mgt/sprinkler.mgt",
               "[management]\ndescription=Sprinkler\nirrigation:count=2\n"
               "[irrigation:1]\nfield_note=from the pivot\namount=8.0\nwater_source=well 2\n"
               "[irrigation:2]\namount=4.0\n");
  folder.write("mgt/manure.mgt",
               "[management]\ndescription=Manure\norganic_fertilization:count=1\n"
               "[organic_fertilization:1]\norg_N=60\nspreader=rented\n");
  request.template_name = management + "/by_hand.mgt";
  request.files[irrigation_page] = {"sprinkler.mgt"};
  request.files[fertilization_page] = {"manure.mgt"};
  request.irrigation_multipliers = {{"mid", 1}, {"high", 2}};
  request.fertilization_multipliers = {{"half", 0.5f}};
  // Two irrigation rows and one fertilization row give 2 * 1 = 2 files. Each multiplier's label
  // follows the file of its own page.
  ASSERT_EQ(run().written, (std::vector<std::string>{"by_hand_sprinkler_mid_manure_half.mgt",
                                                     "by_hand_sprinkler_high_manure_half.mgt"}));
  // The text of a section, from its header to the next one.
  const auto section = [](const std::string &text, const std::string &name) {
    // Searches for the header with its brackets and line end, so that "irrigation:1" finds neither
    // "irrigation:10" nor "organic_irrigation:1". A section that is missing gives an empty text,
    // on which the checks for its lines fail.
    const std::size_t begin = text.find("[" + name + "]\n");
    if (begin == std::string::npos) return std::string();
    // The section runs up to the next line that starts with "[", and the + 1 below keeps the line
    // end before it. The last section of the file runs to the end of the text.
    const std::size_t end = text.find("\n[", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
  };
  // Each section ends with its undeclared lines, in their order.
  const auto ends_with = [](const std::string &text, const std::string &end) {
    // Blank lines that separate the sections are dropped down to one line end, so the comparison
    // does not depend on how many of them are written.
    std::string trimmed = text;
    while (trimmed.ends_with("\n\n")) trimmed.pop_back();
    return trimmed.ends_with(end);
  };
  for (const char *name : {"by_hand_sprinkler_mid_manure_half.mgt", "by_hand_sprinkler_high_manure_half.mgt"}) {
    const std::string written = text(name);
    const std::string pre_plant = section(written, "irrigation:1");
    // In the template the amount came after these two lines; ending the section with them means
    // that the amount is now written before them.
    EXPECT_TRUE(ends_with(pre_plant, "\nfield_note=rows of 1.50 m\n; checked by hand\n")) << name << "\n" << written;
    EXPECT_NE(pre_plant.find("amount=1.50\n"), std::string::npos) << name << "\n" << written;
    const std::string pivot = section(written, "irrigation:2");
    EXPECT_TRUE(ends_with(pivot, "\nfield_note=from the pivot\nwater_source=well 2\n")) << name << "\n" << written;
    // The sprinkler's second event had no undeclared line. A note found here would have leaked
    // from the event before it.
    EXPECT_EQ(section(written, "irrigation:3").find("field_note"), std::string::npos) << name << "\n" << written;
    const std::string manure = section(written, "organic_fertilization:1");
    EXPECT_TRUE(ends_with(manure, "\nspreader=rented\n")) << name << "\n" << written;
    // The fertilization row scales the organic nitrogen, 60 * 0.5 = 30, while the undeclared
    // "spreader" line of the same section stays as written.
    EXPECT_NE(manure.find("org_N=30.0000000000\n"), std::string::npos) << name << "\n" << written;
    // Each line once.
    for (const char *line : {"field_note=rows of 1.50 m", "; checked by hand", "field_note=from the pivot",
                             "water_source=well 2", "spreader=rented"})
      EXPECT_EQ(written.find(line), written.rfind(line)) << line << "\n" << written;
  }
  EXPECT_NE(section(text("by_hand_sprinkler_high_manure_half.mgt"), "irrigation:2").find("amount=16.0000000000\n"),
            std::string::npos);
}

// One row of the naming test: what is ticked and typed, and the names expected back.
struct Placeholder_case {
  const char *name;
  std::vector<std::string> irrigation_files;
  std::vector<Multiplier_association> irrigation_multipliers;
  std::vector<Multiplier_association> fertilization_multipliers;
  const char *template_name;
  // The names in the order of the combinations. A name stands twice when two combinations write
  // the same file, as the count goes by combinations and not by files on disk.
  std::vector<std::string> written;
};

TEST_F(Generation, PlaceholdersAndLabelsNameTheFilesAsTheRulesSay) {
  // The last case must stay last: its files are read again after the loop, while those of earlier
  // cases are removed at the start of the next round. Its labels hold a dot so that a name cut at
  // the last dot would show: "drip_1.5" and "drip_1.2" would both shrink to "drip_1".
  const std::vector<Placeholder_case> cases = {
      {"nothing chosen: the identifier names the one file", {}, {}, {}, no_template, {"run1.mgt"}},
      {"rows without files repeat the same file", {}, {{"a", 2}, {"b", 3}}, {}, no_template, {"run1.mgt", "run1.mgt"}},
      {"a row labelled @ neither names nor scales",
       {"drip.mgt"},
       {{"@", 5}, {"x", 2}},
       {},
       no_template,
       {"drip.mgt", "drip_x.mgt"}},
      {"an empty fertilization grid adds no @", {"drip.mgt"}, {{"x", 2}}, {}, no_template, {"drip_x.mgt"}},
      {"labels with dots keep them",
       {"drip.mgt"},
       {{"1.5", 1.5f}, {"1.2", 1.2f}},
       {},
       no_template,
       {"drip_1.5.mgt", "drip_1.2.mgt"}},
  };
  for (const Placeholder_case &c : cases) {
    // Starts each case with an empty place, so that a file left by the case before cannot pass for
    // one written now.
    fs::remove_all(management + "/run1");
    request.files[irrigation_page] = c.irrigation_files;
    request.irrigation_multipliers = c.irrigation_multipliers;
    request.fertilization_multipliers = c.fertilization_multipliers;
    request.template_name = c.template_name;
    const Generation_result result = run();
    EXPECT_EQ(result.written, c.written) << c.name;
    // With rows "a" and "b" and no file ticked, "run1.mgt" is written twice and the count is 2,
    // although one file stands in the folder.
    EXPECT_EQ(result.generated_count, static_cast<int16_t>(c.written.size())) << c.name;
    EXPECT_TRUE(result.problems.empty()) << c.name << ": " << result.problems.front();
    for (const std::string &name : c.written) EXPECT_TRUE(fs::is_regular_file(generated(name))) << c.name << name;
  }
  // The dotted labels scaled their own files.
  Verdano::Management_parameters_class scaled;
  ORVEX::VV_File file(generated("drip_1.2.mgt").c_str(), true);
  ASSERT_TRUE(file.get(scaled));
  // With the factor 1.2 the amounts 25 and 30 become 30 and 36. The comparison allows for
  // rounding, as 1.2 has no exact float.
  const std::vector<float> amounts = irrigation_amounts(scaled.irrigation_events);
  ASSERT_EQ(amounts.size(), 2u);
  EXPECT_FLOAT_EQ(amounts[0], 30);
  EXPECT_FLOAT_EQ(amounts[1], 36);
}

TEST_F(Generation, MultiplierRowsWithoutLabelsAreLeftOutAndOnesWithoutNumbersNamed) {
  // Each pair holds the multiplier's text first and the label second, the reverse of the order in
  // Multiplier_association. Blanks around the number, as in " 2 ", are accepted.
  const Gathered_multipliers rows = gather_multipliers({{"1.5", "high"}, {"3", ""}, {" 2 ", "two"}}, "irrigation");
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[1].label, "two");
  EXPECT_FLOAT_EQ(rows.rows[1].multiplier, 2);
  EXPECT_TRUE(rows.problem.empty());
  // The one row has a number but no label, so it is dropped, and the list is filled with the "@"
  // entry so that the combinations still have one row to run through.
  const Gathered_multipliers none = gather_multipliers({{"4", ""}}, "irrigation");
  ASSERT_EQ(none.rows.size(), 1u);
  EXPECT_EQ(none.rows[0].label, "@");
  EXPECT_NE(gather_multipliers({{"lots", "high"}}, "fertilization").problem.find("\"lots\""), std::string::npos);
}

TEST_F(Generation, MultiplierRowsThatCannotTakePartAreRefusedByName) {
  struct Case {
    // Multiplier text first, then label, as the grid's columns are handed in.
    std::vector<std::pair<std::string, std::string>> rows;
    const char *caption;  // empty: accepted
    const char *named;    // a text the problem holds
  } cases[] = {
      {{{"1", "same"}, {"3", "same"}}, "Multiplier label used twice", "\"same\""},
      {{{"nan", "n"}}, "Multiplier not a number", "\"nan\" of the row labelled \"n\""},
      {{{"inf", "i"}}, "Multiplier not a number", "\"inf\" of the row labelled \"i\""},
      {{{"-2", "neg"}}, "Multiplier not a number", "\"-2\" of the row labelled \"neg\""},
      {{{"1e39", "big"}}, "Multiplier not a number", "\"1e39\" of the row labelled \"big\""},
      {{{"0x10", "hex"}}, "Multiplier not a number", "\"0x10\" of the row labelled \"hex\""},
      {{{"nan(1)", "n1"}}, "Multiplier not a number", "\"nan(1)\" of the row labelled \"n1\""},
      {{{"lots", "high"}}, "Multiplier not a number", "\"lots\""},
      {{{"2", "a/b"}}, "Multiplier label not usable", "\"/\""},
      {{{"2", "a\\b"}}, "Multiplier label not usable", "\"\\\""},
      {{{"0", "none"}, {"1.5", "high"}}, "", ""},
  };
  for (const Case &c : cases) {
    const Gathered_multipliers gathered = gather_multipliers(c.rows, "irrigation");
    EXPECT_EQ(gathered.caption, c.caption) << c.rows[0].first;
    // For the accepted case the text searched for is empty, which is found in any text, so that
    // case rests on the empty caption compared above.
    EXPECT_NE(gathered.problem.find(c.named), std::string::npos) << gathered.problem;
    if (*c.caption) {
      // One bad row empties the whole result, the good rows included: with "same" used twice, the
      // first of the two rows is not handed back either.
      EXPECT_TRUE(gathered.rows.empty()) << c.rows[0].first;
    }
  }
  const Gathered_multipliers accepted =
      gather_multipliers({{"0", "none"}, {"1.5", "high"}, {"-0", "minus zero"}}, "irrigation");
  ASSERT_EQ(accepted.rows.size(), 3u);
  EXPECT_FLOAT_EQ(accepted.rows[0].multiplier, 0);
  EXPECT_FLOAT_EQ(accepted.rows[1].multiplier, 1.5f);
  // "-0" is taken as 0, never as a negative zero.
  EXPECT_EQ(accepted.rows[2].multiplier, 0.0f);
  // The check needs signbit because -0.0f compares equal to 0.0f, so the equality above would hold
  // for a negative zero too. A kept sign would show up in the written amounts as "-0".
  EXPECT_FALSE(std::signbit(accepted.rows[2].multiplier));
}

// A multiplier a float holds can still scale an amount of a ticked file past
// any float: such a row is refused by its label and the file, and nothing is
// generated, on either page; a large multiplier whose products all stay
// finite is taken.
TEST_F(Generation, AMultiplierWhoseProductIsNoFiniteAmountIsRefusedWithNothingGenerated) {
  // A float holds up to about 3.4e38. The irrigation amounts 25 and 30 times 1e38 go past that,
  // and so do the nitrate's 20 and the ammonium's 40; times 1e36 the largest is 4e37, which fits.
  const struct {
    Page page;
    const char *file, *multiplier;
    bool refused;
  } cases[] = {
      {irrigation_page, "drip.mgt", "1e38", true},      {fertilization_page, "urea.mgt", "1e38", true},
      {fertilization_page, "urea.mgt", "3.4e38", true}, {irrigation_page, "drip.mgt", "1e36", false},
      {fertilization_page, "urea.mgt", "1e36", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.multiplier);
    fs::remove_all(management + "/run1");
    // Files and both multiplier lists are emptied because the cases switch between the pages; a
    // row left from the round before would add its label and scale the other page.
    request.files = {};
    request.irrigation_multipliers.clear();
    request.fertilization_multipliers.clear();
    request.files[c.page] = {c.file};
    const char *grid = c.page == irrigation_page ? "irrigation" : "fertilization";
    const Gathered_multipliers gathered = gather_multipliers({{c.multiplier, "big"}}, grid);
    // The rows pass on their own, even 3.4e38, which lies just below the largest float. What is
    // wrong shows only with the amounts of a file, so it takes check_multiplier_products to find
    // it.
    ASSERT_EQ(gathered.problem, "");
    (c.page == irrigation_page ? request.irrigation_multipliers : request.fertilization_multipliers) = gathered.rows;
    const std::optional<Refusal> refused = check_multiplier_products(request);
    // Runs also after a refusal: the generation makes the same check itself, so a caller that
    // skips it gets the refusal's text as the one problem, and not even the folder is made.
    const Generation_result result = run();
    if (!c.refused) {
      EXPECT_FALSE(refused) << refused->text;
      EXPECT_EQ(result.generated_count, 1);
      continue;
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->caption, "Multiplier too large");
    // The grid's name comes out in the text for the user, next to the label and the file, so that
    // the row can be found on the form.
    EXPECT_NE(refused->text.find("row labelled \"big\" of the " + std::string(grid) + " multipliers"),
              std::string::npos)
        << refused->text;
    EXPECT_NE(refused->text.find(c.file), std::string::npos) << refused->text;
    EXPECT_EQ(result.problems, std::vector<std::string>{refused->text});
    EXPECT_EQ(result.generated_count, 0);
    EXPECT_FALSE(fs::exists(management + "/run1"));
  }
}

// An amount of 0 refills the plant available water: a multiplier that
// scales the irrigation file's amounts to no irrigation leaves its events
// out, the automatic one too, and the template's own events stay.
TEST_F(Generation, AMultiplierThatScalesToNoIrrigationLeavesTheEventsOut) {
  // The multiplier as typed, then the irrigation amounts and the number of automatic events
  // expected in the file. The 10 is the template's own amount and stays in every case. With
  // 0.000001 the larger amount, 30, becomes 0.00003, which counts as no irrigation; with 0.004 the
  // amounts are 25 * 0.004 = 0.1 and 30 * 0.004 = 0.12, and the events stay.
  struct Case {
    const char *multiplier;
    std::vector<float> amounts;
    uint32_t automatic;
  } cases[] = {
      {"0", {10}, 0},
      {"-0", {10}, 0},
      {"0.000001", {10}, 0},
      {"0.004", {10, 0.1f, 0.12f}, 1},
  };
  request.template_name = management + "/base.mgt";
  request.files[irrigation_page] = {"drip.mgt"};
  for (const Case &c : cases) {
    const Gathered_multipliers rows = gather_multipliers({{c.multiplier, "dry"}}, "irrigation");
    ASSERT_TRUE(rows.problem.empty()) << rows.problem;
    // Every round uses the same label and so writes the same file name; each file must fully
    // replace the one before, or the amounts read back would be those of an earlier multiplier.
    request.irrigation_multipliers = {{rows.rows[0].label, rows.rows[0].multiplier}};
    const Generation_result result = run();
    ASSERT_EQ(result.written, (std::vector<std::string>{"base_drip_dry.mgt"})) << c.multiplier;
    Verdano::Management_parameters_class newest;
    ORVEX::VV_File file(generated("base_drip_dry.mgt").c_str(), true);
    ASSERT_TRUE(file.get(newest)) << c.multiplier;
    const std::vector<float> amounts = irrigation_amounts(newest.irrigation_events);
    ASSERT_EQ(amounts.size(), c.amounts.size()) << c.multiplier;
    for (std::size_t i = 0; i < amounts.size(); ++i) EXPECT_FLOAT_EQ(amounts[i], c.amounts[i]) << c.multiplier;
    EXPECT_EQ(newest.automatic_irrigation_events.count(), c.automatic) << c.multiplier;
    const std::string written = text("base_drip_dry.mgt");
    // The row "-0" is the reason for this search: a sign kept through the product would be written
    // as a negative amount.
    EXPECT_EQ(written.find("amount=-"), std::string::npos) << written;
    // The automatic event's amount of 0 is no amount in its mode.
    if (c.automatic == 0) {
      EXPECT_EQ(written.find("amount=0.0000000000"), std::string::npos) << written;
    }
  }
}

TEST_F(Generation, ATemplateThatNamesNoFileIsRefusedWithNothingWritten) {
  request.template_name = management + "/nosuch.mgt";
  request.files[irrigation_page] = {"drip.mgt"};
  const Generation_result result = run();
  EXPECT_EQ(result.generated_count, 0);
  ASSERT_EQ(result.problems.size(), 1u);
  // The template is checked before any folder is made, so a wrong name leaves the management
  // folder as it was.
  EXPECT_NE(result.problems[0].find("nosuch.mgt names no file"), std::string::npos) << result.problems[0];
  EXPECT_FALSE(fs::exists(management + "/run1"));
  // An empty text and "{optional}" both mean that no template is used, so neither is a problem.
  for (const char *none : {"", "{optional}"}) EXPECT_FALSE(check_template(none)) << none;
  EXPECT_FALSE(check_template(management + "/base.mgt"));
}

TEST_F(Generation, EmptyLinesInARowNeverCutATemplateOrAnOperationFile) {
  // The gap lies between the count and the section of the event, in the template and in the ticked
  // file alike. The sections after it must arrive whole, down to "notes" at the template's very
  // end.
  for (const int empty : {20, 21, 100}) {
    const std::string gap(empty, '\n');
    folder.write("mgt/spaced.mgt", "[management]\ndescription=Spaced\ntillage:count=1\n" + gap +
                                       "[tillage:1]\nID=plow\nNRCS_field_op=moldboard plow\nterminate_crop=true\n"
                                       "[notes]\nwho=me\n");
    folder.write("mgt/spaced_drip.mgt", "[management]\ndescription=Spaced drip\nirrigation:count=1\n" + gap +
                                            "[irrigation:1]\nID=d1\namount=25\n");
    request.template_name = management + "/spaced.mgt";
    request.files[irrigation_page] = {"spaced_drip.mgt"};
    const Generation_result result = run();
    ASSERT_EQ(result.written, (std::vector<std::string>{"spaced_spaced_drip.mgt"})) << empty;
    EXPECT_TRUE(result.problems.empty()) << empty;
    const std::string dump = configparser_dump(generated("spaced_spaced_drip.mgt"));
    for (const char *line : {"tillage:1/ID=plow", "tillage:1/NRCS_field_op=moldboard plow",
                             "tillage:1/terminate_crop=true", "notes/who=me", "irrigation:1/ID=d1"})
      EXPECT_NE(dump.find(std::string(line) + "\n"), std::string::npos) << empty << " " << line << "\n" << dump;
  }
}

TEST_F(Generation, ATemplateThatIsAPipeIsReportedOnOneLine) {
  const std::string pipe = management + "/f.mgt";
  // Opening a FIFO for reading waits until something opens it for writing, which nothing does
  // here. The run must see what kind of file it is first, or this test would hang.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  request.template_name = pipe;
  request.files[irrigation_page] = {"drip.mgt"};
  testing::internal::CaptureStderr();
  const Generation_result result = run();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.generated_count, 0);
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_EQ(result.problems[0], "cannot read " + pipe + ": not a regular file: a FIFO");
  EXPECT_NE(errors.find("error: " + pipe + ": not a regular file: a FIFO"), std::string::npos) << errors;
  // Goes through the captured text line by line and wants "error:" at the start of each, so a
  // message broken over two lines fails at its second half.
  for (std::size_t start = 0, end; (end = errors.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_EQ(errors.compare(start, 6, "error:"), 0) << errors;
}

TEST_F(Generation, TheIdentifierMustBeOnePlainFolderName) {
  // Both separators are refused, "/" and "\", and so are the names that would lead to the
  // management folder itself or out of it. The direct check and a whole run are tried with each
  // name, as the generation checks the identifier again.
  for (const char *bad : {"", "{required}", ".", "..", "a/b", "a\\b", "../up"}) {
    EXPECT_TRUE(check_identifier(bad)) << bad;
    request.identifier = bad;
    const Generation_result result = run();
    EXPECT_EQ(result.generated_count, 0) << bad;
    EXPECT_FALSE(result.problems.empty()) << bad;
  }
  EXPECT_EQ(check_identifier("")->caption, "Generation ID required");
  EXPECT_FALSE(check_identifier("run 2.b"));
  // Nothing was made beside the management folder's files.
  EXPECT_EQ(std::distance(fs::directory_iterator(management), fs::directory_iterator()), 4);
}

TEST_F(Generation, AMissingManagementFolderIsReportedAndNothingMade) {
  request.management_folder = folder / "gone";
  const Generation_result result = run();
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_NE(result.problems[0].find("does not exist"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "gone"));
}

TEST_F(Generation, AGenerationFolderThatCannotBeMadeIsNamedWithItsCause) {
  // The superuser may write into a folder whose write permission is off, so the failure this test
  // needs would not come about.
  if (test_support::running_as_superuser()) GTEST_SKIP() << "access rights do not bind the superuser";
  request.files[irrigation_page] = {"drip.mgt"};
  fs::permissions(management, fs::perms::owner_write, fs::perm_options::remove);
  const Generation_result result = run();
  // Given back before the check, so that the folder is writable again whatever the check finds.
  fs::permissions(management, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(result.problems,
            std::vector<std::string>{management + "/run1: the folder of the generated files could not be made: "
                                                  "Permission denied"});
}

TEST_F(Generation, InputsInFoldersWithAHashAreFound) {
  // A second management folder with "#" in its name; the file must be looked up under the whole
  // path and not under the part before the "#".
  folder.write("mgt#2/drip.mgt", fixtures::drip_mgt);
  request.management_folder = folder / "mgt#2";
  request.files[irrigation_page] = {"drip.mgt"};
  const Generation_result result = run();
  EXPECT_EQ(result.written, (std::vector<std::string>{"drip.mgt"}));
}

TEST_F(Generation, AnInputThatCannotBeReadIsReportedAndItsCombinationsNotCounted) {
  folder.make_folder("mgt/folder.mgt");
  folder.write("mgt/empty.mgt", "");
  // Found only by the letter-case rule, and described as what it is.
  folder.write("mgt/irrigation.mgs", "");
  // One good file and three that cannot be used. Each bad one costs its own combination and adds
  // one problem, in the order of the ticked files, while the good one is still generated.
  request.files[irrigation_page] = {"drip.mgt", "folder.mgt", "empty.mgt", "Irrigation.mgs"};
  const Generation_result result = run();
  EXPECT_EQ(result.written, (std::vector<std::string>{"drip.mgt"}));
  EXPECT_EQ(result.generated_count, 1);
  ASSERT_EQ(result.problems.size(), 3u);
  EXPECT_EQ(result.problems[0], "cannot read " + management + "/folder.mgt: Is a directory");
  EXPECT_NE(result.problems[1].find("empty.mgt: it holds no line"), std::string::npos) << result.problems[1];
  // The file on disk is "irrigation.mgs", yet the problem names it as it was ticked, with a
  // capital "I".
  EXPECT_EQ(result.problems[2], management + "/Irrigation.mgs: it holds no line of a management file");
}

TEST_F(Generation, OutputsReplaceOnlyRegularFilesAndOnlyWhole) {
  request.files[irrigation_page] = {"drip.mgt"};
  // A link of the output's name to a file outside the generation folder.
  folder.write("outside.mgt", "kept\n");
  fs::create_directories(management + "/run1");
  // The output's place is taken by a link. Writing through it would change outside.mgt, so the
  // link is refused as no regular file and its target must still read "kept".
  fs::create_symlink(folder / "outside.mgt", generated("drip.mgt"));
  Generation_result result = run();
  EXPECT_EQ(result.generated_count, 0);
  ASSERT_EQ(result.problems.size(), 1u);
  EXPECT_NE(result.problems[0].find("not a regular file"), std::string::npos) << result.problems[0];
  EXPECT_EQ(test_support::read_file(folder / "outside.mgt").value_or(""), "kept\n");

  fs::remove(generated("drip.mgt"));
  folder.write("mgt/run1/drip.mgt", "an older generation\n");
  // The mask applies to the whole process, so it is set to a known value for this one run and put
  // back right after, before the checks.
  const mode_t mask = ::umask(022);
  result = run();
  ::umask(mask);
  EXPECT_EQ(result.generated_count, 1);
  EXPECT_NE(text("drip.mgt").find("amount=25\n"), std::string::npos);
  EXPECT_EQ(text("drip.mgt").find("an older generation"), std::string::npos);
  // These are the rights of an ordinary new file: 0666 without the bits of the mask 022 is 0644.
  EXPECT_EQ(fs::status(generated("drip.mgt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  // No temporary file stays beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(management + "/run1"), fs::directory_iterator()), 1);
}

// A generated file that would replace one of the run's inputs (the template,
// a ticked file; through a link or a hard link too) is refused by name and
// nothing is written over it; the other combinations are generated.
TEST_F(Generation, AnOutputThatWouldReplaceAnInputIsRefusedByName) {
  struct Case {
    const char *what;
    // Lays out the files and the request of the case. It is called inside the loop, after the
    // reset, so it can count on the fixture's plain state.
    std::function<void()> arrange;
    std::string input, output;  // the input the output would replace
  };
  const Case cases[] = {
      // An earlier generation's output taken as the template, with the same identifier.
      {"template in the generation folder",
       [&] {
         folder.write("mgt/run1/base.mgt", fixtures::base_mgt);
         request.template_name = generated("base.mgt");
       },
       generated("base.mgt"), generated("base.mgt")},
      // A ticked file that is a link to a file of the generation folder.
      {"ticked link into the generation folder",
       [&] {
         folder.write("mgt/run1/drip.mgt", fixtures::drip_mgt);
         fs::remove(management + "/drip.mgt");
         // The link's target is relative and so resolves from the folder that holds the link, the
         // management folder, to its "run1/drip.mgt".
         fs::create_symlink("run1/drip.mgt", management + "/drip.mgt");
         // The second file is there to show that the run goes on: drip.mgt is refused, urea.mgt is
         // written, and the count is 1.
         request.files[irrigation_page] = {"drip.mgt", "urea.mgt"};
       },
       management + "/drip.mgt", generated("drip.mgt")},
      // The template as a hard link in the generation folder.
      {"template hard linked",
       [&] {
         fs::create_directories(management + "/run1");
         // The two paths differ and neither is a link, so comparing paths would not find the
         // clash; they are one file under two names.
         fs::create_hard_link(management + "/base.mgt", generated("base.mgt"));
         request.template_name = management + "/base.mgt";
       },
       management + "/base.mgt", generated("base.mgt")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(management + "/run1");
    // After the second case drip.mgt is a link into the folder just removed. Removing the link
    // itself first makes the file written next a plain one again.
    fs::remove(management + "/drip.mgt");
    folder.write("mgt/drip.mgt", fixtures::drip_mgt);
    // Clears everything an earlier case set, ticked files included; the three settings of SetUp
    // then have to be made again.
    request = {};
    request.management_folder = management;
    request.identifier = "run1";
    request.template_name = no_template;
    c.arrange();
    const std::string before = test_support::read_file(c.input).value_or("");
    const Generation_result result = run();
    EXPECT_EQ(std::find(result.written.begin(), result.written.end(), fs::path(c.output).filename().string()),
              result.written.end());
    ASSERT_EQ(result.problems.size(), 1u);
    // The problem names the output first and then the input as the request reaches it: for the
    // ticked link that is the link's path, not its target.
    EXPECT_EQ(result.problems[0],
              "cannot write " + c.output + ": it is the run's input " + c.input + " (they are the same file)");
    EXPECT_EQ(test_support::read_file(c.input).value_or(""), before);
    EXPECT_EQ(result.generated_count, static_cast<int16_t>(result.written.size()));
  }
}

// A generated file is made under its own name: a file whose name differs
// only in letter case stays byte for byte beside it.
TEST_F(Generation, AnOutputLeavesAFileOfItsNameInOtherCase) {
  // An input may be found under another letter case, but an output may not: taking DRIP.MGT for
  // drip.mgt here would overwrite the notes.
  request.files[irrigation_page] = {"drip.mgt"};
  folder.write("mgt/run1/DRIP.MGT", "my notes\n");
  const Generation_result result = run();
  EXPECT_EQ(result.generated_count, 1);
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(test_support::read_file(generated("DRIP.MGT")).value_or(""), "my notes\n");
  EXPECT_NE(text("drip.mgt").find("amount=25\n"), std::string::npos);
}

TEST_F(Generation, DamagedInputsGiveWhatTheyHold) {
  // Cuts the file before its first indented amount line, which belongs to the second event, so
  // that event begins but has no amount.
  const std::string cut = std::string(fixtures::drip_mgt).substr(0, std::string(fixtures::drip_mgt).find("  amount"));
  folder.write("mgt/cut.mgt", cut);
  // Counts of 60000 and -3 without events to match, an amount that is no number, a section header
  // without its closing bracket and a line with an empty key. The file still gives its
  // combination.
  folder.write("mgt/counts.mgt",
               "[management]\ndescription=Counts\nirrigations=60000\ntillage_count=-3\n[irrigation_2]\namount=x\n"
               "[biomatter_application:1]\norg_N=5\n[mystery\n=\n");
  request.files[irrigation_page] = {"cut.mgt", "counts.mgt"};
  const Generation_result result = run();
  EXPECT_EQ(result.written, (std::vector<std::string>{"cut.mgt", "counts.mgt"}));
  Verdano::Management_parameters_class read_back;
  ORVEX::VV_File file(generated("cut.mgt").c_str(), true);
  ASSERT_TRUE(file.get(read_back));
  // The event whose amount was cut off is kept and reads as 0. It is not dropped the way events
  // scaled down to nothing are, as no multiplier takes part here.
  EXPECT_EQ(irrigation_amounts(read_back.irrigation_events), (std::vector<float>{25, 0}));
}

TEST_F(Generation, ClearingDeletesFilesBelowTheFolderOnlyNeverThroughALink) {
  folder.write("mgt/run1/a.mgt", "a");
  folder.write("mgt/run1/sub/b.mgt", "b");
  folder.write("elsewhere/c.mgt", "c");
  // A link to a folder inside the generation folder: following it would delete c.mgt, which lies
  // outside.
  fs::create_symlink(folder / "elsewhere", management + "/run1/link");
  Clear_result result = clear_generation(management + "/run1");
  EXPECT_FALSE(result.folder_is_link);
  EXPECT_TRUE(result.left.empty());
  EXPECT_FALSE(fs::exists(management + "/run1/a.mgt"));
  EXPECT_TRUE(fs::is_directory(management + "/run1/sub"));
  // symlink_status looks at the link itself, so the check tells whether the link is gone without
  // regard to its target.
  EXPECT_FALSE(fs::exists(fs::symlink_status(management + "/run1/link")));
  EXPECT_TRUE(fs::exists(folder / "elsewhere/c.mgt"));

  // Here the generation folder itself is the link, so the call reports that and deletes nothing,
  // neither the link's target nor the files in it.
  fs::create_symlink(folder / "elsewhere", management + "/run2");
  result = clear_generation(management + "/run2");
  EXPECT_TRUE(result.folder_is_link);
  EXPECT_TRUE(fs::exists(folder / "elsewhere/c.mgt"));
}

TEST_F(Generation, ClearingListsTheFilesItLeft) {
  if (test_support::running_as_superuser()) GTEST_SKIP() << "access rights do not bind the superuser";
  folder.write("mgt/run1/a.mgt", "a");
  folder.write("mgt/run1/sub/locked.mgt", "l");
  // Deleting a file needs write permission on the folder that holds it, not on the file, so
  // locking "sub" is what keeps locked.mgt in place. The file a.mgt lies outside "sub" and is
  // deleted as usual.
  fs::permissions(management + "/run1/sub", fs::perms::owner_write, fs::perm_options::remove);
  const Clear_result result = clear_generation(management + "/run1");
  fs::permissions(management + "/run1/sub", fs::perms::owner_write, fs::perm_options::add);
  // The path is given from the generation folder on, with the subfolder in it, and the file that
  // could be deleted is not listed.
  EXPECT_EQ(result.left, (std::vector<std::string>{"sub/locked.mgt"}));
}

}  // namespace
