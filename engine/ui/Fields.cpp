/*
 * Converts JSON values from templates into typed fields. ReadStructFields matches each key to a
 * field descriptor and calls its reader, with the key pushed on the context so that errors carry a
 * path. Readers return false on a value of the wrong shape after reporting it to the context, and
 * names of sprites, textures, nodes and templates are resolved through that context. While the
 * context is only checking, fonts are not loaded and an unresolved sprite or texture is not a
 * failure.
 */
#include "engine/ui/Fields.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/fx/ParticleDesc.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Template.h"

namespace eng::ui {

std::string ComponentKind::name() const {
    if (!isInstance) return "Node";
    if (type)
        if (const ComponentType* t = ComponentRegistry::FindByType(*type)) return t->name;
    // An unregistered class falls back to the compiler's own type name, which may not be readable.
    return type ? type->name() : "?";
}

std::string FieldContext::where() const {
    std::string s;
    for (const std::string& p : where_) {
        // An index attaches without a dot: the parts "items", "[2]", "icon" give "items[2].icon".
        if (!s.empty() && p.front() != '[') s += '.';
        s += p;
    }
    return s;
}

bool FieldContext::RefName(const Json& j, std::string_view prefix, std::string& name) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // At least one character must follow the prefix: "spr:coin" gives "coin", while "spr:"
        // alone is an error.
        if (s.size() > prefix.size() && s.compare(0, prefix.size(), prefix) == 0) {
            name = s.substr(prefix.size());
            return true;
        }
    }
    Error("expected \"" + std::string(prefix) + "NAME\", got " + j.dump());
    return false;
}

bool ReadBool(const Json& j, bool& out, FieldContext& ctx) {
    if (!j.is_boolean()) {
        ctx.Error("expected true or false, got " + j.dump());
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool ReadFloat(const Json& j, double& out, FieldContext& ctx) {
    if (!j.is_number()) {
        ctx.Error("expected a number, got " + j.dump());
        return false;
    }
    out = j.get<double>();
    return true;
}

bool ReadInt(const Json& j, long long& out, FieldContext& ctx) {
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    // A number written as 3.0 or 1e3 is stored as a float and reads as 3 or 1000; 2.5 is refused.
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Only whole values well inside the long long range convert without overflow.
        if (std::isfinite(d) && std::fabs(d) < 9.0e18 && d == std::trunc(d)) {
            out = static_cast<long long>(d);
            return true;
        }
    }
    ctx.Error("expected a whole number, got " + j.dump());
    return false;
}

bool CheckRange(const Json& j, double v, double lo, double hi, FieldContext& ctx) {
    // Both bounds are included. NaN fails both comparisons, so it is reported as out of range too.
    if (v >= lo && v <= hi) return true;
    ctx.Error("the number " + j.dump() + " is out of range");
    return false;
}

bool ReadString(const Json& j, std::string& out, FieldContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a text, got " + j.dump());
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool ReadVec(const Json& j, float* out, int n, FieldContext& ctx) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        ctx.Error("expected " + std::to_string(n) + " numbers, got " + j.dump());
        return false;
    }
    // Elements are written as they are read, so a failure at index 2 leaves 0 and 1 already
    // changed.
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error("expected " + std::to_string(n) + " numbers, got " + j.dump());
            return false;
        }
        double d = j[i].get<double>();
        // Checked before narrowing, because converting a double beyond the float range is
        // undefined; 1e39 stops here.
        if (!CheckRange(j[i], d, -double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max()), ctx))
            return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool FieldCodec<Vec3>::Read(const Json& j, Vec3& o, FieldContext& c) {
    // Two numbers set x and y and leave z as it was. ReadVec writes through &o.x, so the members
    // must lie one after another.
    if (j.is_array() && j.size() == 2) return ReadVec(j, &o.x, 2, c);
    return ReadVec(j, &o.x, 3, c);
}

bool ParseColor(std::string_view s, Color& out) {
    // Seven characters hold RGB and nine hold RGBA, each with the leading '#'. At most eight hex
    // digits follow, which just fit the 32 bits of v. A malformed text leaves out untouched.
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        char ch = s[i];
        int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    // Without alpha digits the colour is opaque: "#FF8000" gives 0xFF8000, then 0xFF8000FF.
    if (s.size() == 7) v = (v << 8) | 0xFF;
    out = Color::FromRgba8(v);
    return true;
}

