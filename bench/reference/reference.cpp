// The meter window done the straightforward way, as a yardstick for Zephandrel.exe: one
// borderless window over the whole screen showing the meter at once, a 1 ms timer, the hand
// stepped and paced exactly as Zephandrel paces it, but every step repaints the whole client
// area through a full-window back buffer. Whatever it costs is what the platform costs.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/picture.h"

ZEPH_DECLARE_EMBEDDED(scale_bmp);
ZEPH_DECLARE_EMBEDDED(hand_bmp);

namespace {

constexpr wchar_t kClass[] = L"ZephandrelReference";
constexpr int kHandTop = 328;
constexpr int kUserWidth = 210;
constexpr UINT_PTR kTimerId = 1;

struct Picture {
  HDC dc = nullptr;
  int width = 0;
  int height = 0;
};

struct State {
  Picture scale, hand;
  HDC back = nullptr;  // the whole client area, composed before each copy to the window
  int width = 0, height = 0;
  HBRUSH white = nullptr;
  std::int16_t position = 0, direction = 0;
  int handLeft = 0;
} state;

[[noreturn]] void Die(const wchar_t* what) {
  MessageBoxW(nullptr, what, L"zeph_reference", MB_OK | MB_ICONERROR);
  ExitProcess(1);
}

Picture Load(const platform::PictureData& data, HDC screen) {
  std::string why;
  const std::optional<platform::BitmapView> view = platform::ParseBitmap(data, &why);
  if (!view) Die(L"a picture failed to load");
  HBITMAP bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(view->info), CBM_INIT,
                                  view->bits, reinterpret_cast<const BITMAPINFO*>(view->info), DIB_RGB_COLORS);
  HDC dc = CreateCompatibleDC(screen);
  if (!bitmap || !dc) Die(L"CreateDIBitmap or CreateCompatibleDC failed");
  SelectObject(dc, bitmap);
  return {dc, view->width, view->height};
}

// The same wait as Zephandrel's: a spin on the performance counter, compared in single precision.
void Delay(float milliseconds) {
  LARGE_INTEGER start, frequency, now;
  QueryPerformanceCounter(&start);
  QueryPerformanceFrequency(&frequency);
  const float target = static_cast<float>(static_cast<double>(milliseconds) / 1000.0);
  for (;;) {
    QueryPerformanceCounter(&now);
    const float elapsed = static_cast<float>(static_cast<double>(now.QuadPart - start.QuadPart) /
                                             static_cast<double>(frequency.QuadPart));
    if (elapsed > target) return;
  }
}

void Compose() {
  RECT all{0, 0, state.width, state.height};
  FillRect(state.back, &all, state.white);
  BitBlt(state.back, 0, 0, state.scale.width, state.scale.height, state.scale.dc, 0, 0, SRCCOPY);
  BitBlt(state.back, state.handLeft, kHandTop, state.hand.width, state.hand.height, state.hand.dc, 0, 0, SRCCOPY);
}

void Tick(HWND hwnd) {
  if (state.position <= 0 || state.position >= 180) return;
  const double k = 3.14159265358979 / 180.0;
  state.position = static_cast<std::int16_t>(state.position + state.direction);
  const double s = std::sin(k * state.position);
  state.handLeft = static_cast<int>(std::lround(static_cast<double>(state.position) * state.width / kUserWidth));
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  Delay(static_cast<float>(30.0 - 20.0 * s));
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Compose();
      BitBlt(dc, 0, 0, state.width, state.height, state.back, 0, 0, SRCCOPY);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_ESCAPE) ExitProcess(0);
      state.direction = 1;
      if (state.position == 0) state.position = 1;
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      state.direction = -1;
      if (state.position == 180) state.position = 179;
      return 0;
    case WM_TIMER:
      Tick(hwnd);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  state.width = GetSystemMetrics(SM_CXSCREEN);
  state.height = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  state.scale = Load(ZEPH_EMBEDDED(scale_bmp), screen);
  state.hand = Load(ZEPH_EMBEDDED(hand_bmp), screen);
  state.back = CreateCompatibleDC(screen);
  HBITMAP backBitmap = CreateCompatibleBitmap(screen, state.width, state.height);
  if (!state.back || !backBitmap) Die(L"the back buffer could not be made");
  SelectObject(state.back, backBitmap);
  ReleaseDC(nullptr, screen);
  state.white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClass;
  if (!RegisterClassExW(&wc)) Die(L"RegisterClassEx failed");
  // Sized to the screen by hand: without a window manager Wine does not resize on maximising.
  HWND hwnd = CreateWindowExW(0, kClass, L"zeph_reference", WS_POPUP, 0, 0, state.width, state.height, nullptr,
                              nullptr, instance, nullptr);
  if (!hwnd) Die(L"CreateWindowEx failed");
  ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  SetWindowPos(hwnd, HWND_TOP, 0, 0, state.width, state.height, SWP_NOACTIVATE);
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  if (!SetTimer(hwnd, kTimerId, 1, nullptr)) Die(L"SetTimer failed");

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
