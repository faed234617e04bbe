// The shooter object on screen: its moves text, its glow, its stand and its character.
#include "board/BoardTemplates.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "core/GameUtil.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/fx/Skeleton.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "home/UIMainView.h"
#include "match/MatchLogic.h"
#include "ui/UIMgr.h"

namespace {
// The moves text turns to this colour for the last five moves.
constexpr int kMovesWarningRGB = 0xFF4747;

// Indexed by voice - 1, so the order matters: voice 5, which GameOver plays, is the last entry.
// Voices 1 and 4 share a sound.
const AudioName kVoices[] = {AudioName::KTV_SOUND_ROLE_CHEER, AudioName::KTV_SOUND_ROLE_NERVOUS,
                             AudioName::KTV_SOUND_ROLE_GREET, AudioName::KTV_SOUND_ROLE_CHEER,
                             AudioName::KTV_SOUND_ROLE_FAIL};
}  // namespace

// Takes over an existing node, or null to clear both handles. _createShooter then finds _shooter
// set and builds nothing.
void MatchLogic::SetShooter(eng::Node* shooter) {
    _shooter.Reset(shooter);
    _fallRoot.Reset(shooter ? shooter->Find("fall_root_trans") : nullptr);
}

// Falls back to the scene's item root while there is no shooter, or when its node has no such
// child.
eng::Node* MatchLogic::FallRoot() const {
    if (eng::Node* root = _fallRoot.get()) return root;
    return SceneRoots::Instance().GetItemRoot();
}

// Builds the shooter only while none is held; a later call just puts the bird back to idle.
// Template children may be missing: their handles then get nothing, which is why the methods below
// test each one before use.
void MatchLogic::_createShooter() {
    if (!_shooter) {
        eng::Node* shooter = InstantiateBoardTemplate(PrefabName::KTV_ITEM_SHOOTER, SceneRoots::Instance().GetOrigin());
        if (shooter) {
            _shooter.Reset(shooter);
            if (eng::Node* effect = shooter->Find("effect")) {
                _shooterEffect.Reset(effect);
                _shooterEffectSprite.Reset(effect->GetComponent<eng::SpriteRenderer>());
            }
            _fallRoot.Reset(shooter->Find("fall_root_trans"));
            // The loop below appends, so the list is emptied first; otherwise a rebuilt shooter
            // would keep the layers of the previous one.
            _movesTextLayers.clear();
            if (eng::Node* moves = shooter->Find("moves_txt")) {
                _movesText.Reset(moves->GetComponent<eng::TextRenderer>());
                // The outline layers are child texts that repeat the number.
                for (const auto& child : moves->children())
                    if (auto* layer = child->GetComponent<eng::TextRenderer>()) _movesTextLayers.emplace_back(layer);
            }
            _movesInfinite.Reset(shooter->Find("moves_infinite"));
            if (eng::Node* bird = shooter->Find("bird")) {
                _bird.Reset(bird->GetComponent<eng::SkeletonAnimation>());
                const char* supports[] = {"support1", "support2", "support3"};
                for (int i = 0; i < 3; ++i) _supports[i].Reset(bird->Find(supports[i]));
            }
            // Created once and kept inactive; _playVictoryBirdEffect switches it on when a win or
            // a cheer needs it.
            if (eng::Node* effect = InstantiateBoardTemplate(PrefabName::KTV_EFFECT_VICTORY_BIRD, shooter)) {
                effect->setLocalPosition({0, 5, 0});
                effect->SetActive(false);
                _victoryBirdEffect.Reset(effect);
            }
        }
    }
    _playBirdAnim(0);
}

// The stand is chosen before the node is switched on, so the shooter never appears with the stand
// of an earlier level.
void MatchLogic::ShowShooter(bool show) {
    if (!_shooter) return;
    if (show) _refreshShooterStand();
    _shooter->SetActive(show);
}

