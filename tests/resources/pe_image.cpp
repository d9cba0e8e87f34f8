/*
 * Turns a PE32 file in memory into an Image: header fields, the section table, imported DLL names
 * and every resource leaf. Parser walks the headers in file order and fills image_ as it goes. The
 * sections are read before the imports and resources because Offset maps addresses by searching
 * them. Any inconsistency throws, either Malformed or std::out_of_range from a field read past the
 * end, and ParseImage turns both into an empty result with the reason.
 */
#include "pe_image.h"

#include <stdexcept>

namespace pe {
namespace {

// Every read is bounds-checked; a malformed file ends the parse with the reason.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Reader {
 public:
  explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

  std::uint32_t U8(std::size_t offset) const { return test_support::U8(bytes_, offset); }
  std::uint32_t U16(std::size_t offset) const { return test_support::U16(bytes_, offset); }
  std::uint32_t U32(std::size_t offset) const { return test_support::U32(bytes_, offset); }
  Bytes Slice(std::size_t offset, std::size_t size) const {
    // Compares against the room left after offset rather than adding offset and size, so a huge
    // size cannot wrap past the check.
    if (offset > bytes_.size() || bytes_.size() - offset < size) {
      throw Malformed("read past the end of the file at offset " + std::to_string(offset));
    }
    return Bytes(bytes_.begin() + offset, bytes_.begin() + offset + size);
  }
  std::string CString(std::size_t offset) const {
    std::string text;
    // A string with no zero before the end of the file stops with std::out_of_range from U8, not
    // with a read past the buffer.
    for (std::uint32_t c; (c = U8(offset)) != 0; ++offset) text.push_back(static_cast<char>(c));
    return text;
  }

 private:
  const Bytes& bytes_;
};

class Parser {
 public:
  explicit Parser(const Bytes& bytes) : file_(bytes) {}

  Image Parse() {
    if (file_.U16(0) != 0x5A4D) throw Malformed("no MZ signature");
    // The 32-bit field at 0x3C gives the PE signature's offset; the 20-byte COFF header follows
    // the 4-byte signature, and the optional header follows that.
    const std::size_t pe = file_.U32(0x3C);
    if (file_.U32(pe) != 0x00004550) throw Malformed("no PE signature");
    const std::size_t coff = pe + 4;
    image_.machine = static_cast<std::uint16_t>(file_.U16(coff));
    const std::uint32_t sectionCount = file_.U16(coff + 2);
    const std::size_t optionalSize = file_.U16(coff + 16);
    const std::size_t optional = coff + 20;
    image_.magic = static_cast<std::uint16_t>(file_.U16(optional));
    // The PE32+ optional header is laid out differently; nothing below would read it right.
    if (image_.magic != 0x10B) throw Malformed("not a PE32 image");
    image_.subsystem = static_cast<std::uint16_t>(file_.U16(optional + 68));
    image_.dllCharacteristics = static_cast<std::uint16_t>(file_.U16(optional + 70));
    const std::uint32_t directoryCount = file_.U32(optional + 92);

    // The section table starts where the declared optional header size ends, 40 bytes per section
    // header.
    const std::size_t sectionTable = optional + optionalSize;
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
      const std::size_t s = sectionTable + 40 * i;
      Section section;
      for (std::size_t k = 0; k < 8 && file_.U8(s + k) != 0; ++k) {
        section.name.push_back(static_cast<char>(file_.U8(s + k)));
      }
      section.virtualSize = file_.U32(s + 8);
      section.virtualAddress = file_.U32(s + 12);
      section.rawSize = file_.U32(s + 16);
      section.rawOffset = file_.U32(s + 20);
      section.characteristics = file_.U32(s + 36);
      image_.sections.push_back(section);
    }

    // Data directories are 8 bytes each from offset 96, address first. An index past the declared
    // count reads as 0, which skips that table; index 1 is the imports and index 2 the resources.
    auto directory = [&](std::uint32_t index) -> std::uint32_t {
      return index < directoryCount ? file_.U32(optional + 96 + 8 * index) : 0;
    };
    if (const std::uint32_t imports = directory(1)) ReadImports(imports);
    if (const std::uint32_t resources = directory(2)) ReadResources(resources);
    return image_;
  }

 private:
  // The file offset of an address in the loaded image; it must lie in a section's file data.
  std::size_t Offset(std::uint32_t rva) const {
    for (const Section& s : image_.sections) {
      // Subtracting first avoids wrap-around, and rawSize bounds the match, so an address beyond a
      // section's file data is rejected. Example: a section at 0x1000 with 0x200 raw bytes at file
      // offset 0x400 maps 0x1010 to 0x410, but it does not hold 0x1200.
      if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize) {
        return s.rawOffset + (rva - s.virtualAddress);
      }
    }
    throw Malformed("address " + std::to_string(rva) + " lies in no section's file data");
  }

  void ReadImports(std::uint32_t rva) {
    // Descriptors are 20 bytes and run until one whose lookup, name and thunk fields are all zero;
    // the name field is an address and goes through Offset.
    for (std::size_t d = Offset(rva);; d += 20) {
      const std::uint32_t lookup = file_.U32(d);
      const std::uint32_t name = file_.U32(d + 12);
      const std::uint32_t thunks = file_.U32(d + 16);
      if (lookup == 0 && name == 0 && thunks == 0) break;
      image_.importedDlls.push_back(file_.CString(Offset(name)));
    }
  }

  // Three levels: type, name, language; each leaf a data entry.
  void ReadResources(std::uint32_t rva) {
    // Must be set before the first Entries call, because every offset inside the tree is relative
    // to the table's start, while leaf data addresses go through Offset.
    root_ = Offset(rva);
    for (const auto& [type, typeDir] : Entries(root_, true)) {
      for (const auto& [name, nameDir] : Entries(typeDir, true)) {
        for (const auto& [language, leaf] : Entries(nameDir, false)) {
          Resource resource;
          resource.type = type;
          resource.name = name;
          resource.language = language;
          resource.data = file_.Slice(Offset(file_.U32(leaf)), file_.U32(leaf + 4));
          image_.resources.push_back(std::move(resource));
        }
      }
    }
  }

  // The entries of one resource directory: (id or flagged name offset, file offset of the target).
  std::vector<std::pair<std::uint32_t, std::size_t>> Entries(std::size_t dir, bool subdirectories) {
    const std::uint32_t count = file_.U16(dir + 12) + file_.U16(dir + 14);
    std::vector<std::pair<std::uint32_t, std::size_t>> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t e = dir + 16 + 8 * i;
      const std::uint32_t target = file_.U32(e + 4);
      // The target's top bit marks a subdirectory, which is required on the first two levels and
      // forbidden on the third. Example: with root_ at 0x400, a target of 0x80000018 names a
      // subdirectory at file offset 0x418.
      if (((target & 0x80000000u) != 0) != subdirectories) {
        throw Malformed("resource tree is not three levels deep");
      }
      entries.emplace_back(file_.U32(e), root_ + (target & 0x7FFFFFFFu));
    }
    return entries;
  }

  Reader file_;
  Image image_;
  std::size_t root_ = 0;
};

}  // namespace

std::optional<Image> ParseImage(const Bytes& file, std::string* error) {
  try {
    return Parser(file).Parse();
  } catch (const Malformed& e) {
    if (error) *error = e.what();
    return std::nullopt;
  } catch (const std::out_of_range& e) {  // a field read past the end of the file
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace pe
