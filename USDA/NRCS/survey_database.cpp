/*
 * Finds survey rows by key: an index gives the byte position of a row, and the table's stream is
 * moved there to read it. Tables and indexes are made on first use and then kept. An index is
 * built on that of its parent table, from map unit through component and horizon to texture group,
 * so the first request for a texture group sets up all four. The selection of map units is handed
 * to the first index alone and reaches the others through their parents. Reading moves shared
 * streams and may create members, with no locking, so a database serves one thread at a time.
 */
#include "USDA/NRCS/survey_database.h"

#include <filesystem>
#include <iostream>

#include "orvex/OS/seclusion.h"
#include "orvex/parameters/data_record.h"
#include "orvex/parameters/vv_file.h"
#include "platform/os/file_system.h"

namespace USDA_NRCS::STATSGO2_SSURGO {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t folder_length = 128;
constexpr uint16_t long_text = 32767;

// The Internet shortcut that names the survey folder.
class URL_Link : public ORVEX::Data_record {
public:
  URL_Link() : ORVEX::Data_record("InternetShortcut") {}
  // The results of the two expect_string calls are not passed on. An entry that is absent leaves
  // its text empty, which get_end takes as no folder named.
  bool expect_structure(bool for_write) override {
    const bool base = ORVEX::Data_record::expect_structure(for_write);
    set_current_section("InternetShortcut");
    expect_string("URL", URL, long_text);
    expect_string("WorkingDirectory", WorkingDirectory, long_text);
    return base;
  }
  std::string URL;
  std::string WorkingDirectory;
};

}  // namespace

// ---- Survey_table --------------------------------------------------------------

Survey_table::Survey_table(std::string path_) : path(std::move(path_)) {
  // A FIFO or device in place of a table is never read.
  opened = platform::os::open_regular(path, stream);
}

// On failure the record is left untouched, because the line goes into a buffer of the table first
// and is assigned after it was read. A position past the end of the file fails at getline.
bool Survey_table::read_row_at(uint64_t position, Survey_record &record) {
  if (!opened) return false;
  // An earlier read may have left the stream failed, for example at the end of the file. Without
  // clear() the seek and all later reads would fail too.
  stream.clear();
  stream.seekg(static_cast<std::streamoff>(position));
  if (!stream || !std::getline(stream, line)) return false;
  record.assign_line(line);
  return true;
}

// ---- Arguments -----------------------------------------------------------------

Database::Arguments::Arguments(std::string tabular, std::string index, std::string MUKEY)
    : tabular_folder(tabular),
      index_folder(std::move(index)),
      MUKEY_text(std::move(MUKEY)),
      given_tabular_folder(std::move(tabular)) {}

// The chain stops at the first option that is not accepted, and the later ones are then not
// declared. An undeclared "--MUKEY" counts as success.
bool Database::Arguments::expect_structure(ORVEX::Data_record &record, bool for_write) {
  const bool declared = record.expect_string("--tabular", tabular_folder, folder_length) &&
                        record.expect_string("--index", index_folder, folder_length) &&
                        (!declares_MUKEY || record.expect_string("--MUKEY", MUKEY_text, long_text));
  // The aliases fill the same two strings as the main options. They are left out when writing, so
  // that a folder is written under one name, and their results do not affect the return value.
  if (!for_write) {
    record.expect_string("--STATSGO2-tabular", tabular_folder, folder_length);
    record.expect_string("--STATSGO2-index", index_folder, folder_length);
  }
  return declared;
}

// Must run after the options are read and before the first table or index is requested, since the
// paths are made from tabular_folder at that moment. Whether the user named a folder is told by
// comparing texts, so naming the very folder given at construction counts as not naming one.
bool Database::Arguments::get_end(const std::string &program_folder) {
  std::error_code ec;
  // A folder the user named is kept, so that a mistyped one is reported as such.
  if (fs::is_directory(tabular_folder, ec) || tabular_folder != given_tabular_folder) return true;
  // Stays empty when there is no shortcut, and the default folder is then taken. That folder is
  // not checked for existence here.
  URL_Link link;
  const std::string shortcut = (fs::path(program_folder) / "STATSGO2-tabular.url").string();
  if (fs::exists(shortcut, ec)) {
    ORVEX::VV_File file(shortcut.c_str());
    file.get(link);
  }
  tabular_folder = link.WorkingDirectory.empty() ? std::string(default_tabular_folder) : link.WorkingDirectory;
  return true;
}

// ---- Database ------------------------------------------------------------------

Database::Database(const Arguments &options_, const ORVEX::Seclusion &inclusion_, std::ostream &log_,
                   std::ostream &errors_)
    : options(options_), inclusion(inclusion_), log(log_), errors(errors_) {}

std::string Database::table_path(const char *file_name) const {
  return (fs::path(options.tabular_folder) / file_name).string();
}

