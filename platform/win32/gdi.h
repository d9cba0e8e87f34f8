// Owners of GDI and USER objects, so that a window that fails half way through loading leaks
// nothing.
#pragma once

#include <windows.h>

namespace win32 {

template <class Handle, BOOL(WINAPI* Delete)(Handle)>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      reset(other.handle_);
      other.handle_ = nullptr;
    }
    return *this;
  }
  void reset(Handle handle = nullptr) {
    if (handle_) Delete(handle_);
    handle_ = handle;
  }
  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  Handle handle_ = nullptr;
};

using GdiObject = Owned<HGDIOBJ, DeleteObject>;
// A memory DC. It must go before the objects selected into it: declare it after them.
using MemoryDc = Owned<HDC, DeleteDC>;
// An icon or a cursor made from icon bits (not a shared one such as LoadCursor gives).
using Icon = Owned<HICON, DestroyIcon>;

// The screen's DC, for as long as the owner lives.
class ScreenDc {
 public:
  ScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScreenDc() {
    if (dc_) ReleaseDC(nullptr, dc_);
  }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HDC dc_;
};

}  // namespace win32
