#pragma once
// The game controller as the man and the course objects see it, for tests without a game: A/B
// values of the test's choosing, no sound, default saved data; it counts the strong vibrations
// and the coins reported.

#include "data/UserData.h"
#include "player/IMain.h"
#include "services/AbTests.h"
#include "support/AbTestValues.h"

#include <string>
#include <utility>
#include <vector>

namespace jetflight::testing {

class StageMain final : public IMain {
 public:
  explicit StageMain(const std::vector<std::pair<std::string, std::string>>& abValues = {})
      : ab(MakeAbTests(abValues)) {}

  const AbTests& GetAbTests() const override { return ab; }
  Dovra::SoundManager* SoundManager() const override { return nullptr; }
  void VibrateWeak() override {}
  void VibrateStrong() override { ++strongPulses; }
  const UserData& GetUserData() const override { return userData; }
  bool LongLevelSequence() const override { return false; }
  void GetCoin(int32_t id) override { coins.push_back(id); }

  AbTests ab;
  UserData userData;
  int strongPulses = 0;
  std::vector<int32_t> coins;
};

}  // namespace jetflight::testing
