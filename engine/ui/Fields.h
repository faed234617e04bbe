#pragma once
// Serialised fields: how a component class says, once, which template keys set what.
//
//   class CoinBadge : public eng::Component {
//   public:
//       int amount = 0;
//       eng::SpritePtr icon;
//       eng::Ref<eng::ui::Text> label;          // "node:label_txt"
//       eng::ui::TemplateRef flyPrefab;         // "pf:KTV_UI_COIN_ADD"
//       void setSpeed(float s);
//       static void DescribeFields(eng::ui::FieldSet<CoinBadge>& f) {
//           f.Field("amount", &CoinBadge::amount)
//            .Field("icon", &CoinBadge::icon)
//            .Field("label", &CoinBadge::label)
//            .Field("flyPrefab", &CoinBadge::flyPrefab)
//            .Setter("speed", &CoinBadge::setSpeed);
//       }
//   };
//   BG_UI_COMPONENT(CoinBadge, "CoinBadge");   // in the .cpp (ComponentRegistry.h)
//
// Value forms in a template: numbers, true/false, "text", [x, y], [x, y, z], "#RRGGBB[AA]",
// lists as JSON arrays, and typed references: "spr:NAME" (art sprite), "tex:NAME" (art
// texture), "pf:NAME" (another template), "node:rel/path" (a node of the same template,
// relative to the component's node; ".." goes up, a leading "/" starts at the root). A field
// of type Ref<T> takes the component T of the referenced node; a TemplateRef field also takes
// "node:path" (that subtree of this template, instantiated on demand).
//
// Field types with a codec: bool, int, float, double, std::string, Vec2, Vec3, Color, Rect,
// SpritePtr, TexturePtr, FontPtr ("en", "ru:bold"), TemplateRef, Ref<Node>, Ref<T> of a
// component, enums (as their number, or names through Enum()), std::vector of any of these,
// particle / skeleton / trail descriptions (inline objects), and any struct with a static
// DescribeFields(FieldSet<S>&) (read from a JSON object).
#include <cctype>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Redraw.h"
#include "engine/core/Ref.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace eng {
struct ParticleEffectDesc;
struct SkeletonDesc;
struct TrailDesc;
}  // namespace eng

namespace eng::ui {

class TemplateRef;

// A kind of component a binding or a reference asks for (Kind<Button>()); Kind<Node>() is any node.
struct ComponentKind {
    bool (*isInstance)(const Component*) = nullptr;  // null: any node
    const std::type_info* type = nullptr;
    std::string name() const;  // the registered name, else the C++ name
};

template <class T>
const ComponentKind& Kind() {
    static const ComponentKind k = [] {
        ComponentKind c;
        c.type = &typeid(T);
        if constexpr (!std::is_same_v<T, Node>)
            c.isInstance = [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; };
        return c;
    }();
    return k;
}

// What a field reader may ask while a template is checked (at load) or applied (at
// instantiation). Errors name the file and the node path.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    bool checking() const { return checking_; }
    virtual void Error(const std::string& message) = 0;

    // The name after `prefix` ("spr:") of a reference string; false (with an error) otherwise.
    bool RefName(const Json& j, std::string_view prefix, std::string& name);
    virtual SpritePtr ResolveSprite(const std::string& name) = 0;
    // The sprite a template value names; a context may keep the answer per value.
    virtual SpritePtr ResolveSpriteOf(const Json& value, const std::string& name) { return ResolveSprite(name); }
    virtual TexturePtr ResolveTexture(const std::string& name) = 0;
    virtual bool ResolveTemplate(const std::string& name, TemplateRef& out) = 0;
    virtual bool ResolveSubtree(const std::string& path, TemplateRef& out) = 0;
    // "node:" references: checked at load; `set` runs at instantiation once every node exists.
    virtual void ResolveNode(const std::string& path, const ComponentKind& need, std::function<void(Node*)> set) = 0;
    // Runs after the node references are resolved (setters of values that hold references).
    virtual void AfterRefs(std::function<void()> fn) = 0;
    // One parsed value per template value, shared by every instance.
    virtual std::shared_ptr<const void>& MemoSlot(const Json& value) = 0;

