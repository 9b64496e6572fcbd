/*
 * Drives the installer window end to end: real button clicks against a local HTTPS server, with
 * the outcome read from the label, the status list, the pictures and the disk. The fixture points
 * the home and XDG folders into a temporary folder, starts the server and publishes a control file
 * of three small programs. A test then adjusts the settings or the published files, builds the
 * form and clicks. A click returns when the run has ended, so checks during a run sit in
 * callbacks: the status event, the dialog hook or a timer. Dialogs are answered through the hook,
 * with no person needed.
 */
#include "programs/Panterre/forms/install_update_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/forms/application.h"
#include "platform/forms/dialogs.h"
#include "platform/http/testdata/local_http_server.h"
#include "platform/http/testdata/test_certificates.h"
#include "platform/os/testdata/folder_snapshot.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Panterre/engine/backup.h"
#include "programs/Panterre/engine/update.h"

namespace Panterre {
namespace {

std::filesystem::path screenshot_folder() {
  const auto folder = std::filesystem::path(SCREENSHOT_DIR) / "Panterre";
  std::filesystem::create_directories(folder);
  return folder;
}

// Shares its name with the form under test. Inside a test the bare name means this fixture, so the
// form is written Panterre::Tform_install_update.
class Tform_install_update : public ::testing::Test {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }

  // The order matters: the environment is saved before it is changed, the certificates exist
  // before the server that is given them, and the server's port is known before publish() writes
  // it into addresses. A failed ASSERT here skips the test body, but TearDown still runs and puts
  // the environment back.
  void SetUp() override {
    test_support::clear_proxy_environment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DESKTOP_DIR"}) {
      const char *value = std::getenv(name);
      // An unset variable is kept as nullopt, distinct from one set to an empty text, so that
      // TearDown can unset it again.
      kept.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", folder.make_folder("home").c_str(), 1);
    setenv("XDG_DATA_HOME", folder.make_folder("home/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.make_folder("home/config").c_str(), 1);
    // This folder is named but not made here, unlike the others; a shortcut found in it later
    // shows that the run copes with a desktop folder that does not exist yet.
    setenv("XDG_DESKTOP_DIR", (folder / "home/Desktop").c_str(), 1);
    certificates = test_support::make_test_certificates(folder.path());
    ASSERT_TRUE(certificates.made);
    server = std::make_unique<test_support::Local_http_server>(
        SUITE_SOURCE_DIR "/platform/http/testdata/file_test_server.py",
        std::vector<std::string>{folder.make_folder("server"), certificates.certificate_file, certificates.key_file});
    ASSERT_NE(server->port, 0);
    publish();
    settings.program_files_folder = folder.path() / "home/.local/opt";
    settings.home_folder = folder.path() / "home";
    settings.server = "https://127.0.0.1:" + std::to_string(server->port) + "/files";
    settings.download.ca_file = certificates.ca_file;
    settings.file = folder.path() / "home/config/VD_suite_4/Panterre.conf";
    // A fixed day makes the backup folder's name predictable. tm_year counts from 1900 and tm_mon
    // from 0, so 124, 2 and 5 mean 2024-3-5, the ending of VD_suite_4_2024-3-5 in the backup
    // check.
    settings.today = [] {
      std::tm day{};
      day.tm_year = 124;
      day.tm_mon = 2;
      day.tm_mday = 5;
      return day;
    };
  }
  void TearDown() override {
    for (const auto &[name, value] : kept)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

  // Writes the programs and a control file that agrees with them: size=10 is the length of
  // "#!/bin/sh" with its line end, and the hash is taken from the written file. The count in the
  // first section must match the number of names in the loop. The entry for update comes last, and
  // the long-failure test relies on some entry's hash ending the text.
  void publish() {
    std::string text = "[files]\nfile:count=3\n";
    int n = 0;
    for (const char *name : {"VD_explorer", "Kestrane", "update"}) {
      const std::string file = folder.write(std::string("server/content/") + name, "#!/bin/sh\n");
      text += "[file:" + std::to_string(++n) + "]\ntargetdir={PF}\\VD_suite_4\\Verdano\nlocalversion=" + name +
              "\ndate=2024/3/1\nurl=https://127.0.0.1:" + std::to_string(server->port) + "/files/content/" + name +
              "\nsize=10\nsha256=" + platform::http::file_sha256(file).value() + "\n";
    }
    folder.write("server/VD_suite_4/installation/update_control_Verdano_complete.inf", text);
  }

  // Publishes Kestrane changed, at an address the server answers with half
  // of it and then silence.
  void publish_stalled_Kestrane() {
    // 10 + 300000 + 1 = 300011 bytes: large enough for half of it to show as progress, and
    // different from the installed copy in both size and hash.
    const std::string content = "#!/bin/sh\n" + std::string(300000, '#') + "\n";
    const std::string file = folder.write("server/content/Kestrane", content);
    const fs::path control = folder.path() / "server/VD_suite_4/installation/update_control_Verdano_complete.inf";
    std::string text = read_text(control);
    // The searched text runs from the address path to the hash key, so one replacement changes
    // address, size and hash together. The host and port before it stay.
    const std::string old_url = "/files/content/Kestrane\nsize=10\nsha256=";
    const std::size_t at = text.find(old_url);
    ASSERT_NE(at, std::string::npos);
    // The extra 64 covers the old SHA-256 in hex digits, which follows the searched text.
    text.replace(at, old_url.size() + 64,
                 "/stall/content/Kestrane\nsize=" + std::to_string(content.size()) +
                     "\nsha256=" + platform::http::file_sha256(file).value());
    folder.write("server/VD_suite_4/installation/update_control_Verdano_complete.inf", text);
  }
  // A file that cannot be opened gives an empty string, not an error.
  static std::string read_text(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The width in pixels of a PNG file (its IHDR chunk).
  static unsigned png_width(const fs::path &file) {
    const std::string bytes = read_text(file);
    // The signature takes 8 bytes, the chunk's length and type 8 more, then width and height 4
    // each, 24 in all. A shorter or missing file gives width 0.
    if (bytes.size() < 24) return 0;
    unsigned width = 0;
    // The width is big-endian: bytes 00 00 03 20 give 3 * 256 + 32 = 800. Without the cast, a byte
    // of 0x80 or more could be sign-extended and spoil the higher bits.
    for (int i = 16; i < 20; ++i) width = width << 8 | static_cast<unsigned char>(bytes[std::size_t(i)]);
    return width;
  }

  // Declared first and so destroyed last: the server, whose content and certificates lie in this
  // folder, goes before it.
  test_support::Temporary_folder folder;
  test_support::Test_certificates certificates;
  std::unique_ptr<test_support::Local_http_server> server;
  Settings settings;
  std::vector<std::pair<std::string, std::optional<std::string>>> kept;
};

// Covers a first run on an empty home, a start attempted in the middle of it, and a second run
// that finds something to back up.
TEST_F(Tform_install_update, RunsOfferBackupAndRefuseASecondStart) {
  Panterre::Tform_install_update form(settings);
  EXPECT_FALSE(form.label_status.visible());
  EXPECT_FALSE(form.tabsheet_installation_status.tab_visible());
  ASSERT_TRUE(form.render_png((screenshot_folder() / "form_install_update.png").string()));
  form.PageControl1.set_active_page_index(1);
  ASSERT_TRUE(form.render_png((screenshot_folder() / "form_install_update_setup.png").string()));
  form.PageControl1.set_active_page_index(0);

  std::vector<std::string> texts;
  bool tried_again = false;
  form.on_status = [&](const std::string &text) {
    texts.push_back(text);
    if (!tried_again) {
      // Set before the click, since a status text from the nested start would call this handler
      // again and click without end.
      tried_again = true;
      form.button_update.click();  // a second start while the first runs
    }
  };
  std::vector<std::string> questions;
  forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
    questions.push_back(request.caption + ": " + request.text);
    return forms::Dialog_answer{forms::Modal_result::yes, {}};
  });
  form.button_update.click();
  EXPECT_TRUE(questions.empty());  // nothing installed yet: no backup question
  // The whole sequence is compared, so the refused second start must add no status text of its
  // own; its message goes to the list instead.
  EXPECT_EQ(texts, (std::vector<std::string>{retrieving_text, retrieved_text, identifying_text, downloading_text,
                                             complete_text, "Adding icons to desktop...", "Desktop updated.",
                                             "Adding programs to Start menu...", "Start menu updated."}));
  // The nested click comes with the very first status text, before the run has listed anything,
  // hence item 0.
  EXPECT_EQ(form.listbox_installation_status.item(0), "An installation run is already under way.");
  // Pages count from 0: download, setup, status.
  EXPECT_EQ(form.PageControl1.active_page_index(), 2);
  EXPECT_TRUE(form.label_status.visible());
  EXPECT_TRUE(form.tabsheet_installation_status.tab_visible());
  EXPECT_FALSE(form.running());
  const fs::path suite = settings.program_files_folder / "VD_suite_4";
  EXPECT_EQ(form.paths()[Kestrane_path], (suite / "Verdano" / "Kestrane").string());
  EXPECT_EQ(access(form.paths()[Kestrane_path].c_str(), X_OK), 0);  // a downloaded script may run
  EXPECT_TRUE(fs::exists(folder.path() / "home/Desktop/vd-explorer.desktop"));
  EXPECT_TRUE(fs::exists(folder.path() / "home/data/applications/vd-suite-4-update.desktop"));

  // A second run offers the backup of what is installed.
  texts.clear();
  form.button_update.click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], std::string(backup_title) + ": " + backup_question(suite));
  EXPECT_EQ(texts.at(0), "Backing up current installation");
  EXPECT_EQ(texts.at(1), "Backing up complete");
  EXPECT_TRUE(fs::exists(settings.program_files_folder / "VD_suite_4_2024-3-5" / "Verdano" / "Kestrane"));
  form.PageControl1.set_active_page_index(2);
  ASSERT_TRUE(form.render_png((screenshot_folder() / "form_install_update_status.png").string()));
}

// An update over a suite folder that scripts/install made: the new release
// keeps its programs, and the desktop steps and the registration find them
// whatever the control file listed; what is skipped is said once.
TEST_F(Tform_install_update, AnUpdateRegistersEveryInstalledProgramAndSaysEachSkipOnce) {
  // The control file does not list this program, so its path in the form's table can only come
  // from what lies in the suite folder.
  folder.write("home/.local/opt/VD_suite_4/Verdano/Sorrivane", "#!/bin/sh\n");
  Panterre::Tform_install_update form(settings);
  std::vector<std::string> dialogs;
  forms::Scoped_dialog_hook hook([&](const forms::Dialog_request &request) {
    dialogs.push_back(request.text);
    return forms::Dialog_answer{forms::Modal_result::no, {}};
  });
  form.button_update.click();
  const fs::path suite = settings.program_files_folder / "VD_suite_4";
  EXPECT_EQ(form.paths()[Sorrivane_path], (suite / "Verdano" / "Sorrivane").string());
  std::map<std::string, int> said;
  for (int i = 0; i < form.listbox_installation_status.count(); ++i) {
    const std::string line = form.listbox_installation_status.item(i);
    // rfind with position 0 matches at the start of the line only, a plain "begins with" test.
    if (line.rfind("Skipped: ", 0) == 0) ++said[line];
  }
  // A line that was not listed reads as 0 here and is added to the map, so the loop below reports
  // it as well.
  EXPECT_EQ(said["Skipped: Nimbrel: no program installed for it"], 1);
  for (const auto &[line, times] : said) EXPECT_EQ(times, 1) << line;

  // Drops whatever the run asked, so that the count below is the registration's own dialog.
  dialogs.clear();
  form.button_register_file_types.click();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].rfind("File type registration complete", 0), 0u) << dialogs[0];
  EXPECT_EQ(dialogs[0].find("Skipped: .fmt"), std::string::npos) << dialogs[0];
  const std::string package = read_text(folder.path() / "home/data/mime/packages/verdano-suite-4.xml");
  // The closing quote is part of the search, so a longer type name with the same beginning does
  // not match.
  EXPECT_NE(package.find("application/x-verdano-fmt\""), std::string::npos);
  EXPECT_NE(package.find("application/x-verdano-vdp\""), std::string::npos);
}

