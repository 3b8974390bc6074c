/*
 * Lays out the UI model as a flat list of draw commands and plays them back through the UI
 * renderer. The layer callback runs Draw, which collects the canvases' draw list, has
 * BuildUiDrawCommands turn the visible images and texts into commands, and issues those in order.
 * Text layout asks for measurements through UiTextMetrics, which RendererMetrics answers from the
 * renderer's own fonts, so measuring and drawing agree. Commands hold views into the graphics'
 * strings, so they are built and drawn within the same call.
 */
#include "engine/backend/UiModelLayer.h"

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
    // All four corners are transformed because rotation can make any of them the extreme one. A
    // square of side 100 turned by 45 degrees gives bounds about 141 wide.
    const glm::mat4 m = rt.LocalToScreenMatrix();
    // Start inverted so that the first corner replaces both.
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
    // The meaning of the number depends on the method, so the method is decided first. A number
    // that matches no origin falls back to Left for Horizontal and to Bottom for the other two.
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
        // Written as a negation so that a NaN amount is dropped along with zero and negative ones.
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

// At a scale factor of 1.5, 34 units become 51 pixels. The minimum of 1 keeps tiny text from
// asking for a font of size 0.
int PixelSize(float canvasUnits, const Graphic& graphic) {
    const Canvas* canvas = graphic.GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    return std::max(1, static_cast<int>(std::lround(canvasUnits * scale)));
}

// Where a block of `height` pixels whose first line rises `ascent` above its baseline puts
// that baseline.
float FirstBaseline(TextAnchor alignment, const ScreenRect& rect, float blockHeight, float ascent) {
    float top = rect.y + rect.height; // upper
    switch (alignment) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        // Centres the block: in a rectangle from y = 0 to 100, a block 55 high has its top at
        // 77.5.
        top = rect.y + (rect.height + blockHeight) * 0.5f;
        break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
        top = rect.y + blockHeight;
        break;
    default:
        break;
    }
    return top - ascent;
}

// With x = 100, rectangle width 200 and text width 50, centred text starts at 175 and
// right-aligned text at 250. Centred or right-aligned text wider than the rectangle starts to the
// left of it.
float LineStart(TextAnchor alignment, const ScreenRect& rect, float width) {
    switch (alignment) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return rect.x + (rect.width - width) * 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
        return rect.x + rect.width - width;
    default:
        return rect.x;
    }
}

void AddText(const Text& text, const glm::vec4& color, UiTextMetrics& metrics,
             std::vector<UiDrawCommand>& out) {
    const std::string_view all = text.GetText();
    if (all.empty()) return;
    const ScreenRect rect = ToScreenRect(text.GetRectTransform().WorldRect());
    const int px = PixelSize(static_cast<float>(text.FontSize()), text);
    const float ascent = metrics.Ascent(px);
    const float lineHeight = metrics.LineHeight(px);
    const auto lines = static_cast<float>(std::count(all.begin(), all.end(), '\n'));
    // The first line takes its ascent plus its depth (descent is negative, hence the minus), and
    // each further line adds one line height. Ascent 20, descent -5, line height 30 and one line
    // break give 20 + 5 + 30 = 55.
    const float blockHeight = ascent - metrics.Descent(px) + lines * lineHeight;
    float baseline = FirstBaseline(text.Alignment(), rect, blockHeight, ascent);
    std::size_t at = 0;
    // The start equals size() only after a trailing line break, where the last line is empty. A
    // last line without a break has its end clamped to size(), and the next start, size() + 1,
    // ends the loop.
    while (at <= all.size()) {
        const std::size_t end = std::min(all.find('\n', at), all.size());
        const std::string_view line = all.substr(at, end - at);
        if (!line.empty()) {
            UiDrawCommand cmd;
            cmd.kind = UiDrawCommand::Kind::Text;
            cmd.graphic = &text;
            cmd.rect = rect;
            cmd.color = color;
            cmd.text = line;
            cmd.pixelSize = px;
            // Each line is rounded from the exact baseline, so rounding errors do not build up
            // over many lines.
            cmd.baseline = {std::round(LineStart(text.Alignment(), rect, metrics.Width(line, px))),
                            std::round(baseline)};
            out.push_back(cmd);
        }
        // Empty lines emit no command but still take up their height.
        baseline -= lineHeight;
        at = end + 1;
    }
}

