/*
 * Builds compound files in memory and takes them apart again. The writer fixes all sector counts
 * first, then lays out one header sector followed by the streams, the directory, the allocation
 * table (FAT) and the table that lists FAT sectors (DIFAT). The reader's constructor works in
 * dependency order: header, DIFAT, FAT, directory, mini stream, mini FAT, because each step needs
 * the tables loaded before it. Afterwards a stream is read by following its chain through the FAT
 * or the mini FAT, and both kinds share the same chain walk, which throws on a bad link.
 */
#include "platform/xls/compound_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/os/ascii.h"

namespace platform::xls {
namespace {

constexpr std::array<std::uint8_t, 8> signature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// These markers lie above 0xFFFFFFF0, the cap the reader puts on its sector count, so none of them
// can pass a range check as a real sector number.
constexpr std::uint32_t free_sector = 0xFFFFFFFF;
constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
constexpr std::uint32_t fat_sector = 0xFFFFFFFD;
constexpr std::uint32_t difat_sector = 0xFFFFFFFC;
constexpr std::uint32_t no_stream = 0xFFFFFFFF;
constexpr std::size_t sector_size = 512;
constexpr std::size_t ids_per_sector = sector_size / 4;
constexpr std::size_t mini_cutoff = 4096;

void put16(std::uint8_t *at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t *at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint16_t get16(const std::uint8_t *at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
// Each byte is widened to unsigned before the shift; a byte promoted to int would reach the sign
// bit at << 24.
std::uint32_t get32(const std::uint8_t *at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Rounds up: 512 bytes need 1 sector, 513 need 2, and 0 need none.
std::size_t sectors_for(std::size_t bytes) { return (bytes + sector_size - 1) / sector_size; }

// Directory order of sibling names: shorter first, then by upper-cased characters.
bool directory_less(const std::string &a, const std::string &b) {
  // The length decides before any letter does, so "Book" sorts before "Workbook". Names equal but
  // for case compare as not less either way, which keeps this a valid ordering for std::sort.
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(platform::ascii::to_upper(a[i]));
    const auto y = static_cast<unsigned char>(platform::ascii::to_upper(b[i]));
    if (x != y) return x < y;
  }
  return false;
}

// Fills one 128-byte directory entry that must already be zeroed, since the name's terminator and
// the fields not set here are left as they are. The name length is stored in bytes and counts the
// terminator: "Root Entry" has 10 characters, so 22 is stored.
void write_entry(std::uint8_t *at, const std::string &name, std::uint8_t type, std::uint32_t left, std::uint32_t right,
                 std::uint32_t child, std::uint32_t start, std::uint32_t size) {
  const std::size_t length = std::min<std::size_t>(name.size(), 31);
  for (std::size_t i = 0; i < length; ++i) put16(at + 2 * i, static_cast<unsigned char>(name[i]));
  put16(at + 64, static_cast<std::uint16_t>((length + 1) * 2));
  at[66] = type;
  at[67] = 1;  // black
  put32(at + 68, left);
  put32(at + 72, right);
  put32(at + 76, child);
  put32(at + 116, start);
  put32(at + 120, size);
}

}  // namespace

Bytes build_compound_file(const std::vector<Named_stream> &input) {
  std::vector<Named_stream> streams = input;
  for (Named_stream &s : streams)
    if (s.content.size() < mini_cutoff) s.content.resize(mini_cutoff, 0);
  // The directory links below depend on this order, so sorting has to come before sectors and
  // entry numbers are handed out.
  std::sort(streams.begin(), streams.end(),
            [](const Named_stream &a, const Named_stream &b) { return directory_less(a.name, b.name); });

  std::size_t data_sectors = 0;
  for (const Named_stream &s : streams) data_sectors += sectors_for(s.content.size());
  // One entry more than there are streams, for the root, at four entries a sector: 3 streams fit
  // in 1 sector, 4 streams need 2.
  const std::size_t directory_sectors = sectors_for((streams.size() + 1) * 128);
  // Find FAT and DIFAT sector counts that cover every sector including themselves.
  std::size_t fat_count = 1, difat_count = 0;
  // The FAT must also describe its own sectors, so its size depends on itself. With 127 data
  // sectors and 1 directory sector, one FAT sector gives a total of 129 against 128 slots; with
  // two the total is 130 against 256 and the loop ends. Each round adds 128 slots but at most 2
  // sectors, so it terminates.
  for (;;) {
    // The header lists the first 109 FAT sectors; each DIFAT sector lists 127 more and keeps its
    // last slot for a link. The division rounds up: 110 to 236 FAT sectors need one DIFAT sector,
    // 237 need two.
    difat_count = fat_count > 109 ? (fat_count - 109 + ids_per_sector - 2) / (ids_per_sector - 1) : 0;
    const std::size_t total = data_sectors + directory_sectors + fat_count + difat_count;
    if (fat_count * ids_per_sector >= total) break;
    ++fat_count;
  }
  const std::size_t total = data_sectors + directory_sectors + fat_count + difat_count;
  std::vector<std::uint32_t> fat(fat_count * ids_per_sector, free_sector);

  // The extra sector is the header, which is why sector n starts at (n + 1) * 512 throughout. Zero
  // filling also supplies the padding after each stream and the header fields not set below.
  Bytes file(sector_size * (1 + total), 0);
  std::uint32_t next = 0;
  std::vector<std::uint32_t> starts;
  for (const Named_stream &s : streams) {
    const std::size_t n = sectors_for(s.content.size());
    starts.push_back(next);
    std::memcpy(&file[sector_size * (1 + next)], s.content.data(), s.content.size());
    // Each slot holds the number of the following sector. A stream of 8 sectors starting at 0 gets
    // 1 to 7 in slots 0 to 6 and the end marker in slot 7.
    for (std::size_t i = 0; i < n; ++i, ++next) fat[next] = i + 1 < n ? next + 1 : end_of_chain;
  }
  const std::uint32_t directory_start = next;
  for (std::size_t i = 0; i < directory_sectors; ++i, ++next)
    fat[next] = i + 1 < directory_sectors ? next + 1 : end_of_chain;
  const std::uint32_t fat_start = next;
  // FAT and DIFAT sectors are marked, not chained: they are found through the header's list and
  // the DIFAT links, never through the FAT.
  for (std::size_t i = 0; i < fat_count; ++i, ++next) fat[next] = fat_sector;
  const std::uint32_t difat_start = next;
  for (std::size_t i = 0; i < difat_count; ++i, ++next) fat[next] = difat_sector;

  // Directory: the root, then the streams as a chain of right siblings in directory order.
  std::uint8_t *directory = &file[sector_size * (1 + directory_start)];
  // A zero link would point at entry 0, the root, so every slot, used or not, first gets empty
  // links. This must run before write_entry, which sets the real ones.
  for (std::size_t i = 0; i < directory_sectors * sector_size / 128; ++i)
    for (std::size_t link = 68; link <= 76; link += 4) put32(directory + 128 * i + link, no_stream);
  // The root's child is entry 1, the first stream in sorted order. Its own start and size describe
  // the mini stream, which stays empty because padding keeps every stream at or above the cutoff.
  write_entry(directory, "Root Entry", 5, no_stream, no_stream, streams.empty() ? no_stream : 1, end_of_chain, 0);
  for (std::size_t i = 0; i < streams.size(); ++i) {
    // Stream i sits in entry i + 1, so its right sibling is entry i + 2; the last one has none.
    const std::uint32_t right = i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : no_stream;
    write_entry(directory + 128 * (i + 1), streams[i].name, 2, no_stream, right, no_stream, starts[i],
                static_cast<std::uint32_t>(streams[i].content.size()));
  }

  for (std::size_t i = 0; i < fat.size(); ++i) put32(&file[sector_size * (1 + fat_start) + 4 * i], fat[i]);

  std::uint8_t *header = file.data();
  std::memcpy(header, signature.data(), signature.size());
  // The fields from here to offset 32 are those the reader's constructor tests, apart from the one
  // at 24: major version 3, byte order mark, and the sector sizes as powers of two, 9 for 512 and
  // 6 for 64.
  put16(header + 24, 0x003E);
  put16(header + 26, 3);
  put16(header + 28, 0xFFFE);
  put16(header + 30, 9);
  put16(header + 32, 6);
  put32(header + 44, static_cast<std::uint32_t>(fat_count));
  put32(header + 48, directory_start);
  put32(header + 56, mini_cutoff);
  put32(header + 60, end_of_chain);
  put32(header + 68, difat_count ? difat_start : end_of_chain);
  put32(header + 72, static_cast<std::uint32_t>(difat_count));
  for (std::size_t i = 0; i < 109; ++i)
    put32(header + 76 + 4 * i, i < fat_count ? static_cast<std::uint32_t>(fat_start + i) : free_sector);
  for (std::size_t d = 0; d < difat_count; ++d) {
    std::uint8_t *at = &file[sector_size * (1 + difat_start + d)];
    for (std::size_t i = 0; i + 1 < ids_per_sector; ++i) {
      // DIFAT sector d continues where the one before stopped: d = 0 begins at FAT sector 109, d =
      // 1 at 236.
      const std::size_t index = 109 + d * (ids_per_sector - 1) + i;
      put32(at + 4 * i, index < fat_count ? static_cast<std::uint32_t>(fat_start + index) : free_sector);
    }
    put32(at + 4 * (ids_per_sector - 1),
          d + 1 < difat_count ? static_cast<std::uint32_t>(difat_start + d + 1) : end_of_chain);
  }
  return file;
}

// The size test comes first so that a buffer shorter than the signature is never compared.
bool Compound_file_reader::has_signature(const std::uint8_t *data, std::size_t size) {
  return size >= signature.size() && std::memcmp(data, signature.data(), signature.size()) == 0;
}

// The only way to a sector's bytes. The file is padded to whole sectors, so a number below
// sector_count_ guarantees a full sector behind the pointer, which points into file_ and lives as
// long as it does.
const std::uint8_t *Compound_file_reader::sector(std::uint32_t n) const {
  if (n >= sector_count_) throw Format_error("sector " + std::to_string(n) + " lies beyond the end of the file", 0);
  return &file_[sector_size_ * (static_cast<std::size_t>(n) + 1)];
}

// Follows links from start until the end marker; a start that is already the marker gives an empty
// list. The seen flags limit the walk to one visit per table slot, so a loop in the table ends in
// an exception.
std::vector<std::uint32_t> Compound_file_reader::chain(std::uint32_t start,
                                                       const std::vector<std::uint32_t> &table) const {
  std::vector<std::uint32_t> sectors;
  std::vector<bool> seen(table.size(), false);
  for (std::uint32_t s = start; s != end_of_chain;) {
    if (s >= table.size()) throw Format_error("a sector chain names sector " + std::to_string(s), 0);
    if (seen[s]) throw Format_error("a sector chain visits sector " + std::to_string(s) + " twice", 0);
    seen[s] = true;
    sectors.push_back(s);
    s = table[s];
  }
  return sectors;
}

// Works for both sector kinds: unit is the sector size for ordinary streams and 64 for mini ones.
// A size of zero returns before start is looked at, so an empty stream may carry any start value.
Bytes Compound_file_reader::chain_bytes(std::uint32_t start, std::uint64_t size,
                                        const std::vector<std::uint32_t> &table, std::size_t unit, bool mini) const {
  Bytes out;
  if (size == 0) return out;
  const std::vector<std::uint32_t> sectors = chain(start, table);
  // Checked before the reserve below, so a false size cannot ask for more memory than the chain
  // accounts for. A chain longer than needed is accepted and its surplus ignored.
  if (static_cast<std::uint64_t>(sectors.size()) * unit < size)
    throw Format_error("a stream of " + std::to_string(size) + " bytes has a chain of only " +
                           std::to_string(sectors.size()) + " sectors",
                       0);
  out.reserve(static_cast<std::size_t>(size));
  for (std::uint32_t s : sectors) {
    // The last sector is usually used in part: 1000 bytes in 512-byte sectors are taken as 512 and
    // 488.
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(unit, size - out.size()));
    if (mini) {
      const std::size_t at = static_cast<std::size_t>(s) * unit;
      // The chain walk only checks numbers against the mini FAT, which may describe more mini
      // sectors than the mini stream holds.
      if (at + take > mini_stream_.size()) throw Format_error("a mini sector lies beyond the mini stream", 0);
      out.insert(out.end(), mini_stream_.begin() + at, mini_stream_.begin() + at + take);
    } else {
      const std::uint8_t *p = sector(s);
      out.insert(out.end(), p, p + take);
    }
    if (out.size() == size) break;
  }
  return out;
}

Compound_file_reader::Compound_file_reader(Bytes file) : file_(std::move(file)) {
  // The 512-byte minimum covers every header field read below; the last of the 109 table entries
  // ends exactly at 76 + 4 * 109 = 512.
  if (file_.size() < 512 || !has_signature(file_.data(), file_.size()))
    throw Format_error("not a compound file (no compound file signature)", 0);
  const std::uint8_t *h = file_.data();  // the header
  if (get16(h + 28) != 0xFFFE) throw Format_error("the compound file header has no byte order mark", 28);
  const std::uint16_t major = get16(h + 26), shift = get16(h + 30);
  if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)))
    throw Format_error(
        "unsupported compound file version " + std::to_string(major) + " with sector shift " + std::to_string(shift),
        26);
  if (get16(h + 32) != 6) throw Format_error("unsupported mini sector shift", 32);
  sector_size_ = std::size_t{1} << shift;
  // Version 4 headers fill a whole 4096-byte sector; sector n starts at (n + 1) * sector size.
  // A final partial sector is tolerated (some writers leave one) and padded.
  if (file_.size() % sector_size_) file_.resize(file_.size() + sector_size_ - file_.size() % sector_size_, 0);
  // One sector is taken off for the header, and the cap keeps valid numbers below the marker
  // values.
  sector_count_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(file_.size() / sector_size_ - 1, 0xFFFFFFF0u));
  h = file_.data();  // the padding may have moved the bytes
  const std::size_t ids = sector_size_ / 4;

  // The master table: 109 header entries, then the DIFAT chain.
  std::vector<std::uint32_t> fat_sectors;
  for (std::size_t i = 0; i < 109; ++i) fat_sectors.push_back(get32(h + 76 + 4 * i));
  std::uint32_t difat = get32(h + 68);
  std::vector<bool> difat_seen(sector_count_, false);
  // Either marker is accepted as the end of the chain.
  while (difat != end_of_chain && difat != free_sector) {
    if (difat >= sector_count_ || difat_seen[difat])
      throw Format_error("the master allocation table chain is broken at sector " + std::to_string(difat), 68);
    difat_seen[difat] = true;
    const std::uint8_t *p = sector(difat);
    for (std::size_t i = 0; i + 1 < ids; ++i) fat_sectors.push_back(get32(p + 4 * i));
    difat = get32(p + 4 * (ids - 1));
  }
  std::vector<bool> fat_seen(sector_count_, false);
  // The number of a slot in fat_ is the sector it describes, so the tables must be joined in
  // listed order.
  for (std::uint32_t s : fat_sectors) {
    if (s == free_sector || s == end_of_chain) continue;
    if (s >= sector_count_) throw Format_error("allocation table sector " + std::to_string(s) + " is missing", 76);
    if (fat_seen[s]) throw Format_error("allocation table sector " + std::to_string(s) + " is listed twice", 76);
    fat_seen[s] = true;
    const std::uint8_t *p = sector(s);
    for (std::size_t i = 0; i < ids; ++i) fat_.push_back(get32(p + 4 * i));
  }
  // The FAT comes in whole sectors and can run past the file: 10 sectors are described by 128
  // slots. Cutting the surplus makes the range check in chain match the real sector count.
  if (fat_.size() > sector_count_) fat_.resize(sector_count_, free_sector);

  const std::vector<std::uint32_t> directory_sectors = chain(get32(h + 48), fat_);
  if (directory_sectors.empty()) throw Format_error("the compound file has no directory", 48);
  for (std::size_t d = 0; d < directory_sectors.size(); ++d) {
    const std::uint8_t *p = sector(directory_sectors[d]);
    for (std::size_t at = 0; at + 128 <= sector_size_; at += 128) {
      const std::uint8_t *e = p + at;
      Entry entry;
      entry.type = e[66];
      // The recorded length is capped at the 64-byte name field, so a false length cannot read
      // into the fields after it.
      const std::size_t name_bytes = std::min<std::size_t>(get16(e + 64), 64);
      for (std::size_t i = 0; i + 1 < name_bytes; i += 2) {
        const std::uint16_t c = get16(e + i);
        if (c == 0) break;
        // Each unit is turned into UTF-8 by its size; 0xE9 becomes C3 A9.
        if (c < 0x80) {
          entry.name.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
          entry.name.push_back(static_cast<char>(0xC0 | c >> 6));
          entry.name.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
          entry.name.push_back(static_cast<char>(0xE0 | c >> 12));
          entry.name.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
          entry.name.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
      }
      entry.start = get32(e + 116);
      entry.size = get32(e + 120);
      // The upper half of the size counts in version 4 only; in version 3 it is ignored.
      if (major == 4) entry.size |= static_cast<std::uint64_t>(get32(e + 124)) << 32;
      entries_.push_back(entry);
    }
  }
  if (entries_.empty() || entries_[0].type != 5) throw Format_error("the directory has no root entry", 48);
  mini_cutoff_ = get32(h + 56);
  // No stream can be larger than all sectors together. The root is tested on its own below because
  // its type is 5, not 2.
  const std::uint64_t limit = static_cast<std::uint64_t>(sector_count_) * sector_size_;
  for (Entry &e : entries_)
    if (e.type == 2 && e.size > limit) throw Format_error("stream \"" + e.name + "\" is larger than the file", 0);
  if (entries_[0].size > limit) throw Format_error("the mini stream is larger than the file", 0);
  // The mini stream itself lies in ordinary sectors, so it is read through the FAT; short streams
  // are later cut out of it.
  mini_stream_ = chain_bytes(entries_[0].start, entries_[0].size, fat_, sector_size_, false);
  std::uint32_t mini_fat_start = get32(h + 60);
  if (mini_fat_start != end_of_chain && mini_fat_start != free_sector)
    for (std::uint32_t s : chain(mini_fat_start, fat_)) {
      const std::uint8_t *p = sector(s);
      for (std::size_t i = 0; i < ids; ++i) mini_fat_.push_back(get32(p + 4 * i));
    }
}

std::vector<std::string> Compound_file_reader::stream_names() const {
  std::vector<std::string> names;
  for (const Entry &e : entries_)
    if (e.type == 2) names.push_back(e.name);
  return names;
}

// Scans the entries in stored order and returns the first stream whose name matches exactly, case
// included. Sibling and child links are not consulted, so storage nesting plays no part.
std::optional<Bytes> Compound_file_reader::read_stream(const std::string &name) const {
  for (const Entry &e : entries_) {
    if (e.type != 2 || e.name != name) continue;
    // The header's cutoff alone decides where a stream lives. With a cutoff of 4096, a stream of
    // 4095 bytes is in the mini stream and one of 4096 in ordinary sectors.
    if (e.size < mini_cutoff_) return chain_bytes(e.start, e.size, mini_fat_, 64, true);
    return chain_bytes(e.start, e.size, fat_, sector_size_, false);
  }
  return std::nullopt;
}

}  // namespace platform::xls