bool ReadColor(const Json& j, Color& out, FieldContext& ctx) {
    if (j.is_string() && ParseColor(j.get_ref<const std::string&>(), out)) return true;
    ctx.Error("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
    return false;
}

bool ReadFont(const Json& j, FontPtr& out, FieldContext& ctx) {
    std::string s;
    if (!ReadString(j, s, ctx)) return false;
    bool bold = false;
    // Splits at the first colon. No colon means regular, but a colon with nothing after it is an
    // error.
    if (size_t colon = s.find(':'); colon != std::string::npos) {
        std::string style = s.substr(colon + 1);
        s = s.substr(0, colon);
        if (style != "bold" && style != "regular") {
            ctx.Error("expected \"LANGUAGE\" or \"LANGUAGE:bold\", got " + j.dump());
            return false;
        }
        bold = style == "bold";
    }
    // The style has been validated by now, so a check reports a bad one without loading a font.
    if (!ctx.checking()) out = Font::ForLanguage(s, bold);
    return true;
}

bool FieldCodec<SpritePtr>::Read(const Json& j, SpritePtr& o, FieldContext& c) {
    // Null is a valid value that clears the sprite, unlike a name that cannot be resolved.
    if (j.is_null()) {
        o = nullptr;
        return true;
    }
    std::string name;
    if (!c.RefName(j, "spr:", name)) return false;
    o = c.ResolveSpriteOf(j, name);
    return c.checking() || o != nullptr;
}

bool FieldCodec<TexturePtr>::Read(const Json& j, TexturePtr& o, FieldContext& c) {
    if (j.is_null()) {
        o = nullptr;
        return true;
    }
    std::string name;
    if (!c.RefName(j, "tex:", name)) return false;
    o = c.ResolveTexture(name);
    return c.checking() || o != nullptr;
}

bool ReadNodeRef(const Json& j, const ComponentKind& kind, std::function<void(Node*)> set, FieldContext& ctx) {
    // Null succeeds without calling set, so the field keeps the value it had.
    if (j.is_null()) return true;
    std::string path;
    if (!ctx.RefName(j, "node:", path)) return false;
    // The setter is handed to the context with the path. True from here means the reference is
    // well formed, not that the node was found.
    ctx.ResolveNode(path, kind, std::move(set));
    return true;
}

bool ReadTemplateRef(const Json& j, TemplateRef& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = TemplateRef();
        return true;
    }
    std::string name;
    // Two forms are accepted: "node:" names a subtree and "pf:" a template. Searching backwards
    // from position 0 can only match at the start, so this is a prefix test.
    if (j.is_string() && j.get_ref<const std::string&>().rfind("node:", 0) == 0) {
        ctx.RefName(j, "node:", name);
        return ctx.ResolveSubtree(name, out);
    }
    if (!ctx.RefName(j, "pf:", name)) return false;
    return ctx.ResolveTemplate(name, out);
}

namespace {
// Parses once per template value; the engine's loaders log their own details.
template <class D, class F>
bool ReadDesc(const Json& j, std::shared_ptr<const D>& out, FieldContext& ctx, const char* what, F load) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_object()) {
        ctx.Error(std::string("expected a ") + what + " object");
        return false;
    }
    // The slot belongs to this JSON value, so repeated reads share one parsed description. It
    // holds an untyped pointer that is cast back to D below, so one value must always be read as
    // the same type.
    std::shared_ptr<const void>& slot = ctx.MemoSlot(j);
    if (!slot) {
        auto d = std::make_shared<D>();
        if (!load(j, *d)) {
            ctx.Error(std::string("invalid ") + what + " (see the log line before)");
            return false;
        }
        // Filled only after a successful load, so a failed value is parsed and reported again on
        // the next read.
        slot = d;
    }
    out = std::static_pointer_cast<const D>(slot);
    return true;
}
}  // namespace

bool ReadParticleDesc(const Json& j, std::shared_ptr<const ParticleEffectDesc>& out, FieldContext& ctx) {
    return ReadDesc<ParticleEffectDesc>(j, out, ctx, "particle effect",
                                        [](const Json& v, ParticleEffectDesc& d) { return LoadParticleEffectDesc(v, d); });
}

bool ReadSkeletonDesc(const Json& j, std::shared_ptr<const SkeletonDesc>& out, FieldContext& ctx) {
    return ReadDesc<SkeletonDesc>(j, out, ctx, "skeleton",
                                  [](const Json& v, SkeletonDesc& d) { return LoadSkeletonDesc(v, d); });
}

bool ReadTrailDesc(const Json& j, TrailDesc& out, FieldContext& ctx) {
    // Null is refused here, unlike for particle effects and skeletons: the trail is held by value
    // and has no empty pointer to stand for none.
    if (!j.is_object()) {
        ctx.Error("expected a trail object");
        return false;
    }
    if (!LoadTrailDesc(j, out)) {
        ctx.Error("invalid trail (see the log line before)");
        return false;
    }
    return true;
}

bool ReadStructFields(const std::vector<FieldDesc>& fields, void* obj, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object, got " + j.dump());
        return false;
    }
    // Reading goes on after an error, so one pass reports all the bad fields of the object. Fields
    // missing from the JSON keep their present values.
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldDesc* fd = nullptr;
        // The scan does not stop at a match, so the last of several descriptors with one name is
        // used.
        for (const FieldDesc& d : fields)
            if (d.name == it.key()) fd = &d;
        if (!fd) {
            ctx.Error("unknown field \"" + it.key() + "\"");
            ok = false;
            continue;
        }
        ctx.Push(it.key());
        // The read stands before "&& ok" so that it still runs after an earlier field has failed.
        ok = fd->read(obj, it.value(), ctx) && ok;
        ctx.Pop();
    }
    return ok;
}

}  // namespace eng::ui
