// The minimal windowed baseline: what a step needs of the platform and nothing more. A window
// (not drawn), a 1 ms timer (10 ms in effect), and in each WM_TIMER of a rise the busy-wait of
// the next step; each tick is stamped on the performance counter as its handler is entered and
// as the busy-wait returns. Between rises the ticks return at once, as the meter's do at rest.
#include <windows.h>

#include "bench/baselines/step_log.h"

namespace {

using namespace bench::baseline;

constexpr wchar_t kClass[] = L"ZephandrelWindowedBaseline";
constexpr UINT_PTR kTimerId = 1;

StepLog steps;
std::vector<int> positions;
std::int64_t frequency = 0;
std::int64_t restUntil = 0;  // counter value before which ticks only return
int travel = 0, step = 0;

void Tick() {
  const std::int64_t entry = Now();
  if (entry < restUntil) return;
  DelayAfter(positions[step]);
  steps.Record(travel, step, entry, Now());
  if (++step < bench::kTravelSteps) return;
  step = 0;
  restUntil = Now() + frequency * kRestMs / 1000;
  if (++travel == kTravels) PostQuitMessage(steps.Write() ? 0 : 1);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    if (travel < kTravels) Tick();
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  UseSystemCounter();
  positions = bench::TravelPositions(true);
  QueryPerformanceFrequency(reinterpret_cast<LARGE_INTEGER*>(&frequency));

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClass;
  if (!RegisterClassExW(&wc)) return 2;
  // Shown over the whole screen like the meter window, with the keyboard focus.
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HWND hwnd = CreateWindowExW(0, kClass, L"zeph_windowed", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                              instance, nullptr);
  if (!hwnd) return 2;
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  restUntil = Now() + frequency * kSettleMs / 1000;
  if (!SetTimer(hwnd, kTimerId, 1, nullptr)) return 2;

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return static_cast<int>(msg.wParam);
}
