// A runtime that records every operation instead of drawing, can be told to fail one; a counter
// that plays back a script of readings; a store of global instances for one test.
#pragma once

#include <cfenv>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/counter.h"
#include "platform/global_instances.h"
#include "platform/runtime.h"

namespace testing_support {

class FakeRuntime : public platform::Runtime {
 public:
  FakeRuntime() { platform::SetRuntime(this); }
  ~FakeRuntime() override { platform::SetRuntime(nullptr); }

  // Every operation, in order: "Scale Form1 0 1 210 -1", "Left Image1 2", "Hide frmSplash",
  // "Show Form1", "End", and the default error handling as "StopTimers", "ShowError <text>",
  // "Terminate <code>".
  std::vector<std::string> log;
  // The next call of the named operation returns this status instead of succeeding.
  std::map<std::string, platform::Status> failNext;
  // Floating-point flags that every Left leaves raised, as a platform's drawing code may.
  int leftRaises = 0;

  platform::Status Scale(platform::Form& form, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2) override {
    Record("Scale " + std::string(form.Definition().name) + " " + std::to_string(x1) + " " +
           std::to_string(y1) + " " + std::to_string(x2) + " " + std::to_string(y2));
    return Result("Scale");
  }
  platform::Status Left(platform::Image& image, float value) override {
    lefts.push_back(value);
    if (leftRaises) std::feraiseexcept(leftRaises);
    Record("Left " + std::string(image.Definition().name) + " " + Number(value));
    return Result("Left");
  }
  platform::Status Hide(platform::Form& form) override {
    Record("Hide " + std::string(form.Definition().name));
    return Result("Hide");
  }
  platform::Status Show(platform::Form& form) override {
    Record("Show " + std::string(form.Definition().name));
    return Result("Show");
  }
  void End() override { Record("End"); }
  void FormDestroyed(const platform::Form&) override {}  // nothing is kept per form here
  std::string DescribeStatus(platform::Status status) override {
    return "fake failure " + std::to_string(status);
  }
  void StopTimers() override { Record("StopTimers"); }
  void ShowError(const std::string& message) override { Record("ShowError " + message); }
  void Terminate(int exitCode) override { Record("Terminate " + std::to_string(exitCode)); }

  std::vector<float> lefts;

 private:
  static std::string Number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }
  void Record(std::string entry) { log.push_back(std::move(entry)); }
  platform::Status Result(const std::string& operation) {
    auto it = failNext.find(operation);
    if (it == failNext.end()) return platform::kOk;
    const platform::Status status = it->second;
    failNext.erase(it);
    return status;
  }
};

// Plays back counter readings; running out of them is a test failure, not a hang.
class ScriptedCounter : public platform::Counter {
 public:
  ScriptedCounter(std::int64_t frequency, std::deque<std::int64_t> readings)
      : frequency_(frequency), readings_(std::move(readings)) {
    platform::SetCounter(this);
  }
  ~ScriptedCounter() override { platform::SetCounter(nullptr); }

  struct Exhausted {};

  void QueryPerformanceCounter(std::int64_t* value) override {
    if (readings_.empty()) throw Exhausted{};
    *value = readings_.front();
    readings_.pop_front();
    ++counterReads;
  }
  void QueryPerformanceFrequency(std::int64_t* value) override {
    *value = frequency_;
    ++frequencyReads;
  }

  int counterReads = 0;
  int frequencyReads = 0;
  std::size_t Left() const { return readings_.size(); }

 private:
  std::int64_t frequency_;
  std::deque<std::int64_t> readings_;
};

// A counter that never makes anyone wait: each reading is a second after the last.
class FastCounter : public platform::Counter {
 public:
  FastCounter() { platform::SetCounter(this); }
  ~FastCounter() override { platform::SetCounter(nullptr); }
  void QueryPerformanceCounter(std::int64_t* value) override { *value = now_ += 1000; }
  void QueryPerformanceFrequency(std::int64_t* value) override { *value = 1000; }

 private:
  std::int64_t now_ = 0;
};

// A store of global instances of its own, installed while it lives: a run in which no window
// has been made yet.
class InstalledGlobalInstances : public platform::GlobalInstances {
 public:
  InstalledGlobalInstances() { platform::SetGlobalInstances(this); }
  ~InstalledGlobalInstances() { platform::SetGlobalInstances(nullptr); }
};

}  // namespace testing_support
