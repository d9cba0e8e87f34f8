/*
 * Checks a version resource's byte layout and builds its tree of VersionNode. Node reads one
 * node's header, key and value, then calls itself for each child inside the node's wLength. The
 * parent's end is passed down as limit, so no child can reach past its parent. Each failure is
 * recorded by Fail and returns false up the chain, so error() keeps the innermost reason.
 */
#include "version_block.h"

#include "tests/support/bytes.h"

namespace pe {
namespace {

using test_support::U16;

// Rounds up to a multiple of 4: 13 gives 16, and 16 stays 16.
std::size_t Align4(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

class Parser {
 public:
  explicit Parser(const std::vector<std::uint8_t>& data) : data_(data) {}

  bool Node(std::size_t offset, std::size_t limit, int depth, VersionNode* node) {
    // The root is depth 0, so at most five levels are accepted.
    if (depth > 4) return Fail(offset, "nested too deep");
    if (offset % 4 != 0) return Fail(offset, "node is not aligned to 32 bits");
    if (limit - offset < 6) return Fail(offset, "node header runs past its parent");
    node->offset = offset;
    node->length = U16(data_, offset);
    node->valueLength = U16(data_, offset + 2);
    node->type = static_cast<std::uint16_t>(U16(data_, offset + 4));
    const std::size_t end = offset + node->length;
    if (node->length < 6 || end > limit) return Fail(offset, "wLength runs past its parent");
    if (node->type > 1) return Fail(offset, "wType is neither 0 nor 1");

    std::size_t p = offset + 6;
    for (;; p += 2) {
      if (end - p < 2) return Fail(offset, "key is not terminated");
      const std::uint32_t c = U16(data_, p);
      if (c == 0) break;
      node->key.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    p += 2;

    // A text value counts 2-byte characters: wType 1 with wValueLength 5 takes 10 bytes.
    const std::size_t valueBytes = node->type == 1 ? 2 * node->valueLength : node->valueLength;
    // The bytes between the key's terminator and the next 32-bit boundary must be zero;
    // valueOffset is that boundary even when the value is empty.
    if (!Padding(p, Align4(p), end)) return false;
    node->valueOffset = Align4(p);
    if (valueBytes > 0) {
      if (node->valueOffset > end || end - node->valueOffset < valueBytes) {
        return Fail(offset, "value runs past wLength");
      }
      p = node->valueOffset + valueBytes;
      node->value.assign(data_.begin() + node->valueOffset, data_.begin() + p);
    }

    while (p < end) {
      if (!Padding(p, Align4(p), end)) return false;
      p = Align4(p);
      // Padding may run to the parent's end with no child after it. A wLength of at least 6
      // guarantees that each child moves p forward.
      if (p >= end) break;
      VersionNode child;
      if (!Node(p, end, depth + 1, &child)) return false;
      p = child.offset + child.length;
      node->children.push_back(std::move(child));
    }
    return true;
  }

  // Zero bytes from 'from' to 'to', not reaching past 'end' (the end of the enclosing node).
  bool Padding(std::size_t from, std::size_t to, std::size_t end) {
    for (std::size_t i = from; i < to && i < end; ++i) {
      if (data_[i] != 0) return Fail(i, "padding byte is not zero");
    }
    return true;
  }

  bool Fail(std::size_t offset, const std::string& why) {
    error_ = "at offset " + std::to_string(offset) + ": " + why;
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  const std::vector<std::uint8_t>& data_;
  std::string error_;
};

}  // namespace

std::string VersionNode::Text() const {
  if (type != 1 || value.size() < 2 || value.size() % 2 != 0) return {};
  std::string text;
  for (std::size_t i = 0; i + 2 <= value.size(); i += 2) {
    const std::uint32_t c = U16(value, i);
    // The first zero character must be the last one: 'A' then 0 as UTF-16 gives "A", but a zero
    // followed by more characters gives empty text.
    if (c == 0) return i + 2 == value.size() ? text : std::string{};
    text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return {};  // no terminator
}

std::optional<VersionNode> ParseVersionBlock(const std::vector<std::uint8_t>& data,
                                             std::string* error) {
  Parser parser(data);
  VersionNode root;
  // The root starts at 0 and may be followed only by zero padding up to a 32-bit boundary. A
  // 10-byte root in 12 bytes of data passes if bytes 10 and 11 are zero; in 16 bytes of data it
  // fails.
  bool ok = parser.Node(0, data.size(), 0, &root) &&
            parser.Padding(root.length, Align4(root.length), data.size());
  if (ok && Align4(root.length) < data.size()) {
    ok = parser.Fail(root.length, "bytes follow the root node");
  }
  if (!ok) {
    if (error) *error = parser.error();
    return std::nullopt;
  }
  return root;
}

}  // namespace pe
