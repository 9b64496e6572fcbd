// Tarquillan: fills one ZEB database from the surrounding station databases.
#include <malloc.h>

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "programs/Tarquillan/engine/tarquillan_program.h"

int main(int argc, char **argv) {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // The chosen stations are read one after another, each file whole into a
  // buffer of about its size: the memory one station lets go is kept for the
  // next rather than given back to the system and taken again, page by page.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
#if defined(M_ARENA_MAX)
  // The threads that read the sources' headers allocate little: they share
  // the program's heap rather than each mapping one of its own.
  mallopt(M_ARENA_MAX, 1);
#endif
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    return Tarquillan::run(words, std::cout, std::cerr);
  } catch (const std::bad_alloc &) {
    // Unwound: the target's lock and working file are gone, the target as it was.
    std::cerr << "Tarquillan: the run needs more memory than the system gives it\n";
    return 1;
  }
}
