#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <optional>
#include <string>

namespace Engine {

// A picture known by its resource path, with its pixel size when the loader has told us.
struct Sprite {
    std::string path;
    int width = 0;
    int height = 0;
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
// Fill origins by method: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
// Radial360 0 bottom / 1 right / 2 top / 3 left.
enum class FillOriginHorizontal { Left = 0, Right = 1 };
enum class FillOriginVertical { Bottom = 0, Top = 1 };
enum class FillOrigin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// Draws a sprite (or a plain colour quad without one) in its rectangle. Filled images show
// fillAmount of it: a bar growing from fillOrigin, or a pie sweeping from it.
class Image : public Graphic {
public:
    Image() = default;

    const std::string& SpritePath() const { return _spritePath; }
    // A sprite by path; its size is forgotten unless the path stays the same.
    void SetSpritePath(std::string path);
    const std::optional<Sprite>& GetSprite() const { return _sprite; }
    // Throws std::invalid_argument("sprite") for a negative size.
    void SetSprite(const Sprite& sprite);
    void ClearSprite();

    ImageType Type() const { return _type; }
    void SetType(ImageType type);
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount); // clamped to 0..1
    FillMethod GetFillMethod() const { return _fillMethod; }
    // Resets the origin to 0 when the current one does not exist for the new method.
    void SetFillMethod(FillMethod method);
    int FillOrigin() const { return _fillOrigin; }
    // Throws std::invalid_argument("fillOrigin") when the fill method has no such origin.
    void SetFillOrigin(int origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool value);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value);

    // Where the sprite is drawn in the rectangle's local space: all of it, or the largest
    // centred area with the sprite's aspect when preserveAspect is on and its size is known.
    UiRect DrawRect() const;
    // The visible area of DrawRect() for simple images and horizontal/vertical fills. Radial
    // fills keep DrawRect(); their visible pie follows fillAmount, fillOrigin and fillClockwise.
    UiRect FilledRect() const;
    // Sizes the rectangle to the sprite's pixels (no-op without a known size).
    void SetNativeSize();

private:
    std::string _spritePath;
    std::optional<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    float _fillAmount = 1.0f;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

} // namespace Engine
