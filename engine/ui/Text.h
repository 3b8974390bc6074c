#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace Engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label: the string (UTF-8), its font by name, size in canvas units and alignment in
// its rectangle. Its colour is the graphic colour. Lines break at '\n' and, while wrapping is
// on (the default), at word boundaries to stay inside the rectangle's width; consecutive
// baselines are lineSpacing x the font's line height apart. With best fit the size shrinks,
// no lower than minFontSize, until the text fits the rectangle (see TextLayout).
class Text : public Graphic {
public:
    Text() = default;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    int FontSize() const { return _fontSize; }
    // Throws std::invalid_argument("fontSize") unless positive.
    void SetFontSize(int size);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment);
    const std::string& FontName() const { return _fontName; }
    void SetFontName(std::string name);
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap);
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool bestFit);
    int MinFontSize() const { return _minFontSize; }
    // Throws std::invalid_argument("minFontSize") unless positive.
    void SetMinFontSize(int size);

protected:
    // After the text or its size changed.
    virtual void OnTextChanged() {}

private:
    std::string _text;
    int _fontSize = 24;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    std::string _fontName = "Default";
    float _lineSpacing = 1.0f;
    bool _wrap = true;
    bool _bestFit = false;
    int _minFontSize = 10;
};

} // namespace Engine
