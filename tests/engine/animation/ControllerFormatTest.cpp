/*
 * Checks how AnimatorController turns JSON into layers, states, transitions and clips, and how it
 * reports bad content. For the table of broken documents, a row takes a fresh copy of a small
 * valid one, edits it through a lambda and feeds its text to FromJson; the ContentError thrown is
 * then compared field by field. The base document has a load test of its own, so a failure can be
 * put down to the edit. The other tests load fixtures through FromFile or feed in text that does
 * not parse.
 */
#include "AnimationTestSupport.h"

#include "engine/core/ContentErrors.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace Engine;
using Json = nlohmann::json;

namespace {

// A small valid controller each broken case changes in one place.
Json BaseDocument() {
    // Parsing anew on each call gives the caller its own document, so an edit in one case can't
    // leak into the next. "Idle" uses a clip from the top-level list and "Punch" an inline one, so
    // both forms can be broken.
    return Json::parse(R"({
        "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Speed", "type": "float"}],
        "clips": [{"name": "Idle", "length": 1, "loop": true,
                   "curves": [{"path": "Body", "property": "localPosition",
                               "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}],
                   "events": [{"time": 0.5, "function": "Step"}]}],
        "layers": [{"states": [{"name": "Idle", "clip": "Idle"}, {"name": "Punch", "clip": {"length": 0.4}}],
                    "transitions": [{"from": "Idle", "to": "Punch", "conditions": [{"parameter": "Attack"}]}]}]
    })");
}

} // namespace

// The control for the table below: if this fails, the broken cases prove nothing, since their
// errors might come from the base document and not from the edit.
TEST(AnimatorControllerFormat, TheBaseDocumentLoads) {
    auto controller = AnimatorController::FromJson(BaseDocument().dump(), "base.json");
    ASSERT_EQ(controller->Layers().size(), 1u);
    const AnimatorLayer& layer = controller->Layers()[0];
    ASSERT_EQ(layer.States.size(), 2u);
    EXPECT_EQ(layer.States[1].Clip->Name(), "Punch"); // an inline clip takes the state's name
    ASSERT_EQ(layer.Transitions.size(), 1u);
    // Transitions name their states in the JSON but hold indices into States after loading, so
    // "Idle" to "Punch" becomes 0 to 1.
    EXPECT_EQ(layer.Transitions[0].From, 0);
    EXPECT_EQ(layer.Transitions[0].To, 1);
    // One clip comes from the top-level list and one from inside "Punch", so inline clips are
    // listed here too.
    EXPECT_EQ(controller->Clips().size(), 2u);
}

