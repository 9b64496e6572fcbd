#include "zeb/library/database_headers.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "orvex/format/binary_file_abstract.h"
#include "orvex/format/binary_record.h"
#include "orvex/format/record_frames.h"
#include "platform/os/file_system.h"
#include "platform/os/random_access_file.h"
#include "zeb/library/data_record_index_part.h"
#include "zeb/library/database_file_check.h"
#include "zeb/library/database_file_indexed.h"
#include "zeb/library/geolocation_record.h"

namespace ZEB {

namespace {

// A file read at the positions its records ask for, so that a walk over the
// headers leaves the bodies unread: through the file's mapping when it maps
// (the headers' bytes taken without a system call each), else a few bytes
// ahead at a time (a record's header and a data record's header part in one
// read). Another program may cut the file in place while it is walked: the
// mapping then reads zeros where the file ended, and the walk checks that
// it was not cut before it trusts what it took.
class Header_reader final : public ORVEX::Binary_file_abstract {
public:
  // mapped: the file's first length bytes mapped, or null.
  Header_reader(const std::string &path, const platform::os::Random_access_file &file, std::uint64_t length,
                const char *mapped)
      : Binary_file_abstract(path, false, ORVEX::binary_mode_read), file(file), length(length), mapped(mapped) {
    if (mapped) {
      window = mapped;
      window_size = static_cast<std::size_t>(length);
    }
  }
  std::uint64_t bytes_read() const { return read_count; }
  // Counts bytes a caller took from the mapping itself.
  void note_mapped_bytes_taken(std::uint64_t count) { read_count += count; }

  std::iostream &write_raw(const void *, std::size_t) override { return unused_stream(); }
  std::iostream &read_raw(void *buffer, std::size_t count) override {
    get_bytes(buffer, count);
    return unused_stream();
  }
  bool seek(std::uint32_t to, int direction = 0) override {
    const std::uint64_t from = direction == 0 ? 0 : direction == 1 ? position : length;
    position = from + to;
    ended = false;
    return position <= length;
  }
  bool goto_EOF() override { return seek(0, 2); }
  std::uint32_t get_file_length() override { return static_cast<std::uint32_t>(length); }
  std::uint32_t tell() const override { return static_cast<std::uint32_t>(position); }
  bool at_eof() override { return ended; }
  bool close() override { return true; }
  bool goto_BOF() override { return seek(0); }
  std::iostream &provide_stream() override { return unused_stream(); }
  void set_read_limit(std::uint32_t end_position) override {
    limited = true;
    limit = end_position;
    overrun = false;
  }
  void clear_read_limit() override {
    limited = false;
    overrun = false;
  }
  bool overran() const override { return overrun; }
  std::uint32_t bytes_to_limit() const override {
    return limited ? static_cast<std::uint32_t>(limit > position ? limit - position : 0) : 0xFFFFFFFFu;
  }
  const char *take_bytes_ahead(std::size_t count) override {
    if ((limited && position + count > limit) || !have(count)) return nullptr;
    const char *bytes = window + (position - window_start);
    position += count;
    if (mapped) read_count += count;
    return bytes;
  }

protected:
  void put_bytes(const void *, std::size_t) override {}
  bool get_bytes(void *buffer, std::size_t count) override {
    if (limited && position + count > limit) {
      overrun = true;
      std::memset(buffer, 0, count);
      return false;
    }
    if (!have(count)) {
      ended = true;
      std::memset(buffer, 0, count);
      return false;
    }
    std::memcpy(buffer, window + (position - window_start), count);
    position += count;
    if (mapped) read_count += count;
    return true;
  }

private:
  static constexpr std::size_t read_ahead = 64;
  // Whether count bytes from the position lie read (or mapped); reads them when not.
  bool have(std::size_t count) {
    if (position >= window_start && position - window_start <= window_size &&
        count <= window_size - (position - window_start))
      return true;
    if (mapped || position > length || count > length - position) return false;
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, read_ahead), length - position));
    bytes.resize(wanted);
    window = bytes.data();
    window_size = 0;
    if (!file.read_at(position, bytes.data(), wanted)) return false;
    window_size = wanted;
    read_count += wanted;
    window_start = position;
    return true;
  }
  const platform::os::Random_access_file &file;
  const std::uint64_t length;
  const char *const mapped;
  std::uint64_t position = 0;
  std::vector<char> bytes;  // read, when the file is not mapped
  // The bytes at hand from window_start: the mapping, or those read.
  const char *window = nullptr;
  std::size_t window_size = 0;
  std::uint64_t window_start = 0;
  std::uint64_t read_count = 0;
  bool ended = false, limited = false, overrun = false;
  std::uint64_t limit = 0;
  // The stream the interface hands out, which the walk never uses: made
  // only when asked for (a stream is costly to make for each walk).
  std::unique_ptr<std::stringstream> unused;
  std::iostream &unused_stream() {
    if (!unused) unused = std::make_unique<std::stringstream>();
    return *unused;
  }
};

