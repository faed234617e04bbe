// The home's star flight into the star box through the GetStar overlay.
#include <algorithm>

#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/Node.h"
#include "features/UIStarBoxView.h"
#include "home/UILevelNodeInfo.h"
#include "home/UIMainView.h"
#include "ui/UIMgr.h"

// Flies the stars gained since the last display, then brings the shown count up to the real one.
// From kChestStars shown stars on, the flight is skipped and only the count is updated.
eng::Routine UIMainView::_getStarRoutine(eng::Ref<UIMainView> self) {
    UIMainView* v = self.get();
    if (!v) co_return;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int shown = data.ShownStarCollect;
    if (shown < UIStarBoxView::kChestStars) {
        UILevelNodeInfo* levelNode = v->FindLevelNode(data.ShownLevel);
        eng::Node* box = v->Find(kStarBoxStarRect);
        const eng::Vec3 start = levelNode ? levelNode->node()->position() : eng::Vec3{};
        const eng::Vec3 target = box ? box->position() : eng::Vec3{};
        // With 7 stars shown and 10 collected, 3 fly. A missing level node or box gives the zero
        // position as that end of the flight.
        UIMgr::Instance().Open(UIId::GetStar, MakeUIArgs(start, target, std::max(0, data.GetStarCollect() - shown)));
        co_await GameUtil::WaitUIClosed(UIId::GetStar);
    }
    PlayerDataMgr::Instance().ShownStarCollect = PlayerDataMgr::Instance().GetStarCollect();
}