TEST(AnimatorControllerFormat, ErrorsNameTheFileAndThePath) {
    struct Case {
        std::function<void(Json&)> breakIt;
        std::string path;
        std::string message;
    };
    // A wrong value is reported at its own path, but a missing key at the object that lacks it:
    // erasing "length" gives "clips[0]", a length of 0 gives "clips[0].length". A new row should
    // break one rule only, or another check may throw first with a different path.
    const Case cases[] = {
        {[](Json& d) { d["layers"][0]["transitions"][0]["to"] = "Jmp"; }, "layers[0].transitions[0].to",
         "unknown state \"Jmp\""},
        {[](Json& d) { d["layers"][0]["transitions"][0]["from"] = "Nowhere"; },
         "layers[0].transitions[0].from", "unknown state \"Nowhere\""},
        {[](Json& d) { d["layers"][0]["transitions"][0]["conditions"][0]["parameter"] = "Atack"; },
         "layers[0].transitions[0].conditions[0].parameter", "unknown parameter \"Atack\""},
        {[](Json& d) { d["layers"][0]["states"][0]["clip"] = "Idel"; }, "layers[0].states[0].clip",
         "unknown clip \"Idel\""},
        {[](Json& d) { d["layers"][0]["defaultState"] = "Sleep"; }, "layers[0].defaultState",
         "unknown state \"Sleep\""},
        {[](Json& d) { d.erase("layers"); }, "", "missing \"layers\""},
        {[](Json& d) { d["layers"] = Json::array(); }, "layers", "a controller needs at least one layer"},
        {[](Json& d) { d["layers"][0]["states"] = Json::array(); }, "layers[0].states",
         "a layer needs at least one state"},
        {[](Json& d) { d["layers"][0]["states"][1]["name"] = "Idle"; }, "layers[0].states[1].name",
         "duplicate state \"Idle\""},
        {[](Json& d) { d["layers"][0]["states"][0]["sped"] = 2; }, "layers[0].states[0].sped", "unknown key"},
        {[](Json& d) { d["layers"][0]["states"][0]["speed"] = -1; }, "layers[0].states[0].speed",
         "must be a number of at least 0"},
        {[](Json& d) { d["layers"][0]["transitions"][0]["conditions"][0]["equals"] = true; },
         "layers[0].transitions[0].conditions[0].equals", "a trigger condition takes no comparison"},
        {[](Json& d) {
             // The whole condition is replaced, because "equals" has to be tried on a float
             // parameter and the base condition uses the trigger.
             d["layers"][0]["transitions"][0]["conditions"][0] = {{"parameter", "Speed"}, {"equals", 1}};
         },
         "layers[0].transitions[0].conditions[0].equals", "a float compares with greater or less"},
        {[](Json& d) { d["layers"][0]["transitions"][0].erase("conditions"); }, "layers[0].transitions[0]",
         "a transition needs conditions or an exit time (it would fire every frame)"},
        {[](Json& d) { d["layers"][0]["transitions"][0]["canTransitionToSelf"] = false; },
         "layers[0].transitions[0].canTransitionToSelf", "only transitions from \"Any\" take this"},
        {[](Json& d) { d["layers"][0]["transitions"][0]["duration"] = "short"; },
         "layers[0].transitions[0].duration", "expected a number, found a string"},
        {[](Json& d) { d["parameters"][1]["name"] = "Attack"; }, "parameters[1].name",
         "duplicate parameter \"Attack\""},
        {[](Json& d) { d["parameters"][0]["type"] = "boolean"; }, "parameters[0].type",
         "unknown parameter type \"boolean\" (expected bool, trigger, float or int)"},
        {[](Json& d) { d["clips"][0].erase("length"); }, "clips[0]", "missing \"length\""},
        {[](Json& d) { d["clips"][0]["length"] = 0; }, "clips[0].length", "must be a positive number"},
        {[](Json& d) {
             // Both times stay within the clip's length of 1, so just the order is wrong: 0.75,
             // then 0.5. The error points at the later key in the list.
             d["clips"][0]["curves"][0]["keys"][1]["time"] = 0.5;
             d["clips"][0]["curves"][0]["keys"][0]["time"] = 0.75;
         },
         "clips[0].curves[0].keys[1].time", "earlier than the key before it (keys must be in time order)"},
        {[](Json& d) { d["clips"][0]["curves"][0]["property"] = "position"; }, "clips[0].curves[0].property",
         "unknown property \"position\" (expected localPosition, localRotation or localScale)"},
        {[](Json& d) {
             d["clips"][0]["curves"][0]["keys"][0]["value"] = {1, 2};
         },
         "clips[0].curves[0].keys[0].value", "expected 3 numbers [x, y, z]"},
        {[](Json& d) { d["clips"][0]["curves"].push_back(d["clips"][0]["curves"][0]); }, "clips[0].curves[1]",
         "a second localPosition curve for path \"Body\""},
        {[](Json& d) { d["clips"][0]["events"][0]["time"] = 1.5; }, "clips[0].events[0].time",
         "lies after the end of the clip"},
        {[](Json& d) {
             // Either argument alone would not break this rule, so the error names the event and
             // not one of its keys.
             d["clips"][0]["events"][0]["int"] = 1;
             d["clips"][0]["events"][0]["string"] = "x";
         },
         "clips[0].events[0]", "an event takes at most one of \"int\", \"float\" and \"string\""},
        {[](Json& d) { d["clips"][0]["events"][0]["int"] = 1.5; }, "clips[0].events[0].int",
         "expected a whole number, found a number"},
        {[](Json& d) { d["layers"][0]["states"][1]["clip"]["name"] = "Idle"; },
         "layers[0].states[1].clip.name", "duplicate clip name \"Idle\""},
        {[](Json& d) { d["layers"][0]["states"][0]["name"] = "Any"; }, "layers[0].states[0].name",
         "\"Any\" is reserved for transitions from every state"},
    };
    for (const Case& c : cases) {
        Json doc = BaseDocument();
        c.breakIt(doc);
        SCOPED_TRACE(c.path + ": " + c.message);
        try {
            AnimatorController::FromJson(doc.dump(), "fighter.json");
            // Reached only if FromJson returned, which means the edit was accepted. Without this
            // line such a row would pass silently, because the checks sit in the catch block.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "fighter.json");
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.Message(), c.message);
            // The full text joins file, path and message with ": " and drops the path when it is
            // empty, so the row without layers reads "fighter.json: missing "layers"".
            EXPECT_EQ(std::string(e.what()),
                      "fighter.json: " + (c.path.empty() ? std::string() : c.path + ": ") + c.message);
        }
    }
}

