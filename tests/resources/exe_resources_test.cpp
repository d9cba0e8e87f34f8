// The built Zephandrel.exe, read as a file: its PE headers and imports, and its resources
// (icon group, icon images and version block), which the shell shows and nothing else reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "pe_image.h"
#include "version_block.h"

namespace {

constexpr std::uint32_t kRtIcon = 3;
constexpr std::uint32_t kRtGroupIcon = 14;
constexpr std::uint32_t kRtVersion = 16;
constexpr std::uint32_t kNeutral = 0;
constexpr std::uint32_t kUsEnglish = 1033;

using test_support::U16;
using test_support::U32;

// The exe is parsed once; every test fails with the same clear reason if it cannot be.
const pe::Image* Exe(std::string* error) {
  static std::string why;
  static const std::optional<pe::Image> image = []() -> std::optional<pe::Image> {
    const auto bytes = test_support::ReadFileBytes(ZEPH_EXE);
    if (!bytes) {
      why = "cannot read " ZEPH_EXE
            ": build the program first (cmake --build build/win32) or set ZEPH_WIN32_BUILD_DIR";
      return std::nullopt;
    }
    auto parsed = pe::ParseImage(*bytes, &why);
    if (!parsed) why = ZEPH_EXE ": " + why;
    return parsed;
  }();
  *error = why;
  return image ? &*image : nullptr;
}

#define ASSERT_EXE(exe)                        \
  std::string exe_error;                       \
  const pe::Image* exe = Exe(&exe_error);      \
  ASSERT_TRUE(exe != nullptr) << exe_error

const pe::Resource* Find(const pe::Image& exe, std::uint32_t type, std::uint32_t name) {
  for (const pe::Resource& r : exe.resources) {
    if (r.type == type && r.name == name) return &r;
  }
  return nullptr;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

TEST(ExeHeaders, IsAHardened32BitGuiProgram) {
  ASSERT_EXE(exe);
  EXPECT_EQ(exe->magic, 0x10B) << "not PE32";
  EXPECT_EQ(exe->machine, 0x14C) << "not i386";
  EXPECT_EQ(exe->subsystem, 2) << "not a GUI program";
  EXPECT_TRUE(exe->dllCharacteristics & 0x40) << "no DYNAMIC_BASE";
  EXPECT_TRUE(exe->dllCharacteristics & 0x100) << "no NX_COMPAT";
  // It registers no structured exception handler; saying so keeps any from being planted.
  EXPECT_TRUE(exe->dllCharacteristics & 0x400) << "no NO_SEH";

  bool relocations = false;
  for (const pe::Section& s : exe->sections) {
    if (s.name == ".reloc") relocations = true;
    const std::uint32_t wx = pe::kSectionWrite | pe::kSectionExecute;
    EXPECT_NE(s.characteristics & wx, wx) << s.name << " is writable and executable";
  }
  // Without relocations the loader cannot move the image, whatever DYNAMIC_BASE says.
  EXPECT_TRUE(relocations) << "no .reloc section";
}

TEST(ExeHeaders, ImportsSystemDllsOnly) {
  ASSERT_EXE(exe);
  // What Windows itself provides; a MinGW runtime DLL (libgcc, libstdc++, libwinpthread) would
  // have to ship beside the program.
  static const std::set<std::string> kSystem = {
      "kernel32.dll", "user32.dll", "gdi32.dll",    "msvcrt.dll",  "advapi32.dll",
      "shell32.dll",  "ole32.dll",  "oleaut32.dll", "comctl32.dll", "winmm.dll"};
  std::string listed;
  for (const std::string& dll : exe->importedDlls) listed += " " + dll;
  std::printf("imports:%s\n", listed.c_str());
  EXPECT_FALSE(exe->importedDlls.empty());
  for (const std::string& dll : exe->importedDlls) {
    EXPECT_EQ(kSystem.count(Lower(dll)), 1u) << dll << " is not a Windows system DLL";
  }
}

TEST(ExeResources, HoldOnlyTheIconAndTheVersion) {
  ASSERT_EXE(exe);
  // type/name/language; a manifest (24) or anything else shows up as an extra line.
  auto key = [](std::uint32_t type, std::uint32_t name, std::uint32_t language) {
    return std::to_string(type) + "/" + std::to_string(name) + "/" + std::to_string(language);
  };
  std::vector<std::string> expected;
  for (std::uint32_t id = 30001; id <= 30009; ++id) expected.push_back(key(kRtIcon, id, kNeutral));
  expected.push_back(key(kRtGroupIcon, 1, kNeutral));
  expected.push_back(key(kRtVersion, 1, kUsEnglish));
  std::vector<std::string> actual;
  for (const pe::Resource& r : exe->resources) actual.push_back(key(r.type, r.name, r.language));
  EXPECT_EQ(actual, expected);
}

TEST(ExeResources, IconGroupRebuildsTheIconFileByteForByte) {
  ASSERT_EXE(exe);
  const pe::Resource* group = Find(*exe, kRtGroupIcon, 1);
  ASSERT_NE(group, nullptr) << "no icon group 1";
  const pe::Bytes& g = group->data;
  ASSERT_EQ(g.size(), 132u);
  EXPECT_EQ(U16(g, 0), 0u);  // reserved
  EXPECT_EQ(U16(g, 2), 1u);  // icons, not cursors
  ASSERT_EQ(U16(g, 4), 9u);

  struct Entry {
    int size, colours, bits;
    std::uint32_t bytes;
  };
  static const Entry kEntries[9] = {{48, 16, 4, 1640}, {32, 16, 4, 744},  {16, 16, 4, 296},
                                    {48, 0, 8, 3752},  {32, 0, 8, 2216},  {16, 0, 8, 1384},
                                    {48, 0, 32, 9640}, {32, 0, 32, 4264}, {16, 0, 32, 1128}};
  // The icon file the group stands for: its directory, then the images in entry order.
  pe::Bytes rebuilt(g.begin(), g.begin() + 6);
  pe::Bytes images;
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    const std::size_t e = 6 + 14 * i;
    const Entry& want = kEntries[i];
    EXPECT_EQ(g[e], want.size);      // width
    EXPECT_EQ(g[e + 1], want.size);  // height
    EXPECT_EQ(g[e + 2], want.colours);
    EXPECT_EQ(g[e + 3], 0);          // reserved
    EXPECT_EQ(U16(g, e + 4), 1u);    // planes
    EXPECT_EQ(U16(g, e + 6), static_cast<std::uint32_t>(want.bits));
    EXPECT_EQ(U32(g, e + 8), want.bytes);
    const std::uint32_t id = U16(g, e + 12);
    EXPECT_EQ(id, 30001u + i);
    const pe::Resource* image = Find(*exe, kRtIcon, id);
    ASSERT_NE(image, nullptr) << "no icon image " << id;
    EXPECT_EQ(image->data.size(), U32(g, e + 8));

    const std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * 9 + images.size());
    rebuilt.insert(rebuilt.end(), g.begin() + e, g.begin() + e + 12);
    for (int k = 0; k < 4; ++k) rebuilt.push_back(static_cast<std::uint8_t>(offset >> 8 * k));
    images.insert(images.end(), image->data.begin(), image->data.end());
  }
  rebuilt.insert(rebuilt.end(), images.begin(), images.end());

