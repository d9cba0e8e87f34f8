#include "meter/Form1.h"

#include "meter/Module1.h"
#include "platform/checked.h"
#include "platform/numeric.h"

ZEPH_DECLARE_EMBEDDED(scale_bmp);
ZEPH_DECLARE_EMBEDDED(hand_bmp);
ZEPH_DECLARE_EMBEDDED(cursor_ico);
ZEPH_DECLARE_EMBEDDED(zephandrel_ico);

namespace {
constexpr std::size_t kTimer1 = 0;
constexpr std::size_t kImage1 = 0;
constexpr std::int16_t kEsc = 27;
}  // namespace

const platform::FormDefinition& Form1Definition() {
  static const platform::FormDefinition definition{
      .name = "Form1",
      .caption = "Form1",
      .border = platform::BorderStyle::kNone,
      .controlBox = false,
      .minButton = false,
      .maxButton = false,
      .state = platform::WindowState::kMaximized,
      .clientWidthTwips = 15255,
      .clientHeightTwips = 9585,
      .position = platform::StartUpPosition::kWindowsDefault,
      .backColor = platform::Rgb{255, 255, 255},
      .picture = ZEPH_EMBEDDED(scale_bmp),
      .mouseIcon = ZEPH_EMBEDDED(cursor_ico),
      .icon = ZEPH_EMBEDDED(zephandrel_ico),
      .keyPreview = false,
      .timers = {{.name = "Timer1", .intervalMs = 1, .enabled = true}},
      .images = {{.name = "Image1",
                  .picture = ZEPH_EMBEDDED(hand_bmp),
                  .leftTwips = 0,
                  .topTwips = 4920,
                  .widthTwips = 2190,
                  .heightTwips = 3930,
                  .visible = true}},
  };
  return definition;
}

Form1::Form1() : platform::Form(Form1Definition()), Image1(ImageControl(kImage1)) {}

void Form1::TimerTick(std::size_t index) {
  if (index == kTimer1) Timer1_Timer();
}

void Form1::Form_Activate() {
  platform::CheckStatus(Scale(0, 1, 210, -1), "Scale");
}

void Form1::Form_KeyDown(std::int16_t& KeyCode, std::int16_t /*Shift*/) {
  Direction = 1;
  if (Position == 0) Position = 1;
  if (KeyCode == kEsc) platform::End();
}

void Form1::Form_KeyUp(std::int16_t& /*KeyCode*/, std::int16_t /*Shift*/) {
  Direction = -1;
  if (Position == 180) Position = 179;
}

void Form1::Timer1_Timer() {
  // Only a pointer between the ends moves; the key handlers take it off 0 and 180.
  if (Position <= 0 || Position >= 180) return;

  // pi as the decimal 3.14159265358979, not the nearest double to pi: the pacing is defined
  // with it, and with it the delay at 180 comes out exactly 30.
  const double k = platform::Evaluated(3.14159265358979 / 180.0);
  Position = platform::AddInt16(Position, Direction);
  const double angle = platform::Evaluated(k * Position);
  platform::RaiseOnFpFault();
  const double s = platform::Sin(angle);

  const platform::Status status = Image1.Left(static_cast<float>(Position));
  // What the sine or the move left in the flags is not the delay's concern.
  platform::ClearFpFlags();
  platform::CheckStatus(status, "Left");

  const double d = platform::Evaluated(30.0 - platform::Evaluated(20.0 * s));
  platform::RaiseOnFpFault();
  Module1::Delay(static_cast<float>(d));
}
