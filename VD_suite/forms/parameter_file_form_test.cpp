#include "VD_suite/forms/parameter_file_form.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "orvex/application/adjunct_directory.h"
#include "orvex/parameters/data_record.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/os/testdata/lock_holder.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"

namespace VD_suite {
namespace {

using Kind = forms::Dialog_request::Kind;
using forms::Modal_result;

// A small parameter document: a description and one number.
class Test_record : public Common_parameters_data_record {
public:
  // A kind other than 0: the document has a folder of its own.
  explicit Test_record(int32_t folder_kind = 0) : Common_parameters_data_record(folder_kind, "test") {}
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override {
    Common_parameters_data_record::setup_parameters(record, for_write);
    record.set_current_section("values");
    record.expect_float32("rate", rate);
    return true;
  }
  float rate = 1.5f;
};

// The editor form of the test: one edit of the rate.
class Test_editor : public forms::Form {
public:
  Test_editor() {
    rate_edit.set_name("rate_edit");
    add(rate_edit);
  }
  Plexadane::TQXAutoFloatEdit rate_edit;
};

std::string read(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The document in the host or in the older host (as the report format
// editor binds it); none when it could not be bound.
std::unique_ptr<VD_suite::Tparameter_file_form> open_in_host(bool older_host, forms::Form &editor,
                                                             Common_parameters_data_record &record,
                                                             const std::string &document) {
  if (older_host) {
    auto older = std::make_unique<VD_suite::Older_parameter_file_form>(std::vector<std::string>{"Sorrivane"});
    if (!older->bind_older(editor, record, nullptr, "Test", document, nullptr, true, nullptr, "en")) return nullptr;
    return older;
  }
  auto form = std::make_unique<VD_suite::Tparameter_file_form>(std::vector<std::string>{"Ambrovel"});
  const std::vector<File_type_description> types{{"test", "Test file", "*.tst"}};
  if (!form->bind_to(editor, record, document, &types, nullptr, true, nullptr, "en")) return nullptr;
  return form;
}

class Tparameter_file_form : public ::testing::Test {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    // Saved documents enter the test's own list of recent documents.
    environment.set("XDG_DATA_HOME", folder / "data");
    document = folder / "field.tst";
    std::ofstream(document) << "[test]\ndescription=First field\n[values]\nrate=2.25\n";
  }
  bool bind(const std::string &name, bool given = true) { return bind(record, name, given); }
  bool bind(Test_record &bound_record, const std::string &name, bool given = true) {
    const std::vector<File_type_description> types{{"test", "Test file", "*.tst"}};
    const bool bound = host.bind_to(editor, bound_record, name, &types, nullptr, given, nullptr, "en");
    editor.rate_edit.bind_to(&bound_record.rate, 2);
    return bound;
  }
  // Save as onto the name, answering the dialog.
  bool save_as(const std::string &name) {
    forms::Dialog_script script;
    script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{Modal_result::ok, {name}};
    });
    return host.save_as();
  }
  // A program that writes each of its arguments as a line "[argument]" into the log.
  std::string argument_recorder(const std::string &name, const std::string &log) const {
    const std::string file = folder / name;
    std::ofstream(file) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << log << "'\n";
    ::chmod(file.c_str(), 0755);
    return file;
  }
  test_support::Temporary_folder folder;
  test_support::Environment_override environment;
  std::string document;
  VD_suite::Tparameter_file_form host{{"/opt/suite/Ambrovel", "field.tst"}};
  Test_editor editor;
  Test_record record;
};

TEST_F(Tparameter_file_form, LoadsEditsAndSavesTheDocument) {
  ASSERT_TRUE(bind(document));
  EXPECT_EQ(record.rate, 2.25f);
  EXPECT_EQ(host.edit_description.text(), "First field");
  EXPECT_EQ(editor.rate_edit.text(), "2.25");
  EXPECT_EQ(host.save_dialog.filter, "Test file (*.tst)|*.tst|");
  EXPECT_EQ(host.save_dialog.default_extension, "tst");
  EXPECT_EQ(host.command_history_memo.line(0), "\"/opt/suite/Ambrovel\" \"field.tst\" ");
  EXPECT_EQ(host.caption(), document);

  host.edit_description.type(" edited");
  editor.rate_edit.set_text("3.5");
  editor.rate_edit.simulate_exit();
  host.button_save_close.click();
  EXPECT_EQ(host.modal_result(), Modal_result::ok);
  const std::string saved = read(document);
  EXPECT_NE(saved.find("description=First field edited\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("rate=3.5"), std::string::npos) << saved;
}

TEST_F(Tparameter_file_form, TheExploreButtonNamesTheExplorerAsNotPartOfThisSuite) {
  EXPECT_EQ(host.button_app_explore.hint(),
            "Starts the explorer program VD_explorer, which is not part of this suite. Without it the folder opens "
            "in the file manager.");
}

TEST_F(Tparameter_file_form, SavingKeepsThePlacementAndListsTheDocumentAsRecent) {
  ASSERT_TRUE(bind(document));
  host.set_bounds(40, 30, 700, 500);
  ASSERT_TRUE(host.save());
  EXPECT_EQ(host.settings.left, 40);
  EXPECT_EQ(host.settings.top, 30);
  EXPECT_EQ(host.settings.width, 700);
  EXPECT_EQ(host.settings.height, 500);
  const std::string recent = read(folder / "data/recently-used.xbel");
  EXPECT_NE(recent.find("href=\"" + platform::os::file_url(document) + "\""), std::string::npos) << recent;
  // Loading again puts the form where it was.
  host.set_bounds(0, 0, 300, 200);
  host.load();
  EXPECT_EQ(host.left(), 40);
  EXPECT_EQ(host.width(), 700);
}

TEST_F(Tparameter_file_form, ANewDocumentIsWrittenWithItsFolderOnlyWhenSaved) {
  const std::string name = folder / "new/sub/fresh.tst";
  ASSERT_TRUE(bind(name));
  EXPECT_EQ(record.rate, 1.5f);
  EXPECT_FALSE(std::filesystem::exists(name));
  host.cancel();
  EXPECT_EQ(host.modal_result(), Modal_result::cancel);
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_TRUE(host.save());
  EXPECT_TRUE(std::filesystem::exists(name));
}

TEST_F(Tparameter_file_form, ANameIsAskedForWhenNoneIsGiven) {
  {
    forms::Dialog_script script;
    script.expect_message(Modal_result::cancel);
    EXPECT_FALSE(bind("", false));
    ASSERT_EQ(script.seen.size(), 1u);
    EXPECT_EQ(script.seen[0].caption, "File name required now");
    EXPECT_EQ(script.seen[0].text,
              "test file type has an associated directory.\nIn order for this editor to work correctly you must "
              "give a file name now.");
  }
  forms::Dialog_script script;
  script.expect_message(Modal_result::ok);
  script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
    return forms::Dialog_answer{Modal_result::ok, {document}};
  });
  EXPECT_TRUE(bind("", false));
  EXPECT_EQ(host.get_document_file_name(), document);
  EXPECT_EQ(record.rate, 2.25f);
}

TEST_F(Tparameter_file_form, AFileThatIsNoParameterFileOpensWithAMessageAndStaysUntouched) {
  std::ofstream(document, std::ios::trunc) << "";
  forms::Dialog_script script;
  script.expect_message(Modal_result::ok);
  ASSERT_TRUE(bind(document));
  EXPECT_EQ(script.seen.at(0).caption, "Unable to load");
  EXPECT_EQ(record.rate, 1.5f);
  host.cancel();
  EXPECT_EQ(read(document), "");
}

// Files given to the editor as its document: each loads, or says why it does
// not and is replaced only when the user confirms a save.
TEST_F(Tparameter_file_form, AFileThatIsNoDocumentOfTheKindSaysWhyAndIsReplacedOnlyWhenConfirmed) {
  std::ofstream(folder / "base.tst") << "[test]\ndescription=Base\n[values]\nrate=4\n";
  const struct {
    const char *name;
    std::string bytes;
    const char *reason;  // null: a document that loads
    float rate;          // the rate shown after loading
    // What the saved file holds: a document that only inherits stays so
    // (its values are the inherited file's).
    const char *saved = "[test]";
  } cases[] = {
      {"a valid document", "[test]\ndescription=First field\n[values]\nrate=2.25\n", nullptr, 2.25f},
      {"a valid document with BOM and CRLF", "\xEF\xBB\xBF[test]\r\ndescription=x\r\n[values]\r\nrate=3\r\n", nullptr,
       3.0f},
      {"inherited files only", "[inherit]\n0=base.tst\n", nullptr, 4.0f, "[inherit]\n0=base.tst\n"},
      {"empty", "", "it is empty", 1.5f},
      {"blank lines", "\n  \r\n", "it is empty", 1.5f},
      {"prose", "Dear diary,\ntoday I wrote a letter.\n", "it has no [section] lines", 1.5f},
      {"binary", std::string("\x40\0\x02\0\0\0\0\x01[test]\n", 15), "binary data", 1.5f},
      {"another editor's file", "[soil]\ndescription=Clay\n[values]\nrate=9\n", "it has no [test] section", 1.5f},
  };
  for (const auto &each : cases) {
    SCOPED_TRACE(each.name);
    for (const Modal_result answer : {Modal_result::no, Modal_result::yes}) {
      std::ofstream(document, std::ios::binary | std::ios::trunc) << each.bytes;
      VD_suite::Tparameter_file_form form{{"Ambrovel"}};
      Test_editor shown;
      Test_record loaded;
      const std::vector<File_type_description> types{{"test", "Test file", "*.tst"}};
      {
        forms::Dialog_script script;
        if (each.reason) script.expect_message(Modal_result::ok);
        ASSERT_TRUE(form.bind_to(shown, loaded, document, &types, nullptr, true, nullptr, "en"));
        EXPECT_EQ(loaded.rate, each.rate);
        if (each.reason) {
          ASSERT_EQ(script.seen.size(), 1u);
          EXPECT_EQ(script.seen[0].caption, "Unable to load");
          EXPECT_NE(script.seen[0].text.find("The file " + document + " is not a Test file: "), std::string::npos)
              << script.seen[0].text;
          EXPECT_NE(script.seen[0].text.find(each.reason), std::string::npos) << script.seen[0].text;
        }
      }
      forms::Dialog_script script;
      if (each.reason) script.expect_message(answer);
      form.button_save_close.click();
      const bool replaced = !each.reason || answer == Modal_result::yes;
      EXPECT_EQ(form.modal_result(), replaced ? Modal_result::ok : Modal_result::none);
      if (each.reason) {
        ASSERT_EQ(script.seen.size(), 1u);
        EXPECT_EQ(script.seen[0].caption, "Replace the file?");
        EXPECT_EQ(script.seen[0].buttons, forms::Message_buttons::yes_no);
      }
      const std::string now = read(document);
      if (replaced)
        EXPECT_NE(now.find(each.saved), std::string::npos) << now;
      else
        EXPECT_EQ(now, each.bytes);
      if (!each.reason) break;
    }
  }
}

// A file where the document's folder was: every save of the document fails
// until the folder is back.
void block_the_folder_of(const std::string &document) {
  const std::filesystem::path folder = std::filesystem::path(document).parent_path();
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "a file in the folder's place\n";
}
void unblock_the_folder_of(const std::string &document) {
  const std::filesystem::path folder = std::filesystem::path(document).parent_path();
  std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
}

TEST_F(Tparameter_file_form, AFailedSaveSaysItsCauseAndKeepsTheFormOpenWhateverTheAnswer) {
  const std::string blocked = folder / "sub/field.tst";
  std::filesystem::create_directories(folder / "sub");
  std::filesystem::copy_file(document, blocked);
  ASSERT_TRUE(bind(blocked));
  host.edit_description.type(" edited");
  block_the_folder_of(blocked);
  for (Modal_result answer : {Modal_result::abort, Modal_result::ignore}) {
    forms::Dialog_script script;
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "Unable to save");
      EXPECT_EQ(request.buttons, forms::Message_buttons::abort_retry_ignore);
      // The writer's cause, not a guess at one.
      EXPECT_TRUE(request.text.starts_with("Unable to save to parameter file " + blocked + ": ")) << request.text;
      EXPECT_NE(request.text.find("Not a directory"), std::string::npos) << request.text;
      EXPECT_EQ(request.text.find("read only"), std::string::npos) << request.text;
      return forms::Dialog_answer{answer, {}};
    });
    host.button_save_close.click();
    EXPECT_EQ(host.modal_result(), Modal_result::none);
  }
  // Retry after the cause is gone saves and closes.
  forms::Dialog_script script;
  script.expect(Kind::message, [&](const forms::Dialog_request &) {
    unblock_the_folder_of(blocked);
    return forms::Dialog_answer{Modal_result::retry, {}};
  });
  host.button_save_close.click();
  EXPECT_EQ(host.modal_result(), Modal_result::ok);
  EXPECT_NE(read(blocked).find("description=First field edited\n"), std::string::npos) << read(blocked);
}

