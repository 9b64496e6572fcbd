#include "Plexadane/controls_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Plexadane/translator_windows.h"
#include "orvex/OS/directory_entry_name.h"
#include "platform/forms/application.h"
#include "platform/forms/caption_translation.h"

namespace Plexadane {
namespace {

class Controls_form : public ::testing::Test {
protected:
  static void SetUpTestSuite() { forms::ensure_application(); }
};

TEST_F(Controls_form, RendersEveryBoundControlToAScreenshot) {
  const std::filesystem::path folder = std::filesystem::path(SCREENSHOT_DIR) / "Plexadane";
  std::filesystem::create_directories(folder);
  Plexadane::Controls_form form;
  const auto file = folder / "controls.png";
  std::filesystem::remove(file);
  ASSERT_TRUE(form.render_png(file.string()));
  EXPECT_GT(std::filesystem::file_size(file), 10000u);
}

TEST_F(Controls_form, RendersTheCalendarForm) {
  const std::filesystem::path folder = std::filesystem::path(SCREENSHOT_DIR) / "Plexadane";
  std::filesystem::create_directories(folder);
  Date date(2005066);
  TAutoCalendar_form form;
  form.bind_to(&date, "Sowing date", true, nullptr);
  ASSERT_TRUE(form.render_png((folder / "calendar.png").string()));
}

TEST_F(Controls_form, TranslationChangesCaptionsOnlyOnePerCall) {
  ORVEX::Translations_phrases phrases;
  ASSERT_GT(phrases.load_ANSI_file(
                "en", ORVEX::OS::Directory_entry_name_concrete(std::string(TESTDATA_DIR) + "/phrases.ANSI")),
            0u);
  Plexadane::Controls_form form;
  // Without phrases nothing happens.
  EXPECT_EQ(ORVEX::translate_child_window_captions(form, "fr", nullptr), 0);
  EXPECT_EQ(form.tillage_radio.caption(), "Tillage");

  // One call replaces one caption: the first translatable one in walk order
  // (the newer package's "Tillage" group, which comes first).
  const auto before = forms::captions_in_walk_order(form);
  EXPECT_EQ(ORVEX::translate_child_window_captions(form, "fr", &phrases), 1);
  const auto after = forms::captions_in_walk_order(form);
  ASSERT_EQ(before.size(), after.size());
  int changed = 0;
  for (std::size_t k = 0; k < before.size(); ++k) changed += before[k] != after[k];
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(form.qx_radio.caption(), "Travail du sol");
  EXPECT_EQ(form.tillage_radio.caption(), "Tillage");
  for (int tick = 0; tick < 40; ++tick) ORVEX::translate_child_window_captions(form, "fr", &phrases);
  EXPECT_EQ(form.tillage_radio.caption(), "Travail du sol");
  EXPECT_EQ(form.irrigate_check.caption(), "Irriguer");
  EXPECT_EQ(form.ok_button.caption(), "D'accord");
  // A phrase without the language keeps its caption.
  EXPECT_EQ(form.tillage_radio.item(0), "None");
  // What the user typed and what bound controls show stays.
  EXPECT_EQ(form.name_edit.text(), "Field 12 north");
  EXPECT_EQ(form.crop_combo.text(), "wheat");
  EXPECT_EQ(form.crops_list.item(1), "wheat");
  // Exact comparison: case and blanks count.
  forms::Label label("tillage");
  forms::Form small;
  small.add(label);
  EXPECT_EQ(ORVEX::translate_child_window_captions(small, "fr", &phrases), 1);
  EXPECT_EQ(label.caption(), "tillage");
}

}  // namespace
}  // namespace Plexadane
