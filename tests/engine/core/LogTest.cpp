/*
 * Checks that a message logged on the main thread reaches subscribers at once, that one from
 * another thread waits for DeliverQueued, and that a subscriber which logs is not called again for
 * its own message.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {

TEST(Log, SubscribersSeeMessagesOffTheMainThreadOnlyWhenDelivered) {
  Log::SetMainThread();
  Log::SetStderrEnabled(false);
  LogCapture capture;
  Log::Info("coins spawned: {}", 3);
  // The join guarantees the exception has been logged before the count below is still expected to
  // be 1.
  std::thread([] { Log::Exception("boom", "at somewhere"); }).join();
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].message, "coins spawned: 3");
  Log::DeliverQueued();
  ASSERT_EQ(capture.Entries().size(), 2u);
  EXPECT_EQ(capture.Entries()[1].type, LogType::Exception);
  EXPECT_EQ(capture.Entries()[1].stackTrace, "at somewhere");
  Log::SetStderrEnabled(true);
}

TEST(Log, ASubscriberThatLogsDoesNotRecurse) {
  Log::SetMainThread();
  Log::SetStderrEnabled(false);
  int calls = 0;
  int id = Log::Subscribe([&](const std::string&, const std::string&, LogType) {
    ++calls;
    Log::Warning("from a subscriber");
  });
  Log::Info("once");
  Log::Unsubscribe(id);
  EXPECT_EQ(calls, 1);
  Log::SetStderrEnabled(true);
}

}  // namespace engine
