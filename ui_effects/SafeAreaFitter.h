#pragma once

#include "engine/core/Component.h"
#include "engine/display/Screen.h"

namespace Engine {
class RectTransform;
template <class T>
class TypeBuilder;
} // namespace Engine

// Keeps its rectangle on the screen's safe area every frame, along the axes it is told to
// fit; an unfitted axis spans the whole screen.
class SafeAreaFitter : public Engine::Component {
public:
    enum class TargetPlatforms { All = 0, Android = 1, IOS = 2 };

    // Where the fitter runs besides the editor; the game ships for Android.
    static constexpr TargetPlatforms c_RunningPlatform = TargetPlatforms::Android;

    // editor-set
    TargetPlatforms platforms = TargetPlatforms::All;
    bool fitHorizontaly = true;
    bool fitVerticaly = true;

    const Engine::ScreenRect& LastSafeArea() const { return lastSafeArea; }
    // The area the rectangle should cover now: the safe area, widened along unfitted axes.
    Engine::ScreenRect TargetArea() const;

    void Awake() override;
    void Update() override;

    static void Describe(Engine::TypeBuilder<SafeAreaFitter>& t);

private:
    bool RunsHere() const;
    Engine::RectTransform* OwnRect();

    Engine::RectTransform* rectTransform = nullptr;
    Engine::ScreenRect lastSafeArea;
    bool _reportedMissingRect = false;
};
