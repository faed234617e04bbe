/*
 * Fills one reusable row of the star rank from its index alone; the name, award and stars are
 * computed from that number.
 */
#include "features/StarRankNodeView.h"

#include <string>

#include "core/Fmt.h"
#include "engine/core/Node.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(StarRankNodeView, "StarRankNodeView");

void StarRankNodeView::DescribeFields(ui::FieldSet<StarRankNodeView>& f) {
    f.Field("rank_txt", &StarRankNodeView::rank_txt)
        .Field("rank_img", &StarRankNodeView::rank_img)
        .Field("name_txt", &StarRankNodeView::name_txt)
        .Field("award_img", &StarRankNodeView::award_img)
        .Field("award_num", &StarRankNodeView::award_num)
        .Field("star_txt", &StarRankNodeView::star_txt)
        .Field("rand_sps", &StarRankNodeView::rand_sps);
}

void StarRankNodeView::ShowIndex(int index) {
    _index = index;
    if (ui::Text* t = rank_txt.get()) t->setText(std::to_string(index + 1));
    if (ui::Image* img = rank_img.get()) {
        // With three sprites, rows 0 to 2 have a badge and row 3 has none.
        const bool badge = index >= 0 && index < static_cast<int>(rand_sps.size());
        if (badge) img->setSprite(rand_sps[static_cast<size_t>(index)]);
        // Set both ways, since a reused row may still show the badge of its former index.
        img->node()->SetActive(badge);
    }
    if (ui::Text* t = name_txt.get()) t->setText(Fmt("VUD_{0}", index + 1));
    // Falls by one per row: row 0 shows 9999 and row 4 shows 9995, the same as its stars.
    if (ui::Text* t = award_num.get()) t->setText(std::to_string(kTopNumber - index));
    if (ui::Text* t = star_txt.get()) t->setText(std::to_string(kTopNumber - index));
}