void MatchLogic::_refreshShooterStand() {
    // The stand follows the map section of the level while the home view exists.
    int section = 0;
    // Levels count from 1 and the lookup takes an index from 0, so level 1 asks for 0. Without the
    // home view, section stays 0 and the first stand shows.
    if (UICtrlBase* home = UIMgr::Instance().GetCtrl(UIId::Main))
        if (auto* view = dynamic_cast<UIMainView*>(home->GetView())) section = view->GetMapSectionIndex(_realLevel - 1);
    if (_supports[0]) _supports[0]->SetActive(section == 0);
    // Sections 1 and 2 share the second stand. A section outside 0..3 would hide all three.
    if (_supports[1]) _supports[1]->SetActive(section == 1 || section == 2);
    if (_supports[2]) _supports[2]->SetActive(section == 3);
}

void MatchLogic::_refreshMovesText() {
    const std::string text = std::to_string(_moves);
    // Unless the level is decided, the last five moves show in the warning colour.
    const bool recolour = _state != MatchState::End;
    // At 6 moves the text is white, at 5 it takes the warning colour. Once the state is End the
    // number still updates but keeps its last colour.
    const eng::Color colour = _moves > 5 ? eng::Color::White() : GameUtil::ColorFromRGB(kMovesWarningRGB);
    if (eng::TextRenderer* moves = _movesText.get()) {
        moves->text = text;
        if (recolour) moves->style.edit().color = colour;
    }
    // The outline layers take the number only; their own colour is left alone.
    for (auto& layer : _movesTextLayers)
        if (layer) layer->text = text;
}

// Kinds are 0 idle, 1 victory, 2 nervous, 3 greet and 4 cheer; others are ignored. The tracks are
// cleared first, so a new kind cuts off the running animation instead of queueing behind it.
void MatchLogic::_playBirdAnim(int kind) {
    eng::SkeletonAnimation* bird = _bird.get();
    if (!bird || kind < 0 || kind > 4) return;
    bird->Initialize(true);
    bird->ClearTracks();
    switch (kind) {
        case 0: bird->SetAnimation(0, "idle", true); break;
        case 1:
            _playVictoryBirdEffect();
            bird->SetAnimation(0, "victory", true);
            _playRoleSound(1);
            break;
        case 2:
            bird->SetAnimation(0, "nervous", true);
            _playRoleSound(2);
            break;
        case 3:
            bird->SetAnimation(0, "greet", false);
            // The greeting plays once, so idle is queued behind it to keep the bird moving.
            bird->AddAnimation(0, "idle", true, 0);
            _playRoleSound(3);
            break;
        case 4: {
            _playVictoryBirdEffect();
            // While this is set, OnBubblesDropped does not start another cheer, however many
            // bubbles fall.
            _birdCheering = true;
            // Read when the cheer starts, not when it ends: begun with 5 moves left it leads into
            // nervous, with 6 into idle.
            const bool lastMoves = _moves < 6;
            if (auto entry = bird->SetAnimation(0, "cheer", false)) {
                // The callback runs later, when the bird may be gone, so it holds this handle and
                // tests it rather than using the raw pointer.
                eng::Ref<eng::SkeletonAnimation> ref(bird);
                entry->onComplete = [this, ref, lastMoves](const eng::SkeletonAnimation::TrackEntry&) {
                    // Only when nothing was queued or set after the cheer meanwhile.
                    eng::SkeletonAnimation* b = ref.get();
                    if (!b || b->currentAnimation() != "cheer") return;
                    _birdCheering = false;
                    _playBirdAnim(lastMoves ? 2 : 0);
                };
            }
            _playRoleSound(4);
            break;
        }
    }
}

void MatchLogic::_playRoleSound(int voice) {
    if (voice < 1 || voice > 5) return;
    SoundMgr& sound = SoundMgr::Instance();
    // One role voice at a time: the previous one is stopped before the next starts. -1 means none
    // has been played yet.
    if (_roleSound != -1) sound.StopSound(static_cast<AudioName>(_roleSound));
    const AudioName id = kVoices[voice - 1];
    sound.PlaySound(id, 0.01f, 1.0f);
    _roleSound = static_cast<int>(id);
}

void MatchLogic::_playVictoryBirdEffect() {
    eng::Node* effect = _victoryBirdEffect.get();
    // Without the effect node the firework sound is skipped too.
    if (!effect) return;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_FIREWORK, 0, 1.0f);
    // Off and on again, so its particles start over.
    effect->SetActive(false);
    effect->SetActive(true);
}
