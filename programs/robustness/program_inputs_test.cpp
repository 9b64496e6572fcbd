// Every program reads only regular files: a FIFO, a device, a folder or an
// empty file in place of an input is refused at once with the file and the
// cause, exit status 1, and nothing is written. Each run is limited by
// timeout(1), so that a program waiting on a FIFO fails the test.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orvex/string/ascii.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/robustness/testdata/newer_programs.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string errors;
};

class Program_inputs : public ::testing::Test {
protected:
  test_support::Temporary_folder folder;

  std::string path(const std::string &name) const { return folder / name; }
  // The program under timeout in the folder; 124 when it had to be stopped.
  Outcome run(const std::string &program, const std::vector<std::string> &words) {
    std::vector<std::string> argv{"timeout", "10", program};
    argv.insert(argv.end(), words.begin(), words.end());
    const std::string errors = path("errors.txt");
    Outcome result;
    result.status = test_support::run_program(argv, {false, errors}, folder.path().string(), "/dev/null").status;
    result.errors = test_support::read_file(errors).value_or("");
    return result;
  }
  void write_response(const std::string &name, const std::vector<std::string> &lines) {
    std::string text = "[convert]\n";
    for (const std::string &line : lines) text += line + "\n";
    folder.write(name, text);
  }
  // Each kind of input that is no readable data file, and the cause told.
  struct Input {
    std::string kind;
    std::string path;
    std::string cause;
  };
  std::vector<Input> unreadable_inputs(const std::string &extension = "txt") {
    ::mkfifo(path("fifo." + extension).c_str(), 0600);
    folder.make_folder("folder." + extension);
    folder.write("empty." + extension, "");
    return {{"FIFO", path("fifo." + extension), "not a regular file: a FIFO"},
            {"folder", path("folder." + extension), extension == "txt" ? "Is a directory" : "it is a folder"},
            {"device", "/dev/null", "not a regular file: a device"},
            {"empty file", path("empty." + extension), "empty"}};
  }
};

TEST_F(Program_inputs, ImportersRefuseADataFileThatIsNoRegularFile) {
  const std::vector<std::string> importers{PROGRAM_Hobrenna,  PROGRAM_Mossvarrow, PROGRAM_Perrindal,
                                           PROGRAM_Gravossin, PROGRAM_Querrasol,  PROGRAM_Ilvandra};
  for (const Input &input : unreadable_inputs())
    for (const std::string &program : importers) {
      const std::string name = fs::path(program).filename().string() + " with a " + input.kind;
      write_response("r.rsp", {"operation=import", "target_filename=" + input.path, "ZEB_filename=" + path("o.ZEB")});
      const Outcome result = run(program, {"r.rsp"});
      EXPECT_EQ(result.status, 1) << name << "\n" << result.errors;
      EXPECT_NE(result.errors.find(input.path), std::string::npos) << name << "\n" << result.errors;
      EXPECT_NE(result.errors.find(input.cause), std::string::npos) << name << "\n" << result.errors;
      EXPECT_FALSE(fs::exists(path("o.ZEB"))) << name;
    }
}

TEST_F(Program_inputs, ImportersRefuseADataFileWithALineWithoutEnd) {
  // A line beyond 1 MiB (text without line ends) is never gathered whole.
  const std::string data = folder.write("long.txt", "Date,Tmax\n" + std::string((1u << 20) + 1, 'x') + "\n1,2\n");
  for (const std::string program : {PROGRAM_Hobrenna, PROGRAM_Mossvarrow, PROGRAM_Perrindal, PROGRAM_Gravossin,
                                    PROGRAM_Querrasol, PROGRAM_Ilvandra}) {
    write_response("r.rsp", {"operation=import", "target_filename=" + data, "ZEB_filename=" + path("o.ZEB")});
    const Outcome result = run(program, {"r.rsp"});
    EXPECT_EQ(result.status, 1) << program << "\n" << result.errors;
    EXPECT_NE(result.errors.find(data + "\" (target_filename): line 2 is longer than 1048576 bytes"), std::string::npos)
        << program << "\n"
        << result.errors;
    EXPECT_FALSE(fs::exists(path("o.ZEB"))) << program;
  }
}

