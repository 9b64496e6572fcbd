// The collator's command line and its build of the common options.
#include "programs/Mollrane/engine/arguments_collator.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "convert/tabular/tdf_convertor_test_support.h"
#include "orvex/command/command_options_data_source.h"
#include "orvex/command/text_helpers.h"
#include "platform/os/testdata/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

// The arguments filled from the words in the folder (its context); what
// their completion says goes to errors.
std::unique_ptr<ZEB::Arguments_collator> filled(const fs::path &folder, const Texts &words, std::ostream &errors) {
  // Lasts until the function returns, so relative words and response files are looked up in the
  // given folder while the arguments are completed.
  test_support::Working_folder working(folder);
  // The arguments keep a reference to errors, so a caller's stream must outlive the returned
  // object; the tests declare it first.
  auto arguments = std::make_unique<ZEB::Arguments_collator>(errors);
  std::vector<const char *> argv{"Mollrane"};
  // Only pointers are stored; words must stay unchanged until get has read them.
  for (const std::string &word : words) argv.push_back(word.c_str());
  ORVEX::Command_options_data_source(static_cast<int>(argv.size()), argv.data()).get(*arguments);
  return arguments;
}

// The words left after completion, that is, those that were neither option, database, description
// nor start folder.
Texts positional(const ZEB::Arguments_collator &arguments) { return ORVEX::texts_of(arguments.unrecognized_words); }

TEST(Arguments_collator, TakesNamesCaptionsAndTheWordsNoOptionTakes) {
  test_support::Temporary_folder folder;
  std::ostringstream said;
  // One line mixes every kind of word. No folder "scenario" exists here, so that word stays
  // positional instead of becoming the start folder.
  auto arguments = filled(folder.path(),
                          {"-q", "annual.ZEB", "old.zeb.bak", "custom.TDF", "--trial", "-o", "scenario", "--dry-run",
                           "--exclude=tmp*,old", "--captions:", "zone", "--rotation", "--verbosity=3", "x=y"},
                          said);
  const std::string errors = said.str();
  EXPECT_EQ(ORVEX::texts_of(arguments->database_names), (Texts{"annual.ZEB", "old.zeb.bak"}));
  EXPECT_EQ(arguments->format_file, "custom.TDF");
  // Every word after "captions:" is a caption, whatever it looks like.
  EXPECT_EQ(ORVEX::texts_of(arguments->level_captions), (Texts{"zone", "--rotation", "--verbosity=3", "x=y"}));
  // "--verbosity=3" stands after "captions:" and was taken as a caption, so the option keeps its
  // 0.
  EXPECT_EQ(arguments->verbosity, 0);
  // "--trial" and "-o" are no options of this build.
  EXPECT_EQ(positional(*arguments), (Texts{"--trial", "-o", "scenario"}));
  EXPECT_TRUE(arguments->dry_run);
  EXPECT_TRUE(arguments->quiet);
  // "tmp*,old" was split at the comma: "tmp1" matches the first pattern, "old" the second, "zone1"
  // neither.
  EXPECT_FALSE(arguments->exclusion.lets_pass("tmp1"));
  EXPECT_FALSE(arguments->exclusion.lets_pass("old"));
  EXPECT_TRUE(arguments->exclusion.lets_pass("zone1"));
  EXPECT_TRUE(arguments->filled);
  EXPECT_EQ(errors.find("Scenario level captions"), std::string::npos);
}

// Without a database word the six default names are collated in this order, and the missing
// captions are reported.
TEST(Arguments_collator, WithoutNamesCollatesTheModelsOutputsAndSaysCaptionsAreMissing) {
  test_support::Temporary_folder folder;
  std::ostringstream said;
  auto arguments = filled(folder.path(), {"-q"}, said);
  const std::string errors = said.str();
  EXPECT_EQ(ORVEX::texts_of(arguments->database_names),
            (Texts{"annual", "season", "seasonal", "harvest", "daily", "journal"}));
  EXPECT_NE(errors.find("Scenario level captions should be specified on the command line (I.e. for Quentrel"),
            std::string::npos);
}

TEST(Arguments_collator, AnExcelTargetIsNamedAfterTheFirstDatabase) {
  test_support::Temporary_folder folder;
  std::ostringstream errors;
  // A single dash before "captions:" works as two do, and the file type "excel" ends up spelled
  // "Excel", the form get_end compares with.
  auto arguments = filled(folder.path(), {"-q", "daily.ZEB", "--target_filetype=excel", "-captions:", "zone"}, errors);
  EXPECT_EQ(arguments->workbook_arguments.filetype, "Excel");
  const ORVEX::OS::Directory_entry_name *target = arguments->get_target_discovery().get_primary_entry();
  // Stops the test here when no target was found, since the next line dereferences the pointer.
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(fs::path(target->c_str()).filename(), "daily.xls");
}

TEST(Arguments_collator, ResponsesReadsTheResponseFilesOfTheFolderAndReportsWhatTheyInherit) {
  test_support::Temporary_folder folder;
  const fs::path work = folder.path() / "work";
  fs::create_directories(work);
  // Three files show three ways in: outer.rsp lies in the parent folder, run.rsp in the working
  // folder, and base.rsp is also inherited by run.rsp. Both outer.rsp and run.rsp set exclude,
  // which shows which one prevails.
  tdf_test::write_text(folder.path() / "outer.rsp", "[arguments]\n--exclude=outer\n--verbosity=1\n");
  tdf_test::write_text(work / "base.rsp", "[arguments]\n--captions=from_base\n");
  tdf_test::write_text(work / "run.rsp", "[inherit]\n0=base.rsp\n[arguments]\n--exclude=nearer\n");
  std::ostringstream errors;
  // The parameter-file reader reports what it resolves on the process's log.
  testing::internal::CaptureStderr();
  auto arguments = filled(work, {"-q", "--responses"}, errors);
  const std::string log = testing::internal::GetCapturedStderr();
  // The nearer folder's files are read last and prevail.
  EXPECT_EQ(arguments->exclude_text, "nearer");
  // Only outer.rsp sets the verbosity, so the parent's value survives where the nearer files say
  // nothing.
  EXPECT_EQ(arguments->verbosity, 1);
  EXPECT_EQ(arguments->captions_text, "from_base");
  EXPECT_NE(log.find("resolved:" + (work / "base.rsp").string() + "\n"), std::string::npos) << log;

  // A positional word naming a response file is read instead of the listing.
  arguments = filled(work, {"-q", "base.rsp", "--responses"}, errors);
  EXPECT_EQ(arguments->captions_text, "from_base");
  // Empty because neither outer.rsp nor run.rsp was read this time; base.rsp alone sets no
  // exclusion.
  EXPECT_EQ(arguments->exclude_text, "");
  // The word "base.rsp" is used up by the reading and must not remain, as a leftover word makes
  // the program refuse the run.
  EXPECT_TRUE(positional(*arguments).empty());
}

}  // namespace
