// Every file the generator draws (the pictures and the resource script), drawn again: it must
// come out byte for byte as committed under assets/, so a committed file never drifts from the
// code that made it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/assets/asset_file.h"

namespace {

using test_support::Bytes;

std::vector<std::string> ListedPictures() {
  std::vector<std::string> names;
  std::FILE* list = popen((std::string("\"") + ZEPH_ASSETGEN + "\" --list").c_str(), "r");
  if (!list) return names;
  char line[256];
  while (std::fgets(line, sizeof line, list)) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) names.push_back(name);
  }
  if (pclose(list) != 0) names.clear();
  return names;
}

// Draws `name` into a temporary file and compares it with assets/<name>.
void ExpectRedrawnAsCommitted(const std::string& name) {
  const std::string drawn = ::testing::TempDir() + "redrawn-" + name;
  const std::string command = std::string("\"") + ZEPH_ASSETGEN + "\" \"" + name + "\" \"" + drawn + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const Bytes fresh = test_support::ReadFileBytes(drawn).value_or(Bytes{});
  std::remove(drawn.c_str());
  const Bytes committed = asset_test::ReadAsset(name);
  ASSERT_FALSE(committed.empty()) << asset_test::AssetPath(name) << " is missing";
  EXPECT_EQ(fresh.size(), committed.size());
  std::size_t first = 0;
  while (first < fresh.size() && first < committed.size() && fresh[first] == committed[first]) ++first;
  EXPECT_TRUE(first == fresh.size() && first == committed.size()) << "first difference at byte " << first;
}

TEST(Redraw, EveryListedPictureMatchesItsCommittedFile) {
  const std::vector<std::string> names = ListedPictures();
  ASSERT_FALSE(names.empty()) << ZEPH_ASSETGEN << " --list named nothing";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ExpectRedrawnAsCommitted(name);
  }
}

}  // namespace
