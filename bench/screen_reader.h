// Reads the screen of a virtual display as fast as the X server answers: the hand's row while
// it moves, the whole screen while a program starts. Through MIT-SHM the server writes straight
// into memory shared with us, so a read costs one round trip and no copy through the socket.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"

struct _XImage;

namespace bench {

class ScreenReader {
 public:
  // Opens a connection of its own to `displayName`; throws std::runtime_error if it cannot,
  // or if the screen's pixels are not 32-bit 0xRRGGBB.
  explicit ScreenReader(const std::string& displayName);
  ~ScreenReader();
  ScreenReader(const ScreenReader&) = delete;
  ScreenReader& operator=(const ScreenReader&) = delete;

  bool UsesSharedMemory() const { return shared_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // The whole of row `y` as it is now, one 0x00RRGGBB value per pixel.
  const std::vector<std::uint32_t>& ReadRow(int y);
  // The whole screen as it is now, rows top-down.
  const std::vector<std::uint32_t>& ReadScreen();

 private:
  struct Buffer;
  void Read(Buffer& buffer, int y, std::vector<std::uint32_t>& out);

  _XDisplay* x_ = nullptr;
  bool shared_ = false;
  int width_ = 0, height_ = 0;
  Buffer* row_ = nullptr;
  Buffer* screen_ = nullptr;
  std::vector<std::uint32_t> rowPixels_, screenPixels_;
};

// A picture in the form that ScreenReader gives, for comparing whole screens quickly.
std::vector<std::uint32_t> Packed(const e2e::Image& image);

// e2e::HandLeftInRow of the fingertip's row as the screen shows it now.
std::optional<int> ReadHandLeft(ScreenReader& reader);

}  // namespace bench
