// The editors' Save and Save as tried with what a hostile user gives them:
// values a reader could take otherwise, a FIFO or a file where the new name
// or its folder goes, a second name of the document's own file or folder, a
// file the document inherits, odd folder names, and Cancel in each question.
// Each case asserts the sound behaviour.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VD_suite/interpolation/zeb_database_interpolate_data_record.h"
#include "platform/forms/dialog_script.h"
#include "platform/forms/dialogs.h"
#include "platform/os/testdata/configparser_values.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Tarvessin/forms/tarvessin_form.h"
#include "programs/untouched_save/editor_documents.h"
#include "programs/untouched_save/untouched_save.h"
#include "programs/untouched_save/window_dialogs_test_support.h"
#include "programs/untouched_save/writer_checks_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace forms = platform::forms;
using document_writers::put;
using forms::Modal_result;
using untouched_save::Dialogs;
using untouched_save::host_of;
using untouched_save::reached_from;
using untouched_save::read;

Modal_result yes_to_all(const forms::Dialog_request &request) {
  return request.caption == "Unable to save" ? Modal_result::abort : Modal_result::yes;
}

// An editor kind and a small document of it.
struct Kind_of_document {
  const char *program;
  std::function<std::unique_ptr<untouched_save::Open_document>(const fs::path &, const fs::path &)> open;
  const char *file;  // its name in p/field
  std::string text;
  std::vector<std::pair<std::string, std::string>> beside;  // files it names, from its folder
  bool own_folder;
};

std::vector<Kind_of_document> kinds() {
  using namespace untouched_save;
  return {
      {"Ambrovel",
       opener<Ambrovel_document>(),
       "rainfed.vdn",
       "[scenario]\ndescription=Maize\n[parameter_filenames]\nsoil=..\\Soil\\loam.VD_soil\n",
       {{"../Soil/loam.VD_soil", "[soil]\ndescription=Loam\n"}},
       true},
      {"Cadrillon",
       opener<Cadrillon_document>(),
       "maize.rot",
       "[rotation]\ndescription=Maize\nend_year=2012\nyears=1\nsowing:count=1\n[sowing:1]\nID=maize "
       "sowing\nevent_synchronization=actual_date\nevent_date=2002110\ncrop=maize.crp\ndate=2002110\n",
       {{"maize.crp", "[crop]\ndescription=M\n"}},
       false},
      {"Brunnick",
       opener<Brunnick_document>(),
       "loam.sil",
       "[soil]\ndescription=Maize\n[inherit]\n0=base.sil\n",
       {{"base.sil", "[soil]\ndescription=Base soil\n"}},
       false},
  };
}

// Each file the kind's document names (`beside`) is reached, with its bytes,
// by a name the saved file holds, from the saved file's folder.
void expect_names_reach(const Kind_of_document &kind, const fs::path &saved) {
  const auto values = test_support::read_with_configparser(saved.string()).values;
  for (const auto &[name, bytes] : kind.beside) {
    bool reaches = false;
    for (const auto &[key, value] : values) {
      const fs::path reached = reached_from(saved.parent_path(), value);
      std::error_code error;
      if (fs::is_regular_file(reached, error) && read(reached) == bytes) reaches = true;
    }
    EXPECT_TRUE(reaches) << name << " no longer reached from " << saved << ":\n" << read(saved);
  }
}

class Window_saves : public untouched_save::Window_test {
protected:
  // The document laid out in <case>/p/field with the files it names.
  fs::path lay_out(const Kind_of_document &kind, const std::string &place) {
    const fs::path document = folder.path() / place / "p/field" / kind.file;
    put(document, kind.text);
    for (const auto &[name, bytes] : kind.beside) put(document.parent_path() / name, bytes);
    if (kind.own_folder) put(document.parent_path() / fs::path(kind.file).stem() / "notes.txt", "MY NOTES\n");
    return document;
  }
  std::unique_ptr<untouched_save::Open_document> open(const Kind_of_document &kind, const fs::path &document) {
    return kind.open(document, document.parent_path().parent_path().parent_path());
  }
  std::string description_of(const Kind_of_document &kind, const fs::path &document) {
    Dialogs dialogs;
    auto opened = open(kind, document);
    return host_of(*opened).edit_description.text();
  }
  // The document opened, its description made "Wheat", and saved as the
  // target with Yes to each question (`dialogs` records them), the window
  // closed after: whether it was saved.
  bool saved_as_wheat(const Kind_of_document &kind, const fs::path &document, const fs::path &target,
                      Dialogs &dialogs) {
    dialogs.save_as = target;
    dialogs.answer = yes_to_all;
    auto opened = open(kind, document);
    host_of(*opened).edit_description.set_text("Wheat");
    return host_of(*opened).save_as();
  }
};

