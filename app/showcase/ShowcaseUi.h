#pragma once

namespace Engine {
class Scene;
}

namespace QuizBrawl {

// The showcase's screen UI over its 3D view, laid out for a 750 x 1334 reference screen
// (scaled with the screen): a title panel with the sprite sprites/showcase/panel.png holding
// the label "Quiz Brawl", a rich-text round line and an energy bar filled to 0.7 over its
// dark track; and a "Play" button at the bottom whose clicks change the label to
// "Fight! x N". Adds the canvas (with CanvasScaler and GraphicRaycaster) "ShowcaseCanvas" and
// an "EventSystem" to `scene`.
void BuildShowcaseUi(Engine::Scene& scene);

// BuildShowcaseScene (the ring) and BuildShowcaseUi together.
void BuildShowcase(Engine::Scene& scene);

} // namespace QuizBrawl
