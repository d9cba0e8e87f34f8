// The tree of a version resource (VS_VERSIONINFO): every node is wLength, wValueLength, wType,
// a zero-terminated UTF-16 key, the value and the children, each aligned to 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pe {

struct VersionNode {
  std::size_t offset = 0;       // from the start of the resource
  std::size_t length = 0;       // wLength
  std::size_t valueLength = 0;  // wValueLength: bytes for binary values, WCHARs for text
  std::uint16_t type = 0;       // wType: 0 binary, 1 text
  std::string key;              // ASCII keys only; anything else shows as '?'
  std::size_t valueOffset = 0;
  std::vector<std::uint8_t> value;
  std::vector<VersionNode> children;

  // A text value without its terminator; empty when the value is not terminated text.
  std::string Text() const;
};

// Parses the whole resource as one root node that must fill it; on failure returns nothing and
// says why in *error. Padding must be zero, and children must lie within their parents.
std::optional<VersionNode> ParseVersionBlock(const std::vector<std::uint8_t>& data,
                                             std::string* error);

}  // namespace pe
