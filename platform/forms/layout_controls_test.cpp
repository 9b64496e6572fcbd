/*
 * Checks the splitter and the image through what Qt reports after real layout and real image
 * files. Sizes are compared with each other rather than with fixed pixels, because the handle
 * takes part of the length.
 */
#include "platform/forms/layout_controls.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <fstream>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/os/testdata/temporary_folder.h"

namespace platform::forms {
namespace {

class Layout_controls : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ensure_application(); }
};

TEST_F(Layout_controls, SplitterSharesItsLengthAndTellsOfMoves) {
  Form form;
  Splitter splitter;
  Panel upper("upper"), lower("lower");
  splitter.add_pane(upper, 1);
  splitter.add_pane(lower, 1);
  form.add(splitter, 1);
  form.set_size(300, 400);
  splitter.set_size(300, 400);
  // Shown first so that the panes have laid-out sizes to read.
  splitter.widget()->show();
  EXPECT_EQ(splitter.pane_count(), 2);
  EXPECT_EQ(upper.parent(), &splitter);
  splitter.set_sizes({100, 300});
  const std::vector<int> set = splitter.sizes();
  ASSERT_EQ(set.size(), 2u);
  EXPECT_LT(set[0], set[1]);

  int moves = 0;
  // Set after set_sizes, so the count covers only the handle's move.
  splitter.on_moved = [&] { ++moves; };
  const std::vector<int> moved = splitter.move_handle(1, 250);
  EXPECT_EQ(moves, 1);
  EXPECT_GT(moved[0], set[0]);
  EXPECT_EQ(moved[0] + moved[1], set[0] + set[1]);  // the length is shared, not changed
  // Two panes have no handle 5; the call must change no size.
  splitter.move_handle(5, 10);                      // no such handle
  EXPECT_EQ(splitter.sizes(), moved);
}

TEST_F(Layout_controls, ImageShowsAPictureFileAndRefusesOthers) {
  test_support::Temporary_folder folder;
  const std::string picture = folder / "mark.png";
  QImage image(12, 8, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(QString::fromStdString(picture)));
  // Starts with the PNG signature but has no valid data after it, so the decoding has to fail, not
  // just the recognition of the format.
  const std::string damaged = folder.write("damaged.png", "\x89PNG\r\n\x1a\nnot really");

  Image shown;
  EXPECT_TRUE(shown.empty());
  ASSERT_TRUE(shown.load(picture));
  EXPECT_EQ(shown.picture_width(), 12);
  EXPECT_EQ(shown.picture_height(), 8);
  // Loaded over a good picture to show that a failure also removes what was there.
  EXPECT_FALSE(shown.load(damaged));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(shown.load(folder / "missing.png"));
  EXPECT_EQ(shown.picture_width(), 0);
  // Stretching is a setting of the control and holds without a picture.
  shown.set_stretch(true);
  EXPECT_TRUE(shown.stretch());
}

}  // namespace
}  // namespace platform::forms
