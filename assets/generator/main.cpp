// zeph_assetgen <name> <output-file>: draws one picture and writes its file.
// zeph_assetgen --list: names every picture it draws.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "assets/generator/generator.h"

namespace assetgen {
namespace {
// Kept as a function-local static so that it exists before any Registration object in another file
// registers into it during static initialisation.
std::map<std::string, DrawFunction>& Registry() {
  static std::map<std::string, DrawFunction> registry;
  return registry;
}
}  // namespace

// A second registration under the same name replaces the first.
Registration::Registration(const char* name, DrawFunction draw) { Registry()[name] = draw; }

void Die(const std::string& what) {
  std::fprintf(stderr, "zeph_assetgen: %s\n", what.c_str());
  std::exit(1);
}

}  // namespace assetgen

int main(int argc, char** argv) {
  auto& registry = assetgen::Registry();
  // The std::map lists the names in sorted order.
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const auto& entry : registry) std::printf("%s\n", entry.first.c_str());
    return 0;
  }
  // Usage errors exit with 2; file errors exit with 1.
  if (argc != 3 || registry.count(argv[1]) == 0) {
    std::fprintf(stderr, "usage: zeph_assetgen <name> <output-file> | --list\n");
    return 2;
  }
  // The picture is drawn before the file is opened, so a drawing failure creates no output file.
  const assetgen::Bytes bytes = registry.at(argv[1])();
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose is checked too, since buffered write errors can appear only when the file closes.
  if (std::fclose(out) != 0 || !written) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
