/*
 * Connects animation to the engine's type registry, resource store and asset checks.
 * RegisterAnimationTypes registers the components for content and first calls
 * RegisterAnimationContent on the game's store, which adds the controller loader and one check
 * each for controllers and clips. Both checks recognise a document by its top-level keys and then
 * run the full reader on it through CheckDocument, which turns a thrown ContentError into an entry
 * in the issue list.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/data/CheckAssets.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace Engine {

namespace {
// Reads a document of `path` with `read` (which throws ContentError) as the loader would.
template <class Read>
void CheckDocument(ResourceStore& store, const std::string& path, ContentIssues& issues, Read read) {
    // The same display name goes to the unreadable-file issue and to the reader, so both kinds of
    // report name the file alike.
    const std::string file = store.DisplayName(path);
    auto text = store.ReadText(path);
    if (!text) {
        AddUnique(issues, ContentIssue{file, "", "cannot be read"});
        return;
    }
    // The parsed object is dropped; only whether reading throws matters. A reader stops at its
    // first error, so one run adds at most one issue per document. Exceptions other than
    // ContentError pass through to the caller.
    try {
        (void)read(*text, file);
    } catch (const ContentError& e) {
        AddUnique(issues, e.Issue());
    }
}
} // namespace

void RegisterAnimationTypes(TypeRegistry& registry) {
    // Asset fields of these components load through the game's store.
    RegisterAnimationContent(Resources::Store());
    registry.RegisterOnce<AnimatorUpdateMode>(
        "Engine.AnimatorUpdateMode",
        {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
    // The properties are added only when RegisterOnce yields something to add them to, which keeps
    // a repeated call from adding them again.
    if (auto t = registry.RegisterOnce<Animator>("Engine.Animator"))
        t->Property("updateMode", &Animator::UpdateMode, &Animator::SetUpdateMode)
            .Property<std::shared_ptr<const AnimatorController>>("controller", &Animator::Controller,
                                                                 &Animator::SetController);
    if (auto t = registry.RegisterOnce<Animation>("Engine.Animation"))
        t->Property("playAutomatically", &Animation::PlayAutomatically, &Animation::SetPlayAutomatically);
}

void RegisterAnimationContent(ResourceStore& store) {
    // Registered for the const type, the same one the Animator's "controller" property holds.
    // Clips get a check below but no loader here.
    store.RegisterLoader<const AnimatorController>(
        ".json", [](const std::filesystem::path& file) { return AnimatorController::FromFile(file); });
    RegisterAssetCheck(AssetCheck{"animator controller",
                                  [](const std::string&, const Json& document) {
                                      return document.is_object() && document.contains("layers");
                                  },
                                  {},
                                  [](ResourceStore& s, const std::string& path, ContentIssues& issues) {
                                      CheckDocument(s, path, issues,
                                                    [](const std::string& text, const std::string& file) {
                                                        return AnimatorController::FromJson(text, file);
                                                    });
                                  }});
    RegisterAssetCheck(AssetCheck{"animation clip",
                                  [](const std::string&, const Json& document) {
                                      // "length" alone is not enough to claim a document as a
                                      // clip: {"name": "idle", "length": 1} is passed over, and
                                      // adding an "events" array, even an empty one, makes it
                                      // match.
                                      return document.is_object() && document.contains("length") &&
                                             (document.contains("curves") || document.contains("events"));
                                  },
                                  {},
                                  [](ResourceStore& s, const std::string& path, ContentIssues& issues) {
                                      CheckDocument(s, path, issues,
                                                    [](const std::string& text, const std::string& file) {
                                                        return AnimationClip::FromJson(text, file);
                                                    });
                                  }});
}

} // namespace Engine
