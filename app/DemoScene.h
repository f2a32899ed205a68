#pragma once
// A TEST SCENE, not the game: shown when no game scene exists yet, so the window, renderer and
// input can be seen working, and measured (the benchmarks build the same scene). A ground, 40
// boxes, 30 spinning coins, a man of 15 capsules with two jetpack flames. Hold the left mouse
// button (or touch) to open the throttle; move the mouse sideways to turn the man.

namespace engine {
class Scene;
}

// Builds the test scene into `scene` (which should be empty).
void BuildDemoScene(engine::Scene& scene);