// Typed values with line ends, outer blanks, a backslash, a very long one:
// each reads back as typed when the editor opens the saved file, or the save
// is refused naming the entry and the file keeps its bytes.
TEST_F(Window_saves, TypedDescriptionReadsBackOrIsRefused) {
  const std::string typed[] = {"first\nsecond",         "first\r\nsecond",
                               "trailing blank ",       "\tleading tab",
                               "back\\slash\\",         "a\rb",
                               std::string(70000, 'x'), "semi;colon #hash ; = \"quoted\""};
  int round = 0;
  for (const Kind_of_document &kind : kinds())
    for (const std::string &value : typed) {
      SCOPED_TRACE(std::string(kind.program) + ": typed \"" + value.substr(0, 40) + "\"");
      const fs::path document = lay_out(kind, "values" + std::to_string(++round));
      const std::string before = read(document);
      Dialogs dialogs;
      dialogs.answer = [](const forms::Dialog_request &request) {
        EXPECT_EQ(request.caption, "Unable to save") << request.text;
        return Modal_result::abort;
      };
      bool saved = false;
      {
        auto opened = open(kind, document);
        host_of(*opened).edit_description.set_text(value);
        if (host_of(*opened).edit_description.text() != value) continue;  // the edit never holds it
        saved = opened->save();
      }
      if (saved) {
        EXPECT_EQ(description_of(kind, document), value) << read(document).substr(0, 400);
        continue;
      }
      const auto refused = dialogs.captioned("Unable to save");
      ASSERT_EQ(refused.size(), 1u) << "neither saved nor refused";
      EXPECT_NE(refused[0].text.find("description"), std::string::npos) << refused[0].text;
      EXPECT_EQ(read(document), before);
    }
}

// Save as where nothing can be written: a FIFO at the new name, a file
// where its folder goes. Refused at once naming the name, nothing written,
// and the window stays on its document: its next save writes the document.
TEST_F(Window_saves, SaveAsOntoFifoOrThroughFileRefusedAndWindowKeepsItsDocument) {
  int round = 0;
  for (const Kind_of_document &kind : kinds())
    for (const bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(kind.program) + (fifo ? ": a FIFO at the name" : ": a file where the folder goes"));
      const fs::path document = lay_out(kind, "unwritable" + std::to_string(++round));
      fs::path target;
      if (fifo) {
        target = document.parent_path() / ("copy" + fs::path(kind.file).extension().string());
        ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
      } else {
        put(document.parent_path() / "plain.txt", "MY FILE\n");
        target = document.parent_path() / "plain.txt" / kind.file;
      }
      Dialogs dialogs;
      dialogs.save_as = target;
      dialogs.answer = yes_to_all;
      auto opened = open(kind, document);
      VD_suite::Tparameter_file_form &host = host_of(*opened);
      host.edit_description.set_text("Wheat");
      EXPECT_FALSE(host.save_as());
      const auto refused = dialogs.captioned("Unable to save");
      ASSERT_EQ(refused.size(), 1u) << "not refused";
      EXPECT_NE(refused[0].text.find(fifo ? target.filename().string() : "plain.txt"), std::string::npos)
          << refused[0].text;
      if (fifo) {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target)));
      } else {
        EXPECT_EQ(read(document.parent_path() / "plain.txt"), "MY FILE\n");
      }
      if (kind.own_folder) {
        EXPECT_FALSE(fs::exists(target.parent_path() / target.stem())) << "its own folder was made";
      }
      // The next save writes the document it was opened on.
      dialogs.save_as.clear();
      dialogs.answer = nullptr;
      EXPECT_EQ(host.file_name(), fs::absolute(document).string());
      EXPECT_TRUE(host.save());
      EXPECT_EQ(description_of(kind, document), "Wheat");
    }
}

