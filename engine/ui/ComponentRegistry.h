#pragma once
// The factory table of components that templates can create: the toolkit's own (Image, Text,
// Button, ...), the engine's drawables and effects, and every game component that registers:
//
//   BG_UI_COMPONENT(UIGuideOkView, "UIGuideOkView");   // one line in the class's .cpp
//
// The class needs a default constructor; its serialised fields come from its static
// DescribeFields(FieldSet<T>&) when it has one (Fields.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Fields.h"

namespace eng::ui {

struct ComponentType {
    std::string name;
    std::function<Component*(Node*)> add;           // adds one to the node
    std::function<void*(Component*)> cast;          // to the registered class, for the fields
    std::function<std::shared_ptr<Component>()> make;  // a detached instance (kind checks)
    std::vector<FieldDesc> fields;
    const std::type_info* type = nullptr;
    bool builtin = false;   // part of the engine's table
    bool fromStatic = false;  // registered by BG_UI_COMPONENT at start-up

    const FieldDesc* FindField(std::string_view field) const;
    // Whether instances of this type are of the kind (Kind<Graphic>() for an Image).
    bool Is(const ComponentKind& kind) const;
    // Types that live on a rect (graphics, canvases, controls, layout).
    bool NeedsRect() const;

private:
    mutable std::shared_ptr<Component> proto_;
    const Component* Proto() const;
};

class ComponentRegistry {
public:
    static const ComponentType* Find(std::string_view name);
    // The registered type of a C++ type, if any.
    static const ComponentType* FindByType(const std::type_info& t);
    static std::vector<const ComponentType*> All();
    // Registers the engine's own types (done on first use).
    static void EnsureBuiltins();

    template <class T>
    static ComponentType& Register(std::string name) {
        return Add(Make<T>(std::move(name)), false);
    }
    // For classes one cannot edit (engine drawables): the fields from a function.
    template <class T>
    static ComponentType& Register(std::string name, void (*describe)(FieldSet<T>&)) {
        ComponentType t = Make<T>(std::move(name));
        FieldSet<T> f;
        describe(f);
        t.fields = std::move(f.fields);
        return Add(std::move(t), false);
    }
    // Used by BG_UI_COMPONENT: survives engine resets (tests' own registrations do not).
    template <class T>
    static bool RegisterStatic(const char* name) {
        Add(Make<T>(name), true);
        return true;
    }

private:
    template <class T>
    static ComponentType Make(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        ComponentType t;
        t.name = std::move(name);
        t.add = [](Node* n) -> Component* { return n->AddComponent<T>(); };
        t.cast = [](Component* c) -> void* { return static_cast<T*>(c); };
        t.make = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
        if constexpr (HasDescribeFields<T>::value) {
            FieldSet<T> f;
            T::DescribeFields(f);
            t.fields = std::move(f.fields);
        }
        t.type = &typeid(T);
        return t;
    }
    static ComponentType& Add(ComponentType t, bool fromStatic);
};

#define BG_UI_CONCAT_(a, b) a##b
#define BG_UI_CONCAT(a, b) BG_UI_CONCAT_(a, b)
#define BG_UI_COMPONENT(Type, Name) \
    [[maybe_unused]] static const bool BG_UI_CONCAT(kBgUiComponent_, __LINE__) = \
        ::eng::ui::ComponentRegistry::RegisterStatic<Type>(Name)

}  // namespace eng::ui