TEST_F(Tform_install_update, AFailedRunSaysWhyAndKeepsTheStatusList) {
  // The form takes its settings by value when built, so the address has to change before that.
  settings.server = "https://127.0.0.1:" + std::to_string(server->port) + "/nothing";
  Panterre::Tform_install_update form(settings);
  form.button_update.click();
  const std::string label = form.label_status.caption();
  EXPECT_NE(label.find("could not be retrieved"), std::string::npos) << label;
  EXPECT_NE(label, complete_text);
  const int lines = form.listbox_installation_status.count();
  EXPECT_GT(lines, 0);
  form.button_update.click();
  EXPECT_GT(form.listbox_installation_status.count(), lines);  // the first run's lines stay first

  // The second component hides the file sets, which by their caption apply only to Verdano; going
  // back to the first must bring them up again.
  form.radiogroup_components.set_item_index(1);
  EXPECT_FALSE(form.groupbox_filesets.visible());
  form.radiogroup_components.set_item_index(0);
  EXPECT_TRUE(form.groupbox_filesets.visible());
}

// The window on screen, as the program shows it: a run that fails and one
// that succeeds each leave it up on the status page with the outcome, and no
// half-made release behind.
TEST_F(Tform_install_update, ARunLeavesTheWindowUpOnTheStatusPageWithItsOutcome) {
  struct Case {
    const char *what;
    std::string server;   // empty: no address set
    std::string outcome;  // the start of the status label's text, listed too when the run failed
    bool failed;
  };
  const std::string address = "https://127.0.0.1:" + std::to_string(server->port);
  // The succeeding case must stay last. The cases share one home folder, and a failing one expects
  // no suite link, which an earlier success would have left. The server address is copied here,
  // before the loop overwrites it in the settings.
  const Case cases[] = {
      {"failed", address + "/nothing", "The control file " + address + "/nothing/VD_suite_4/installation/", true},
      {"no_server", "", "No server address is set", true},
      {"succeeded", settings.server, "Start menu updated.", false},
  };
  forms::Scoped_dialog_hook hook([](const forms::Dialog_request &) {
    return forms::Dialog_answer{forms::Modal_result::no, {}};
  });
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    settings.server = c.server;
    Panterre::Tform_install_update form(settings);
    form.show();
    form.button_update.click();
    // Handles events still waiting, so that a close queued by the run would show in the visibility
    // check.
    forms::process_messages();
    EXPECT_TRUE(form.visible());
    EXPECT_TRUE(form.tabsheet_installation_status.tab_visible());
    EXPECT_EQ(form.PageControl1.active_page_index(), 2);
    const std::string label = form.label_status.caption();
    EXPECT_EQ(label.rfind(c.outcome, 0), 0u) << label;
    // Keeps the index count() - 1 below from becoming -1 on an empty list.
    ASSERT_GT(form.listbox_installation_status.count(), 0);
    const std::string last = form.listbox_installation_status.item(form.listbox_installation_status.count() - 1);
    if (c.failed) {
      EXPECT_EQ(last, label);
    }
    // symlink_status looks at the entry itself, so even a link that points nowhere counts as a
    // leftover.
    EXPECT_FALSE(fs::exists(fs::symlink_status(form.layout().staging_folder())));
    // A successful run leaves the suite folder as a link to a release; after these failures there
    // is no such link.
    EXPECT_EQ(!c.failed, fs::is_symlink(form.layout().suite_folder()));
    ASSERT_TRUE(form.render_png(
        (screenshot_folder() / ("form_install_update_status_" + std::string(c.what) + ".png")).string()));
    form.BitBtn2.click();
    EXPECT_FALSE(form.visible());
  }
}

