#include "platform/win32/win32_runtime.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/units.h"
#include "platform/win32/gdi.h"
#include "platform/win32/win32_error.h"

namespace win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"ZephandrelForm";
// Activation is delivered as a posted message of our own, so that Form_Activate runs as an
// event of its own after the one that showed the window, and before any key: the queue hands
// out posted messages before input.
constexpr UINT kActivateMessage = WM_APP + 1;
constexpr UINT_PTR kFirstTimerId = 1;

// A picture made ready to draw: a memory DC with the bitmap selected into it.
struct LoadedPicture {
  GdiObject bitmap;
  MemoryDc dc;
  int width = 0;
  int height = 0;
};

struct ImageState {
  LoadedPicture picture;
  RECT rect{};  // client pixels
  bool visible = true;
};

}  // namespace

// What the runtime keeps for a loaded window.
class WindowPeer final {
 public:
  ~WindowPeer() {
    if (hwnd) {
      // The window's last messages go to the default procedure: its form is going, or the runtime.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      DestroyWindow(hwnd);
    }
    if (cursorOwned && cursor) DestroyIcon(cursor);
    if (bigIcon) DestroyIcon(bigIcon);
    if (smallIcon) DestroyIcon(smallIcon);
  }

  HWND hwnd = nullptr;
  LoadedPicture background;
  std::vector<ImageState> images;
  // Composes each repaint off screen so that the picture and the images reach the window in
  // one copy; made once per client size, never per move.
  GdiObject backBitmap;
  MemoryDc backDc;
  SIZE backSize{};
  HBRUSH backBrush = nullptr;  // the definition's colour, or the system's window colour
  GdiObject ownBrush;
  HCURSOR cursor = nullptr;
  bool cursorOwned = false;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  std::vector<UINT_PTR> timers;
  bool clickArmed = false;
  std::optional<platform::UserScale> userScale;  // set by Scale; until then, twips
};

namespace {

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

platform::Status LoadPicture(const platform::PictureData& data, const std::string& what, HDC screen,
                             LoadedPicture* out) {
  std::string why;
  const std::optional<platform::BitmapView> view = platform::ParseBitmap(data, &why);
  if (!view) return Fail(what + " failed to load", why);
  HBITMAP bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(view->info), CBM_INIT,
                                  view->bits, reinterpret_cast<const BITMAPINFO*>(view->info), DIB_RGB_COLORS);
  if (!bitmap) return Fail("CreateDIBitmap");
  out->bitmap.reset(bitmap);
  out->dc.reset(CreateCompatibleDC(screen));
  if (!out->dc) return Fail("CreateCompatibleDC");
  SelectObject(out->dc.get(), bitmap);
  out->width = view->width;
  out->height = view->height;
  return platform::kOk;
}

platform::Status LoadIconImage(const platform::PictureData& data, int size, const std::string& what,
                               HICON* out) {
  std::string why;
  const auto images = platform::ParseIcon(data, &why);
  if (!images) return Fail(what + " failed to load", why);
  const platform::IconImage* image = platform::PickIconImage(*images, size);
  *out = CreateIconFromResourceEx(const_cast<BYTE*>(image->bytes), static_cast<DWORD>(image->size), TRUE,
                                  0x00030000, image->width, image->height, LR_DEFAULTCOLOR);
  if (!*out) return Fail("CreateIconFromResourceEx");
  return platform::kOk;
}

DWORD StyleOf(const platform::FormDefinition& d) {
  DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  if (d.border == platform::BorderStyle::kFixedDialog) style |= WS_DLGFRAME;
  if (d.controlBox) style |= WS_SYSMENU;
  if (d.minButton) style |= WS_MINIMIZEBOX;
  if (d.maxButton) style |= WS_MAXIMIZEBOX;
  return style;
}

DWORD ExStyleOf(const platform::FormDefinition& d) {
  return d.border == platform::BorderStyle::kFixedDialog ? WS_EX_DLGMODALFRAME : 0;
}

// The window rectangle whose client area is the whole monitor: the frame, if any, lies off it.
RECT MaximizedRect(HWND hwnd, const platform::FormDefinition& d) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT rect = monitor.rcMonitor;
  AdjustWindowRectEx(&rect, StyleOf(d), FALSE, ExStyleOf(d));
  return rect;
}

