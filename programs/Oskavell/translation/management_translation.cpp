/*
 * Sorts ACE events by their kind and turns each into a model event, translating codes through
 * fixed tables. Events come in one at a time through Translated_events::append, which hands them
 * to translate_event; that fills the lists of the management member, or of the rotation member for
 * a planting. append_event and set_timing give the management events their date and number, and
 * the running count is shared by all their kinds. write saves what has gathered in management, so
 * it has to follow the regimen's last event.
 */
#include "programs/Oskavell/translation/management_translation.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <string_view>

#include "orvex/OS/directory_entry_name.h"
#include "orvex/OS/file_system_engine.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"

namespace Verdano_AgMIP {
namespace {

using Event = AgMIP::Management::Events::Event;

// The ACE application method codes: the inorganic method, the organic
// method and the implement of a fertilizer application (none: empty).
struct Application_method {
  // One row serves two kinds of event: a fertilizer event takes the fertilizer method and the
  // implement, an organic matter event takes only the organic method.
  const char *code;
  int32_t fertilizer;
  int32_t organic_matter;
  const char *implement;
};
using NH4 = NH4_Appl_method_cowl;
using Org = Org_N_appl_method_cowl;
const char *const broadcast = "Fert applic. surface broadcast";
// Rows are found by exact code, so their order has no effect. A code without a row, such as AP010,
// gives a null row, and each caller then leaves the method as the new event was constructed.
const Application_method application_methods[] = {
    {"AP001", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP002", NH4::incorporate, Org::surface_broadcast_incorporation, broadcast},
    {"AP003", NH4::surface_dribble, Org::surface_broadcast_no_incorporation, ""},
    {"AP004", NH4::incorporate, Org::surface_broadcast_incorporation, ""},
    {"AP005", NH4::surface_broadcast, Org::sprinkler, broadcast},
    {"AP006", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP007", NH4::incorporate, Org::knifed, ""},
    {"AP008", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP009", NH4::inject, Org::knifed, "Fert applic. anhyd knife 12 in"},
    {"AP011", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP012", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP013", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP014", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP015", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP016", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP017", NH4::surface_broadcast, Org::surface_broadcast_no_incorporation, broadcast},
    {"AP018", NH4::incorporate, Org::surface_broadcast_no_incorporation, ""},
    {"AP019", NH4::incorporate, Org::knifed, "Fert applic. deep plcmt hvy shnk"},
    {"AP020", NH4::incorporate, Org::knifed, "Fert applic. deep plcmt hvy shnk"}};

// A plain pair for the code tables below; the text goes into the model's event unchanged, so its
// spelling and spacing matter.
struct Code_label {
  const char *code;
  const char *text;
};
// The texts are handed to set_label, so they have to be labels that the ammonium source knows.
// Several codes may share one label, as the three urea rows do.
const Code_label fertilizer_sources[] = {{"FE001", "ammonium_nitrate"},
                                         {"FE002", "ammonium_sulfate"},
                                         {"FE003", "ammonium_nitrosulfate"},
                                         {"FE004", "anhydrous_ammonia"},
                                         {"FE005", "urea"},
                                         {"FE051", "urea"},
                                         {"FE019", "urea"}};
// Codes may share an implement, as TI007 and TI008 do. A code left out, such as TI021, ends as an
// empty field operation, without a message.
const Code_label tillage_implements[] = {{"TI001", "Subsoiler ripper, 24 to 40 in. deep"},
                                         {"TI002", "Subsoiler"},
                                         {"TI003", "Plow, moldboard"},
                                         {"TI004", "Chisel, sweep shovel"},
                                         {"TI005", "Chisel, st. pt."},
                                         {"TI006", "Chisel, twisted shovel"},
                                         {"TI007", "Disk, offset, heavy"},
                                         {"TI008", "Disk, offset, heavy"},
                                         {"TI009", "Disk, tandem heavy primary op."},
                                         {"TI010", "Disk, tandem secondary op."},
                                         {"TI011", "Cultivator, field 6-12 in sweeps"},
                                         {"TI012", "Cultivator, row 1 in ridge"},
                                         {"TI013", "Cultivator, row - 1st pass ridge till"},
                                         {"TI014", "Harrow, spike tooth"},
                                         {"TI015", "Harrow, coiled tine"},
                                         {"TI016", "Lister, 40 in"},
                                         {"TI017", "Bedder, hipper, disk hiller"},
                                         {"TI018", "Cultivator, field w/ spike points"},
                                         {"TI019", "Fert applic. anhyd knife 12 in"},
                                         {"TI020", "Manure injector"},
                                         {"TI022", "Mulch treader"},
                                         {"TI023", "Plank"},
                                         {"TI024", "Roller, corrugated packer"},
                                         {"TI025", "Drill or airseeder, double disk"},
                                         {"TI026", "Drill, deep furrow  12 to 18 in spacing"},
                                         {"TI031", "Drill or air seeder single disk openers 7-10 in spac."},
                                         {"TI032", "Drill or air seeder, hoe opener in hvy residue"},
                                         {"TI033", "Planter, in-row subsoiler"},
                                         {"TI034", "Planter, small veg seed"},
                                         {"TI035", "Planting, hand 5 percent dist."},
                                         {"TI036", "Planting, no-til manually"},
                                         {"TI037", "Rodweeder"},
                                         {"TI038", "Rotary hoe"},
                                         {"TI039", "Cultipacker, roller"},
                                         {"TI041", "Plow, moldboard"},
                                         {"TI042", "Plow, moldboard"}};
// HM999 is listed with an empty text, which leaves the harvest with the same empty field operation
// as a code that is not in the table.
const Code_label harvest_methods[] = {{"HM001", "Harvest, grain, grow cover"},
                                      {"HM002", "Harvest, hand pick"},
                                      {"HM003", "Harvest, hand pick"},
                                      {"HM004", "Harvest, hand pick"},
                                      {"HM005", "Harvest, hand pick"},
                                      {"HM006", "Harvest, cotton"},
                                      {"HM999", ""}};

// The organic matter source of an "omcd" code; -1 when the table lacks it.
int32_t organic_matter_source(std::string_view code) {
  using S = Organic_matter_source_cowl;
  // Accepts just "RE" followed by three digits and compares their number with an inclusive range.
  // "RE004" reads as 4 and matches 4 to 4; "RE4" fails on its length and "RE0x4" on its length
  // too, while "RE0x" plus a digit fails on the letter.
  const auto in = [&](const char *prefix, int first, int last) {
    if (code.size() != 5 || code.substr(0, 2) != "RE") return false;
    const std::string_view family(prefix);
    if (code.substr(0, family.size()) != family) return false;
    int number = 0;
    for (char c : code.substr(2)) {
      if (c < '0' || c > '9') return false;
      number = number * 10 + (c - '0');
    }
    return number >= first && number <= last;
  };
  // The ranges do not overlap, so the order of these tests does not change the answer. A new range
  // has to keep that, or be placed with care: 205, 206 and 208 are straw, but 207 between them is
  // plant residue.
  if (in("RE", 3, 3)) return S::dairy_fresh_manure;
  if (in("RE", 4, 4)) return S::dairy_anaerobic_lagoon_storage_manure;
  if (in("RE", 106, 106)) return S::soybean_residue;
  if (in("RE", 203, 203)) return S::corn_stover;
  if (in("RE", 204, 204)) return S::sorghum_stover;
  if (in("RE", 205, 206) || in("RE", 208, 208)) return S::wheat_straw;
  if (in("RE", 1, 2) || in("RE", 5, 6) || in("RE", 101, 105) || in("RE", 107, 111) || in("RE", 201, 202) ||
      in("RE", 207, 207) || in("RE", 301, 306) || in("RE", 401, 403) || in("RE", 999, 999))
    return S::plant_residue;
  // The caller takes an answer of zero or more as a source, so a negative value can stand for "not
  // found".
  return -1;
}

// The answer points into the constant table above, so it stays valid for the whole run and must
// not be freed. Null means that no row has exactly this code.
const Application_method *application_method(std::string_view code) {
  for (const Application_method &method : application_methods)
    if (code == method.code) return &method;
  return nullptr;
}

// The row count N is deduced from the array, so a table can grow without a separate size to keep
// in step. Null means the code is absent, which differs from a row whose text is empty; the
// fertilizer source relies on that to decide on its message.
template <std::size_t N>
const char *lookup(const Code_label (&table)[N], std::string_view code) {
  for (const Code_label &row : table)
    if (code == row.code) return row.text;
  return nullptr;
}

// The same timing for every event: on the ACE date. A new event's
// identifier comes from its date (an event of a file read has its own).
void set_timing(Common_event &made, const Event &event) {
  // append_event replaces this ID with a numbered one straight afterwards, so the ID from the date
  // lasts only for a sowing event.
  if (made.ID.empty()) made.ID = default_event_ID(event.date.get_date32());
  // The date is kept in two members, the synchronization and the event's own date; both are set
  // from the same ACE date so that they agree.
  made.synchronization.set_actual_date(event.date);
  made.date.set_date32(event.date.get_date32());
  made.enable_for_model.set(Enable_for_model_clad::primary_and_secondary);
  made.checked = true;
  made.enabled = true;
}

// Appends a new event on the ACE date to the list; answers its operation.
// The event's own operation is filled (the full operation of its list, so
// that a file read and written again stays the same). Its ID is its place
// among the file's events: the same data set gives the same file, and no
// two events of it share an ID (the clock's default would do neither).
template <class Made_event>
auto &append_event(Common_event_list &list, const Event &event, uint32_t &events_made) {
  // The event is passed to the list as a raw pointer and nothing here deletes it. The returned
  // operation lies inside that event, so the reference is good only as long as the event exists.
  auto *made = new Made_event();
  set_timing(*made, event);
  // The counter belongs to the whole regimen, not to one list: an irrigation followed by a tillage
  // gives "event 1" and "event 2". Counting per list would repeat IDs within the file.
  made->ID = "event " + std::to_string(++events_made);
  list.append(made);
  return made->operation;
}

}  // namespace

// Positions 0 and 1 both give "fixed.mgt"; the number appears from 2 on, as in "fixed_2.mgt".
std::string management_file_name(uint32_t position) {
  return position <= 1 ? std::string("fixed.mgt") : "fixed_" + std::to_string(position) + ".mgt";
}

// The stream is held by reference and used whenever an event has an unknown fertilizer code, so it
// has to outlive this object.
Management_translation::Management_translation(std::string folder, uint32_t position, std::ostream &messages)
    : folder(std::move(folder)), position(position), messages(messages) {}

Management_translation::~Management_translation() = default;

// Compares the event's kind with each known name in turn. A kind that matches none, such as
// "weeding", falls through all branches, adds nothing and prints nothing. The answer is true in
// every case, so it does not tell whether an event was made.
bool Management_translation::translate_event(const Event &event) {
  const std::string_view kind = event.event;
  if (kind == "planting") {
    // A sowing goes to the rotation and bypasses append_event, so it takes no number from
    // events_made and the IDs in the management file run on without a gap.
    auto *sowing = new Verdano::Sowing_event();
    set_timing(*sowing, event);
    Verdano::Sowing_operation &operation = sowing->sowing_operation();
    operation.mode.set(Sowing_date_mode_labeled::fixed_date);
    const std::string crop = std::string("..\\..\\..\\..\\Crop\\") + event.planting.verdano_cul_id + ".crp";
    operation.crop.set_cstr(crop.c_str());
    operation.management.set_cstr("..\\Management\\fixed.mgt");
    rotation.sowing_events.append(sowing);
  } else if (kind == "irrigation") {
    auto &irrigation = append_event<Irrigation_event>(management.irrigation_events, event, events_made);
    irrigation.application_mode.set(Irrigation_application_mode_cowl::fixed_amount);
    irrigation.consideration_mode.set(Irrigation_consideration_mode_cowl::soil_water_depletion);
    irrigation.amount_mm = event.irrigation.irval;
  } else if (kind == "automatic_irrigation") {
    auto &automatic =
        append_event<Automatic_irrigation_mode_event>(management.automatic_irrigation_events, event, events_made);
    automatic.application_mode.set(Irrigation_application_mode_cowl::fixed_amount);
    automatic.consideration_mode.set(Irrigation_consideration_mode_cowl::soil_water_depletion);
    automatic.depletion_observation_depth_mode.set(Depletion_observation_depth_mode_cowl::constant_fixed_depth);
    const AgMIP::Management::Events::Event::Automatic_irrigation &given = event.automatic_irrigation;
    automatic.net_irrigation_mult = given.ireff;
    automatic.amount_mm = given.iamt;
    // A depth of 30 becomes 0.3; the division is done in float, so the saved text can show
    // 0.30000001.
    automatic.depletion_observe_depth_m = given.irmdp / 100.0f;  // cm to m
    automatic.max_allowable_depletion = given.irthr;
    automatic.refill_point = given.irept;
  } else if (kind == "fertilizer") {
    auto &fertilizer = append_event<Inorganic_nitrogen_event>(management.fertilization_events, event, events_made);
    const char *source_code = event.fertilizer.fecd;
    // An unknown source is reported but does not drop the event: it keeps the source it was
    // constructed with, and its amount is still written below.
    if (const char *source = lookup(fertilizer_sources, source_code))
      fertilizer.ammonium_source.set_label(source);
    else
      messages << "The specified fertilizer is not implemented in Verdano:" << source_code << '\n';
    const char *method_code = event.fertilizer.feacd;
    // The method is looked up apart from the source, so one event can print both messages. Without
    // a row, the method and the field operation stay as constructed.
    if (const Application_method *method = application_method(method_code)) {
      fertilizer.NH4_application_method.set(method->fertilizer);
      fertilizer.NRCS_field_op = method->implement;
    } else {
      messages << "The specified fertilizer application method is not implemented in Verdano:" << method_code << '\n';
    }
    const float amount = event.fertilizer.feamn;
    // This reads the source set above, so the split has to come after the lookup. An amount of 100
    // as ammonium nitrate gives 50 of NO3_N and 50 of NH4_N; for the other sources, and after an
    // unknown code, the whole amount goes to NH4_N.
    if (fertilizer.ammonium_source.is(Ammonium_source_cowl::ammonium_nitrate) ||
        fertilizer.ammonium_source.is(Ammonium_source_cowl::ammonium_nitrosulfate)) {
      fertilizer.NO3_N = fertilizer.NH4_N = amount * 0.5f;
      // Printed once for each event of these two sources, so a regimen with several of them
      // repeats the line.
      messages << "Warning: need to lookup the fractions of ammonium and nitrate N in "
               << (fertilizer.ammonium_source.is(Ammonium_source_cowl::ammonium_nitrate) ? "ammonium nitrate"
                                                                                         : "ammonium nitro sulfate")
               << '\n';
    } else {
      fertilizer.NO3_N = 0;
      fertilizer.NH4_N = amount;
    }
    fertilizer.NH4_volatilization_calculated = true;
  } else if (kind == "tillage") {
    auto &tillage = append_event<Tillage_event>(management.tillage_events, event, events_made);
    const char *implement = lookup(tillage_implements, event.tillage.tiimp);
    // An unknown implement gives an empty field operation and, unlike an unknown fertilizer code,
    // no message; the tillage itself is kept.
    tillage.NRCS_field_op = implement ? implement : "";
    tillage.dust_mulch = false;
  } else if (kind == "organic_matter") {
    auto &organic =
        append_event<Biomatter_application_event>(management.biomatter_application_events, event, events_made);
    const AgMIP::Management::Events::Event::Organic_matter &given = event.organic_matter;
    const int32_t source = organic_matter_source(given.omcd);
    // An unknown code leaves the source as constructed; the -1 must not reach set.
    if (source >= 0) organic.organic_matter_source.set(source);
    // Shares the fertilizer's method table but reads its organic column. The row's implement is
    // not used, since the field operation is the same for all organic matter events.
    if (const Application_method *method = application_method(given.omacd))
      organic.organic_N_application_method.set(method->organic_matter);
    organic.org_N = given.omamt;
    // The water share is turned into its complement: 30 percent water gives 70 percent dry matter.
    organic.dry_matter = 100.0f - given.omh2o;
    organic.name = given.om_name;
    organic.NRCS_field_op = "Manure spreader";
  } else if (kind == "harvest") {
    auto &harvest = append_event<Harvest_or_clipping_event>(management.harvest_events, event, events_made);
    const char *method = lookup(harvest_methods, event.harvest.harm);
    harvest.NRCS_field_op = method ? method : "";
    harvest.harvest_amount_mode.set(Harvest_amount_mode_cowl::crop_param);
    harvest.harvest_fate_mode.set(Harvest_fate_mode_cowl::harvest_once);
    const double by_product = event.harvest.hab_percent;
    Verdano::Biomass_fate_percents &fate = harvest.biomass_fate_percents;
    // Both shares are cut to whole numbers separately: 35.7 gives use 35, and the remaining 64.3
    // gives residue 64. Deriving the residue from the cut use would give 65 instead.
    fate.use = static_cast<int16_t>(std::trunc(by_product));
    fate.residue = static_cast<int16_t>(std::trunc(100.0 - by_product));
    // The other fates are set to zero explicitly, so only use, residue and dead roots carry a
    // share, whatever the event was constructed with.
    fate.graze = fate.dispose = fate.dead = fate.live = fate.root_live = fate.root_loss = 0;
    fate.root_dead = 100;
    harvest.terminate_crop = true;
  }
  return true;
}

// The target path is put together before anything is checked, so that each failure message can
// name the file. The steps stop at the first failure: folder named, folder made, file saved.
bool Management_translation::write(ORVEX::Document_save &door, std::string &failure) {
  std::string target = folder;
  if (!target.empty() && target.back() != '/') target += '/';
  target += management_file_name(position);
  const ORVEX::OS::Directory_entry_name_concrete folder_name(folder.c_str(), ORVEX::OS::entry_type_directory);
  // Without this stop an empty folder would make the target just the file name, and the file would
  // go to the current directory.
  if (folder.empty()) {
    failure = "cannot make the folder of the management file " + target + ": no folder is named";
    return false;
  }
  // Only provide_failed ends the write; any other answer counts as the folder being there.
  if (ORVEX::OS::file_system_engine->provide_directory(folder_name) == ORVEX::OS::provide_failed) {
    failure = platform::os::failure_message("make the folder of the management file", target);
    return false;
  }
  ORVEX::VV_File file(target.c_str());
  file.set_new_output(true);
  if (!door.save(file, management)) {
    failure = platform::os::failure_message("write the management file", target);
    return false;
  }
  // Set only after a successful save, so after a failed first write written_file still answers an
  // empty path.
  file_written = target;
  return true;
}

// The element is owned by this call and destroyed when it returns, so the translation has to copy
// what it needs. Null is the answer because no element is kept to point to. An element that is not
// an event, or a null one, fails the cast and is dropped.
ORVEX::JSON::Object *Translated_events::append(std::unique_ptr<ORVEX::JSON::Object> element) {
  if (const auto *event = dynamic_cast<const AgMIP::Management::Events::Event *>(element.get()))
    translation.translate_event(*event);
  return nullptr;
}

}  // namespace Verdano_AgMIP
