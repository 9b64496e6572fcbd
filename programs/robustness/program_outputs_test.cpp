// No program writes into one of its inputs or over a file that is no regular
// file, and a failed or refused run leaves every file as it was (bytes and
// mode) and nothing new. A replaced output keeps its mode; a new one has
// 0666 less the umask.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/string/ascii.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/robustness/testdata/daily_table_format.h"
#include "programs/robustness/testdata/newer_programs.h"

namespace {

namespace fs = std::filesystem;

using robustness::daily_TDF;

class Program_outputs : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;
  std::string path(const std::string &name) const { return folder / name; }

  int run(const std::string &program, const std::vector<std::string> &words) {
    std::vector<std::string> argv{"timeout", "10", program};
    argv.insert(argv.end(), words.begin(), words.end());
    return test_support::run_program(argv, {false, path("errors.txt")}, folder.path().string(), "/dev/null").status;
  }
  std::string errors() const { return test_support::read_file(path("errors.txt")).value_or(""); }
  // The user's home is home/ inside the folder, so that settings written
  // there count; no other folder of the user's is named, and graphical
  // programs run offscreen.
  void home_inside(test_support::Environment_override &environment) const {
    environment.set("HOME", path("home"));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
      environment.set(name, std::nullopt);
    environment.set("QT_QPA_PLATFORM", "offscreen");
  }

  // Every entry below the folder but the errors file: its kind, mode and bytes.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto &entry : fs::recursive_directory_iterator(folder.path())) {
      const std::string name = fs::relative(entry.path(), folder.path()).string();
      if (name == "errors.txt") continue;
      struct stat st;
      ::lstat(entry.path().c_str(), &st);
      std::string text = std::to_string(st.st_mode);
      if (S_ISREG(st.st_mode))
        text += ":" + std::to_string(std::hash<std::string>()(test_support::read_file(entry.path()).value_or("")));
      entries[name] = text;
    }
    return entries;
  }
  // daily.ZEB, imported from a table of two days.
  void make_database() {
    folder.write("daily.TDF", daily_TDF);
    folder.write("daily.txt", "year\tdoy\ttmax\n2021\t1\t12.5\n2021\t2\t13.5\n");
    ASSERT_EQ(run(PROGRAM_Falvenor_debug, {"import", "daily.TDF", "target_filename=daily.txt"}), 0) << errors();
    ASSERT_TRUE(fs::exists(path("daily.ZEB")));
  }
};

TEST_F(Program_outputs, ARefusedRunLeavesEveryFileAsItWas) {
  make_database();
  ASSERT_EQ(::mkfifo(path("out.fifo").c_str(), 0644), 0);
  folder.make_folder("st");
  fs::copy_file(path("daily.ZEB"), path("st/daily.ZEB"));
  folder.write("convert.rsp", "[convert]\noperation=export\nZEB_filename=" + path("daily.ZEB") + "\nformat_filename=" +
                                  path("daily.TDF") + "\ntarget_filename=" + path("daily.TDF") + "\n");
  // A description cut after its second column still declares three.
  const std::string described = daily_TDF;
  folder.write("cut.TDF", described.substr(0, described.find("[column:3]")));
  folder.write("old.csv", "old\n");
  folder.write("cut.rsp", "[convert]\noperation=export\nZEB_filename=" + path("daily.ZEB") +
                              "\nformat_filename=" + path("cut.TDF") + "\ntarget_filename=" + path("old.csv") + "\n");
  struct Case {
    std::string name, program;
    std::vector<std::string> words;
    std::string message;
  };
  const std::string delta = SUITE_SOURCE_DIR "/examples/adjustments/tmax.delta";
  const Case cases[] = {
      {"target is the source database",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "daily.TDF", "target_filename=daily.ZEB"},
       "(they are the same file)"},
      {"target is the description",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "daily.TDF", "target_filename=daily.TDF"},
       "(they are the same file)"},
      {"target is a FIFO",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "daily.TDF", "target_filename=out.fifo"},
       "not a regular file: a FIFO"},
      {"target is a device",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "daily.TDF", "target_filename=/dev/null"},
       "not a regular file: a device"},
      {"2016: target is the description", PROGRAM_Falvenor_debug_2016, {"convert.rsp"}, "(they are the same file)"},
      {"cut description",
       PROGRAM_Falvenor_debug,
       {"export", "daily.ZEB", "cut.TDF", "target_filename=old.csv"},
       "gives no [column:3] section"},
      {"2016: cut description", PROGRAM_Falvenor_debug_2016, {"cut.rsp"}, "gives no [column:3] section"},
      {"2014: cut description", PROGRAM_Falvenor, {"cut.rsp"}, "gives no [column:3] section"},
      {"a data file as response file", PROGRAM_Hobrenna, {"daily.txt"}, "is not a convert response file"},
      {"target folder inside the source", PROGRAM_Tindrel, {delta, "st", "st/adj"}, "lies inside"},
      {"a third name", PROGRAM_Tindrel, {delta, "daily.ZEB", "b.ZEB", "c.ZEB"}, "c.ZEB"},
      {"an option that does not exist", PROGRAM_Tindrel, {"--bogus", delta, "daily.ZEB", "b.ZEB"}, "--bogus"},
  };
  for (const Case &c : cases) {
    const auto before = snapshot();
    EXPECT_EQ(run(c.program, c.words), 1) << c.name << "\n" << errors();
    EXPECT_NE(errors().find(c.message), std::string::npos) << c.name << "\n" << errors();
    EXPECT_EQ(snapshot(), before) << c.name;
  }
}

