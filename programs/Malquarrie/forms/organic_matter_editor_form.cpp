/*
 * Builds the biomatter editor's window and ties its controls to one record. The constructor lays
 * out the controls, bind_to gives them the addresses of the record's fields, and Update then
 * copies the record to the screen. The record's cycling_pools flag decides whether the single pool
 * row or the three pool rows show. Picking a common source changes the record first and then
 * refreshes the edits from it.
 */
#include "programs/Malquarrie/forms/organic_matter_editor_form.h"

namespace Malquarrie {

using Verdano::fast_cycling_pool;
using Verdano::ligneous_pool;
using Verdano::single_pool;
using Verdano::slow_cycling_pool;

// The base class gets the text first, and the last line puts an empty or placeholder name back as
// it was given. For example, "<new>" is set again unchanged, while "straw" is left as the base
// class made it.
Biomass_decomposition_parameters_filename::Biomass_decomposition_parameters_filename(const std::string &text)
    : Filtered_file_name(text.c_str(), "VD_biomatter", "Verdano Biomatter", "*.VD_biomatter") {
  rules = &legacy::ORVEX::biomatter_editor_path_rules;
  // No name, or a placeholder ("<..."), names no file: no extension is added.
  if (text.empty() || text.starts_with('<')) set(text);
}

Tform_organic_matter_editor::Tform_organic_matter_editor()
    : forms::Form("Organic matter editor", Arrangement::horizontal) {
  set_name("form_organic_matter_editor");
  set_caption("Organic matter editor");
  set_client_size(584, 376);
  set_position(Position::screen_center);

  ScrollBox1.set_name("ScrollBox1");
  GroupBox2.set_name("GroupBox2");
  for (Plexadane::TAutoFloat32EditBar *bar : {&edit_nitrogen, &edit_carbon})
    bar->set_profile(Plexadane::biomatter_editor_bar_profile);
  edit_nitrogen.set_name("edit_nitrogen");
  edit_nitrogen.set_Description_label("Nitrogen");
  edit_nitrogen.set_Units_label("% (drywt)");
  edit_carbon.set_name("edit_carbon");
  edit_carbon.set_Description_label("Carbon");
  edit_carbon.set_Units_label("% (drywt)");
  for (forms::Label *note : {&Label6, &label_manure_CN_ratio, &label_warning_0_unknown, &Label2, &Label3,
                             &label_cycle_biomass_fraction_sum, &Label1, &Label4, &label_cycle_fraction})
    note->set_word_wrap(true);
  Label6.set_name("Label6");
  label_manure_CN_ratio.set_name("label_manure_CN_ratio");
  GroupBox2.add(edit_nitrogen);
  GroupBox2.add(edit_carbon);
  GroupBox2.add(Label6);
  GroupBox2.add(label_manure_CN_ratio);

  GroupBox4.set_name("GroupBox4");
  panel_column_headers.set_name("panel_column_headers");
  checkbox_separate_pools.set_name("checkbox_separate_pools");
  checkbox_separate_pools.set_caption("Separate cycling pools");
  // The click handlers capture this, so the form must stay at one address for as long as its
  // controls can fire.
  checkbox_separate_pools.on_click = [this] { checkbox_separate_poolsClick(); };
  Label4.set_name("Label4");
  label_cycle_fraction.set_name("label_cycle_fraction");
  // The 2, 1, 1 here matches the numbers used for each pool row below, which keeps the headings
  // over their columns. Change both together.
  panel_column_headers.add(checkbox_separate_pools, 2);
  panel_column_headers.add(Label4, 1);
  panel_column_headers.add(label_cycle_fraction, 1);

  // One pool's line: label, days edit and a third control. That one is a plain Control pointer
  // because the single pool has a spacer label there and not an edit.
  struct Row {
    forms::Panel *panel;
    const char *name;
    forms::Label *label;
    Plexadane::TAutoFloat32Edit *days;
    const char *days_name;
    forms::Control *fraction;
    const char *fraction_name;
  };
  // single_spacer fills the third place in the first row, so its days edit lines up with those of
  // the other pools.
  const Row rows[] = {
      {&panel_single, "panel_single", &label_single, &edit_single_decomposition_days, "edit_single_decomposition_days",
       &single_spacer, "single_spacer"},
      {&panel_fast, "panel_fast", &label_fast, &edit_fast_decomposition_days, "edit_fast_decomposition_days",
       &edit_fast_biomass_fraction, "edit_fast_biomass_fraction"},
      {&panel_slow, "panel_slow", &label_slow, &edit_slow_decomposition_days, "edit_slow_decomposition_days",
       &edit_slow_biomass_fraction, "edit_slow_biomass_fraction"},
      {&panel_ligneous, "panel_ligneous", &label_ligneous, &edit_ligneous_decomposition_days,
       "edit_ligneous_decomposition_days", &edit_ligneous_biomass_fraction, "edit_ligneous_biomass_fraction"}};
  for (const Row &row : rows) {
    row.panel->set_name(row.name);
    row.panel->set_bevel(forms::Panel::Bevel::none);
    row.days->set_name(row.days_name);
    row.days->set_alignment(forms::Alignment::right);
    row.fraction->set_name(row.fraction_name);
    row.panel->add(*row.label, 2);
    row.panel->add(*row.days, 1);
    row.panel->add(*row.fraction, 1);
  }
  // Alignment is set apart from the row loop because a Row knows its third control only as a
  // Control, and the spacer needs none.
  for (Plexadane::TAutoFloat32Edit *edit :
       {&edit_fast_biomass_fraction, &edit_slow_biomass_fraction, &edit_ligneous_biomass_fraction})
    edit->set_alignment(forms::Alignment::right);
  // The three pool rows share one parent panel, so a single set_visible call shows or hides them
  // all.
  panel_multiple_pools.set_name("panel_multiple_pools");
  panel_multiple_pools.set_bevel(forms::Panel::Bevel::none);
  panel_multiple_pools.add(panel_fast);
  panel_multiple_pools.add(panel_slow);
  panel_multiple_pools.add(panel_ligneous);
  panel_column_headers.set_bevel(forms::Panel::Bevel::none);
  label_warning_0_unknown.set_name("label_warning_0_unknown");
  Label2.set_name("Label2");
  Label3.set_name("Label3");
  label_cycle_biomass_fraction_sum.set_name("label_cycle_biomass_fraction_sum");
  GroupBox4.add(panel_column_headers);
  GroupBox4.add(panel_single);
  GroupBox4.add(panel_multiple_pools);
  GroupBox4.add(label_warning_0_unknown);
  // The stretch takes up the spare height, leaving the notes added after it at the bottom of the
  // box.
  GroupBox4.add_stretch();
  GroupBox4.add(Label2);
  GroupBox4.add(Label3);
  GroupBox4.add(label_cycle_biomass_fraction_sum);
  ScrollBox1.add(GroupBox2);
  ScrollBox1.add(GroupBox4, 1);

  GroupBox1.set_name("GroupBox1");
  GroupBox1.set_minimum_width(194);
  listbox_source.set_name("listbox_source");
  listbox_source.set_hint(
      "Selecting one of these sources will reset the parameters with default values for the respective type.");
  const auto presets = Verdano::biomass_decomposition_presets();
  // Rows are added in preset order from 0, so a row's number is also its preset's index;
  // listbox_sourceClick passes that number to apply_source. Sorting the list or adding a heading
  // row would break the match.
  for (int row = 0; row < Verdano::common_source_count; ++row) listbox_source.add_item(presets[row].list_text);
  listbox_source.on_click = [this] { listbox_sourceClick(); };
  Label1.set_name("Label1");
  GroupBox1.add(listbox_source, 1);
  GroupBox1.add(Label1);

  add(ScrollBox1, 1);
  add(GroupBox1);
}

// The controls keep pointers into the record, so it must stay in place while the form is in use.
// Nothing is refreshed here; the values appear with the next Update.
void Tform_organic_matter_editor::bind_to(Verdano::Biomass_decomposition_parameters &record,
                                          VD_suite::Tparameter_file_form &) {
  parameters = &record;
  edit_nitrogen.bind_to(&record.valid_nitrogen, nullptr);
  edit_carbon.bind_to(&record.valid_carbon, nullptr);
  // The pool constants index both arrays of the record. The single pool has a days edit but no
  // fraction edit, so its fraction is never bound here.
  edit_single_decomposition_days.bind_to(&record.days_to_50_percent_decomposition[single_pool], 2, nullptr);
  edit_fast_decomposition_days.bind_to(&record.days_to_50_percent_decomposition[fast_cycling_pool], 2, nullptr);
  edit_slow_decomposition_days.bind_to(&record.days_to_50_percent_decomposition[slow_cycling_pool], 2, nullptr);
  edit_ligneous_decomposition_days.bind_to(&record.days_to_50_percent_decomposition[ligneous_pool], 2, nullptr);
  edit_fast_biomass_fraction.bind_to(&record.fraction_of_biomass[fast_cycling_pool], 3, nullptr);
  edit_slow_biomass_fraction.bind_to(&record.fraction_of_biomass[slow_cycling_pool], 3, nullptr);
  edit_ligneous_biomass_fraction.bind_to(&record.fraction_of_biomass[ligneous_pool], 3, nullptr);
  checkbox_separate_pools.bind_to(&record.cycling_pools, nullptr);
}

// Covers the number edits in hidden panels too, so switching the pool choice later shows current
// values. The checkbox is left to Update, because a preset does not change it.
void Tform_organic_matter_editor::refresh_values() {
  edit_nitrogen.Update();
  edit_carbon.Update();
  for (Plexadane::TAutoFloat32Edit *edit :
       {&edit_single_decomposition_days, &edit_fast_decomposition_days, &edit_slow_decomposition_days,
        &edit_ligneous_decomposition_days, &edit_fast_biomass_fraction, &edit_slow_biomass_fraction,
        &edit_ligneous_biomass_fraction})
    edit->Update();
}

// Does nothing before bind_to has supplied a record. The panels come last and follow the record's
// flag, so after a read they match the file and not the earlier display.
void Tform_organic_matter_editor::Update() {
  if (!parameters) return;
  refresh_values();
  checkbox_separate_pools.Update();
  show_pool_panels();
}

// Reads the flag from the record and not from the checkbox, so on a click the bound checkbox must
// already have stored its new state. With cycling_pools true the three pool rows and the fraction
// heading show; with false, or with no record, the single row shows and the heading is blank.
void Tform_organic_matter_editor::show_pool_panels() {
  const bool pools = parameters && parameters->cycling_pools;
  panel_single.set_visible(!pools);
  panel_multiple_pools.set_visible(pools);
  // Only the text is cleared; the label itself stays visible and keeps its place among the
  // headings.
  label_cycle_fraction.set_caption(pools ? "Decomposition cycle fraction of biomass" : "");
}

// The row number goes to apply_source as it is, and a false result ends the click with the edits
// untouched.
void Tform_organic_matter_editor::listbox_sourceClick() {
  if (!parameters) return;
  // Without a selection nothing changes.
  if (!parameters->apply_source(listbox_source.item_index())) return;
  // The edits do not follow the record by themselves, so without this call they would still show
  // the values from before the preset.
  refresh_values();
}

}  // namespace Malquarrie
