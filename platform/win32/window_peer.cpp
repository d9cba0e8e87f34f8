#include "platform/win32/window_peer.h"

#include <algorithm>
#include <string>

namespace win32 {
namespace {

platform::Status LoadPicture(const platform::PictureData& data, const std::string& what, HDC screen,
                             LoadedPicture* out, Failure& failure) {
  std::string why;
  const std::optional<platform::BitmapView> view = platform::ParseBitmap(data, &why);
  if (!view) return failure.Fail(what + " failed to load", why);
  HBITMAP bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(view->info), CBM_INIT,
                                  view->bits, reinterpret_cast<const BITMAPINFO*>(view->info), DIB_RGB_COLORS);
  if (!bitmap) return failure.Fail("CreateDIBitmap");
  out->bitmap.reset(bitmap);
  out->dc.reset(CreateCompatibleDC(screen));
  if (!out->dc) return failure.Fail("CreateCompatibleDC");
  SelectObject(out->dc.get(), bitmap);
  out->width = view->width;
  out->height = view->height;
  return platform::kOk;
}

platform::Status LoadIconImage(const platform::PictureData& data, int size, const std::string& what, Icon* out,
                               Failure& failure) {
  std::string why;
  const auto images = platform::ParseIcon(data, &why);
  if (!images) return failure.Fail(what + " failed to load", why);
  const platform::IconImage* image = platform::PickIconImage(*images, size);
  out->reset(CreateIconFromResourceEx(const_cast<BYTE*>(image->bytes), static_cast<DWORD>(image->size), TRUE,
                                      0x00030000, image->width, image->height, LR_DEFAULTCOLOR));
  if (!*out) return failure.Fail("CreateIconFromResourceEx");
  return platform::kOk;
}

}  // namespace

WindowPeer::~WindowPeer() {
  if (hwnd) {
    // The window's last messages go to the default procedure: its peer is going.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
  }
}

platform::Status WindowPeer::LoadPictures(HDC screen, int dpiX, int dpiY, Failure& failure) {
  const platform::FormDefinition& d = form.Definition();
  const std::string name = d.name;
  platform::Status status = platform::kOk;
  if (!d.picture.empty()) {
    status = LoadPicture(d.picture, "the picture of " + name, screen, &background, failure);
    if (status < 0) return status;
  }
  for (const platform::ImageDefinition& image : d.images) {
    ImageState state;
    status = LoadPicture(image.picture, "the picture of " + name + "." + image.name, screen, &state.picture,
                         failure);
    if (status < 0) return status;
    state.rect.left = platform::TwipsToPixels(image.leftTwips, dpiX);
    state.rect.top = platform::TwipsToPixels(image.topTwips, dpiY);
    state.rect.right = state.rect.left + platform::TwipsToPixels(image.widthTwips, dpiX);
    state.rect.bottom = state.rect.top + platform::TwipsToPixels(image.heightTwips, dpiY);
    state.visible = image.visible;
    images.push_back(std::move(state));
  }
  if (d.backColor) {
    ownBrush.reset(CreateSolidBrush(RGB(d.backColor->red, d.backColor->green, d.backColor->blue)));
    if (!ownBrush) return failure.Fail("CreateSolidBrush");
    backBrush = static_cast<HBRUSH>(ownBrush.get());
  } else {
    backBrush = GetSysColorBrush(COLOR_BTNFACE);
  }
  if (!d.mouseIcon.empty()) {
    status = LoadIconImage(d.mouseIcon, 32, "the mouse pointer of " + name, &ownCursor, failure);
    if (status < 0) return status;
    cursor = ownCursor.get();
  } else {
    cursor = LoadCursorW(nullptr, IDC_ARROW);
    if (!cursor) return failure.Fail("LoadCursor");
  }
  if (!d.icon.empty()) {
    status = LoadIconImage(d.icon, GetSystemMetrics(SM_CXICON), "the icon of " + name, &bigIcon, failure);
    if (status < 0) return status;
    status = LoadIconImage(d.icon, GetSystemMetrics(SM_CXSMICON), "the icon of " + name, &smallIcon, failure);
    if (status < 0) return status;
  }
  return platform::kOk;
}

