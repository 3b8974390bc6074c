#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One compiled form of a shader, named by its keyword set ("FOG SHADOWS").
struct ShaderVariant {
    std::string shader;
    std::string variant;
    friend bool operator==(const ShaderVariant&, const ShaderVariant&) = default;
};

// A list of shader variants to compile ahead of play, so the first frame that needs one
// does not hitch. Warming up hands the collection to the hook a renderer installs (which
// compiles the real programs); without a renderer it only marks the collection warmed.
class ShaderVariantCollection {
public:
    using WarmUpHook = std::function<void(ShaderVariantCollection&)>;

    explicit ShaderVariantCollection(std::string name = {}) : _name(std::move(name)) {}

    const std::string& Name() const { return _name; }

    // False when the variant was already listed; `shader` must not be empty. A new variant
    // makes the collection cold.
    bool Add(std::string shader, std::string variant);
    bool Remove(std::string_view shader, std::string_view variant);
    bool Contains(std::string_view shader, std::string_view variant) const;
    void Clear();

    // In the order they were added.
    const std::vector<ShaderVariant>& Variants() const { return _variants; }
    // Distinct shader names, in order of first appearance.
    std::vector<std::string> ShaderNames() const;
    int ShaderCount() const { return static_cast<int>(ShaderNames().size()); }
    int VariantCount() const { return static_cast<int>(_variants.size()); }

    bool IsWarmedUp() const { return _warmedUp; }
    // Runs the warm-up hook once per warm state; an error from the hook is logged and the
    // collection stays cold so a later call retries.
    void WarmUp();

    // The process-wide hook; an empty function removes it.
    static void SetWarmUpHook(WarmUpHook hook);

private:
    std::string _name;
    std::vector<ShaderVariant> _variants;
    bool _warmedUp = false;
};

} // namespace Engine
