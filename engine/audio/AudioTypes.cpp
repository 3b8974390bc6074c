/*
 * Connects the audio components and sound files to the content system. RegisterAudioTypes exposes
 * component properties to the type registry and first calls RegisterAudioContent, which installs
 * the file loaders and the check of the sounds folder. Loading and checking both go through
 * AudioClip::Read, so they accept the same files.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/CheckAssets.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    // Asset fields of these components load through the game's store.
    RegisterAudioContent(Resources::Store());
    // AudioSource stands for both components, which are registered together. The content
    // registration above runs on every call, before this exit.
    if (registry.Find<AudioSource>()) return;
    registry.Register<AudioSource>("Engine.AudioSource")
        .Property<std::shared_ptr<const AudioClip>>("clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
        .Property("mute", &AudioSource::Mute, &AudioSource::SetMute)
        .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
        .Property("pitch", &AudioSource::Pitch, &AudioSource::SetPitch)
        .Property("playOnAwake", &AudioSource::PlayOnAwake, &AudioSource::SetPlayOnAwake);
    registry.Register<AudioListener>("Engine.AudioListener");
}

void RegisterAudioContent(ResourceStore& store) {
    auto read = [](const std::filesystem::path& file) { return AudioClip::Read(file); };
    store.RegisterLoader<AudioClip>(".wav", read);
    store.RegisterLoader<AudioClip>(".ogg", read);
    RegisterAssetFolderCheck(AssetFolderCheck{
        "sounds", "sounds",
        [](ResourceStore& s, const std::vector<std::string>& files, ContentIssues& issues) {
            for (const auto& path : files) {
                const auto extension = std::filesystem::path(path).extension();
                if (extension == ".md") continue; // notes beside the sounds
                // The comparison is case-sensitive, so "hit.WAV" is reported here without being
                // opened.
                if (extension != ".wav" && extension != ".ogg") {
                    AddUnique(issues, ContentIssue{s.DisplayName(path), "", "not a sound (.wav or .ogg)"});
                    continue;
                }
                // Caught per file, so one bad sound does not keep the rest from being checked. The
                // issue already names the file, hence only the bare message is passed on.
                try {
                    (void)AudioClip::Read(s.Root() / path);
                } catch (const ContentError& e) {
                    AddUnique(issues, ContentIssue{s.DisplayName(path), "", e.Message()});
                }
            }
        }});
}

} // namespace Engine
