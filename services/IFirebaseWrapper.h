#pragma once
// What the analytics queue needs of the analytics SDK's wrapper.

#include "services/Analytics.h"

namespace Dovra::HyperCasual {

class IFirebaseWrapper {
 public:
  virtual ~IFirebaseWrapper() = default;
  // The SDK's start-up check is still running: the queue holds its events.
  virtual bool Initializing() const = 0;
  // The check passed: events go to the analytics SDK.
  virtual bool Ready() const = 0;
  virtual void SendEvent(const Analytics::Event& data) = 0;
  virtual void SendUserProperty(const Analytics::UserProperty& data) = 0;
};

}  // namespace Dovra::HyperCasual
