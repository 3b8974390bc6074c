#include "engine/display/MeshRenderer.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<MeshRenderer*>& LiveList() {
    static std::vector<MeshRenderer*> list;
    return list;
}
} // namespace

MeshRenderer::~MeshRenderer() {
    // OnDisable has normally removed it; this covers a tear-down that skipped it.
    std::erase(LiveList(), this);
}

int MeshRenderer::Layer() const {
    return GetGameObject().Layer();
}

const std::vector<MeshRenderer*>& MeshRenderer::Live() {
    return LiveList();
}

void MeshRenderer::OnEnable() {
    LiveList().push_back(this);
}

void MeshRenderer::OnDisable() {
    std::erase(LiveList(), this);
}

} // namespace Engine
