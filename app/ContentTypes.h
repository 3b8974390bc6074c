#pragma once

namespace Engine {
class TypeRegistry;
}

namespace QuizBrawl {

// Everything the game's content can be made of, registered in one place that the executable
// and the asset checker (`quizbrawl --check-assets`, tools/qb_check_assets) share, so what the
// check passes the game can load: the UI, services, display (mesh renderer, camera, light),
// physics (bodies, colliders, joints), audio (source, listener) and animation components; the
// GUI framework and the UI effects; the graphics components; and the other kinds of content
// file (localisation tables, quality tables, animator controllers and clips, meshes, sounds)
// with their loaders. Calling it again adds nothing.
//
// The game layer's types (device modules, the loading screen, managers, configs and the fight)
// are registered here too, so the checker keeps seeing exactly what the game loads.
void RegisterContentTypes(Engine::TypeRegistry& registry);

} // namespace QuizBrawl
