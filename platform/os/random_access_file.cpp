#include "platform/os/random_access_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace platform::os {

namespace {

// The file mappings a bus error may fault in, known to the signal handler
// without a lock: a read of a mapped page that the file no longer holds
// (another program cut it in place) faults with SIGBUS, which the handler
// answers by putting a page of zeros in its place and noting the mapping as
// cut, the read then going on. A fault anywhere else is left to the handler
// that was there before (by default it ends the program, as it always did).
struct Guarded_mapping {
  // free: unused; busy: being noted or let go (the handler passes it over);
  // guarded: the handler answers faults in [start, end).
  static constexpr int free = 0, busy = 1, guarded = 2;
  std::atomic<int> state{free};
  std::atomic<std::uintptr_t> start{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> cut{false};
};

// Mappings guarded at once; a file mapped beyond them is read instead.
constexpr int guard_slots = 512;
Guarded_mapping guarded_mappings[guard_slots];
std::uintptr_t guarded_page_size = 4096;
struct sigaction bus_error_before;

// The handler that was there before ours, for a bus error outside the
// guarded mappings: as it would have been called, or, for the default (or
// ignoring, which the system does not allow for a fault), the default put
// back and the signal raised again, so that the program ends by it.
void pass_bus_error_on(int signal, siginfo_t *info, void *context) {
  if (bus_error_before.sa_flags & SA_SIGINFO) {
    if (bus_error_before.sa_sigaction) {
      bus_error_before.sa_sigaction(signal, info, context);
      return;
    }
  } else if (bus_error_before.sa_handler != SIG_DFL && bus_error_before.sa_handler != SIG_IGN) {
    bus_error_before.sa_handler(signal);
    return;
  }
  // A signal sent (not a fault) to a program that ignored it stays ignored.
  if (bus_error_before.sa_handler == SIG_IGN && !(bus_error_before.sa_flags & SA_SIGINFO) && info && info->si_code <= 0)
    return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  // Delivered once the handler returns (the signal is blocked until then).
  ::raise(signal);
}

void on_bus_error(int signal, siginfo_t *info, void *context) {
  const int saved_errno = errno;
  // Only a fault the system raised at an address (no signal sent by a program).
  if (info && info->si_code > 0) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Guarded_mapping &mapping : guarded_mappings) {
      if (mapping.state.load(std::memory_order_acquire) != Guarded_mapping::guarded) continue;
      if (address < mapping.start.load(std::memory_order_relaxed) ||
          address >= mapping.end.load(std::memory_order_relaxed))
        continue;
      void *page = reinterpret_cast<void *>(address & ~(guarded_page_size - 1));
      if (::mmap(page, guarded_page_size, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED)
        break;
      mapping.cut.store(true, std::memory_order_release);
      errno = saved_errno;
      return;
    }
  }
  errno = saved_errno;
  pass_bus_error_on(signal, info, context);
}

// Installs the handler once for the process; false when it cannot be.
bool guard_installed() {
  static const bool installed = [] {
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0 || (page & (page - 1)) != 0) return false;
    guarded_page_size = static_cast<std::uintptr_t>(page);
    struct sigaction ours {};
    ours.sa_sigaction = on_bus_error;
    ours.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    if (::sigaction(SIGBUS, &ours, &bus_error_before) != 0) return false;
    // A process started with the signal ignored keeps it ignored (a signal
    // sent to it must not cut its calls short): its files are read, not mapped.
    if (!(bus_error_before.sa_flags & SA_SIGINFO) && bus_error_before.sa_handler == SIG_IGN) {
      ::sigaction(SIGBUS, &bus_error_before, nullptr);
      return false;
    }
    return true;
  }();
  return installed;
}

// Notes a mapping as guarded; -1 when the guard cannot take it.
int guard_mapping(const void *address, std::uint64_t size) {
  if (!guard_installed()) return -1;
  // A fault while the signal is blocked reaches no handler (the system ends
  // the program): a thread that blocks it reads its files instead.
  sigset_t blocked;
  if (::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGBUS) != 0) return -1;
  const auto start = reinterpret_cast<std::uintptr_t>(address);
  const std::uintptr_t end =
      start + ((static_cast<std::uintptr_t>(size) + guarded_page_size - 1) & ~(guarded_page_size - 1));
  for (int i = 0; i < guard_slots; ++i) {
    Guarded_mapping &mapping = guarded_mappings[i];
    int expected = Guarded_mapping::free;
    if (!mapping.state.compare_exchange_strong(expected, Guarded_mapping::busy, std::memory_order_acq_rel)) continue;
    mapping.start.store(start, std::memory_order_relaxed);
    mapping.end.store(end, std::memory_order_relaxed);
    mapping.cut.store(false, std::memory_order_relaxed);
    mapping.state.store(Guarded_mapping::guarded, std::memory_order_release);
    return i;
  }
  return -1;
}

}  // namespace

Random_access_file::Mapping::~Mapping() { release(); }

void Random_access_file::Mapping::release() {
  // Faults at these addresses are no longer ours once they are let go
  // (another mapping may take them): unguarded first, then unmapped.
  if (guard >= 0) guarded_mappings[guard].state.store(Guarded_mapping::busy, std::memory_order_release);
  if (address) ::munmap(address, static_cast<std::size_t>(size));
  if (guard >= 0) guarded_mappings[guard].state.store(Guarded_mapping::free, std::memory_order_release);
  address = nullptr;
  size = device = inode = 0;
  tried = false;
  guard = -1;
  cut = nullptr;
}

const unsigned char *Random_access_file::mapped_bytes() {
  if (mapping.tried || descriptor < 0) return static_cast<const unsigned char *>(mapping.address);
  mapping.tried = true;
  struct stat st;
  if (::fstat(descriptor, &st) != 0) return nullptr;
  if (st.st_size <= 0 || static_cast<std::uint64_t>(st.st_size) > SIZE_MAX) return nullptr;
  void *address = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, descriptor, 0);
  if (address == MAP_FAILED) return nullptr;
  // Unguarded, a cut under the mapping would end the program: not mapped.
  const int slot = guard_mapping(address, static_cast<std::uint64_t>(st.st_size));
  if (slot < 0) {
    ::munmap(address, static_cast<std::size_t>(st.st_size));
    return nullptr;
  }
  mapping.address = address;
  mapping.size = static_cast<std::uint64_t>(st.st_size);
  mapping.device = static_cast<std::uint64_t>(st.st_dev);
  mapping.inode = static_cast<std::uint64_t>(st.st_ino);
  mapping.guard = slot;
  mapping.cut = &guarded_mappings[slot].cut;
  return static_cast<const unsigned char *>(address);
}

std::optional<std::uint64_t> Random_access_file::size_now() const {
  struct stat st;
  if (descriptor < 0 || ::fstat(descriptor, &st) != 0 || st.st_size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

bool Random_access_file::holds_mapped_bytes() const {
  if (!mapping.address || descriptor < 0 || mapping_was_cut()) return false;
  struct stat st;
  return ::fstat(descriptor, &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == mapping.device &&
         static_cast<std::uint64_t>(st.st_ino) == mapping.inode && st.st_size >= 0 &&
         static_cast<std::uint64_t>(st.st_size) >= mapping.size;
}

}  // namespace platform::os
