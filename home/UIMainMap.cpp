// The home screen's level map: the strip built once from the map data, the sections and level
// nodes made near the visible area and pooled, the parallax of the far layers, the portrait on
// the shown level and the scroll to a level.
#include <algorithm>
#include <cmath>

#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTweens.h"
#include "home/UILevelNodeInfo.h"
#include "home/UIMainView.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

namespace {
// The window of made objects: from 100 units below the visible bottom to 2000 above it.
constexpr float kWindowBelow = -100;
// Both bounds are compared with the strip's offset plus an object's own height. With the strip at
// -3000, a node at 2950 lands on -50 and is made, while one at 5000 lands on exactly 2000 and is
// not.
constexpr float kWindowAbove = 2000;
// The far layers scroll at this share of the strip's speed.
constexpr float kParallax = 0.9f;

void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }

// Writes only on a change, so the per-frame callers leave a transform alone when it already stands
// in place. A null transform is ignored.
void SetAnchored(ui::RectTransform* rt, eng::Vec2 p) {
    if (rt && rt->anchoredPosition() != p) rt->setAnchoredPosition(p);
}

// Falls back to the design width while the view root or its front rect is absent, so the strip
// still gets a usable width.
float FrontWidth() {
    UIViewRoot* root = UIViewRoot::Instance;
    ui::RectTransform* front = root ? root->GetFrontRoot() : nullptr;
    return front ? front->rect().w : UIViewRoot::DesignWidth;
}
}  // namespace

// The three result lists stay parallel to the prefabs: a default entry is pushed for each one
// before anything can fail. A prefab with no template or no "pos" child thus keeps its index, with
// zero nodes, and the entries after it do not shift.
UIMainView::MapData UIMainView::BuildMapData(const std::vector<ui::TemplateRef>& prefabs) {
    MapData out;
    for (const ui::TemplateRef& prefab : prefabs) {
        out.infos.emplace_back();
        out.heights.push_back(0);
        out.nodes.push_back(0);
        std::shared_ptr<const ui::Template> tpl = prefab.get();
        if (!tpl) continue;
        // The stored height is 3 units less than the template's own, so a template 1203 high
        // counts as 1200.
        out.heights.back() = tpl->root().sizeDelta.y - 3;
        const ui::TemplateNode* pos = tpl->Find("pos");
        if (!pos) {
            ZLog::ErrorFormat("Map {0} has no child named \"pos\"", tpl->name());
            continue;
        }
        // The count and the positions come from the same children, so a map's node count equals
        // the size of its Pos list.
        out.nodes.back() = static_cast<int>(pos->children.size());
        for (const ui::TemplateNode& child : pos->children) out.infos.back().Pos.push_back(child.position);
    }
    return out;
}

// Replaces the parallel lists and starts a fresh LevelMap from them. It has to run before the
// first show: _buildMap returns at once when _mapBuilt is set, and this method does not clear that
// flag.
void UIMainView::SetMapData(std::vector<ui::TemplateRef> prefabs, std::vector<float> heights, std::vector<int> nodes,
                            std::vector<MapInfo> infos) {
    MapPrefabs = std::move(prefabs);
    MapHeights = std::move(heights);
    MapNodes = std::move(nodes);
    MapInfos = std::move(infos);
    std::vector<std::string> names;
    // Read from the member, because the parameter has been moved from by now.
    for (const auto& p : MapPrefabs) names.push_back(p.name());
    _map = LevelMap{};
    _map.SetData(static_cast<int>(MapPrefabs.size()), MapHeights, MapNodes, MapInfos, std::move(names), "KTV_UI_MAIN");
}

// Runs once per view, from the first OnShow. It needs the cloud band height that OnInit measures,
// and until it has run _lateTick does nothing.
void UIMainView::_buildMap() {
    if (_mapBuilt) return;
    _mapBuilt = true;
    // Build goes first, since the height read below comes from the built map and sizes all three
    // layers.
    _map.Build(ConfigMgr::Instance().GetLevelCount(), _cloudBandHeight);
    const float width = FrontWidth();
    const float height = _map.Height();
    if (ui::RectTransform* strip = _strip.get()) strip->setSizeDelta({width, height});
    // A strip 10000 high gets far layers 9000 high. _updateParallax takes their scroll speed from
    // this ratio, so the size and the speed belong together.
    if (ui::RectTransform* bg = _mapBg.get()) bg->setSizeDelta({width, height * kParallax});
    if (ui::RectTransform* clouds = _mapCloud.get()) clouds->setSizeDelta({width, height * kParallax});
}

