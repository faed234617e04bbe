/*
 * Maps template JSON keys onto the members of a board text and registers the component by name.
 * Plain fields bind straight to a member; the custom ones check the value first and return false
 * on a bad one.
 */
#include "board/BoardTextMesh.h"

#include <algorithm>

#include "engine/render/SortingLayer.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Fields.h"

void BoardTextMesh::DescribeFields(eng::ui::FieldSet<BoardTextMesh>& f) {
    f.Field("text", &BoardTextMesh::text)
        .Field("box", &BoardTextMesh::size)
        .Custom("fontSize",
                [](BoardTextMesh* t, const eng::Json& j, eng::ui::FieldContext& ctx) {
                    // 30 passes, while 30.5 and the string "30" are refused.
                    if (!j.is_number_integer()) {
                        ctx.Error("\"fontSize\" must be a whole number");
                        return false;
                    }
                    // With a null t the value is checked but stored nowhere; the other custom
                    // fields do the same.
                    if (t) t->style.edit().size = j.get<int>();
                    return true;
                })
        .Custom("color",
                [](BoardTextMesh* t, const eng::Json& j, eng::ui::FieldContext& ctx) {
                    eng::Color c;
                    // Read into a local first, so a failed read leaves the style as it was.
                    if (!eng::ui::FieldCodec<eng::Color>::Read(j, c, ctx)) return false;
                    if (t) t->style.edit().color = c;
                    return true;
                })
        .Custom("sortingLayer",
                [](BoardTextMesh* t, const eng::Json& j, eng::ui::FieldContext& ctx) {
                    const auto& names = eng::SortingLayer::Names();
                    // The string test must come first, because get<std::string>() throws on other
                    // JSON types.
                    if (!j.is_string() || std::find(names.begin(), names.end(), j.get<std::string>()) == names.end()) {
                        ctx.Error("unknown sorting layer " + j.dump());
                        return false;
                    }
                    if (t) t->sortingLayerID = eng::SortingLayer::NameToID(j.get<std::string>());
                    return true;
                })
        .Field("sortingOrder", &BoardTextMesh::sortingOrder);
}

BG_UI_COMPONENT(BoardTextMesh, "BoardTextMesh");
