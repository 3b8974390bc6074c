/*
 * Draws the UI model in two steps each frame: the graphics in the canvas draw list become flat
 * draw commands, then the commands are handed to UiRenderer in the same order. Images turn into
 * quads, sprites or fills directly, while texts go through a layout cache keyed by graphic. The
 * cache is swept after the commands are built, so it keeps just the layouts that frame used.
 * Commands view strings owned by the graphics, so they must be drawn before the UI model changes.
 */
#include "engine/backend/UiModelLayer.h"

#include "engine/backend/TtfTextMetrics.h"
#include "engine/backend/UiRenderer.h"
#include "engine/data/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The screen bounds of a rectangle given in a RectTransform's local space.
ScreenRect ToScreen(const RectTransform& rt, const UiRect& local) {
    const glm::mat4 m = rt.LocalToScreenMatrix();
    // The bounds start inside out so the first corner replaces both. All four corners are needed
    // because a rotation can make any of them the extreme one: a 100x50 rectangle turned by 90
    // degrees gives bounds of 50x100.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2 corner : {local.Min(), glm::vec2(local.XMin(), local.YMax()), local.Max(),
                                   glm::vec2(local.XMax(), local.YMin())}) {
        const glm::vec2 p(m * glm::vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

ScreenRect ToScreenRect(const UiRect& r) {
    return {r.x, r.y, r.width, r.height};
}

bool HasArea(const ScreenRect& r) {
    return r.width > 0 && r.height > 0;
}

// A value outside the enum falls through to Horizontal, as the shared return at the end is also
// the Horizontal case.
QuadFill ToQuadFill(FillMethod method) {
    switch (method) {
    case FillMethod::Vertical:
        return QuadFill::Vertical;
    case FillMethod::Radial360:
        return QuadFill::Radial360;
    case FillMethod::Horizontal:
        break;
    }
    return QuadFill::Horizontal;
}

// Image origins are numbered per fill method (see Image.h).
QuadFillOrigin ToQuadOrigin(FillMethod method, int origin) {
    // The same number means different edges for different methods, so the method must be looked at
    // first. Numbers that match no named origin get the default edge: Left for horizontal, Bottom
    // for vertical and radial.
    switch (method) {
    case FillMethod::Horizontal:
        return origin == static_cast<int>(FillOriginHorizontal::Right) ? QuadFillOrigin::Right
                                                                       : QuadFillOrigin::Left;
    case FillMethod::Vertical:
        return origin == static_cast<int>(FillOriginVertical::Top) ? QuadFillOrigin::Top
                                                                   : QuadFillOrigin::Bottom;
    case FillMethod::Radial360:
        switch (static_cast<FillOrigin360>(origin)) {
        case FillOrigin360::Right:
            return QuadFillOrigin::Right;
        case FillOrigin360::Top:
            return QuadFillOrigin::Top;
        case FillOrigin360::Left:
            return QuadFillOrigin::Left;
        case FillOrigin360::Bottom:
            break;
        }
        return QuadFillOrigin::Bottom;
    }
    return QuadFillOrigin::Left;
}

void AddImage(const Image& image, const glm::vec4& color, std::vector<UiDrawCommand>& out) {
    UiDrawCommand cmd;
    cmd.graphic = &image;
    cmd.color = color;
    cmd.rect = ToScreen(image.GetRectTransform(), image.DrawRect());
    cmd.sprite = image.SpritePath();
    if (!HasArea(cmd.rect)) return;
    if (image.Type() == ImageType::Filled) {
        // Written as a negated comparison so that NaN is dropped along with zero and negative
        // amounts.
        if (!(image.FillAmount() > 0.0f)) return;
        cmd.kind = UiDrawCommand::Kind::Filled;
        cmd.fill = ToQuadFill(image.GetFillMethod());
        cmd.fillOrigin = ToQuadOrigin(image.GetFillMethod(), image.FillOrigin());
        cmd.fillAmount = image.FillAmount();
        cmd.clockwise = image.FillClockwise();
    } else {
        cmd.kind = cmd.sprite.empty() ? UiDrawCommand::Kind::Quad : UiDrawCommand::Kind::Sprite;
    }
    out.push_back(cmd);
}

// A graphic outside any canvas is laid out at scale 1.
float ScaleFactor(const Graphic& graphic) {
    const Canvas* canvas = graphic.GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

// An option added here must also be compared in UiTextLayoutCache::Matches, or a change to it
// would keep returning the old layout.
TextLayoutOptions LayoutOptionsOf(const Text& text) {
    TextLayoutOptions o;
    o.alignment = text.Alignment();
    o.lineSpacing = text.LineSpacing();
    o.wrap = text.Wrap();
    o.bestFit = text.BestFit();
    o.fontSize = text.FontSize();
    o.minFontSize = text.MinFontSize();
    o.pixelsPerUnit = ScaleFactor(text);
    return o;
}

// The result refers either to an entry in the cache or to scratch, so the caller must keep scratch
// alive for as long as it reads the layout.
const TextLayoutResult& LayOut(const Text& text, std::span<const TextLayoutRun> runs, const ScreenRect& rect,
                               UiTextMetrics& metrics, UiTextLayoutCache* cache, TextLayoutResult& scratch) {
    const glm::vec2 size(rect.width, rect.height);
    const TextLayoutOptions options = LayoutOptionsOf(text);
    if (cache) return cache->LayOut(text, runs, size, options, metrics);
    scratch = LayOutText(runs, size, options, metrics);
    return scratch;
}

UiDrawCommand TextCommand(const Graphic& graphic, const ScreenRect& rect, const glm::vec4& color,
                          std::string_view line, const TextSpan& span) {
    UiDrawCommand cmd;
    cmd.kind = UiDrawCommand::Kind::Text;
    cmd.graphic = &graphic;
    cmd.rect = rect;
    cmd.color = color;
    cmd.text = line;
    cmd.pixelSize = span.pixelSize;
    // The span's baseline is relative to the rectangle, so the corner is added before rounding:
    // 10.4 + 3.3 = 13.7 gives 14, whereas rounding each part first would give 13.
    cmd.baseline = {std::round(rect.x + span.baseline.x), std::round(rect.y + span.baseline.y)};
    return cmd;
}

void AddText(const Text& text, const glm::vec4& color, UiTextMetrics& metrics, UiTextLayoutCache* cache,
             std::vector<UiDrawCommand>& out) {
    const std::string_view all = text.GetText();
    if (all.empty()) return;
    const ScreenRect rect = ToScreenRect(text.GetRectTransform().WorldRect());
    const TextLayoutRun run{all, static_cast<float>(text.FontSize())};
    TextLayoutResult scratch;
    const TextLayoutResult& layout = LayOut(text, std::span(&run, 1), rect, metrics, cache, scratch);
    // The whole text is a single run, so span offsets index straight into it. Empty spans, such as
    // those of blank lines, would draw nothing and are left out.
    for (const TextSpan& span : layout.spans)
        if (span.end > span.begin)
            out.push_back(
                TextCommand(text, rect, color, all.substr(span.begin, span.end - span.begin), span));
}

void AddRichText(const RichText& text, UiTextMetrics& metrics, UiTextLayoutCache* cache,
                 std::vector<UiDrawCommand>& out) {
    const auto& runs = text.ParsedRuns();
    if (runs.empty()) return;
    const ScreenRect rect = ToScreenRect(text.GetRectTransform().WorldRect());
    std::vector<TextLayoutRun> layoutRuns;
    layoutRuns.reserve(runs.size());
    for (const TextRun& run : runs)
        layoutRuns.push_back({run.text, run.style.size});
    TextLayoutResult scratch;
    const TextLayoutResult& layout = LayOut(text, layoutRuns, rect, metrics, cache, scratch);
    // Runs carry the graphic colour (or their own) already; the tint and canvas groups still apply.
    const Color tint = text.Tint();
    const float groupAlpha = CanvasGroup::Resolve(text.GetGameObject()).alpha;
    for (const TextSpan& span : layout.spans) {
        // The span's run number indexes the parsed runs, so it is checked against their count
        // before use. Its begin and end count bytes within that run's text, not within the joined
        // text.
        if (span.end <= span.begin || span.run >= runs.size()) continue;
        const TextRun& run = runs[span.run];
        const Color c = run.style.color * tint;
        // Visibility is judged per run, since a run may have its own alpha. A run at 0.5 with tint
        // alpha 1 in a group at 0.5 is drawn at 0.25.
        if (!(c.a * groupAlpha > 0.0f)) continue;
        out.push_back(TextCommand(text, rect, {c.r, c.g, c.b, c.a * groupAlpha},
                                  std::string_view(run.text).substr(span.begin, span.end - span.begin),
                                  span));
    }
}

} // namespace

void BuildUiDrawCommands(const std::vector<UiDrawEntry>& entries, UiTextMetrics& metrics,
                         std::vector<UiDrawCommand>& out, UiTextLayoutCache* cache) {
    out.clear();
    for (const UiDrawEntry& entry : entries) {
        const Graphic* graphic = entry.graphic;
        if (!graphic) continue;
        const Color color = graphic->DrawColor();
        if (!(color.a > 0.0f)) continue;
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            AddImage(*image, ToVec4(color), out);
        } else if (const auto* rich = dynamic_cast<const RichText*>(graphic)) {
            // RichText is also a Text, so it has to be tested first; otherwise it would be drawn
            // as one plain run in a single colour.
            AddRichText(*rich, metrics, cache, out);
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            AddText(*text, ToVec4(color), metrics, cache, out);
        }
        // Sub meshes of rich text are drawn by their owner; other graphics have no look here.
    }
}

// ---- UiTextLayoutCache ---------------------------------------------------------------------

bool UiTextLayoutCache::Matches(const Entry& e, std::span<const TextLayoutRun> runs, glm::vec2 rectSize,
                                const TextLayoutOptions& o) {
    // The metrics object is not part of the comparison, so a cache must be used with one font
    // only. Floats are compared exactly, and the slightest change of size or scale causes a new
    // layout.
    const TextLayoutOptions& k = e.options;
    if (e.rectSize != rectSize || k.alignment != o.alignment || k.lineSpacing != o.lineSpacing ||
        k.wrap != o.wrap || k.bestFit != o.bestFit || k.fontSize != o.fontSize ||
        k.minFontSize != o.minFontSize || k.pixelsPerUnit != o.pixelsPerUnit || e.runs.size() != runs.size())
        return false;
    std::size_t at = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& [length, size] = e.runs[i];
        // Lengths are compared as well as characters because the joined text hides run borders:
        // "ab" + "c" and "a" + "bc" both store "abc". Matching lengths also keep the offset within
        // the stored text.
        if (length != runs[i].text.size() || size != runs[i].size) return false;
        if (e.text.compare(at, length, runs[i].text) != 0) return false;
        at += length;
    }
    return true;
}

