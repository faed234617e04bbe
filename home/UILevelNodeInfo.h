#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "home/LevelNodeState.h"

namespace eng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui
namespace VertexEffect {
class CircleOutline;
}

// One level node of the home map (template KTV_UI_MAIN_LEVEL_NODE): the marker with the level
// number, the stars won, the hard flag, and in place of the marker a gold-level or level-box
// marker. The map's pool reuses a node for any level, so every showing goes through SetInfo.
// A tap on a reached node opens the level start popup.
class UILevelNodeInfo : public eng::Component {
public:
    eng::Ref<eng::ui::Image> node_img;
    eng::Ref<eng::ui::Text> level_txt;
    eng::Ref<eng::Node> hard_flag;
    eng::Ref<eng::Node> stars;
    eng::Ref<eng::ui::Image> starHide1, starHide2, starHide3;
    eng::Ref<eng::Node> star1, star2, star3;
    eng::Ref<eng::ui::RectTransform> self_rect;
    eng::Ref<eng::Node> node_go;
    eng::Ref<eng::Node> box_obj;
    eng::Ref<eng::Node> gold_obj;
    eng::SpritePtr NormalSp, HardSp, CurSp, LockSp;
    static void DescribeFields(eng::ui::FieldSet<UILevelNodeInfo>& f);

    // The outline colours of the number per state (0xRRGGBB).
    static int OutlineRGB(LevelNodeState state);

    // The level number; the map sets it before SetInfo.
    void SetLevel(int level) { _level = level; }
    int GetLevel() const { return _level; }
    LevelNodeState GetState() const { return _state; }
    // Shows the node for its level from the level record and the player's progress. Without a
    // record it logs an error and keeps what it showed.
    void SetInfo();
    // Reveals n stars one by one with their sounds and sparkles (over about n x 0.2 + 0.6 s).
    eng::Routine PlayStars(int n);
    // Flashes the unlock light for 0.7 s.
    eng::Routine PlayUnlock();

    // Made once, when the node comes out of its template: the tap, the star sparkles and the
    // light. Runs on the first enable; the map calls it at once after making a node.
    void Create();
    void _onClick();
    void _setStars(int n);
    void _setState(LevelNodeState state);
    const std::vector<eng::Ref<eng::Node>>& StarEffects() const { return _starEffects; }
    eng::Node* LightEffect() const { return _lightEffect.get(); }

protected:
    void OnEnable() override;

private:
    static eng::Routine _playStars(eng::Ref<UILevelNodeInfo> self, int n);
    static eng::Routine _playUnlock(eng::Ref<UILevelNodeInfo> self);
    void _hideStarEffects();

    int _level = 0;
    LevelNodeState _state = LevelNodeState::Locked;
    bool _created = false;
    std::vector<eng::Ref<eng::Node>> _starEffects;
    eng::Ref<eng::Node> _lightEffect;
    eng::Ref<VertexEffect::CircleOutline> _outline;
};
