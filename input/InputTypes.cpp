/*
 * Registers the full-screen handler and the pointer receiver, so that templates can name them as
 * component types.
 */
#include "input/InputTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneJson.h"
#include "input/FullScreenInputHandler.h"
#include "input/PointerReceiver.h"

void RegisterJetflightInputTypes(engine::ComponentRegistry& r) {
  r.Add<Dovra::FullScreenInputHandler>("FullScreenInputHandler");
  r.Add<PointerReceiver>("PointerReceiver");
}