platform::Status WindowPeer::EnsureBackBuffer(HDC screen, int width, int height, Failure& failure) {
  if (width <= backSize.cx && height <= backSize.cy) return platform::kOk;
  width = std::max<int>(width, backSize.cx);
  height = std::max<int>(height, backSize.cy);
  GdiObject bitmap(CreateCompatibleBitmap(screen, width, height));
  if (!bitmap) return failure.Fail("CreateCompatibleBitmap");
  if (!backDc) {
    backDc.reset(CreateCompatibleDC(screen));
    if (!backDc) return failure.Fail("CreateCompatibleDC");
  }
  SelectObject(backDc.get(), bitmap.get());
  backBitmap = std::move(bitmap);
  backSize = SIZE{width, height};
  return platform::kOk;
}

void WindowPeer::Paint(HDC target, const RECT& area) const {
  HDC back = backDc.get();
  const LoadedPicture& picture = background;
  // The background colour only where the picture does not reach.
  if (area.right > picture.width) {
    RECT right{std::max<LONG>(area.left, picture.width), area.top, area.right, area.bottom};
    FillRect(back, &right, backBrush);
  }
  if (area.bottom > picture.height) {
    RECT below{area.left, std::max<LONG>(area.top, picture.height), std::min<LONG>(area.right, picture.width),
               area.bottom};
    if (below.right > below.left) FillRect(back, &below, backBrush);
  }
  const LONG pictureRight = std::min<LONG>(area.right, picture.width);
  const LONG pictureBottom = std::min<LONG>(area.bottom, picture.height);
  if (picture.dc && pictureRight > area.left && pictureBottom > area.top) {
    BitBlt(back, area.left, area.top, pictureRight - area.left, pictureBottom - area.top, picture.dc.get(),
           area.left, area.top, SRCCOPY);
  }
  for (const ImageState& image : images) {
    if (!image.visible) continue;
    RECT visible;
    RECT drawn = image.rect;
    drawn.right = std::min<LONG>(drawn.right, drawn.left + image.picture.width);
    drawn.bottom = std::min<LONG>(drawn.bottom, drawn.top + image.picture.height);
    if (!IntersectRect(&visible, &drawn, &area)) continue;
    BitBlt(back, visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top,
           image.picture.dc.get(), visible.left - image.rect.left, visible.top - image.rect.top, SRCCOPY);
  }
  BitBlt(target, area.left, area.top, area.right - area.left, area.bottom - area.top, back, area.left, area.top,
         SRCCOPY);
}

platform::Status WindowPeer::MoveImage(std::size_t index, int left, Failure& failure) {
  ImageState& state = images.at(index);
  if (left == state.rect.left) return platform::kOk;
  const RECT previous = state.rect;
  OffsetRect(&state.rect, left - state.rect.left, 0);
  // Drawn now rather than through an invalidation and a later WM_PAINT: the image must show at
  // its new place before the caller goes on (a tick busy-waits next), and each round trip to
  // the window server would add to every step's time.
  HDC dc = GetDC(hwnd);  // the window's own DC (CS_OWNDC): no new DC per move
  if (!dc) return failure.Fail("GetDC");
  // Only what changed: the strip the image leaves, composed as a repaint is, and the image at
  // its new place straight from its picture where it shows, nothing lies over it and it fills
  // its rect.
  RECT leftBehind;
  const bool topmost = &state == &images.back();
  const bool filled = state.rect.right - state.rect.left <= state.picture.width &&
                      state.rect.bottom - state.rect.top <= state.picture.height;
  if (state.visible && topmost && filled && SubtractRect(&leftBehind, &previous, &state.rect)) {
    Paint(dc, leftBehind);
    BitBlt(dc, state.rect.left, state.rect.top, state.rect.right - state.rect.left,
           state.rect.bottom - state.rect.top, state.picture.dc.get(), 0, 0, SRCCOPY);
  } else {
    RECT changed;
    UnionRect(&changed, &previous, &state.rect);
    Paint(dc, changed);
  }
  ReleaseDC(hwnd, dc);
  // Wine hands a window's drawing to the X server when its thread next checks its queue, or
  // up to 50 ms later if it keeps busy, as a tick's busy-wait does. Asking for no queue status
  // hands it over now with one round trip to the wineserver, reads no input and dispatches no
  // message; a wait of no time would also read input, make a second round trip and yield the
  // processor. On Windows it costs next to nothing.
  GetQueueStatus(0);
  return platform::kOk;
}

}  // namespace win32
