/*
 * Dresses a fighter by swapping materials and activating hidden pieces, and records each change so
 * that it can be undone. DressFor is the entry point: it finds the skin component and either wears
 * the selected item's look or takes everything off. Wear fills two lists, the replaced materials
 * and the pieces it switched on, and TakeOff plays them back and empties them.
 */
#include "game/fight/FighterSkin.h"

#include "common/App.h"
#include "engine/data/TypeRegistry.h"
#include "game/managers/CCollection.h"
#include "messaging/VellumLog.h"

#include <functional>

namespace Vellum::HyperCasualTemplate::Infos {

using Vellum::Utils::VellumLog;

namespace {
// The first object of this name under `root` (inactive ones included), depth first.
Engine::GameObject* FindByName(Engine::GameObject& root, const std::string& name) {
    // A child is compared before its own subtree is searched, and `root` itself is never compared.
    for (auto* child : root.Children()) {
        if (child->Name() == name) return child;
        if (auto* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}
} // namespace

void FighterSkin::Wear(const Configs::SkinLook& look) {
    // Undressing first means the materials saved below are the fighter's own, not copies left by
    // an earlier look.
    TakeOff();
    Engine::GameObject& root = GetGameObject();
    for (auto* renderer : root.GetComponentsInChildren<Engine::MeshRenderer>(true)) {
        const auto& own = renderer->GetMaterial();
        if (!own) continue;
        for (const auto& part : look.colors) {
            if (part.part != own->Name()) continue;
            auto dressed = std::make_shared<Engine::Material>(*own);
            dressed->SetColor({part.color.r, part.color.g, part.color.b, part.color.a});
            // The original is stored before SetMaterial replaces it, as `own` is a reference and
            // may not outlast the swap.
            _recoloured.push_back({Engine::Ref<Engine::MeshRenderer>(renderer), own});
            renderer->SetMaterial(std::move(dressed));
            break;
        }
    }
    for (const auto& name : look.show) {
        Engine::GameObject* piece = FindByName(root, name);
        if (!piece) {
            VellumLog::LogWarningFormat("[FighterSkin] \"{0}\" has no piece \"{1}\" to wear", root.Name(), name);
            continue;
        }
        // A piece that is already active belongs to the fighter's own look; leaving it out of
        // _shown keeps TakeOff from hiding it.
        if (piece->ActiveSelf()) continue;
        piece->SetActive(true);
        _shown.emplace_back(piece);
    }
}

void FighterSkin::TakeOff() {
    for (auto& entry : _recoloured)
        if (auto* renderer = entry.renderer.Get()) renderer->SetMaterial(entry.own);
    _recoloured.clear();
    for (auto& piece : _shown)
        if (auto* object = piece.Get()) object->SetActive(false);
    _shown.clear();
}

void FighterSkin::DressFor(Engine::GameObject& fighter, bool isPlayer) {
    auto* skin = fighter.GetComponent<FighterSkin>();
    if (!skin) return;
    if (!isPlayer) {
        skin->TakeOff();
        return;
    }
    // With no collection or no selected item the player's fighter falls back to its own look, like
    // an opponent.
    auto collection = Quillon::Common::App::Common().Resolve<Managers::CCollection>();
    const Managers::CollectionItemPtr item = collection ? collection->SelectedItem.Value() : nullptr;
    if (item)
        skin->Wear(item->Look);
    else
        skin->TakeOff();
}

void FighterSkin::Describe(Engine::TypeBuilder<FighterSkin>&) {}

} // namespace Vellum::HyperCasualTemplate::Infos
