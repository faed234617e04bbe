#pragma once
#include "engine/render/Text.h"

namespace eng::ui {
template <class T>
class FieldSet;
}

// A text drawn in the board's world space (the hint number over a cell), made by templates:
//   {"type": "BoardTextMesh", "text": "0", "box": [0.7, 0.5], "fontSize": 30, "color": "#ffffff",
//    "sortingLayer": "Particle"}
class BoardTextMesh : public eng::TextRenderer {
public:
    static void DescribeFields(eng::ui::FieldSet<BoardTextMesh>& f);
};
