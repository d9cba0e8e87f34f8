/*
 * Reads whole files, and little-endian fields of 1, 2 or 4 bytes, each of which first checks that
 * it lies within its buffer.
 */
#include "tests/support/bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {
namespace {

// Compares against the room left rather than at + size, so an offset near SIZE_MAX cannot wrap
// past the check.
void Need(const Bytes& bytes, std::size_t at, std::size_t size) {
  if (at > bytes.size() || bytes.size() - at < size) {
    throw std::out_of_range("read past the end at offset " + std::to_string(at) + " (" +
                            std::to_string(bytes.size()) + " bytes)");
  }
}

}  // namespace

std::optional<Bytes> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the file sets eofbit and failbit as expected; only badbit means a read
  // error.
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::uint32_t U8(const Bytes& bytes, std::size_t at) {
  Need(bytes, at, 1);
  return bytes[at];
}

std::uint32_t U16(const Bytes& bytes, std::size_t at) {
  Need(bytes, at, 2);
  return bytes[at] | std::uint32_t{bytes[at + 1]} << 8;
}

std::uint32_t U32(const Bytes& bytes, std::size_t at) {
  Need(bytes, at, 4);
  return U16(bytes, at) | U16(bytes, at + 2) << 16;
}

}  // namespace test_support