// Save while another program holds the document's lock: the window answers
// at once, naming the file, with Retry and Cancel; Cancel keeps the file as
// it was and the edit in the window; Retry once the holder let go saves.
TEST_F(Tparameter_file_form, ASaveWhileAnotherProgramHoldsTheFileNeverWaitsAndOffersRetryAndCancel) {
  ASSERT_TRUE(bind(document));
  const std::string before = read(document);
  const int status = test_support::with_holder(
      [&] {
        const int fd = ::open(document.c_str(), O_RDWR);
        return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
      },
      [&](const std::function<void()> &let_go) {
        host.edit_description.type(" edited");
        {
          forms::Dialog_script script;
          script.expect(Kind::message, [&](const forms::Dialog_request &request) {
            EXPECT_EQ(request.caption, "File in use");
            EXPECT_EQ(request.buttons, forms::Message_buttons::retry_cancel);
            EXPECT_NE(request.text.find("The file " + document + " is in use by another program"), std::string::npos)
                << request.text;
            const std::filesystem::path shots = std::filesystem::path(SCREENSHOT_DIR) / "parameter_file_form";
            std::filesystem::create_directories(shots);
            EXPECT_TRUE(forms::render_message_png(request, (shots / "file_in_use.png").string()));
            return forms::Dialog_answer{Modal_result::cancel, {}};
          });
          host.button_save_close.click();
        }
        EXPECT_EQ(host.modal_result(), Modal_result::none);
        EXPECT_EQ(read(document), before);
        EXPECT_EQ(host.edit_description.text(), "First field edited");
        forms::Dialog_script script;
        script.expect(Kind::message, [&](const forms::Dialog_request &) {
          let_go();
          // Until the holder has let go (its lock is taken and given back here).
          const int fd = ::open(document.c_str(), O_RDWR);
          EXPECT_EQ(::flock(fd, LOCK_EX), 0);
          ::close(fd);
          return forms::Dialog_answer{Modal_result::retry, {}};
        });
        host.button_save_close.click();
      });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(host.modal_result(), Modal_result::ok);
  EXPECT_NE(read(document).find("description=First field edited\n"), std::string::npos) << read(document);
}

