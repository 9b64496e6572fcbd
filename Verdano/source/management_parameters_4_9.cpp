#include "Verdano/source/management_parameters_4_9.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "orvex/parameters/document_save.h"
#include "orvex/parameters/item_walk.h"
#include "orvex/parameters/vv_entry.h"
#include "orvex/parameters/vv_file.h"
#include "orvex/parameters/vv_section.h"

namespace version4_9 {

namespace {

constexpr uint32_t version_4_9_2 = management_version.code();
const Verdano::Section_entry_change management_changes[] = {
    {version_4_9_2, "auto_NO3_1", "mode", "automatic_nitrogen", "automatic_NO3_mode"},
    {version_4_9_2, "auto_NO3_1", "target_yield_N_uptake", "automatic_nitrogen", "target_yield_N_uptake"},
    {version_4_9_2, "auto_NO3_1", "critical_soil_NO3_for_no_response", "automatic_nitrogen",
     "critical_soil_NO3_for_no_response"},
    {version_4_9_2, "auto_NO3_1", "sampling_depth", "automatic_nitrogen", "sampling_depth"}};

// The product in double precision, stored back as a float.
void scale(float &amount, float factor) { amount = static_cast<float>(double{amount} * double{factor}); }

// Calls f with each event's operation of the kind, and the event when f
// takes it too; how many events.
template <class Operation, typename F>
uint32_t scale_list(Common_event_list &events, F &&f) {
  uint32_t scaled = 0;
  ORVEX::for_each_item(events, [&](ORVEX::Item *item) {
    auto *event = dynamic_cast<Common_event *>(item);
    if (auto *operation = event ? dynamic_cast<Operation *>(event->get_operation()) : nullptr) {
      if constexpr (std::is_invocable_v<F, Operation &, ORVEX::Item *>)
        f(*operation, item);
      else
        f(*operation);
      ++scaled;
    }
  });
  return scaled;
}

}  // namespace

namespace {
// The 4.14 table without biomatter applications.
const std::vector<Enum_abstract::Label_description> &kinds() {
  static const std::vector<Enum_abstract::Label_description> table =
      Verdano::labels_differing(Verdano_Op_labeled::V4_14_table(), {{}, {}, {"BIOMATTER_APPLICATION"}});
  return table;
}
}  // namespace

const Enum_abstract::Label_description *const operation_kinds = kinds().data();

int32_t kind_of_newest(int32_t newest_kind) {
  return Verdano_Op_labeled::code_in(operation_kinds, Verdano_Op_labeled::label_V4_14(newest_kind));
}

void adopt(Common_event &event) {
  auto *operation = dynamic_cast<Verdano::Operation *>(event.get_operation());
  if (operation && operation->version4_9) return;
  // The kind in the newest numbering, before the 4.14 build renumbers it.
  const int32_t newest_kind = operation ? operation->operation_type.get() : 0;
  version4_14::adopt(event);
  if (!operation) return;
  operation->version4_9 = true;
  const int32_t kind = kind_of_newest(newest_kind);
  operation->operation_type.use_labels(operation_kinds);
  operation->operation_type.set(kind < 0 ? Verdano_Op_labeled::UNKNOWN : kind);
}

Management_parameters::Management_parameters() {
  program_version = management_version;
  header = Header::GUI_and_options;
  event_adoption = adopt;
  adopt(*soil_N_sampling);
  use_older_text_forms(true);
  // Sections and keys of other builds are kept and written back.
  set_preserve_unexpected_entries(true);
}

void Management_parameters::expect_event_lists(bool reading) {
  expect_events<Tillage_event>("tillage", tillage_events);
  expect_events<Residue_event>("residue", residue_events);
  expect_events<Harvest_or_clipping_event>("harvest", harvest_events);
  expect_events<Irrigation_event>("irrigation", irrigation_events);
  expect_events<Inorganic_nitrogen_event>("fertilization", fertilization_events);
  expect_events<Organic_nitrogen_event>("organic_fertilization", organic_fertilization_events);
  expect_events<Chemical_event>("chemical", chemical_events);
  expect_events<Automatic_clip_biomass_mode_event>("auto_clip_biomass", automatic_clip_biomass_events);
  expect_events<Automatic_irrigation_mode_event>("automatic_irrigation", automatic_irrigation_events);
  if (reading) expect_events<version4_14::V3_clipping_event>("clipping", V3_clipping_events);
}

bool Management_parameters::get_end() {
  // Only the entry moves: this build converts no version-3 events and adds
  // no default harvests (a file without a version is no version-3 file here).
  ORVEX::apply_section_entry_changes(*this, file_version, get_section_entry_changes());
  for (Common_event_list *events : {&irrigation_events, &automatic_irrigation_events, &fertilization_events,
                                    &organic_fertilization_events, &tillage_events, &residue_events, &chemical_events,
                                    &harvest_events, &automatic_N_application_events, &automatic_clip_biomass_events})
    ORVEX::for_each_item(*events, [](ORVEX::Item *item) {
      if (auto *event = dynamic_cast<Common_event *>(item)) adopt(*event);
    });
  return true;
}

std::span<const Verdano::Section_entry_change> Management_parameters::get_section_entry_changes() const {
  if (file_version.code() == management_version.code()) return {};
  return management_changes;
}

uint32_t Management_parameters::scale_irrigation(float factor) {
  // An amount below the least irrigation reads as "refill plant available
  // water": an event scaled below it, or any event under a factor below it,
  // is no irrigation and goes. An event of amount 0 (a refill, or an amount
  // its mode does not use) scaled by another factor stays as it is.
  const bool no_irrigation = std::fabs(factor) < Verdano::least_irrigation_mm;
  uint32_t scaled = 0;
  for (Common_event_list *events : {&irrigation_events, &automatic_irrigation_events}) {
    std::vector<ORVEX::Item *> dropped;
    scaled += scale_list<Verdano::Irrigation_operation_class>(
        *events, [&](Verdano::Irrigation_operation_class &irrigation, ORVEX::Item *item) {
          const bool was_amount = std::fabs(irrigation.amount_mm) >= Verdano::least_irrigation_mm;
          scale(irrigation.amount_mm, factor);
          if (no_irrigation || (was_amount && std::fabs(irrigation.amount_mm) < Verdano::least_irrigation_mm))
            dropped.push_back(item);
        });
    for (ORVEX::Item *item : dropped) events->remove(item);
  }
  return scaled;
}

uint32_t Management_parameters::scale_fertilization(float factor) {
  return scale_list<Verdano::Inorganic_nitrogen_operation_class>(fertilization_events,
                                                                 [factor](auto &inorganic) {
                                                                   scale(inorganic.NO3_N, factor);
                                                                   scale(inorganic.NH4_N, factor);
                                                                 }) +
         scale_list<Verdano::Organic_nitrogen_operation>(organic_fertilization_events, [factor](auto &organic) {
           scale(organic.org_N, factor);
           scale(organic.NH3_N, factor);
         });
}

Common_event_list *Management_parameters::list(const char *label) {
  const std::string_view name = label ? label : "";
  const std::pair<const char *, Common_event_list *> lists[] = {
      {"irrigation", &irrigation_events},
      {"automatic_irrigation", &automatic_irrigation_events},
      {"fertilization", &fertilization_events},
      {"organic_fertilization", &organic_fertilization_events},
      {"harvest", &harvest_events},
      {"tillage", &tillage_events},
      {"residue", &residue_events},
      {"chemical", &chemical_events},
      {"auto_clip_biomass", &automatic_clip_biomass_events},
      {"auto_NO3_application", &automatic_N_application_events}};
  for (const auto &[list_label, events] : lists)
    if (name == list_label) return events;
  return nullptr;
}

namespace {

// The entries of a section of the file's texts that a section of the record
// read declares: their keys and the texts the file gives them, added to
// found.
void add_declared_texts(const ORVEX::VV_Section *read, const ORVEX::VV_Section *given,
                        std::vector<std::pair<std::string, std::string>> &found) {
  if (!read || !given) return;
  std::string key;
  ORVEX::for_each_item(given->get_entries(), [&](ORVEX::Item *item) {
    const auto *text = dynamic_cast<const ORVEX::VV_unexpected_entry *>(item);
    if (!text) return;
    key.clear();
    text->get_key(key);
    const ORVEX::VV_abstract_entry *entry = read->find_entry(key);
    if (!entry || dynamic_cast<const ORVEX::VV_unexpected_entry *>(entry) ||
        dynamic_cast<const ORVEX::VV_bare_line_entry *>(entry))
      return;
    found.emplace_back(key, text->ref_value());
  });
}

// Each line of a section read that it does not declare, in their order:
// f(bare, key, text), a line without "=" bare with an empty key.
template <typename F>
void for_each_undeclared_line(const ORVEX::VV_Section &read, F &&f) {
  ORVEX::for_each_item(read.get_entries(), [&](ORVEX::Item *item) {
    const auto *bare = dynamic_cast<const ORVEX::VV_bare_line_entry *>(item);
    const auto *unexpected = dynamic_cast<const ORVEX::VV_unexpected_entry *>(item);
    if (!bare && !unexpected) return;
    std::string key;
    std::string text;
    if (unexpected) unexpected->get_key(key);
    static_cast<const ORVEX::VV_abstract_entry *>(item)->append_to_string(text);
    f(bare != nullptr, std::move(key), std::move(text));
  });
}

// The lines of a section read that it does not declare, added to an event's
// own in their order; a key it already holds (from an earlier file read into
// the record) takes the later text.
void add_undeclared_lines(const ORVEX::VV_Section &read, std::vector<Common_event::Undeclared_line> &lines) {
  for_each_undeclared_line(read, [&](bool bare, std::string key, std::string text) {
    if (!bare)
      for (Common_event::Undeclared_line &held : lines)
        if (!held.bare && held.key == key) {
          held.text = std::move(text);
          return;
        }
    lines.push_back({std::move(key), std::move(text), bare});
  });
}

// Each event of the record's enumerated sections (none where an item is no
// event) with the name of its section and that section's older name
// "label_N".
void for_each_event_section(
    Management_parameters &management,
    const std::function<void(Common_event *, const std::string &section_name, const std::string &older_name)> &visit) {
  ORVEX::for_each_item(management.get_enumerated_sections(), [&](ORVEX::Item *item) {
    const auto &family = *static_cast<const ORVEX::VV_enumerated_section *>(item);
    Common_event_list *events = management.list(family.get_label().c_str());
    if (!events) return;
    uint32_t index = family.is_one_based() ? 1 : 0;
    ORVEX::for_each_item(*events, [&](ORVEX::Item *event_item) {
      const std::string older_name = family.get_label() + "_" + std::to_string(index);
      const std::string section_name = family.element_section_name(index++);
      visit(dynamic_cast<Common_event *>(event_item), section_name, older_name);
    });
  });
}

// After a reading, while its declarations stand: each event takes the lines
// of its section that it does not declare, so that they go wherever it goes;
// the names of those sections.
std::set<std::string> give_events_their_undeclared_lines(Management_parameters &management) {
  std::set<std::string> given;
  for_each_event_section(management, [&](Common_event *event, const std::string &section_name, const std::string &) {
    const ORVEX::VV_Section *read = management.find_section(section_name);
    if (!event || !read) return;
    add_undeclared_lines(*read, event->undeclared_as_read);
    given.insert(section_name);
  });
  return given;
}

// The lines of the record's sections that it does not declare, but those of
// the sections named in skipped, go to its kept lines; its declarations are
// deleted.
void keep_unknown_lines_but(Management_parameters &management, const std::set<std::string> &skipped) {
  ORVEX::for_each_item(management.get_sections(), [&](ORVEX::Item *item) {
    const auto *section = static_cast<const ORVEX::VV_Section *>(item);
    if (skipped.contains(section->get_name())) return;
    for_each_undeclared_line(*section, [&](bool bare, std::string key, std::string text) {
      management.kept_lines.push_back({section->get_name(), bare, std::move(key), std::move(text)});
    });
  });
  // The declarations of a reading refer to its aids, which are gone now.
  management.delete_structure();
}

// After a reading, while its declarations stand: each event takes the texts
// of its section's declared entries, and with of_other_sections the record
// those of its other sections. The file is read once more into a record
// that declares nothing, so that every line stays as the file gives it.
void keep_texts_as_read(Management_parameters &management, const std::string &path, bool of_other_sections) {
  ORVEX::Data_record texts("management");
  texts.set_preserve_unexpected_entries(true);
  ORVEX::VV_File file(path.c_str(), true);
  file.set_line_rules(ORVEX::VV_Data_source::older_syntax_rules());
  std::ostringstream said_before;  // the reading itself told what it met
  file.set_errors(said_before);
  if (!file.get(texts)) return;
  std::set<std::string> event_sections;
  for_each_event_section(management,
                         [&](Common_event *event, const std::string &section_name, const std::string &older_name) {
                           event_sections.insert(section_name);
                           event_sections.insert(older_name);
                           if (!event) return;
                           // Added after those of an earlier file read into the record: the
                           // last text of a key is the one written.
                           const ORVEX::VV_Section *read = management.find_section(section_name);
                           add_declared_texts(read, texts.find_section(older_name), event->texts_as_read);
                           add_declared_texts(read, texts.find_section(section_name), event->texts_as_read);
                         });
  if (!of_other_sections) return;
  ORVEX::for_each_item(texts.get_sections(), [&](ORVEX::Item *item) {
    const auto *given = static_cast<const ORVEX::VV_Section *>(item);
    const std::string &section_name = given->get_name();
    if (event_sections.contains(section_name)) return;
    std::vector<std::pair<std::string, std::string>> found;
    add_declared_texts(management.find_section(section_name), given, found);
    for (auto &[key, text] : found)
      management.texts_as_read.push_back({section_name, false, std::move(key), std::move(text)});
  });
}

}  // namespace

bool load(Management_parameters &management, const std::string &path, bool keep_unknown) {
  ORVEX::VV_File file(path.c_str(), true);
  file.set_line_rules(ORVEX::VV_Data_source::older_syntax_rules());
  const bool result = file.get(management);
  if (result) keep_texts_as_read(management, path, keep_unknown);
  // Every event keeps the lines of its section, the template's as an
  // operation file's.
  const std::set<std::string> given = result ? give_events_their_undeclared_lines(management) : std::set<std::string>{};
  if (keep_unknown)
    keep_unknown_lines_but(management, given);
  else
    management.delete_structure();
  return result;
}

void keep_unknown_lines(Management_parameters &management) { keep_unknown_lines_but(management, {}); }

bool save(Management_parameters &management, const std::string &path, ORVEX::Document_save &door, bool new_output) {
  management.delete_structure();
  management.expect_structure(true);
  for (const Management_parameters::Kept_line &line : management.kept_lines) {
    ORVEX::VV_Section *section = management.set_current_section(line.section);
    if (!section) continue;
    if (line.bare)
      section->append_entry(std::make_unique<ORVEX::VV_bare_line_entry>(line.value));
    else if (!section->find_entry(line.key))
      section->append_entry(std::make_unique<ORVEX::VV_unexpected_entry>(line.key, line.value));
  }
  // The entries outside the events take the texts they were read with (the
  // events give theirs as they declare them for the write).
  for (const Management_parameters::Kept_line &text : management.texts_as_read)
    if (ORVEX::VV_Section *section = management.find_section(text.section))
      if (ORVEX::VV_abstract_entry *entry = section->find_entry(text.key)) entry->keep_text_as_written(text.value);
  ORVEX::VV_File file(path.c_str());
  file.set_line_rules(ORVEX::VV_Data_source::older_syntax_rules());
  file.set_new_output(new_output);
  // A new file made from a document read (a generation's template) takes its
  // line ends; its own lines are the record's kept lines already.
  if (new_output && !management.ref_state_as_read().file.empty())
    file.keep_unexpected_entries_of(management.ref_state_as_read().file);
  // What an earlier file of the name held is not merged into this one.
  const bool preserving = management.preserve_unexpected_entries();
  management.set_preserve_unexpected_entries(false);
  const bool written = door.save(file, management);
  management.set_preserve_unexpected_entries(preserving);
  return written;
}

}  // namespace version4_9
