// Runs under Wine: checks of the real runtime that no operator can make happen. Prints one line
// per check and exits non-zero if any fails.
// - Windows whose pictures are broken fail to show with a status that says which picture and
//   why, before any window exists.
// - A window that the system refuses to activate (as Windows does when another program has
//   the foreground) still shows, and its activation event runs once it does become active.
// - A form that goes away takes its window with it.
// - An image control that is not visible is not drawn.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32_runtime.h"

namespace {

const unsigned char kTruncatedBitmap[] = {'B', 'M', 0, 0, 0, 0};
const unsigned char kNotAnIcon[] = {'B', 'M', 0, 0, 0, 0, 0, 0};

platform::FormDefinition Definition(const char* name, platform::PictureData picture,
                                    platform::PictureData mouseIcon,
                                    std::vector<platform::ImageDefinition> images) {
  return platform::FormDefinition{
      .name = name,
      .caption = "",
      .border = platform::BorderStyle::kNone,
      .controlBox = false,
      .minButton = false,
      .maxButton = false,
      .state = platform::WindowState::kMaximized,
      .clientWidthTwips = 1500,
      .clientHeightTwips = 1500,
      .position = platform::StartUpPosition::kWindowsDefault,
      .backColor = std::nullopt,
      .picture = picture,
      .mouseIcon = mouseIcon,
      .icon = {},
      .keyPreview = false,
      .timers = {{.name = "Timer1", .intervalMs = 1, .enabled = true}},
      .images = std::move(images),
  };
}

int failures = 0;

void Report(bool ok, const std::string& what) {
  failures += ok ? 0 : 1;
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  std::fflush(stdout);
}

void BrokenPicturesFailTheShow(const win32::Win32Runtime& runtime) {
  const platform::PictureData truncated{kTruncatedBitmap, sizeof kTruncatedBitmap};
  const platform::PictureData notAnIcon{kNotAnIcon, sizeof kNotAnIcon};
  const platform::FormDefinition definitions[] = {
      Definition("BrokenPicture", truncated, {}, {}),
      Definition("BrokenImage", {}, {},
                 {{.name = "Image1",
                   .picture = truncated,
                   .leftTwips = 0,
                   .topTwips = 0,
                   .widthTwips = 150,
                   .heightTwips = 150,
                   .visible = true}}),
      Definition("BrokenPointer", {}, notAnIcon, {}),
  };
  const char* expected[] = {
      "Show failed (status -2147467259): the picture of BrokenPicture failed to load: not a bitmap file",
      "Show failed (status -2147467259): the picture of BrokenImage.Image1 failed to load: not a bitmap file",
      "Show failed (status -2147467259): the mouse pointer of BrokenPointer failed to load: not an icon file",
  };
  for (int i = 0; i < 3; ++i) {
    platform::Form form(definitions[i]);
    std::string message = "no error";
    try {
      platform::CheckStatus(form.Show(), "Show");
    } catch (const platform::RuntimeError& error) {
      message = error.what();
    }
    Report(message == expected[i] && !runtime.IsLoaded(form), message);
  }
}

// A form that counts its activations.
class CountingForm : public platform::Form {
 public:
  using platform::Form::Form;
  void Form_Activate() override { ++activations; }
  int activations = 0;
};

HWND shown = nullptr;

BOOL CALLBACK FindShown(HWND hwnd, LPARAM) {
  if (!IsWindowVisible(hwnd)) return TRUE;
  shown = hwnd;
  return FALSE;
}

// Refuses every activation of this thread's windows, as focus-steal prevention does.
LRESULT CALLBACK RefuseActivation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Handles this thread's messages for a while, as the event loop would.
void Pump(DWORD ms) {
  const DWORD until = GetTickCount() + ms;
  MSG msg;
  while (static_cast<LONG>(until - GetTickCount()) > 0) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

void RefusedActivationIsNoFailure() {
  const platform::FormDefinition definition = Definition("Refused", {}, {}, {});
  CountingForm form(definition);
  HHOOK hook = SetWindowsHookExW(WH_CBT, RefuseActivation, nullptr, GetCurrentThreadId());
  Report(hook != nullptr, "the activation can be refused");
  const platform::Status status = form.Show();
  Pump(300);
  EnumThreadWindows(GetCurrentThreadId(), FindShown, 0);
  Report(status >= 0, "Show succeeds though the activation was refused (status " + std::to_string(status) + ")");
  Report(shown != nullptr, "the window shows");
  Report(form.activations == 0, "no activation event while it is not active");
  UnhookWindowsHookEx(hook);
  if (!shown) return;
  SetActiveWindow(shown);  // as a click on it would
  Pump(300);
  Report(form.activations == 1, "one activation event once it is activated (" +
                                    std::to_string(form.activations) + ")");
}

void DestroyedFormTakesItsWindow() {
  HWND window = nullptr;
  {
    platform::FormDefinition definition = Definition("Destroyed", {}, {}, {});
    definition.caption = "Destroyed";
    platform::Form form(definition);
    const platform::Status status = form.Hide();  // loads it without showing it
    window = FindWindowW(nullptr, L"Destroyed");
    Report(status >= 0 && window != nullptr, "a hidden form has a window");
  }
  Report(window && !IsWindow(window), "a destroyed form has none");
}

// A bitmap file of one colour.
std::vector<unsigned char> SolidBitmap(int width, int height, platform::Rgb colour) {
  const int stride = (width * 3 + 3) & ~3;
  std::vector<unsigned char> file(54 + static_cast<std::size_t>(stride) * height, 0);
  const auto put32 = [&](std::size_t at, std::uint32_t value) { std::memcpy(&file[at], &value, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  file[26] = 1;
  file[28] = 24;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel = &file[54 + static_cast<std::size_t>(y) * stride + x * 3];
      pixel[0] = colour.blue;
      pixel[1] = colour.green;
      pixel[2] = colour.red;
    }
  }
  return file;
}

void InvisibleImageIsNotDrawn() {
  const std::vector<unsigned char> red = SolidBitmap(10, 10, {255, 0, 0});
  const platform::PictureData picture{red.data(), red.size()};
  const auto image = [&](const char* name, int leftTwips, bool visible) {
    return platform::ImageDefinition{.name = name,
                                     .picture = picture,
                                     .leftTwips = leftTwips,
                                     .topTwips = 0,
                                     .widthTwips = 150,
                                     .heightTwips = 150,
                                     .visible = visible};
  };
  // At 96 dots per inch the shown image covers pixels 0-9, the hidden one 20-29.
  platform::FormDefinition definition =
      Definition("Images", {}, {}, {image("Shown", 0, true), image("Hidden", 300, false)});
  definition.caption = "Images";
  definition.backColor = platform::Rgb{255, 255, 255};
  platform::Form form(definition);
  const platform::Status status = form.Show();
  Pump(300);
  HWND window = FindWindowW(nullptr, L"Images");
  HDC dc = window ? GetDC(window) : nullptr;
  const COLORREF shown = dc ? GetPixel(dc, 5, 5) : CLR_INVALID;
  const COLORREF hidden = dc ? GetPixel(dc, 25, 5) : CLR_INVALID;
  if (dc) ReleaseDC(window, dc);
  Report(status >= 0 && shown == RGB(255, 0, 0), "a visible image is drawn");
  Report(status >= 0 && hidden == RGB(255, 255, 255), "an invisible image is not");

  // Moved (in twips: no scale is set), the hidden image, the topmost, is still not drawn.
  const platform::Status moved = form.ImageControl(1).Left(600);
  dc = window ? GetDC(window) : nullptr;
  const COLORREF movedTo = dc ? GetPixel(dc, 45, 5) : CLR_INVALID;
  if (dc) ReleaseDC(window, dc);
  Report(moved >= 0 && movedTo == RGB(255, 255, 255), "nor when it moves");
}

}  // namespace

int main() {
  win32::Win32Runtime runtime(GetModuleHandleW(nullptr));
  platform::SetRuntime(&runtime);
  BrokenPicturesFailTheShow(runtime);
  RefusedActivationIsNoFailure();
  DestroyedFormTakesItsWindow();
  InvisibleImageIsNotDrawn();
  return failures == 0 ? 0 : 1;
}
