// The forms layer's sorted grid, navigation bar, folding panel, busy
// animation and scroll box as the package's forms show them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid_sorting.h"
#include "platform/forms/panel_controls.h"
#include "platform/forms/string_grid.h"

namespace Plexadane {
namespace {

namespace forms = platform::forms;

// Builds one form from local controls, sorts the grid through heading clicks and then saves the
// form as a PNG. Only two cells and the size of the picture are tested; how it looks is left for a
// person to judge.
TEST(Layer_controls, RenderSortedGridNavigationBarAndFoldingPanel) {
  forms::ensure_application();
  forms::Form form;
  form.set_caption("More layer controls");
  form.arrange(forms::Container_control::Arrangement::horizontal);

  forms::Navigation_bar steps;
  forms::Panel folders("", forms::Container_control::Arrangement::vertical);
  forms::Label folders_note("Choose the folder of the databases to export.");
  folders_note.set_word_wrap(true);
  folders.add(folders_note);
  folders.add_stretch();
  forms::Panel files, options, finish;
  steps.add_panel(folders, "1. Folders");
  steps.add_panel(files, "2. Files");
  steps.add_panel(options, "3. Options");
  steps.add_panel(finish, "4. Export");
  steps.set_fixed_width(170);

  forms::Panel right("", forms::Container_control::Arrangement::vertical);
  right.set_bevel(forms::Panel::Bevel::none);
  // The constructor takes rows before columns, 6 and 4, while set_cell and cell take the column
  // first. Row 0 holds the headings, so the data arrays are read at r - 1.
  forms::String_grid grid(6, 4);
  grid.set_fixed_columns(1);
  const char *names[] = {"Plot", "C seq (t/ha)", "Grazing", "Recovery"};
  const char *plots[] = {"north", "east", "south", "west", "centre"};
  const char *grazing[] = {"rotational", "continuous", "rotational", "", "deferred"};
  const double carbon[] = {2.5, 1.25, 2.5, 0.75, 3.0};
  for (int c = 0; c < 4; ++c) grid.set_cell(c, 0, names[c]);
  for (int r = 1; r < 6; ++r) {
    grid.set_cell(0, r, plots[r - 1]);
    grid.set_float(1, r, carbon[r - 1]);
    grid.set_cell(2, r, grazing[r - 1]);
    grid.set_float(3, r, 10.0 * r);
  }
  grid.set_column_width(0, 80);
  grid.set_column_width(1, 130);
  grid.set_column_width(2, 110);
  grid.set_column_width(3, 90);
  grid.set_default_row_height(21);
  forms::Grid_sorting sorting(grid);
  // An empty text compares below every word, so this setting is what sends west to the end.
  sorting.blanks_last = true;
  sorting.heading_clicked(2, false);  // by grazing
  // The flag true adds a key behind the earlier one. The rows become east (continuous), centre
  // (deferred), north and south (rotational, both 2.5), then west.
  sorting.heading_clicked(1, true);   // then carbon
  sorting.heading_clicked(1, true);   // carbon reversed
  EXPECT_EQ(grid.cell(0, 1), "east");
  EXPECT_EQ(grid.cell(0, 5), "west");  // the blank last

  forms::Fold_panel creation("panel_creation");
  forms::Check_box overwrite("Overwrite existing files");
  creation.add(overwrite);
  forms::Fold_panel folded("Advanced");
  forms::Label hidden("not shown");
  folded.add(hidden);
  folded.set_collapsed(true);

  forms::Scroll_box box;
  // Each label sits in its own heap block, so the reference given to the box still holds when the
  // vector grows and moves its pointers.
  std::vector<std::unique_ptr<forms::Label>> lines;
  for (int i = 1; i <= 12; ++i) {
    lines.push_back(std::make_unique<forms::Label>("Station " + std::to_string(i) + " exported"));
    box.add(*lines.back());
  }
  box.set_fixed_height(70);
  forms::Busy_animation busy;
  busy.set_active(true);

  right.add(grid, 1);
  right.add(creation);
  right.add(folded);
  right.add(box);
  right.add(busy);
  form.add(steps);
  form.add(right, 1);
  form.set_size(640, 420);

  const std::filesystem::path shots = std::filesystem::path(SCREENSHOT_DIR) / "Plexadane";
  std::filesystem::create_directories(shots);
  // The assertion ends the test when no picture was written; file_size on the next line would
  // throw for a missing file.
  ASSERT_TRUE(form.render_png((shots / "more_layer_controls.png").string()));
  EXPECT_GT(std::filesystem::file_size(shots / "more_layer_controls.png"), 3000u);
}

}  // namespace
}  // namespace Plexadane