// A save over a document that another program or window changed since this
// window read it asks first, naming the file: Cancel writes nothing and keeps
// the window's edit and the other change; Replace writes this window's
// document. For both hosts.
TEST_F(Tparameter_file_form, ASaveOverAFileChangedSinceItWasOpenedAsksBeforeReplacingIt) {
  const std::string changed = folder / "changed/s.tst";
  bool rendered = false;
  for (const bool older_host : {false, true})
    for (const bool by_window : {false, true}) {
      SCOPED_TRACE(std::string(older_host ? "older host, " : "host, ") + (by_window ? "another window" : "a program"));
      std::filesystem::create_directories(folder / "changed");
      std::ofstream(changed, std::ios::trunc) << "[test]\ndescription=Maize\n[values]\nrate=2.25\n";
      Test_record read_first;
      Test_editor shown_first;
      const std::unique_ptr<VD_suite::Tparameter_file_form> first =
          open_in_host(older_host, shown_first, read_first, changed);
      ASSERT_TRUE(first);
      if (by_window) {
        Test_record read_second;
        Test_editor shown_second;
        const std::unique_ptr<VD_suite::Tparameter_file_form> second =
            open_in_host(older_host, shown_second, read_second, changed);
        ASSERT_TRUE(second);
        second->edit_description.set_text("Maize from B");
        ASSERT_TRUE(second->save());
      } else {
        // Another program writes a new file and renames it in place.
        std::ofstream(changed + ".new") << "[test]\ndescription=Maize\n[values]\nrate=7\n";
        std::filesystem::rename(changed + ".new", changed);
      }
      const std::string other = read(changed);
      first->edit_description.set_text("Maize from A");
      const std::string question = "The file " + changed +
                                   " was changed since it was opened (by another program or window). Replace it "
                                   "with this window's document?";
      for (const Modal_result answer : {Modal_result::cancel, Modal_result::yes}) {
        forms::Dialog_script script;
        script.expect(Kind::message, [&](const forms::Dialog_request &request) {
          EXPECT_EQ(request.text, question);
          EXPECT_EQ(request.caption, "File changed");
          EXPECT_EQ(request.buttons, forms::Message_buttons::replace_cancel);
          if (!rendered) {
            const std::filesystem::path shots = std::filesystem::path(SCREENSHOT_DIR) / "parameter_file_form";
            std::filesystem::create_directories(shots);
            EXPECT_TRUE(forms::render_message_png(request, (shots / "file_changed_since_opened.png").string()));
            rendered = true;
          }
          return forms::Dialog_answer{answer, {}};
        });
        first->button_save_close.click();
        if (answer == Modal_result::cancel) {
          EXPECT_EQ(first->modal_result(), Modal_result::none);
          EXPECT_EQ(read(changed), other);
          EXPECT_EQ(first->edit_description.text(), "Maize from A");
        }
      }
      EXPECT_EQ(first->modal_result(), Modal_result::ok);
      EXPECT_NE(read(changed).find("description=Maize from A\n"), std::string::npos) << read(changed);
    }
}

TEST_F(Tparameter_file_form, SaveAsCancelledOrRefusedKeepsTheDocumentAndTheFormOpen) {
  const std::string other = folder / "other.tst";
  std::ofstream(other) << "[test]\ndescription=Other\n";
  ASSERT_TRUE(bind(document));
  host.save_dialog.file_name.clear();  // a document without a name yet
  {
    forms::Dialog_script script;
    script.expect(Kind::save_file, [](const forms::Dialog_request &) { return forms::Dialog_answer{}; });
    host.button_save_close.click();
    EXPECT_EQ(host.modal_result(), Modal_result::none);
  }
  {
    forms::Dialog_script script;
    script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{Modal_result::ok, {other}};
    });
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.text, "Replace the existing file with this name:" + other);
      EXPECT_EQ(request.caption, "File already exists");
      return forms::Dialog_answer{Modal_result::no, {}};
    });
    EXPECT_FALSE(host.save_as());
    EXPECT_EQ(read(other), "[test]\ndescription=Other\n");
  }
  const std::string chosen = folder / "chosen.tst";
  forms::Dialog_script script;
  script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
    return forms::Dialog_answer{Modal_result::ok, {chosen}};
  });
  EXPECT_TRUE(host.save_as());
  EXPECT_EQ(host.caption(), chosen);
  EXPECT_NE(read(chosen).find("rate=2.25"), std::string::npos);
}

// Each Save as takes the own folder of the document as it was saved last
// (a folder scenario's: the folder that holds it), and never one into itself.
TEST_F(Tparameter_file_form, EachSaveAsTakesTheFolderOfTheDocumentSavedLast) {
  Test_record with_folder(1);
  std::filesystem::create_directories(folder / "a");
  std::ofstream(folder / "a/.Verdano_scenario") << "[test]\ndescription=A\n[values]\nrate=4\n";
  std::ofstream(folder / "a/notes.txt") << "notes";
  ASSERT_TRUE(bind(with_folder, folder / "a/.Verdano_scenario"));
  ASSERT_TRUE(save_as(folder / "b/.Verdano_scenario"));
  EXPECT_EQ(read(folder / "b/notes.txt"), "notes");
  // From then on the form works on the new document and its folder.
  EXPECT_EQ(host.file_name(), folder / "b/.Verdano_scenario");
  std::ofstream(folder / "b/added.txt") << "added in b";
  // The document just saved is kept, not replaced by the old folder's copy.
  with_folder.rate = 9;
  ASSERT_TRUE(save_as(folder / "c/.Verdano_scenario"));
  EXPECT_NE(read(folder / "c/.Verdano_scenario").find("rate=9"), std::string::npos);
  EXPECT_EQ(read(folder / "c/notes.txt"), "notes");
  EXPECT_EQ(read(folder / "c/added.txt"), "added in b");
  EXPECT_EQ(host.file_name(), folder / "c/.Verdano_scenario");
  // Never into a folder of its own.
  ASSERT_TRUE(save_as(folder / "c/inner/.Verdano_scenario"));
  EXPECT_FALSE(std::filesystem::exists(folder / "c/inner/notes.txt"));
}

TEST_F(Tparameter_file_form, SaveAsCopiesNoFolderForRecordsWithout) {
  std::filesystem::create_directories(folder / "a");
  std::ofstream(folder / "a/doc.tst") << "[test]\n";
  std::ofstream(folder / "a/notes.txt") << "notes";
  ASSERT_TRUE(bind(folder / "a/doc.tst"));
  ASSERT_TRUE(save_as(folder / "b/doc.tst"));
  EXPECT_TRUE(std::filesystem::exists(folder / "b/doc.tst"));
  EXPECT_FALSE(std::filesystem::exists(folder / "b/notes.txt"));
}

TEST_F(Tparameter_file_form, InheritPageEditsAreWrittenAsInheritLines) {
  const std::string base = folder / "base.tst";
  const std::string more = folder / "more.tst";
  std::ofstream(base) << "[values]\nrate=9\n";
  std::ofstream(more) << "[values]\n";
  std::ofstream(document) << "[inherit]\n0=" << base << "\n[test]\ndescription=Child\n";
  ASSERT_TRUE(bind(document));
  ASSERT_EQ(host.listbox_inherit.count(), 1);
  EXPECT_EQ(host.listbox_inherit.item(0), base);
  {
    forms::Dialog_script script;
    script.expect_open({more});
    host.inherit_key(0x2D);  // Insert
  }
  host.listbox_inherit.set_item_index(1);
  host.inherit_key(0x24);  // Home
  EXPECT_EQ(host.listbox_inherit.item(0), more);
  host.listbox_inherit.simulate_exit();
  ASSERT_TRUE(host.save());
  const std::string saved = read(document);
  EXPECT_NE(saved.find("[inherit]\n0=" + more + "\n1=" + base + "\n"), std::string::npos) << saved;
  host.listbox_inherit.set_item_index(0);
  host.inherit_key(0x2E);  // Delete
  host.write_inherit_list();
  ASSERT_TRUE(host.save());
  // The file replaced still names the file taken out: the save keeps none of
  // its inherit lines.
  const std::string again = read(document);
  EXPECT_NE(again.find("[inherit]\n0=" + base + "\n"), std::string::npos) << again;
  EXPECT_EQ(again.find(more), std::string::npos) << again;
}

