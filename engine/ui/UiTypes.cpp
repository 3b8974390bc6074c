/*
 * Describes the UI model to a TypeRegistry: the names of its enums, the "rectTransform" transform
 * kind, and the properties content can set on UI components. A written rectangle goes through
 * ParseRect, which checks it and packs it into a std::any, and ApplyRect later unpacks that onto
 * an object, while CopyRect moves the same state between two objects without any JSON.
 * RegisterUiTypes ties it together, using small shared helpers for what graphics and selectables
 * have in common. Where component and content disagree on a value's form, such as flags or
 * sprites, a pair of lambdas converts both ways.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiFieldTraits.h"

#include <optional>

namespace Engine {

namespace {

using Detail::DescribeJson;
using Detail::JoinPath;

// What a "rectTransform" key sets; the rest keeps RectTransform's defaults.
struct RectSettings {
    // An empty optional means the key was not written, so ApplyRect leaves that value alone. A
    // written [0, 0] still counts as set, which plain vectors could not tell apart from a missing
    // key.
    std::optional<glm::vec2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, offsetMin, offsetMax;
    // Content may give Euler degrees or a quaternion; parsing settles that, so ApplyRect sees only
    // a quaternion.
    std::optional<glm::quat> localRotation;
    std::optional<glm::vec3> localScale;
};

// Fills the slot only when parsing succeeds, so a bad value leaves it empty. It adds no issue of
// its own; Parse is handed the context and the key's path for that.
template <class V>
bool ReadInto(std::optional<V>& slot, const Json& value, ParseContext& ctx, const std::string& path) {
    auto parsed = FieldTraits<V>::Parse(value, ctx, path);
    if (!parsed) return false;
    slot = *parsed;
    return true;
}

// Turns a written rectangle into a RectSettings inside a std::any, or nullopt if anything in it is
// wrong. No object is touched here. An empty object is valid and gives settings with every slot
// empty, so applying it only makes sure the object has a RectTransform.
std::optional<std::any> ParseRect(const Json& value, ParseContext& ctx, const std::string& path) {
    // Arrays, numbers and null have no named keys to match, so they are turned away before the
    // loop.
    if (!value.is_object()) {
        ctx.Issue(path, "expected an object of rectangle values (anchorMin, anchorMax, pivot, "
                        "anchoredPosition, sizeDelta, ...), got " +
                            DescribeJson(value));
        return std::nullopt;
    }
    RectSettings s;
    // Gathers the outcome of all keys instead of stopping at the first bad one. The &= below does
    // not short-circuit, so ReadInto still runs after a failure: with a bad pivot and a bad
    // sizeDelta, both values are parsed and ok stays false.
    bool ok = true;
    for (auto& [key, item] : value.items()) {
        const std::string keyPath = JoinPath(path, key);
        if (key == "anchorMin")
            ok &= ReadInto(s.anchorMin, item, ctx, keyPath);
        else if (key == "anchorMax")
            ok &= ReadInto(s.anchorMax, item, ctx, keyPath);
        else if (key == "pivot")
            ok &= ReadInto(s.pivot, item, ctx, keyPath);
        else if (key == "anchoredPosition")
            ok &= ReadInto(s.anchoredPosition, item, ctx, keyPath);
        else if (key == "sizeDelta")
            ok &= ReadInto(s.sizeDelta, item, ctx, keyPath);
        else if (key == "offsetMin")
            ok &= ReadInto(s.offsetMin, item, ctx, keyPath);
        else if (key == "offsetMax")
            ok &= ReadInto(s.offsetMax, item, ctx, keyPath);
        else if (key == "localRotation")
            ok &= ReadInto(s.localRotation, item, ctx, keyPath);
        else if (key == "localScale")
            ok &= ReadInto(s.localScale, item, ctx, keyPath);
        else {
            // An unknown key fails the whole rectangle. Otherwise a misspelling such as "anchorMn"
            // would pass unnoticed and leave the default in place.
            ctx.Issue(keyPath, "unknown key \"" + key + "\" in a rectTransform");
            ok = false;
        }
    }
    // The two views describe the same edges; mixing them would depend on the order applied.
    if ((s.offsetMin || s.offsetMax) && (s.anchoredPosition || s.sizeDelta)) {
        // Only slots that parsed count here, so an offsetMin that failed to parse does not add
        // this issue on top. Anchors and pivot may go with either pair.
        ctx.Issue(path, "give either anchoredPosition/sizeDelta or offsetMin/offsetMax, not both");
        ok = false;
    }
    // One bad key drops the good ones too, so ApplyRect never gets half a rectangle.
    if (!ok) return std::nullopt;
    return std::any(s);
}

// Writes the values ParseRect found and skips the empty slots. The std::any must hold a
// RectSettings; with any other type the cast throws std::bad_any_cast.
void ApplyRect(GameObject& object, const std::any& value) {
    const auto& s = std::any_cast<const RectSettings&>(value);
    // Comes before the setters because the object may still have another kind of transform.
    RectTransform& rt = object.UseTransform<RectTransform>();
    // The pivot first: offsets are measured with it.
    if (s.pivot) rt.SetPivot(*s.pivot);
    // Each anchor is set alone, so writing just one keeps the other at the value the transform
    // already has.
    if (s.anchorMin) rt.SetAnchorMin(*s.anchorMin);
    if (s.anchorMax) rt.SetAnchorMax(*s.anchorMax);
    // ParseRect refuses a mix, so either this pair or the offset pair below has values, never
    // both. If neither was written, all four lines are skipped.
    if (s.anchoredPosition) rt.SetAnchoredPosition(*s.anchoredPosition);
    if (s.sizeDelta) rt.SetSizeDelta(*s.sizeDelta);
    if (s.offsetMin) rt.SetOffsetMin(*s.offsetMin);
    if (s.offsetMax) rt.SetOffsetMax(*s.offsetMax);
    if (s.localRotation) rt.SetLocalRotation(*s.localRotation);
    if (s.localScale) rt.SetLocalScale(*s.localScale);
}

// Gives one object the rectangle of another. Unlike ApplyRect it writes every value, defaults
// included, so nothing of the target's earlier rectangle remains.
void CopyRect(const GameObject& from, GameObject& to) {
    // A source with another kind of transform has no rectangle to copy, and the target is then
    // left untouched.
    const auto* source = dynamic_cast<const RectTransform*>(&from.GetTransform());
    if (!source) return;
    RectTransform& rt = to.UseTransform<RectTransform>();
    rt.SetAnchors(source->AnchorMin(), source->AnchorMax());
    rt.SetPivot(source->Pivot());
    // The offsets need no copying: they are another view of the edges that anchors, pivot,
    // position and size already fix.
    rt.SetAnchoredPosition(source->AnchoredPosition());
    rt.SetSizeDelta(source->SizeDelta());
    rt.SetLocalRotation(source->LocalRotation());
    rt.SetLocalScale(source->LocalScale());
}

// Meant for PrepareObject, whose callback runs before the component is added, so the component
// finds a RectTransform already on its object.
void UseRect(GameObject& object) {
    object.UseTransform<RectTransform>();
}

// Flags as the list of channels they hold.
std::vector<ShaderChannels> ChannelList(ShaderChannels set) {
    // The order is that of the loop below, whatever order the channels were set in: Normal
    // combined with TexCoord1 gives TexCoord1, Normal. An empty set gives an empty list. A channel
    // missing from the loop would be lost when the property is read, so a new one must be added
    // here as well as to the registered enum names.
    std::vector<ShaderChannels> out;
    for (auto channel : {ShaderChannels::TexCoord1, ShaderChannels::TexCoord2, ShaderChannels::TexCoord3,
                         ShaderChannels::Normal, ShaderChannels::Tangent})
        if (HasChannel(set, channel)) out.push_back(channel);
    return out;
}

// Adds what Image, Text and RichTextSubMesh share. T is the concrete component, so each type's own
// builder receives the Graphic accessors, and a property added here appears on all of them.
template <class T>
void DescribeGraphic(TypeBuilder<T>& t) {
    t.PrepareObject(UseRect)
        .Property("color", &Graphic::GetColor, &Graphic::SetColor)
        .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget)
        .Property("yieldsToWorld", &Graphic::YieldsToWorld, &Graphic::SetYieldsToWorld);
}

// Adds what Button and Toggle share. The type of targetGraphic is spelled out because the value
// travels as a Ref, which the setter unwraps for SetTargetGraphic; the extra "template" keyword is
// required since the builder's type depends on T.
template <class T>
void DescribeSelectable(TypeBuilder<T>& t) {
    t.PrepareObject(UseRect)
        .Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable)
        .Property("transition", &Selectable::Transition, &Selectable::SetTransition)
        // The getter falls back to the object's own graphic; a clone gets its counterpart.
        .template Property<Ref<Graphic>>(
            "targetGraphic", &Selectable::TargetGraphic,
            [](Selectable& s, Ref<Graphic> graphic) { s.SetTargetGraphic(graphic.Get()); })
        .Property("normalColor", &Selectable::NormalColor, &Selectable::SetNormalColor)
        .Property("highlightedColor", &Selectable::HighlightedColor, &Selectable::SetHighlightedColor)
        .Property("pressedColor", &Selectable::PressedColor, &Selectable::SetPressedColor)
        .Property("disabledColor", &Selectable::DisabledColor, &Selectable::SetDisabledColor)
        .Property("colorMultiplier", &Selectable::ColorMultiplier, &Selectable::SetColorMultiplier)
        .Property("fadeDuration", &Selectable::FadeDuration, &Selectable::SetFadeDuration);
}

} // namespace

// The result of each component's RegisterOnce is tested because it is empty when the type was
// registered before; using the builder then would be undefined behaviour.
void RegisterUiTypes(TypeRegistry& r) {
    // The strings in these enum tables are what content files contain. Renaming a C++ enumerator
    // leaves content working, but changing a string breaks files that use it.
    r.RegisterOnce<CanvasRenderMode>("Engine.UI.CanvasRenderMode",
                                     {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay}});
    r.RegisterOnce<ShaderChannels>("Engine.UI.ShaderChannels", {{"None", ShaderChannels::None},
                                                                {"TexCoord1", ShaderChannels::TexCoord1},
                                                                {"TexCoord2", ShaderChannels::TexCoord2},
                                                                {"TexCoord3", ShaderChannels::TexCoord3},
                                                                {"Normal", ShaderChannels::Normal},
                                                                {"Tangent", ShaderChannels::Tangent}});
    r.RegisterOnce<ScaleMode>("Engine.UI.ScaleMode",
                              {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                               {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    r.RegisterOnce<ImageType>("Engine.UI.ImageType",
                              {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    r.RegisterOnce<FillMethod>("Engine.UI.FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                        {"Vertical", FillMethod::Vertical},
                                                        {"Radial360", FillMethod::Radial360}});
    r.RegisterOnce<TextAnchor>("Engine.UI.TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                        {"UpperCenter", TextAnchor::UpperCenter},
                                                        {"UpperRight", TextAnchor::UpperRight},
                                                        {"MiddleLeft", TextAnchor::MiddleLeft},
                                                        {"MiddleCenter", TextAnchor::MiddleCenter},
                                                        {"MiddleRight", TextAnchor::MiddleRight},
                                                        {"LowerLeft", TextAnchor::LowerLeft},
                                                        {"LowerCenter", TextAnchor::LowerCenter},
                                                        {"LowerRight", TextAnchor::LowerRight}});
    r.RegisterOnce<SelectableTransition>(
        "Engine.UI.SelectableTransition",
        {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}});

    // The registry passes parsed values along only as std::any, so ParseRect and ApplyRect must
    // agree on RectSettings as the type inside. A new rectangle value needs a slot there and a
    // line in each of the three functions.
    r.RegisterOnce(TransformKind{"rectTransform", ParseRect, ApplyRect, CopyRect});

    if (auto t = r.RegisterOnce<Canvas>("Engine.UI.Canvas"))
        t->PrepareObject(UseRect)
            .Property("renderMode", &Canvas::RenderMode, &Canvas::SetRenderMode)
            .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
            .Property("overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting)
            .Property(
                "additionalShaderChannels",
                [](const Canvas& c) { return ChannelList(c.AdditionalShaderChannels()); },
                [](Canvas& c, const std::vector<ShaderChannels>& channels) {
                    // Starting from None makes the written list replace the old channels rather
                    // than add to them. An empty list clears the set, and repeats do no harm:
                    // [TexCoord1, Normal, Normal] gives TexCoord1 and Normal.
                    ShaderChannels set = ShaderChannels::None;
                    for (ShaderChannels channel : channels)
                        set = set | channel;
                    // Called once, after the loop, so the canvas sees only the finished set.
                    c.SetAdditionalShaderChannels(set);
                });
    if (auto t = r.RegisterOnce<CanvasScaler>("Engine.UI.CanvasScaler"))
        t->PrepareObject(UseRect)
            .Property("uiScaleMode", &CanvasScaler::UiScaleMode, &CanvasScaler::SetUiScaleMode)
            .Property("scaleFactor", &CanvasScaler::ScaleFactor, &CanvasScaler::SetScaleFactor)
            .Property("referenceResolution", &CanvasScaler::ReferenceResolution,
                      &CanvasScaler::SetReferenceResolution)
            .Property("matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight,
                      &CanvasScaler::SetMatchWidthOrHeight);
    // It has no properties to write, but its object still needs the RectTransform.
    if (auto t = r.RegisterOnce<GraphicRaycaster>("Engine.UI.GraphicRaycaster")) t->PrepareObject(UseRect);
    if (auto t = r.RegisterOnce<CanvasGroup>("Engine.UI.CanvasGroup"))
        t->PrepareObject(UseRect)
            .Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
            .Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
            .Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
            .Property("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups,
                      &CanvasGroup::SetIgnoreParentGroups);

    if (auto t = r.RegisterOnce<Image>("Engine.UI.Image")) {
        DescribeGraphic(*t);
        t->Property(
             "sprite",
             [](const Image& i) {
                 // An image that knows only its path is read as that path with size 0x0. The
                 // setter below sends such a value to SetSpritePath, so reading and writing back
                 // keeps the size unknown rather than setting it to zero.
                 return i.GetSprite().value_or(Sprite{i.SpritePath(), 0, 0});
             },
             [](Image& i, const Sprite& sprite) {
                 // The empty path is tested first, so it clears the sprite even if a size came
                 // with it. After that one positive side is enough to count as a known size:
                 // 128x64 and 128x0 both go to SetSprite, and 0x0 goes to SetSpritePath.
                 if (sprite.path.empty())
                     i.ClearSprite();
                 else if (sprite.width > 0 || sprite.height > 0)
                     i.SetSprite(sprite);
                 else
                     i.SetSpritePath(sprite.path);
             })
            .Property("type", &Image::Type, &Image::SetType)
            // Before the origin, which must exist for the method.
            .Property("fillMethod", &Image::GetFillMethod, &Image::SetFillMethod)
            .Property("fillOrigin", &Image::FillOrigin, &Image::SetFillOrigin)
            .Property("fillAmount", &Image::FillAmount, &Image::SetFillAmount)
            .Property("fillClockwise", &Image::FillClockwise, &Image::SetFillClockwise)
            .Property("preserveAspect", &Image::PreserveAspect, &Image::SetPreserveAspect);
    }
    // RichText takes over this description below, so a property added here reaches both types.
    if (auto t = r.RegisterOnce<Text>("Engine.UI.Text")) {
        DescribeGraphic(*t);
        t->Property("text", &Text::GetText, &Text::SetText)
            .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
            .Property("alignment", &Text::Alignment, &Text::SetAlignment)
            .Property("fontName", &Text::FontName, &Text::SetFontName)
            .Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
            .Property("wrap", &Text::Wrap, &Text::SetWrap)
            .Property("bestFit", &Text::BestFit, &Text::SetBestFit)
            .Property("minFontSize", &Text::MinFontSize, &Text::SetMinFontSize);
    }
    if (auto t = r.RegisterOnce<RichText>("Engine.UI.RichText")) t->Inherit<Text>();
    if (auto t = r.RegisterOnce<LocalizedText>("Engine.UI.LocalizedText"))
        t->Property("term", &LocalizedText::Term, &LocalizedText::SetTerm);
    if (auto t = r.RegisterOnce<RichTextSubMesh>("Engine.UI.RichTextSubMesh")) DescribeGraphic(*t);

    if (auto t = r.RegisterOnce<Button>("Engine.UI.Button")) DescribeSelectable(*t);
    if (auto t = r.RegisterOnce<Toggle>("Engine.UI.Toggle")) {
        DescribeSelectable(*t);
        // SetIsOn would raise OnValueChanged here: a new toggle starts off, so a written true is a
        // change, and listeners would hear of it as if the user had switched it.
        t->Property("isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
            .Property<Ref<Graphic>>("checkmark", &Toggle::Checkmark, [](Toggle& toggle, Ref<Graphic> mark) {
                // SetCheckmark takes a plain pointer; the toggle keeps its own Ref to the graphic.
                toggle.SetCheckmark(mark.Get());
            });
    }
    if (auto t = r.RegisterOnce<PageScroller>("Engine.UI.PageScroller"))
        t->PrepareObject(UseRect)
            .Property<Ref<GameObject>>(
                "content",
                [](const PageScroller& p) -> GameObject* {
                    // Content names a GameObject while the scroller hands back a RectTransform, so
                    // the getter steps from one to the other. Without the null check, reading a
                    // scroller that has no content would dereference null.
                    RectTransform* content = p.Content();
                    return content ? &content->GetGameObject() : nullptr;
                },
                [](PageScroller& p, Ref<GameObject> content) { p.SetContent(content.Get()); })
            .Property("horizontal", &PageScroller::Horizontal, &PageScroller::SetHorizontal)
            .Property("snapDuration", &PageScroller::SnapDuration, &PageScroller::SetSnapDuration);
    // No RectTransform is asked for, as an event system is not laid out on screen.
    if (auto t = r.RegisterOnce<EventSystem>("Engine.UI.EventSystem"))
        t->Property("dragThreshold", &EventSystem::DragThreshold, &EventSystem::SetDragThreshold)
            .Property("multiClickInterval", &EventSystem::MultiClickInterval,
                      &EventSystem::SetMultiClickInterval);
}

} // namespace Engine
