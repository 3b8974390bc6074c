/*
 * Keeps instances of named templates for reuse: Spawn hands one out, Despawn switches it off and
 * stores it again. Pools are found by name through one static map. JSON parsing yields the
 * authored template list, which Awake turns into groups and then preloads; AddTemplate adds groups
 * from code. Each group lists its instances as Spawned or Despawned, and _owner maps an instance
 * to its group, so Despawn needs only the pointer. Activating or making an instance can run other
 * code that calls back into the pool, which is why the order of steps matters.
 */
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

// Only an entry that still points at this pool is erased: another pool may have taken the name
// since, and its entry must stay.
SpawnPool::~SpawnPool() {
    auto& pools = Pools();
    auto it = pools.find(_poolName);
    if (it != pools.end() && it->second.Address() == this) pools.erase(it);
}

SpawnPool* SpawnPool::Find(const std::string& poolName) {
    auto& pools = Pools();
    auto it = pools.find(poolName);
    if (it == pools.end()) return nullptr;
    // An entry can outlast its pool, in which case the handle gives null. Such an entry is dropped
    // here and the name counts as unknown.
    if (SpawnPool* pool = it->second.Get()) return pool;
    pools.erase(it);
    return nullptr;
}

// Does not look for a pool already registered under this name; the new one takes the name over,
// and Find then returns it.
SpawnPool& SpawnPool::Create(const std::string& poolName) {
    auto* go = GameObject::Create("Pool " + poolName);
    GameObject::DontDestroyOnLoad(go);
    auto* pool = go->AddComponent<SpawnPool>();
    // The name is set after the component is added, so the setter does the registering and does
    // not depend on when Awake runs.
    pool->SetPoolName(poolName);
    return *pool;
}

// The old name is released before the new one is claimed, and a claim overwrites whichever pool
// held it. An empty name leaves the pool unregistered. The parameter is a copy, so Awake can pass
// _poolName itself.
void SpawnPool::SetPoolName(std::string name) {
    auto& pools = Pools();
    auto it = pools.find(_poolName);
    if (it != pools.end() && it->second.Address() == this) pools.erase(it);
    _poolName = std::move(name);
    if (!_poolName.empty()) pools[_poolName] = this;
}

void SpawnPool::Awake() {
    // Claims the name again, so of two pools with one name the last to wake is the one Find
    // returns.
    if (!_poolName.empty()) SetPoolName(_poolName);
    for (std::size_t i = 0; i < _templates.Entries.size(); ++i) {
        const PoolEntry& entry = _templates.Entries[i];
        if (!entry.Template) continue;
        const std::string name = entry.Template.Get()->Root().Name;
        // The name may come from an earlier entry or from AddTemplate called before Awake. The
        // later template is skipped and the rest still load.
        if (HasTemplate(name)) {
            Debug::LogError("Pool \"" + _poolName + "\": two templates named \"" + name + "\"");
            continue;
        }
        // The entry's own count wins, then the parallel _preload list, then 1. With _preload = {5}
        // and no counts in the entries, the first template gets 5 and the second 1. The index
        // counts skipped entries too, which keeps both lists aligned.
        const int preload = entry.Preload >= 0 ? entry.Preload : i < _preload.size() ? _preload[i] : 1;
        auto tpl = entry.Template.Get();
        _groups.push_back(PoolTemplateGroup{name,
                                            [tpl](GameObject* parent) { return Instantiate(*tpl, parent); },
                                            std::max(0, preload),
                                            {},
                                            {}});
    }
    // This also fills groups that AddTemplate added before the pool woke, as it leaves their
    // preloading to this loop.
    for (auto& group : _groups)
        Preload(group);
}

std::optional<PoolEntry> FieldTraits<PoolEntry>::Parse(const Json& value, ParseContext& ctx,
                                                       const std::string& path) {
    if (value.is_string()) {
        auto tpl = FieldTraits<TemplateRef>::Parse(value, ctx, path);
        if (!tpl) return std::nullopt;
        // -1 marks the count as not given, so Awake falls back to the preload list.
        return PoolEntry{std::move(*tpl), -1};
    }
    if (!value.is_object() || !value.contains("template")) {
        ctx.Issue(path, "expected a template path or {\"template\": path, \"preload\": count}, got " +
                            Detail::DescribeJson(value));
        return std::nullopt;
    }
    PoolEntry entry;
    // A bad key does not stop the loop, so one parse reports every problem of the entry before it
    // is rejected.
    bool ok = true;
    for (auto& [key, item] : value.items()) {
        const std::string keyPath = Detail::JoinPath(path, key);
        if (key == "template") {
            auto tpl = FieldTraits<TemplateRef>::Parse(item, ctx, keyPath);
            // The reference can parse well and still be empty, as the message says for null; in a
            // pool entry that counts as an error.
            if (tpl && !*tpl) {
                ctx.Issue(keyPath, "a pool template cannot be null");
                tpl.reset();
            }
            if (tpl)
                entry.Template = std::move(*tpl);
            else
                ok = false;
        } else if (key == "preload") {
            auto count = FieldTraits<int>::Parse(item, ctx, keyPath);
            if (count && *count < 0) {
                ctx.Issue(keyPath, "a preload count is 0 or more, got " + std::to_string(*count));
                count.reset();
            }
            if (count)
                entry.Preload = *count;
            else
                ok = false;
        } else {
            ctx.Issue(keyPath, "unknown key " + Detail::Quote(key) + " in a pool template");
            ok = false;
        }
    }
    if (!ok) return std::nullopt;
    return entry;
}