// The offset is 0 at the bottom of the map and turns negative as the view moves up, which matches
// the bounds in _scrollTarget. Without a strip it reads as 0.
float UIMainView::StripOffset() {
    ui::RectTransform* strip = _strip.get();
    return strip ? strip->anchoredPosition().y : 0.0f;
}

// ---- Per frame

void UIMainView::_lateTick() {
    // OnInit registers this tick before OnShow builds the map, so the frames in between must do
    // nothing. The side columns go last because they store the offset that the next frame compares
    // with.
    if (!_mapBuilt) return;
    _updateParallax();
    _virtualizeSections();
    _virtualizeNodes();
    if (_avatarFollows) _followAvatar();
    _updateSideColumns();
}

// Moves each far layer by the strip's offset scaled to the layer's own height. With a map 10000
// high, a layer 9000 high and the strip at -2000, the layer goes to -1800. An empty map has height
// 0 and skips the division.
void UIMainView::_updateParallax() {
    const float y = StripOffset();
    const float h = _map.Height();
    for (ui::RectTransform* layer : {_mapBg.get(), _mapCloud.get()}) {
        if (!layer) continue;
        const float layerHeight = layer->sizeDelta().y;
        SetAnchored(layer, {0, h > 0 ? y / h * layerHeight : 0.0f});
    }
}