// A value the document had from a file it inherits is its own once that
// file is taken off the list: the save writes it, so nothing the user saw
// is lost; while the file stays on the list the value is left to it.
TEST_F(Tparameter_file_form, AValueOfAFileTakenOffTheInheritListIsWritten) {
  const std::string base = folder / "base.tst";
  std::ofstream(base) << "[values]\nrate=9\n";
  std::ofstream(document) << "[inherit]\n0=" << base << "\n[test]\ndescription=Child\n";
  ASSERT_TRUE(bind(document));
  EXPECT_EQ(record.rate, 9.0f);
  ASSERT_TRUE(host.save());
  EXPECT_EQ(read(document).find("rate="), std::string::npos) << read(document);
  host.listbox_inherit.set_item_index(0);
  host.inherit_key(0x2E);  // Delete
  host.listbox_inherit.simulate_exit();
  ASSERT_TRUE(host.save());
  const std::string saved = read(document);
  EXPECT_EQ(saved.find("[inherit]"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[values]\nrate=9"), std::string::npos) << saved;
}

// Saved as a file of another folder, a document names its inherited files
// as the new folder reaches them: a relative name is made relative to it,
// with the separator it was written with; a full name stays.
TEST_F(Tparameter_file_form, SaveAsInAnotherFolderKeepsTheInheritedFilesReached) {
  std::filesystem::create_directories(folder / "shared/soil");
  std::filesystem::create_directories(folder / "a/b");
  std::ofstream(folder / "shared/soil/base.tst") << "[values]\nrate=9\n";
  std::ofstream(folder / "shared/full.tst") << "[values]\n";
  const std::string full = folder / "shared/full.tst";
  const std::string first = folder / "shared/first.tst";
  std::ofstream(first) << "[inherit]\n0=soil\\base.tst\n1=soil/base.tst\n2=" << full << "\n[test]\ndescription=Child\n";
  ASSERT_TRUE(bind(first));
  ASSERT_TRUE(save_as(folder / "a/b/copy.tst"));
  const std::string saved = read(folder / "a/b/copy.tst");
  EXPECT_NE(saved.find("[inherit]\n0=..\\..\\shared\\soil\\base.tst\n1=../../shared/soil/base.tst\n2=" + full + "\n"),
            std::string::npos)
      << saved;
  // The first document is left as it was, and the next save writes the copy.
  EXPECT_NE(read(first).find("[inherit]\n0=soil\\base.tst\n"), std::string::npos);
  ASSERT_TRUE(host.save());
  EXPECT_EQ(read(folder / "a/b/copy.tst"), saved);
}

// A document that names files (and holds an identifier, which is no name).
class Named_files_record : public Test_record {
public:
  explicit Named_files_record(int32_t folder_kind = 0) : Test_record(folder_kind) {}
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override {
    Test_record::setup_parameters(record, for_write);
    record.set_current_section("files");
    record.expect_int32("LBF_ID", LBF_ID);
    for (std::size_t i = 0; i < names.size(); ++i) record.expect_directory_entry_name(keys[i], names[i], 255);
    return true;
  }
  static constexpr const char *keys[] = {"above", "above_slash", "below", "full", "home", "missing", "empty"};
  int32_t LBF_ID = 0;
  std::array<ORVEX::OS::Directory_entry_name_concrete, 7> names;
};

TEST_F(Tparameter_file_form, SaveAsInAnotherFolderKeepsTheFilesTheDocumentNamesReached) {
  std::filesystem::create_directories(folder / "proj/Crop");
  std::filesystem::create_directories(folder / "proj/Rotation/data");
  std::filesystem::create_directories(folder / "other");
  std::ofstream(folder / "proj/Crop/wheat.crp") << "[crop]\nwheat\n";
  std::ofstream(folder / "proj/Rotation/data/below.txt") << "below\n";
  const std::string full = folder / "proj/Crop/wheat.crp";
  const std::string document_file = folder / "proj/Rotation/r.tst";
  std::ofstream(document_file)
      << "[test]\ndescription=Rotation\n[files]\nLBF_ID=12\nabove=..\\Crop\\wheat.crp\nabove_slash=../Crop/wheat.crp\n"
         "below=data\\below.txt\nfull="
      << full << "\nhome=~/nowhere.txt\nmissing=..\\none.txt\nempty=\n";
  Named_files_record named;
  ASSERT_TRUE(bind(named, document_file));
  ASSERT_TRUE(save_as(folder / "other/r2.tst"));
  // Compared without regard to the separator: the folder-name entry writes
  // its own ("\\").
  std::string saved = read(folder / "other/r2.tst");
  std::replace(saved.begin(), saved.end(), '\\', '/');
  struct Expected {
    const char *line;
    const char *reaches;  // the file the name reaches from other/, none: stays as written
  } expected[] = {
      {"LBF_ID=12\n", nullptr},
      {"above=../proj/Crop/wheat.crp\n", "proj/Crop/wheat.crp"},
      {"above_slash=../proj/Crop/wheat.crp\n", "proj/Crop/wheat.crp"},
      {"below=../proj/Rotation/data/below.txt\n", "proj/Rotation/data/below.txt"},
      {"home=~/nowhere.txt\n", nullptr},
      {"missing=../none.txt\n", nullptr},
      {"empty=\n", nullptr},
  };
  for (const Expected &e : expected) {
    EXPECT_NE(saved.find(std::string("\n") + e.line), std::string::npos) << e.line << saved;
    if (!e.reaches) continue;
    std::string name = std::string(e.line).substr(std::string(e.line).find('=') + 1);
    name.pop_back();
    EXPECT_EQ(read(folder / ("other/" + name)), read(folder / e.reaches)) << e.line;
  }
  EXPECT_NE(saved.find("\nfull=" + full + "\n"), std::string::npos) << saved;  // full: already "/"
  // The first document is left as it was.
  EXPECT_NE(read(document_file).find("\nabove=..\\Crop\\wheat.crp\n"), std::string::npos);
}

// A document that names three files or folders.
class Three_names_record : public Test_record {
public:
  explicit Three_names_record(int32_t folder_kind) : Test_record(folder_kind) {}
  bool setup_parameters(ORVEX::Data_record &record, bool for_write) override {
    Test_record::setup_parameters(record, for_write);
    record.set_current_section("files");
    for (std::size_t i = 0; i < names.size(); ++i) record.expect_directory_entry_name(keys[i], names[i], 255);
    return true;
  }
  static constexpr const char *keys[] = {"a", "b", "c"};
  std::array<ORVEX::OS::Directory_entry_name_concrete, 3> names;
};

// Every file with its bytes, link ("-> " and its text) and folder ("name/")
// below the root, by its relative name; not the test's desktop data folder.
std::map<std::string, std::string> tree_of(const std::filesystem::path &root) {
  std::map<std::string, std::string> tree;
  for (auto entry = std::filesystem::recursive_directory_iterator(root);
       entry != std::filesystem::recursive_directory_iterator(); ++entry) {
    const std::string relative = entry->path().lexically_relative(root).string();
    if (relative == "data") {
      entry.disable_recursion_pending();
      continue;
    }
    if (entry->is_symlink())
      tree[relative] = "-> " + std::filesystem::read_symlink(entry->path()).string();
    else if (entry->is_directory())
      tree[relative + "/"] = "";
    else
      tree[relative] = read(entry->path().string());
  }
  return tree;
}

// The values of a section of a document's text, by key, "\\" read as "/".
std::map<std::string, std::string> values_of(std::string text, const std::string &section) {
  std::replace(text.begin(), text.end(), '\\', '/');
  std::map<std::string, std::string> values;
  std::istringstream lines(text);
  std::string line, current;
  while (std::getline(lines, line)) {
    if (line.starts_with('['))
      current = line.substr(1, line.find(']') - 1);
    else if (const std::size_t equals = line.find('='); current == section && equals != std::string::npos)
      values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

struct Save_as_case {
  const char *name;
  bool older_host;
  int32_t kind;  // the record's associated-directory kind
  // Relative names and bytes; a name ending in "/" is a folder.
  std::vector<std::pair<std::string, std::string>> files;
  std::string document, saved_as;
  // The folder named by the question about a target folder that holds
  // files (none: not asked), and the answer.
  std::string asked_folder = {};
  Modal_result answer = Modal_result::yes;
  // The files the copy makes (their new folders go with them).
  std::vector<std::string> copied = {};
  // Lines the saved document holds, "\\" read as "/".
  std::vector<std::string> lines = {};
};

// Save as takes the document's own folder to the new name's own folder, and
// nothing else: every relative name reaches from the new place the bytes it
// reached, the copy where the copy took the file along. A target folder that
// holds files is named in a question first; No saves nothing.
TEST_F(Tparameter_file_form, SaveAsTakesTheOwnFolderAlongAndNothingElseAndEveryNameReachesTheSameBytes) {
  const std::string described = "[test]\ndescription=D\n[files]\n";
  const Save_as_case cases[] = {
      {"a .vdn scenario: <name>/ goes along, not its siblings, and nothing merges into a same-named folder",
       false,
       1,
       {{"v/Scenarios/rainfed.vdn", described + "a=rainfed/note.txt\nb=daily.TDF\nc=base\\Output\\daily.ZEB\n"},
        {"v/Scenarios/rainfed/note.txt", "x\n"},
        {"v/Scenarios/rainfed/Output/daily.ZEB", "rain out\n"},
        {"v/Scenarios/base/.Verdano_scenario", "[scenario]\ndescription=base\n"},
        {"v/Scenarios/base/Output/daily.ZEB", "base out\n"},
        {"v/Scenarios/daily.TDF", "t\n"},
        {"sa/other/base/.Verdano_scenario", "[scenario]\ndescription=MY OTHER BASE\n"}},
       "v/Scenarios/rainfed.vdn",
       "sa/other/rain3.vdn",
       {},
       Modal_result::yes,
       {"sa/other/rain3/note.txt", "sa/other/rain3/Output/daily.ZEB"},
       {"a=rain3/note.txt", "b=../../v/Scenarios/daily.TDF", "c=../../v/Scenarios/base/Output/daily.ZEB"}},
      {"a report format in the older host: <name>/ with its TDFs, notes and backup",
       true,
       1,
       {{"Format/f.FMT", described + "a=f/daily.tdf\nb=other.FMT\n"},
        {"Format/f/notes.txt", "n\n"},
        {"Format/f/daily.tdf", "tdf\n"},
        {"Format/other.FMT", "[format]\n"},
        {"Format/unrelated.bin", "big\n"},
        {"out/", ""}},
       "Format/f.FMT",
       "out/g.FMT",
       {},
       Modal_result::yes,
       {"out/g/notes.txt", "out/g/daily.tdf", "out/g/backup.FMT"},
       {"a=g/daily.tdf", "b=../Format/other.FMT"}},
      {"a folder scenario: the folder that holds it",
       false,
       1,
       {{"p/base/.Verdano_scenario", described + "a=Output/daily.ZEB\nb=../shared.txt\n"},
        {"p/base/Output/daily.ZEB", "out\n"},
        {"p/base/notes.txt", "n\n"},
        {"p/shared.txt", "s\n"},
        {"p/unrelated.txt", "u\n"}},
       "p/base/.Verdano_scenario",
       "sa/base2/.Verdano_scenario",
       {},
       Modal_result::yes,
       {"sa/base2/Output/daily.ZEB", "sa/base2/notes.txt"},
       {"a=Output/daily.ZEB", "b=../../p/shared.txt"}},
      {"a folder scenario into a subfolder of its folder: nothing is copied into itself",
       false,
       1,
       {{"f2/.Verdano_scenario", described + "a=local.fmt\nb=../Soil/loam.VD_soil\n"},
        {"f2/local.fmt", "fmt\n"},
        {"Soil/loam.VD_soil", "soil\n"}},
       "f2/.Verdano_scenario",
       "f2/sub/.Verdano_scenario",
       {},
       Modal_result::yes,
       {},
       {"a=../local.fmt", "b=../../Soil/loam.VD_soil"}},
      {"a .vdn into its own folder: nothing is copied into itself",
       false,
       1,
       {{"d/a.vdn", described + "a=a/n.txt\n"}, {"d/a/n.txt", "n\n"}},
       "d/a.vdn",
       "d/a/sub/b.vdn",
       {},
       Modal_result::yes,
       {},
       {"a=../n.txt"}},
      {"a scenario file of another name into a subfolder: its siblings stay",
       false,
       1,
       {{"f2/s.Verdano_scenario", described + "a=local.fmt\n"}, {"f2/local.fmt", "fmt\n"}, {"f2/other.txt", "o\n"}},
       "f2/s.Verdano_scenario",
       "f2/sub/s3.Verdano_scenario",
       {},
       Modal_result::yes,
       {},
       {"a=../local.fmt"}},
      {"a folder scenario into the folder above its folder, which holds files: asked",
       false,
       1,
       {{"p/sub/.Verdano_scenario", described + "a=Output/daily.ZEB\nb=../other.txt\n"},
        {"p/sub/Output/daily.ZEB", "out\n"},
        {"p/other.txt", "o\n"}},
       "p/sub/.Verdano_scenario",
       "p/.Verdano_scenario",
       "p",
       Modal_result::yes,
       {"p/Output/daily.ZEB"},
       {"a=Output/daily.ZEB", "b=other.txt"}},
      {"a .vdn into the folder above the folder that holds it",
       false,
       1,
       {{"p/sub/x.vdn", described + "a=x/n.txt\nb=../other.txt\n"},
        {"p/sub/x/n.txt", "n\n"},
        {"p/sub/sibling.txt", "s\n"},
        {"p/other.txt", "o\n"}},
       "p/sub/x.vdn",
       "p/x2.vdn",
       {},
       Modal_result::yes,
       {"p/x2/n.txt"},
       {"a=x2/n.txt", "b=other.txt"}},
      {"into a folder that holds a file of the same name: asked; that file is kept and not named",
       false,
       1,
       {{"f3/.Verdano_scenario", described + "a=local.fmt\n"},
        {"f3/local.fmt", "fmt\n"},
        {"f3/extra.txt", "e\n"},
        {"t3/local.fmt", "MY OWN FORMAT\n"}},
       "f3/.Verdano_scenario",
       "t3/.Verdano_scenario",
       "t3",
       Modal_result::yes,
       {"t3/extra.txt"},
       {"a=../f3/local.fmt"}},
      {"a target folder that holds files, answered No: nothing is saved or copied",
       false,
       1,
       {{"d/a.vdn", described + "a=a/n.txt\n"}, {"d/a/n.txt", "n\n"}, {"e/b/mine.txt", "mine\n"}},
       "d/a.vdn",
       "e/b.vdn",
       "e/b",
       Modal_result::no},
      {"a project: <name>/ with its Scenarios, though the record's kind is 0",
       true,
       0,
       {{"demo.vdp", described + "a=demo/Scenarios/a.vdn\nb=formats/plots.FMT\n"},
        {"demo/Scenarios/a.vdn", "[scenario]\n"},
        {"demo/Scenarios/b.vdn", "[scenario]\nb\n"},
        {"formats/plots.FMT", "[format]\n"},
        {"sa/proj/", ""}},
       "demo.vdp",
       "sa/proj/valley2.vdp",
       {},
       Modal_result::yes,
       {"sa/proj/valley2/Scenarios/a.vdn", "sa/proj/valley2/Scenarios/b.vdn", "sa/proj/valley2/backup.vdp"},
       {"a=valley2/Scenarios/a.vdn", "b=../../formats/plots.FMT"}},
  };
  for (const Save_as_case &c : cases) {
    SCOPED_TRACE(c.name);
    test_support::Temporary_folder root;
    for (const auto &[name, bytes] : c.files) {
      if (name.ends_with('/'))
        std::filesystem::create_directories(root.path() / name);
      else
        root.write(name, bytes);
    }
    const std::string document = root / c.document, saved_as = root / c.saved_as;
    Three_names_record named(c.kind);
    Test_editor shown;
    const std::unique_ptr<VD_suite::Tparameter_file_form> form = open_in_host(c.older_host, shown, named, document);
    ASSERT_TRUE(form);
    // Typed at the end (the older host puts the caret at the start).
    form->edit_description.set_text(form->edit_description.text() + " edited");
    const std::map<std::string, std::string> before = tree_of(root.path());
    const std::string read_before = read(document);
    bool saved = false;
    {
      forms::Dialog_script script;
      script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
        return forms::Dialog_answer{Modal_result::ok, {saved_as}};
      });
      if (!c.asked_folder.empty())
        script.expect(Kind::message, [&](const forms::Dialog_request &request) {
          EXPECT_EQ(request.caption, "Folder holds files");
          EXPECT_EQ(request.buttons, forms::Message_buttons::yes_no);
          EXPECT_NE(request.text.find("The folder " + (root / c.asked_folder) + " already holds files."),
                    std::string::npos)
              << request.text;
          if (c.answer == Modal_result::no) {
            const std::filesystem::path shots = std::filesystem::path(SCREENSHOT_DIR) / "parameter_file_form";
            std::filesystem::create_directories(shots);
            EXPECT_TRUE(forms::render_message_png(request, (shots / "save_as_folder_holds_files.png").string()));
          }
          return forms::Dialog_answer{c.answer, {}};
        });
      saved = form->save_as();
    }
    EXPECT_EQ(saved, c.answer == Modal_result::yes);
    const std::map<std::string, std::string> after = tree_of(root.path());
    // What appeared: the new document and the copies, with their new folders.
    std::set<std::string> expected, appeared;
    if (saved) {
      std::vector<std::string> made = c.copied;
      made.push_back(c.saved_as);
      for (const std::string &name : made) {
        expected.insert(name);
        for (auto up = std::filesystem::path(name).parent_path(); !up.empty(); up = up.parent_path())
          if (!before.contains(up.string() + "/")) expected.insert(up.string() + "/");
      }
    }
    for (const auto &[name, bytes] : after)
      if (!before.contains(name)) appeared.insert(name);
    EXPECT_EQ(appeared, expected);
    // Nothing that was there changed or went.
    for (const auto &[name, bytes] : before) {
      const auto now = after.find(name);
      EXPECT_TRUE(now != after.end() && now->second == bytes) << name << " changed or went";
    }
    if (!saved) {
      EXPECT_EQ(form->file_name(), document);
      EXPECT_EQ(form->edit_description.text(), "D edited");
      continue;
    }
    EXPECT_EQ(form->file_name(), saved_as);
    std::string text = read(saved_as);
    EXPECT_NE(text.find("description=D edited\n"), std::string::npos) << text;
    std::replace(text.begin(), text.end(), '\\', '/');
    for (const std::string &line : c.lines)
      EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << " in\n" << text;
    // Every relative name reaches from the new place the bytes it reached.
    const std::map<std::string, std::string> names_before = values_of(read_before, "files"),
                                             names_after = values_of(text, "files");
    for (const auto &[key, name] : names_before) {
      const std::filesystem::path reached =
          (std::filesystem::path(document).parent_path() / name).lexically_normal().lexically_relative(root.path());
      const auto bytes = before.find(reached.string());
      if (name.empty() || bytes == before.end()) continue;  // it reached no file
      ASSERT_TRUE(names_after.contains(key)) << key;
      EXPECT_EQ(read((std::filesystem::path(saved_as).parent_path() / names_after.at(key)).string()), bytes->second)
          << key << "=" << names_after.at(key);
    }
  }
}

// A scenario with a folder of its own that inherits a scenario beside it and
// names a soil file; a weather database and a letter lie in the project.
struct Scenario_inputs {
  explicit Scenario_inputs(const test_support::Temporary_folder &folder) : folder(folder) {}
  void lay_out() {
    std::filesystem::create_directories(folder / "p/Scenarios/rain");
    std::filesystem::create_directories(folder / "p/Soil");
    std::filesystem::create_directories(folder / "p/Weather");
    std::ofstream(scenario) << "[inherit]\n0=base.vdn\n[test]\ndescription=Rain\n[files]\na=..\\Soil\\loam.tst\n";
    std::ofstream(folder / "p/Scenarios/rain/note.txt") << "note\n";
    // Both read as documents of the kind: only being read refuses them.
    std::ofstream(base) << "[test]\ndescription=Base\n[values]\nrate=9\n";
    std::ofstream(soil) << "[test]\ndescription=Loam\n";
    std::ofstream(letter) << "Dear grower,\nthe loam is fine.\n";
    std::filesystem::create_symlink("rain.vdn", link);
    ASSERT_EQ(test_support::run_program(
                  {"/usr/bin/python3", SUITE_SOURCE_DIR "/zeb/library/testdata/zeb_struct.py", "year", database})
                  .status,
              0)
        << "the ZEB fixture writer did not run";
  }
  const test_support::Temporary_folder &folder;
  const std::string scenario = folder / "p/Scenarios/rain.vdn";
  const std::string base = folder / "p/Scenarios/base.vdn";
  const std::string soil = folder / "p/Soil/loam.tst";
  const std::string link = folder / "p/Scenarios/link.vdn";
  const std::string database = folder / "p/Weather/daily.zeb";
  const std::string letter = folder / "p/letter.txt";
  Three_names_record named{1};
};

// Save as onto a file the scenario reads (by its name or another spelling)
// or onto a file of another kind is refused by that file's name, with no
// question, before the folder copy: nothing on disk changes, and the window
// goes on with the scenario it has, which it still saves.
TEST_F(Tparameter_file_form, SaveAsOntoAFileTheDocumentReadsOrOfAnotherKindIsRefusedByName) {
  Scenario_inputs inputs(folder);
  ASSERT_NO_FATAL_FAILURE(inputs.lay_out());
  const std::string &scenario = inputs.scenario, &base = inputs.base, &soil = inputs.soil;
  ASSERT_TRUE(bind(inputs.named, scenario));
  ASSERT_EQ(inputs.named.rate, 9.0f);  // the inherited value: the base was read
  struct Case {
    const char *what;
    std::string chosen, refusal;
  } cases[] = {
      {"the inherited scenario", base, "it is the run's input " + base + " (they are the same file)"},
      {"the named soil", soil, "it is the run's input " + soil + " (they are the same file)"},
      {"the soil by another spelling", folder / "p/Weather/../Soil/loam.tst",
       "it is the run's input " + soil + " (they are the same file)"},
      {"a weather database", inputs.database, "it is not a Test file: it holds binary data, not text"},
      {"a letter", inputs.letter, "it is not a Test file: it has no [section] lines"},
  };
  host.edit_description.type(" edited");
  const std::map<std::string, std::string> before = tree_of(folder.path());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    forms::Dialog_script script;
    script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{Modal_result::ok, {c.chosen}};
    });
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "Unable to save");
      EXPECT_EQ(request.text, "The document is not saved as " + c.chosen + ": " + c.refusal + ".");
      if (c.chosen == soil) {
        const std::filesystem::path shots = std::filesystem::path(SCREENSHOT_DIR) / "parameter_file_form";
        std::filesystem::create_directories(shots);
        EXPECT_TRUE(forms::render_message_png(request, (shots / "save_as_onto_an_input.png").string()));
      }
      return forms::Dialog_answer{Modal_result::ok, {}};
    });
    EXPECT_FALSE(host.save_as());
    EXPECT_EQ(tree_of(folder.path()), before);
    EXPECT_EQ(host.file_name(), scenario);
    EXPECT_EQ(host.caption(), scenario);
  }
  // The scenario's own save reads those files and still writes itself.
  ASSERT_TRUE(host.save());
  EXPECT_NE(read(scenario).find("description=Rain edited\n"), std::string::npos) << read(scenario);
  EXPECT_EQ(read(base), before.at("p/Scenarios/base.vdn"));
  EXPECT_EQ(read(soil), before.at("p/Soil/loam.tst"));
  // Save as under its own name, or under another name of its own file (a
  // link to it), is a save, asked as before: the scenario is written where
  // it is and the link stays a link.
  for (const std::string &own : {scenario, inputs.link}) {
    SCOPED_TRACE(own);
    host.edit_description.type("!");
    forms::Dialog_script script;
    script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{Modal_result::ok, {own}};
    });
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "File already exists");
      EXPECT_NE(request.text.find(own), std::string::npos) << request.text;
      return forms::Dialog_answer{Modal_result::yes, {}};
    });
    EXPECT_TRUE(host.save_as());
    EXPECT_EQ(host.file_name(), scenario);
    EXPECT_TRUE(std::filesystem::is_symlink(inputs.link));
    EXPECT_NE(read(scenario).find("description=Rain edited!"), std::string::npos) << read(scenario);
  }
}

