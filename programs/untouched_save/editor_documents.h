#pragma once
// The editors of the untouched-save rows, each on a document it opened: what
// the user does that changes no value, its save and its Save as. Shared by
// the files of the rows.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "VD_suite/forms/older_parameter_file_form.h"
#include "VD_suite/forms/parameter_file_form.h"
#include "Verdano/source/biomass_decomposition_parameters.h"
#include "Verdano/source/rotation_parameters.h"
#include "Verdano/source/scenario.h"
#include "Verdano/source/soil_texture_hydraulics.h"
#include "Verdano/source/verdano_kestrane_parameters.h"
#include "orvex/application/vd_suite_directory.h"
#include "platform/forms/dialog_script.h"
#include "platform/os/file_system.h"
#include "platform/os/testdata/configparser_values.h"
#include "programs/Ambrovel/forms/ambrovel_form.h"
#include "programs/Brunnick/forms/brunnick_form.h"
#include "programs/Cadrillon/forms/cadrillon_form.h"
#include "programs/Kestrane/forms/project_form.h"
#include "programs/Malquarrie/forms/organic_matter_editor_form.h"
#include "programs/Pomaretto/forms/management_generation_form.h"
#include "programs/Sorrivane/forms/report_format_form.h"
#include "programs/Tollimer/forms/calibrator_forms.h"
#include "programs/Zindrellow/engine/crop_production_function_simulation.h"
#include "programs/untouched_save/untouched_save.h"

