// Registration of the pictures the generator draws: each source file registers a function that
// returns a picture's file bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

using Bytes = std::vector<std::uint8_t>;
using DrawFunction = Bytes (*)();

// Little-endian fields, as the bitmap and icon formats store them.
inline void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
inline void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// Registers `draw` under `name` (the file name under assets/, e.g. "scale.bmp").
struct Registration {
  Registration(const char* name, DrawFunction draw);
};

// Ends the generator with `what` on stderr and a failing exit status: a picture that cannot be
// drawn as designed must never be written.
[[noreturn]] void Die(const std::string& what);

}  // namespace assetgen
