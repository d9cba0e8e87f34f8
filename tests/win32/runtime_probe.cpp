// Runs under Wine: the real runtime loading windows whose pictures are broken must fail with a
// status that says which picture and why, before any window exists. Prints one line per check
// and exits non-zero if any fails.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/win32_runtime.h"

namespace {

const unsigned char kTruncatedBitmap[] = {'B', 'M', 0, 0, 0, 0};
const unsigned char kNotAnIcon[] = {'B', 'M', 0, 0, 0, 0, 0, 0};

platform::FormDefinition Definition(const char* name, platform::PictureData picture,
                                    platform::PictureData mouseIcon,
                                    std::vector<platform::ImageDefinition> images) {
  return platform::FormDefinition{name,  "",      platform::BorderStyle::kNone,
                                  false, false,   false,
                                  platform::WindowState::kMaximized,
                                  1500,  1500,    platform::StartUpPosition::kWindowsDefault,
                                  std::nullopt,   picture,
                                  mouseIcon,      platform::PictureData{},
                                  false, {{"Timer1", 1, true}}, std::move(images)};
}

}  // namespace

int main() {
  win32::Win32Runtime runtime(GetModuleHandleW(nullptr));
  platform::SetRuntime(&runtime);

  const platform::PictureData truncated{kTruncatedBitmap, sizeof kTruncatedBitmap};
  const platform::PictureData notAnIcon{kNotAnIcon, sizeof kNotAnIcon};
  const platform::FormDefinition definitions[] = {
      Definition("BrokenPicture", truncated, {}, {}),
      Definition("BrokenImage", {}, {}, {{"Image1", truncated, 0, 0, 150, 150, true}}),
      Definition("BrokenPointer", {}, notAnIcon, {}),
  };
  const char* expected[] = {
      "Show failed (status -2147467259): the picture of BrokenPicture failed to load: not a bitmap file",
      "Show failed (status -2147467259): the picture of BrokenImage.Image1 failed to load: not a bitmap file",
      "Show failed (status -2147467259): the mouse pointer of BrokenPointer failed to load: not an icon file",
  };

  int failures = 0;
  for (int i = 0; i < 3; ++i) {
    platform::Form form(definitions[i]);
    std::string message = "no error";
    try {
      platform::CheckStatus(form.Show(), "Show");
    } catch (const platform::RuntimeError& error) {
      message = error.what();
    }
    const bool ok = message == expected[i] && !form.peer;
    failures += ok ? 0 : 1;
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", message.c_str());
  }
  return failures == 0 ? 0 : 1;
}
