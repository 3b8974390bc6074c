#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

enum class AudioFileFormat { None, Wav, Ogg };

// A sound asset as the game logic sees it: a name, where it came from and how long it lasts.
// Samples are not kept here; a playing backend loads them from Path() itself.
class AudioClip {
public:
    // A clip that exists only in memory (tests, generated sounds). `lengthSeconds` >= 0.
    AudioClip(std::string name, double lengthSeconds, int frequency = 0, int channels = 0);

    // Reads a WAV or OGG file's headers. A relative path is looked up under ResourceRoot();
    // a path without an extension tries ".wav", then ".ogg". A missing file gives nullptr
    // (and a warning), a file that cannot be read as either format gives nullptr (and an
    // error). Ogg Vorbis and Ogg Opus lengths come from the last page's granule position;
    // other Ogg codecs load with length 0 (unknown) and a warning.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    // Reads the headers of exactly `file` (no root, no extension guessing); a file that is
    // missing or cannot be read as either format raises ContentError ("FILE: why"). The
    // resource loader and asset checking use this, so content is checked as it is loaded.
    static std::shared_ptr<AudioClip> Read(const std::filesystem::path& file);

    // Folder that relative load paths start from; empty means the working directory.
    static void SetResourceRoot(std::filesystem::path root);
    static const std::filesystem::path& ResourceRoot();

    const std::string& Name() const { return _name; }
    // The file the clip was read from; empty for clips made in memory.
    const std::filesystem::path& Path() const { return _path; }
    AudioFileFormat Format() const { return _format; }
    // Seconds; 0 when the file's codec does not tell it without decoding.
    double Length() const { return _length; }
    int Frequency() const { return _frequency; } // samples per second, 0 when unknown
    int Channels() const { return _channels; }   // 0 when unknown

private:
    std::string _name;
    std::filesystem::path _path;
    AudioFileFormat _format = AudioFileFormat::None;
    double _length = 0;
    int _frequency = 0;
    int _channels = 0;
};

} // namespace Engine
