/*
 * Owns one kernel handle and closes it on destruction or reset. A move hands the handle over and
 * leaves the source empty, and copying is refused. An invalid value is stored as null, so get()
 * gives null for none and operator bool tells whether a handle is held.
 */
#pragma once
// Scoped owner of a kernel HANDLE; both null and INVALID_HANDLE_VALUE count as none.
#include <windows.h>

class HandleOwner {
 public:
  HandleOwner() = default;
  explicit HandleOwner(HANDLE handle) : handle_(valid(handle) ? handle : nullptr) {}
  ~HandleOwner() { reset(); }
  HandleOwner(HandleOwner&& other) noexcept : handle_(other.release()) {}
  HandleOwner& operator=(HandleOwner&& other) noexcept {
    // The self check keeps a self-move from closing the handle it would keep.
    if (this != &other) reset(other.release());
    return *this;
  }
  HandleOwner(const HandleOwner&) = delete;
  HandleOwner& operator=(const HandleOwner&) = delete;

  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  HANDLE release() {
    HANDLE h = handle_;
    handle_ = nullptr;
    return h;
  }
  void reset(HANDLE handle = nullptr) {
    if (handle_) CloseHandle(handle_);
    handle_ = valid(handle) ? handle : nullptr;
  }

 private:
  static bool valid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  HANDLE handle_ = nullptr;
};
