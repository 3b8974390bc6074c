#pragma once

namespace Engine {

class TypeRegistry;

// Registers the UI model for content files (see engine/data/TEMPLATE_FORMAT.md). Calling it
// again on the same registry adds nothing, so the program and its tests may both call it.
//
// Transform kind, key "rectTransform": anchorMin, anchorMax, pivot, anchoredPosition,
// sizeDelta ([x, y] each), or offsetMin/offsetMax in place of anchoredPosition/sizeDelta;
// localRotation ([x, y, z] euler degrees or an [x, y, z, w] quaternion) and localScale
// ([x, y, z]). Unwritten values keep RectTransform's defaults. A clone copies the kind.
//
// Components (fields go through the components' setters, so their checks and effects apply):
//   Engine.UI.Canvas            renderMode, sortingOrder, overrideSorting,
//                               additionalShaderChannels (an array of channel names)
//   Engine.UI.CanvasScaler      uiScaleMode, scaleFactor, referenceResolution, matchWidthOrHeight
//   Engine.UI.GraphicRaycaster  (none)
//   Engine.UI.CanvasGroup       alpha, interactable, blocksRaycasts, ignoreParentGroups
//   graphics, first:            color, material, raycastTarget
//   Engine.UI.Image             + sprite, type, fillMethod, fillOrigin (an int, see Image.h),
//                                 fillAmount, fillClockwise, preserveAspect
//   Engine.UI.Text              + text, fontSize, alignment, fontName
//   Engine.UI.RichText          as Text
//   Engine.UI.RichTextSubMesh   graphics' fields only (RichText makes these; registered so
//                               that rich texts can be cloned)
//   selectables, first:         interactable, transition, targetGraphic, normalColor,
//                               highlightedColor, pressedColor, disabledColor, colorMultiplier,
//                               fadeDuration
//   Engine.UI.Button            as selectables
//   Engine.UI.Toggle            + isOn (set without raising OnValueChanged), checkmark
//   Engine.UI.PageScroller      content (an object under it), horizontal, snapDuration
//   Engine.UI.EventSystem       dragThreshold, multiClickInterval
// Enums are written by their C++ value names ("MiddleCenter", "Filled", "ScaleWithScreenSize").
// Every component but the event system puts a RectTransform on its object.
void RegisterUiTypes(TypeRegistry& registry);

} // namespace Engine