platform::Status EnsureBackBuffer(WindowPeer& peer, HDC screen, int width, int height) {
  if (width <= peer.backSize.cx && height <= peer.backSize.cy) return platform::kOk;
  width = std::max<int>(width, peer.backSize.cx);
  height = std::max<int>(height, peer.backSize.cy);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  if (!bitmap) return Fail("CreateCompatibleBitmap");
  if (!peer.backDc) {
    peer.backDc.reset(CreateCompatibleDC(screen));
    if (!peer.backDc) {
      DeleteObject(bitmap);
      return Fail("CreateCompatibleDC");
    }
  }
  SelectObject(peer.backDc.get(), bitmap);
  peer.backBitmap.reset(bitmap);
  peer.backSize = SIZE{width, height};
  return platform::kOk;
}

void Paint(WindowPeer& peer, HDC target, const RECT& area) {
  HDC back = peer.backDc.get();
  const LoadedPicture& picture = peer.background;
  // The background colour only where the picture does not reach.
  if (area.right > picture.width) {
    RECT right{std::max<LONG>(area.left, picture.width), area.top, area.right, area.bottom};
    FillRect(back, &right, peer.backBrush);
  }
  if (area.bottom > picture.height) {
    RECT below{area.left, std::max<LONG>(area.top, picture.height), std::min<LONG>(area.right, picture.width),
               area.bottom};
    if (below.right > below.left) FillRect(back, &below, peer.backBrush);
  }
  const LONG pictureRight = std::min<LONG>(area.right, picture.width);
  const LONG pictureBottom = std::min<LONG>(area.bottom, picture.height);
  if (picture.dc && pictureRight > area.left && pictureBottom > area.top) {
    BitBlt(back, area.left, area.top, pictureRight - area.left, pictureBottom - area.top, picture.dc.get(),
           area.left, area.top, SRCCOPY);
  }
  for (const ImageState& image : peer.images) {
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

// The modifiers as they were when the key message was posted. One GetKeyboardState, not a
// GetKeyState per key: under Wine each is a round trip to the wineserver, and a held key's
// repeats arrive between the ticks of a travel.
std::int16_t ShiftState() {
  BYTE keys[256];
  if (!GetKeyboardState(keys)) return 0;
  std::int16_t shift = 0;
  if (keys[VK_SHIFT] & 0x80) shift |= 1;
  if (keys[VK_CONTROL] & 0x80) shift |= 2;
  if (keys[VK_MENU] & 0x80) shift |= 4;
  return shift;
}

}  // namespace

Win32Runtime::Win32Runtime(HINSTANCE instance) : instance_(instance) {
  HDC screen = GetDC(nullptr);
  if (screen) {
    dpiX_ = GetDeviceCaps(screen, LOGPIXELSX);
    dpiY_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
}

Win32Runtime::~Win32Runtime() = default;

bool Win32Runtime::IsLoaded(const platform::Form& form) const { return peers_.contains(&form); }

WindowPeer& Win32Runtime::PeerOf(const platform::Form& form) const { return *peers_.at(&form); }

platform::Status Win32Runtime::Load(platform::Form& form) {
  if (IsLoaded(form)) return platform::kOk;
  const platform::FormDefinition& d = form.Definition();
  const std::string name = d.name;

  if (!windowClass_) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // An own DC per window: moving the hand draws at once without taking a DC from the cache.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = &Win32Runtime::WindowProc;
    wc.hInstance = instance_;
    wc.lpszClassName = kWindowClass;
    windowClass_ = RegisterClassExW(&wc);
    if (!windowClass_) return Fail("RegisterClassEx");
  }

  auto peer = std::make_unique<WindowPeer>();
  HDC screen = GetDC(nullptr);
  if (!screen) return Fail("GetDC");
  struct ScreenDc {
    HDC dc;
    ~ScreenDc() { ReleaseDC(nullptr, dc); }
  } screenGuard{screen};

  platform::Status status = platform::kOk;
  if (!d.picture.empty()) {
    status = LoadPicture(d.picture, "the picture of " + name, screen, &peer->background);
    if (status < 0) return status;
  }
  for (const platform::ImageDefinition& image : d.images) {
    ImageState state;
    status = LoadPicture(image.picture, "the picture of " + name + "." + image.name, screen, &state.picture);
    if (status < 0) return status;
    state.rect.left = platform::TwipsToPixels(image.leftTwips, dpiX_);
    state.rect.top = platform::TwipsToPixels(image.topTwips, dpiY_);
    state.rect.right = state.rect.left + platform::TwipsToPixels(image.widthTwips, dpiX_);
    state.rect.bottom = state.rect.top + platform::TwipsToPixels(image.heightTwips, dpiY_);
    state.visible = image.visible;
    peer->images.push_back(std::move(state));
  }
  if (d.backColor) {
    peer->ownBrush.reset(CreateSolidBrush(RGB(d.backColor->red, d.backColor->green, d.backColor->blue)));
    if (!peer->ownBrush) return Fail("CreateSolidBrush");
    peer->backBrush = static_cast<HBRUSH>(peer->ownBrush.get());
  } else {
    peer->backBrush = GetSysColorBrush(COLOR_BTNFACE);
  }
  if (!d.mouseIcon.empty()) {
    HICON cursor = nullptr;
    status = LoadIconImage(d.mouseIcon, 32, "the mouse pointer of " + name, &cursor);
    if (status < 0) return status;
    peer->cursor = cursor;
    peer->cursorOwned = true;
  } else {
    peer->cursor = LoadCursorW(nullptr, IDC_ARROW);
    if (!peer->cursor) return Fail("LoadCursor");
  }
  if (!d.icon.empty()) {
    status = LoadIconImage(d.icon, GetSystemMetrics(SM_CXICON), "the icon of " + name, &peer->bigIcon);
    if (status < 0) return status;
    status = LoadIconImage(d.icon, GetSystemMetrics(SM_CXSMICON), "the icon of " + name, &peer->smallIcon);
    if (status < 0) return status;
  }

  // The normal (not maximised) place: the client size of the definition, centred if asked.
  RECT rect{0, 0, platform::TwipsToPixels(d.clientWidthTwips, dpiX_),
            platform::TwipsToPixels(d.clientHeightTwips, dpiY_)};
  if (!AdjustWindowRectEx(&rect, StyleOf(d), FALSE, ExStyleOf(d))) return Fail("AdjustWindowRectEx");
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Left to the system otherwise; for a popup window the system's choice is the corner.
  int x = 0;
  int y = 0;
  if (d.position == platform::StartUpPosition::kCenterScreen) {
    x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }

  // Known before the window is, so that the messages of its making find it.
  WindowPeer& p = *peers_.emplace(&form, std::move(peer)).first->second;
  HWND hwnd = CreateWindowExW(ExStyleOf(d), kWindowClass, Widen(d.caption).c_str(), StyleOf(d), x, y, width,
                              height, nullptr, nullptr, instance_, &form);
  if (!hwnd) {
    const platform::Status failed = Fail("CreateWindowEx");
    peers_.erase(&form);
    return failed;
  }
  p.hwnd = hwnd;
  if (p.bigIcon) SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(p.bigIcon));
  if (p.smallIcon) SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(p.smallIcon));

  RECT client{};
  if (!GetClientRect(hwnd, &client)) return Fail("GetClientRect");
  status = EnsureBackBuffer(p, screen, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  if (status < 0) return status;

  // Timers tick from the window's loading on.
  for (std::size_t i = 0; i < d.timers.size(); ++i) {
    if (!d.timers[i].enabled) continue;
    const UINT_PTR id = kFirstTimerId + i;
    // Named before the call: making the text could change the error code that Fail reads.
    const std::string call = "SetTimer for " + name + "." + d.timers[i].name;
    if (!SetTimer(hwnd, id, std::max<UINT>(d.timers[i].intervalMs, USER_TIMER_MINIMUM), nullptr)) {
      return Fail(call.c_str());
    }
    p.timers.push_back(id);
  }
  return platform::kOk;
}

