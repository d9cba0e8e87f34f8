// The resource script of Zephandrel.exe: icon group 1 with its nine images (ids 30001..30009)
// and the version block, and nothing else.
//
// windres cannot write them as they must be: its ICON statement numbers the images 1..n, and its
// VERSIONINFO statement leaves the padding after the last string out of the block lengths (so
// does its reading of a .res file). So all three go into the script as raw data, and windres only
// copies the bytes. The cross build cannot run this generator: the script is committed.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/generator/generator.h"
#include "assets/generator/icon_file.h"
#include "assets/generator/icons.h"

namespace assetgen {
namespace {

constexpr std::uint16_t kFirstIconImageId = 30001;

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Zero bytes up to the next 32-bit boundary, as the version block aligns every key, value and child.
void Pad32(Bytes& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

// Zero-terminated UTF-16LE of an ASCII text.
Bytes Utf16(const std::string& text) {
  Bytes out;
  for (char c : text) Put16(out, static_cast<std::uint8_t>(c));
  Put16(out, 0);
  return out;
}

// One node of the version block: wLength, wValueLength, wType, key, value, children.
// A leaf's wLength ends with its value; a node with children counts them each padded to
// 32 bits, the last one included, so the block ends on a 32-bit boundary.
Bytes VersionNode(const std::string& key, int type, const Bytes& value, std::uint32_t valueLength,
                  const std::vector<Bytes>& children = {}) {
  Bytes node;
  Put16(node, 0);  // wLength, known at the end
  Put16(node, valueLength);
  Put16(node, type);
  Append(node, Utf16(key));
  Pad32(node);
  Append(node, value);
  for (const Bytes& child : children) {
    Pad32(node);
    Append(node, child);
    Pad32(node);
  }
  node[0] = node.size() & 0xff;
  node[1] = (node.size() >> 8) & 0xff;
  return node;
}

// A string of the string table: type 1 (text), its length in WCHARs with the terminator.
Bytes VersionString(const std::string& key, const std::string& text) {
  return VersionNode(key, 1, Utf16(text), static_cast<std::uint32_t>(text.size() + 1));
}

Bytes VersionBlock() {
  Bytes fixed;
  Put32(fixed, 0xFEEF04BD);  // signature
  Put32(fixed, 0x00010000);  // structure version
  for (int i = 0; i < 2; ++i) {  // file version, then product version: 1.0.0.0
    Put32(fixed, 0x00010000);
    Put32(fixed, 0);
  }
  Put32(fixed, 0);  // flags mask
  Put32(fixed, 0);  // flags
  Put32(fixed, 4);  // VOS__WINDOWS32
  Put32(fixed, 1);  // VFT_APP
  Put32(fixed, 0);  // subtype
  Put32(fixed, 0);  // date, high
  Put32(fixed, 0);  // date, low

  Bytes translation;
  Put16(translation, 0x0409);  // U.S. English
  Put16(translation, 1200);    // UTF-16
  const Bytes varFileInfo =
      VersionNode("VarFileInfo", 1, {}, 0, {VersionNode("Translation", 0, translation, 4)});
  const Bytes stringTable = VersionNode("040904B0", 1, {}, 0,
                                        {VersionString("ProductName", "Zephandrel"),
                                         VersionString("FileVersion", "1.00"),
                                         VersionString("ProductVersion", "1.00"),
                                         VersionString("InternalName", "Zephandrel"),
                                         VersionString("OriginalFilename", "Zephandrel.exe")});
  const Bytes stringFileInfo = VersionNode("StringFileInfo", 1, {}, 0, {stringTable});
  // VarFileInfo first, StringFileInfo second.
  return VersionNode("VS_VERSION_INFO", 0, fixed, static_cast<std::uint32_t>(fixed.size()),
                     {varFileInfo, stringFileInfo});
}

// A raw data resource: its bytes as the comma-separated 16-bit words of windres, 16 to a line.
std::string RcData(const std::string& statement, const Bytes& data) {
  if (data.size() % 2 != 0) Die("a resource of odd length cannot be written as words: " + statement);
  std::string rc = statement + "\n{\n";
  for (std::size_t i = 0; i < data.size(); i += 2) {
    char word[8];
    std::snprintf(word, sizeof word, "0x%02x%02x", data[i + 1], data[i]);
    rc += (i == 0 ? "  " : i % 32 == 0 ? ",\n  " : ", ") + std::string(word);
  }
  return rc + "\n}\n";
}

Bytes DrawResourceScript() {
  const std::vector<IconEntry> images = ApplicationIconImages();
  std::string rc =
      "// The resources of Zephandrel.exe, written by zeph_assetgen (assets/generator/exe_resources.cpp):\n"
      "// the icon group and its images as in zephandrel.ico, and the version block, all as raw bytes.\n"
      "\n"
      "// The program's icon: group 1 lists the images 30001.. in the icon file's order.\n"
      "LANGUAGE 0, 0\n";
  rc += RcData("1 14", EncodeIconGroup(images, kFirstIconImageId));
  for (std::size_t i = 0; i < images.size(); ++i) {
    rc += RcData(std::to_string(kFirstIconImageId + i) + " 3", images[i].image);
  }
  rc += "\n// The version block, U.S. English.\nLANGUAGE 9, 1\n";
  rc += RcData("1 16", VersionBlock());
  return Bytes(rc.begin(), rc.end());
}

const Registration kRegistration("Zephandrel.rc", &DrawResourceScript);

}  // namespace
}  // namespace assetgen