// Cancel in each question of Save as: No to "File already exists", No to
// "Folder holds files". Nothing is written, the window stays on its
// document, and its next save writes the document, not the name refused.
TEST_F(Window_saves, SaveAsNoInEachQuestionKeepsTheWindowOnItsDocument) {
  int round = 0;
  for (const Kind_of_document &kind : kinds())
    for (const char *question : {"File already exists", "Folder holds files"}) {
      if (std::string(question) == "Folder holds files" && !kind.own_folder) continue;
      SCOPED_TRACE(std::string(kind.program) + ": No to " + question);
      const fs::path document = lay_out(kind, "no" + std::to_string(++round));
      const fs::path target = document.parent_path().parent_path() / "other" / kind.file;
      // A document of the kind, another user's.
      const std::string theirs =
          kind.text.substr(0, kind.text.find("Maize")) + "Theirs" + kind.text.substr(kind.text.find("Maize") + 5);
      if (std::string(question) == "File already exists")
        put(target, theirs);
      else
        put(target.parent_path() / target.stem() / "mine.txt", "MY FILE\n");
      Dialogs dialogs;
      dialogs.save_as = target;
      dialogs.answer = [&](const forms::Dialog_request &request) {
        return request.caption == question ? Modal_result::no : Modal_result::yes;
      };
      auto opened = open(kind, document);
      VD_suite::Tparameter_file_form &host = host_of(*opened);
      host.edit_description.set_text("Wheat");
      EXPECT_FALSE(host.save_as());
      EXPECT_EQ(dialogs.captioned(question).size(), 1u);
      if (std::string(question) == "File already exists") {
        EXPECT_EQ(read(target), theirs);
      } else {
        EXPECT_FALSE(fs::exists(target));
      }
      dialogs.save_as.clear();
      EXPECT_EQ(host.file_name(), fs::absolute(document).string());
      EXPECT_TRUE(host.save());
      EXPECT_EQ(description_of(kind, document), "Wheat");
      if (std::string(question) == "File already exists") {
        EXPECT_EQ(read(target), theirs);
      }
    }
}

// Save as onto the document's own file by a second name: through a link
// to the file, through a link to its folder, and by a name with "." and
// ".." in it. The document is saved (one file, regular, holding the edit),
// its own folder keeps its files, and the names it holds reach the same
// files.
TEST_F(Window_saves, SaveAsOntoOwnFileBySecondNameSavesTheDocument) {
  int round = 0;
  for (const Kind_of_document &kind : kinds())
    for (const char *how : {"a link to the file", "a link to its folder", "dots in the name"}) {
      SCOPED_TRACE(std::string(kind.program) + ": " + how);
      const fs::path document = lay_out(kind, "second" + std::to_string(++round));
      const fs::path field = document.parent_path();
      fs::path target;
      if (std::string(how) == "a link to the file") {
        target = field / ("alias" + fs::path(kind.file).extension().string());
        fs::create_symlink(kind.file, target);
      } else if (std::string(how) == "a link to its folder") {
        fs::create_directory_symlink("field", field.parent_path() / "alias");
        target = field.parent_path() / "alias" / kind.file;
      } else {
        target = field / "." / ".." / "field" / kind.file;
      }
      Dialogs dialogs;
      EXPECT_TRUE(saved_as_wheat(kind, document, target, dialogs));
      for (const auto &refused : dialogs.captioned("Unable to save")) ADD_FAILURE() << refused.text;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(document))) << "the document is gone";
      const std::string saved = read(target);
      EXPECT_NE(saved.find("Wheat"), std::string::npos) << saved;
      if (kind.own_folder) {
        EXPECT_EQ(read(field / fs::path(kind.file).stem() / "notes.txt"), "MY NOTES\n");
      }
      // Every name the saved file holds reaches the file it reached.
      expect_names_reach(kind, target);
    }
}

// Save as into a folder whose name holds blanks (one leading) and
// non-ASCII letters, and under such a file name: the names the document
// holds reach the same files from there, and the saved file reads back.
TEST_F(Window_saves, SaveAsIntoOddlyNamedFolderKeepsNamesReaching) {
  int round = 0;
  for (const Kind_of_document &kind : kinds()) {
    SCOPED_TRACE(kind.program);
    const fs::path document = lay_out(kind, "odd" + std::to_string(++round));
    const fs::path target = document.parent_path().parent_path() / " F\xC3\xA4lt d'\xC3\xA9t\xC3\xA9 #1; x" /
                            ("co py \xC5\x93" + fs::path(kind.file).extension().string());
    fs::create_directories(target.parent_path());
    Dialogs dialogs;
    ASSERT_TRUE(saved_as_wheat(kind, document, target, dialogs));
    expect_names_reach(kind, target);
    EXPECT_EQ(description_of(kind, target), "Wheat");
    if (kind.own_folder) {
      EXPECT_EQ(read(target.parent_path() / target.stem() / "notes.txt"), "MY NOTES\n");
    }
  }
}