platform::Status Win32Runtime::Show(platform::Form& form) {
  platform::Status status = Load(form);
  if (status < 0) return status;
  WindowPeer& peer = PeerOf(form);
  const platform::FormDefinition& d = form.Definition();
  const bool maximized = d.state == platform::WindowState::kMaximized;
  ShowWindow(peer.hwnd, maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  if (maximized) {
    // Without a window manager, Wine does not resize the X window on maximising: place it
    // over the whole monitor ourselves.
    const RECT rect = MaximizedRect(peer.hwnd, d);
    if (!SetWindowPos(peer.hwnd, HWND_TOP, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                      SWP_NOACTIVATE)) {
      return Fail("SetWindowPos");
    }
  }
  // Ask to be made active. The system may refuse (another program has the foreground and
  // Windows keeps focus from being stolen): the window is shown all the same, and Form_Activate
  // runs when it does become active (WM_ACTIVATE), as when the user clicks it. So neither
  // refusal is a failure of Show.
  SetForegroundWindow(peer.hwnd);
  if (SetActiveWindow(peer.hwnd) || GetActiveWindow() == peer.hwnd) SetFocus(peer.hwnd);
  return platform::kOk;
}

platform::Status Win32Runtime::Hide(platform::Form& form) {
  platform::Status status = Load(form);
  if (status < 0) return status;
  ShowWindow(PeerOf(form).hwnd, SW_HIDE);
  return platform::kOk;
}

platform::Status Win32Runtime::Scale(platform::Form& form, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                                     std::int16_t y2) {
  platform::Status status = Load(form);
  if (status < 0) return status;
  WindowPeer& peer = PeerOf(form);
  RECT client{};
  if (!GetClientRect(peer.hwnd, &client)) return Fail("GetClientRect");
  peer.userScale = platform::UserScale{double(x1), double(y1), double(x2), double(y2), int(client.right),
                                       int(client.bottom)};
  return platform::kOk;
}

platform::Status Win32Runtime::Left(platform::Image& image, float value) {
  platform::Form& form = image.Owner();
  platform::Status status = Load(form);
  if (status < 0) return status;
  WindowPeer& peer = PeerOf(form);
  ImageState& state = peer.images.at(image.Index());
  const int left = platform::XToPixels(value, peer.userScale, dpiX_);
  if (left == state.rect.left) return platform::kOk;
  const RECT previous = state.rect;
  OffsetRect(&state.rect, left - state.rect.left, 0);
  // Drawn now rather than through an invalidation and a later WM_PAINT: the hand must show at
  // its new place before the caller goes on (a tick busy-waits next), and each round trip to
  // the window server would add to every step's time.
  HDC dc = GetDC(peer.hwnd);  // the window's own DC (CS_OWNDC): no new DC per move
  if (!dc) return Fail("GetDC");
  // Only what changed: the strip the image leaves, composed as a repaint is, and the image at
  // its new place straight from its picture where nothing lies over it and it fills its rect.
  RECT leftBehind;
  const bool topmost = &state == &peer.images.back();
  const bool filled = state.rect.right - state.rect.left <= state.picture.width &&
                      state.rect.bottom - state.rect.top <= state.picture.height;
  if (topmost && filled && SubtractRect(&leftBehind, &previous, &state.rect)) {
    Paint(peer, dc, leftBehind);
    BitBlt(dc, state.rect.left, state.rect.top, state.rect.right - state.rect.left,
           state.rect.bottom - state.rect.top, state.picture.dc.get(), 0, 0, SRCCOPY);
  } else {
    RECT changed;
    UnionRect(&changed, &previous, &state.rect);
    Paint(peer, dc, changed);
  }
  ReleaseDC(peer.hwnd, dc);
  // Wine hands a window's drawing to the X server when its thread next checks its queue, or
  // up to 50 ms later if it keeps busy, as a tick's busy-wait does. Asking for no queue status
  // hands it over now with one round trip to the wineserver, reads no input and dispatches no
  // message; a wait of no time would also read input, make a second round trip and yield the
  // processor. On Windows it costs next to nothing.
  GetQueueStatus(0);
  return platform::kOk;
}

void Win32Runtime::End() { ExitProcess(0); }

void Win32Runtime::FormDestroyed(const platform::Form& form) { peers_.erase(&form); }

std::string Win32Runtime::DescribeStatus(platform::Status status) { return Describe(status); }

void Win32Runtime::StopTimers() {
  for (auto& loaded : peers_) {
    WindowPeer& peer = *loaded.second;
    for (UINT_PTR id : peer.timers) KillTimer(peer.hwnd, id);
    peer.timers.clear();
  }
}

void Win32Runtime::ShowError(const std::string& message) {
  // The meter window hides the pointer and covers the screen: the box must come to the top.
  MessageBoxW(nullptr, Widen(message).c_str(), L"Zephandrel",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST | MB_TASKMODAL);
}

void Win32Runtime::Terminate(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

void Win32Runtime::QueryPerformanceCounter(std::int64_t* value) {
  ::QueryPerformanceCounter(reinterpret_cast<LARGE_INTEGER*>(value));
}

void Win32Runtime::QueryPerformanceFrequency(std::int64_t* value) {
  ::QueryPerformanceFrequency(reinterpret_cast<LARGE_INTEGER*>(value));
}

int Win32Runtime::Run() {
  MSG msg;
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) {
      platform::DefaultErrorHandling(*this, "Run-time error: " + Describe(Fail("GetMessage")));
      return platform::kRuntimeErrorExitCode;
    }
    if (got == 0) return static_cast<int>(msg.wParam);
    // No TranslateMessage: no handler takes characters, and WM_SYSCHAR would only beep.
    DispatchMessageW(&msg);
  }
}