    // Nested names for messages ("effect.emitters[0]").
    void Push(std::string part) { where_.push_back(std::move(part)); }
    void Pop() { where_.pop_back(); }
    std::string where() const;

protected:
    bool checking_ = false;
    std::vector<std::string> where_;
};

// --- codecs: bool Read(const Json&, T& out, FieldContext&); kDefers when it holds references.

template <class T, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(T) == 0, "no field codec for this type: add DescribeFields, an Enum() table or a Custom()");
};

template <class T>
inline constexpr bool kDefers = FieldCodec<T>::kDefers;

// A drawable's watched field reads like the plain field (and marks a redraw).
template <class T>
struct FieldCodec<Watched<T>> {
    static constexpr bool kDefers = FieldCodec<T>::kDefers;
    static bool Read(const Json& j, Watched<T>& out, FieldContext& ctx) { return FieldCodec<T>::Read(j, out.edit(), ctx); }
};

bool ReadBool(const Json& j, bool& out, FieldContext& ctx);
bool ReadFloat(const Json& j, double& out, FieldContext& ctx);
bool ReadInt(const Json& j, long long& out, FieldContext& ctx);
// Whether v fits lo..hi (a field's type); an error names the value otherwise.
bool CheckRange(const Json& j, double v, double lo, double hi, FieldContext& ctx);
bool ReadString(const Json& j, std::string& out, FieldContext& ctx);
bool ReadVec(const Json& j, float* out, int n, FieldContext& ctx);
bool ReadColor(const Json& j, Color& out, FieldContext& ctx);
// "#RRGGBB" or "#RRGGBBAA"; false when not such a text.
bool ParseColor(std::string_view s, Color& out);
bool ReadFont(const Json& j, FontPtr& out, FieldContext& ctx);
bool ReadNodeRef(const Json& j, const ComponentKind& kind, std::function<void(Node*)> set, FieldContext& ctx);
bool ReadTemplateRef(const Json& j, TemplateRef& out, FieldContext& ctx);
bool ReadParticleDesc(const Json& j, std::shared_ptr<const ParticleEffectDesc>& out, FieldContext& ctx);
bool ReadSkeletonDesc(const Json& j, std::shared_ptr<const SkeletonDesc>& out, FieldContext& ctx);
bool ReadTrailDesc(const Json& j, TrailDesc& out, FieldContext& ctx);

