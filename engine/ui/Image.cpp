/*
 * Holds the sprite and fill settings of an image and computes the rectangles it covers. DrawRect
 * fits the sprite into the transform's rectangle, and FilledRect cuts that result down by the fill
 * amount, so the aspect is settled before filling. The setters here raise the visual version even
 * when the value stays the same.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {
int OriginCount(FillMethod method) {
    return method == FillMethod::Radial360 ? 4 : 2;
}
} // namespace

void Image::SetSpritePath(std::string path) {
    // A pixel size belongs to one picture, so it goes when the path differs. The comparison has to
    // come before path is moved from.
    if (_sprite && _sprite->path != path) _sprite.reset();
    _spritePath = std::move(path);
    SetVisualDirty();
}

void Image::SetSprite(const Sprite& sprite) {
    if (sprite.width < 0 || sprite.height < 0) throw std::invalid_argument("sprite");
    _sprite = sprite;
    _spritePath = sprite.path;
    SetVisualDirty();
}

void Image::ClearSprite() {
    _sprite.reset();
    _spritePath.clear();
    SetVisualDirty();
}

void Image::SetType(ImageType type) {
    _type = type;
    SetVisualDirty();
}

void Image::SetFillAmount(float amount) {
    // std::clamp would let NaN through, so NaN is turned into an empty fill first.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    SetVisualDirty();
}

void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    // Going from Radial360 with origin 3 to Horizontal resets it to 0, while origin 1 exists in
    // both and carries over.
    if (_fillOrigin >= OriginCount(method)) _fillOrigin = 0;
    SetVisualDirty();
}

void Image::SetFillOrigin(int origin) {
    if (origin < 0 || origin >= OriginCount(_fillMethod)) throw std::invalid_argument("fillOrigin");
    _fillOrigin = origin;
    SetVisualDirty();
}

void Image::SetFillClockwise(bool value) {
    _fillClockwise = value;
    SetVisualDirty();
}

void Image::SetPreserveAspect(bool value) {
    _preserveAspect = value;
    SetVisualDirty();
}

UiRect Image::DrawRect() const {
    const glm::vec2 size = GetRectTransform().Size();
    UiRect r{0, 0, size.x, size.y};
    if (!_preserveAspect || !_sprite || _sprite->width <= 0 || _sprite->height <= 0) return r;
    if (size.x <= 0 || size.y <= 0) return r;
    const float spriteAspect = static_cast<float>(_sprite->width) / static_cast<float>(_sprite->height);
    const float rectAspect = size.x / size.y;
    // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1: the width stays, height
    // becomes 50 and y 25.
    if (spriteAspect > rectAspect) {
        r.height = size.x / spriteAspect;
        r.y = (size.y - r.height) * 0.5f;
    } else {
        r.width = size.y * spriteAspect;
        r.x = (size.x - r.width) * 0.5f;
    }
    return r;
}

UiRect Image::FilledRect() const {
    UiRect r = DrawRect();
    if (_type != ImageType::Filled || _fillMethod == FillMethod::Radial360) return r;
    if (_fillMethod == FillMethod::Horizontal) {
        const float w = r.width * _fillAmount;
        // With width 100 and amount 0.25, a right origin gives x 75 and width 25.
        if (_fillOrigin == static_cast<int>(FillOriginHorizontal::Right)) r.x += r.width - w;
        r.width = w;
    } else {
        const float h = r.height * _fillAmount;
        if (_fillOrigin == static_cast<int>(FillOriginVertical::Top)) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

void Image::SetNativeSize() {
    if (!_sprite || _sprite->width <= 0 || _sprite->height <= 0) return;
    RectTransform& rt = GetRectTransform();
    // With both anchors on one point the anchor area is empty, so sizeDelta is the whole size.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta({static_cast<float>(_sprite->width), static_cast<float>(_sprite->height)});
}

} // namespace Engine