TEST_F(Tform_install_update, ALongFailureTextKeepsTheWindowsWidthAndStaysWholeInTheList) {
  Panterre::Tform_install_update form(settings);
  const fs::path before = screenshot_folder() / "form_install_update_before_failure.png";
  ASSERT_TRUE(form.render_png(before.string()));
  // A listed file whose SHA-256 is wrong: the failure names the path and two hashes.
  const fs::path control = folder.path() / "server/VD_suite_4/installation/update_control_Verdano_complete.inf";
  std::string text = read_text(control);
  // The last hash in the control file is replaced by one of the same length, 64 hex digits, so the
  // file still reads as well formed and the mismatch appears only when the download is checked.
  const std::size_t at = text.rfind("sha256=");
  text.replace(at + 7, 64, std::string(64, 'a'));
  folder.write("server/VD_suite_4/installation/update_control_Verdano_complete.inf", text);
  forms::Scoped_dialog_hook hook([](const forms::Dialog_request &) {
    return forms::Dialog_answer{forms::Modal_result::no, {}};
  });
  form.button_update.click();
  const std::string failure = form.label_status.caption();
  ASSERT_NE(failure.find("SHA-256"), std::string::npos) << failure;
  EXPECT_EQ(form.listbox_installation_status.item(form.listbox_installation_status.count() - 1), failure);
  const fs::path after = screenshot_folder() / "form_install_update_failed.png";
  ASSERT_TRUE(form.render_png(after.string()));
  // png_width gives 0 for a picture it cannot read, which would make the comparison below
  // meaningless.
  EXPECT_GT(png_width(before), 0u);
  EXPECT_LE(png_width(after), png_width(before));
}

