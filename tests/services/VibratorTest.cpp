/*
 * Drives a Vibrator over a fake device that records the pulses it is asked for, and checks their
 * lengths, the minimum interval between them, a missing vibrator or device, and error forwarding.
 * The wall clock is replaced by the fixture's own time point, so the interval is measured only
 * against what Advance adds.
 */
#include "services/Vibrator.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/FakeSdks.h"

#include <gtest/gtest.h>

namespace Dovra::HyperCasual {
namespace {

using engine::sdk::testing::FakeVibrationDevice;
using Clock = engine::Time::WallClock;

class VibratorTest : public ::testing::Test {
 protected:
  VibratorTest() {
    // The source captures this fixture, so the destructor has to clear it: a later read of the
    // clock would call into a destroyed object.
    engine::Time::SetWallClockSource([this] { return now; });
  }
  ~VibratorTest() override { engine::Time::SetWallClockSource(nullptr); }
  void Advance(double seconds) {
    now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  }

  Clock::time_point now = Clock::time_point(std::chrono::hours(24 * 365 * 50));
  std::shared_ptr<FakeVibrationDevice> device = std::make_shared<FakeVibrationDevice>();
};

TEST_F(VibratorTest, WeakAndStrongPulsesUseTheirDurations) {
  Vibrator vibrator(device);
  EXPECT_TRUE(vibrator.Enabled());
  vibrator.VibrateWeak();
  // A second passes between calls so that the minimum interval of 0.125 s does not swallow the
  // next pulse.
  Advance(1);
  vibrator.VibrateStrong();
  Advance(1);
  vibrator.VibrateDefault();
  Advance(1);
  vibrator.VibrateHandheld();
  EXPECT_EQ(device->pulses, (std::vector<int>{16, 125}));
  EXPECT_EQ(device->defaultPulses, 1);
  EXPECT_EQ(device->handheldPulses, 1);
}

TEST_F(VibratorTest, PulsesCloserThanTheMinimumIntervalAreDropped) {
  // The interval is inclusive: 0.125 s lets the second pulse through, 0.124 s does not. A clock
  // set back by 10 s must not block pulses until it has caught up.
  struct Case {
    const char* label;
    double gap;
    size_t pulses;
  } cases[] = {
      {"at once", 0, 1},
      {"just under", 0.124, 1},
      {"at the interval", 0.125, 2},
      {"clock went back", -10, 2},
  };
  for (const auto& c : cases) {
    device->pulses.clear();
    Vibrator vibrator(device);
    vibrator.VibrateWeak();
    Advance(c.gap);
    vibrator.VibrateWeak();
    EXPECT_EQ(device->pulses.size(), c.pulses) << c.label;
    Advance(10);
  }
}

TEST_F(VibratorTest, ADeviceWithoutAVibratorIsNeverPulsed) {
  device->hasVibrator = false;
  Vibrator vibrator(device);
  EXPECT_FALSE(vibrator.Enabled());
  vibrator.VibrateStrong();
  EXPECT_TRUE(device->pulses.empty());
  EXPECT_EQ(device->hasVibratorQueries, 1) << "asked once, at construction";
}

TEST_F(VibratorTest, PluginErrorsAreLoggedAndForwarded) {
  Vibrator vibrator(device);
  std::vector<std::string> errors;
  vibrator.OnError = [&](const std::exception& e) { errors.push_back(e.what()); };
  device->failWith = "bridge failed";
  // The failure is expected, so its log line is kept off stderr; the switch is static and has to
  // be turned back on.
  engine::Log::SetStderrEnabled(false);
  engine::LogCapture log;
  vibrator.VibrateWeak();
  engine::Log::SetStderrEnabled(true);
  EXPECT_EQ(errors, std::vector<std::string>{"bridge failed"});
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "bridge failed"));
}

TEST_F(VibratorTest, WithoutADeviceNothingHappens) {
  Vibrator vibrator(nullptr);
  EXPECT_FALSE(vibrator.Enabled());
  vibrator.VibrateWeak();
}

}  // namespace
}  // namespace Dovra::HyperCasual
