// The meter window: the scale picture, the pointing hand Image1 moved by the ticks of Timer1,
// and the pointer's state.
#pragma once

#include <cstdint>

#include "platform/form.h"
#include "platform/global_instances.h"

// The meter window's definition: its settings, pictures and controls.
const platform::FormDefinition& Form1Definition();

class Form1 : public platform::Form {
 public:
  Form1();

  // The pointer's state, both 0 when the window is created.
  std::int16_t Direction = 0;  // what each moving tick adds to Position: +1 rising, -1 falling
  std::int16_t Position = 0;   // 0 (rest) to 180 (top): the hand's left edge in user units

  platform::Image& Image1;

  void Form_Activate() override;
  void Form_KeyDown(std::int16_t& KeyCode, std::int16_t Shift) override;
  void Form_KeyUp(std::int16_t& KeyCode, std::int16_t Shift) override;
  void Timer1_Timer();

  void TimerTick(std::size_t index) override;

  // The class's implicit global instance.
  static Form1& Instance() { return platform::GlobalInstance<Form1>(); }
};
