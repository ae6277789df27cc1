/*
 * Owns one Windows HANDLE and closes it with CloseHandle when the owner is destroyed, reset or
 * assigned over. Copying is not allowed. A move hands the handle over and leaves the source null,
 * so the handle has a single owner at a time.
 */
#pragma once
// Scoped owner of a kernel handle: closed exactly once, when the owner goes.
#include <windows.h>

#include <utility>

class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() { reset(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    // The self-move check keeps reset from closing the very handle that is about to be kept.
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  HANDLE get() const { return handle_; }
  // Both null and INVALID_HANDLE_VALUE count as no handle, since Windows calls report failure with
  // one or the other.
  bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
  void reset() {
    if (valid()) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};
