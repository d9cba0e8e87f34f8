// Binary files as the tests read them: whole files, and little-endian fields that are checked
// against the end of their buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

using Bytes = std::vector<std::uint8_t>;

// The whole file; nothing if it cannot be read.
std::optional<Bytes> ReadFileBytes(const std::string& path);

// Unsigned little-endian fields at byte offset `at`. A field that does not lie wholly within
// `bytes` throws std::out_of_range naming the offset: a malformed file ends a parse with a
// reason, never with a read past the buffer.
std::uint32_t U8(const Bytes& bytes, std::size_t at);
std::uint32_t U16(const Bytes& bytes, std::size_t at);
std::uint32_t U32(const Bytes& bytes, std::size_t at);

}  // namespace test_support
