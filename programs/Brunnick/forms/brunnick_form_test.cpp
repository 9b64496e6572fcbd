/*
 * Tests the soil editor's form by driving its controls and handlers and then checking the soil
 * record, the grid's cells, the programs asked for and the bytes of the file on disk. A fixture
 * gives each test a temporary folder with its own copy of a sample soil file, and a start hook
 * that records the argument vectors instead of running anything. A test first lays out the files
 * it needs, then calls bind, which ties record, form and host together and reads the document.
 * Message boxes and the texture dialog are answered by a script that has to be set up before the
 * click that opens them.
 */
#include "programs/Brunnick/forms/brunnick_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "orvex/parameters/vv_file.h"
#include "platform/forms/application.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/testdata/run_program.h"
#include "platform/os/testdata/temporary_folder.h"
#include "programs/Brunnick/engine/document_name.h"
#include "programs/Brunnick/forms/soil_texture_form.h"

namespace Brunnick {
namespace {

namespace fs = std::filesystem;
using Dialog_request = forms::Dialog_request;

// Reads in binary mode, so that line ends count too when a file is compared with its earlier
// bytes.
std::string slurp(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What Python's configparser reads of the file (no interpolation, strict
// off): "section key value" for each key asked, "missing" for one it lacks.
std::string configparser_values(const fs::path &file, const std::vector<std::pair<std::string, std::string>> &keys) {
  // optionxform = str keeps the case of keys, without which configparser would turn "pH" into
  // "ph". Latin-1 gives every byte a character, so no file content can stop the reading.
  std::string script =
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None, strict=False)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1], encoding='latin-1')\n";
  // Section and key are pasted between single quotes of the script, so they must hold no quote or
  // backslash. Each print ends its line, so an expected text that ends in a line break pins the
  // whole value and not just its first digits.
  for (const auto &[section, key] : keys)
    script += "print('" + section + " " + key + " ' + c.get('" + section + "', '" + key + "', fallback='missing'))\n";
  const fs::path script_file = file.parent_path() / "read.py";
  std::ofstream(script_file) << script;
  return test_support::run_program({"/usr/bin/python3", script_file.string(), file.string()}).output;
}

// The fixture has the same name as the form under test. Inside this unnamed namespace the plain
// name means the fixture, and Brunnick::TBrunnick_form means the form, so the qualifier can't be
// dropped.
class TBrunnick_form : public ::testing::Test {
protected:
  // Runs once before the first fixture object is made, so the application exists when the members
  // host and editor are constructed.
  static void SetUpTestSuite() { forms::ensure_application(); }
  void SetUp() override {
    document = folder.path() / "valley_loam.sil";
    fs::copy_file(fs::path(TESTDATA_DIR).parent_path().parent_path() / "testdata/valley_loam.sil", document);
    // The bytes before the form opens the file, to compare with later and to cut short for a
    // damaged file.
    original = slurp(document);
    // Both folders lie in the temporary folder and do not exist yet, so what is installed on the
    // machine cannot change a result. They are set before bind_to is called.
    editor.programs_folder = (folder / "programs");
    editor.program_folder = (folder / "program");
    // Stands in for starting a program: it keeps the argument vector and answers start_answer,
    // which a test sets to false to play a failed start.
    editor.start_program = [this](const std::vector<std::string> &argv) {
      started.push_back(argv);
      return start_answer;
    };
  }
  // Not part of SetUp, because several tests first replace the document or write the calculator's
  // file. The form is bound to record and host before bind_older reads the document, the same
  // order as in the program's start.
  void bind() {
    editor.bind_to(record, host, (folder / "program/Documentation"));
    ASSERT_TRUE(host.bind_older(editor, record, nullptr, record.get_type_label(), document.string(),
                                editor.get_page_control(), true, nullptr, nullptr));
  }

  test_support::Temporary_folder folder;
  fs::path document;
  std::string original;
  VD_suite::Older_parameter_file_form host{{"Brunnick"}};
  Brunnick::TBrunnick_form editor;
  Smart_soil_parameters record;
  std::vector<std::vector<std::string>> started;
  bool start_answer = true;
};