// Save as onto the file the document inherits from: the new document would
// inherit from itself. Refused naming the file, and the file keeps its
// bytes.
TEST_F(Window_saves, SaveAsOntoInheritedFileIsRefused) {
  const Kind_of_document kind = kinds()[2];
  const fs::path document = lay_out(kind, "inherited");
  const fs::path base = document.parent_path() / "base.sil";
  Dialogs dialogs;
  saved_as_wheat(kind, document, base, dialogs);
  EXPECT_EQ(read(base), "[soil]\ndescription=Base soil\n") << "the inherited file was replaced";
  const auto values = test_support::read_with_configparser(base.string()).values;
  for (const auto &[key, value] : values)
    if (key.starts_with("inherit/")) {
      EXPECT_NE(value, "base.sil") << "the saved file inherits from itself";
    }
}

}  // namespace

namespace {

// The interpolation window on a response file in its host, bound as the
// program binds them; its engine never started.
struct Interpolation_window {
  ZEB_database_interpolate_data_record record;
  VD_suite::Tparameter_file_form host{{"Tarvessin"}};
  Tarvessin::TTarvessin_form editor;
  Interpolation_window(const fs::path &file, const fs::path &folder) {
    const std::vector<VD_suite::File_type_description> types{
        {"ZEB_response", ZEB_database_interpolate_data_record::file_type_caption(), "*.rsp"}};
    EXPECT_TRUE(host.bind_to(editor, record, file.string(), &types, &editor.page_control(), true, nullptr, "en"));
    editor.bind(record, host, (folder / "suite/Tarquillan").string());
  }
};

const char *const interpolation_file =
    "# my notes\n[ZEB_database_interpolate]\ninterpolation_mode=inverse_distance\nwithin_radius=50\n"
    "target_mode=1\nsource_mode=1\nsource_directory=stations\ntarget_directory=targets\n"
    "target_ZEB_filename_prefix=mid\n[source_ZEB_filenames]\n0=stations/north.ZEB\n";

// A prefix typed with comment characters, line ends, outer blanks: it reads
// back as typed in the window opened anew, or the save is refused naming the
// entry and the file keeps its bytes.
TEST_F(Window_saves, InterpolationPrefixReadsBackOrIsRefused) {
  const std::string typed[] = {"a #b",     "; first", "first\nsecond", "trailing ",
                               " leading", "k=v",     "F\xC3\xA4lt",   std::string(5000, 'y')};
  int round = 0;
  for (const std::string &value : typed) {
    SCOPED_TRACE("typed \"" + value.substr(0, 30) + "\"");
    const fs::path place = folder.path() / ("interpolation" + std::to_string(++round));
    const fs::path document = place / "run.rsp";
    put(document, interpolation_file);
    Dialogs dialogs;
    dialogs.answer = [](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "Unable to save") << request.text;
      return Modal_result::abort;
    };
    bool saved = false;
    {
      Interpolation_window window(document, place);
      window.editor.edit_target_ZEB_filename_prefix.set_text(value);
      saved = window.host.save();
    }
    if (saved) {
      Interpolation_window again(document, place);
      EXPECT_EQ(again.editor.edit_target_ZEB_filename_prefix.text(), value) << read(document);
      continue;
    }
    const auto refused = dialogs.captioned("Unable to save");
    const std::string shown = dialogs.shown();
    EXPECT_EQ(refused.size(), 1u) << "one save refused, one message to say so:\n" << shown;
    EXPECT_TRUE(!refused.empty() && refused[0].text.find("prefix") != std::string::npos) << shown;
    EXPECT_EQ(read(document), interpolation_file);
  }
}

