#pragma once
// The render benchmark's fixed scene, built in code so that its cost does not move with the game's
// content: a ground, 40 boxes, 30 spinning coins, a man of 15 capsules with two jetpack flames,
// and the interface's test screen over it. A mouse or finger would steer it; the benchmark only
// lets it animate.

namespace engine {
class Scene;
}

// Builds the test scene into `scene` (which should be empty).
void BuildBenchScene(engine::Scene& scene);
