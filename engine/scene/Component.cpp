/*
 * Implements the part of a component that needs its object and scene. Most calls forward to
 * gameObject_, so they need an attached component. Enabling goes on to the scene's Wake and Sleep,
 * and routines go to the scene's scheduler with this component as owner.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace engine {

Transform* Component::transform() const { return gameObject_->transform(); }
Scene* Component::scene() const { return gameObject_->scene(); }
const std::string& Component::name() const { return gameObject_->Name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before attachment or during destruction only the flag changes; there is no scene to tell, or
  // the component is already leaving it.
  if (!gameObject_ || destroying_) return;
  if (enabled)
    scene()->Wake(this);
  else
    scene()->Sleep(this);
}

std::string Component::TypeName() const {
  // typeid of the dereferenced pointer gives the most derived type, so this base version serves
  // subclasses too.
  if (const std::string* registered = ComponentRegistry::Instance().NameOf(typeid(*this))) return *registered;
  int status = 0;
  const char* mangled = typeid(*this).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && demangled ? demangled : mangled;
  // __cxa_demangle allocates with malloc; on failure the pointer is null, which free accepts.
  std::free(demangled);
  return out;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->ActiveInHierarchy() || destroying_) {
    // As on a stopped object: the routine never runs.
    Log::Warning("StartRoutine: {} on \"{}\" is inactive or destroyed; the routine does not run", TypeName(),
                 gameObject_ ? name() : std::string("?"));
    return RoutineHandle();
  }
  // The owner key is this pointer, the same one StopAllRoutines passes.
  return scene()->Routines().Start(std::move(routine), this, TypeName() + " on " + name());
}

void Component::StopRoutine(const RoutineHandle& handle) { scene()->Routines().Stop(handle); }
void Component::StopAllRoutines() { scene()->Routines().StopAll(this); }

}  // namespace engine
