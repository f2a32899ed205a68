#include "course/CourseTypes.h"

#include "course/BreakableObject.h"
#include "course/Coin.h"
#include "course/CoinSpawner.h"
#include "course/DestroyerObject.h"
#include "course/Gate.h"
#include "course/Goal.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterCourseTypes(engine::ComponentRegistry& registry) {
  registry.Add<Goal>("Goal");
  registry.Add<Gate>("Gate");
  registry.Add<Coin>("Coin");
  registry.Add<CoinSpawner>("CoinSpawner");
  registry.Add<DestroyerObject>("DestroyerObject");
  registry.Add<BreakableObject>("BreakableObject");
}