TEST_F(Tform_install_update, AStalledDownloadShowsItsProgressKeepsTheWindowAliveAndCanBeCancelled) {
  {
    Panterre::Tform_install_update form(settings);
    form.button_update.click();  // the release the stalled runs must leave as it is
    ASSERT_TRUE(form.paths()[Kestrane_path].size()) << form.label_status.caption();
  }
  const fs::path suite = settings.program_files_folder / "VD_suite_4";
  // The link is resolved both here and after each run, so a run that switched it to a release with
  // other content is noticed, as is a change inside the present one.
  const auto installed = test_support::folder_snapshot(fs::canonical(suite));
  // Comes after the first installation: the changed size and hash are what make the next runs
  // fetch Kestrane again.
  publish_stalled_Kestrane();
  const std::string url = "https://127.0.0.1:" + std::to_string(server->port) + "/stall/content/Kestrane";
  forms::Scoped_dialog_hook hook([](const forms::Dialog_request &) {
    return forms::Dialog_answer{forms::Modal_result::no, {}};
  });
  // Both endings start from the same half-sent file: one waits for the low-speed limit, the other
  // presses Cancel first.
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "stalled");
    settings.download.low_speed_seconds = cancel ? 30 : 2;  // a cancel comes before the limit
    Panterre::Tform_install_update form(settings);
    form.show();
    forms::Timer timer;
    int ticks = 0;
    int progress_seen = 0;
    timer.set_interval(100);
    // The click on the update button does not return until the run ends, so these ticks arrive
    // only if the transfer lets the window handle its events.
    timer.on_timer = [&] {
      ++ticks;
      if (!form.download_progress.visible()) return;
      // The server goes silent after half the file, so the position stays above zero and ticks
      // keep counting while nothing arrives.
      if (form.download_progress.progress_file.position() > 0) ++progress_seen;
      if (progress_seen == 1 && !cancel) {
        ASSERT_TRUE(form.download_progress.render_png((screenshot_folder() / "form_download_progress.png").string()));
        ASSERT_TRUE(form.render_png((screenshot_folder() / "form_install_update_running.png").string()));
      }
      // Five ticks with progress at 100 ms are about half a second, far below the 30 seconds set
      // for this case, so the cancel is what ends the run.
      if (cancel && progress_seen == 5) form.download_progress.button_cancel.click();
    };
    timer.set_enabled(true);
    form.button_update.click();
    timer.set_enabled(false);
    // The label tells a cancel from the low-speed limit.
    EXPECT_GE(ticks, 5);  // the window went on working during the transfer
    EXPECT_GT(progress_seen, 0);
    const std::string label = form.label_status.caption();
    if (cancel) {
      EXPECT_EQ(label, cancelled_run_text);
    } else {
      EXPECT_NE(label.find("not downloaded from " + url + ": "), std::string::npos) << label;
    }
    EXPECT_FALSE(form.download_progress.visible());
    // Neither ending may touch the installed release, although part of a new Kestrane had already
    // come in.
    EXPECT_EQ(test_support::folder_snapshot(fs::canonical(suite)), installed);
  }
}

}  // namespace
}  // namespace Panterre
