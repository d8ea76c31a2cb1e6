// An allocator for the state of an asynchronous operation that may wait long, such as an idle
// connection's wait for its next request. Without one, Asio hands each operation a block its
// thread recycled from an earlier operation, which is kept whole when it is larger: a wait then
// keeps the size of the last request's read or write for as long as the connection is idle.
// With this one it takes exactly its own size from the heap.
#pragma once

#include <cstddef>
#include <new>

namespace vz::http {

template <typename T>
struct ExactAllocator {
  using value_type = T;

  ExactAllocator() = default;
  template <typename U>
  ExactAllocator(const ExactAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { ::operator delete(p); }

  template <typename U>
  bool operator==(const ExactAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace vz::http
