// The rows of the importers that write parameter documents through the
// document door: Brambolet's soil files from an ICASA/DSSAT soil file,
// Nordavell's location file beside a station's database and Oskavell's
// translation of a data set into a project. Each runs as its engine runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/os/testdata/run_program.h"
#include "programs/Nordavell/engine/nordavell_convertor.h"
#include "programs/untouched_save/document_writers.h"
#include "programs/untouched_save/imported_documents_test_support.h"
#include "programs/untouched_save/untouched_save.h"
#include "programs/untouched_save/writer_checks_test_support.h"

namespace {

using namespace document_writers;
using untouched_save::read;
using untouched_save::translate_data_set;

// ---- Brambolet: the ICASA soil import ------------------------------------------------

const fs::path soil_source = untouched_save::bundled_soil_profiles();

// The import into the folder: each of the three profiles written.
void import_soils(const fs::path &folder) {
  // Collects the import's messages, which gtest prints only when the count differs from 3.
  std::string said;
  // An EXPECT, so a wrong count is recorded and the caller's remaining checks still run. Cells
  // also call this for a rerun over existing files, so `written` has to be 3 then too.
  EXPECT_EQ(untouched_save::import_soil_profiles(soil_source, folder, said).written, 3u) << said;
}

// ---- Nordavell: the location file beside a database ---------------------------------

// The station catalogue (stations 3012345 and 1018610), made as an outside
// dBase writer makes it; the script's own read-back needs a module this
// test does not, so only the table it writes counts.
fs::path station_catalogue(const fs::path &folder) {
  // The table gets a subfolder of its own, apart from the databases and location files that the
  // cells put elsewhere in the folder.
  const fs::path table = folder / "catalogue" / "StationCatOct20_99.dbf";
  fs::create_directories(table.parent_path());
  // The exit status is dropped on purpose: the read-back may fail after the table is written. The
  // file check below decides instead.
  test_support::run_program({"/usr/bin/python3",
                             SUITE_SOURCE_DIR "/programs/Nordavell/engine/testdata/make_station_catalogue.py",
                             table.string()});
  // A missing table is recorded here but does not stop the cell, so later failures about the
  // location file can follow from this one.
  EXPECT_TRUE(fs::is_regular_file(table)) << "this test needs /usr/bin/python3 to make " << table;
  return table;
}

// Station 3012345's location file written beside the database; false with
// the failure's message.
bool write_location(const fs::path &catalogue, const fs::path &database, std::string &failure) {
  // Both streams are declared before the convertor that is given them, so they are destroyed after
  // it. What goes to `out` is not looked at.
  std::ostringstream out, errors;
  Nordavell::Nordavell_format_convertor convertor(database.string(), database.string(), catalogue.string(), out,
                                                  errors);
  const bool written = convertor.export_location_parameters("3012345", database.string(), failure);
  // Appended after the export, when its error stream is complete. The caller gets the convertor's
  // own message first and the printed errors behind it in one string.
  failure += errors.str();
  return written;
}
// For cells where the export has to succeed. A cell that expects a refusal calls write_location
// itself.
fs::path written_location(const fs::path &catalogue, const fs::path &database) {
  std::string failure;
  EXPECT_TRUE(write_location(catalogue, database, failure)) << failure;
  // replace_extension changes the path it is called on, hence the copy. A database x/3012345.zeb
  // gives x/3012345.loc; one already named 3012345.loc gives its own name, which the
  // input-as-output cell below relies on.
  return fs::path(database).replace_extension("loc");
}

// ---- Oskavell: the translation of a data set -----------------------------------------

// The first parameter document the translation writes (its name as the
// translation makes it), in the folder translated once.
fs::path translated_document(const fs::path &folder) {
  // The extension is compared exactly, with its dot and its case.
  for (const fs::path &file : files_below(folder))
    if (file.extension() == ".VD_soil") return file;
  ADD_FAILURE() << "no soil file translated into " << folder;
  // Names a file that is not there, so the caller still has a path to go on with. Removing it does
  // not throw, as fs::remove just returns false for a missing file.
  return folder / "none.VD_soil";
}

// The cells of a row are told apart by position alone: own lines, another folder, unchanged rerun,
// planted names, changed since read, typed values, held file, target taken, installation. Two
// cells swapped would still compile and report under the wrong check.
const Registration registered{{
    Writer_row{
        "Brambolet",
        "ICASA soil import",
        not_applicable("a generated soil file is the import's own output made anew from the source profile; no "
                       "document of the user is read back and changed"),
        not_applicable("a soil file names no other file: there is no relative name to keep"),
        checked([](const fs::path &folder) {
          // The first import has to come before files_below, or the list of files to compare would
          // be empty and the check would prove nothing.
          import_soils(folder / "soils");
          expect_kept_through(files_below(folder / "soils"), [&] { import_soils(folder / "soils"); });
        }),
        checked([](const fs::path &folder) {
          // Shared by the two lambdas: the first stores the place it is given, the second imports
          // there. The first must therefore run before the second.
          fs::path soils;
          expect_nothing_planted_followed(
              folder,
              [&](const fs::path &place) {
                soils = place;
                // Has to be a name the import itself writes, or nothing would be written at the
                // place under test.
                return place / "IBWA000001.SIL";
              },
              [&](const fs::path &) {
                import_soils(soils);
                // Shows that the soil file was really written; an import that wrote nothing there
                // would otherwise leave nothing to find fault with.
                EXPECT_FALSE(read(soils / "IBWA000001.SIL").empty());
              });
        }),
        not_applicable("the import writes each soil file anew from the source's profile: what another program "
                       "changed in it is the import's output replaced by the user's rerun, no edit of a document read"),
        not_applicable("the values are numbers and names of the source's profile, which the soil file's own reader "
                       "reads in the import's tests; the user types none"),
        not_applicable("a console run waits for another program's lock with its waiting line, as the import's own "
                       "tests check through the door"),
        checked([](const fs::path &folder) {
          // The source soil file named as the soil file of one of its profiles.
          const fs::path soils = folder / "soils";
          // The import writes this profile to IBWA000001.SIL in the output folder, so with the
          // source under that name in `soils`, input and output are one file.
          const fs::path source = soils / "IBWA000001.SIL";
          fs::create_directories(soils);
          fs::copy_file(soil_source, source);
          std::string errors;
          // Called directly because import_soils would demand three written files, while here one
          // of them has to be refused.
          untouched_save::import_soil_profiles(source, soils, errors);
          // Compared with the bundled original, which this run neither reads nor writes, so a
          // changed byte in the copy shows.
          EXPECT_EQ(read(source), read(soil_source)) << "the source was replaced by its own soil file";
          EXPECT_NE(errors.find(source.string()), std::string::npos) << "the refusal names no file: " << errors;
        }),
        not_applicable("a soil file holds the profile's values and no path of the installation or placeholder"),
    },
    Writer_row{
        "Nordavell",
        "location file",
        not_applicable("the location file's own lines kept on a rerun are checked by the convertor's own tests; "
                       "the tool sets only the catalogue's values"),
        not_applicable("the location file is written beside its database, not into a folder the user chooses"),
        checked([](const fs::path &folder) {
          const fs::path catalogue = station_catalogue(folder);
          // The text DATABASE stands in for a station database; the location export has to succeed
          // on it all the same.
          const fs::path database = put(folder / "3012345.zeb", "DATABASE");
          const fs::path location = written_location(catalogue, database);
          // Exports again over the existing location file. The returned path is not needed, but
          // the success check inside written_location still applies.
          expect_kept_through({location}, [&] { written_location(catalogue, database); });
        }),
        checked([](const fs::path &folder) {
          // Made once, outside the places handed to the lambdas, and read by each export below.
          const fs::path catalogue = station_catalogue(folder);
          fs::path database;
          expect_nothing_planted_followed(
              folder,
              [&](const fs::path &place) {
                database = put(place / "3012345.zeb", "DATABASE");
                // Must be the name written_location derives from the database put here:
                // 3012345.zeb becomes 3012345.loc in the same folder.
                return place / "3012345.loc";
              },
              [&](const fs::path &) { written_location(catalogue, database); });
        }),
        not_applicable("a console run rewrites only the catalogue's values into the location file it reads at "
                       "once before; no window holds it while another program may change it"),
        not_applicable("the values are the catalogue's station names and numbers, not typed by the user"),
        not_applicable("a console run waits for another program's lock with its waiting line through the door"),
        checked([](const fs::path &folder) {
          // The database exported named as its own location file.
          const fs::path catalogue = station_catalogue(folder);
          // With the extension already "loc", the derived location file is the database itself.
          const fs::path database = put(folder / "3012345.loc", "DATABASE");
          std::string failure;
          EXPECT_FALSE(write_location(catalogue, database, failure)) << "the database was replaced";
          // The refusal alone is not enough: the bytes must show that the file was not emptied or
          // rewritten before the export failed.
          EXPECT_EQ(read(database), "DATABASE");
          EXPECT_NE(failure.find(database.string()), std::string::npos) << failure;
        }),
        not_applicable("the location file names the database exported, which the user chose; no placeholder"),
    },
    Writer_row{
        "Oskavell",
        "translation",
        not_applicable("a translated document is the translation's own output made anew from the data set; no "
                       "document of the user is read back and changed"),
        not_applicable("the translation writes into the project folder the user names; its documents are made "
                       "there and not moved"),
        checked([](const fs::path &folder) {
          translate_data_set(folder / "project");
          // The list is made before the rerun starts, so it holds the first translation's
          // documents; one that only the rerun added would not be in it.
          expect_kept_through(files_below(folder / "project"), [&] { translate_data_set(folder / "project"); });
        }),
        checked([](const fs::path &folder) {
          fs::path project;
          expect_nothing_planted_followed(
              folder,
              [&](const fs::path &place) {
                project = place / "project";
                // The document's name is the translation's own choice, so one translation is run
                // first just to learn it.
                translate_data_set(project);
                const fs::path document = translated_document(project);
                // Frees the name again, so that the next translation has to create this document
                // while the project's others already exist.
                fs::remove(document);
                return document;
              },
              [&](const fs::path &) { translate_data_set(project); });
        }),
        not_applicable("the translation writes its documents anew from the data set; none is an edit of a "
                       "document read"),
        not_applicable("the values come from the data set, which the translation's own tests read back"),
        not_applicable("a console run waits for another program's lock with its waiting line through the door"),
        not_applicable("the data set is read from memory: no input file can be named like an output"),
        not_applicable("the translated documents hold the data set's values and names within the project, no "
                       "path of the installation"),
    },
}};

}  // namespace
