#pragma once
// The game controller as the code it drives sees it: the man, his flight control and the course
// objects get a pointer to this at start (`ManualStart(main, level)`), never to the game
// controller itself. The game controller (game/Main) implements it; tests give a small stand-in.
//
// It holds what those objects need of the game while a level runs and nothing else: the A/B
// values, the sound manager, the vibrator, the player's saved coins and the coin pick-up.

#include <cstdint>

class AbTests;
class UserData;
namespace Dovra {
class SoundManager;
}

class IMain {
 public:
  // The values of every A/B test for this install (this run's forced values applied).
  virtual const AbTests& GetAbTests() const = 0;
  // The sound manager of the system service; null when there is none (tests, no service).
  virtual Dovra::SoundManager* SoundManager() const = 0;
  virtual void VibrateWeak() = 0;
  virtual void VibrateStrong() = 0;
  // The player's saved data as it stands (coins, skins, collected coin ids).
  virtual const UserData& GetUserData() const = 0;
  // True while the long-level sequence plays (coin ids are kept per sequence).
  virtual bool LongLevelSequence() const = 0;
  // A coin with this id was collected: counted, saved and reported.
  virtual void GetCoin(int32_t id) = 0;

 protected:
  ~IMain() = default;
};