// A save under a name that is one of the document's inputs (a name given when
// the document had none) is refused by the writer itself, the program's own
// writer as the parameter format's, and says why.
TEST_F(Tparameter_file_form, TheWriterRefusesANameThatIsOneOfTheDocumentsInputs) {
  Scenario_inputs inputs(folder);
  ASSERT_NO_FATAL_FAILURE(inputs.lay_out());
  const std::string &soil = inputs.soil;
  ASSERT_TRUE(bind(inputs.named, inputs.scenario));
  for (const bool own_writer : {false, true}) {
    SCOPED_TRACE(own_writer ? "the program's own writer" : "the parameter format's writer");
    int written = 0;
    if (own_writer)
      host.document_writer = [&](const std::string &, const std::string &) {
        ++written;
        return VD_suite::Tparameter_file_form::Document_written::written;
      };
    host.save_dialog.file_name = soil;
    forms::Dialog_script script;
    script.expect(Kind::message, [&](const forms::Dialog_request &request) {
      EXPECT_EQ(request.caption, "Unable to save");
      EXPECT_EQ(request.text, "Unable to save to parameter file " + soil +
                                  ": cannot be written: it is the run's input " + soil + " (they are the same file).");
      return forms::Dialog_answer{Modal_result::abort, {}};
    });
    EXPECT_FALSE(host.save());
    EXPECT_EQ(written, 0);
    EXPECT_EQ(read(soil), "[test]\ndescription=Loam\n");
  }
}

