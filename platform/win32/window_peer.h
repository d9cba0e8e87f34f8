// What the runtime keeps for one loaded form: its window and everything the window draws with.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "platform/form.h"
#include "platform/units.h"
#include "platform/win32/gdi.h"
#include "platform/win32/win32_error.h"

namespace win32 {

class Win32Runtime;

// A picture made ready to draw: a memory DC with the bitmap selected into it.
struct LoadedPicture {
  GdiObject bitmap;
  MemoryDc dc;
  int width = 0;
  int height = 0;
};

// An image control: its picture and where it stands.
struct ImageState {
  LoadedPicture picture;
  RECT rect{};  // client pixels
  bool visible = true;
};

class WindowPeer {
 public:
  WindowPeer(Win32Runtime& runtime, platform::Form& form) : runtime(runtime), form(form) {}
  ~WindowPeer();  // destroys the window, which takes its timers with it
  WindowPeer(const WindowPeer&) = delete;
  WindowPeer& operator=(const WindowPeer&) = delete;

  // Makes the definition's pictures, images, colour, pointer and icons ready; a failure names
  // the picture and why it did not load.
  platform::Status LoadPictures(HDC screen, int dpiX, int dpiY, Failure& failure);

  // A back buffer at least this large (it never shrinks): made once per client size.
  platform::Status EnsureBackBuffer(HDC screen, int width, int height, Failure& failure);

  // Draws `area` of the client area to `target`: the background colour where the picture does
  // not reach, the picture, the visible images over it, composed off screen and copied at once.
  void Paint(HDC target, const RECT& area) const;

  // Moves image `index` to `left` (client pixels) and draws the change at once, so that it is
  // on the screen before the caller goes on.
  platform::Status MoveImage(std::size_t index, int left, Failure& failure);

  Win32Runtime& runtime;
  platform::Form& form;
  HWND hwnd = nullptr;  // from the window's first message (WM_NCCREATE) on
  LoadedPicture background;
  std::vector<ImageState> images;
  // Composes each repaint off screen so that the picture and the images reach the window in
  // one copy; made once per client size, never per move.
  GdiObject backBitmap;
  MemoryDc backDc;
  SIZE backSize{};
  HBRUSH backBrush = nullptr;  // the definition's colour, or the system's window colour
  GdiObject ownBrush;
  HCURSOR cursor = nullptr;  // ownCursor's, or the system's arrow
  Icon ownCursor;
  Icon bigIcon;
  Icon smallIcon;
  std::vector<UINT_PTR> timers;
  bool clickArmed = false;
  std::optional<platform::UserScale> userScale;  // set by Scale; until then, twips
};

}  // namespace win32