// Parent steps are resolved as well: from work/sub, "../x.sil" becomes work/x.sil. An absolute
// name, an empty one and the placeholder in angle brackets come back as they are, and the working
// folder is the same afterwards.
TEST_F(TBrunnick_form, ARelativeDocumentNameIsMadeAbsoluteAgainstTheWorkingFolder) {
  fs::create_directories(folder / "work/sub");
  test_support::Working_folder inside(folder / "work/sub");
  EXPECT_EQ(document_file_name("soil/x.sil"), (folder / "work/sub/soil/x.sil"));
  EXPECT_EQ(document_file_name("../x.sil"), (folder / "work/x.sil"));
  EXPECT_EQ(document_file_name("/abs/x.sil"), "/abs/x.sil");
  EXPECT_EQ(document_file_name("<Currently not selected>"), "<Currently not selected>");
  EXPECT_EQ(document_file_name(""), "");
  EXPECT_EQ(fs::current_path(), folder / "work/sub");
}

TEST_F(TBrunnick_form, OpensTheSoilFileOnItsPagesAndWritesNothingUnasked) {
  bind();
  EXPECT_EQ(host.edit_description.text(), "Loam of the valley plot (two layers with entered values)");
  EXPECT_EQ(editor.edit_soil_layers.text(), "3");
  EXPECT_EQ(editor.radiogroup_hydro_group.item_index(), 1);      // B
  EXPECT_EQ(editor.radiogroup_hydro_condition.item_index(), 1);  // Fair
  // Cells are addressed by column, then row. Row n is layer n and column 0 holds its number, so
  // this is the thickness of layer 2.
  EXPECT_EQ(editor.texture_grid.cell(1, 2), "0.300");
  EXPECT_EQ(editor.texture_grid.cell(0, 20), "20");
  // Layer 1: sand and clay entered, silt derived; field capacity entered.
  EXPECT_EQ(editor.texture_grid.cell_color(2, 1), forms::clYellow);
  EXPECT_EQ(editor.texture_grid.cell_color(4, 1), forms::clLime);
  EXPECT_EQ(editor.texture_grid.cell_color(7, 1), forms::clYellow);
  EXPECT_EQ(editor.texture_grid.cell(7, 1), "0.310");
  // Row 4 lies below the last of the three layers, so it has the colour of an unused row.
  EXPECT_EQ(editor.texture_grid.cell_color(1, 4), forms::clBtnShadow);
  // The marks of entered values are one bit set per layer: 0x0602 has bits 1, 9 and 10, and 0x0C08
  // has bits 3, 10 and 11. Opening the file must leave them as they were read.
  EXPECT_EQ(record.user_value[1], 0x0602);
  EXPECT_EQ(record.user_value[2], 0x0C08);
  EXPECT_EQ(slurp(document), original);
}

TEST_F(TBrunnick_form, AlbedoPresetsShowAtOnceInBothBars) {
  bind();
  editor.button_albedo_light.click();
  // Light is clicked first so that the dark preset has to replace values already set by another
  // button.
  editor.button_albedo_dark.click();
  EXPECT_FLOAT_EQ(record.albedo_dry, 0.13f);
  EXPECT_FLOAT_EQ(record.albedo_wet, 0.08f);
  // The record holds floats, so it is compared with a tolerance. The text is compared exactly, so
  // the bar may not show the digits of float rounding behind 0.13.
  EXPECT_EQ(std::stod(editor.edit_albedo_dry.edit_field.text()), 0.13);
  EXPECT_EQ(std::stod(editor.edit_albedo_wet.edit_field.text()), 0.08);
  editor.button_albedo_med.click();
  EXPECT_FLOAT_EQ(record.albedo_dry, 0.155f);
  EXPECT_FLOAT_EQ(record.albedo_wet, 0.09f);
}

