#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class Text;
}

// The comeback-bubble badge: a bubble with the number of extra moves a returning player gets
// (1 to 9).
class CombackBubbleInfo : public eng::Component {
public:
    eng::Ref<eng::ui::Text> CountText;
    static void DescribeFields(eng::ui::FieldSet<CombackBubbleInfo>& f);
    // Shows a count of 1 to 9; any other count empties the badge with an error line.
    void SetBubbleCount(int count);
    int Count() const { return _count; }

private:
    int _count = 0;
};
