/*
 * Blends sampled animation curves into per-channel results and writes those to the transforms
 * below a root object. Data moves in three stages: AddClip sums weighted values into a channel,
 * EndLayer turns the sum into the layer's value and blends it over the result so far, and Apply
 * copies the result to the target. Two index lists record which channels the current layer and the
 * whole evaluation have touched, so the later stages visit those alone. Channels are referred to
 * by index because their vector can reallocate as it grows.
 */
#include "engine/animation/AnimationBinding.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Engine {

namespace {
// glm builds a quaternion from radians, hence the conversion. A full turn of 360 degrees about one
// axis gives w = -1, the same rotation as 0 degrees with the opposite sign.
glm::quat FromEuler(const glm::vec3& degrees) {
    return glm::quat(glm::radians(degrees));
}
} // namespace

// After a completed evaluation both lists are already empty; the loops matter when an earlier one
// stopped before EndLayer or Apply, whose flags would otherwise carry over.
void AnimationBinding::Begin() {
    for (int index : _frameTouched)
        _channels[static_cast<std::size_t>(index)].inFrame = false;
    _frameTouched.clear();
    for (int index : _layerTouched) {
        Channel& c = _channels[static_cast<std::size_t>(index)];
        c.inLayer = false;
        c.weight = 0;
    }
    _layerTouched.clear();
}

int AnimationBinding::FindOrAddChannel(const std::string& path, CurveProperty property) {
    for (std::size_t i = 0; i < _channels.size(); ++i)
        if (_channels[i].property == property && _channels[i].path == path) return static_cast<int>(i);
    Channel channel;
    channel.path = path;
    channel.property = property;
    GameObject* target = _root->Find(path);
    if (target) {
        channel.target = target;
    } else if (_reportedMissing.insert(path).second) {
        Debug::LogWarning("Animation on \"" + _root->Name() + "\": no object at path \"" + path +
                          "\"; its curves are skipped");
    }
    _channels.push_back(std::move(channel));
    return static_cast<int>(_channels.size() - 1);
}

const std::vector<int>& AnimationBinding::ChannelsFor(const AnimationClip& clip) {
    ClipChannels& entry = _clips[clip.Id()];
    const auto& curves = clip.Curves();
    // A changed curve count means curves were added since the indices were cached, so the list is
    // rebuilt; existing channels are found again rather than duplicated.
    if (entry.curveCount != curves.size() || entry.channels.size() != curves.size()) {
        entry.channels.clear();
        for (const AnimationCurve& curve : curves)
            entry.channels.push_back(FindOrAddChannel(curve.Path, curve.Property));
        entry.curveCount = curves.size();
    }
    return entry.channels;
}

void AnimationBinding::AddClip(const AnimationClip& clip, double clipTime, float weight) {
    // Written as a negation so that NaN is rejected along with zero and negative weights.
    if (!(weight > 0)) return;
    const auto& curves = clip.Curves();
    const auto& channels = ChannelsFor(clip);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        Channel& c = _channels[static_cast<std::size_t>(channels[i])];
        if (!c.target) continue;
        const glm::vec3 v = curves[i].Evaluate(clipTime);
        if (!c.inLayer) {
            c.inLayer = true;
            c.weight = 0;
            c.sum = glm::vec3(0.0f);
            c.rotationSum = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
            _layerTouched.push_back(channels[i]);
        }
        if (c.property == CurveProperty::LocalRotation) {
            glm::quat q = FromEuler(v);
            // Same hemisphere as what is summed so far, so opposite-sign twins do not cancel.
            if (c.weight > 0 && glm::dot(c.rotationSum, q) < 0) q = -q;
            c.rotationSum += q * weight;
        } else {
            c.sum += v * weight;
        }
        c.weight += weight;
    }
}

void AnimationBinding::EndLayer(float weight) {
    weight = glm::clamp(weight, 0.0f, 1.0f);
    for (int index : _layerTouched) {
        Channel& c = _channels[static_cast<std::size_t>(index)];
        c.inLayer = false;
        if (weight <= 0 || c.weight <= 0) continue;
        GameObject* target = c.target.Get();
        if (!target) continue;
        if (!c.inFrame) {
            // Nothing below this layer wrote the channel: it blends over the current value.
            const Transform& t = target->GetTransform();
            c.value = c.property == CurveProperty::LocalScale ? t.LocalScale() : t.LocalPosition();
            c.rotation = t.LocalRotation();
            c.inFrame = true;
            _frameTouched.push_back(index);
        }
        if (c.property == CurveProperty::LocalRotation) {
            // Normalizing replaces the division by the summed weight, since only the sum's
            // direction matters.
            const glm::quat layer = glm::normalize(c.rotationSum);
            c.rotation = weight >= 1 ? layer : glm::slerp(c.rotation, layer, weight);
        } else {
            // Values 0 and 8 with weights 1 and 3 sum to 24, giving 24 / 4 = 6; at layer weight
            // 0.5 over a value of 2 the result is 4.
            const glm::vec3 layer = c.sum / c.weight;
            c.value = weight >= 1 ? layer : glm::mix(c.value, layer, weight);
        }
        c.weight = 0;
    }
    _layerTouched.clear();
}

void AnimationBinding::Apply() {
    for (int index : _frameTouched) {
        Channel& c = _channels[static_cast<std::size_t>(index)];
        c.inFrame = false;
        GameObject* target = c.target.Get();
        if (!target) continue;
        Transform& t = target->GetTransform();
        switch (c.property) {
        case CurveProperty::LocalPosition:
            // An equal value is not set again, but the transform is still marked as animated
            // below.
            if (t.LocalPosition() != c.value) t.SetLocalPosition(c.value);
            break;
        case CurveProperty::LocalRotation:
            if (t.LocalRotation() != c.rotation) t.SetLocalRotation(c.rotation);
            break;
        case CurveProperty::LocalScale:
            if (t.LocalScale() != c.value) t.SetLocalScale(c.value);
            break;
        }
        t.MarkAnimated();
    }
    _frameTouched.clear();
}

void AnimationBinding::Sample(const AnimationClip& clip, double clipTime) {
    Begin();
    AddClip(clip, clipTime, 1.0f);
    EndLayer(1.0f);
    Apply();
}

// The clip cache and both touched lists hold indices into the channels, so they must be emptied
// together. Missing paths may be reported again afterwards.
void AnimationBinding::Rebind() {
    _channels.clear();
    _clips.clear();
    _layerTouched.clear();
    _frameTouched.clear();
    _reportedMissing.clear();
}

} // namespace Engine
