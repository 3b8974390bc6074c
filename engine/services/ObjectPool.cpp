#include "engine/services/ObjectPool.h"

#include "engine/core/Debug.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"

#include <algorithm>

namespace Engine {

namespace {
std::map<std::string, Ref<SpawnPool>>& Pools() {
    static std::map<std::string, Ref<SpawnPool>> pools;
    return pools;
}
} // namespace

SpawnPool::~SpawnPool() {
    auto& pools = Pools();
    auto it = pools.find(_poolName);
    if (it != pools.end() && it->second.Address() == this) pools.erase(it);
}

SpawnPool* SpawnPool::Find(const std::string& poolName) {
    auto& pools = Pools();
    auto it = pools.find(poolName);
    if (it == pools.end()) return nullptr;
    if (SpawnPool* pool = it->second.Get()) return pool;
    pools.erase(it);
    return nullptr;
}

SpawnPool& SpawnPool::Create(const std::string& poolName) {
    auto* go = GameObject::Create("Pool " + poolName);
    GameObject::DontDestroyOnLoad(go);
    auto* pool = go->AddComponent<SpawnPool>();
    pool->SetPoolName(poolName);
    return *pool;
}

void SpawnPool::SetPoolName(std::string name) {
    auto& pools = Pools();
    auto it = pools.find(_poolName);
    if (it != pools.end() && it->second.Address() == this) pools.erase(it);
    _poolName = std::move(name);
    if (!_poolName.empty()) pools[_poolName] = this;
}

void SpawnPool::Awake() {
    if (!_poolName.empty()) SetPoolName(_poolName);
    for (std::size_t i = 0; i < _templates.size(); ++i) {
        if (!_templates[i]) continue;
        const std::string name = _templates[i].Get()->Root().Name;
        if (HasTemplate(name)) {
            Debug::LogError("Pool \"" + _poolName + "\": two templates named \"" + name + "\"");
            continue;
        }
        const int preload = i < _preload.size() ? _preload[i] : 1;
        auto tpl = _templates[i].Get();
        _groups.push_back(PoolTemplateGroup{name,
                                            [tpl](GameObject* parent) { return Instantiate(*tpl, parent); },
                                            std::max(0, preload),
                                            {},
                                            {}});
    }
    for (auto& group : _groups)
        Preload(group);
}

void SpawnPool::AddTemplate(const TemplateRef& tpl, int preload) {
    if (!tpl) throw std::invalid_argument("tpl");
    auto target = tpl.Get();
    AddTemplate(
        target->Root().Name, [target](GameObject* parent) { return Instantiate(*target, parent); }, preload);
}

void SpawnPool::Describe(TypeBuilder<SpawnPool>& t) {
    t.Field("poolName", &SpawnPool::_poolName)
        .Field("templates", &SpawnPool::_templates)
        .Field("preload", &SpawnPool::_preload);
}

void RegisterServiceTypes(TypeRegistry& registry) {
    registry.RegisterOnce<SpawnPool>("Engine.SpawnPool");
}

void SpawnPool::OnDestroy() {
    auto& pools = Pools();
    auto it = pools.find(_poolName);
    if (it != pools.end() && it->second.Address() == this) pools.erase(it);
}

void SpawnPool::AddTemplate(std::string name, PoolFactory factory, int preload) {
    if (name.empty()) throw std::invalid_argument("name");
    if (!factory) throw std::invalid_argument("factory");
    if (preload < 0) throw std::invalid_argument("preload");
    if (GroupOf(name))
        throw std::logic_error("Pool \"" + _poolName + "\" already has a template \"" + name + "\"");
    _groups.push_back(PoolTemplateGroup{std::move(name), std::move(factory), preload, {}, {}});
    if (HasAwoken()) Preload(_groups.back());
}

bool SpawnPool::HasTemplate(const std::string& name) const {
    return std::any_of(_groups.begin(), _groups.end(),
                       [&](const PoolTemplateGroup& g) { return g.Name == name; });
}

PoolTemplateGroup* SpawnPool::GroupOf(const std::string& name) {
    for (auto& g : _groups)
        if (g.Name == name) return &g;
    return nullptr;
}

GameObject* SpawnPool::MakeInstance(PoolTemplateGroup& group) {
    GameObject* instance = group.Factory(&GetGameObject());
    if (!instance) return nullptr;
    if (instance->Parent() != &GetGameObject()) instance->SetParent(&GetGameObject(), false);
    // Made active once so its components wake and enable, then put away.
    instance->SetActive(true);
    instance->SetActive(false);
    const std::size_t index = static_cast<std::size_t>(&group - _groups.data());
    _owner[instance] = index;
    return instance;
}

void SpawnPool::Preload(PoolTemplateGroup& group) {
    const std::size_t index = static_cast<std::size_t>(&group - _groups.data());
    while (static_cast<int>(_groups[index].Spawned.size() + _groups[index].Despawned.size()) <
           _groups[index].Preload) {
        GameObject* instance = MakeInstance(_groups[index]);
        if (!instance) break;
        _groups[index].Despawned.emplace_back(instance);
    }
}

GameObject* SpawnPool::Spawn(const std::string& templateName, const glm::vec3& position,
                             const glm::quat& rotation, GameObject* parent) {
    PoolTemplateGroup* group = GroupOf(templateName);
    if (!group) return nullptr;
    std::erase_if(group->Despawned, [](const Ref<GameObject>& r) { return !r; });
    GameObject* instance = nullptr;
    if (!group->Despawned.empty()) {
        instance = group->Despawned.back().Get();
        group->Despawned.pop_back();
    } else {
        instance = MakeInstance(*group);
        if (!instance) return nullptr;
        group = GroupOf(templateName); // the factory may have added templates
    }
    instance->SetParent(parent ? parent : &GetGameObject(), false);
    instance->GetTransform().SetPosition(position);
    instance->GetTransform().SetRotation(rotation);
    group->Spawned.emplace_back(instance);
    instance->SetActive(true);
    _spawned.Execute(instance);
    return instance;
}

bool SpawnPool::IsSpawned(const GameObject* instance) const {
    auto it = _owner.find(instance);
    if (it == _owner.end()) return false;
    const auto& spawned = _groups[it->second].Spawned;
    return std::any_of(spawned.begin(), spawned.end(),
                       [&](const Ref<GameObject>& r) { return r.Get() == instance; });
}

bool SpawnPool::Despawn(GameObject* instance) {
    if (!instance || !IsSpawned(instance)) {
        Debug::LogError("Pool \"" + _poolName + "\": cannot despawn \"" +
                        (instance ? instance->Name() : "null") + "\", it was not spawned by this pool");
        return false;
    }
    PoolTemplateGroup& group = _groups[_owner[instance]];
    std::erase_if(group.Spawned, [&](const Ref<GameObject>& r) { return r.Get() == instance || !r; });
    instance->SetActive(false);
    instance->SetParent(&GetGameObject(), false);
    group.Despawned.emplace_back(instance);
    _despawned.Execute(instance);
    return true;
}

void SpawnPool::DespawnAll() {
    std::vector<GameObject*> out;
    for (auto& g : _groups)
        for (auto& r : g.Spawned)
            if (GameObject* o = r.Get()) out.push_back(o);
    for (GameObject* o : out)
        Despawn(o);
}

} // namespace Engine