TEST_F(Program_inputs, TabularConvertorRefusesASourceDatabaseThatIsNoRegularFile) {
  folder.write("f.TDF", "[format]\ncolumn:count=1\n[column:1]\ncaption=year\nunits=year\nrecord_date=true\n");
  for (Input input : unreadable_inputs("ZEB")) {
    // A device is named by its place in /dev: the words take a .ZEB name.
    if (input.kind == "device") input.path = path("null.ZEB");
    if (input.kind == "device") std::filesystem::create_symlink("/dev/null", input.path);
    const Outcome result = run(PROGRAM_Falvenor_debug, {"export", input.path, "f.TDF", "target_filename=o.csv"});
    EXPECT_EQ(result.status, 1) << input.kind << "\n" << result.errors;
    EXPECT_NE(result.errors.find(input.path + ": "), std::string::npos) << input.kind << "\n" << result.errors;
    EXPECT_NE(result.errors.find(input.cause), std::string::npos) << input.kind << "\n" << result.errors;
    for (const auto &entry : fs::directory_iterator(folder.path()))
      EXPECT_EQ(entry.path().filename().string().find("o.csv"), std::string::npos) << input.kind;
  }
}

// A database that does not read whole (no beginning-of-file record, a data
// or geolocation record that frames but cannot be read, a file past 4 GiB,
// sparse) is refused by every reader with the cause of the one database
// check, exit 1; the file is left as it was and nothing is written.
TEST_F(Program_inputs, ReadersRefuseADamagedDatabaseWithTheCauseOfTheDatabaseCheck) {
  test_support::Environment_override environment;
  const test_support::Temporary_folder home;
  environment.set("HOME", home.path().string());
  environment.set("QT_QPA_PLATFORM", "offscreen");
  // What the folder holds: each file's size and time, and the bytes of
  // those that are small (the sparse file is never read through).
  const auto snapshot = [&] {
    std::map<std::string, std::string> entries;
    for (const auto &entry : fs::recursive_directory_iterator(folder.path())) {
      const std::string name = entry.path().lexically_relative(folder.path()).string();
      // The run's messages, and the response file (what a run writes back
      // into it is the response files' rule, not the database's).
      if (name == "errors.txt" || name == "r.rsp") continue;
      if (!entry.is_regular_file()) {
        entries[name];
        continue;
      }
      const auto size = entry.file_size();
      entries[name] = std::to_string(size) + " " + std::to_string(entry.last_write_time().time_since_epoch().count()) +
                      " " + (size < (1u << 20) ? std::to_string(test_support::checksum(entry.path())) : "");
    }
    return entries;
  };
  ASSERT_EQ(
      test_support::run_program({"/usr/bin/python3", std::string(SUITE_SOURCE_DIR) + "/examples/station_databases.py",
                                 folder.make_folder("stations")})
          .status,
      0);
  const std::string whole = test_support::read_file(path("stations/valley_plot.ZEB")).value_or("");
  // The records of the file: code 0x5A (application) at 8, 0x5C (geolocation) at 37, the first data record at 75.
  ASSERT_GT(whole.size(), 75u + 6 + 1842);
  const auto with_body = [&](std::size_t at, std::uint32_t length) {
    std::string bytes = whole;
    std::uint32_t body = 0;
    std::memcpy(&body, bytes.data() + at + 2, 4);
    std::memcpy(bytes.data() + at + 2, &length, 4);
    return bytes.erase(at + 6 + length, body - length);
  };
  struct Damage {
    std::string name, cause;
    std::string bytes;  // none: the sparse file past 4 GiB
  };
  const Damage damages[] = {
      {"nobof", "it is not a ZEB database (it does not begin with the beginning-of-file record)", whole.substr(8)},
      {"data_empty", "it is damaged: record 4 cannot be read", with_body(75, 0)},
      {"data_cut", "it is damaged: record 4 cannot be read", with_body(75, 40)},
      {"geolocation_empty", "it is damaged: record 3 cannot be read", with_body(37, 0)},
      {"big", "it is larger than a ZEB database can be (4 GiB)", {}},
  };
  folder.write(
      "d.TDF",
      test_support::read_file(std::string(SUITE_SOURCE_DIR) + "/examples/export/falvenor_daily.TDF").value_or(""));
  folder.write("c.crp", "[crop]\n");
  folder.write(
      "station.WTH",
      test_support::read_file(std::string(SUITE_SOURCE_DIR) + "/examples/import/perrindal_sample.WTH").value_or(""));
  folder.write(
      "station.csv",
      test_support::read_file(std::string(SUITE_SOURCE_DIR) + "/examples/import/hobrenna_export.csv").value_or(""));
  struct Reader {
    const char *program;
    std::vector<std::string> words;  // "DB" stands for the database
    std::string response;            // the response file r.rsp's lines, "DB" for the database
  };
  const Reader readers[] = {
      {PROGRAM_Falvenor_debug, {"export", "DB", "d.TDF", "target_filename=o.csv"}, ""},
      {PROGRAM_Falvenor, {"r.rsp"}, "operation=export\nZEB_filename=DB\nformat_filename=d.TDF\ntarget_filename=o.csv"},
      {PROGRAM_Falvenor_debug_2016,
       {"r.rsp"},
       "operation=export\nZEB_filename=DB\nformat_filename=d.TDF\ntarget_filename=o.csv"},
      {PROGRAM_Bellitrop, {"c.crp", "DB", "planting=120"}, ""},
      {PROGRAM_Dremmick, {"r.rsp"}, "operation=export\nZEB_filename=DB\ntarget_filename=o.sr"},
      {PROGRAM_Nestrival, {"DB", "--screenshot", "o.png"}, ""},
      {PROGRAM_Perrindal, {"r.rsp"}, "operation=import\ntarget_filename=station.WTH\nZEB_filename=DB"},
      {PROGRAM_Hobrenna, {"r.rsp"}, "operation=import\ntarget_filename=station.csv\nZEB_filename=DB"},
  };
  const auto replaced = [](std::string text, const std::string &database) {
    for (std::size_t at = text.find("DB"); at != std::string::npos; at = text.find("DB", at + database.size()))
      text.replace(at, 2, database);
    return text;
  };
  for (const Damage &damage : damages) {
    const std::string database = damage.name + ".ZEB";
    if (damage.bytes.empty()) {
      // Past 4 GiB, a few kilobytes on disk: an application record whose body reaches past 4 GiB, then the rest.
      const test_support::Program_output made = test_support::run_program(
          {"/usr/bin/python3", "-c",
           "import struct,sys; d=open(sys.argv[1],'rb').read(); f=open(sys.argv[2],'wb'); "
           "f.write(d[:8]+struct.pack('<HI',0x5a,0xFFFFFFA0)); f.seek(0xFFFFFFA0,1); f.write(d[8:])",
           path("stations/valley_plot.ZEB"), path(database)});
      ASSERT_EQ(made.status, 0);
    } else {
      folder.write(database, damage.bytes);
    }
    for (const Reader &reader : readers) {
      const std::string name = fs::path(reader.program).filename().string() + " over " + database;
      std::vector<std::string> words;
      for (const std::string &word : reader.words) words.push_back(replaced(word, database));
      if (!reader.response.empty()) write_response("r.rsp", {replaced(reader.response, database)});
      const auto before = snapshot();
      const Outcome result = run(reader.program, words);
      EXPECT_EQ(result.status, 1) << name << "\n" << result.errors;
      EXPECT_NE(result.errors.find(database), std::string::npos) << name << "\n" << result.errors;
      EXPECT_NE(result.errors.find(damage.cause), std::string::npos) << name << "\n" << result.errors;
      EXPECT_EQ(snapshot(), before) << name;
    }
    fs::remove(path(database));
  }
}

