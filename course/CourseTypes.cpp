/*
 * Enters the course's component classes in the engine's registry, each under a text name equal to
 * its class name. The order of the calls carries no dependency between the entries. Plain helpers
 * such as PushedThisStep are members of a component, not components themselves, so they have no
 * entry.
 */
#include "course/CourseTypes.h"

#include "course/BlackHoleGravity.h"
#include "course/BreakableObject.h"
#include "course/Coin.h"
#include "course/CoinContact.h"
#include "course/CoinSpawner.h"
#include "course/DelayedAppearance.h"
#include "course/DestroyerObject.h"
#include "course/FlickerLight.h"
#include "course/Gate.h"
#include "course/Goal.h"
#include "course/Hazards.h"
#include "course/HomingMissile.h"
#include "course/Magnet.h"
#include "course/MoveObject.h"
#include "course/MovingObject.h"
#include "course/RotateObject.h"
#include "course/RotatingObject.h"
#include "course/SharkDive.h"
#include "course/SharkPatrol.h"
#include "course/SoftSky.h"
#include "course/SoftWall.h"
#include "course/SpiderWebEffect.h"
#include "course/UVOffset.h"
#include "course/WaterfallForce.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterCourseTypes(engine::ComponentRegistry& registry) {
  registry.Add<Goal>("Goal");
  registry.Add<Gate>("Gate");
  // Coin::Spawn looks for this component on the instantiated template and gives up with an error
  // when it is absent.
  registry.Add<Coin>("Coin");
  // Registered apart from Coin because it sits on its own object and reaches the coin through a
  // reference.
  registry.Add<CoinContact>("CoinContact");
  registry.Add<CoinSpawner>("CoinSpawner");
  registry.Add<DestroyerObject>("DestroyerObject");
  registry.Add<BreakableObject>("BreakableObject");
  registry.Add<MoveObject>("MoveObject");
  registry.Add<RotateObject>("RotateObject");
  registry.Add<MovingObject>("MovingObject");
  registry.Add<RotatingObject>("RotatingObject");
  registry.Add<DelayedAppearance>("DelayedAppearance");
  registry.Add<SoftSky>("SoftSky");
  registry.Add<SoftWall>("SoftWall");
  registry.Add<FlickerLight>("FlickerLight");
  registry.Add<UVOffset>("UVOffset");
  registry.Add<SharkDive>("SharkDive");
  registry.Add<SharkPatrol>("SharkPatrol");
  registry.Add<HomingMissile>("HomingMissile");
  registry.Add<Magnet>("Magnet");
  registry.Add<BlackHoleGravity>("BlackHoleGravity");
  registry.Add<WaterfallForce>("WaterfallForce");
  registry.Add<SpiderWebEffect>("SpiderWebEffect");
  // No included header bears this class's name; its declaration comes in through one of the
  // others.
  registry.Add<DestroyAfter>("DestroyAfter");
}
