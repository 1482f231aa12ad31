// TivaronModel's working storage, which each thread keeps from call to call: a steady stream of
// calls allocates nothing, whatever the mode, and calls on two threads at once do not disturb
// each other.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "growth/TivaronTestInputs.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Every allocation of the test program is counted; the tests read the count around calls. Each
// form of the global operators is replaced, so that whatever the library allocates with one form
// (a sort's buffer takes the nothrow one) is freed by the matching one: all go to malloc and free.
namespace {
void* Allocate(std::size_t size) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(align, ((size ? size : 1) + align - 1) / align * align);
}
void* OrThrow(void* p) {
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return OrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return OrThrow(AllocateAligned(size, a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace growth {
namespace {

using testing::BenchArguments;
using testing::BenchVariant;

// Allocations of one call, after a first call of `warmDays` on the same thread.
long AllocationsOfACall(BenchVariant variant, long days, long warmDays) {
  Tivaron model;
  BenchArguments warm(warmDays, variant);
  warm.run(model);
  BenchArguments a(days, variant);
  const long before = gAllocations.load();
  a.run(model);
  const long count = gAllocations.load() - before;
  EXPECT_EQ(a.MSG, "");
  return count;
}

TEST(TivaronModelStorage, ASteadyStreamOfCallsAllocatesNothing) {
  struct Case {
    const char* name;
    BenchVariant variant;
  };
  const Case cases[] = {
      {"plain", testing::kPlain},
      {"environment and composition", testing::kEnvironmentAndComposition},
      {"weighings", testing::kWeighings},
      {"mean body weight", testing::kMeanBodyWeight},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllocationsOfACall(c.variant, 365, 365), 0) << c.name;
    // A shorter run, with fewer weighings, fits the storage a longer one left.
    EXPECT_EQ(AllocationsOfACall(c.variant, 150, 500), 0) << c.name;
  }
}

// Every bit a call hands back.
struct Bits {
  std::vector<double> OutVar, DataOutArray;
  std::string MSG;
  bool operator==(const Bits& other) const {
    auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
      return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
    };
    return same(OutVar, other.OutVar) && same(DataOutArray, other.DataOutArray) && MSG == other.MSG;
  }
};

Bits RunOnce(BenchVariant variant, long days) {
  BenchArguments a(days, variant);
  Tivaron model;
  a.run(model);
  return {a.OutVar.elements(), a.DataOutArray.elements(), a.MSG};
}

TEST(TivaronModelStorage, CallsOnTwoThreadsAtOnceKeepToTheirOwnStorage) {
  const Bits longEnvironment = RunOnce(testing::kEnvironmentAndComposition, 365);
  const Bits shortWeighings = RunOnce(testing::kWeighings, 150);
  std::atomic<int> mismatches{0};
  auto work = [&](bool environmentFirst) {
    for (int i = 0; i < 40; ++i) {
      const bool environment = (i % 2 == 0) == environmentFirst;
      const Bits now = environment ? RunOnce(testing::kEnvironmentAndComposition, 365)
                                   : RunOnce(testing::kWeighings, 150);
      if (!(now == (environment ? longEnvironment : shortWeighings))) ++mismatches;
    }
  };
  std::thread one(work, true);
  std::thread two(work, false);
  one.join();
  two.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace growth