// Save as of a response file into a sibling folder, a subfolder and a
// folder with blanks and non-ASCII letters: its relative folder and file
// names reach the same entries from the new place.
TEST_F(Window_saves, InterpolationSaveAsKeepsRelativeNamesReaching) {
  int round = 0;
  for (const char *where : {"../other/saved.rsp", "sub/saved.rsp", "../ F\xC3\xA4lt #1/saved \xC5\x93.rsp"}) {
    SCOPED_TRACE(where);
    const fs::path place = folder.path() / ("names" + std::to_string(++round)) / "field";
    const fs::path document = place / "run.rsp";
    put(document, interpolation_file);
    put(place / "stations/north.ZEB", "the north station\n");
    fs::create_directories(place / "targets");
    const fs::path target = (place / where).lexically_normal();
    fs::create_directories(target.parent_path());
    Dialogs dialogs;
    dialogs.save_as = target;
    dialogs.answer = yes_to_all;
    {
      Interpolation_window window(document, place);
      window.editor.edit_within_radius.set_text("80");
      window.editor.edit_within_radius.update_value();
      ASSERT_TRUE(window.host.save_as());
    }
    const auto values = test_support::read_with_configparser(target.string()).values;
    const auto reached = [&](const std::string &key) {
      const auto found = values.find(key);
      return found == values.end() ? fs::path() : reached_from(target.parent_path(), found->second);
    };
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(reached("ZEB_database_interpolate/source_directory"), place / "stations", error))
        << read(target);
    EXPECT_TRUE(fs::equivalent(reached("ZEB_database_interpolate/target_directory"), place / "targets", error))
        << read(target);
    EXPECT_TRUE(fs::equivalent(reached("source_ZEB_filenames/0"), place / "stations/north.ZEB", error)) << read(target);
  }
}

}  // namespace

namespace {

// "<- New" in the project editor with a name a reader could take
// otherwise, then the project saved and opened anew: the project's active
// scenario is the file "<- New" made, or the name is refused and nothing is
// made below the scenarios folder.
TEST_F(Window_saves, NewScenarioNameReachesItsFileAfterTheProjectIsSaved) {
  const char *const names[] = {"x #y", "; first", "a\nb", " leading", "trailing ", "k=v", "F\xC3\xA4lt \xC5\x93"};
  int round = 0;
  for (const char *name : names) {
    SCOPED_TRACE(std::string("named \"") + name + "\"");
    Dialogs dialogs;
    dialogs.answer = [](const forms::Dialog_request &) { return Modal_result::abort; };
    const auto outcome = untouched_save::new_scenario_saved(folder.path() / ("new" + std::to_string(++round)), name);
    if (outcome.scenarios == 1) continue;  // refused, nothing made
    EXPECT_TRUE(outcome.saved) << "a scenario was made whose name the project cannot keep:\n"
                               << outcome.said << dialogs.shown();
    if (!outcome.saved) continue;
    untouched_save::expect_made_is_active_again(outcome);
  }
}

}  // namespace

namespace {

// After the window opened its document, another program put a FIFO, a
// link to a file of its own, or a folder at the document's name. Save
// neither waits on the FIFO nor writes through the link: it asks or refuses
// naming the file, and the other program's file keeps its bytes.
TEST_F(Window_saves, SaveOverEntryPlantedAtTheDocumentAfterOpening) {
  int round = 0;
  for (const Kind_of_document &kind : kinds())
    for (const char *planted : {"fifo", "link", "folder"}) {
      SCOPED_TRACE(std::string(kind.program) + ": a " + planted);
      const fs::path document = lay_out(kind, "planted" + std::to_string(++round));
      const fs::path victim = document.parent_path() / "victim.txt";
      put(victim, "MY FILE\n");
      Dialogs dialogs;
      dialogs.answer = [](const forms::Dialog_request &request) {
        return request.caption == "File changed" ? Modal_result::cancel : Modal_result::abort;
      };
      auto opened = open(kind, document);
      host_of(*opened).edit_description.set_text("Wheat");
      fs::remove(document);
      if (std::string(planted) == "fifo") {
        ASSERT_EQ(::mkfifo(document.c_str(), 0600), 0);
      } else if (std::string(planted) == "link") {
        fs::create_symlink(victim, document);
      } else {
        fs::create_directory(document);
      }
      const bool saved = host_of(*opened).save();
      EXPECT_EQ(read(victim).substr(0, 60), "MY FILE\n") << "written through the link";
      SCOPED_TRACE("shown:\n" + dialogs.shown());
      if (saved) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(document)));
        continue;
      }
      bool named = false;
      for (const auto &request : dialogs.seen)
        named = named || request.text.find(document.string()) != std::string::npos;
      EXPECT_TRUE(named) << "refused without naming the file";
      if (std::string(planted) == "fifo") {
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(document)));
      } else if (std::string(planted) == "folder") {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(document)));
      }
    }
}