// Here the error must carry the path handed to FromFile. The second row fails before there is any
// JSON to point into, hence its empty path.
TEST(AnimatorControllerFormat, FileErrorsNameThePathGiven) {
    struct Case {
        std::string file;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {FixturePath("unknown_state.json"), "layers[0].transitions[1].to", "unknown state \"Idel\""},
        {FixturePath("no_such_file.json"), "", "cannot open the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            AnimatorController::FromFile(c.file);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), c.file);
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(AnimatorControllerFormat, BrokenJsonIsReportedForTheWholeFile) {
    // Text that stops early, a number too large for a double, and no text at all. nlohmann reports
    // the overflow with another exception type than a syntax error, so catching its parse_error
    // alone would let 1e999 escape as a foreign exception.
    for (const char* text : {"{\"layers\": [", "{\"layers\": [1e999]}", ""}) {
        SCOPED_TRACE(text);
        try {
            AnimatorController::FromJson(text, "menu.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.Path(), "");
            EXPECT_THAT(e.what(), testing::StartsWith("menu.json: not valid JSON"));
        }
    }
}

// The indices below follow the order of entries in fighter.json, so reordering its parameters,
// transitions or events breaks this test even if the meaning stays the same.
TEST(AnimatorControllerFormat, TheFighterFixtureReadsAsWritten) {
    auto c = AnimatorController::FromFile(FixturePath("fighter.json"));
    EXPECT_EQ(c->Name(), "Fighter");
    ASSERT_EQ(c->Parameters().size(), 4u);
    EXPECT_EQ(c->Parameters()[1].Type, AnimatorParameterType::Bool);
    EXPECT_TRUE(c->Parameters()[1].DefaultBool);
    EXPECT_FLOAT_EQ(c->Parameters()[2].DefaultFloat, 0.25f);
    EXPECT_EQ(c->Parameters()[3].DefaultInt, 2);
    const AnimatorLayer& layer = c->Layers()[0];
    EXPECT_EQ(layer.DefaultState, layer.FindState("Idle"));
    // The fixture must keep a state of this name, since the result of FindState is used as an
    // index straight away.
    const AnimatorState& punch = layer.States[static_cast<std::size_t>(layer.FindState("Punch"))];
    EXPECT_FALSE(punch.Loops());
    EXPECT_EQ(punch.Clip->Events()[0].Parameter, MethodArg(10));
    const AnimatorState& rest = layer.States[static_cast<std::size_t>(layer.FindState("Rest"))];
    // Compares the clip pointers, not their contents: the two states must hold one object, not
    // equal copies.
    EXPECT_EQ(rest.Clip, layer.States[static_cast<std::size_t>(layer.FindState("Idle"))].Clip); // shared
    EXPECT_DOUBLE_EQ(rest.Speed, 0.5);
    const AnimatorTransition& back = layer.Transitions[2];
    EXPECT_TRUE(back.HasExitTime);
    EXPECT_DOUBLE_EQ(back.ExitTime, 0.9);
    EXPECT_DOUBLE_EQ(back.Duration, 0.25);
    EXPECT_FALSE(layer.Transitions[0].CanTransitionToSelf);
    // Tried from Idle: the Any transition first, then Idle's own.
    EXPECT_EQ(layer.Candidates[static_cast<std::size_t>(layer.FindState("Idle"))], (std::vector<int>{0, 1}));
}
