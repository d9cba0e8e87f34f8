/*
 * Defines the splash window's settings and picture, and answers a click on it by hiding the splash
 * window and then showing the meter window.
 */
#include "startup/frmSplash.h"

#include "meter/Form1.h"

ZEPH_DECLARE_EMBEDDED(splash_bmp);

const platform::FormDefinition& frmSplashDefinition() {
  // A function-local static, built on the first call, so every call returns the one definition. At
  // 96 dots per inch (15 twips a pixel), the client area is 616 by 380 pixels.
  static const platform::FormDefinition definition{
      .name = "frmSplash",
      .caption = "",
      .border = platform::BorderStyle::kFixedDialog,
      .controlBox = false,
      .minButton = false,
      .maxButton = false,
      .state = platform::WindowState::kMaximized,
      .clientWidthTwips = 9240,
      .clientHeightTwips = 5700,
      .position = platform::StartUpPosition::kCenterScreen,
      .backColor = std::nullopt,
      .picture = ZEPH_EMBEDDED(splash_bmp),
      .mouseIcon = {},
      .icon = {},
      .keyPreview = true,
      .timers = {},
      .images = {},
  };
  return definition;
}

frmSplash::frmSplash() : platform::Form(frmSplashDefinition()) {}

// Hide runs before Show, so the splash window is gone before the meter window appears.
void frmSplash::Form_Click() {
  // Through the global instances, as the program names them; the clicked window is the
  // splash window's global instance itself.
  platform::CheckStatus(frmSplash::Instance().Hide(), "Hide");
  platform::CheckStatus(Form1::Instance().Show(), "Show");
}