template <>
struct FieldCodec<bool> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, bool& o, FieldContext& c) { return ReadBool(j, o, c); }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, T& o, FieldContext& c) {
        using Limits = std::numeric_limits<T>;
        if constexpr (std::is_floating_point_v<T>) {
            double d = 0;
            if (!ReadFloat(j, d, c) || !CheckRange(j, d, -double(Limits::max()), double(Limits::max()), c)) return false;
            o = static_cast<T>(d);
        } else {
            long long v = 0;
            if (!ReadInt(j, v, c) || !CheckRange(j, double(v), double(Limits::lowest()), double(Limits::max()), c))
                return false;
            o = static_cast<T>(v);
        }
        return true;
    }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, E& o, FieldContext& c) {
        using Limits = std::numeric_limits<std::underlying_type_t<E>>;
        long long v = 0;
        if (!ReadInt(j, v, c) || !CheckRange(j, double(v), double(Limits::lowest()), double(Limits::max()), c))
            return false;
        o = static_cast<E>(v);
        return true;
    }
};
template <>
struct FieldCodec<std::string> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, std::string& o, FieldContext& c) { return ReadString(j, o, c); }
};
template <>
struct FieldCodec<Vec2> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, Vec2& o, FieldContext& c) { return ReadVec(j, &o.x, 2, c); }
};
template <>
struct FieldCodec<Vec3> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, Vec3& o, FieldContext& c);
};
template <>
struct FieldCodec<Rect> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, Rect& o, FieldContext& c) { return ReadVec(j, &o.x, 4, c); }
};
template <>
struct FieldCodec<Color> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, Color& o, FieldContext& c) { return ReadColor(j, o, c); }
};
template <>
struct FieldCodec<SpritePtr> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, SpritePtr& o, FieldContext& c);
};
template <>
struct FieldCodec<TexturePtr> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, TexturePtr& o, FieldContext& c);
};
template <>
struct FieldCodec<FontPtr> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, FontPtr& o, FieldContext& c) { return ReadFont(j, o, c); }
};
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool kDefers = true;
    static bool Read(const Json& j, Ref<T>& o, FieldContext& c) {
        Ref<T>* slot = &o;
        return ReadNodeRef(j, Kind<T>(), [slot](Node* n) {
            if constexpr (std::is_same_v<T, Node>) slot->Reset(n);
            else slot->Reset(n ? n->template GetComponent<T>() : nullptr);
        }, c);
    }
};
template <>
struct FieldCodec<TemplateRef> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, TemplateRef& o, FieldContext& c) { return ReadTemplateRef(j, o, c); }
};
template <>
struct FieldCodec<std::shared_ptr<const ParticleEffectDesc>> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, std::shared_ptr<const ParticleEffectDesc>& o, FieldContext& c) {
        return ReadParticleDesc(j, o, c);
    }
};
template <>
struct FieldCodec<std::shared_ptr<const SkeletonDesc>> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, std::shared_ptr<const SkeletonDesc>& o, FieldContext& c) {
        return ReadSkeletonDesc(j, o, c);
    }
};
template <>
struct FieldCodec<TrailDesc> {
    static constexpr bool kDefers = false;
    static bool Read(const Json& j, TrailDesc& o, FieldContext& c) { return ReadTrailDesc(j, o, c); }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool kDefers = FieldCodec<T>::kDefers;
    static bool Read(const Json& j, std::vector<T>& o, FieldContext& c) {
        if (!j.is_array()) {
            c.Error("expected a list");
            return false;
        }
        o.clear();
        o.resize(j.size());  // sized first: deferred references write into the elements
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i) {
            c.Push("[" + std::to_string(i) + "]");
            ok = FieldCodec<T>::Read(j[i], o[i], c) && ok;
            c.Pop();
        }
        return ok;
    }
};

// --- field sets

// One serialised field, type-erased: read a value into the object (apply) or just check it.
struct FieldDesc {
    std::string name;
    std::function<bool(void* obj, const Json& value, FieldContext& ctx)> read;  // obj null: check only
};

template <class T>
class FieldSet;

template <class S, class = void>
struct HasDescribeFields : std::false_type {};
template <class S>
struct HasDescribeFields<S, std::void_t<decltype(S::DescribeFields(std::declval<FieldSet<S>&>()))>> : std::true_type {};

