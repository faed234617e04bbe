#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/core/ResetHooks.h"

namespace eng {

namespace {
struct ClipCache {
    std::map<std::string, AudioClipPtr> byKey;
};
std::map<std::string, AudioClipPtr>& Cache() { return ResettableState<ClipCache>().byKey; }
}  // namespace

AudioClipPtr AudioClip::Get(std::string_view name, AudioKind kind) {
    std::string key = std::string(kind == AudioKind::Music ? "m:" : "s:") + std::string(name);
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto c = AudioClipPtr(new AudioClip());
    c->name_ = std::string(name);
    c->kind_ = kind;
    c->length_ = synth::LengthOf(name, kind);
    cache[key] = c;
    return c;
}

const std::vector<int16_t>& AudioClip::samples() {
    if (!made_) {
        made_ = true;
        std::vector<float> mono = synth::Render(name_, kind_);
        samples_.resize(mono.size() * 2);
        for (size_t i = 0; i < mono.size(); ++i) {
            auto v = static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
            samples_[i * 2] = samples_[i * 2 + 1] = v;
        }
    }
    return samples_;
}

}  // namespace eng
