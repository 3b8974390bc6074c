#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class GameObject;

// Writes sampled clips to the transforms below one object. Each (path, property) becomes a
// channel the first time a clip uses it: the path is looked up once and cached, and a path
// that names no object is logged once and skipped from then on.
//
// One evaluation: Begin(); for each layer, AddClip() for every contributing clip, then
// EndLayer(weight); finally Apply(). Within a layer, clips blend by their weights, divided by
// the sum of the weights that reached each channel (so a channel only one clip animates takes
// that clip's value). A layer then blends over the layers below it by its own weight; where no
// lower layer wrote a channel it blends over the transform's current value. Apply() writes
// only the channels some clip touched, and only values that changed.
class AnimationBinding {
public:
    explicit AnimationBinding(GameObject& root) : _root(&root) {}

    void Begin();
    void AddClip(const AnimationClip& clip, double clipTime, float weight);
    void EndLayer(float weight);
    void Apply();

    // Begin, one clip at full weight, Apply.
    void Sample(const AnimationClip& clip, double clipTime);

    // Forgets every cached lookup, for when the hierarchy below the root has changed.
    void Rebind();

private:
    struct Channel {
        std::string path;
        CurveProperty property;
        Ref<GameObject> target;
        // This layer's weighted sum.
        glm::vec3 sum{0.0f};
        glm::quat rotationSum{0.0f, 0.0f, 0.0f, 0.0f};
        float weight = 0;
        bool inLayer = false;
        // The result of the layers so far.
        glm::vec3 value{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool inFrame = false;
    };
    struct ClipChannels {
        std::size_t curveCount = 0;
        std::vector<int> channels; // per curve
    };

    const std::vector<int>& ChannelsFor(const AnimationClip& clip);
    int FindOrAddChannel(const std::string& path, CurveProperty property);

    GameObject* _root;
    std::vector<Channel> _channels;
    std::unordered_map<std::uint64_t, ClipChannels> _clips;
    std::vector<int> _layerTouched;
    std::vector<int> _frameTouched;
    std::set<std::string> _reportedMissing;
};

} // namespace Engine
