#pragma once
// The one scoped owner of the system's handles: a value closed exactly once, when its
// owner goes or is given another. Each kind of handle is a small traits type naming its
// "none" value, what counts as valid and how it is closed.
#include <windows.h>

#include <utility>

namespace base {

template <typename Traits>
class ScopedHandle {
 public:
  using Value = typename Traits::Value;

  ScopedHandle() = default;
  explicit ScopedHandle(Value value) : value_(Traits::isValid(value) ? value : Traits::none()) {}
  ~ScopedHandle() { reset(); }
  ScopedHandle(ScopedHandle&& other) noexcept : value_(other.release()) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  Value get() const { return value_; }
  bool valid() const { return Traits::isValid(value_); }
  explicit operator bool() const { return valid(); }

  // Gives the value up without closing it.
  Value release() { return std::exchange(value_, Traits::none()); }

  void reset(Value value = Traits::none()) {
    if (Traits::isValid(value_)) Traits::close(value_);
    value_ = Traits::isValid(value) ? value : Traits::none();
  }

  // For functions that hand out a handle through a pointer; the old one is closed first.
  Value* out() {
    reset();
    return &value_;
  }

 private:
  Value value_ = Traits::none();
};

// Kernel objects (files, events, threads, processes, pipes, mappings): both null and
// INVALID_HANDLE_VALUE count as none, as the system's functions answer either.
struct KernelHandleTraits {
  using Value = HANDLE;
  static Value none() { return nullptr; }
  static bool isValid(Value v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void close(Value v) { CloseHandle(v); }
};
using UniqueHandle = ScopedHandle<KernelHandleTraits>;

// Directory searches of FindFirstFileW.
struct FindHandleTraits {
  using Value = HANDLE;
  static Value none() { return INVALID_HANDLE_VALUE; }
  static bool isValid(Value v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void close(Value v) { FindClose(v); }
};
using UniqueFind = ScopedHandle<FindHandleTraits>;

// Handles whose "none" is null, closed by one function of the system.
template <typename Handle, auto Close>
struct NullIsNoneTraits {
  using Value = Handle;
  static Value none() { return Value(); }
  static bool isValid(Value v) { return v != Value(); }
  static void close(Value v) { Close(v); }
};

using UniqueKey = ScopedHandle<NullIsNoneTraits<HKEY, &RegCloseKey>>;
using UniqueModule = ScopedHandle<NullIsNoneTraits<HMODULE, &FreeLibrary>>;
// GDI objects made by the program.
using UniqueFont = ScopedHandle<NullIsNoneTraits<HFONT, &DeleteObject>>;
using UniqueBitmap = ScopedHandle<NullIsNoneTraits<HBITMAP, &DeleteObject>>;
using UniqueBrush = ScopedHandle<NullIsNoneTraits<HBRUSH, &DeleteObject>>;
using UniquePen = ScopedHandle<NullIsNoneTraits<HPEN, &DeleteObject>>;
using UniqueRegion = ScopedHandle<NullIsNoneTraits<HRGN, &DeleteObject>>;
// Memory device contexts of CreateCompatibleDC.
using UniqueMemoryDc = ScopedHandle<NullIsNoneTraits<HDC, &DeleteDC>>;
using UniqueIcon = ScopedHandle<NullIsNoneTraits<HICON, &DestroyIcon>>;
// Windows the program made and must destroy itself (child and helper windows), on the
// thread that made them.
using UniqueWindow = ScopedHandle<NullIsNoneTraits<HWND, &DestroyWindow>>;
using UniqueMenu = ScopedHandle<NullIsNoneTraits<HMENU, &DestroyMenu>>;
// Views of MapViewOfFile.
using UniqueMapView = ScopedHandle<NullIsNoneTraits<void*, &UnmapViewOfFile>>;
// Memory the system hands out to be freed with LocalFree (security descriptors, SID texts).
using UniqueLocalMemory = ScopedHandle<NullIsNoneTraits<HLOCAL, &LocalFree>>;

}  // namespace base
