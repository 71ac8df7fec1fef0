#include "io/mapping_watch.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace lunarcal {
namespace {

// The reminder file and the large files it includes stay mapped until the
// reading ends; a reading that maps more than this many leaves the rest
// unwatched.
constexpr int SLOTS = 1024;

struct WatchedMapping {
  std::atomic<std::uintptr_t> begin{0};  // 0: a free slot
  std::atomic<std::size_t> size{0};
  std::atomic<bool> lost{false};
};

WatchedMapping watched[SLOTS];
std::size_t page_size = 4096;
struct sigaction previous_action {};
std::once_flag installed;

// Runs in the signal handler: only async-signal-safe calls.
void on_bus_error(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (WatchedMapping& mapping : watched) {
    const std::uintptr_t begin = mapping.begin.load();
    if (begin == 0 || address < begin || address - begin >= mapping.size.load()) continue;
    void* const page = reinterpret_cast<void*>(address / page_size * page_size);
    if (mmap(page, page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) break;
    mapping.lost.store(true);
    return;  // the read is made again, and finds zeros
  }
  // Not a watched page: what would have happened without us happens.
  if (previous_action.sa_flags & SA_SIGINFO) {
    if (previous_action.sa_sigaction != nullptr) return previous_action.sa_sigaction(signal, info, context);
  } else if (previous_action.sa_handler != SIG_DFL && previous_action.sa_handler != SIG_IGN) {
    return previous_action.sa_handler(signal);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGBUS, &fallback, nullptr);  // the read faults again and ends the run
}

void install_handler() {
  page_size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = on_bus_error;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previous_action);
}

}  // namespace

int watch_mapping(const char* begin, std::size_t size) {
  std::call_once(installed, install_handler);
  for (int slot = 0; slot < SLOTS; ++slot) {
    std::uintptr_t free = 0;
    WatchedMapping& mapping = watched[slot];
    // A slot is taken with its size still 0, so that no page matches it
    // before it is whole.
    if (!mapping.begin.compare_exchange_strong(free, reinterpret_cast<std::uintptr_t>(begin))) continue;
    mapping.lost.store(false);
    mapping.size.store(size);
    return slot;
  }
  return -1;
}

void stop_watching(int slot) {
  if (slot < 0 || slot >= SLOTS) return;
  watched[slot].size.store(0);
  watched[slot].begin.store(0);
}

bool mapping_lost_pages(int slot) { return slot >= 0 && slot < SLOTS && watched[slot].lost.load(); }

}  // namespace lunarcal