TEST_F(Tparameter_file_form, CommandsPageRecordsARunWithItsArgumentVector) {
  ASSERT_TRUE(bind(document));
  const std::string log = folder / "arguments.txt";
  const std::string script_file = argument_recorder("record.sh", log);
  EXPECT_TRUE(host.run_with_document(script_file, "", " \"with \"\"quote\"\".fmt\"", true));
  EXPECT_EQ(host.get_last_command(), "\"" + script_file + "\"  \"" + document + "\"  \"with \"\"quote\"\".fmt\"");
  EXPECT_EQ(host.command_history_memo.line(1), host.get_last_command());
  EXPECT_EQ(read(log), "[" + document + "]\n[with \"quote\".fmt]\n");

  // A program that cannot start is recorded all the same.
  EXPECT_FALSE(host.run_program(folder / "missing", "a", "", "", true, false));
  EXPECT_EQ(host.command_history_memo.line(2), "\"" + (folder / "missing") + "\"  \"a\" ");
}

// Option words reach the program as they are, and the Commands page shows a
// line that splits into the words started.
TEST_F(Tparameter_file_form, OptionWordsAreStartedAsTheCommandsPageShowsThem) {
  ASSERT_TRUE(bind(document));
  const std::string log = folder / "arguments.txt";
  const std::string script_file = argument_recorder("record words.sh", log);
  struct Case {
    std::vector<std::string> options;
    std::string second_file;
    bool after;
    std::string shown;  // after the program's quoted name and blank
  };
  const std::vector<Case> cases = {
      {{}, "", true, " \"" + document + "\" "},
      {{"/data/my plots.fmt"}, "second file", false, " \"/data/my plots.fmt\" \"" + document + "\" \"second file\" "},
      {{"/data/my \"best\" format.fmt", ""},
       "",
       true,
       " \"" + document + "\"  \"/data/my \\\"best\\\" format.fmt\" \"\""},
      {{R"(C:\formats\)", "next"}, "", false, R"( "C:\formats\\" "next" ")" + document + "\" "},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(host.run_program(script_file, document, c.second_file, c.options, c.after, true));
    const std::string &shown = host.get_last_command();
    EXPECT_EQ(shown, "\"" + script_file + "\" " + c.shown);
    EXPECT_EQ(host.command_history_memo.line(host.command_history_memo.line_count() - 1), shown);
    std::vector<std::string> started{script_file};
    if (!c.after) started.insert(started.end(), c.options.begin(), c.options.end());
    started.push_back(document);
    if (!c.second_file.empty()) started.push_back(c.second_file);
    if (c.after) started.insert(started.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(platform::os::split_command_line(shown), started) << shown;
    std::string recorded;
    for (auto word = started.begin() + 1; word != started.end(); ++word) recorded += "[" + *word + "]\n";
    EXPECT_EQ(read(log), recorded) << shown;
  }
}

