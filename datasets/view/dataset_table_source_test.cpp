/*
 * Drives both table sources through a real data grid, checking the cell texts it shows and then
 * the record or table behind it after each edit. Refused edits are checked as well, since they
 * must leave the stored value alone.
 */
#include "datasets/view/dataset_table_source.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "datasets/testdata/sample_dataset.h"
#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace datasets {
namespace {

using namespace test;

TEST(Single_record_table_source, TheRecordShowsAsOneRowAndTakesTypedValues) {
  platform::forms::ensure_application();
  Sample_record record;
  TSingle_datarec_dataset dataset;
  dataset.set_data_record(&record);
  Single_record_table_source source(dataset);
  platform::forms::Data_grid grid;
  grid.set_source(&source);
  ASSERT_EQ(grid.row_count(), 1);
  ASSERT_EQ(grid.column_count(), 6);
  EXPECT_EQ(grid.header(0), "x");
  EXPECT_EQ(grid.header(2), "z");
  EXPECT_EQ(grid.text(0, 0), "1.25");
  // The sample's date code 2021032 is day 32 of 2021: 31 days of January and one more give 1
  // February.
  EXPECT_EQ(grid.text(0, 3), "2021-02-01");
  EXPECT_EQ(grid.text(0, 5), "sand");
  EXPECT_TRUE(grid.edit(0, 0, "3.5"));
  EXPECT_FLOAT_EQ(record.x, 3.5f);
  EXPECT_TRUE(grid.edit(0, 3, "2021-03-01"));
  // 31 days of January and 28 of February put 1 March on day 60, as 2021 is no leap year.
  EXPECT_EQ(record.sown.get_date32(), 2021060);
  EXPECT_FALSE(grid.edit(0, 1, "seven"));  // no number: refused
  EXPECT_EQ(record.y, 7);
  // 30 February does not exist, so the text gives no date and the cell keeps the one set before.
  EXPECT_FALSE(grid.edit(0, 3, "2021-02-30"));
  EXPECT_EQ(grid.text(0, 3), "2021-03-01");
}

TEST(Data_table_source, TheTablesRowsShowAndAnEditIsWrittenIntoItsRow) {
  platform::forms::ensure_application();
  Sample_table table;
  table.rows = {{1.5f, 1, "north"}, {2.5f, 2, "south"}, {0.5f, 3, "east"}};
  Sample_generator generator;
  TData_table_dataset dataset;
  dataset.initialize(&table, &generator);
  {
    Data_table_source source(dataset);
    platform::forms::Data_grid grid;
    grid.set_source(&source);
    ASSERT_EQ(grid.row_count(), 3);
    EXPECT_EQ(grid.text(1, 2), "south");
    EXPECT_EQ(grid.text(2, 1), "3");
    EXPECT_TRUE(grid.edit(2, 2, "west"));
    EXPECT_EQ(table.rows[2].z, "west");
    // The neighbouring row is checked too, to show that the edit went to row 2 and not to another
    // position.
    EXPECT_EQ(table.rows[1].z, "south");
    // Column 0 is the floating field x, so the letter "x" does not read as its value and the table
    // keeps 1.5.
    EXPECT_FALSE(grid.edit(0, 0, "x"));
    EXPECT_FLOAT_EQ(table.rows[0].x, 1.5f);
    const std::filesystem::path shots = std::filesystem::path(SCREENSHOT_DIR) / "ORVEX_datasets";
    std::filesystem::create_directories(shots);
    platform::forms::Form form("Data table");
    form.add(grid, 1);
    form.set_client_size(520, 180);
    EXPECT_TRUE(form.render_png((shots / "data_table_grid.png").string()));
  }
  dataset.close();
}

}  // namespace
}  // namespace datasets
