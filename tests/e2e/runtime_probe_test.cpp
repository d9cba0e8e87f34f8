// The real runtime's failure path, run under Wine: a window whose picture cannot be loaded
// fails to show with a status that names the picture and why (tests/win32/runtime_probe.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

TEST(RuntimeProbe, BrokenPicturesFailTheShowAndSayWhich) {
  const std::filesystem::path probe =
      std::filesystem::path(ZEPH_EXE).parent_path() / "tests/win32/zeph_runtime_probe.exe";
  ASSERT_TRUE(std::filesystem::exists(probe)) << "no probe at " << probe << " (build the win32 configuration first)";
  EnsureTemplatePrefix(ZEPH_MAKE_PREFIX, ZEPH_E2E_PREFIX);
  WinePrefix prefix(ZEPH_E2E_PREFIX);
  // No display: the probe fails before any window exists, which is the point.
  const std::string output = prefix.WorkDir() + "/probe.txt";
  const std::optional<int> exitCode =
      RunCommand({"sh", "-c", "unset DISPLAY; exec wine \"$0\" >\"$1\" 2>&1", probe.string(), output},
                 {"WINEPREFIX=" + prefix.Path(), "WINEDEBUG=-all"}, Millis(60000));
  std::ostringstream lines;
  lines << std::ifstream(output).rdbuf();
  ASSERT_TRUE(exitCode) << "the probe did not end";
  EXPECT_EQ(*exitCode, 0) << lines.str();
  EXPECT_NE(lines.str().find("ok   Show failed"), std::string::npos) << lines.str();
}

}  // namespace
}  // namespace e2e
