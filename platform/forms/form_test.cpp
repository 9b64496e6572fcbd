#include "platform/forms/form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "platform/forms/application.h"
#include "platform/forms/program_wait.h"
#include "platform/os/testdata/temporary_folder.h"

#include <QApplication>
#include <QCloseEvent>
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
  test_support::Temporary_folder folder;
  std::ostringstream errors;
  std::ostringstream nowhere;
};

TEST_F(Screenshot, TheShownWindowIsSavedInTheCornerAndTheLoopEndsWithZero) {
  Form form("shot");
  form.set_client_size(300, 200);
  form.set_bounds(40, 30, 300, 200);
  form.quit_after_screenshot(folder / "made/here/shot.png", 50);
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
  host.quit_after_screenshot(folder / "screen.png", 50);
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
  form.quit_after_screenshot("/dev/null/shot.png", 0);
  form.show();
  EXPECT_EQ(run_application(), 1);
  EXPECT_EQ(form.screenshot_status(), 1);
  EXPECT_EQ(errors.str(), "Ambrovel: cannot save the screenshot /dev/null/shot.png\n");
}

TEST_F(Screenshot, WithoutAPathOrWithTheFormGoneNoneIsTaken) {
  {
    Form form;
    form.quit_after_screenshot("", 0);
    form.quit_after_screenshot(folder / "gone.png", 20);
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
