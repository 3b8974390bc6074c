/*
 * Turns sized runs of text into positioned spans, in pixels. Layouter splits the text once into
 * words, spaces and breaks; each call of At then converts the run sizes to pixels, fills lines and
 * places them, so one tokenized text can be tried at several sizes. LayOutText makes one such
 * pass, and with best fit follows it with a binary search over font sizes. Tokens and spans hold
 * byte ranges into the runs and no copies, so the callers' text must stay alive while they are
 * used.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace Engine {

namespace {

// Measured widths are sums of rounded advances; half a pixel over is still inside.
constexpr float kSlack = 0.5f;

// Bytes [begin, end) of one run.
struct Piece {
    std::size_t run = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

enum class ItemKind { Word, Space, Break };

// A word (possibly across runs: markup inside a word does not split it), a stretch of spaces
// or a line break.
struct Item {
    ItemKind kind = ItemKind::Word;
    // Only a word can have several pieces; a space or break item has exactly one, and spaces on
    // either side of a run boundary become separate items.
    std::vector<Piece> pieces;
    // Depends on the pixel sizes, so BreakLines measures it again for each size tried.
    float width = 0;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Bytes of the UTF-8 sequence starting at `at` (1 for a stray byte).
std::size_t CodePointLength(std::string_view text, std::size_t at) {
    // Plain char may be signed, which would spoil the comparison and shifts below.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    // A sequence cut off by the end of the text is shortened to the bytes that exist.
    length = std::min(length, text.size() - at);
    // Stops at the first byte that is not a continuation byte, so a broken sequence does not
    // swallow the next character: E2 82 41 gives 2 and leaves 41 to stand alone. The result is at
    // least 1, which keeps the caller's loop moving.
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return i;
    return length;
}

class Layouter {
public:
    Layouter(std::span<const TextLayoutRun> runs, glm::vec2 rectSize, const TextLayoutOptions& options,
             TextMetrics& metrics)
        : _runs(runs), _rect(rectSize), _options(options), _metrics(metrics) {
        Tokenize();
    }

    TextLayoutResult At(int fontSize) {
        _pixelSizes.clear();
        // Keeps the division below from dividing by zero.
        const int base = std::max(1, _options.fontSize);
        for (const TextLayoutRun& run : _runs) {
            // Scales the run by the ratio of the tried size to the base size. A run of 36 with
            // base 24, tried at 12, is 18 units, or 36 pixels at 2 pixels per unit. Anything that
            // rounds below one pixel is raised to 1.
            const double units = static_cast<double>(run.size) * fontSize / base;
            _pixelSizes.push_back(std::max(1, static_cast<int>(std::lround(units * _options.pixelsPerUnit))));
        }
        BreakLines();
        TextLayoutResult result = Place();
        result.fontSize = fontSize;
        return result;
    }

private:
    std::string_view Text(const Piece& p) const { return _runs[p.run].text.substr(p.begin, p.end - p.begin); }
    float Width(const Piece& p) { return _metrics.Width(Text(p), _pixelSizes[p.run]); }

    void Tokenize() {
        bool inWord = false; // the last item is a word a following run may continue
        for (std::size_t r = 0; r < _runs.size(); ++r) {
            const std::string_view text = _runs[r].text;
            std::size_t i = 0;
            while (i < text.size()) {
                if (text[i] == '\n') {
                    // The piece is kept only for its run, which gives an empty line its height;
                    // the newline byte itself is never appended to a line.
                    _items.push_back({ItemKind::Break, {{r, i, i + 1}}, 0});
                    inWord = false;
                    ++i;
                    continue;
                }
                std::size_t j = i;
                if (IsSpace(text[i])) {
                    while (j < text.size() && IsSpace(text[j]))
                        ++j;
                    _items.push_back({ItemKind::Space, {{r, i, j}}, 0});
                    inWord = false;
                } else {
                    while (j < text.size() && text[j] != '\n' && !IsSpace(text[j]))
                        ++j;
                    // A word that reaches the end of one run goes on in the next: runs "he" and
                    // "llo" give one item with two pieces, so no line break can fall between them
                    // unless the word is too wide for a line.
                    if (inWord)
                        _items.back().pieces.push_back({r, i, j});
                    else
                        _items.push_back({ItemKind::Word, {{r, i, j}}, 0});
                    inWord = true;
                }
                i = j;
            }
        }
    }

    // Appends bytes to the line being built, joining them to its last piece when they follow it.
    void Append(const Piece& p) {
        if (p.begin == p.end) return;
        auto& pieces = _current.pieces;
        // Words and spaces that touch within a run become one span: [0,2), [2,3) and [3,5) end up
        // as [0,5). Place then measures and positions that stretch as a whole.
        if (!pieces.empty() && pieces.back().run == p.run && pieces.back().end == p.begin)
            pieces.back().end = p.end;
        else
            pieces.push_back(p);
    }

    // Closes the current line and starts an empty one that takes the size of nextRun until
    // something is put on it. Pending spaces are discarded, which is how spaces at a line's end
    // lose their width.
    void FinishLine(std::size_t nextRun) {
        _lines.push_back(std::move(_current));
        _current = {};
        _current.sizeRun = nextRun;
        _lineWidth = 0;
        _hasWord = false;
        _pending.clear();
        _pendingWidth = 0;
    }

    // Puts a word at the start of a line (nothing but dropped spaces before it), breaking it
    // between characters when it is wider than the whole line.
    void PlaceWordAtLineStart(const Item& word, float maxWidth) {
        if (word.width <= maxWidth + kSlack) {
            for (const Piece& p : word.pieces)
                Append(p);
            _lineWidth = word.width;
            _hasWord = true;
            return;
        }
        for (const Piece& p : word.pieces) {
            const std::string_view text = _runs[p.run].text;
            for (std::size_t at = p.begin; at < p.end;) {
                const std::size_t length = std::min(CodePointLength(text, at), p.end - at);
                const float w = _metrics.Width(text.substr(at, length), _pixelSizes[p.run]);
                // The _hasWord test puts at least one character on every line, even one wider than
                // the rectangle, so no empty lines are produced. With a width of 25 and characters
                // 10 wide, two fit and the third would reach 30, so it starts a new line. The last
                // part stays open for the words that follow.
                if (_hasWord && _lineWidth + w > maxWidth + kSlack) FinishLine(p.run);
                Append({p.run, at, at + length});
                _lineWidth += w;
                _hasWord = true;
                at += length;
            }
        }
    }

    void BreakLines() {
        _lines.clear();
        _current = {};
        _lineWidth = 0;
        _hasWord = false;
        _pending.clear();
        _pendingWidth = 0;
        const bool wrap = _options.wrap && _rect.x > 0;
        // An infinite width makes every word pass the fit test, so only explicit breaks end a
        // line.
        const float maxWidth = wrap ? _rect.x : std::numeric_limits<float>::infinity();
        for (Item& item : _items) {
            item.width = 0;
            for (const Piece& p : item.pieces)
                item.width += item.kind == ItemKind::Break ? 0.0f : Width(p);
        }
        for (const Item& item : _items) {
            const std::size_t run = item.pieces.front().run;
            // While the line is untouched it takes the run of the item at hand, so a blank line
            // between two breaks has the height of its own newline's run.
            if (_current.pieces.empty() && !_hasWord && _pending.empty()) _current.sizeRun = run;
            switch (item.kind) {
            case ItemKind::Break:
                FinishLine(run);
                break;
            case ItemKind::Space:
                // Held back until a word follows on the same line; only then do the spaces take up
                // room.
                _pending.push_back(item.pieces.front());
                _pendingWidth += item.width;
                break;
            case ItemKind::Word:
                // With a width of 100, a line at 60 and a space of 5, a word of 35 ends at 100 and
                // stays, while one of 36 ends at 101, past the 100.5 limit, and wraps.
                if (_lineWidth + _pendingWidth + item.width <= maxWidth + kSlack) {
                    for (const Piece& p : _pending)
                        Append(p);
                    for (const Piece& p : item.pieces)
                        Append(p);
                    _lineWidth += _pendingWidth + item.width;
                    _hasWord = true;
                    _pending.clear();
                    _pendingWidth = 0;
                } else {
                    // Spaces before a wrapped word, or indentation that pushes the first word
                    // out, take no room.
                    if (_hasWord) FinishLine(run);
                    _pending.clear();
                    _pendingWidth = 0;
                    PlaceWordAtLineStart(item, maxWidth);
                }
                break;
            }
        }
        // Spaces ending the text are invisible and take no room.
        _lines.push_back(std::move(_current));
        _current = {};
    }

    // Works in two passes, because vertical alignment needs the height of the whole block: the
    // first sets each span's x from the line's start and collects the line heights, the second
    // shifts spans into the rectangle. BreakLines always leaves at least one line, and text ending
    // in a newline has an empty last one.
    TextLayoutResult Place() {
        TextLayoutResult result;
        struct LineBox {
            std::size_t firstSpan = 0;
            float width = 0, ascent = 0, descent = 0, lineHeight = 0;
        };
        std::vector<LineBox> boxes;
        boxes.reserve(_lines.size());
        for (const Line& line : _lines) {
            LineBox box;
            // Marks where the line's spans start; they end where the next line's start, so an
            // empty line covers none.
            box.firstSpan = result.spans.size();
            float pen = 0;
            for (const Piece& p : line.pieces) {
                TextSpan span;
                span.run = p.run;
                span.begin = p.begin;
                span.end = p.end;
                span.pixelSize = _pixelSizes[p.run];
                span.width = Width(p);
                span.baseline.x = pen;
                pen += span.width;
                result.spans.push_back(span);
            }
            box.width = pen;
            // An empty line is as tall as the text where it stands.
            const auto sizes = [&](auto&& each) {
                if (line.pieces.empty()) {
                    each(_pixelSizes.empty() ? 1
                                             : _pixelSizes[std::min(line.sizeRun, _pixelSizes.size() - 1)]);
                    return;
                }
                for (const Piece& p : line.pieces)
                    each(_pixelSizes[p.run]);
            };
            // Starting values that any real measurement replaces; the helper above calls back at
            // least once, even for an empty line.
            box.ascent = -std::numeric_limits<float>::infinity();
            box.descent = std::numeric_limits<float>::infinity();
            box.lineHeight = 0;
            sizes([&](int px) {
                box.ascent = std::max(box.ascent, _metrics.Ascent(px));
                // Descents are negative, so the smallest is the deepest.
                box.descent = std::min(box.descent, _metrics.Descent(px));
                box.lineHeight = std::max(box.lineHeight, _metrics.LineHeight(px));
            });
            boxes.push_back(box);
        }
        // Baselines below the block's top.
        std::vector<float> baselines(boxes.size());
        // The gap above a line uses that line's own height, so a large word pushes its own line
        // down and not the next one. With a first ascent of 20, line heights of 30 and a spacing
        // of 1.5, the baselines are -20 and -65.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            baselines[i] =
                i == 0 ? -boxes[0].ascent : baselines[i - 1] - _options.lineSpacing * boxes[i].lineHeight;
        // Baselines and descents are negative, so the sum is negated: a last baseline of -65 with
        // a descent of -5 gives a height of 70.
        const float height = boxes.empty() ? 0.0f : -(baselines.back() + boxes.back().descent);
        float top = _rect.y;
        switch (_options.alignment) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            // Leaves equal space above and below, with y running upwards: a block of 70 in a
            // rectangle of 100 has its top at 85 and its bottom at 15.
            top = (_rect.y + height) * 0.5f;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            // Puts the block's bottom at 0, so text that is too tall runs out over the top edge.
            top = height;
            break;
        default:
            break;
        }
        float align = 0; // share of the free width left of the line
        switch (_options.alignment) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            align = 0.5f;
            break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            align = 1.0f;
            break;
        default:
            break;
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const std::size_t end = i + 1 < boxes.size() ? boxes[i + 1].firstSpan : result.spans.size();
            // A line of 140 in a rectangle of 200 moves right by 30 when centred and by 60 when
            // right-aligned. A line wider than the rectangle gives a negative shift and sticks out
            // on both sides or on the left.
            const float x = (_rect.x - boxes[i].width) * align;
            for (std::size_t s = boxes[i].firstSpan; s < end; ++s) {
                // Added, because x already holds the offset within the line, whereas y is set here
                // for the first time.
                result.spans[s].baseline.x += x;
                result.spans[s].baseline.y = top + baselines[i];
            }
            result.width = std::max(result.width, boxes[i].width);
        }
        result.lineCount = boxes.size();
        result.height = height;
        result.fits = result.width <= _rect.x + kSlack && height <= _rect.y + kSlack;
        return result;
    }

    struct Line {
        std::vector<Piece> pieces;
        std::size_t sizeRun = 0; // whose size an empty line takes
    };

    std::span<const TextLayoutRun> _runs;
    glm::vec2 _rect;
    const TextLayoutOptions& _options;
    TextMetrics& _metrics;
    // Built once by the constructor and kept between calls of At; the members below are refilled
    // for each size.
    std::vector<Item> _items;
    std::vector<int> _pixelSizes;
    std::vector<Line> _lines;
    Line _current;
    float _lineWidth = 0;
    bool _hasWord = false;
    std::vector<Piece> _pending;
    float _pendingWidth = 0;
};

} // namespace

TextLayoutResult LayOutText(std::span<const TextLayoutRun> runs, glm::vec2 rectSize,
                            const TextLayoutOptions& options, TextMetrics& metrics) {
    const bool empty =
        std::all_of(runs.begin(), runs.end(), [](const TextLayoutRun& r) { return r.text.empty(); });
    // Also true when there are no runs at all. The result has no lines and no height, and the
    // metrics are not consulted.
    if (empty) {
        TextLayoutResult none;
        none.fontSize = options.fontSize;
        none.fits = true;
        return none;
    }
    Layouter layouter(runs, rectSize, options, metrics);
    const int largest = std::max(1, options.fontSize);
    TextLayoutResult full = layouter.At(largest);
    if (!options.bestFit || full.fits) return full;
    // The largest size that fits, found by halving (a smaller size never needs more room).
    const int smallest = std::clamp(options.minFontSize, 1, largest);
    std::optional<TextLayoutResult> best;
    // Sizes below lo are settled and the best fit so far is kept; sizes above hi are known not to
    // fit, beginning with the full size just tried. For 10 to 24 the first try is 16, and if it
    // fits the next is 20. A minimum at or above the full size is clamped to it, which leaves the
    // range empty.
    int lo = smallest, hi = largest - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        TextLayoutResult tried = layouter.At(mid);
        if (tried.fits) {
            best = std::move(tried);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (best) return std::move(*best);
    // Nothing fitted, so the text is laid out at the minimum and overflows with fits false. When
    // the minimum equals the full size, that layout already exists and is returned as it is.
    return smallest == largest ? full : layouter.At(smallest);
}

} // namespace Engine
