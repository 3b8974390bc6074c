// The authored value curve: Hermite segments between keys with tangents, held ends, and its
// JSON form with the faults it reports.

#include "engine/data/Curve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records issues and answers every other request with a refusal (-1, null or false), so a curve
// has to parse without references, enums, assets or templates.
struct Context final : ParseContext {
    std::vector<std::string> issues;
    void Issue(const std::string& path, std::string message) override {
        // The expected texts in the malformed-curve cases are written in this "path: message" form
        // and break if it changes.
        issues.push_back(path + ": " + message);
    }
    int AddRef(WrittenRef) override { return -1; }
    const EnumInfo* FindEnum(std::type_index) const override { return nullptr; }
    bool CheckAsset(const std::string&, std::type_index, const std::string&) override { return false; }
    std::shared_ptr<const Template> LoadTemplate(const std::string&, const std::string&) override {
        return nullptr;
    }
};

struct EvalCase {
    const char* what;
    Curve curve;
    float time;
    float expected;
};

// Reference values worked out by hand from the cubic Hermite form.
const std::vector<EvalCase>& EvalCases() {
    // Key fields run time, value, in-tangent, out-tangent. For smoothstep at 0.25 the result is 3
    // * 0.0625 - 2 * 0.015625 = 0.15625. Tangents are slopes per unit of time and are multiplied
    // by the segment's length: Linear(0, 0, 4, 2) has slope 0.5, which counts as 2 over its span
    // of 4 and gives 1.5 at time 3; unscaled, it would give about 1.64.
    static const std::vector<EvalCase> cases = {
        {"no keys is zero", Curve(), 0.3f, 0.0f},
        {"one key everywhere", Curve({{0.5f, 2.0f, 5, 5}}), -3.0f, 2.0f},
        {"flat tangents ease in and out (smoothstep)", Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}), 0.25f, 0.15625f},
        {"flat tangents, middle", Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}), 0.5f, 0.5f},
        {"slope-1 tangents are a straight line", Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}), 0.3f, 0.3f},
        {"tangents scale with the span", Curve::Linear(0, 0, 4, 2), 3.0f, 1.5f},
        {"out-tangent lifts the start", Curve({{0, 0, 0, 2}, {1, 0, 0, 0}}), 0.5f, 0.25f},
        {"in-tangent shapes the end", Curve({{0, 0, 0, 0}, {1, 0, 2, 0}}), 0.5f, -0.25f},
        {"before the first key holds it", Curve({{1, 3, 9, 9}, {2, 5, 0, 0}}), 0.0f, 3.0f},
        {"after the last key holds it", Curve({{1, 3, 0, 0}, {2, 5, 9, 9}}), 7.0f, 5.0f},
        {"keys are sorted", Curve({{1, 1, 0, 0}, {0, 0, 0, 0}}), 0.5f, 0.5f},
        {"second segment", Curve({{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 0, 0, 0}}), 2.0f, 5.0f},
        {"on a key exactly", Curve({{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 0, 0, 0}}), 1.0f, 10.0f},
        {"constant", Curve::Constant(0, 1, 0.5f), 0.77f, 0.5f},
    };
    return cases;
}

TEST(CurveTest, EvaluatesAsCurveEditorsDraw) {
    for (const auto& c : EvalCases())
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(CurveTest, IsContinuousAndFollowsItsTangentsAtTheKeys) {
    // The middle key has different tangents on its two sides, 0.4 in and 1.5 out, so the curve has
    // a corner there while its value stays continuous.
    const Curve curve({{0, 1, 0, -3}, {0.5f, 0.2f, 0.4f, 1.5f}, {2, 3, 2, 0}});
    // A compromise: the quotient is off by about h/2 times the second derivative, at worst near
    // 0.005 here, well within 2e-2. A much smaller step would let float rounding swamp the
    // difference.
    const float h = 1e-3f;
    // Left and right of the middle key meet, and each side leaves with its own tangent.
    EXPECT_NEAR(curve.Evaluate(0.5f - 1e-5f), curve.Evaluate(0.5f + 1e-5f), 1e-3f);
    // The quotients are one-sided on purpose; one taken across the key would blend the two slopes
    // to about 0.95 and match neither.
    EXPECT_NEAR((curve.Evaluate(0.5f) - curve.Evaluate(0.5f - h)) / h, 0.4f, 2e-2f);
    EXPECT_NEAR((curve.Evaluate(0.5f + h) - curve.Evaluate(0.5f)) / h, 1.5f, 2e-2f);
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0)) / h, -3.0f, 2e-2f);
}

TEST(CurveTest, ReadsItsJsonFormWithDefaultTangents) {
    Context ctx;
    // The first key leaves out "inTangent" and the second "outTangent"; both must come back as 0.
    const auto json = Json::parse(R"({"keys": [{"time": 0, "value": 0.3, "outTangent": 1},
                                               {"time": 1, "value": 1.6, "inTangent": 4}]})");
    const auto curve = FieldTraits<Curve>::Parse(json, ctx, "winAnimationSpeedCurve");
    ASSERT_TRUE(curve.has_value());
    EXPECT_TRUE(ctx.issues.empty());
    EXPECT_EQ(curve->Keys(), (std::vector<CurveKey>{{0, 0.3f, 0, 1}, {1, 1.6f, 4, 0}}));
}

TEST(CurveTest, RefusesMalformedCurvesNamingWhere) {
    // Each second text is only the start of the expected issue. The last one stops after the path,
    // leaving the wording open for 1e300, which is beyond the range of a float. Keys out of time
    // order are refused here, although the Curve constructor sorts them.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"([0, 1])", "c: expected a curve"},
        {R"({"keys": [{"value": 1}]})", "c.keys[0]: a key needs \"time\""},
        {R"({"keys": [{"time": 0, "value": "x"}]})", "c.keys[0].value: expected a number"},
        {R"({"keys": [{"time": 1, "value": 0}, {"time": 0, "value": 0}]})",
         "c.keys[1].time: keys must be in time order"},
        {R"({"keys": [{"time": 0, "value": 0, "slope": 2}]})", "c.keys[0].slope: unknown key"},
        {R"({"keys": [], "wrap": true})", "c.wrap: unknown key"},
        {R"({"keys": [{"time": 0, "value": 1e300}]})", "c.keys[0].value: "},
    };
    for (const auto& [text, issue] : cases) {
        // A fresh context for each case, so that the first issue belongs to this text and not to
        // an earlier one.
        Context ctx;
        // Each text is valid JSON, so Json::parse succeeds and the refusal comes from the curve's
        // own parser.
        EXPECT_FALSE(FieldTraits<Curve>::Parse(Json::parse(text), ctx, "c").has_value()) << text;
        ASSERT_FALSE(ctx.issues.empty()) << text;
        // rfind from position 0 can match only at the very start, which makes this a starts-with
        // test. Later issues are not looked at.
        EXPECT_EQ(ctx.issues[0].rfind(issue, 0), 0u) << text << " -> " << ctx.issues[0];
    }
}

} // namespace