LRESULT CALLBACK Win32Runtime::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::Form* form = nullptr;
  if (message == WM_NCCREATE) {
    form = static_cast<platform::Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  } else {
    form = reinterpret_cast<platform::Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
  auto& runtime = static_cast<Win32Runtime&>(platform::CurrentRuntime());
  if (!runtime.IsLoaded(*form)) return DefWindowProcW(hwnd, message, wParam, lParam);
  return runtime.Handle(*form, hwnd, message, wParam, lParam);
}

LRESULT Win32Runtime::Handle(platform::Form& form, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPeer& peer = PeerOf(form);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel; erasing first would flicker
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        if (!IsRectEmpty(&ps.rcPaint)) Paint(peer, dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    case WM_SIZE: {
      HDC screen = GetDC(nullptr);
      const platform::Status status = EnsureBackBuffer(peer, screen, LOWORD(lParam), HIWORD(lParam));
      ReleaseDC(nullptr, screen);
      // Without a buffer the window cannot paint: give up loudly, not with a blank window.
      if (status < 0) platform::RunEvent(*this, [status] { platform::CheckStatus(status, "Resize"); });
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      const RECT rect = MaximizedRect(hwnd, form.Definition());
      info->ptMaxPosition = POINT{rect.left, rect.top};
      info->ptMaxSize = POINT{rect.right - rect.left, rect.bottom - rect.top};
      info->ptMaxTrackSize = info->ptMaxSize;
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(peer.cursor);
        return TRUE;
      }
      break;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) PostMessageW(hwnd, kActivateMessage, 0, 0);
      break;
    case kActivateMessage:
      platform::RunEvent(*this, [&form] { form.Form_Activate(); });
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // Alt, F10 and Alt combinations come as system keys; they are keys like any other here,
      // and never reach the default menu and close handling.
      std::int16_t keyCode = static_cast<std::int16_t>(wParam);
      const std::int16_t shift = ShiftState();
      platform::RunEvent(*this, [&] { form.Form_KeyDown(keyCode, shift); });
      return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      std::int16_t keyCode = static_cast<std::int16_t>(wParam);
      const std::int16_t shift = ShiftState();
      platform::RunEvent(*this, [&] { form.Form_KeyUp(keyCode, shift); });
      return 0;
    }
    case WM_SYSCHAR:
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_LBUTTONDOWN:
      // A click is a press and a release in the client area: the capture makes sure the
      // release is seen wherever it happens. Where no click is handled, both are let go:
      // each capture and its release cost Wine a round of messages and a synthetic move.
      if (!form.HandlesClick()) return 0;
      peer.clickArmed = true;
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      if (!form.HandlesClick()) return 0;
      const bool armed = peer.clickArmed;
      peer.clickArmed = false;
      ReleaseCapture();
      RECT client;
      const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (armed && GetClientRect(hwnd, &client) && PtInRect(&client, at)) {
        platform::RunEvent(*this, [&form] { form.Form_Click(); });
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      peer.clickArmed = false;
      return 0;
    case WM_TIMER: {
      const std::size_t index = wParam - kFirstTimerId;
      if (index < form.Definition().timers.size()) {
        platform::RunEvent(*this, [&form, index] { form.TimerTick(index); });
      }
      return 0;
    }
    case WM_CLOSE:
      // The program offers no close; where the platform closes a window anyway (Alt+F4 through
      // a window manager, a task list), end as Esc does rather than leave a process behind
      // with no window to end it.
      End();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace win32