// Every program, console and graphical: --help and -h print its help (or
// usage) and end with 0, a stray word is refused by name with a status other
// than 0; neither reads nor writes anything. The folder holds inputs a run
// would take (weather files to convert, a scenario tree to collate), and the
// user's home lies inside it, so that settings written there count too.
TEST_F(Program_outputs, HelpAndAStrayWordAreAllARunDoes) {
  fs::copy_file(SUITE_SOURCE_DIR "/examples/import/salus_sample.wdb.xml", path("salus.wdb.xml"));
  folder.make_folder("a/Output");
  fs::copy_file(SUITE_SOURCE_DIR "/examples/import/salus_sample.wdb.xml", path("a/Output/other.wdb.xml"));
  make_database();
  folder.make_folder("home/.config");
  test_support::Environment_override environment;
  home_inside(environment);
  struct Case {
    std::string program;
    std::string stray;  // a word the program takes as nothing
    bool h_is_help = true;
  };
  // Bellitrop ignores option words it does not know and Zindrellow every
  // word that names no scenario, as their command lines are defined: a
  // stray name stands for them; the soil database convertor takes every
  // other word for a map unit pattern, so a table it cannot read stands for
  // it. The option generation of the stream-gauge importer and of the 2019
  // tabular build has no -h: there it is a stray word, which the 2019 build
  // passes over as its command line is defined (no stray word for it).
  const Case cases[] = {
      {PROGRAM_Tindrel, "--no-such-option"},
      {PROGRAM_Quessick, "--no-such-option"},
      {PROGRAM_Panterre, "--no-such-option"},
      {PROGRAM_Hobrenna, "--no-such-option"},
      {PROGRAM_Querrasol, "--no-such-option"},
      {PROGRAM_Mossvarrow, "--no-such-option"},
      {PROGRAM_Bellitrop, "no-such-file"},
      {PROGRAM_Wextrove, "--no-such-option"},
      {PROGRAM_Sarvelin, "--no-such-option"},
      {PROGRAM_Yarnovel, "--no-such-option"},
      {PROGRAM_Ilvandra, "--no-such-option"},
      {PROGRAM_Pellivant, "--no-such-option"},
      {PROGRAM_Perrindal, "--no-such-option"},
      {PROGRAM_Gravossin, "--no-such-option"},
      {PROGRAM_generator, "--no-such-option"},
      {PROGRAM_Fenwarrow, "--no-such-option"},
      {PROGRAM_Ambrovel, "--no-such-option"},
      {PROGRAM_Nestrival, "--no-such-option"},
      {PROGRAM_Oskavell, "--no-such-option"},
      {PROGRAM_Brambolet, "--no-such-option"},
      {PROGRAM_Skellimar, "--no-such-option"},
      {PROGRAM_Zindrellow, "no-such-scenario.vdn"},
      {PROGRAM_convertor, "missing.dbf"},
      {PROGRAM_Dremmick, "--no-such-option"},
      {PROGRAM_Quimbert, "--no-such-option"},
      {PROGRAM_Ossaline, "--no-such-option", false},
      {PROGRAM_Falvenor_debug, "", false},
      {PROGRAM_Falvenor_debug_2016, "--no-such-option"},
      {PROGRAM_Falvenor, "--no-such-option"},
      {PROGRAM_Mollrane, "--no-such-option"},
      {PROGRAM_Lumbreck, "--no-such-option"},
      {PROGRAM_Tarquillan, "--no-such-option"},
      {PROGRAM_Tarvessin, "--no-such-option"},
      {PROGRAM_Pomaretto, "--no-such-option"},
      {PROGRAM_Sorrivane, "--no-such-option"},
      {PROGRAM_Brunnick, "--no-such-option"},
      {PROGRAM_Plexadane_controls, "--no-such-option"},
      {PROGRAM_Malquarrie, "--no-such-option"},
      {PROGRAM_Cadrillon, "--no-such-option"},
      {PROGRAM_Corbellane, "--no-such-option"},
      {PROGRAM_Vollicrane, "--no-such-option"},
      {PROGRAM_Hestramont, "--no-such-option"},
      {PROGRAM_Kestrane, "--no-such-option"},
      {PROGRAM_Tollimer, "--no-such-option"},
      {PROGRAM_Nordavell, "--no-such-option"},
      {PROGRAM_Hevrillon, "--no-such-option"},
      {PROGRAM_Galvorran, "--no-such-option"},
      {PROGRAM_Wendrassil, "--no-such-option"},
      {PROGRAM_Orrenvale, "--no-such-option"},
  };
  for (const Case &c : cases) {
    const std::string name = fs::path(c.program).filename().string();
    for (const std::string help : {"--help", "-h"}) {
      if (help == "-h" && !c.h_is_help) continue;
      const auto before = snapshot();
      const test_support::Program_output ran = test_support::run_program({"timeout", "10", c.program, help}, {true, {}},
                                                                         folder.path().string(), "/dev/null");
      EXPECT_EQ(ran.status, 0) << name << " " << help << "\n" << ran.output;
      EXPECT_FALSE(ran.output.empty()) << name << " " << help;
      EXPECT_EQ(snapshot(), before) << name << " " << help;
    }
    std::vector<std::string> strays;
    if (!c.stray.empty()) strays.push_back(c.stray);
    if (!c.h_is_help && !c.stray.empty()) strays.push_back("-h");
    for (const std::string &stray : strays) {
      const auto before = snapshot();
      const int status = run(c.program, {stray});
      EXPECT_NE(status, 0) << name << " " << stray << "\n" << errors();
      EXPECT_NE(status, 124) << name << " " << stray << ": it did not end";
      EXPECT_NE(errors().find(stray), std::string::npos) << name << "\n" << errors();
      EXPECT_EQ(snapshot(), before) << name << " " << stray;
    }
  }
}

