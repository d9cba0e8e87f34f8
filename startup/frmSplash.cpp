#include "startup/frmSplash.h"

#include "meter/Form1.h"

ZEPH_DECLARE_EMBEDDED(splash_bmp);

const platform::FormDefinition& frmSplashDefinition() {
  static const platform::FormDefinition definition{
      "frmSplash",
      "",
      platform::BorderStyle::kFixedDialog,
      /*controlBox=*/false,
      /*minButton=*/false,
      /*maxButton=*/false,
      platform::WindowState::kMaximized,
      9240,
      5700,
      platform::StartUpPosition::kCenterScreen,
      std::nullopt,
      ZEPH_EMBEDDED(splash_bmp),
      platform::PictureData{},
      platform::PictureData{},
      /*keyPreview=*/true,
      {},
      {},
  };
  return definition;
}

frmSplash::frmSplash() : platform::Form(frmSplashDefinition()) {}

void frmSplash::Form_Click() {
  // Through the global instances, as the program names them; the clicked window is the
  // splash window's global instance itself.
  platform::CheckStatus(frmSplash::Instance().Hide(), "Hide");
  platform::CheckStatus(Form1::Instance().Show(), "Show");
}