TEST_F(Program_inputs, OlderTabularBuildsRefuseAnUnreadableResponseFile) {
  ::mkfifo(path("fifo.rsp").c_str(), 0600);
  folder.make_folder("folder.rsp");
  folder.write("table.rsp", "Year,Day\n2001,1\n");
  const struct {
    std::string file, cause;
  } cases[] = {{"nosuch.rsp", ": No such file or directory"},
               {"fifo.rsp", ": not a regular file: a FIFO"},
               {"folder.rsp", ": Is a directory"},
               {"table.rsp", " is not a convert response file"}};
  for (const std::string program : {PROGRAM_Falvenor, PROGRAM_Falvenor_debug_2016})
    for (const auto &c : cases) {
      const Outcome result = run(program, {c.file});
      EXPECT_EQ(result.status, 1) << program << " " << c.file << "\n" << result.errors;
      EXPECT_NE(result.errors.find(c.file + c.cause), std::string::npos) << program << " " << c.file << "\n"
                                                                         << result.errors;
    }
  EXPECT_EQ(test_support::read_file(path("table.rsp")).value_or(""), "Year,Day\n2001,1\n");
}

// A document, database or source that is there but is no regular file is
// named with the system's cause, never said not to exist; the editors tell
// it once on standard error, beside their one box.
TEST_F(Program_inputs, ADocumentThatIsNoRegularFileIsNamedWithItsCause) {
  test_support::Environment_override environment;
  environment.set("HOME", folder.make_folder("home"));
  for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    environment.set(name, std::nullopt);
  environment.set("QT_QPA_PLATFORM", "offscreen");
  const std::string screenshot = path("s.png");
  struct Case {
    std::string program;
    std::string extension;
    std::vector<std::string> before, after;  // the words around the document
  };
  const Case cases[] = {
      {PROGRAM_Corbellane, "vdp", {}, {"--screenshot", screenshot}},
      {PROGRAM_Skellimar, "ZEB", {}, {"--screenshot", screenshot}},
      {PROGRAM_Nordavell, "zeb", {"export"}, {}},
      {PROGRAM_Wendrassil, "ZEB", {"export"}, {"2021", "2021"}},
      {PROGRAM_Orrenvale, "ZEB", {"export"}, {"2021", "2021"}},
      {PROGRAM_Nordavell, "txt", {"import", "x.zeb"}, {"all"}},
      {PROGRAM_Sorrivane, "FMT", {}, {"--screenshot", screenshot}},
      {PROGRAM_Brunnick, "sil", {}, {"--screenshot", screenshot}},
      {PROGRAM_Cadrillon, "rot", {}, {"--screenshot", screenshot}},
      {PROGRAM_Tarvessin, "rsp", {}, {"--screenshot", screenshot}},
      {PROGRAM_Ambrovel, "Verdano_scenario", {}, {"--screenshot", screenshot}},
  };
  for (const Case &c : cases) {
    ::mkfifo(path("p." + c.extension).c_str(), 0600);
    folder.make_folder("d." + c.extension);
    for (const auto &[document, cause] : {std::pair{path("p." + c.extension), "not a regular file: a FIFO"},
                                          std::pair{path("d." + c.extension), "Is a directory"}}) {
      std::vector<std::string> words = c.before;
      words.push_back(document);
      words.insert(words.end(), c.after.begin(), c.after.end());
      const std::string name = fs::path(c.program).filename().string() + " " + document;
      const Outcome result = run(c.program, words);
      EXPECT_NE(result.status, 124) << name << ": it did not end";
      EXPECT_NE(result.errors.find(document + ": "), std::string::npos) << name << "\n" << result.errors;
      EXPECT_NE(result.errors.find(cause), std::string::npos) << name << "\n" << result.errors;
      // (Skellimar's box keeps its own fixed text, "The database file does not exist or …".)
      for (const char *missing : {"the project file does not exist", "the database file does not exist", "no such"})
        EXPECT_EQ(result.errors.find(missing), std::string::npos) << name << "\n" << result.errors;
    }
  }
}