// A screenshot run that cannot take its picture ends at once with the
// cause, writing nothing: "--screenshot" without a file (as a script with an
// empty variable passes it) would otherwise run the program for a user, and
// a link to a FIFO at the name, or a name under a file, would be found only
// once the window is up (and a name ending in "/" made its folder).
// The project editor without a project shows its selector for the shot.
TEST_F(Program_outputs, AScreenshotThatCannotBeTakenEndsAtOnceWithTheCause) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  fs::create_symlink("pipe", path("to_pipe.png"));
  folder.write("notes.txt", "my notes\n");
  fs::create_symlink("nowhere", path("dangling"));
  folder.make_folder("home");
  test_support::Environment_override environment;
  home_inside(environment);
  const struct {
    std::vector<std::string> words;
    std::string said;
  } shots[] = {
      {{"--screenshot", ""}, "--screenshot needs the name of the PNG file to save"},
      {{"--screenshot"}, "--screenshot needs the name of the PNG file to save"},
      {{"--screenshot", "--screenshot", "x.png"}, "--screenshot needs the name of the PNG file to save"},
      {{"--screenshot", "to_pipe.png"}, "it is a link to a FIFO, which a screenshot never replaces"},
      {{"--screenshot", "notes.txt/x.png"}, "it cannot be reached: Not a directory"},
      {{"--screenshot", "new.png/"}, "it names a folder, not a PNG image"},
      {{"--screenshot", "new/deep/../.."}, "it names a folder, not a PNG image"},
      {{"--screenshot", "new/" + std::string(300, 'a') + ".png"}, "it cannot be reached: File name too long"},
      {{"--screenshot", "dangling/new/x.png"}, "its folder dangling is a link to nothing"},
      {{"--screenshot", "new/../notes.txt/x.png"}, "it goes back out of the folder new, which is not there"},
  };
  for (const char *program : {PROGRAM_Lumbreck, PROGRAM_Kestrane, PROGRAM_Plexadane_controls, PROGRAM_Malquarrie,
                              PROGRAM_Hestramont, PROGRAM_Tollimer})
    for (const auto &shot : shots) {
      const std::string name = fs::path(program).filename().string() + " " + shot.words.back();
      const auto before = snapshot();
      const int status = run(program, shot.words);
      EXPECT_NE(status, 0) << name << "\n" << errors();
      EXPECT_NE(status, 124) << name << ": it did not end";
      EXPECT_NE(errors().find(shot.said), std::string::npos) << name << "\n" << errors();
      EXPECT_EQ(snapshot(), before) << name;
    }
}

