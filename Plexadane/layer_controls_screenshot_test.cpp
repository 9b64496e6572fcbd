// The forms layer's splitter, picture and column-moving grid as the
// package's forms show them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/layout_controls.h"
#include "platform/forms/string_grid.h"
#include "platform/os/testdata/temporary_folder.h"

namespace Plexadane {
namespace {

namespace forms = platform::forms;

// A 24-bit BMP of a colour ramp, as a picture file.
void write_ramp_bmp(const std::string &path, int width, int height) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
  // while the 96 used below needs 288 and gets no padding.
  const int row_bytes = (width * 3 + 3) / 4 * 4;
  // The pixels follow 54 bytes of headers, 14 for the file and 40 for the picture.
  const std::uint32_t size = 54 + std::uint32_t(row_bytes * height);
  std::string bmp(size, '\0');
  // Writes the low byte first, as the BMP format requires, so 54 in four bytes becomes 36 00 00 00
  // in hexadecimal.
  const auto put = [&](std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) bmp[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, std::uint32_t(width), 4);
  put(22, std::uint32_t(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  // With a positive height BMP stores the bottom row first, so y = 0 is the lowest line and blue
  // grows upwards.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + std::size_t(y * row_bytes + x * 3);
      bmp[at] = char(255 * y / height);           // blue
      bmp[at + 1] = char(255 * x / width);        // green
      bmp[at + 2] = char(255 - 255 * x / width);  // red
    }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // test loads it.
  std::ofstream(path, std::ios::binary) << bmp;
}

TEST(Layer_controls, RenderSplitterPictureAndMovedColumns) {
  forms::ensure_application();
  test_support::Temporary_folder folder;
  const std::string picture = folder / "ramp.bmp";
  write_ramp_bmp(picture, 96, 48);

  forms::Form form;
  form.set_caption("Layer controls");
  forms::Splitter splitter;
  forms::Panel upper("", forms::Container_control::Arrangement::horizontal);
  forms::Image image;
  ASSERT_TRUE(image.load(picture));
  forms::Label note("A picture beside the grid; drag the bar below to share the height.");
  upper.add(image);
  upper.add(note, 1);
  forms::String_grid grid(4, 5);
  grid.set_fixed_rows(1);
  grid.set_fixed_columns(1);
  const char *names[] = {"Date", "Tmax", "Tmin", "Precip", "Srad"};
  for (int c = 0; c < 5; ++c) grid.set_cell(c, 0, names[c]);
  for (int r = 1; r < 4; ++r) {
    grid.set_cell(0, r, "2005/3/" + std::to_string(6 + r));
    // Gives predictable figures: row 1, column 1 holds 1 * 1.5 + 1 = 2.5.
    for (int c = 1; c < 5; ++c) grid.set_float(c, r, r * 1.5 + c, "%.1f");
  }
  grid.set_column_width(0, 90);
  grid.set_column_moving(true);
  grid.simulate_column_drag(4, 1);  // Srad moved in front of Tmax
  // Checks the header text, which shows that the cells moved along with the column.
  EXPECT_EQ(grid.cell(1, 0), "Srad");
  splitter.add_pane(upper);
  splitter.add_pane(grid, 1);
  form.add(splitter, 1);
  form.set_size(480, 300);

  const std::filesystem::path shots = std::filesystem::path(SCREENSHOT_DIR) / "Plexadane";
  std::filesystem::create_directories(shots);
  ASSERT_TRUE(form.render_png((shots / "layer_controls.png").string()));
  // A size floor catches a nearly empty picture; the pixels are not compared with a reference.
  EXPECT_GT(std::filesystem::file_size(shots / "layer_controls.png"), 3000u);
}

}  // namespace
}  // namespace Plexadane