const TextLayoutResult& UiTextLayoutCache::LayOut(const Graphic& graphic, std::span<const TextLayoutRun> runs,
                                                  glm::vec2 rectSize, const TextLayoutOptions& options,
                                                  TextMetrics& metrics) {
    // Creates an empty entry for a graphic seen for the first time. References into an
    // unordered_map survive later insertions, so the returned layout stays valid until this
    // graphic is laid out afresh or swept.
    Entry& e = _entries[&graphic];
    e.used = true;
    // A new entry has no runs, and the second test stops its default values from passing as a
    // computed layout. Calls with no runs are therefore computed each time.
    if (Matches(e, runs, rectSize, options) && !e.runs.empty()) return e.result;
    e.text.clear();
    e.runs.clear();
    for (const TextLayoutRun& run : runs) {
        e.text.append(run.text);
        e.runs.emplace_back(run.text.size(), run.size);
    }
    e.rectSize = rectSize;
    e.options = options;
    e.result = LayOutText(runs, rectSize, options, metrics);
    ++_computed;
    return e.result;
}

void UiTextLayoutCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        // Entries reused or computed since the last sweep survive once and have their mark
        // cleared. A text that is hidden for a frame loses its layout and is laid out again when
        // it returns.
        if (!it->second.used) {
            it = _entries.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

// ---- UiModelRenderer ----------------------------------------------------------------------

UiModelRenderer::UiModelRenderer(UiRenderer& ui) {
    // The callback holds this object's address, so the object must stay in place while the layer
    // is registered.
    _layer = ui.AddLayer([this](UiRenderer& r) { Draw(r); });
}

// Paths with no matching resource are remembered unchanged, so a resource that turns up later
// under that path is not noticed. Copying the path into the member reuses its storage, and a
// repeated lookup normally allocates nothing.
const std::string& UiModelRenderer::SpriteFile(std::string_view path) {
    _lookup.assign(path);
    auto it = _spriteFiles.find(_lookup);
    if (it == _spriteFiles.end()) {
        const auto file = Resources::Store().Locate(path);
        it = _spriteFiles.emplace(_lookup, file ? file->string() : _lookup).first;
    }
    return it->second;
}

void UiModelRenderer::Draw(UiRenderer& ui) {
    Canvas::CollectDrawList(_entries); // reuses its storage: nothing allocated in a steady frame
    // The font is fixed at the first draw, after a default is chosen if the renderer has none, so
    // measuring and drawing start from the same file. A font path set on the renderer later does
    // not reach these metrics.
    if (!_metrics) {
        if (ui.FontPath().empty()) ui.SetFontPath(FontAtlas::DefaultFontPath());
        _metrics = std::make_unique<TtfTextMetrics>(ui.FontPath());
    }
    BuildUiDrawCommands(_entries, *_metrics, _commands, &_layouts);
    // Sweeping is possible before drawing because the commands copied their positions and sizes
    // out of the layouts and view only the graphics' text.
    _layouts.Sweep();
    // A fill without a sprite passes this empty name and skips the resource lookup.
    static const std::string kNoSprite;
    for (const UiDrawCommand& cmd : _commands) {
        switch (cmd.kind) {
        case UiDrawCommand::Kind::Quad:
            ui.DrawQuad(cmd.rect, cmd.color);
            break;
        case UiDrawCommand::Kind::Sprite:
            ui.DrawSprite(SpriteFile(cmd.sprite), cmd.rect, cmd.color);
            break;
        case UiDrawCommand::Kind::Filled:
            ui.DrawFilled(cmd.sprite.empty() ? kNoSprite : SpriteFile(cmd.sprite), cmd.rect, cmd.color,
                          cmd.fill, cmd.fillAmount, cmd.fillOrigin, cmd.clockwise);
            break;
        case UiDrawCommand::Kind::Text:
            ui.DrawText(cmd.text, cmd.baseline, cmd.pixelSize, cmd.color);
            break;
        }
    }
}

} // namespace Engine
