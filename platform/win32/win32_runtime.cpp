#include "platform/win32/win32_runtime.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/units.h"
#include "platform/win32/gdi.h"
#include "platform/win32/window_peer.h"

namespace win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"ZephandrelForm";
// Activation is delivered as a posted message of our own, so that Form_Activate runs as an
// event of its own after the one that showed the window, and before any key: the queue hands
// out posted messages before input.
constexpr UINT kActivateMessage = WM_APP + 1;
constexpr UINT_PTR kFirstTimerId = 1;

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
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
  const ScreenDc screen;
  if (screen) {
    dpiX_ = GetDeviceCaps(screen.get(), LOGPIXELSX);
    dpiY_ = GetDeviceCaps(screen.get(), LOGPIXELSY);
  }
}

Win32Runtime::~Win32Runtime() = default;

bool Win32Runtime::IsLoaded(const platform::Form& form) const { return peers_.contains(&form); }

WindowPeer& Win32Runtime::PeerOf(const platform::Form& form) const { return *peers_.at(&form); }

platform::Status Win32Runtime::Load(platform::Form& form) {
  if (IsLoaded(form)) return platform::kOk;
  const platform::FormDefinition& d = form.Definition();

  if (!windowClass_) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // An own DC per window: moving the hand draws at once without taking a DC from the cache.
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = &Win32Runtime::WindowProc;
    wc.hInstance = instance_;
    wc.lpszClassName = kWindowClass;
    windowClass_ = RegisterClassExW(&wc);
    if (!windowClass_) return failure_.Fail("RegisterClassEx");
  }

  const ScreenDc screen;
  if (!screen) return failure_.Fail("GetDC");
  // Every step below that fails leaves nothing behind: the peer, and with it the window once
  // made, goes when this returns; only a whole window is kept.
  auto peer = std::make_unique<WindowPeer>(*this, form);
  platform::Status status = peer->LoadPictures(screen.get(), dpiX_, dpiY_, failure_);
  if (status < 0) return status;

  // The normal (not maximised) place: the client size of the definition, centred if asked.
  RECT rect{0, 0, platform::TwipsToPixels(d.clientWidthTwips, dpiX_),
            platform::TwipsToPixels(d.clientHeightTwips, dpiY_)};
  if (!AdjustWindowRectEx(&rect, StyleOf(d), FALSE, ExStyleOf(d))) return failure_.Fail("AdjustWindowRectEx");
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Left to the system otherwise; for a popup window the system's choice is the corner.
  int x = 0;
  int y = 0;
  if (d.position == platform::StartUpPosition::kCenterScreen) {
    x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }

  // The window holds its peer from its first message on (WindowProc), so that the messages of
  // its making find it.
  if (!CreateWindowExW(ExStyleOf(d), kWindowClass, Widen(d.caption).c_str(), StyleOf(d), x, y, width, height,
                       nullptr, nullptr, instance_, peer.get())) {
    return failure_.Fail("CreateWindowEx");
  }
  const HWND hwnd = peer->hwnd;
  if (peer->bigIcon) SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(peer->bigIcon.get()));
  if (peer->smallIcon) SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(peer->smallIcon.get()));

  RECT client{};
  if (!GetClientRect(hwnd, &client)) return failure_.Fail("GetClientRect");
  status = peer->EnsureBackBuffer(screen.get(), std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1),
                                  failure_);
  if (status < 0) return status;

  // Timers tick from the window's loading on.
  for (std::size_t i = 0; i < d.timers.size(); ++i) {
    if (!d.timers[i].enabled) continue;
    const UINT_PTR id = kFirstTimerId + i;
    // Named before the call: making the text could change the error code that Fail reads.
    const std::string call = std::string("SetTimer for ") + d.name + "." + d.timers[i].name;
    if (!SetTimer(hwnd, id, std::max<UINT>(d.timers[i].intervalMs, USER_TIMER_MINIMUM), nullptr)) {
      return failure_.Fail(call.c_str());
    }
    peer->timers.push_back(id);
  }
  peers_.emplace(&form, std::move(peer));
  return platform::kOk;
}

platform::Status Win32Runtime::Show(platform::Form& form) {
  failure_.Clear();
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
      return failure_.Fail("SetWindowPos");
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
  failure_.Clear();
  platform::Status status = Load(form);
  if (status < 0) return status;
  ShowWindow(PeerOf(form).hwnd, SW_HIDE);
  return platform::kOk;
}

platform::Status Win32Runtime::Scale(platform::Form& form, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                                     std::int16_t y2) {
  failure_.Clear();
  platform::Status status = Load(form);
  if (status < 0) return status;
  WindowPeer& peer = PeerOf(form);
  RECT client{};
  if (!GetClientRect(peer.hwnd, &client)) return failure_.Fail("GetClientRect");
  peer.userScale = platform::UserScale{double(x1), double(y1), double(x2), double(y2), int(client.right),
                                       int(client.bottom)};
  return platform::kOk;
}

platform::Status Win32Runtime::Left(platform::Image& image, float value) {
  failure_.Clear();
  platform::Form& form = image.Owner();
  platform::Status status = Load(form);
  if (status < 0) return status;
  WindowPeer& peer = PeerOf(form);
  return peer.MoveImage(image.Index(), platform::XToPixels(value, peer.userScale, dpiX_), failure_);
}

void Win32Runtime::End() { ExitProcess(0); }

void Win32Runtime::FormDestroyed(const platform::Form& form) { peers_.erase(&form); }

std::string Win32Runtime::DescribeStatus(platform::Status status) { return failure_.Describe(status); }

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
      platform::DefaultErrorHandling(*this, "Run-time error: " + failure_.Describe(failure_.Fail("GetMessage")));
      return platform::kRuntimeErrorExitCode;
    }
    if (got == 0) return static_cast<int>(msg.wParam);
    // No TranslateMessage: no handler takes characters, and WM_SYSCHAR would only beep.
    DispatchMessageW(&msg);
  }
}

LRESULT CALLBACK Win32Runtime::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPeer* peer = nullptr;
  if (message == WM_NCCREATE) {
    peer = static_cast<WindowPeer*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    peer->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(peer));
  } else {
    peer = reinterpret_cast<WindowPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!peer) return DefWindowProcW(hwnd, message, wParam, lParam);
  return peer->runtime.Handle(*peer, message, wParam, lParam);
}

LRESULT Win32Runtime::Handle(WindowPeer& peer, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::Form& form = peer.form;
  const HWND hwnd = peer.hwnd;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel; erasing first would flicker
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) {
        if (!IsRectEmpty(&ps.rcPaint)) peer.Paint(dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
      }
      return 0;
    }
    case WM_SIZE: {
      const ScreenDc screen;
      failure_.Clear();
      const platform::Status status =
          screen ? peer.EnsureBackBuffer(screen.get(), LOWORD(lParam), HIWORD(lParam), failure_) : failure_.Fail("GetDC");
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