std::optional<PoolTemplates> FieldTraits<PoolTemplates>::Parse(const Json& value, ParseContext& ctx,
                                                               const std::string& path) {
    auto entries = FieldTraits<std::vector<PoolEntry>>::Parse(value, ctx, path);
    if (!entries) return std::nullopt;
    bool ok = true;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const auto& tpl = (*entries)[i].Template;
        if (!tpl) continue;
        // Each template is compared with the earlier ones up to the first match, so three of the
        // same name give two issues, at indexes 1 and 2, both pointing to index 0.
        for (std::size_t j = 0; j < i; ++j) {
            const auto& earlier = (*entries)[j].Template;
            if (!earlier || earlier.Get()->Root().Name != tpl.Get()->Root().Name) continue;
            ctx.Issue(Detail::IndexPath(path, i), "two templates of this pool have the root name " +
                                                      Detail::Quote(tpl.Get()->Root().Name) + " (" +
                                                      Detail::IndexPath(path, j) + " is " +
                                                      Detail::Quote(earlier.Path()) +
                                                      "); the pool tells its templates apart by that name");
            ok = false;
            break;
        }
    }
    if (!ok) return std::nullopt;
    return PoolTemplates{std::move(*entries)};
}

void SpawnPool::AddTemplate(const TemplateRef& tpl, int preload) {
    if (!tpl) throw std::invalid_argument("tpl");
    // The group is named after the template's root object, and that is the name Spawn expects.
    auto target = tpl.Get();
    AddTemplate(
        target->Root().Name, [target](GameObject* parent) { return Instantiate(*target, parent); }, preload);
}

void SpawnPool::Describe(TypeBuilder<SpawnPool>& t) {
    // Through the setter, so an authored pool can be found as soon as its scene is built,
    // before it (or anything that looks it up) wakes.
    t.Property("poolName", &SpawnPool::PoolName, &SpawnPool::SetPoolName)
        .Field("templates", &SpawnPool::_templates)
        .Field("preload", &SpawnPool::_preload);
}

void RegisterServiceTypes(TypeRegistry& registry) {
    registry.RegisterOnce<SpawnPool>("Engine.SpawnPool");
}

// Releases the name as soon as the component is destroyed; the destructor repeats the check and
// finds nothing to erase if that was done here.
void SpawnPool::OnDestroy() {
    auto& pools = Pools();
    auto it = pools.find(_poolName);
    if (it != pools.end() && it->second.Address() == this) pools.erase(it);
}

void SpawnPool::AddTemplate(std::string name, PoolFactory factory, int preload) {
    if (name.empty()) throw std::invalid_argument("name");
    if (!factory) throw std::invalid_argument("factory");
    // Unlike an authored entry, a call from code has no "not given" value, so a negative count is
    // refused. All the checks come before the list is touched, so a throw from them leaves the
    // pool as it was.
    if (preload < 0) throw std::invalid_argument("preload");
    if (GroupOf(name))
        throw std::logic_error("Pool \"" + _poolName + "\" already has a template \"" + name + "\"");
    // Growing the vector can move every group, so pointers and references to groups obtained
    // earlier must not be used after this.
    _groups.push_back(PoolTemplateGroup{std::move(name), std::move(factory), preload, {}, {}});
    if (HasAwoken()) Preload(_groups.back());
}

bool SpawnPool::HasTemplate(const std::string& name) const {
    return std::any_of(_groups.begin(), _groups.end(),
                       [&](const PoolTemplateGroup& g) { return g.Name == name; });
}

// The pointer holds only until a template is added; look the group up again after running code
// that might do so.
PoolTemplateGroup* SpawnPool::GroupOf(const std::string& name) {
    for (auto& g : _groups)
        if (g.Name == name) return &g;
    return nullptr;
}

