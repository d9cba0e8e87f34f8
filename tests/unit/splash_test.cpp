// frmSplash::Form_Click: the hand-over from the splash window to the meter window.
#include "startup/frmSplash.h"

#include <gtest/gtest.h>

#include "meter/Form1.h"
#include "startup/startup_form.h"
#include "tests/unit/fake_runtime.h"

namespace {

using testing_support::FakeRuntime;
using testing_support::InstalledGlobalInstances;

// Each test builds its own fake runtime and global-instance store, so no Form1 survives from an
// earlier test.
class SplashTest : public ::testing::Test {
 protected:
  // Runs the click through RunEvent, so a failing call is handled as a real event's would be,
  // putting StopTimers, the error and Terminate in the log.
  void Click() {
    platform::RunEvent(runtime, [] { frmSplash::Instance().Form_Click(); });
  }
  FakeRuntime runtime;
  InstalledGlobalInstances instances;  // each test a run of its own, its windows gone before the runtime
};

TEST_F(SplashTest, ProgramStartsWithTheSplashWindowAndNoMeterWindow) {
  EXPECT_EQ(&StartupForm(), &frmSplash::Instance());
  EXPECT_EQ(instances.Find<Form1>(), nullptr);
  EXPECT_TRUE(runtime.log.empty());  // naming the start-up window runs nothing of its own
}

TEST_F(SplashTest, ClickHidesTheSplashAndShowsANewMeterWindowAtRest) {
  Click();
  // The splash is hidden before the meter window is shown; each entry names its form.
  EXPECT_EQ(runtime.log, (std::vector<std::string>{"Hide frmSplash", "Show Form1"}));
  ASSERT_NE(instances.Find<Form1>(), nullptr);
  EXPECT_EQ(Form1::Instance().Position, 0);
  EXPECT_EQ(Form1::Instance().Direction, 0);
}

TEST_F(SplashTest, SecondClickShowsTheSameMeterWindowAsItStands) {
  Click();
  Form1* first = &Form1::Instance();
  first->Position = 42;
  first->Direction = -1;
  Click();
  EXPECT_EQ(&Form1::Instance(), first);
  EXPECT_EQ(first->Position, 42);
  EXPECT_EQ(first->Direction, -1);
  // Two entries per click: the second click hides and shows again without creating another window.
  EXPECT_EQ(runtime.log.size(), 4u);
}

TEST_F(SplashTest, FailingHideLeavesTheMeterWindowUncreatedAndUnshown) {
  runtime.failNext["Hide"] = -5;
  Click();
  EXPECT_EQ(instances.Find<Form1>(), nullptr);
  // Hide fails before Form1 is created; the other three entries come from RunEvent's error
  // handling.
  ASSERT_EQ(runtime.log.size(), 4u);
  EXPECT_EQ(runtime.log[0], "Hide frmSplash");
  EXPECT_EQ(runtime.log[1], "StopTimers");
  EXPECT_NE(runtime.log[2].find("Hide failed"), std::string::npos);
}

TEST_F(SplashTest, FailingShowRaisesWithTheMeterWindowAlreadyCreated) {
  runtime.failNext["Show"] = -5;
  Click();
  EXPECT_NE(instances.Find<Form1>(), nullptr);
  // Hide and Show are logged, then the error handling's three entries; Form1 exists because it was
  // created before Show was called.
  ASSERT_EQ(runtime.log.size(), 5u);
  EXPECT_EQ(runtime.log[1], "Show Form1");
  EXPECT_NE(runtime.log[3].find("Show failed"), std::string::npos);
}

}  // namespace