// The newer programs, one case a row: the document and each file read
// beside it in each form. Every run ends by itself, without a signal; a run
// that fails exits 1, says why and leaves every file as it was; what cannot
// be read is named with its cause; an odd path to a sound document changes
// nothing of the outcome.
using robustness::Form;

struct Input_row {
  std::size_t program;  // in robustness::newer_programs()
  std::string role;     // "document", or the file beside it
  Form form;
};

std::string row_name(const Input_row &row) {
  std::string name = robustness::newer_programs()[row.program].name + "_" +
                     (row.role == "document" ? row.role : fs::path(row.role).filename().string()) + "_" +
                     robustness::name_of(row.form);
  for (char &c : name)
    if (!ORVEX::ascii::is_alnum(c)) c = '_';
  return name;
}

std::vector<Input_row> input_rows() {
  const Form document_forms[] = {Form::as_given, Form::missing,   Form::empty,          Form::folder,
                                 Form::FIFO,     Form::device,    Form::other_kind,     Form::cut_in_half,
                                 Form::flipped,  Form::NUL_byte,  Form::long_line,      Form::non_ASCII,
                                 Form::dot_dot,  Form::read_only, Form::home_unwritable};
  const Form beside_forms[] = {Form::missing,  Form::empty,      Form::folder,      Form::FIFO,
                               Form::device,   Form::other_kind, Form::cut_in_half, Form::flipped,
                               Form::NUL_byte, Form::long_line,  Form::read_only};
  std::vector<Input_row> rows;
  const auto programs = robustness::newer_programs();
  for (std::size_t p = 0; p < programs.size(); ++p) {
    if (programs[p].document.empty()) {
      rows.push_back({p, "document", Form::as_given});
      rows.push_back({p, "document", Form::home_unwritable});
    } else {
      for (Form form : document_forms)
        if (!programs[p].document_is_folder || !robustness::changes_bytes(form)) rows.push_back({p, "document", form});
    }
    for (const std::string &beside : programs[p].beside)
      for (Form form : beside_forms) rows.push_back({p, beside, form});
  }
  return rows;
}

bool contains_any(const std::string &text, std::initializer_list<const char *> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char *word) { return text.find(word) != std::string::npos; });
}

// The words that tell why a file in the form cannot be read.
bool tells_cause(const std::string &errors, Form form) {
  switch (form) {
    case Form::missing:
      return contains_any(errors, {"No such file", "no such", "does not exist", "not found"});
    case Form::folder:
      return contains_any(errors, {"Is a directory", "folder", "directory"});
    case Form::FIFO:
      return contains_any(errors, {"FIFO"});
    case Form::device:
      return contains_any(errors, {"device"});
    default:
      return true;
  }
}