TEST_F(Tparameter_file_form, NoProgramStartsWhileTheDocumentIsUnsaved) {
  const std::string blocked = folder / "sub/field.tst";
  std::filesystem::create_directories(folder / "sub");
  std::filesystem::copy_file(document, blocked);
  ASSERT_TRUE(bind(blocked));
  const std::string marker = folder / "ran";
  const std::string script_file = folder / "mark.sh";
  std::ofstream(script_file) << "#!/bin/sh\ntouch '" << marker << "'\n";
  ::chmod(script_file.c_str(), 0755);
  block_the_folder_of(blocked);
  host.edit_description.type(" edited");
  forms::Dialog_script script;
  script.expect_message(Modal_result::abort);
  EXPECT_FALSE(host.run_with_document(script_file, "", "", true));
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(host.command_history_memo.line_count(), 2);
}

TEST_F(Tparameter_file_form, StatusAndExplanationPagesShowTheFilesBesideTheDocument) {
  std::ofstream(folder / "status.html") << "<p>Checked</p>\n";
  ASSERT_TRUE(bind(document));
  EXPECT_TRUE(host.tabsheet_status.tab_visible());
  EXPECT_FALSE(host.tabsheet_explaination.tab_visible());
  EXPECT_FALSE(host.tabsheet_translation.tab_visible());
  host.page_control_parameters_etc.choose_page(4);
  EXPECT_EQ(host.status_memo.line(0), "<p>Checked</p>");
  EXPECT_FALSE(host.show_explanation());
  std::ofstream(folder / "explaination.html") << "<html><body>Why this field</body></html>\n";
  host.Update();
  EXPECT_TRUE(host.tabsheet_explaination.tab_visible());
  EXPECT_TRUE(host.show_explanation());
  EXPECT_NE(host.CppWebBrowser_explaination.plain_text().find("Why this field"), std::string::npos);
}