  const auto icon = test_support::ReadFileBytes(ZEPH_ICON);
  ASSERT_TRUE(icon) << "cannot read " ZEPH_ICON;
  EXPECT_EQ(rebuilt.size(), icon->size());
  const auto diff = std::mismatch(rebuilt.begin(), rebuilt.end(), icon->begin(), icon->end());
  EXPECT_TRUE(diff.first == rebuilt.end() && diff.second == icon->end())
      << "differs from " ZEPH_ICON " at byte " << (diff.first - rebuilt.begin());
}

// Flattens the tree in document order, so one table states the whole layout.
struct Row {
  int depth;
  std::string key;
  std::size_t offset, length, valueLength;
  int type;
  bool operator==(const Row& o) const {
    return depth == o.depth && key == o.key && offset == o.offset && length == o.length &&
           valueLength == o.valueLength && type == o.type;
  }
};
std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "\n  " << std::string(2 * r.depth, ' ') << r.key << " @" << r.offset
            << " wLength " << r.length << " wValueLength " << r.valueLength << " wType " << r.type;
}
void Flatten(const pe::VersionNode& node, int depth, std::vector<Row>* rows) {
  rows->push_back({depth, node.key, node.offset, node.length, node.valueLength, node.type});
  for (const auto& child : node.children) Flatten(child, depth + 1, rows);
}

class VersionBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EXE(exe);
    const pe::Resource* version = Find(*exe, kRtVersion, 1);
    ASSERT_NE(version, nullptr) << "no version resource 1";
    size_ = version->data.size();
    std::string error;
    auto root = pe::ParseVersionBlock(version->data, &error);
    ASSERT_TRUE(root) << error;
    root_ = *root;
  }
  std::size_t size_ = 0;
  pe::VersionNode root_;
};

TEST_F(VersionBlock, LayoutIsTheStandardOneWithVarFileInfoFirst) {
  // Every block's wLength covers its children padded to 32 bits, the last one too, so the
  // root spans all 496 bytes; a string's wLength ends with its terminator.
  const std::vector<Row> expected = {
      {0, "VS_VERSION_INFO", 0, 496, 52, 0},
      {1, "VarFileInfo", 92, 68, 0, 1},
      {2, "Translation", 124, 36, 4, 0},
      {1, "StringFileInfo", 160, 336, 0, 1},
      {2, "040904B0", 196, 300, 0, 1},
      {3, "ProductName", 220, 54, 11, 1},
      {3, "FileVersion", 276, 42, 5, 1},
      {3, "ProductVersion", 320, 46, 5, 1},
      {3, "InternalName", 368, 54, 11, 1},
      {3, "OriginalFilename", 424, 70, 15, 1},
  };
  EXPECT_EQ(size_, 496u);
  std::vector<Row> actual;
  Flatten(root_, 0, &actual);
  EXPECT_EQ(actual, expected);
}

TEST_F(VersionBlock, ValuesAreTheProgramsOwn) {
  // VS_FIXEDFILEINFO, field by field.
  const pe::Bytes& f = root_.value;
  ASSERT_EQ(f.size(), 52u);
  const std::uint32_t kFixed[13] = {
      0xFEEF04BD,  // signature
      0x00010000,  // structure version 1.0
      0x00010000, 0x00000000,  // file version 1.0.0.0
      0x00010000, 0x00000000,  // product version 1.0.0.0
      0, 0,                    // flags mask, flags
      4,                       // VOS__WINDOWS32
      1,                       // VFT_APP
      0,                       // subtype
      0, 0};                   // date
  for (int i = 0; i < 13; ++i) EXPECT_EQ(U32(f, 4 * i), kFixed[i]) << "dword " << i;

  ASSERT_EQ(root_.children.size(), 2u);
  const pe::VersionNode& var = root_.children[0];
  ASSERT_EQ(var.children.size(), 1u);
  EXPECT_EQ(var.children[0].value, (pe::Bytes{0x09, 0x04, 0xB0, 0x04}));  // 0x0409, 1200

  // The program's version is 1.0.0.0 in the fixed part and "1.00" in the strings.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ProductName", "Zephandrel"},
      {"FileVersion", "1.00"},
      {"ProductVersion", "1.00"},
      {"InternalName", "Zephandrel"},
      {"OriginalFilename", "Zephandrel.exe"},
  };
  const pe::VersionNode& info = root_.children[1];
  ASSERT_EQ(info.children.size(), 1u);
  std::vector<std::pair<std::string, std::string>> actual;
  for (const auto& s : info.children[0].children) actual.emplace_back(s.key, s.Text());
  EXPECT_EQ(actual, expected);
}

}  // namespace