// Objects that left the window go back to their pools before the newcomers are taken, so a
// jump down the strip reuses them instead of making more.
void UIMainView::_virtualizeSections() {
    const float y = StripOffset();
    // A section counts as visible while any part of it overlaps the window, so its bottom is
    // tested against the upper edge and its top against the lower one.
    auto inWindow = [y](const LevelMap::Section& s) { return y + s.bottom < kWindowAbove && y + s.top > kWindowBelow; };
    for (LevelMap::Section& s : _map._sections) {
        if (s.spawned == 0 || inWindow(s)) continue;
        // The object is found by its position. The exact comparison is meant to hit because the
        // second pass placed it at the same s.bottom. The backward walk stops after one erase.
        for (size_t i = _activeSections.size(); i-- > 0;) {
            ui::RectTransform* rt = ui::RectTransform::Of(_activeSections[i].instance.get());
            if (rt && rt->anchoredPosition().y == s.bottom) {
                // The slot is copied into the free list before it is erased here, so its
                // references are not lost.
                _releaseSection(_activeSections[i]);
                _activeSections.erase(_activeSections.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        s.spawned = 0;
    }
    for (LevelMap::Section& s : _map._sections) {
        if (s.spawned != 0 || !inWindow(s)) continue;
        MapSectionSlot slot = _getSection(static_cast<int>(s.templateIndex));
        const float height = s.top - s.bottom;
        SetAnchored(ui::RectTransform::Of(slot.instance.get()), {0, s.bottom});
        for (eng::Node* far : {slot.background.get(), slot.clouds.get()})
            if (ui::RectTransform* rt = ui::RectTransform::Of(far)) {
                // Position and height are scaled by the same share as the layer itself, which
                // keeps the far pieces joined: a section from 1000 to 2000 puts its background at
                // 900 with a height of 900.
                SetAnchored(rt, {0, s.bottom * kParallax});
                rt->setSizeDelta({rt->sizeDelta().x, height * kParallax});
            }
        _activeSections.push_back(slot);
        s.spawned = 1;
    }
}

// Works in the same two passes as the sections, but tests a single point per node and finds the
// active object by both coordinates.
void UIMainView::_virtualizeNodes() {
    const float y = StripOffset();
    const int levelCount = _map.LevelCount();
    auto inWindow = [y](const LevelMap::Node& r) { return y + r.y > kWindowBelow && y + r.y < kWindowAbove; };
    for (LevelMap::Node& r : _map._levelNodes) {
        if (r.spawned == 0 || inWindow(r)) continue;
        for (size_t i = _activeNodes.size(); i-- > 0;) {
            UILevelNodeInfo* node = _activeNodes[i].get();
            ui::RectTransform* rt = node ? ui::RectTransform::Of(node->node()) : nullptr;
            if (rt && rt->anchoredPosition() == eng::Vec2{r.x, r.y}) {
                _releaseLevelNode(node);
                _activeNodes.erase(_activeNodes.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        r.spawned = 0;
    }
    eng::Node* parent = Find(kLevelNodesRect);
    for (LevelMap::Node& r : _map._levelNodes) {
        // The map can hold more places than there are levels; places past the last level stay
        // empty.
        if (r.spawned != 0 || !inWindow(r) || static_cast<int>(r.level) > levelCount) continue;
        UILevelNodeInfo* node = _getLevelNode();
        // The place keeps spawned at 0 here, so the next frame tries again.
        if (!node) continue;
        // A pooled node was parked under the strip by _releaseLevelNode and has to return to the
        // nodes' own parent. The position is written afterwards, because an anchored position is
        // relative to the parent.
        if (parent && node->node()->parent() != parent) node->node()->SetParent(parent);
        SetAnchored(ui::RectTransform::Of(node->node()), {r.x, r.y});
        // The level goes in before SetInfo, which takes no level of its own. Later refreshes call
        // SetInfo alone and rely on the level set here.
        node->SetLevel(static_cast<int>(r.level));
        node->SetInfo();
        _activeNodes.emplace_back(node);
        r.spawned = 1;
    }
}

// GetAvatarPos includes the strip's offset, so the position is worked out again each frame to keep
// the portrait on its level while the map scrolls. Clearing _avatarFollows stops this.
void UIMainView::_followAvatar() { SetAnchored(_portrait.get(), GetAvatarPos(PlayerDataMgr::Instance().ShownLevel)); }

// While the strip moves, the side columns slide out and the collect position moves to its
// scrolling place; once it rests they come back. All of them travel 1500 units a second.
void UIMainView::_updateSideColumns() {
    const float y = StripOffset();
    const float now = static_cast<float>(eng::Time::time());
    // The state is judged about ten times a second, but _lastStripY is written every frame, so the
    // 3 units are one frame's travel, not the travel since the last sample. At 60 frames a second
    // that is about 180 units a second.
    if (now - _lastScrollSample > 0.1f) {
        _isScrolling = std::fabs(y - _lastStripY) > 3;
        _lastScrollSample = now;
    }
    const float d = eng::Time::deltaTime() * 1500;
    if (ui::RectTransform* left = _leftColumn.get()) {
        const float w = left->rect().w;
        const eng::Vec2 p = left->anchoredPosition();
        // A column 200 wide rests at x 100 and hides at -100. At 60 frames a second d is 25, so
        // the slide takes 8 frames.
        const float x = _isScrolling ? std::max(p.x - d, -w / 2) : std::min(p.x + d, w / 2);
        SetAnchored(left, {x, p.y});
    }
    if (ui::RectTransform* right = _rightColumn.get()) {
        const float w = right->rect().w;
        const eng::Vec2 p = right->anchoredPosition();
        // The mirror of the left column: it rests at -w / 2 and hides at w / 2.
        const float x = _isScrolling ? std::min(p.x + d, w / 2) : std::max(p.x - d, -w / 2);
        SetAnchored(right, {x, p.y});
    }
    if (ui::RectTransform* pos = _collectPos.get()) {
        float target = _collectPosY;
        if (_isScrolling) {
            const float safeTop = UIViewRoot::Instance ? UIViewRoot::Instance->GetSafeAreaTop() : 0.0f;
            ui::RectTransform* main = Get<ui::RectTransform>(kMainRect);
            // Turns the resting height over to the other side of zero and adds the safe area. With
            // a rest of -200, a safe top of 50 and offsetMax.y of 0 the target is 250.
            target = safeTop - _collectPosY - (main ? main->offsetMax().y : 0.0f);
        }
        const float cur = pos->anchoredPosition().y;
        // The min and max stop the step at the target, so the value cannot overshoot and swing
        // around it.
        const float next = cur < target ? std::min(cur + d, target) : std::max(cur - d, target);
        SetAnchored(pos, {0, next});
    }
    _lastStripY = y;
}

// ---- Pools

MapSectionSlot UIMainView::_getSection(int templateIndex) {
    // A free slot fits only its own template index, since its objects were made from the prefabs
    // at that index. The search starts with the slot released last.
    for (size_t i = _freeSections.size(); i-- > 0;) {
        if (_freeSections[i].templateIndex != templateIndex) continue;
        MapSectionSlot slot = _freeSections[i];
        _freeSections.erase(_freeSections.begin() + static_cast<std::ptrdiff_t>(i));
        for (eng::Node* n : {slot.instance.get(), slot.background.get(), slot.clouds.get()}) Show(n, true);
        return slot;
    }
    MapSectionSlot slot;
    slot.templateIndex = templateIndex;
    const size_t i = static_cast<size_t>(templateIndex);
    if (i < MapPrefabs.size()) slot.instance.Reset(MapPrefabs[i].Instantiate(Find(kLevelMapsRect)));
    // Background and clouds are optional: their lists may be shorter than MapPrefabs or hold empty
    // entries, and the slot then keeps an empty reference.
    if (i < MapBgPrefabs.size() && MapBgPrefabs[i]) slot.background.Reset(MapBgPrefabs[i].Instantiate(_mapBg ? _mapBg->node() : nullptr));
    if (i < MapCloudPrefabs.size() && MapCloudPrefabs[i])
        slot.clouds.Reset(MapCloudPrefabs[i].Instantiate(_mapCloud ? _mapCloud->node() : nullptr));
    return slot;
}

// A slot that is already free is ignored. Pooled twice, the same objects would be handed out to
// two sections at once.
void UIMainView::_releaseSection(MapSectionSlot& slot) {
    if (!slot.instance) return;
    for (const MapSectionSlot& free : _freeSections)
        if (free.instance.get() == slot.instance.get()) return;
    for (eng::Node* n : {slot.instance.get(), slot.background.get(), slot.clouds.get()}) Show(n, false);
    _freeSections.push_back(slot);
}

// Takes the node that was released first, and drops entries whose object has been destroyed in the
// meantime. A new node is made only when the queue runs out.
UILevelNodeInfo* UIMainView::_getLevelNode() {
    while (!_freeNodes.empty()) {
        eng::Ref<UILevelNodeInfo> node = _freeNodes.front();
        _freeNodes.pop_front();
        if (UILevelNodeInfo* n = node.get()) {
            Show(n->node(), true);
            return n;
        }
    }
    eng::Node* made = LevelNodePrefab.Instantiate(Find(kLevelNodesRect));
    UILevelNodeInfo* node = made ? made->GetComponent<UILevelNodeInfo>() : nullptr;
    if (!node) {
        ZLog::Error("UIMainView._getLevelNode failed, the level node template has no UILevelNodeInfo");
        // Nothing else refers to the object yet, so it would stay in the scene unless destroyed
        // here.
        if (made) eng::Node::Destroy(made);
        return nullptr;
    }
    // Create and the drag forwarding run once per object; a node that comes from the pool already
    // has both.
    node->Create();
    // A drag that starts on a node scrolls the map.
    _forwardDrag(made);
    return node;
}

// Parks the node hidden under the strip, and _virtualizeNodes undoes the parenting when it is used
// again. As with sections, a second release of the same node is ignored.
void UIMainView::_releaseLevelNode(UILevelNodeInfo* node) {
    if (!node) return;
    for (const auto& free : _freeNodes)
        if (free.get() == node) return;
    if (eng::Node* strip = _strip ? _strip->node() : nullptr) node->node()->SetParent(strip);
    Show(node->node(), false);
    _freeNodes.emplace_back(node);
}

// ---- Lookups

eng::Vec2 UIMainView::GetAvatarPos(int level) {
    const int shown = PlayerDataMgr::Instance().ShownLevel;
    // Past the last level the portrait stays on the last one: with 300 levels, asking for 305
    // gives the place of 300.
    const int l = std::min(level, _map.LevelCount());
    eng::Vec2 at{};
    if (const LevelMap::Node* r = _map.FindNode(l)) at = {r->x, r->y};
    float offset = 20;
    // Only a box level that is not yet passed lifts the portrait to 50; other levels use 20. The
    // test uses the capped level, so once the shown level is past the end, the last node also
    // counts as passed.
    if (l >= shown) offset = GameUtil::IsBoxLevel(l) ? 50.0f : 20.0f;
    // The strip's offset is part of the result, so it holds only for the current scroll position.
    return {at.x, at.y + offset + StripOffset()};
}

// Searches the nodes made near the visible area, so the result is null for a level that is
// scrolled away or not spawned yet. Callers have to handle that.
UILevelNodeInfo* UIMainView::FindLevelNode(int level) {
    for (const auto& ref : _activeNodes)
        if (UILevelNodeInfo* node = ref.get(); node && node->GetLevel() == level) return node;
    return nullptr;
}

// ---- Scrolling

float UIMainView::_scrollTarget(int level, float fraction) {
    // Level 0 stands for the shown level.
    if (level == 0) level = PlayerDataMgr::Instance().ShownLevel;
    const LevelMap::Node* r = _map.FindNode(level);
    // A level without a node counts as height 0, which leads to the bottom of the map.
    const float h = r ? r->y : 0.0f;
    UIViewRoot* root = UIViewRoot::Instance;
    ui::RectTransform* front = root ? root->GetFrontRoot() : nullptr;
    const float frontHeight = front ? front->rect().h : UIViewRoot::DesignHeight;
    const float safeTop = root ? root->GetSafeAreaTop() : 0.0f;
    const float height = _map.Height();
    // Places the level at the given fraction of the screen height, less the safe top. With a front
    // height of 1920, a fraction of 0.4, no safe area and a level at 5000, the target is 768 -
    // 5000 = -4232. A level at 300 would give 468 and is cut to 0. The inner min keeps the lower
    // bound from passing the upper one, which std::clamp requires.
    float target = std::clamp(frontHeight * fraction - h - safeTop, std::min(-height, 0.0f), 0.0f);
    // A strip shorter than the view stays at the bottom.
    target = std::clamp(target, std::min(-(height - _viewportHeight), 0.0f), 0.0f);
    return target;
}

void UIMainView::_stopStripTween() {
    if (_stripTween.valid()) _stripTween.Kill();
    _stripTween = {};
}

// The scroll view's inertia and any earlier tween are stopped first; otherwise they would go on
// moving the strip away from the new target.
void UIMainView::_scrollToLevel(int level, float fraction, bool animated) {
    const float target = _scrollTarget(level, fraction);
    if (ui::ScrollRect* scroll = _scroll.get()) scroll->StopMovement();
    _stopStripTween();
    ui::RectTransform* strip = _strip.get();
    if (!strip) return;
    if (animated) _stripTween = tw::AnchorMove(strip, {0, target}, 0.5f, true);
    else strip->setAnchoredPosition({strip->anchoredPosition().x, target});
}

void UIMainView::LocateLevel(int level) { _scrollToLevel(level, 0.4f, false); }

// The shown level is set first because the button text, the scroll target and the portrait all
// read it.
void UIMainView::SyncCurrentLevel() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.ShownLevel = data.GetMaxLevel();
    RefreshLevelButtonText();
    _refreshLevelNodes();
    _scrollToLevel(0, 0.4f, false);
}

void UIMainView::RefreshLevelNodes() { _refreshLevelNodes(); }

// Touches active nodes only. Pooled ones get their SetInfo when _virtualizeNodes takes them out
// again.
void UIMainView::_refreshLevelNodes() {
    for (const auto& ref : _activeNodes)
        if (UILevelNodeInfo* node = ref.get()) node->SetInfo();
}
