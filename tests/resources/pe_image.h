// A small reader of PE32 program files: the headers, the sections, the imported DLLs and the
// resource tree. Enough to check what the linker and windres put into Zephandrel.exe, without
// trusting either tool's own view of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/bytes.h"

namespace pe {

using test_support::Bytes;

// Section flags (IMAGE_SCN_*).
constexpr std::uint32_t kSectionExecute = 0x20000000;
constexpr std::uint32_t kSectionWrite = 0x80000000;

struct Section {
  std::string name;
  std::uint32_t virtualAddress = 0;
  std::uint32_t virtualSize = 0;
  std::uint32_t rawOffset = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t characteristics = 0;
};

// One leaf of the resource tree (type, then name, then language). A type or name given as a
// string keeps the directory's name flag (0x80000000), so it can never pass for a number.
struct Resource {
  std::uint32_t type = 0;
  std::uint32_t name = 0;
  std::uint32_t language = 0;
  Bytes data;
};

struct Image {
  std::uint16_t machine = 0;
  std::uint16_t magic = 0;
  std::uint16_t subsystem = 0;
  std::uint16_t dllCharacteristics = 0;
  std::vector<Section> sections;
  std::vector<std::string> importedDlls;  // in the import table's order
  std::vector<Resource> resources;        // in the resource directory's order
};

// Parses a PE32 file image; on failure returns nothing and says why in *error.
std::optional<Image> ParseImage(const Bytes& file, std::string* error);

}  // namespace pe