GameObject* SpawnPool::MakeInstance(PoolTemplateGroup& group) {
    GameObject* instance = group.Factory(&GetGameObject());
    if (!instance) return nullptr;
    // A factory is free to ignore the parent it was given, so the instance is put under the pool
    // here.
    if (instance->Parent() != &GetGameObject()) instance->SetParent(&GetGameObject(), false);
    // Made active once so its components wake and enable, then put away.
    instance->SetActive(true);
    instance->SetActive(false);
    const std::size_t index = static_cast<std::size_t>(&group - _groups.data());
    // Entries of destroyed instances go: their addresses may come back as new objects.
    std::erase_if(_owner, [](const auto& entry) { return !entry.second.Instance; });
    // The owner is stored as an index because a pointer would not survive growth of _groups;
    // groups are only appended here, so the index stays right.
    _owner[instance] = Owner{index, Ref<GameObject>(instance)};
    return instance;
}

void SpawnPool::Preload(PoolTemplateGroup& group) {
    const std::size_t index = static_cast<std::size_t>(&group - _groups.data());
    // Spawned instances count towards the target: with a preload of 3, one spawned and one stored,
    // a single instance is made. The group is reached by index each time, since a factory may add
    // templates and move the groups.
    while (static_cast<int>(_groups[index].Spawned.size() + _groups[index].Despawned.size()) <
           _groups[index].Preload) {
        GameObject* instance = MakeInstance(_groups[index]);
        // Without this, a factory that returns null would keep the loop running forever, as the
        // count would not grow.
        if (!instance) break;
        _groups[index].Despawned.emplace_back(instance);
    }
}

// Returns null for an unknown name or when the factory makes nothing; only the unknown name is
// logged here.
GameObject* SpawnPool::Spawn(const std::string& templateName, const glm::vec3& position,
                             const glm::quat& rotation, GameObject* parent) {
    PoolTemplateGroup* group = GroupOf(templateName);
    if (!group) {
        Debug::LogError("Pool \"" + _poolName + "\": no template \"" + templateName + "\" to spawn");
        return nullptr;
    }
    // Stored instances may have been destroyed elsewhere. Dropping them first guarantees that the
    // one taken from the back is alive.
    std::erase_if(group->Despawned, [](const Ref<GameObject>& r) { return !r; });
    GameObject* instance = nullptr;
    if (!group->Despawned.empty()) {
        // The instance put away last is reused first.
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
    // Placing and listing come before activation, so code run by enabling the instance sees it in
    // position and IsSpawned already true. The group pointer is not used after this line, as that
    // code may add templates.
    group->Spawned.emplace_back(instance);
    instance->SetActive(true);
    _spawned.Execute(instance);
    return instance;
}

// The pointer serves only as a key and for comparison and is never dereferenced, so asking about a
// destroyed instance is allowed and gives false.
bool SpawnPool::IsSpawned(const GameObject* instance) const {
    auto it = _owner.find(instance);
    if (it == _owner.end() || !it->second.Instance) return false;
    const auto& spawned = _groups[it->second.Group].Spawned;
    return std::any_of(spawned.begin(), spawned.end(),
                       [&](const Ref<GameObject>& r) { return r.Get() == instance; });
}

bool SpawnPool::Despawn(GameObject* instance) {
    // An instance that is already stored is refused as well; otherwise it would be listed twice in
    // Despawned and handed to two callers.
    if (!instance || !IsSpawned(instance)) {
        // An instance of this pool that was destroyed is known by its handle only: its name
        // cannot be read any more.
        const auto known = instance ? _owner.find(instance) : _owner.end();
        const bool destroyed = known != _owner.end() && !known->second.Instance;
        const std::string what = !instance   ? "null"
                                 : destroyed ? "a destroyed instance"
                                             : "\"" + instance->Name() + "\"";
        Debug::LogError("Pool \"" + _poolName + "\": cannot despawn " + what +
                        ", it was not spawned by this pool");
        return false;
    }
    PoolTemplateGroup& group = _groups[_owner[instance].Group];
    // Leaving Spawned before being switched off means that a Despawn of the same instance from its
    // own OnDisable is refused instead of recursing. Handles of destroyed instances are cleared on
    // the way.
    std::erase_if(group.Spawned, [&](const Ref<GameObject>& r) { return r.Get() == instance || !r; });
    instance->SetActive(false);
    instance->SetParent(&GetGameObject(), false);
    // Stored only once it is off and back under the pool, so a Spawn made while it was being
    // disabled could not pick it up.
    group.Despawned.emplace_back(instance);
    _despawned.Execute(instance);
    return true;
}

// Switching one instance off may despawn or destroy others (their OnDisable): each is
// taken back only if it is still out and alive when its turn comes.
void SpawnPool::DespawnAll() {
    // A snapshot is needed because Despawn erases from the Spawned lists this would otherwise be
    // walking. It holds handles rather than pointers, so an instance destroyed in the meantime
    // reads as null.
    std::vector<Ref<GameObject>> out;
    for (auto& g : _groups)
        for (auto& r : g.Spawned)
            if (r) out.push_back(r);
    for (const Ref<GameObject>& r : out)
        if (GameObject* o = r.Get(); o && IsSpawned(o)) Despawn(o);
}

} // namespace Engine