// Save as onto a file the document reads: the file it inherits, a file it
// names, the weather database it names. Refused naming the file, which
// keeps its bytes, and no question offers to replace it.
TEST_F(Window_saves, SaveAsOntoFileTheDocumentReadsIsRefused) {
  struct Case {
    std::size_t kind;
    const char *text;  // none: the kind's own
    const char *onto;  // from the document's folder
  };
  const Case cases[] = {
      {2, nullptr, "base.sil"},
      {0, nullptr, "../Soil/loam.VD_soil"},
      {0, "[scenario]\ndescription=Maize\n[parameter_filenames]\nweather_database=Weather/valley.zeb\n",
       "Weather/valley.zeb"},
      {1, nullptr, "maize.crp"},
  };
  int round = 0;
  for (const Case &each : cases) {
    Kind_of_document kind = kinds()[each.kind];
    SCOPED_TRACE(std::string(kind.program) + " onto " + each.onto);
    if (each.text) kind.text = each.text;
    const fs::path document = lay_out(kind, "reads" + std::to_string(++round));
    const fs::path onto = (document.parent_path() / each.onto).lexically_normal();
    if (!fs::exists(onto)) put(onto, "the valley's weather\n");
    const std::string before = read(onto);
    Dialogs dialogs;
    EXPECT_FALSE(saved_as_wheat(kind, document, onto, dialogs));
    EXPECT_EQ(read(onto), before);
    EXPECT_TRUE(dialogs.captioned("File already exists").empty()) << "offered to replace it";
    const auto refused = dialogs.captioned("Unable to save");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].text.find(onto.filename().string()), std::string::npos) << refused[0].text;
  }
}

}  // namespace

namespace {

// The same for the interpolation window's response file: a link to another
// program's file put at its name after the window read it. Save never
// writes that file; it asks (the file at the name changed) or refuses
// naming it.
TEST_F(Window_saves, InterpolationSaveOverLinkPlantedAfterOpening) {
  const fs::path place = folder.path() / "interpolation_link";
  const fs::path document = place / "run.rsp";
  put(document, interpolation_file);
  const fs::path victim = place / "victim.txt";
  put(victim, "MY FILE\n");
  Dialogs dialogs;
  dialogs.answer = [](const forms::Dialog_request &request) {
    return request.caption == "File changed" ? Modal_result::cancel : Modal_result::abort;
  };
  Interpolation_window window(document, place);
  window.editor.edit_within_radius.set_text("80");
  window.editor.edit_within_radius.update_value();
  fs::remove(document);
  fs::create_symlink(victim, document);
  window.host.save();
  EXPECT_EQ(read(victim), "MY FILE\n") << "written through the link";
}

}  // namespace

namespace {

// A document whose name is as long as the file system allows (a working
// file beside it cannot add to the name): Save and Save as under such a
// name write it.
TEST_F(Window_saves, LongestFileNameIsSaved) {
  int round = 0;
  for (const Kind_of_document &kind : kinds())
    for (const bool as : {false, true}) {
      SCOPED_TRACE(std::string(kind.program) + (as ? ": Save as" : ": Save"));
      const std::string extension = fs::path(kind.file).extension().string();
      Kind_of_document longest = kind;
      const std::string name = std::string(255 - extension.size(), 'n') + extension;
      if (!as) longest.file = name.c_str();
      const fs::path document = lay_out(longest, "long" + std::to_string(++round));
      const fs::path target = document.parent_path() / name;
      Dialogs dialogs;
      dialogs.save_as = target;
      std::string shown;
      dialogs.answer = [&](const forms::Dialog_request &request) {
        shown += request.caption + ": " + request.text + "\n";
        return Modal_result::abort;
      };
      {
        auto opened = open(longest, document);
        host_of(*opened).edit_description.set_text("Wheat");
        EXPECT_TRUE(as ? host_of(*opened).save_as() : host_of(*opened).save()) << shown;
      }
      EXPECT_NE(read(target).find("Wheat"), std::string::npos);
    }
}

}  // namespace
