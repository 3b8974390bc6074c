/*
 * Setters of a text label: each stores its value and marks the visual dirty, and a change of text
 * or font size also notifies subclasses through OnTextChanged, where RichText rebuilds its runs.
 */
#include "engine/ui/Text.h"

#include <stdexcept>

namespace Engine {

void Text::SetText(std::string text) {
    if (_text == text) return;
    _text = std::move(text);
    SetVisualDirty();
    // Called last so an override reads the new string; equal text returned earlier and triggers no
    // rebuild.
    OnTextChanged();
}

void Text::SetFontSize(int size) {
    if (size <= 0) throw std::invalid_argument("fontSize");
    if (_fontSize == size) return;
    _fontSize = size;
    SetVisualDirty();
    OnTextChanged();
}

void Text::SetAlignment(TextAnchor alignment) {
    _alignment = alignment;
    SetVisualDirty();
}

void Text::SetFontName(std::string name) {
    _fontName = std::move(name);
    SetVisualDirty();
}

void Text::SetLineSpacing(float spacing) {
    _lineSpacing = spacing;
    SetVisualDirty();
}

void Text::SetWrap(bool wrap) {
    _wrap = wrap;
    SetVisualDirty();
}

void Text::SetBestFit(bool bestFit) {
    _bestFit = bestFit;
    SetVisualDirty();
}

void Text::SetMinFontSize(int size) {
    if (size <= 0) throw std::invalid_argument("minFontSize");
    _minFontSize = size;
    SetVisualDirty();
}

} // namespace Engine
