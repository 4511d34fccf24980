// Replaces the global operator new of the test program with one that counts,
// so that tests can show that a loop allocates nothing.
#include "tests/ContaAllocazioni.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> contatore{0};
}

void* operator new(std::size_t n) {
  ++contatore;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

long calvendo::test::Allocazioni() {
  return contatore.load();
}
