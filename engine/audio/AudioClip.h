#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Music loops and is muted and turned down as one kind; everything else is a sound.
enum class AudioKind { Sound = 0, Music = 1 };

// A synthesised clip, made on first use from its name: families of names get their own kind of
// sound ("button", "pop", "win", "lose", "coin", "star", "bomb", ...), any other name a short
// tone chosen by hashing the name; music gets a soft looping tune per name. The length is known
// before the samples exist. Samples: 16-bit at kSampleRate, mono for synthesised clips (both
// sides play them), interleaved stereo for WAV files.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    static std::shared_ptr<AudioClip> Get(std::string_view name, AudioKind kind = AudioKind::Sound);
    // A clip of a WAV file (any format SDL reads, converted to 16-bit stereo at kSampleRate),
    // not cached; null with a logged error when the file cannot be read.
    static std::shared_ptr<AudioClip> FromWavFile(const std::filesystem::path& file, std::string_view name,
                                                  AudioKind kind = AudioKind::Sound);

    const std::string& name() const { return name_; }
    AudioKind kind() const { return kind_; }
    float length() const { return length_; }
    const std::vector<int16_t>& samples();  // interleaved when stereo
    int channels() const { return channels_; }
    // Lets a synthesised clip's samples go (music no voice plays any more: 2 MB a tune); the next
    // samples() makes the same ones again. A WAV file's clip keeps them. Not while a voice reads them.
    void ReleaseSamples();
    bool HasSamples() const { return made_; }

private:
    AudioClip() = default;
    std::string name_;
    AudioKind kind_ = AudioKind::Sound;
    float length_ = 0;
    std::vector<int16_t> samples_;
    int channels_ = 1;
    bool made_ = false;
    bool synthesised_ = true;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

namespace synth {
// The recipe's length for a name, and its samples (mono, -1..1) - exposed for tests and tools.
float LengthOf(std::string_view name, AudioKind kind);
std::vector<float> Render(std::string_view name, AudioKind kind);
}  // namespace synth

}  // namespace eng
