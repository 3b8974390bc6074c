/*
 * Splits a string with inline tags into runs of one style and hands those runs to child objects,
 * one for each bold/italic combination in use. Parse scans the markup and keeps the open tags in a
 * StyleStack. Rebuild passes it the label's text, colour and font size, stores the result in _runs
 * and deals the runs out to the sub meshes. Rebuild runs on attach and after text, size or colour
 * changes, and it refreshes the runs and the sub meshes' copies and indices together, so neither
 * should be changed alone.
 */
#include "engine/ui/RichText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace Engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // UTF-8 bytes become where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string_view Unquote(std::string_view v) {
    // Strips one matching pair only. The length check keeps a lone quote character from counting
    // as both ends, and mismatched quotes stay in the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads a positive number, or a percentage of the enclosing size: with enclosing 24, "50%" gives
// 12 while "50" gives 50.
std::optional<float> ParseSize(std::string_view v, float enclosing) {
    const bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The number must use up the whole value, so "12px" is rejected rather than read as 12.
    if (error != std::errc() || end != v.data() + v.size() || v.empty()) return std::nullopt;
    if (percent) value = enclosing * value / 100.0f;
    // Written as a negation so that NaN, which from_chars can produce, is refused along with zero
    // and negatives.
    if (!(value > 0.0f)) return std::nullopt;
    return value;
}

// The style state while scanning: what is open, innermost last.
struct StyleStack {
    TextStyle base;
    // Colours and sizes need stacks because closing a tag brings back the previous value; bold and
    // italic only need a depth. As each kind is tracked separately, tags may overlap: in
    // "<b>x<i>y</b>z" the z is still italic.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0;
    int italic = 0;

    TextStyle Current() const {
        TextStyle s = base;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        // The base style is combined by "or", so closing tags can never turn off a bold or italic
        // that came from the base.
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        return s;
    }
    float CurrentSize() const { return sizes.empty() ? base.size : sizes.back(); }

    // Applies a tag's content (between '<' and '>'); false when it is not one we take.
    bool Apply(std::string_view tag) {
        const bool closing = !tag.empty() && tag.front() == '/';
        if (closing) {
            // A closing tag counts only while something of its kind is open, which also keeps the
            // counters from going below zero and pop_back off an empty vector.
            const std::string name = Lower(tag.substr(1));
            if (name == "b" && bold > 0) return --bold, true;
            if (name == "i" && italic > 0) return --italic, true;
            if (name == "color" && !colors.empty()) return colors.pop_back(), true;
            if (name == "size" && !sizes.empty()) return sizes.pop_back(), true;
            return false;
        }
        // Only the first '=' separates name and value. Without one, find returns npos and substr
        // takes the whole tag as the name.
        const auto eq = tag.find('=');
        const std::string name = Lower(tag.substr(0, eq));
        if (eq == std::string_view::npos) {
            if (name == "b") return ++bold, true;
            if (name == "i") return ++italic, true;
            return false;
        }
        const std::string_view value = Unquote(tag.substr(eq + 1));
        if (name == "color") {
            auto color = Color::FromHtml(value);
            if (!color) return false;
            colors.push_back(*color);
            return true;
        }
        if (name == "size") {
            // Percentages refer to the innermost open size, so they compound: from a base of 24,
            // two nested "<size=50%>" tags give 12 and then 6.
            auto size = ParseSize(value, CurrentSize());
            if (!size) return false;
            sizes.push_back(*size);
            return true;
        }
        return false;
    }
};

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view markup, const TextStyle& base) {
    std::vector<TextRun> runs;
    StyleStack stack{base, {}, {}, 0, 0};
    auto append = [&](std::string_view text) {
        if (text.empty()) return;
        const TextStyle style = stack.Current();
        // Extending the last run when the style is equal keeps neighbours distinct: "a<b></b>c"
        // becomes the single run "ac".
        if (!runs.empty() && runs.back().style == style)
            runs.back().text.append(text);
        else
            runs.push_back({std::string(text), style});
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        const std::size_t open = markup.find('<', i);
        if (open == std::string_view::npos) {
            append(markup.substr(i));
            break;
        }
        // The text before the tag must be appended before Apply changes the stack, or it would
        // take the new style.
        append(markup.substr(i, open - i));
        const std::size_t close = markup.find('>', open + 1);
        // Another '<' ahead of the next '>' means this one opens no tag. In "1 < 2 <b>x</b>" the
        // first '<' becomes text and "<b>" is still recognised.
        const std::size_t nextOpen = markup.find('<', open + 1);
        if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
            stack.Apply(markup.substr(open + 1, close - open - 1))) {
            i = close + 1;
        } else {
            // Only the '<' is emitted and scanning resumes right behind it, so the rest of a
            // rejected tag comes out as ordinary text and the loop still advances.
            append(markup.substr(open, 1));
            i = open + 1;
        }
    }
    return runs;
}

