/*
 * Builds the showcase's 2D layer, a title panel with an energy bar and a Play button, and joins it
 * with the 3D scene. Place creates each anchored rectangle, and Label puts centred text on one.
 * Only the button's image is left open to pointer rays here. ShowcaseMenu links the button to the
 * title, so it is added last, when both exist.
 */
#include "app/showcase/ShowcaseUi.h"

#include "app/showcase/ShowcaseScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Ui.h"

#include <string>

namespace QuizBrawl {

using namespace Engine;

namespace {

// Counts the Play button's clicks on the title label.
class ShowcaseMenu : public Component {
public:
    // The label is looked up again on each click and may be gone by then. The count grows inside
    // that test, so clicks without a label are not counted; the first counted click shows "Fight!
    // x 1".
    ShowcaseMenu(Button* play, Text* label) : _label(label) {
        _click = play->OnClick().Subscribe([this] {
            if (Text* label = _label.Get()) label->SetText("Fight! x " + std::to_string(++_clicks));
        });
    }

private:
    Ref<Text> _label;
    int _clicks = 0;
    // Declared last and so destroyed first, before the label reference and the count that the
    // handler uses.
    Subscription _click;
};

// An object under `parent` anchored at `anchorMin..anchorMax` with pivot `pivot`, placed at
// `position` with size (or size beyond the anchors) `size`.
GameObject* Place(const std::string& name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                  glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject* object = CreateUiObject(name, parent);
    RectTransform& rt = RectTransformOf(*object);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    // On an axis where the anchors differ, this is added to the anchored span; where they
    // coincide, it is the size itself. The title panel at 750 reference width is therefore 750 -
    // 60 = 690 wide and 250 high.
    rt.SetSizeDelta(size);
    return object;
}

Text* Label(GameObject* object, const std::string& text, int size, const Color& color) {
    auto* label = object->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(color);
    // Lets pointer rays pass through the text to whatever lies under it, such as the Play button's
    // image.
    label->SetRaycastTarget(false);
    return label;
}

} // namespace

void BuildShowcaseUi(Scene& scene) {
    GameObject* canvasObject = GameObject::CreateIn(scene, "ShowcaseCanvas");
    RectTransformOf(*canvasObject);
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({750.0f, 1334.0f});
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasObject->AddComponent<GraphicRaycaster>();
    GameObject::CreateIn(scene, "EventSystem")->AddComponent<EventSystem>();

    // Title panel across the top.
    GameObject* panel = Place("TitlePanel", canvasObject, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-60, 250});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->SetSpritePath("sprites/showcase/panel.png");
    panelImage->SetRaycastTarget(false);

    Text* title = Label(Place("Title", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -22}, {-40, 84}), "Quiz Brawl",
                        64, {1.0f, 0.86f, 0.35f, 1.0f});
    auto* round =
        Place("Round", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -110}, {-40, 50})->AddComponent<RichText>();
    round->SetFontSize(34);
    round->SetAlignment(TextAnchor::MiddleCenter);
    round->SetRaycastTarget(false);
    round->SetText("Round <color=#ff5a4a>1</color> of <color=#5aa8ff>3</color>");

    // Energy bar: a dark track with the fill over it.
    auto* track =
        Place("EnergyTrack", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 34}, {-80, 36})->AddComponent<Image>();
    track->SetColor({0.10f, 0.10f, 0.16f, 0.9f});
    track->SetRaycastTarget(false);
    // Has the same rectangle as the track and is created after it, so it is drawn on top. At
    // reference width both are 690 - 80 = 610 wide, and a fill of 0.7 covers 427 of that from the
    // left.
    auto* bar =
        Place("EnergyBar", panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, 34}, {-80, 36})->AddComponent<Image>();
    bar->SetColor({0.98f, 0.62f, 0.12f, 1.0f});
    bar->SetType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    bar->SetFillOrigin(static_cast<int>(FillOriginHorizontal::Left));
    bar->SetFillAmount(0.7f);
    bar->SetRaycastTarget(false);

    // Play button at the bottom.
    GameObject* playObject =
        Place("PlayButton", canvasObject, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 90}, {380, 130});
    // Stays a raycast target, unlike the other images here, because it is the surface that takes
    // the button's clicks.
    auto* playImage = playObject->AddComponent<Image>();
    playImage->SetColor({0.16f, 0.68f, 0.32f, 1.0f});
    auto* play = playObject->AddComponent<Button>();
    play->SetTargetGraphic(playImage);
    Label(Place("Label", playObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "Play", 60,
          Color::White());

    canvasObject->AddComponent<ShowcaseMenu>(play, title);
}

// Takes only the scene, so it can be registered as a scene builder in the same way as
// BuildShowcaseScene alone.
void BuildShowcase(Scene& scene) {
    BuildShowcaseScene(scene);
    BuildShowcaseUi(scene);
}

} // namespace QuizBrawl