TEST_F(Program_outputs, AReplacedOutputKeepsItsModeAndANewOneTakesTheUmask) {
  make_database();
  const std::string delta = SUITE_SOURCE_DIR "/examples/adjustments/tmax.delta";
  fs::copy_file(path("daily.ZEB"), path("source.ZEB"));
  ::chmod(path("source.ZEB").c_str(), 0600);
  fs::copy_file(path("daily.ZEB"), path("kept.ZEB"));
  ::chmod(path("kept.ZEB").c_str(), 0664);
  const mode_t old_mask = ::umask(022);
  struct Case {
    std::string program;
    std::vector<std::string> words;
    std::string output;
    unsigned mode;
  };
  const Case cases[] = {
      {PROGRAM_Tindrel, {delta, "source.ZEB", "kept.ZEB"}, "kept.ZEB", 0664},
      {PROGRAM_Tindrel, {delta, "source.ZEB", "new.ZEB"}, "new.ZEB", 0644},
      {PROGRAM_Falvenor_debug, {"export", "source.ZEB", "daily.TDF", "target_filename=t.csv"}, "t.csv", 0644},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(run(c.program, c.words), 0) << c.output << "\n" << errors();
    struct stat st;
    ASSERT_EQ(::stat(path(c.output).c_str(), &st), 0) << c.output;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.output;
  }
  ::umask(old_mask);
}

// The newer programs' command lines: no word (a graphical one only its
// screenshot), an option it does not know, and a stray word before and after
// its document. A run that ends in failure names the word and leaves every
// file as it was.
struct Line_row {
  std::size_t program;  // in robustness::newer_programs()
  std::string name;
  std::function<std::vector<std::string>(const robustness::Program &, const std::string &document)> words;
  bool refused;  // the words must be refused, naming the one it does not take
};

std::string line_row_name(const Line_row &row) {
  return robustness::newer_programs()[row.program].name + "_" + row.name;
}

std::vector<Line_row> line_rows() {
  const std::string stray = "stray-word";
  const auto around = [](const robustness::Program &program, const std::string &document,
                         const std::vector<std::string> &first, const std::vector<std::string> &last) {
    std::vector<std::string> words = program.before;
    words.insert(words.begin(), first.begin(), first.end());
    if (!document.empty()) words.push_back(document);
    words.insert(words.end(), program.after.begin(), program.after.end());
    words.insert(words.end(), last.begin(), last.end());
    return words;
  };
  std::vector<Line_row> rows;
  const auto programs = robustness::newer_programs();
  std::set<std::string> without_words;  // one row with no word for the modes of a program
  for (std::size_t p = 0; p < programs.size(); ++p) {
    if (without_words.insert(programs[p].binary).second)
      rows.push_back({p, "no_word",
                      [](const robustness::Program &, const std::string &) { return std::vector<std::string>{}; },
                      false});
    rows.push_back({p, "unknown_option",
                    [=](const robustness::Program &program, const std::string &document) {
                      return around(program, document, {"--no-such-option"}, {});
                    },
                    true});
    if (programs[p].document.empty()) continue;
    rows.push_back({p, "stray_word_before",
                    [=](const robustness::Program &program, const std::string &document) {
                      std::vector<std::string> words = program.before;
                      words.push_back(stray);
                      words.push_back(document);
                      words.insert(words.end(), program.after.begin(), program.after.end());
                      return words;
                    },
                    true});
    rows.push_back({p, "stray_word_after",
                    [=](const robustness::Program &program, const std::string &document) {
                      return around(program, document, {}, {stray});
                    },
                    true});
  }
  return rows;
}

void PrintTo(const Line_row &row, std::ostream *out) { *out << line_row_name(row); }

class Newer_program_lines : public ::testing::TestWithParam<Line_row> {};