// The host's own opener, failing or missing: the explore and documentation
// buttons each give a message and a status memo line naming the cause.
TEST_F(Tparameter_file_form, OpenerButtonsSayAnOpenerThatFailsOrIsMissing) {
  const std::string program_folder = folder / "Ambrovel";
  std::filesystem::create_directories(program_folder);
  std::ofstream(program_folder + "/manual.htm") << "<html></html>";
  const ORVEX::OS::Directory_entry_name_concrete program_name(program_folder, ORVEX::OS::entry_type_directory);
  ORVEX::OS_FS::Program_directory program(program_name, true);
  host.set_program_directory(&program);
  std::filesystem::create_directories(folder / "bin");
  const std::string opener = folder / "bin/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\necho \"no method available for opening $1\" >&2\nexit 3\n";
  ::chmod(opener.c_str(), 0755);
  ASSERT_TRUE(bind(document));
  const struct {
    std::string path, cause;
  } openers[] = {
      {(folder / "bin") + ":/usr/bin:/bin", "xdg-open ended with status 3: no method available for opening "},
      {folder / "no programs", "the program xdg-open could not be started (no executable program"},
  };
  for (const auto &o : openers) {
    SCOPED_TRACE(o.path);
    environment.set("PATH", o.path);
    host.status_memo.clear();
    forms::Dialog_script script;
    script.expect_message(Modal_result::ok);
    script.expect_message(Modal_result::ok);
    host.button_windows_explore.click();
    host.documentation_button_manual.click();
    // The window goes on while the openers run; their ends are heard in the event loop.
    for (int turn = 0; turn < 5000 && script.seen.size() < 2; ++turn) {
      forms::process_messages();
      ::usleep(1000);
    }
    ASSERT_EQ(script.seen.size(), 2u) << host.status_memo.text();
    ASSERT_EQ(host.status_memo.line_count(), 2) << host.status_memo.text();
    bool folder_said = false, manual_said = false;
    for (int line = 0; line < 2; ++line) {
      const std::string said = host.status_memo.line(line);
      EXPECT_NE(said.find(o.cause), std::string::npos) << said;
      folder_said = folder_said || said.starts_with("The folder ");
      manual_said = manual_said || said.starts_with("The file " + program_folder + "/manual.htm was not opened: ");
    }
    EXPECT_TRUE(folder_said) << host.status_memo.text();
    EXPECT_TRUE(manual_said) << host.status_memo.text();
  }
}

TEST_F(Tparameter_file_form, HelpLinksResolveToTheDocumentationFolder) {
  const std::string program_folder = folder / "Ambrovel";
  // The program's folder holds its documentation: an entry per kind.
  std::filesystem::create_directories(program_folder + "/help");
  std::filesystem::create_directories(program_folder + "/manual");
  std::ofstream(program_folder + "/manual.htm") << "<html></html>";
  std::ofstream(program_folder + "/help.htm") << "<html></html>";
  std::ofstream(program_folder + "/description") << "<html></html>";
  const ORVEX::OS::Directory_entry_name_concrete program_name(program_folder, ORVEX::OS::entry_type_directory);
  ORVEX::OS_FS::Program_directory program(program_name, true);
  host.set_program_directory(&program);
  std::vector<std::string> opened;
  host.open_document = [&](const std::string &path) {
    opened.push_back(path);
    return true;
  };
  ASSERT_TRUE(bind(document));
  EXPECT_TRUE(host.documentation_button_help.visible());
  EXPECT_FALSE(host.documentation_button_FAQ.visible());
  EXPECT_FALSE(host.documentation_web_label.visible());
  host.documentation_button_manual.click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], program_folder + "/manual.htm");

  opened.clear();
  EXPECT_FALSE(host.form_help(&host.edit_description));
  EXPECT_EQ(opened, std::vector<std::string>{program_folder + "/description"});
  opened.clear();
  int key = 0x70;  // F1 with the description edit focused
  host.on_control_focused.raise(host.edit_description);
  host.on_key_down.raise(key, {});
  EXPECT_EQ(key, 0);
  EXPECT_EQ(opened, std::vector<std::string>{program_folder + "/description"});
  opened.clear();
  host.page_control_parameters_etc.help_keyword = "nothing_here";
  EXPECT_FALSE(host.form_help(&host.page_control_parameters_etc));
  EXPECT_EQ(opened, (std::vector<std::string>{program_folder + "/help.htm", program_folder + "/manual.htm"}));
}

TEST_F(Tparameter_file_form, TheWebColumnShowsOnlyWhenConnectedAndPublished) {
  host.connected_to_internet = [] { return false; };
  ASSERT_TRUE(bind(document));
  EXPECT_FALSE(host.documentation_web_label.visible());
  EXPECT_FALSE(host.documentation_button_manual_web.visible());
  EXPECT_EQ(host.documentation_button_manual_web.hint(), "No Internet connection");

  VD_suite::Tparameter_file_form connected{{"Ambrovel"}};
  connected.connected_to_internet = [] { return true; };
  const ORVEX::OS::Directory_entry_name_concrete site(folder / "site", ORVEX::OS::entry_type_directory);
  ORVEX::OS_FS::Documentation_directory web(site);
  connected.web_documentation = &web;
  std::vector<std::string> opened;
  connected.open_document = [&](const std::string &path) {
    opened.push_back(path);
    return true;
  };
  Test_editor other_editor;
  Test_record other_record;
  const std::vector<File_type_description> types{{"test", "Test file", "*.tst"}};
  ASSERT_TRUE(connected.bind_to(other_editor, other_record, document, &types, nullptr, true, nullptr, "en"));
  EXPECT_TRUE(connected.documentation_web_label.visible());
  EXPECT_TRUE(connected.documentation_button_FAQ_web.visible());
  EXPECT_EQ(connected.documentation_button_manual_web.hint(), web.get_document(ORVEX::OS_FS::document_manual)->c_str());
  connected.documentation_button_tutorial_web.click();
  EXPECT_EQ(opened, std::vector<std::string>{web.get_page(ORVEX::OS_FS::document_tutorial)->c_str()});
}

TEST_F(Tparameter_file_form, TranslationPageTranslatesOneCaptionPerTick) {
  const std::string program_folder = folder / "Ambrovel";
  std::filesystem::create_directories(program_folder);
  std::ofstream(program_folder + "/phrases.ANSI") << "L_SAVE_AS,\nen Save as\nfr Enregistrer sous\n*/\n"
                                                     "L_CANCEL,\nen Cancel\nfr Annuler\n*/\n";
  const ORVEX::OS::Directory_entry_name_concrete program_name(program_folder, ORVEX::OS::entry_type_directory);
  ORVEX::OS_FS::Program_directory program(program_name, true);
  host.set_program_directory(&program);
  ASSERT_TRUE(bind(document));
  EXPECT_TRUE(host.tabsheet_translation.tab_visible());
  EXPECT_TRUE(host.timer_translation.enabled());
  EXPECT_EQ(host.timer_translation.interval(), 300);
  host.radiogroup_translation_target_language.click_item(2);
  EXPECT_EQ(host.get_target_language(), "fr");
  EXPECT_EQ(host.edit_translation_other.text(), "fr");
  host.edit_description.set_text("Save as");  // typed text is never translated
  for (int tick = 0; tick < 10; ++tick) host.timer_translation.fire();
  EXPECT_EQ(host.button_save_as.caption(), "Enregistrer sous");
  EXPECT_EQ(host.button_cancel.caption(), "Annuler");
  EXPECT_EQ(host.edit_description.text(), "Save as");
  EXPECT_EQ(record.description, "Save as");
}

TEST_F(Tparameter_file_form, RendersToAScreenshot) {
  ASSERT_TRUE(bind(document));
  const std::filesystem::path shots = std::filesystem::path(SCREENSHOT_DIR) / "parameter_file_form";
  std::filesystem::create_directories(shots);
  ASSERT_TRUE(host.render_png((shots / "host_form.png").string()));
}

}  // namespace
}  // namespace VD_suite