std::string RichText::StrippedText() const {
    std::string out;
    for (const auto& run : _runs)
        out += run.text;
    return out;
}

std::vector<RichTextSubMesh*> RichText::SubMeshes() const {
    std::vector<RichTextSubMesh*> out;
    for (const auto& ref : _subMeshObjects)
        if (GameObject* o = ref.Get())
            if (auto* mesh = o->GetComponent<RichTextSubMesh>()) out.push_back(mesh);
    return out;
}

void RichText::OnAttached(const ComponentTypeInfo& info) {
    Text::OnAttached(info);
    Rebuild();
}

void RichText::Rebuild() {
    // The base is never bold or italic, so untagged text lands in the regular face.
    const TextStyle base{GetColor(), false, false, static_cast<float>(FontSize())};
    _runs = Parse(GetText(), base);

    struct Face {
        bool bold, italic;
        std::vector<int> runs;
    };
    std::vector<Face> faces;
    // Groups run indices by face in order of first use. "a<b>b</b>c" has runs 0, 1 and 2, giving a
    // regular face with {0, 2} and a bold face with {1}. Colour and size do not split faces.
    for (int r = 0; r < static_cast<int>(_runs.size()); ++r) {
        const TextStyle& s = _runs[static_cast<std::size_t>(r)].style;
        auto it = std::find_if(faces.begin(), faces.end(),
                               [&](const Face& f) { return f.bold == s.bold && f.italic == s.italic; });
        if (it == faces.end()) it = faces.insert(faces.end(), Face{s.bold, s.italic, {}});
        it->runs.push_back(r);
    }

    // Dead references go first, so the size comparison below counts live objects and slot f can
    // serve face f.
    std::erase_if(_subMeshObjects, [](const Ref<GameObject>& ref) { return !ref; });
    while (_subMeshObjects.size() > faces.size()) {
        GameObject* extra = _subMeshObjects.back().Get();
        _subMeshObjects.pop_back();
        GameObject::DestroyImmediate(extra);
    }
    for (std::size_t f = 0; f < faces.size(); ++f) {
        GameObject* object = f < _subMeshObjects.size() ? _subMeshObjects[f].Get() : nullptr;
        // Adoption comes before creation, so sub meshes that are already children get reused
        // instead of being doubled. It appends to _subMeshObjects itself; only the creation branch
        // below has to do so here.
        if (!object) object = AdoptSubMesh();
        if (!object) {
            object = CreateUiObject("SubMesh " + std::to_string(f), &GetGameObject());
            RectTransformOf(*object).Stretch();
            object->AddComponent<RichTextSubMesh>();
            _subMeshObjects.emplace_back(object);
        }
        // Reused and adopted objects are renamed too, as their old name may carry another index.
        object->SetName("SubMesh " + std::to_string(f));
        auto* mesh = object->GetComponent<RichTextSubMesh>();
        // Setting the owner also marks the sub mesh as taken: AdoptSubMesh skips it in later
        // passes of this loop.
        mesh->_owner = this;
        mesh->_bold = faces[f].bold;
        mesh->_italic = faces[f].italic;
        mesh->_runIndices = faces[f].runs;
        mesh->_runs.clear();
        for (int r : faces[f].runs)
            mesh->_runs.push_back(_runs[static_cast<std::size_t>(r)]);
        mesh->SetVisualDirty();
    }
}

GameObject* RichText::AdoptSubMesh() {
    for (GameObject* child : GetGameObject().Children()) {
        if (child->IsDestroyed()) continue;
        auto* mesh = child->GetComponent<RichTextSubMesh>();
        if (!mesh || mesh->_owner) continue;
        _subMeshObjects.emplace_back(child);
        return child;
    }
    return nullptr;
}

void RichText::OnDestroy() {
    // When the whole object goes, its children go with it.
    if (GetGameObject().IsDestroyed()) return;
    // Reached when the component goes but its object stays; the sub meshes would otherwise remain
    // as children with nothing to update them.
    for (auto& ref : _subMeshObjects)
        GameObject::DestroyImmediate(ref.Get());
    _subMeshObjects.clear();
}

RichTextSubMesh::RichTextSubMesh() {
    SetRaycastTarget(false);
}

} // namespace Engine
