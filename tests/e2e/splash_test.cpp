// The program's start: the splash window until a click, then the meter window.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "fixture.h"

namespace e2e {
namespace {

// The splash picture fills the screen with the normal pointer over it; keys do nothing there,
// Esc and the keys that open menus included; a click away from the middle opens the meter at
// rest. The click comes after the keys, so the meter opening proves that none of them ended
// the program or left the window in a mode of its own.
TEST(SplashTest, ShowsPictureWithPointerIgnoresKeysAndOpensMeterOnClick) {
  std::unique_ptr<Session> session = Start(kPictureWidth, kPictureHeight);
  VirtualDisplay& display = session->display;
  Image splash(kPictureWidth, kPictureHeight);
  splash.Draw(SplashPicture(), 0, 0);
  ASSERT_TRUE(ScreenBecomes(display, splash, kStartTimeout)) << session->program.Log();

  display.MovePointer(300, 200);
  EXPECT_TRUE(WaitUntil([&] { return display.CursorOpaquePixels() > 0; }, kScreenTimeout))
      << "no pointer over the splash window";

  for (const unsigned long key : {XK_a, XK_Escape, XK_Alt_L, XK_F10, XK_Shift_L, XK_Return}) {
    display.KeyDown(key);
    display.KeyUp(key);
  }
  display.KeyDown(XK_Escape);  // held: a key down may act where its release does not
  EXPECT_TRUE(ScreenStays(*session, splash));
  display.KeyUp(XK_Escape);

  display.Click(kPictureWidth - 10, kPictureHeight - 10);
  ASSERT_TRUE(ScreenBecomes(display, MeterAt(0, kPictureWidth, kPictureHeight), kScreenTimeout));
  EXPECT_TRUE(ScreenStays(*session, MeterAt(0, kPictureWidth, kPictureHeight)));
}

}  // namespace
}  // namespace e2e
