/*
 * Each frame turns the target area into a pair of anchors and writes them to the object's
 * RectTransform when something has changed. Update goes through RunsHere, OwnRect, TargetArea and
 * AnchorsFor in that order, and the first two can end the frame early. lastSafeArea and the
 * rectangle's current anchors together decide whether a write is needed.
 */
#include "ui_effects/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "messaging/VellumLog.h"
#include "ui_effects/SafeArea.h"

Engine::ScreenRect SafeAreaFitter::TargetArea() const {
    Engine::ScreenRect area = Engine::Screen::SafeArea();
    if (!fitHorizontaly) {
        area.x = 0;
        area.width = static_cast<float>(Engine::Screen::Width());
    }
    // On a 1080x2400 screen with a safe area at y 80 and height 2200, fitVerticaly off gives y 0
    // and height 2400.
    if (!fitVerticaly) {
        area.y = 0;
        area.height = static_cast<float>(Engine::Screen::Height());
    }
    return area;
}

bool SafeAreaFitter::RunsHere() const {
    // Set to IOS, the fitter leaves the anchors untouched.
    return platforms == TargetPlatforms::All || platforms == c_RunningPlatform;
}

Engine::RectTransform* SafeAreaFitter::OwnRect() {
    rectTransform = dynamic_cast<Engine::RectTransform*>(&GetGameObject().GetTransform());
    // Update comes here every frame, so the flag limits the error to one per component.
    if (!rectTransform && !_reportedMissingRect) {
        _reportedMissingRect = true;
        Vellum::Utils::VellumLog::LogError("SafeAreaFitter: no RectTransform on " + GetGameObject().Name());
    }
    return rectTransform;
}

void SafeAreaFitter::Awake() {
    OwnRect();
}

void SafeAreaFitter::Update() {
    if (!RunsHere()) return;
    auto* rect = OwnRect();
    if (!rect) return;
    const Engine::ScreenRect area = TargetArea();
    // Nothing to do while the area is the same and the anchors still cover it (a resolution
    // change with the same safe pixels, or anchors moved by someone else, fit again).
    const auto [lower, upper] = Quillon::Common::UI::SafeArea::AnchorsFor(area);
    if (area == lastSafeArea && rect->AnchorMin() == lower && rect->AnchorMax() == upper) return;
    lastSafeArea = area;
    rect->SetAnchors(lower, upper);
}

void SafeAreaFitter::Describe(Engine::TypeBuilder<SafeAreaFitter>& t) {
    t.Field("platforms", &SafeAreaFitter::platforms)
        .Field("fitHorizontaly", &SafeAreaFitter::fitHorizontaly)
        .Field("fitVerticaly", &SafeAreaFitter::fitVerticaly);
}
