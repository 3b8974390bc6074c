#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;
class RichTextSubMesh;

struct TextStyle {
    Color color;
    bool bold = false;
    bool italic = false;
    float size = 0; // canvas units
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    TextStyle style;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Text with inline markup:
//   <b>…</b>  <i>…</i>  <color=#RRGGBB>…</color> (also #RRGGBBAA, #RGB or a colour name,
//   quotes allowed)  <size=N>…</size> (N canvas units, or N% of the enclosing size).
// Tags nest; tag names ignore case; a tag left open lasts to the end. Anything that is not
// a well-formed known tag, and a closing tag with nothing open to close, stays as text.
//
// Its glyphs are drawn by child objects "SubMesh 0", "SubMesh 1", …, one per font face
// (regular, bold, italic, bold italic) in order of first use, each carrying a RichTextSubMesh
// with its runs. They are created, reused or removed whenever the text, size or colour changes.
class RichText : public Text {
public:
    RichText() = default;

    // The text split into runs of one style each (adjacent equal styles merged, no empty runs).
    const std::vector<TextRun>& ParsedRuns() const { return _runs; }
    // The text without markup.
    std::string StrippedText() const;
    std::vector<RichTextSubMesh*> SubMeshes() const;

    // Splits `markup` into styled runs starting from `base`.
    static std::vector<TextRun> Parse(std::string_view markup, const TextStyle& base);

    void OnDestroy() override;

protected:
    void OnAttached(const ComponentTypeInfo& info) override;
    void OnTextChanged() override { Rebuild(); }
    void OnColorChanged() override { Rebuild(); }

private:
    void Rebuild();
    // A child sub mesh without a live owner (a clone's copy of the original's), taken over
    // instead of creating another.
    GameObject* AdoptSubMesh();

    std::vector<TextRun> _runs;
    std::vector<Ref<GameObject>> _subMeshObjects;
};

// The runs of one font face of a RichText. Its own colour multiplies the runs' colours; it
// takes no pointer hits (the RichText does).
class RichTextSubMesh : public Graphic {
public:
    RichTextSubMesh();

    bool Bold() const { return _bold; }
    bool Italic() const { return _italic; }
    const std::vector<TextRun>& Runs() const { return _runs; }
    // Where each run sits in the owner's ParsedRuns().
    const std::vector<int>& RunIndices() const { return _runIndices; }
    RichText* Owner() const { return _owner.Get(); }

private:
    friend class RichText;
    bool _bold = false;
    bool _italic = false;
    std::vector<TextRun> _runs;
    std::vector<int> _runIndices;
    Ref<RichText> _owner;
};

} // namespace Engine
