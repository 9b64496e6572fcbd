#include "platform/forms/form.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/program_wait.h"
#include "platform/os/file_system.h"
#include "platform/os/run_inputs.h"
#include "platform/os/testdata/temporary_folder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

namespace platform::forms {
namespace {

class Screenshot : public ::testing::Test {
protected:
  void SetUp() override {
    ensure_application();
    set_program_messages("Ambrovel", errors);
  }
  void TearDown() override {
    set_program_messages("", nowhere);
    resume_application();
  }
  // What a shot of a 200 by 100 form to the target said at the call (none:
  // it waits for the window) and what the loop ended with; `before_the_save`
  // is what another program does between the call and the shot.
  struct Shot {
    std::optional<int> at_the_call;
    int loop = 0;
  };
  Shot shoot(const std::string &target, const os::Run_inputs &inputs, const std::function<void()> &before_the_save) {
    errors.str("");
    Form form("shot");
    form.set_client_size(200, 100);
    form.quit_after_screenshot(target, inputs, 50);
    Shot shot{form.screenshot_status()};
    before_the_save();
    form.show();
    shot.loop = run_application();
    resume_application();
    return shot;
  }
  // The entry at the name, not followed if a link (all zero where none is).
  static struct stat entry_at(const std::string &path) {
    struct stat entry {};
    ::lstat(path.c_str(), &entry);
    return entry;
  }
  // No working file is left in the folder.
  static void expect_no_working_file(const test_support::Temporary_folder &here) {
    for (const auto &entry : std::filesystem::directory_iterator(here.path()))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
  test_support::Temporary_folder folder;
  std::ostringstream errors;
  std::ostringstream nowhere;
  const os::Run_inputs nothing_read = os::Run_inputs::none("the test's forms read no file");
};

TEST_F(Screenshot, TheShownWindowIsSavedInTheCornerAndTheLoopEndsWithZero) {
  Form form("shot");
  form.set_client_size(300, 200);
  form.set_bounds(40, 30, 300, 200);
  form.quit_after_screenshot(folder / "made/here/shot.png", nothing_read, 50);
  form.show();
  EXPECT_EQ(form.screenshot_status(), std::nullopt);
  EXPECT_EQ(run_application(), 0);
  EXPECT_EQ(form.screenshot_status(), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "made/here/shot.png"));
  EXPECT_EQ(form.left(), 0);
  EXPECT_EQ(form.top(), 0);
  EXPECT_EQ(errors.str(), "");
}

// A message box that loading shows waits in a loop of its own, before the
// program's window is up: the whole screen is saved and that loop ends.
TEST_F(Screenshot, WhileAMessageBoxOfTheLoadingWaitsTheWholeScreenIsSaved) {
  Form host("host");
  host.quit_after_screenshot(folder / "screen.png", nothing_read, 50);
  Form message("a message of the loading");
  message.show_modal();  // ended by the screenshot
  EXPECT_EQ(host.screenshot_status(), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "screen.png"));
  EXPECT_FALSE(host.visible());
  // That quit ended the loops started after it too, until the application is resumed.
  EXPECT_EQ(run_program_waiting({"true"}), std::nullopt);
  resume_application();
  EXPECT_EQ(run_program_waiting({"true"}), 0);
}

TEST_F(Screenshot, AShotThatCannotBeSavedIsNamedAndTheLoopEndsWithOne) {
  Form form;
  form.quit_after_screenshot("/dev/null/shot.png", nothing_read, 0);
  form.show();
  EXPECT_EQ(run_application(), 1);
  EXPECT_EQ(form.screenshot_status(), 1);
  EXPECT_EQ(errors.str().rfind("Ambrovel: cannot save the screenshot /dev/null/shot.png: ", 0), 0u) << errors.str();
}

// A screenshot never takes the place of a file of another kind (a
// document) nor of a FIFO, whether it is there at
// the call or comes before the save; it replaces a link at its name, not
// what the link names, and an older PNG image, through a working file put
// in place once complete.
TEST_F(Screenshot, OnlyAFreeNameALinkOrAnOlderPngIsReplacedByTheShot) {
  const std::string document = "[scenario]\ndescription=Maize\n";
  const std::string older_png = std::string("\x89PNG\r\n\x1a\n", 8) + "an older image";
  struct Row {
    const char *what;
    std::string name;
    bool refused_at_the_call;
    std::string said;  // after "Ambrovel: cannot save the screenshot <path>: "; empty when saved
  };
  const std::vector<Row> rows = {
      {"a document", "a.Verdano_scenario", true,
       "it is a file that is no PNG image, which a screenshot never replaces\n"},
      {"a FIFO", "pipe.png", true, "it is a FIFO, not a PNG image\n"},
      {"a folder", "folder.png", true, "it is a folder, not a PNG image\n"},
      {"a file that comes after the call", "later.png", false,
       "it is a file that is no PNG image, which a screenshot never replaces\n"},
      {"a link to another file", "link.png", false, ""},
      {"a link to a FIFO", "link_to_pipe.png", true, "it is a link to a FIFO, which a screenshot never replaces\n"},
      {"an older PNG image", "older.png", false, ""},
      {"a new name", "new.png", false, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    test_support::Temporary_folder here;
    const std::string victim = here.write("victim.txt", "MY FILE\n");
    here.write("a.Verdano_scenario", document);
    const std::string older = here.write("older.png", older_png);
    std::filesystem::permissions(older, std::filesystem::perms(0600));
    std::filesystem::create_symlink("victim.txt", here.path() / "link.png");
    ASSERT_EQ(::mkfifo((here / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe.png", here.path() / "link_to_pipe.png");
    here.make_folder("folder.png");
    const std::string target = here / row.name;
    const struct stat before = entry_at(target);

    const Shot shot = shoot(target, nothing_read, [&] {
      if (row.name == "later.png") here.write("later.png", "written after the call\n");
    });
    EXPECT_EQ(shot.at_the_call, row.refused_at_the_call ? std::optional<int>(1) : std::nullopt);
    const bool refused = !row.said.empty();
    EXPECT_EQ(shot.loop, refused ? 1 : 0);
    EXPECT_EQ(errors.str(), refused ? "Ambrovel: cannot save the screenshot " + target + ": " + row.said : "");

    ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    const struct stat after = entry_at(target);
    if (refused) {
      // The same entry as it was.
      if (row.name == "later.png") {
        EXPECT_EQ(test_support::read_file(target), "written after the call\n");
      } else {
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
      }
    } else {
      // A PNG image of its own at the name: a new file has the umask's bits,
      // an older image keeps its own.
      ASSERT_TRUE(S_ISREG(after.st_mode));
      std::ifstream shot(target, std::ios::binary);
      std::string head(8, '\0');
      shot.read(head.data(), 8);
      EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
      EXPECT_FALSE(QImage(QString::fromStdString(target)).isNull());
      EXPECT_EQ(after.st_mode & 07777, row.name == "older.png" ? 0600u : os::new_file_mode());
    }
    EXPECT_EQ(test_support::read_file(victim), "MY FILE\n");
    EXPECT_EQ(test_support::read_file(here / "a.Verdano_scenario"), document);
    expect_no_working_file(here);
  }
}

// A message box's picture, which tests take of the boxes a form shows, is
// saved as a form's: a link at the name is replaced and what it names kept,
// a document or a FIFO is refused (never written nor waited on).
TEST_F(Screenshot, AMessageBoxPictureIsSavedAsAFormsIs) {
  Dialog_request box;
  box.kind = Dialog_request::Kind::message;
  box.text = "The tutorial is not installed.";
  box.caption = "Verdano Wizard";
  const struct {
    const char *name;
    bool saved;
  } rows[] = {
      {"new.png", true},   {"link.png", true},          {"older.png", true},       {"a.Verdano_scenario", false},
      {"pipe.png", false}, {"link_to_pipe.png", false}, {"missing/new.png", false}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    test_support::Temporary_folder here;
    const std::string victim = here.write("victim.txt", "MY FILE\n");
    here.write("a.Verdano_scenario", "[scenario]\n");
    here.write("older.png", std::string("\x89PNG\r\n\x1a\n", 8) + "an older image");
    std::filesystem::create_symlink("victim.txt", here.path() / "link.png");
    ASSERT_EQ(::mkfifo((here / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_symlink("pipe.png", here.path() / "link_to_pipe.png");
    const std::string target = here / row.name;
    EXPECT_EQ(render_message_png(box, target), row.saved);
    if (row.saved) {
      EXPECT_FALSE(std::filesystem::is_symlink(target));
      EXPECT_FALSE(QImage(QString::fromStdString(target)).isNull());
    }
    EXPECT_EQ(test_support::read_file(victim), "MY FILE\n");
    EXPECT_EQ(test_support::read_file(here / "a.Verdano_scenario"), "[scenario]\n");
    EXPECT_TRUE(std::filesystem::is_fifo(here / "pipe.png"));
    expect_no_working_file(here);
  }
  // The same picture again is no reason to leave a name alone that is not
  // the file holding it: a name in other letter case, or a link to it.
  test_support::Temporary_folder here;
  ASSERT_TRUE(render_message_png(box, here / "shot.png"));
  std::filesystem::create_symlink("shot.png", here.path() / "link.png");
  for (const char *name : {"SHOT.png", "link.png"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(render_message_png(box, here / name));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(here / name)));
  }
  EXPECT_EQ(test_support::read_file(here / "SHOT.png"), test_support::read_file(here / "shot.png"));
  expect_no_working_file(here);
}

// The run's inputs are never replaced by the shot, even a PNG image (the
// document an editor opens, the picture a viewer shows), by their own name
// or through a link, there at the call or made before the save; another
// PNG image is.
TEST_F(Screenshot, TheRunsInputsAreRefusedByNameAndKept) {
  const std::string image = std::string("\x89PNG\r\n\x1a\n", 8) + "the open document";
  struct Row {
    const char *what;
    std::string name;
    bool refused_at_the_call;
    bool refused;
  };
  const std::vector<Row> rows = {
      {"the open document", "a.png", true, true},
      {"a link to the document", "link.png", true, true},
      {"a link to the document made after the call", "later.png", false, true},
      {"another PNG image", "other.png", false, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    test_support::Temporary_folder here;
    const std::string document = here.write("a.png", image);
    here.write("other.png", image);
    std::filesystem::create_symlink("a.png", here.path() / "link.png");
    const std::string target = here / row.name;
    const struct stat before = entry_at(target);

    const Shot shot = shoot(target, os::Run_inputs{document}, [&] {
      if (row.name == "later.png") std::filesystem::create_symlink("a.png", target);
    });
    EXPECT_EQ(shot.at_the_call, row.refused_at_the_call ? std::optional<int>(1) : std::nullopt);
    EXPECT_EQ(shot.loop, row.refused ? 1 : 0);
    EXPECT_EQ(errors.str(), row.refused ? "Ambrovel: cannot save the screenshot " + target +
                                              ": it is the run's input " + document + " (they are the same file)\n"
                                        : "");

    EXPECT_EQ(test_support::read_file(document), image);
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(target)));
    const struct stat after = entry_at(target);
    if (row.name == "later.png") {
      EXPECT_TRUE(S_ISLNK(after.st_mode));
    } else if (row.refused) {
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_mode, before.st_mode);
    }
    if (!row.refused) {
      EXPECT_FALSE(QImage(QString::fromStdString(target)).isNull());
    }
    expect_no_working_file(here);
  }
}

TEST_F(Screenshot, WithoutAPathOrWithTheFormGoneNoneIsTaken) {
  {
    Form form;
    form.quit_after_screenshot("", nothing_read, 0);
    form.quit_after_screenshot(folder / "gone.png", nothing_read, 20);
  }
  run_after(100, [] { quit_application(5); });
  EXPECT_EQ(run_application(), 5);
  EXPECT_FALSE(std::filesystem::exists(folder / "gone.png"));
}

// Escape and the close box ask the close query first; a refusal keeps the
// form open, and close() is never asked.
TEST(Form, EscapeAndTheCloseBoxAskTheCloseQueryFirst) {
  ensure_application();
  Form form("query");
  int asked = 0;
  bool allow = false;
  form.on_close_query = [&](bool &allowed) {
    ++asked;
    allowed = allow;
  };
  const auto escape = [&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form.widget(), &key);
  };
  const auto close_box = [&] {
    QCloseEvent close;
    QApplication::sendEvent(form.widget(), &close);
  };
  for (const auto &user : {std::function<void()>(escape), std::function<void()>(close_box)}) {
    form.show();
    allow = false;
    user();
    EXPECT_TRUE(form.showing());
    allow = true;
    user();
    EXPECT_FALSE(form.showing());
  }
  EXPECT_EQ(asked, 4);
  form.show();
  form.close();
  EXPECT_FALSE(form.showing());
  EXPECT_EQ(asked, 4);
  form.show();
  allow = false;
  EXPECT_FALSE(form.close_as_the_user_does());
  EXPECT_TRUE(form.showing());
  allow = true;
  EXPECT_TRUE(form.close_as_the_user_does());
  EXPECT_FALSE(form.showing());
}

TEST(Editor_command_line, HelpAndStrayWordsAreAnsweredOnTheStreamsGiven) {
  struct Case {
    std::vector<std::string> words;
    std::optional<int> answer;
    std::string out, errors;
  };
  const std::vector<Case> cases{
      {{"P", "a.sil"}, std::nullopt, "", ""},
      {{"P", "--help"}, 0, "usage: P [soil file]\n", ""},
      {{"P", "-x"}, 1, "", "error: unknown option -x\nusage: P [soil file]\n"},
      {{"P", "a.sil", "b.sil"}, 1, "", "error: a word too many: b.sil\nusage: P [soil file]\n"},
      // An empty word, as a script's empty variable gives one, is a word too.
      {{"P", "a.sil", ""}, 1, "", "error: a word too many: \"\" (an empty word)\nusage: P [soil file]\n"},
      {{"P", "a.sil", "", "b.sil"}, 1, "", "error: a word too many: \"\" (an empty word)\nusage: P [soil file]\n"},
      {{"P", "a.sil", "--screenshot", ""},
       1,
       "",
       "error: --screenshot needs the name of the PNG file to save\nusage: P [soil file]\n"},
      {{"P", "--screenshot"},
       1,
       "",
       "error: --screenshot needs the name of the PNG file to save\nusage: P [soil file]\n"},
      {{"P", "--screenshot", "--screenshot", "x.png"},
       1,
       "",
       "error: --screenshot needs the name of the PNG file to save\nusage: P [soil file]\n"},
      // Help is given whatever else the line holds, and an option is no file's name.
      {{"P", "--screenshot", "--help"}, 0, "usage: P [soil file]\n", ""},
      {{"P", "--screenshot", "./-x.png"}, std::nullopt, "", ""},
      // A name that cannot take the shot is said before anything is made.
      {{"P", "--screenshot", "/dev/null"},
       1,
       "",
       "error: cannot save the screenshot /dev/null: it is a device, not a PNG image\n"},
  };
  for (const Case &c : cases) {
    std::ostringstream out, errors;
    EXPECT_EQ(answer_editor_command_line(read_editor_command_line(c.words), "P [soil file]", out, errors), c.answer);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(errors.str(), c.errors);
  }
}

}  // namespace
}  // namespace platform::forms