void AddRichText(const RichText& text, UiTextMetrics& metrics, std::vector<UiDrawCommand>& out) {
    const auto& runs = text.ParsedRuns();
    if (runs.empty()) return;
    const ScreenRect rect = ToScreenRect(text.GetRectTransform().WorldRect());
    float width = 0, ascent = 0, descent = 0;
    // The first pass measures the whole line: alignment needs the total width, and the shared
    // baseline needs the tallest ascent and deepest descent among the runs.
    for (const TextRun& run : runs) {
        const int px = PixelSize(run.style.size, text);
        width += metrics.Width(run.text, px);
        ascent = std::max(ascent, metrics.Ascent(px));
        descent = std::min(descent, metrics.Descent(px));
    }
    // Runs carry the graphic colour (or their own) already; the tint and canvas groups still apply.
    const Color tint = text.Tint();
    const float groupAlpha = CanvasGroup::Resolve(text.GetGameObject()).alpha;
    const float baseline = std::round(FirstBaseline(text.Alignment(), rect, ascent - descent, ascent));
    float pen = LineStart(text.Alignment(), rect, width);
    for (const TextRun& run : runs) {
        const int px = PixelSize(run.style.size, text);
        const Color c = run.style.color * tint;
        if (c.a * groupAlpha > 0.0f) {
            UiDrawCommand cmd;
            cmd.kind = UiDrawCommand::Kind::Text;
            cmd.graphic = &text;
            cmd.rect = rect;
            cmd.color = {c.r, c.g, c.b, c.a * groupAlpha};
            cmd.text = run.text;
            cmd.pixelSize = px;
            cmd.baseline = {std::round(pen), baseline};
            out.push_back(cmd);
        }
        // Invisible runs still advance the pen, so the runs after them stay where the measuring
        // pass put them.
        pen += metrics.Width(run.text, px);
    }
}

} // namespace

void BuildUiDrawCommands(const std::vector<UiDrawEntry>& entries, UiTextMetrics& metrics,
                         std::vector<UiDrawCommand>& out) {
    out.clear();
    for (const UiDrawEntry& entry : entries) {
        const Graphic* graphic = entry.graphic;
        if (!graphic) continue;
        const Color color = graphic->DrawColor();
        if (!(color.a > 0.0f)) continue;
        // RichText is tested before Text, so a graphic that is both is laid out by its runs.
        if (const auto* image = dynamic_cast<const Image*>(graphic)) {
            AddImage(*image, ToVec4(color), out);
        } else if (const auto* rich = dynamic_cast<const RichText*>(graphic)) {
            AddRichText(*rich, metrics, out);
        } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
            AddText(*text, ToVec4(color), metrics, out);
        }
        // Sub meshes of rich text are drawn by their owner; other graphics have no look here.
    }
}

// ---- UiModelRenderer ----------------------------------------------------------------------

namespace {

// The UI renderer's fonts, as the layout sees them.
class RendererMetrics : public UiTextMetrics {
public:
    explicit RendererMetrics(UiRenderer& ui) : _ui(ui) {}
    float Width(std::string_view utf8, int pixelSize) override { return _ui.MeasureText(utf8, pixelSize); }
    float Ascent(int pixelSize) override {
        const FontAtlas* f = _ui.Font(pixelSize);
        // Without a font the metrics fall back to fixed shares of the size, so layout still gets
        // usable numbers: 50 pixels yield ascent 40, descent -10 and line height 60.
        return f ? static_cast<float>(f->Ascent()) : 0.8f * static_cast<float>(pixelSize);
    }
    float Descent(int pixelSize) override {
        const FontAtlas* f = _ui.Font(pixelSize);
        return f ? static_cast<float>(f->Descent()) : -0.2f * static_cast<float>(pixelSize);
    }
    float LineHeight(int pixelSize) override {
        const FontAtlas* f = _ui.Font(pixelSize);
        return f ? static_cast<float>(f->LineHeight()) : 1.2f * static_cast<float>(pixelSize);
    }

private:
    UiRenderer& _ui;
};

} // namespace

UiModelRenderer::UiModelRenderer(UiRenderer& ui) {
    // The callback captures this, so the object must stay at one address while the layer is
    // installed. The deleted copy operations help to keep it there.
    _layer = ui.AddLayer([this](UiRenderer& r) { Draw(r); });
}

const std::string& UiModelRenderer::SpriteFile(std::string_view path) {
    // Refilling a member string means a lookup needs no temporary key once its capacity suffices.
    _lookup.assign(path);
    auto it = _spriteFiles.find(_lookup);
    if (it == _spriteFiles.end()) {
        const auto file = Resources::Store().Locate(path);
        // A path with no resource is cached as itself, so a resource that appears later under that
        // path is not picked up. The returned reference stays valid as the map grows, because
        // unordered_map does not move its elements.
        it = _spriteFiles.emplace(_lookup, file ? file->string() : _lookup).first;
    }
    return it->second;
}

void UiModelRenderer::Draw(UiRenderer& ui) {
    Canvas::CollectDrawList(_entries); // reuses its storage: nothing allocated in a steady frame
    RendererMetrics metrics(ui);
    BuildUiDrawCommands(_entries, metrics, _commands);
    // A named empty string lets both sides of the conditional below refer to existing strings, so
    // choosing one copies nothing.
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
