/*
 * Gives each sound an idle SoundObject from the list, or a new one when all are busy, and later
 * finds the playing ones by clip or by their loop flag. OnTick drives the effects' clocks, which
 * is how finished objects become idle again.
 */
#include "core/SoundMgr.h"

#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZLog.h"

namespace {
// Erased data unmutes: the playing sounds follow the fresh install's switches (both on).
[[maybe_unused]] const bool kMuteReset = PlayerDataMgr::RegisterReset([] {
    // Asking for Instance() here would create the manager just to unmute nothing.
    if (!SoundMgr::HasInstance()) return;
    SoundMgr::Instance().SetMute(false, false);
    SoundMgr::Instance().SetMute(true, false);
});
}  // namespace

SoundMgr::SoundMgr() {
    // The root must exist before the first SoundObject is built, since each one hangs its node
    // under it.
    SoundObject::Init(eng::Node::Create(kRootName));
    StartUpdate();
}

void SoundMgr::PlayMusic(AudioName id, bool loop, bool oneShot, float minInterval, float volume) {
    eng::AudioClipPtr clip = ResRef::GetAudio(id);
    if (!clip) {
        ZLog::ErrorFormat("SoundMgr.PlayMusic failed, invalid resName {0}", static_cast<int>(id));
        return;
    }
    if (loop) {
        for (auto& obj : _objects)
            if (obj->IsPlaying && obj->IsLoop) obj->Stop();
    } else {
        for (auto& obj : _objects) {
            if (!obj->IsPlaying || obj->Clip() != clip) continue;
            // With an interval of 0.01 s, a repeat after 0.005 s is dropped and one after 0.02 s
            // goes on. The interval tested is that of the object already playing, not the one
            // passed in.
            if (obj->MinInterval() < 0 || obj->Elapsed() < obj->MinInterval()) return;
        }
    }
    SoundObject* free = nullptr;
    for (auto& obj : _objects)
        if (!obj->IsPlaying) {
            free = obj.get();
            break;
        }
    if (!free) free = _objects.emplace_back(std::make_unique<SoundObject>(this)).get();
    free->SetVolume(volume);
    if (oneShot)
        free->PlayOneShot(clip, loop, minInterval);
    else
        free->Play(clip, loop, minInterval);
}

SoundObject* SoundMgr::_lastPlaying(const eng::AudioClipPtr& clip) const {
    // The last object is the one furthest down the list, which need not be the latest started,
    // since idle objects near the front are used again first. A null clip asks for looping music.
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it)
        if ((*it)->IsPlaying && (clip ? (*it)->Clip() == clip : (*it)->IsLoop)) return it->get();
    return nullptr;
}

void SoundMgr::PauseSound(AudioName id, bool pause) {
    eng::AudioClipPtr clip = ResRef::GetAudio(id);
    if (!clip) return;
    if (SoundObject* obj = _lastPlaying(clip)) obj->Pause(pause);
}

void SoundMgr::PauseMusic(bool pause) {
    if (SoundObject* obj = _lastPlaying(nullptr)) obj->Pause(pause);
}

void SoundMgr::StopSound(AudioName id) {
    eng::AudioClipPtr clip = ResRef::GetAudio(id);
    if (!clip) return;
    if (SoundObject* obj = _lastPlaying(clip)) obj->Stop();
}

void SoundMgr::StopAll() {
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it)
        if ((*it)->IsPlaying) (*it)->Stop();
}

eng::AudioClipPtr SoundMgr::GetMusicClip() const {
    SoundObject* obj = _lastPlaying(nullptr);
    return obj ? obj->Clip() : nullptr;
}

void SoundMgr::SetMute(bool music, bool muted) {
    // Idle objects are left out; they read the stored flag when they next start.
    for (auto& obj : _objects)
        if (obj->IsPlaying && obj->IsLoop == music) obj->SetMute(muted);
}

bool SoundMgr::IsSoundMuted() const { return PlayerDataMgr::Instance().GetMuteSound(); }
bool SoundMgr::IsMusicMuted() const { return PlayerDataMgr::Instance().GetMuteMusic(); }

void SoundMgr::OnTick() {
    for (auto it = _objects.rbegin(); it != _objects.rend(); ++it)
        if ((*it)->IsPlaying) (*it)->Tick();
}