namespace untouched_save {

namespace forms = platform::forms;
using Kind = forms::Dialog_request::Kind;

// An editor on the host form of the parameter editors.
template <class Record, class Editor, class Host>
struct Hosted : Open_document {
  Host host_form;
  Editor editor_form;
  Record record;
  explicit Hosted(const std::vector<std::string> &arguments) : host_form(arguments) {}
  void touch_nothing() override {
    change_no_value(host_form);
    change_no_value(editor_form);
  }
  bool save() override { return host_form.save(); }
  bool has_save_as() const override { return true; }
  bool save_as(const fs::path &name) override {
    forms::Dialog_script script;
    script.expect(Kind::save_file, [&](const forms::Dialog_request &) {
      return forms::Dialog_answer{forms::Modal_result::ok, {name.string()}};
    });
    return host_form.save_as();
  }
  std::string file_name() override { return host_form.get_document_file_name(); }
};

struct Ambrovel_document : Hosted<Verdano::Scenario, Ambrovel::TForm_Verdano_Ambrovel, VD_suite::Tparameter_file_form> {
  Ambrovel_document(const fs::path &file, const fs::path &folder) : Hosted({"Ambrovel"}) {
    platform::os::make_directories((folder / "suite").string());
    suite = std::make_unique<VD::Suite_Directory>(
        ORVEX::OS::Directory_entry_name_concrete(folder / "suite", ORVEX::OS::entry_type_directory));
    const std::vector<VD_suite::File_type_description> types{
        {"Verdano_scenario", "Verdano scenario", "*.Verdano_scenario"}};
    EXPECT_TRUE(host_form.bind_to(editor_form, record, file, &types, &editor_form.page_control(), true, nullptr, "en"));
    editor_form.bind(record, host_form, suite.get(), (folder / "no_model").string());
    // The sibling editors are not started: a click on an edit button
    // stays inside this editor.
    editor_form.start_suite_program = [](const std::string &, const std::string &) { return true; };
    editor_form.start_notepad = [](const std::string &) { return true; };
  }
  std::unique_ptr<VD::Suite_Directory> suite;
};

struct Brunnick_document
    : Hosted<Smart_soil_parameters, Brunnick::TBrunnick_form, VD_suite::Older_parameter_file_form> {
  Brunnick_document(const fs::path &file, const fs::path &folder) : Hosted({"Brunnick"}) {
    editor_form.programs_folder = (folder / "programs").string();
    editor_form.program_folder = (folder / "program").string();
    editor_form.start_program = [](const std::vector<std::string> &) { return true; };
    editor_form.bind_to(record, host_form, (folder / "program/Documentation").string());
    EXPECT_TRUE(host_form.bind_older(editor_form, record, nullptr, record.get_type_label(), file.string(),
                                     editor_form.get_page_control(), true, nullptr, nullptr));
  }
};

struct Malquarrie_document : Hosted<Verdano::Biomass_decomposition_parameters, Malquarrie::Tform_organic_matter_editor,
                                    VD_suite::Older_parameter_file_form> {
  Malquarrie_document(const fs::path &file, const fs::path &) : Hosted({"Malquarrie"}) {
    host_form.set_features(VD_suite::biomatter_editor_host_features);
    host_form.start_program = [](const std::string &, const std::vector<std::string> &) { return true; };
    editor_form.bind_to(record, host_form);
    EXPECT_TRUE(host_form.bind_older(editor_form, record, &record.details_URL,
                                     Verdano::Biomass_decomposition_parameters::get_type_label(), file.string(),
                                     nullptr, true, nullptr, nullptr));
  }
};

struct Cadrillon_document
    : Hosted<Verdano::Rotation_parameters, Cadrillon::TCadrillon_form, VD_suite::Tparameter_file_form> {
  Cadrillon_document(const fs::path &file, const fs::path &) : Hosted({"Cadrillon"}) {
    const std::vector<VD_suite::File_type_description> types{
        {"rot", Verdano::Rotation_parameters::type_label(), Cadrillon::rotation_file_patterns}};
    EXPECT_TRUE(host_form.bind_to(editor_form, record, file.string(), &types, nullptr, true, nullptr, "en"));
    editor_form.bind_to(record, host_form);
  }
};

// The crop calibrator on a calibration file (a crop file with the
// calibration's sections); it has no Save as.
struct Tollimer_document : Open_document {
  Tollimer::Tcrop_calibration_form form;
  Tollimer_document(const fs::path &file, const fs::path &) { form.open_calibration_file(file.string()); }
  void touch_nothing() override { change_no_value(form); }
  bool save() override { return form.store_calibration(); }
  std::string file_name() override { return form.calibration_filename->text(); }
};

struct Sorrivane_document
    : Hosted<Verdano::Report_formats_parameters, Sorrivane::Treport_format_form, VD_suite::Older_parameter_file_form> {
  Sorrivane_document(const fs::path &file, const fs::path &folder) : Hosted({"Sorrivane"}) {
    editor_form.bind_to(record, host_form, (folder / "Documentation").string());
    EXPECT_TRUE(host_form.bind_older(editor_form, record, &record.details_URL,
                                     Verdano::Report_formats_parameters::type_label(), file.string(),
                                     editor_form.get_page_control(), true, nullptr, nullptr));
    host_form.start_program = [](const std::string &, const std::vector<std::string> &) { return true; };
  }
};

// The schedule generator with the document as its template and nothing
// ticked: a save is one generation, whose one file is the template with
// every section, key and value it holds; its description is the
// combination's (the parts' descriptions, each followed by "|"), here the
// template's and "|". That file, a template in turn, gives a file that adds
// no key either. It has no Save as.
struct Pomaretto_document : Open_document {
  Pomaretto::Tmanagement_generation_form form;
  fs::path file;
  int generation = 0;
  Pomaretto_document(const fs::path &file, const fs::path &folder)
      : form((folder / "program/Pomaretto").string()), file(file) {
    form.set_management_directory(file.parent_path().string());
    form.advfilenameedit_template.set_text(file.string());
  }
  void touch_nothing() override { change_no_value(form); }
  // The one file a generation from the template writes, or none.
  std::optional<fs::path> generate(const fs::path &template_file, const std::string &identifier) {
    form.advfilenameedit_template.set_text(template_file.string());
    form.edit_generation_identifier.set_text(identifier);
    form.button_generate.click();
    if (form.generated_count != 1 || form.listbox_generated.count() != 1) return std::nullopt;
    return fs::path(form.generation_directory()) / form.listbox_generated.item(0);
  }
  bool save() override {
    auto before = test_support::read_with_configparser(file.string()).values;
    before["management/description"] += "|";
    const std::string run = "generation" + std::to_string(++generation);
    const std::optional<fs::path> output = generate(file, run);
    if (!output) return false;
    expect_kept_in(before, *output, false, "generated from the template");
    const std::optional<fs::path> again = generate(*output, run + "_again");
    if (!again) return false;
    auto generated = test_support::read_with_configparser(output->string()).values;
    generated["management/description"] += "|";
    expect_kept_in(generated, *again, true, "generated from a generated file");
    form.advfilenameedit_template.set_text(file.string());
    return true;
  }
  std::string file_name() override { return form.advfilenameedit_template.text(); }
};

// The project editor on a project file, its type kept from the file; its
// messages and questions answered with no.
struct Kestrane_document
    : Hosted<Verdano_Kestrane_parameters, Kestrane::TVerdano_project_form, VD_suite::Older_parameter_file_form> {
  Kestrane_document(const fs::path &file, const fs::path &) : Hosted({"Kestrane"}) {
    host_form.set_features(VD_suite::project_editor_host_features);
    editor_form.show_message = [](const std::string &, const std::string &) {};
    editor_form.confirm = [](const std::string &, const std::string &) { return false; };
    editor_form.bind_to(record, 0, false, host_form);
    EXPECT_TRUE(host_form.bind_older(editor_form, record, &record.details_URL, "Verdano project", file.string(),
                                     editor_form.get_page_control(), true, nullptr, "en"));
  }
};

// The crop production function's variant of a base scenario, written as a
// run writes it (the 10 % level); the variant is the document saved. It has
// no Save as; the file saved is the base's copy of the variant. A key the
// base lacks appears in the variant only with a value the run writes, never
// as a placeholder of a name not selected; the variant of that variant adds
// no key at all.
struct Zindrellow_document : Open_document {
  Zindrellow_document(const fs::path &file, const fs::path &folder) : document(file) {
    platform::os::make_directories((folder / "suite").string());
    suite = std::make_unique<VD::Suite_Directory>(
        ORVEX::OS::Directory_entry_name_concrete(folder / "suite", ORVEX::OS::entry_type_directory));
    simulation = std::make_unique<Zindrellow::Crop_production_function_simulation>(file.string(), *suite, log);
  }
  void touch_nothing() override {}
  bool save() override {
    const auto before = test_support::read_with_configparser(document.string()).values;
    const auto variant = simulation->write_variant(10, nullptr, nullptr);
    if (!variant.written) return false;
    const auto written = test_support::read_with_configparser(variant.scenario_file).values;
    for (const auto &[key, value] : written)
      if (!before.contains(key)) {
        EXPECT_NE(value.rfind('<', 0), 0u) << "appeared " << key << "=" << value;
      }
    Zindrellow::Crop_production_function_simulation again(variant.scenario_file, *suite, log);
    const auto second = again.write_variant(10, nullptr, nullptr);
    if (!second.written) return false;
    // What the run sets in every variant is the second variant's own.
    auto expected = written;
    const auto second_written = test_support::read_with_configparser(second.scenario_file).values;
    for (const char *key :
         {"scenario/description", "parameter_filenames/management", "parameter_filenames/fixed_management"})
      if (second_written.contains(key)) expected[key] = second_written.at(key);
    expect_kept_in(expected, second.scenario_file, true, "the variant of the variant");
    std::ofstream(document, std::ios::binary) << read(variant.scenario_file);
    return true;
  }
  std::string file_name() override { return document.string(); }
  Saved how_saved() const override { return Saved::as_new_file; }
  fs::path document;
  std::ostringstream log;
  std::unique_ptr<VD::Suite_Directory> suite;
  std::unique_ptr<Zindrellow::Crop_production_function_simulation> simulation;
};

}  // namespace untouched_save
