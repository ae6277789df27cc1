#pragma once
// The scoped owner of a COM interface pointer: one reference, released exactly once.
#include <unknwn.h>

#include <utility>

namespace base {

template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      pointer_ = std::exchange(other.pointer_, nullptr);
    }
    return *this;
  }

  Interface* get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  explicit operator bool() const { return pointer_ != nullptr; }

  void reset() {
    if (pointer_) pointer_->Release();
    pointer_ = nullptr;
  }

  // For functions that hand out a new reference through a pointer; the old one is released.
  Interface** out() {
    reset();
    return &pointer_;
  }
  void** outVoid() { return reinterpret_cast<void**>(out()); }

  // Another interface of the same object, as a new reference (empty when it has none).
  template <typename Other>
  ComPtr<Other> query(REFIID iid) const {
    ComPtr<Other> other;
    if (pointer_) pointer_->QueryInterface(iid, other.outVoid());
    return other;
  }

 private:
  Interface* pointer_ = nullptr;
};

}  // namespace base