TEST_P(Newer_program_lines, AWordNotTakenIsRefusedByNameAndChangesNothing) {
  const Line_row &row = GetParam();
  const robustness::Program program = robustness::newer_programs()[row.program];
  robustness::Case c;
  program.setup(c.w, c.home);
  const std::string document = program.document.empty() ? std::string() : (c.w / program.document).string();
  std::vector<std::string> words = row.words(program, document);
  if (program.graphical) words.insert(words.end(), {"--screenshot", (c.log / "s.png").string()});
  const auto before = c.snapshot();
  const robustness::Outcome outcome = c.run(program.binary, words);
  ASSERT_GE(outcome.status, 0) << outcome.errors;
  ASSERT_LT(outcome.status, 124) << "it did not end by itself\n" << outcome.errors;
  if (row.refused && program.takes_other_words) {
    EXPECT_EQ(outcome.status, program.status) << outcome.errors;
  } else if (row.refused) {
    EXPECT_EQ(outcome.status, 1) << outcome.errors;
    // Before the document the document, or a word after it, may be the one
    // named as not taken.
    const std::string word = row.name == "unknown_option" ? "--no-such-option" : "stray-word";
    EXPECT_TRUE(outcome.errors.find(word) != std::string::npos ||
                (row.name == "stray_word_before" && (outcome.errors.find(document) != std::string::npos ||
                                                     outcome.errors.find("a word too many: ") != std::string::npos)))
        << outcome.errors;
  }
  if (outcome.status != 0) {
    EXPECT_EQ(c.after_failure(program, document, before), before) << outcome.errors;
  }
}

std::string line_test_name(const ::testing::TestParamInfo<Line_row> &info) { return line_row_name(info.param); }

INSTANTIATE_TEST_SUITE_P(Rows, Newer_program_lines, ::testing::ValuesIn(line_rows()), line_test_name);

// A link where an output goes is replaced by the output; the file it named
// stays as it was. (A station or point database is updated through a link
// at its name instead: Database_writers.)
struct Link_row {
  std::string program;  // a name in robustness::newer_programs()
  std::string output;   // below w/ or, from "home/", below the home folder
};

const Link_row link_rows[] = {
    {"Tarquillan", "w/out/amid.ZEB.stations_log"},
    {"Wendrassil", "w/db.brk"},
    {"Wendrassil", "w/db.met"},
    {"Orrenvale", "w/db.met"},
    {"Nordavell_export", "w/db.DLY04"},
    {"Nordavell_export", "w/db.windspeed"},
    {"Nordavell_import", "home/.local/share/Nordavell/Nordavell.ini"},
    {"Hevrillon", "home/.local/share/Hevrillon/Hevrillon.ini"},
};

void PrintTo(const Link_row &row, std::ostream *out) { *out << row.program << " " << row.output; }

class Newer_program_links : public ::testing::TestWithParam<Link_row> {};

TEST_P(Newer_program_links, ALinkWhereAnOutputGoesIsReplaced) {
  const Link_row &row = GetParam();
  const auto programs = robustness::newer_programs();
  const auto found = std::find_if(programs.begin(), programs.end(),
                                  [&](const robustness::Program &program) { return program.name == row.program; });
  ASSERT_NE(found, programs.end()) << row.program;
  const robustness::Program &program = *found;
  robustness::Case c;
  program.setup(c.w, c.home);
  const std::vector<std::string> words =
      c.words(program, program.document.empty() ? "" : (c.w / program.document).string());
  const robustness::Outcome first = c.run(program.binary, words);
  ASSERT_EQ(first.status, 0) << first.errors;
  const fs::path output = c.root / row.output, outside = c.root / "outside" / output.filename();
  ASSERT_TRUE(fs::is_regular_file(output)) << output;
  fs::create_directories(outside.parent_path());
  fs::rename(output, outside);
  fs::create_symlink(outside, output);
  const auto kept = c.snapshot({outside.parent_path()});
  const robustness::Outcome second = c.run(program.binary, words);
  EXPECT_EQ(second.status, 0) << second.errors;
  EXPECT_FALSE(fs::is_symlink(output)) << second.errors;
  EXPECT_TRUE(fs::is_regular_file(output)) << second.errors;
  EXPECT_EQ(c.snapshot({outside.parent_path()}), kept) << second.errors;
}

std::string link_row_name(const ::testing::TestParamInfo<Link_row> &info) {
  std::string name = info.param.program + "_" + fs::path(info.param.output).filename().string();
  for (char &ch : name)
    if (!ORVEX::ascii::is_alnum(ch)) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, Newer_program_links, ::testing::ValuesIn(link_rows), link_row_name);

}  // namespace
