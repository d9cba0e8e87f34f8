// The unit tests as the Windows build runs them: built with the program's toolchain and flags
// (its C runtime's sine and division, its exception handling) and run under Wine. The host
// build runs the same cases natively.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "process.h"
#include "wine.h"

namespace e2e {
namespace {

class WindowsBuildTest : public testing::TestWithParam<const char*> {};

TEST_P(WindowsBuildTest, UnitTestsPassUnderWine) {
  const std::filesystem::path program =
      std::filesystem::path(ZEPH_WIN32_UNIT_TESTS_DIR) / (std::string(GetParam()) + ".exe");
  ASSERT_TRUE(std::filesystem::exists(program))
      << "no " << program << " (build the win32 configuration first)";
  EnsureTemplatePrefix(ZEPH_MAKE_PREFIX, ZEPH_E2E_PREFIX);
  WinePrefix prefix(ZEPH_E2E_PREFIX);
  const std::string output = prefix.WorkDir() + "/tests.txt";
  // No display: the unit tests draw nothing.
  const std::optional<int> exitCode =
      RunCommand({"sh", "-c", "unset DISPLAY; exec wine \"$0\" --gtest_brief=1 >\"$1\" 2>&1",
                  program.string(), output},
                 {"WINEPREFIX=" + prefix.Path(), "WINEDEBUG=-all",
                  "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"},
                 Millis(120000));
  std::ostringstream text;
  text << std::ifstream(output).rdbuf();
  ASSERT_TRUE(exitCode) << "the tests did not end within 120 s:\n" << text.str();
  EXPECT_EQ(*exitCode, 0) << text.str();
  EXPECT_NE(text.str().find("[  PASSED  ]"), std::string::npos) << text.str();
  std::printf("%s", text.str().c_str());
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowsBuildTest,
                         testing::Values("zeph_unit_tests", "zeph_form1_tests", "zeph_tick_fault_tests"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace e2e
