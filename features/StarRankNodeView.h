#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "ui/ScrollRectNode.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// One row of the star rank (template KTV_UI_STAR_RANK_NODE): rank, badge of the top ranks,
// name, award and stars. The list reuses rows, so every field is set for every index.
class StarRankNodeView : public ScrollRectNode {
public:
    eng::Ref<eng::ui::Text> rank_txt, name_txt, award_num, star_txt;
    eng::Ref<eng::ui::Image> rank_img, award_img;
    // Sprite k is the badge of row k; rows from the list's length on have none.
    std::vector<eng::SpritePtr> rand_sps;
    static void DescribeFields(eng::ui::FieldSet<StarRankNodeView>& f);

    static constexpr int kTopNumber = 9999;

    void ShowIndex(int index) override;
    int ShownIndex() const { return _index; }

private:
    int _index = -1;
};
