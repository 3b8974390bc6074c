#pragma once

namespace Engine {
class Scene;
}

namespace QuizBrawl {

// A small lit scene that shows the renderer at work: a wrestling ring (apron, mat, four
// corner posts with pads, three ropes a side) on a floor, two capsule wrestlers, a
// directional light, ambient light and fog, and a camera tagged "MainCamera" looking down
// at the ring from the front. Sets RenderSettings for the scene.
void BuildShowcaseScene(Engine::Scene& scene);

} // namespace QuizBrawl
