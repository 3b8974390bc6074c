/*
 * Builds a shader variant collection from authored strings unless one was supplied, and warms it
 * when the component is enabled. The contract's WarmUp signal runs the same step again, which does
 * nothing once the collection is warm.
 */
#include "graphics/ShadersWarmUp.h"

#include "common/App.h"
#include "engine/data/TypeRegistry.h"
#include "messaging/VellumLog.h"

#include <chrono>

namespace Vellum::GameGraphics {

void MShadersWarmUpHelper::OnEnable() {
    if (!Shaders && !_variants.empty()) {
        Shaders = std::make_shared<Engine::ShaderVariantCollection>(_collectionName);
        for (const auto& entry : _variants) {
            // "Water|FOG SHADOWS" splits into the shader "Water" and the keywords "FOG SHADOWS";
            // without a bar the whole entry is the shader name and the keywords are empty.
            const auto bar = entry.find('|');
            Shaders->Add(entry.substr(0, bar),
                         bar == std::string::npos ? std::string() : entry.substr(bar + 1));
        }
    }
    _contract = Quillon::Common::Contract<CShadersWarmUpHelper>::Get(this, "");
    _lifetimeDisposables.Add(_contract->WarmUp.Subscribe([this] { RunWarmUp(); }));
    // Runs before publishing, so whoever finds the contract in the container finds the first
    // warm-up already done.
    RunWarmUp();
    // Published for the rest of the run: it leaves only with the helper itself.
    _publication.Publish(Quillon::Common::Modules::All(), _contract, nullptr);
}

void MShadersWarmUpHelper::OnDestroy() {
    _publication.Withdraw();
}

void MShadersWarmUpHelper::RunWarmUp() {
    if (!Shaders || Shaders->IsWarmedUp()) return;
    const auto start = std::chrono::steady_clock::now();
    Shaders->WarmUp();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Vellum::Utils::VellumLog::LogFormat("Shaders {0} with variants {1} were warmed. ({2} ms)",
                                        Shaders->ShaderCount(), Shaders->VariantCount(), ms);
}

void MShadersWarmUpHelper::Describe(Engine::TypeBuilder<MShadersWarmUpHelper>& t) {
    t.Field("collectionName", &MShadersWarmUpHelper::_collectionName)
        .Field("variants", &MShadersWarmUpHelper::_variants);
}

} // namespace Vellum::GameGraphics