void PrintTo(const Input_row &row, std::ostream *out) { *out << row_name(row); }

class Newer_program_inputs : public ::testing::TestWithParam<Input_row> {};

TEST_P(Newer_program_inputs, EndsRefusesWithTheCauseAndChangesNothingOnFailure) {
  const Input_row &row = GetParam();
  const robustness::Program program = robustness::newer_programs()[row.program];
  robustness::Case c;
  if (row.form == Form::non_ASCII) c.w = c.root / "Données d'été à voir";
  fs::create_directories(c.w);
  program.setup(c.w, c.home);
  fs::path document = program.document.empty() ? fs::path() : c.w / program.document;
  if (row.form == Form::non_ASCII) {
    const fs::path renamed = document.parent_path() / ("mon fichier é " + document.filename().string());
    fs::rename(document, renamed);
    document = renamed;
  }
  const fs::path file = row.role == "document" ? document : c.root / row.role;
  std::string refused;
  if (!robustness::give(file, row.form, refused)) GTEST_SKIP() << refused;
  ASSERT_TRUE(refused.empty()) << refused;
  std::string word = document.string();
  if (row.form == Form::dot_dot) {
    fs::create_directories(c.w / "a");
    word = (c.w / "a" / ".." / program.document).string();
  }
  const bool as_nobody = row.form == Form::read_only || row.form == Form::home_unwritable;
  if (row.form == Form::home_unwritable) {
    // A home of nobody's that is empty and may not be written.
    fs::remove_all(c.home);
    fs::create_directory(c.home);
    fs::permissions(c.home, fs::perms(0555));
  }
  if (as_nobody) {
    for (const fs::path &top : {c.w, c.home}) {
      if (row.form == Form::home_unwritable && top == c.home) continue;
      ::chown(top.c_str(), robustness::nobody, robustness::nobody);
      for (const auto &entry : fs::recursive_directory_iterator(top))
        ::lchown(entry.path().c_str(), robustness::nobody, robustness::nobody);
    }
    if (row.form == Form::read_only) ::chown(file.parent_path().c_str(), 0, 0);
  }
  const auto before = c.snapshot();
  const robustness::Outcome outcome = c.run(program.binary, c.words(program, word), as_nobody);
  const std::string &errors = outcome.errors;
  ASSERT_GE(outcome.status, 0) << errors;
  ASSERT_LT(outcome.status, 124) << "it did not end by itself\n" << errors;
  if (outcome.status != 0) {
    EXPECT_EQ(outcome.status, 1) << errors;
    EXPECT_FALSE(errors.empty());
    EXPECT_EQ(c.after_failure(program, document, before), before) << errors;
  }
  const std::string name = file.filename().string();
  const bool required = row.role == "document" ? program.document_required : false;
  const bool taken = row.role == "document" && row.form == Form::folder && program.takes_a_folder;
  const bool unreadable = !taken && (row.form == Form::folder || row.form == Form::FIFO || row.form == Form::device ||
                                     (row.form == Form::missing && required));
  if (taken || row.form == Form::as_given || row.form == Form::non_ASCII || row.form == Form::dot_dot) {
    EXPECT_EQ(outcome.status, program.status) << errors;
  } else if (row.form == Form::home_unwritable && program.works_on_home_files) {
    EXPECT_EQ(outcome.status, 1) << errors;
  } else if (row.form == Form::read_only || row.form == Form::home_unwritable) {
    // A folder that may not be written is told as such, never as missing.
    EXPECT_EQ(errors.find("does not exist"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("No such file"), std::string::npos) << errors;
    if (outcome.status != program.status) {
      EXPECT_TRUE(contains_any(errors, {"Permission denied", "read-only"})) << errors;
    }
  } else if (unreadable) {
    EXPECT_NE(errors.find(name), std::string::npos) << errors;
    EXPECT_TRUE(tells_cause(errors, row.form)) << errors;
    if (!program.graphical && required) {
      EXPECT_EQ(outcome.status, 1) << errors;
    }
  } else if (outcome.status != program.status) {
    EXPECT_NE(errors.find(name), std::string::npos) << errors;
  }
}

std::string input_row_name(const ::testing::TestParamInfo<Input_row> &info) { return row_name(info.param); }

INSTANTIATE_TEST_SUITE_P(Rows, Newer_program_inputs, ::testing::ValuesIn(input_rows()), input_row_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Newer_program_inputs);

}  // namespace