TEST_F(TBrunnick_form, TheSurfaceStorageBarShowsWhileItIsNotComputed) {
  bind();
  // The sample file has the storage computed, so the bar starts hidden. The first click clears the
  // record's flag and brings the bar up, the second hides it again.
  EXPECT_FALSE(editor.edit_surface_storage.visible());
  editor.checkbox_compute_surface_storage.click();
  EXPECT_FALSE(record.compute_surface_storage);
  EXPECT_TRUE(editor.edit_surface_storage.visible());
  editor.checkbox_compute_surface_storage.click();
  EXPECT_FALSE(editor.edit_surface_storage.visible());
}

TEST_F(TBrunnick_form, WithoutTheCalculatorsFolderOnlyTheInstallNoteShowsAndOpens) {
  bind();
  EXPECT_FALSE(editor.button_hydr_prop_calc.visible());
  EXPECT_TRUE(editor.label_install_hydr_prop_calc.visible());
  editor.label_install_hydr_prop_calc.on_click.raise();  // no note anywhere: nothing happens
  EXPECT_TRUE(started.empty());
  // Written after bind, so the note must be looked for at the click and not once when the form is
  // bound.
  folder.write("program/Documentation/install/hydr_prop_calc_download.htm", "<html/>");
  editor.label_install_hydr_prop_calc.on_click.raise();
  ASSERT_EQ(started.size(), 1u);
  // Only the last argument is checked, which leaves open what program the page is opened with.
  EXPECT_EQ(started[0].back(), (folder / "program/Documentation/install/hydr_prop_calc_download.htm"));
  // A note that cannot be opened is named.
  start_answer = false;
  // The script must be in place before the label is raised, since the message waits for its answer
  // within that call.
  forms::Dialog_script script;
  script.expect(Dialog_request::Kind::message, [](const Dialog_request &request) {
    EXPECT_NE(request.text.find("hydr_prop_calc_download.htm"), std::string::npos) << request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  editor.label_install_hydr_prop_calc.on_click.raise();
}

TEST_F(TBrunnick_form, TheCalculatorStartsByItsPathWithoutWaiting) {
  // Written before bind, so that the calculator is already there when the form is set up. The
  // folder's name has a space in it on purpose for the check below.
  const std::string calculator = folder.write("programs/SPAW Hydrology/SoilWaterCharacteristics", "#!/bin/sh\n");
  bind();
  EXPECT_TRUE(editor.calculator_present());
  EXPECT_TRUE(editor.button_hydr_prop_calc.visible());
  EXPECT_FALSE(editor.label_install_hydr_prop_calc.visible());
  editor.button_hydr_prop_calc.click();
  ASSERT_EQ(started.size(), 1u);
  // The vector holds the path and nothing else: no shell is put in front, and the space in "SPAW
  // Hydrology" does not split it.
  EXPECT_EQ(started[0], std::vector<std::string>{calculator});
  start_answer = false;
  forms::Dialog_script script;
  script.expect(Dialog_request::Kind::message, [&](const Dialog_request &request) {
    EXPECT_NE(request.text.find(calculator), std::string::npos) << request.text;
    return forms::Dialog_answer{forms::Modal_result::ok, {}};
  });
  editor.button_hydr_prop_calc.click();
}

TEST_F(TBrunnick_form, EditedValuesReachTheFileAsPythonReadsItAndTheMarksStay) {
  bind();
  editor.texture_grid.edit_cell(1, 3, "0.75");  // thickness of layer 3
  editor.texture_grid.edit_cell(8, 3, "1.52");  // bulk density entered
  editor.button_albedo_dark.click();
  // The paste starts at column 15 of layer 1, the cation exchange capacity, and the tab moves on
  // to column 16, the pH. One value of the two is taken, so paste returns 1.
  editor.texture_grid.set_current_cell(15, 1);
  EXPECT_EQ(editor.texture_grid.paste("abc\t6.9"), 1);  // not a number: left out
  ASSERT_TRUE(host.save());
  const std::string values = configparser_values(document, {{"soil", "albedo_dry"},
                                                            {"thickness", "3"},
                                                            {"bulk_density", "3"},
                                                            {"user_value", "1"},
                                                            {"user_value", "2"},
                                                            {"user_value", "3"},
                                                            {"cation_exchange_capacity", "1"},
                                                            {"pH", "1"},
                                                            {"profile", "number_layers"}});
  // Values entered as decimals are searched for without a line end, because a float may be written
  // with more digits than were typed.
  EXPECT_NE(values.find("soil albedo_dry 0.13"), std::string::npos) << values;
  EXPECT_NE(values.find("thickness 3 0.75"), std::string::npos) << values;
  EXPECT_NE(values.find("bulk_density 3 1.5"), std::string::npos) << values;
  // The file holds the marks in decimal: 0x0602 is 1024 + 512 + 2 = 1538 and 0x0C08 is 2048 + 1024
  // + 8 = 3080. Layer 3 had a bulk density entered, which alone sets bit 3, so 8. Its new
  // thickness adds no mark.
  EXPECT_NE(values.find("user_value 1 1538\n"), std::string::npos) << values;  // as read
  EXPECT_NE(values.find("user_value 2 3080\n"), std::string::npos) << values;
  EXPECT_NE(values.find("user_value 3 8\n"), std::string::npos) << values;  // bulk density
  EXPECT_NE(values.find("cation_exchange_capacity 1 18\n"), std::string::npos)
      << values;  // "abc" refused, kept as written
  EXPECT_NE(values.find("pH 1 6.9"), std::string::npos) << values;
  EXPECT_NE(values.find("profile number_layers 3\n"), std::string::npos) << values;
}

// The first save may still change how the file is written, so the comparison is between the file
// after one save and after a second round of reading and saving by a fresh form.
TEST_F(TBrunnick_form, ReadSaveReadGivesTheSameRecord) {
  bind();
  ASSERT_TRUE(host.save());
  Smart_soil_parameters first;
  ASSERT_TRUE(ORVEX::VV_File(document.c_str()).get(first));
  const fs::path copy = folder / "again.sil";
  {
    VD_suite::Older_parameter_file_form second_host{{"Brunnick"}};
    Brunnick::TBrunnick_form second_editor;
    Smart_soil_parameters second_record;
    second_editor.programs_folder = editor.programs_folder;
    second_editor.bind_to(second_record, second_host, {});
    ASSERT_TRUE(second_host.bind_older(second_editor, second_record, nullptr, second_record.get_type_label(),
                                       document.string(), second_editor.get_page_control(), true, nullptr, nullptr));
    ASSERT_TRUE(second_host.save());
  }
  Smart_soil_parameters second;
  ASSERT_TRUE(ORVEX::VV_File(document.c_str()).get(second));
  EXPECT_EQ(first.user_value, second.user_value);
  // Goes through all 20 layers and not just those in use, so values kept below the last layer have
  // to survive as well.
  for (const Layer_array Smart_soil_parameters::*values :
       {&Smart_soil_parameters::sand, &Smart_soil_parameters::clay, &Smart_soil_parameters::silt,
        &Smart_soil_parameters::field_capacity, &Smart_soil_parameters::perm_wilt_point,
        &Smart_soil_parameters::bulk_density, &Smart_soil_parameters::sat_hydraul_cond,
        &Smart_soil_parameters::water_pot_at_FC, &Smart_soil_parameters::thickness})
    for (int layer = 1; layer <= 20; ++layer)
      EXPECT_NEAR((first.*values)[layer], (second.*values)[layer], 1e-6) << layer;
  EXPECT_EQ(first.number_layers, second.number_layers);
}

TEST_F(TBrunnick_form, DamagedSoilFilesOpenWithoutACrash) {
  // Two thirds of the file and three bytes more, so that the text ends in the middle of a line.
  const std::string cut = original.substr(0, original.size() * 2 / 3 + 3);  // inside a line
  struct Case {
    const char *what;
    std::string text;
    int layers;  // of the record
    int shown;   // by the layers edit
  } cases[] = {
      {"cut", cut, 3, 3},
      // The record keeps the file's count; the editor shows one row to fill.
      {"no layers", "[soil]\r\n[profile]\r\nnumber_layers=0\r\n", 0, 1},
      {"too many layers", "[soil]\r\n[profile]\r\nnumber_layers=99\r\n", 20, 20},
      {"bad numbers", "[soil]\r\n[profile]\r\nnumber_layers=2\r\n[sand]\r\n1=abc\r\n2=1e999\r\n[clay]\r\n1=-\r\n", 2,
       2},
      {"unknown marks", "[soil]\r\n[profile]\r\nnumber_layers=2\r\n[user_value]\r\n1=-1\r\n2=32767\r\n", 2, 2},
  };
  // Each case overwrites the same document and opens it with a new host, form and record, so
  // nothing of the case before is carried over. The count is limited to the 20 layers the record
  // can hold: 99 is read as 20.
  for (const Case &c : cases) {
    std::ofstream(document, std::ios::binary | std::ios::trunc) << c.text;
    VD_suite::Older_parameter_file_form damaged_host{{"Brunnick"}};
    Brunnick::TBrunnick_form damaged_editor;
    Smart_soil_parameters damaged;
    damaged_editor.programs_folder = editor.programs_folder;
    damaged_editor.bind_to(damaged, damaged_host, {});
    ASSERT_TRUE(damaged_host.bind_older(damaged_editor, damaged, nullptr, damaged.get_type_label(), document.string(),
                                        damaged_editor.get_page_control(), true, nullptr, nullptr))
        << c.what;
    EXPECT_EQ(damaged.number_layers, c.layers) << c.what;
    EXPECT_EQ(damaged_editor.edit_soil_layers.text(), std::to_string(c.shown)) << c.what;
    EXPECT_EQ(slurp(document), c.text) << c.what;  // nothing written unasked
  }
}

// A soil of no layers shows its first row white for the user to fill;
// leaving the layers edit as it shows changes nothing, and only an entry in
// the row makes it the profile's layer.
TEST_F(TBrunnick_form, AProfileOfNoLayersShowsOneRowThatOnlyAnEntryMakesALayer) {
  std::ofstream(document, std::ios::binary | std::ios::trunc) << "[soil]\n[profile]\nnumber_layers=0\n";
  bind();
  EXPECT_EQ(editor.edit_soil_layers.text(), "1");
  EXPECT_EQ(editor.texture_grid.cell_color(1, 1), forms::clWhite);
  EXPECT_EQ(editor.texture_grid.cell_color(1, 2), forms::clBtnShadow);
  // The edit shows 1 while the record holds 0. Leaving it must not take the 1 as an entry, or just
  // tabbing through the page would add a layer.
  editor.edit_soil_layers_onexit();
  EXPECT_EQ(record.number_layers, 0);
  editor.texture_grid.edit_cell(1, 1, "0.25");  // thickness of layer 1
  EXPECT_EQ(record.number_layers, 1);
  EXPECT_FLOAT_EQ(record.thickness[1], 0.25f);
  EXPECT_EQ(editor.edit_soil_layers.text(), "1");
}

// The click on the button does not return until the dialog is closed, so what happens in the
// dialog is given to the script beforehand.
TEST_F(TBrunnick_form, TheTextureDialogTakesAClickAndOKCopiesItBack) {
  bind();
  forms::Dialog_script script;
  script.expect_form([](forms::Form &form) {
    auto &dialog = dynamic_cast<Tsoil_texture_form &>(form);
    // The triangle has three pixels to a percent here. 90 across is clay 30, and 120 down is 40
    // percent from the top, so sand is 100 - 40 = 60 and 10 is left for silt.
    dialog.triangle_onmousedown(90, 120);  // clay 30, sand 60
    EXPECT_EQ(dialog.sand_edit.text(), "60.000");
    dialog.BitBtn1.click();
  });
  // The button works on the row of the current cell, here layer 3.
  editor.texture_grid.set_current_cell(2, 3);
  editor.button_select_texture_triangle.click();
  EXPECT_FLOAT_EQ(record.sand[3], 60.0f);
  EXPECT_FLOAT_EQ(record.clay[3], 30.0f);
  EXPECT_FLOAT_EQ(record.silt[3], 10.0f);
  // Masked, because the layer may carry marks for other values too.
  EXPECT_EQ(record.user_value[3] & user_set::texture, user_set::texture);
  EXPECT_EQ(editor.texture_grid.cell(2, 3), "60.000");
  // Cancel keeps the layer.
  script.expect_form([](forms::Form &form) {
    // This click would give clay 10 and sand 90, so a sand of 60 afterwards shows that the
    // dialog's choice was dropped.
    dynamic_cast<Tsoil_texture_form &>(form).triangle_onmousedown(30, 30);
    dynamic_cast<Tsoil_texture_form &>(form).BitBtn2.click();
  });
  editor.button_select_texture_triangle.click();
  EXPECT_FLOAT_EQ(record.sand[3], 60.0f);
}

TEST_F(TBrunnick_form, InsertAndControlDeleteInsertAndDeleteTheCurrentLayer) {
  bind();
  editor.texture_grid.set_current_cell(1, 2);
  int key = 45;  // Insert
  editor.texture_grid_key_down(key, {});
  // The handler sets the key to 0 to say that it has dealt with it, so the grid does not act on it
  // again.
  EXPECT_EQ(key, 0);
  EXPECT_EQ(record.number_layers, 4);
  EXPECT_EQ(editor.edit_soil_layers.text(), "4");
  EXPECT_EQ(editor.texture_grid.cell(1, 3), "0.300");  // the old layer 2 moved down
  EXPECT_EQ(record.user_value[3], 0x0C08);
  // The key is set once for both calls below: without Ctrl the handler leaves it at 46, and the
  // second call needs it still there.
  key = 46;  // Delete alone leaves the layer
  editor.texture_grid_key_down(key, {});
  EXPECT_EQ(record.number_layers, 4);
  editor.texture_grid_key_down(key, {.control = true});
  EXPECT_EQ(record.number_layers, 3);
  // The inserted layer 2 is gone, and the old one is back in its row together with its marks.
  EXPECT_EQ(editor.texture_grid.cell(1, 2), "0.300");
  EXPECT_EQ(record.user_value[2], 0x0C08);
}

TEST_F(TBrunnick_form, RendersTheFormsToScreenshots) {
  bind();
  const fs::path shots = fs::path(SCREENSHOT_DIR) / "Brunnick";
  fs::create_directories(shots);
  const char *pages[] = {"profile_page.png", "surface_page.png", "runoff_page.png", "erosion_page.png",
                         "other_page.png"};
  for (int page = 0; page < 5; ++page) {
    // Choosing a page of the form shows in the picture only while the host is on its own first
    // page, so that is set again each time.
    host.page_control_parameters_etc.set_active_page_index(0);
    editor.soil_pagecontrol.choose_page(page);
    ASSERT_TRUE(host.render_png((shots / pages[page]).string())) << pages[page];
  }
  const char *host_pages[] = {"host_help.png", "host_commands.png"};
  for (int i = 0; i < 2; ++i) {
    host.page_control_parameters_etc.choose_page(i + 2);
    ASSERT_TRUE(host.render_png((shots / host_pages[i]).string())) << host_pages[i];
  }
  // The dialog works on these variables by reference, so they are declared before it and outlive
  // it.
  Layer_array::value_type fc = 0.3f, wp = 0.12f, aep = 0, b = 0, bd = 0, k = 0, silt = 0, clay = 30, sand = 20;
  Tsoil_texture_form dialog;
  dialog.bind_to(fc, wp, "/doc/manual", aep, b, bd, k, silt, clay, sand);
  ASSERT_TRUE(dialog.render_png((shots / "soil_texture_form.png").string()));
  const Marker_place marker = dialog.pointer();
  // The marker's place is its top left corner, so half its size is added to get the centre. Clay
  // 30 lies 90 pixels across, and sand 20 lies 80 percent down, at 240.
  EXPECT_EQ(marker.left + marker_half, 90);
  EXPECT_EQ(marker.top + marker_half, 240);
}

}  // namespace
}  // namespace Brunnick