// The latest of the data records' last date-times, taken record by record.
// A run of records of one code and time step stamped by their year, and not
// stepped by an index (a daily series spans its stamp's year, any other
// holds its stamp's day), ends later the later its stamp: its latest is
// reckoned once, from its latest stamp, when the run ends.
class Latest_date_time {
public:
  void take(const Data_record_header &record) {
    if (in_run && record.get_code() == run_code && record.time_step == run_step) {
      if (record.time_stamp > run_stamp) {
        run_stamp = record.time_stamp;
        run_count = record.get_num_values();
      }
      return;
    }
    end_run();
    const Record_span span = record.get_span();
    latest = std::max(latest, span.last_date_time());
    in_run = record.has_year_stamp && !span.is_stepped();
    run_code = record.get_code();
    run_step = record.time_step;
    run_stamp = record.time_stamp;
    run_count = record.get_num_values();
  }
  double get() {
    end_run();
    return latest;
  }

private:
  void end_run() {
    if (in_run) latest = std::max(latest, Record_span(run_code, run_step, run_stamp, run_count).last_date_time());
    in_run = false;
  }
  double latest = no_latest_date_time;
  bool in_run = false;
  std::uint16_t run_code = 0;
  std::uint32_t run_step = 0;
  double run_stamp = 0;
  std::uint32_t run_count = 0;
};

}  // namespace

std::optional<Database_headers> read_database_headers(const std::string &path, std::string &fault) {
  // The open refuses what the entry's checks refuse (no regular file) and
  // gives the size they look at: the entry is looked at only for the cause
  // of an open that failed, in the words of its checks.
  platform::os::Random_access_file file;
  if (!file.open(path)) {
    const std::string failure = platform::os::last_failure().text;
    fault = database_entry_fault(path).value_or(failure);
    return std::nullopt;
  }
  // The length of the file opened, whatever its name leads to now.
  const std::uint64_t length = file.size_when_opened();
  if (std::optional<std::string> empty = empty_file_fault(length)) {
    fault = *empty;
    return std::nullopt;
  }
  // The mapping serves only when it holds the bytes opened (it shows the
  // file as long as it was when mapped, just now).
  const unsigned char *mapped = file.mapped_bytes();
  if (mapped && file.mapped_size() < length) mapped = nullptr;
  Header_reader reader(path, file, length, reinterpret_cast<const char *>(mapped));
  Database_headers headers{std::nullopt, no_earliest_date_time, no_latest_date_time};
  Latest_date_time latest;
  // The records of a ZEB database have 32-bit body lengths.
  constexpr bool big_body_sizes = true;
  bool geolocation_seen = false;
  bool beginning = false;                 // the first record is the beginning-of-file record
  std::optional<std::size_t> unreadable;  // the number of a record that cannot be read
  std::unique_ptr<Data_record_index_part> part;
  const std::uint64_t header_size = ORVEX::Binary_record_header::header_size(big_body_sizes);
  // body: the record's body in the mapping, or null.
  const auto visit = [&](const ORVEX::Record_frame &frame, const char *body) {
    // A mapping cut under the walk gave zeros from where the file ends now:
    // nothing more is taken from it.
    if (body && file.mapping_was_cut()) return false;
    if (body) reader.note_mapped_bytes_taken(header_size);
    const std::uint16_t code = frame.header.rec_code;
    if (frame.number == 1) beginning = code == code_BOF;
    if (!beginning) return false;
    const auto at = static_cast<std::uint32_t>(frame.position);
    if (code == code_geolocation && !geolocation_seen) {
      geolocation_seen = true;
      Geolocation_record geolocation;
      reader.seek(at);
      geolocation.read(reader, big_body_sizes);
      if (!geolocation.in_memory()) unreadable = frame.number;
      headers.geolocation = geolocation.get_geolocation();
    } else if (is_data_code(code)) {
      // One part for a run of records of one code (the usual file),
      // read from the body's start as the open's walk reads it: the
      // walk met the record whole in the file.
      if (!part || part->get_code() != code) part = std::make_unique<Data_record_index_part>(code);
      part->rec_length = frame.header.rec_length;
      if (body && part->read_whole_body_start(body)) {
        reader.note_mapped_bytes_taken(part->body_start_bytes());
      } else {
        reader.seek(at + header_size);
        part->read_after_whole_header(reader, big_body_sizes);
      }
      // As the whole check finds it: the record itself cannot be read, and
      // its header (a stamp that is no date among them) spans no period.
      if (!part->in_memory()) {
        unreadable = frame.number;
        return false;
      }
      headers.earliest_date_time = std::min(headers.earliest_date_time, part->time_stamp);
      latest.take(*part);
    }
    return !unreadable;
  };
  // Mapped, the records are walked in its bytes; else through the reader.
  const std::optional<ORVEX::Record_frame_damage> damage =
      mapped ? ORVEX::walk_record_frames_in(reinterpret_cast<const char *>(mapped), length, big_body_sizes, visit)
             : ORVEX::walk_record_frames(reader, length, big_body_sizes,
                                         [&](const ORVEX::Record_frame &frame) { return visit(frame, nullptr); });
  // A read that ended early on a file now shorter than when it was opened,
  // or a mapping that met the file's new end or no longer lies wholly in the
  // file (a cut within the last page reads zeros without a fault): another
  // program cut it while it was walked, no damage of its own (whatever the
  // walk took after the cut, zeros from the mapping among it).
  if ((mapped && !file.holds_mapped_bytes()) || ((damage || unreadable) && file.size_now().value_or(length) < length)) {
    fault = ORVEX::changed_while_read().text;
    return std::nullopt;
  }
  // A first record cut short, or of another code, makes no database.
  if (damage ? damage->position == 0 && (!damage->header || damage->header->rec_code != code_BOF) : !beginning) {
    fault = "it is not a ZEB database (it does not begin with the beginning-of-file record)";
    return std::nullopt;
  }
  if (damage) {
    fault = "it is damaged: " + damage->text;
    return std::nullopt;
  }
  if (unreadable) {
    fault = "it is damaged: record " + std::to_string(*unreadable) + " cannot be read";
    return std::nullopt;
  }
  headers.latest_date_time = latest.get();
  headers.bytes_read = reader.bytes_read();
  return headers;
}

}  // namespace ZEB
