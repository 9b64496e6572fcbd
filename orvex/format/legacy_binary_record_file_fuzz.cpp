// Fuzz target: a file read through the older record files (both builds,
// 2- and 4-byte body lengths, both byte orders) and through the older
// stream's string codings.
#include "orvex/format/legacy_binary_fstream.h"
#include "orvex/format/legacy_binary_record_file.h"

#include "platform/os/testdata/temporary_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// One scratch file serves the whole run: the path is made at the first call, and each input
// overwrites the file.
const std::filesystem::path &scratch_path() {
  static const std::filesystem::path path = test_support::path_removed_at_exit("legacy_binary_record_file_fuzz.bin");
  return path;
}

// Every record a byte string of its stated length.
class Blob_record : public ORVEX::Binary_record {
public:
  std::string body;
  explicit Blob_record(std::uint16_t code) : Binary_record(code) {}
  std::uint32_t compute_record_body_size() override { return static_cast<std::uint32_t>(body.size()); }
  void write_body(ORVEX::Binary_file_interface &file) override { file.write(body.data(), body.size()); }
  bool read_body(ORVEX::Binary_file_interface &file) override {
    // The smaller of the announced length and the bytes up to the limit, so a header that
    // announces 4,000,000,000 bytes with 20 left allocates 20.
    body.assign(std::min<std::uint32_t>(rec_length, file.bytes_to_limit()), '\0');
    file.read(body.data(), body.size());
    return true;
  }
};

template <typename Base>
class Blob_file : public Base {
public:
  // The third argument opens the file read-only, so a walk does not rewrite the input that the
  // next walk reads.
  Blob_file(const char *name, bool big_sizes, bool big_endian) : Base(name, big_sizes, true, big_endian) {}
  std::unique_ptr<ORVEX::Binary_record> instanciate_record(std::uint16_t code) override {
    // Codes 0, 3, 6 and so on give no record, so an input can mix known and unknown codes.
    if (code % 3 == 0) return nullptr;  // codes the file does not know
    return std::make_unique<Blob_record>(code);
  }
};

template <typename File>
void walk(bool big_sizes, bool big_endian) {
  File file(scratch_path().c_str(), big_sizes, big_endian);
  file.initialize();
  std::size_t records = 0;
  // Starts with read_record(0) and steps on with read_record(1). The pointer that relinquish
  // returns is dropped, which destroys the record at once; record must not be used again before
  // the next read sets it. The limit of 2000 bounds the time spent on an input full of tiny
  // records.
  for (ORVEX::Binary_record *record = file.read_record(0); record && records < 2000;
       record = file.read_record(1), ++records)
    file.relinquish(record);
  // Dumped after the loop, when the nodes of relinquished records hold only their headers.
  std::ostringstream dump;
  file.dump(dump, true);
  file.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  {
    // The inner scope closes the stream, so all bytes are in the file before a reader opens it.
    std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }
  for (const bool big_sizes : {false, true})
    for (const bool big_endian : {false, true}) {
      walk<Blob_file<legacy::ORVEX::Binary_record_file_dynamic_indexed>>(big_sizes, big_endian);
      walk<Blob_file<legacy::ORVEX::Binary_record_file_indexed>>(big_sizes, big_endian);
    }
  // The input's size picks the byte order: an odd size reads as big-endian, an even one as
  // little-endian.
  legacy::ORVEX::Binary_fstream stream(scratch_path().string(), size % 2 == 1, ORVEX::binary_mode_read);
  std::string text;
  for (int round = 0; round < 50 && !stream.at_eof(); ++round) {
    const auto format = static_cast<legacy::ORVEX::String_format>(round % 5);
    stream.read_ASCIx(text, format, static_cast<std::uint32_t>(round % 3 == 0 ? 0 : 10));
    stream.read_string(text, 8, round % 2 == 0);
  }
  return 0;
}