// A table that could not be opened is kept as well: it is not tried again, and its reads return
// false.
Survey_table &Database::provide_mapunit_table() {
  if (!mapunits) mapunits = std::make_unique<Survey_table>(table_path("mapunit.txt"));
  return *mapunits;
}
Survey_table &Database::provide_component_table() {
  if (!components) components = std::make_unique<Survey_table>(table_path("comp.txt"));
  return *components;
}
Survey_table &Database::provide_horizon_table() {
  if (!horizons) horizons = std::make_unique<Survey_table>(table_path("chorizon.txt"));
  return *horizons;
}
Survey_table &Database::provide_texture_group_table() {
  if (!texture_groups) texture_groups = std::make_unique<Survey_table>(table_path("chtexgrp.txt"));
  return *texture_groups;
}

// The key and parent names must be columns of the layout: column_index gives -1 for an unknown
// name, which the cast would turn into 4294967295. An empty index folder is passed on as no folder
// at all.
std::unique_ptr<Table_indexer> Database::make_index(Survey_table &table, const Survey_record &layout, const char *key,
                                                    const char *parent, const Table_indexer *parent_index,
                                                    const ORVEX::Seclusion *selection) {
  const auto key_column = static_cast<uint32_t>(layout.column_index(key));
  const auto parent_column = static_cast<uint32_t>(layout.column_index(parent));
  const std::optional<std::string> folder =
      options.index_folder.empty() ? std::nullopt : std::optional<std::string>(options.index_folder);
  return std::make_unique<Table_indexer>(table.path, layout.section_name, key, key_column, parent_column, folder,
                                         parent_index, selection, log, errors,
                                         static_cast<uint32_t>(layout.columns.size()));
}

// Indexes not built yet are null and skipped, so the answer can turn from false to true as further
// tables are used.
bool Database::damaged_table_indexed() const {
  for (const auto *index : {&mapunit_index, &component_index, &horizon_index, &texture_group_index})
    if (*index && (*index)->damaged) return true;
  return false;
}

// The one index with a selection and no parent. It is where the inclusion patterns enter the
// chain.
const Table_indexer &Database::provide_mapunit_index() {
  if (!mapunit_index)
    mapunit_index = make_index(provide_mapunit_table(), Mapunit_record(), "mukey", "lkey", nullptr, &inclusion);
  return *mapunit_index;
}
const Table_indexer &Database::provide_component_index() {
  if (!component_index) {
    // The parent index is built first. It is held by a unique_ptr of the database, so the address
    // passed on stays valid while the database lives.
    const Table_indexer &parent = provide_mapunit_index();
    component_index = make_index(provide_component_table(), Component_record(), "cokey", "mukey", &parent, nullptr);
  }
  return *component_index;
}
const Table_indexer &Database::provide_horizon_index() {
  if (!horizon_index) {
    const Table_indexer &parent = provide_component_index();
    horizon_index = make_index(provide_horizon_table(), CHorizon_record(), "chkey", "cokey", &parent, nullptr);
  }
  return *horizon_index;
}
const Table_indexer &Database::provide_texture_group_index() {
  if (!texture_group_index) {
    const Table_indexer &parent = provide_horizon_index();
    texture_group_index =
        make_index(provide_texture_group_table(), CHtexturegrp_record(), "chtgkey", "chkey", &parent, nullptr);
  }
  return *texture_group_index;
}

// A key that was not selected is missing from the index, so it gives false just like a key that
// does not exist.
bool Database::get_mapunit(const std::string &mukey, Mapunit_record &record) {
  const Table_indexer::Indice *entry = provide_mapunit_index().find(mukey);
  return entry && provide_mapunit_table().read_row_at(entry->position, record);
}

bool Database::get_component(const std::string &cokey, Component_record &record) {
  const Table_indexer::Indice *entry = provide_component_index().find(cokey);
  return entry && provide_component_table().read_row_at(entry->position, record);
}

// The entry must come from the horizon index, as its position is a byte offset into the horizon
// table.
bool Database::get_horizon(const Table_indexer::Indice &entry, CHorizon_record &record) {
  return provide_horizon_table().read_row_at(entry.position, record);
}

// The first readable row is copied as a fallback, and a representative one replaces it and ends
// the search. With rows "No", "Yes", "Yes" the first is copied, the second overwrites it, and the
// third is not read. With "No", "No" the first stays. Rows that cannot be read are skipped.
bool Database::get_texture_group_of_horizon(const std::string &chkey, CHtexturegrp_record &record) {
  bool found = false;
  for (const Table_indexer::Indice *entry : provide_texture_group_index().find_children(chkey)) {
    // A new record for every row, so that a short row cannot keep values of the row before it.
    CHtexturegrp_record candidate;
    if (!provide_texture_group_table().read_row_at(entry->position, candidate)) continue;
    // The comparison is exact, so "yes" does not count as representative.
    const bool representative = candidate.text("rvindicator") == "Yes";
    if (!found || representative) {
      record.copy_values_from(candidate);
      found = true;
    }
    if (representative) break;
  }
  return found;
}

}  // namespace USDA_NRCS::STATSGO2_SSURGO
