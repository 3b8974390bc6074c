#pragma once

namespace Engine {

class ResourceStore;
class TypeRegistry;

// Registers the audio components for content; calling it again adds nothing. Also
// calls RegisterAudioContent(Resources::Store()), since their asset fields load through it.
//   Engine.AudioSource    clip (a sound's resource path, read and checked with the file
//                         naming it), volume, mute, loop, pitch, playOnAwake
//   Engine.AudioListener  (none)
void RegisterAudioTypes(TypeRegistry& registry);

// Sounds (".wav", ".ogg") load through `store` with AudioClip::Read, and asset checking reads
// every file under "sounds/" the same way.
void RegisterAudioContent(ResourceStore& store);

} // namespace Engine
