// The real runtime's checks that no operator can make happen, run under Wine on a screen of
// their own (tests/win32/runtime_probe.cpp): broken pictures fail the show and say which; a
// refused activation does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "fixture.h"

namespace e2e {
namespace {

TEST(RuntimeProbe, BrokenPicturesFailTheShowAndRefusedActivationDoesNot) {
  const std::string probe = ZEPH_RUNTIME_PROBE;
  ASSERT_TRUE(std::filesystem::exists(probe))
      << "no probe at " << probe << " (build the win32 configuration first)";
  std::unique_ptr<Session> session = std::make_unique<Session>(probe, ZEPH_E2E_PREFIX, 640, 480);
  const std::optional<int> exitCode = session->program.WaitForExit(kStartTimeout);
  const std::string log = session->program.Log();
  std::printf("%s", log.c_str());
  ASSERT_TRUE(exitCode) << "the probe did not end:\n" << log;
  EXPECT_EQ(*exitCode, 0) << log;
  EXPECT_NE(log.find("ok   Show failed"), std::string::npos) << log;
  EXPECT_NE(log.find("ok   one activation event"), std::string::npos) << log;
}

}  // namespace
}  // namespace e2e