template <class T>
class FieldSet {
public:
    // A data member (of T or a base of T); read straight into it.
    template <class M, class C>
    FieldSet& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        add(std::move(name), [member](void* obj, const Json& j, FieldContext& ctx) {
            if (!obj) {
                M tmp{};
                return FieldCodec<M>::Read(j, tmp, ctx);
            }
            C* c = static_cast<T*>(obj);
            return FieldCodec<M>::Read(j, c->*member, ctx);
        });
        return *this;
    }
    // A setter taking the value (called after the references resolve when it holds some).
    template <class V, class R, class C>
    FieldSet& Setter(std::string name, R (C::*set)(V)) {
        static_assert(std::is_base_of_v<C, T>);
        using D = std::remove_cv_t<std::remove_reference_t<V>>;
        // Setters taking a string_view read a string.
        using M = std::conditional_t<std::is_same_v<D, std::string_view>, std::string, D>;
        add(std::move(name), [set](void* obj, const Json& j, FieldContext& ctx) {
            auto tmp = std::make_shared<M>();
            if (!FieldCodec<M>::Read(j, *tmp, ctx)) return false;
            if (!obj) return true;
            C* c = static_cast<T*>(obj);
            if constexpr (kDefers<M>) ctx.AfterRefs([c, set, tmp] { (c->*set)(*tmp); });
            else (c->*set)(*tmp);
            return true;
        });
        return *this;
    }
    // An enum member or setter by name (numbers are accepted too).
    template <class E, class C>
    FieldSet& Enum(std::string name, E C::*member, std::vector<std::pair<std::string, E>> names)
        requires(!kIsWatchedType<E>)
    {
        static_assert(std::is_base_of_v<C, T>);
        add(std::move(name), [member, names](void* obj, const Json& j, FieldContext& ctx) {
            E v{};
            if (!ReadEnum(j, names, v, ctx)) return false;
            if (obj) static_cast<C*>(static_cast<T*>(obj))->*member = v;
            return true;
        });
        return *this;
    }
    template <class E, class C>
    FieldSet& Enum(std::string name, Watched<E> C::*member, std::vector<std::pair<std::string, E>> names) {
        static_assert(std::is_base_of_v<C, T>);
        add(std::move(name), [member, names](void* obj, const Json& j, FieldContext& ctx) {
            E v{};
            if (!ReadEnum(j, names, v, ctx)) return false;
            if (obj) static_cast<C*>(static_cast<T*>(obj))->*member = v;
            return true;
        });
        return *this;
    }
    template <class E, class R, class C>
    FieldSet& EnumSetter(std::string name, R (C::*set)(E), std::vector<std::pair<std::string, E>> names) {
        static_assert(std::is_base_of_v<C, T>);
        add(std::move(name), [set, names](void* obj, const Json& j, FieldContext& ctx) {
            E v{};
            if (!ReadEnum(j, names, v, ctx)) return false;
            if (obj) (static_cast<C*>(static_cast<T*>(obj))->*set)(v);
            return true;
        });
        return *this;
    }
    // Anything else: obj is null while the template is only checked.
    FieldSet& Custom(std::string name, std::function<bool(T* obj, const Json& value, FieldContext& ctx)> read) {
        add(std::move(name), [read](void* obj, const Json& j, FieldContext& ctx) {
            return read(static_cast<T*>(obj), j, ctx);
        });
        return *this;
    }
    // The fields of a base class (its DescribeFields).
    template <class B>
    FieldSet& Base() {
        static_assert(std::is_base_of_v<B, T>);
        FieldSet<B> base;
        B::DescribeFields(base);
        for (FieldDesc& d : base.fields) {
            auto read = d.read;
            add(d.name, [read](void* obj, const Json& j, FieldContext& ctx) {
                return read(obj ? static_cast<B*>(static_cast<T*>(obj)) : nullptr, j, ctx);
            });
        }
        return *this;
    }

    std::vector<FieldDesc> fields;

    template <class E>
    static bool ReadEnum(const Json& j, const std::vector<std::pair<std::string, E>>& names, E& out, FieldContext& ctx) {
        if (j.is_number_integer()) {
            out = static_cast<E>(j.get<long long>());
            return true;
        }
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            for (auto& [n, v] : names)
                if (EqualsNoCase(n, s)) {
                    out = v;
                    return true;
                }
        }
        std::string list;
        for (auto& [n, v] : names) list += (list.empty() ? "" : ", ") + n;
        ctx.Error("expected one of " + list);
        return false;
    }

private:
    static bool EqualsNoCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    }
    void add(std::string name, std::function<bool(void*, const Json&, FieldContext&)> read) {
        for (FieldDesc& d : fields)
            if (d.name == name) {
                d.read = std::move(read);  // a subclass redefines a base field
                return;
            }
        fields.push_back({std::move(name), std::move(read)});
    }
};

// Plain structs with DescribeFields read from JSON objects.
bool ReadStructFields(const std::vector<FieldDesc>& fields, void* obj, const Json& j, FieldContext& ctx);

template <class S>
struct FieldCodec<S, std::enable_if_t<HasDescribeFields<S>::value && !std::is_base_of_v<Component, S>>> {
    static constexpr bool kDefers = true;  // may hold references
    static const std::vector<FieldDesc>& Fields() {
        static const std::vector<FieldDesc> f = [] {
            FieldSet<S> s;
            S::DescribeFields(s);
            return s.fields;
        }();
        return f;
    }
    static bool Read(const Json& j, S& o, FieldContext& c) { return ReadStructFields(Fields(), &o, j, c); }
};

}  // namespace eng::ui
