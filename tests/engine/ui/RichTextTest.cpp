/*
 * Checks rich-text markup at two levels. The parser runs as a plain function over a table of
 * markup strings, so those cases need no scene. The component then runs under a canvas, where the
 * parsed runs are grouped by font face into child objects that are reused, removed or cleaned up
 * as the text changes or the component goes away.
 */
#include "UiTestScene.h"

using namespace Engine;

namespace {
const Color kBase{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
// The defaults double as the base style handed to Parse, so an expected run names just what its
// tags change.
TextStyle Style(Color color = kBase, bool bold = false, bool italic = false, float size = 20) {
    return {color, bold, italic, size};
}
} // namespace

TEST(RichTextParse, SplitsMarkupIntoStyledRuns) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    };
    // Percent sizes are relative to the enclosing size: 50% gives 10 under the base of 20, but 20
    // inside a size of 40. Tag names match in either case, and a tag left open lasts to the end of
    // the text.
    const Case cases[] = {
        {"plain", {{"plain", Style()}}},
        {"", {}},
        {"a <b>bold</b> word", {{"a ", Style()}, {"bold", Style(kBase, true)}, {" word", Style()}}},
        {"<i>it</i><b>bo</b>", {{"it", Style(kBase, false, true)}, {"bo", Style(kBase, true)}}},
        {"<b>x<i>y</i></b>", {{"x", Style(kBase, true)}, {"y", Style(kBase, true, true)}}},
        {"<color=#FF0000>red</color>", {{"red", Style(kRed)}}},
        {"<color=red>r<color=\"#00FF00\">g</color>r</color>",
         {{"r", Style(kRed)}, {"g", Style(kGreen)}, {"r", Style(kRed)}}},
        {"<size=30>big</size><size=50%>half</size>",
         {{"big", Style(kBase, false, false, 30)}, {"half", Style(kBase, false, false, 10)}}},
        {"<SIZE=40><size=50%>n</size></SIZE>", {{"n", Style(kBase, false, false, 20)}}},
        {"<b>open to the end", {{"open to the end", Style(kBase, true)}}},
        {"<b></b>", {}},
        {"<b>a</b><b>b</b>", {{"ab", Style(kBase, true)}}},
        // Not tags: kept as text.
        {"1 < 2 > 0", {{"1 < 2 > 0", Style()}}},
        {"<u>x</u>", {{"<u>x</u>", Style()}}},
        {"</b>x", {{"</b>x", Style()}}},
        {"<color=#12>x", {{"<color=#12>x", Style()}}},
        {"<size=0>x<size=-3>", {{"<size=0>x<size=-3>", Style()}}},
        {"<b<i>x", {{"<b", Style()}, {"x", Style(kBase, false, true)}}},
        {"tail <", {{"tail <", Style()}}},
    };
    // Whole vectors are compared, so a case also fails when neighbouring runs of equal style are
    // not merged, as a and b are into ab.
    for (const Case& c : cases)
        EXPECT_EQ(RichText::Parse(c.markup, Style()), c.runs) << c.markup;
}

class RichTextTest : public UiScene {};

TEST_F(RichTextTest, StripsMarkupAndKeepsOneSubMeshPerFontFace) {
    auto* text = CreateUiObject("Label", canvasObject)->AddComponent<RichText>();
    text->SetFontSize(20);
    text->SetText("Hit <b>the</b> <color=red>button</color> <b>now</b> <i>quick</i>");
    EXPECT_EQ(text->StrippedText(), "Hit the button now quick");
    // The plain pieces, spaces included, are runs 0, 2, 4 and 6; the, button, now and quick are
    // runs 1, 3, 5 and 7.
    ASSERT_EQ(text->ParsedRuns().size(), 8u);

    auto meshes = text->SubMeshes();
    ASSERT_EQ(meshes.size(), 3u); // regular, bold, italic
    EXPECT_EQ(meshes[0]->GetGameObject().Name(), "SubMesh 0");
    EXPECT_EQ(meshes[1]->GetGameObject().Name(), "SubMesh 1");
    EXPECT_EQ(meshes[2]->GetGameObject().Name(), "SubMesh 2");
    EXPECT_EQ(meshes[0]->GetGameObject().Parent(), &text->GetGameObject());
    EXPECT_FALSE(meshes[0]->Bold());
    EXPECT_TRUE(meshes[1]->Bold());
    EXPECT_TRUE(meshes[2]->Italic());
    // RunIndices refers to ParsedRuns, while Runs() is indexed within the sub-mesh, so its entry 1
    // is run 5.
    EXPECT_EQ(meshes[1]->RunIndices(), (std::vector<int>{1, 5}));
    EXPECT_EQ(meshes[1]->Runs()[1].text, "now");
    // The regular mesh holds runs 0, 2, 3, 4 and 6, which makes button its third entry. A colour
    // alone does not split off a mesh.
    EXPECT_EQ(meshes[0]->Runs()[2].text, "button");
    EXPECT_EQ(meshes[0]->Runs()[2].style.color, kRed);
    EXPECT_FALSE(meshes[0]->RaycastTarget());

    // Fewer faces: the first sub-mesh objects are reused, the rest removed.
    GameObject* first = &meshes[0]->GetGameObject();
    text->SetText("<b>only bold</b>");
    meshes = text->SubMeshes();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(&meshes[0]->GetGameObject(), first);
    // A reused object takes on a new face: this one was the regular mesh before.
    EXPECT_TRUE(meshes[0]->Bold());
    EXPECT_EQ(text->GetGameObject().ChildCount(), 1u);

    // Base colour and size reach the runs.
    text->SetColor(kGreen);
    text->SetFontSize(32);
    // No SetText or frame follows the two setters, so the runs must already show the new base.
    // Bold stays because it comes from the markup.
    EXPECT_EQ(text->ParsedRuns()[0].style, Style(kGreen, true, false, 32));
    EXPECT_EQ(text->SubMeshes()[0]->Runs()[0].style.size, 32);

    // Empty text gives no runs, so the last child goes too, again without a frame.
    text->SetText("");
    EXPECT_TRUE(text->SubMeshes().empty());
    EXPECT_EQ(text->GetGameObject().ChildCount(), 0u);
}

TEST_F(RichTextTest, RemovingTheComponentRemovesItsSubMeshes) {
    auto* object = CreateUiObject("Label", canvasObject);
    auto* text = object->AddComponent<RichText>();
    text->SetText("a <i>b</i>");
    EXPECT_EQ(object->ChildCount(), 2u);
    // The object itself lives on, so its two children, one regular and one italic, would stay
    // behind if the component did not take them along.
    GameObject::DestroyImmediate(text);
    EXPECT_EQ(object->ChildCount(), 0u);
}
