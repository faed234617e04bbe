// The serialised fields of the toolkit's components and the engine components templates use.
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Skeleton.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Masks.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {
// A sorting layer by name; unknown names are template errors.
bool ReadSortingLayer(const Json& j, int& id, FieldContext& ctx) {
    // On failure id keeps the caller's value. The name is checked against Names() before NameToID
    // is asked, so a misspelt layer becomes a template error here and no ID has to stand for
    // "unknown".
    std::string name;
    if (!ReadString(j, name, ctx)) return false;
    const auto& names = SortingLayer::Names();
    if (std::find(names.begin(), names.end(), name) == names.end()) {
        ctx.Error("unknown sorting layer \"" + name + "\"");
        return false;
    }
    id = SortingLayer::NameToID(name);
    return true;
}

// Adds the two sorting keys to any T that has sortingLayerID and sortingOrder members. The layer
// needs a Custom reader because the template holds a name while the component stores an ID; the
// order is a plain number and maps directly.
template <class T>
void SortingFields(FieldSet<T>& f) {
    f.Custom("sortingLayer", [](T* d, const Json& j, FieldContext& ctx) {
        int id = 0;
        if (!ReadSortingLayer(j, id, ctx)) return false;
        // The object may be null: the JSON is then read and checked in full, with nothing to write
        // to. Every Custom reader here keeps to this, testing the pointer only after the value has
        // been read.
        if (d) d->sortingLayerID = id;
        return true;
    });
    f.Field("sortingOrder", &T::sortingOrder);
}

// "nativeSize": true sizes the rect to the picture once its fields are set.
template <class T>
void NativeSizeField(FieldSet<T>& f) {
    // T must offer SetNativeSize().
    f.Custom("nativeSize", [](T* g, const Json& j, FieldContext& ctx) {
        bool on = false;
        if (!ReadBool(j, on, ctx)) return false;
        // Fields go in alphabetical order, so "nativeSize" comes before "sprite" and "texture".
        // Calling SetNativeSize at once would measure a picture that is not set yet, hence the
        // deferral through AfterRefs. The callback holds the bare pointer g, so the component has
        // to outlive it. A value of false queues nothing.
        if (g && on) ctx.AfterRefs([g] { g->SetNativeSize(); });
        return true;
    });
}

// The names a template may use for an anchor, shared by Text's "align" and LayoutGroup's
// "childAlignment". The nine full names come first, then five short ones that repeat a value:
// "Top" gives UpperCenter just as "UpperCenter" does, and "Left" gives MiddleLeft. The list is
// built on the first call and returned by reference, so it must stay static.
const std::vector<std::pair<std::string, TextAnchor>>& AnchorNames() {
    static const std::vector<std::pair<std::string, TextAnchor>> v = {
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},   {"Left", TextAnchor::MiddleLeft},
        {"Center", TextAnchor::MiddleCenter},     {"Right", TextAnchor::MiddleRight},
        {"Top", TextAnchor::UpperCenter},         {"Bottom", TextAnchor::LowerCenter},
    };
    return v;
}
}  // namespace

// These two keys reach every type below that calls Base<Graphic>(), so renaming one changes the
// template format for images, texts, masks and skeleton graphics together. They use Setter, not
// Field, so whatever the setters do on a change also happens when a template is applied.
void Graphic::DescribeFields(FieldSet<Graphic>& f) {
    f.Setter("color", &Graphic::setColor).Setter("raycast", &Graphic::setRaycastTarget);
}

// Each key is the name used in template JSON and need not match the member: "ppuMultiplier" goes
// to setPixelsPerUnitMultiplier, and "radial" stands for Radial360. Changing a key here breaks the
// templates that use it, while renaming a C++ member does not.
void Image::DescribeFields(FieldSet<Image>& f) {
    f.Base<Graphic>()
        .Setter("sprite", &Image::setSprite)
        .EnumSetter("type", &Image::setType, {{"simple", Type::Simple}, {"sliced", Type::Sliced}, {"filled", Type::Filled}})
        .EnumSetter("fillMethod", &Image::setFillMethod,
                    {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical},
                     {"radial", FillMethod::Radial360}})
        .Setter("fillOrigin", &Image::setFillOrigin)
        .Setter("fillAmount", &Image::setFillAmount)
        .Setter("fillClockwise", &Image::setFillClockwise)
        .Setter("preserveAspect", &Image::setPreserveAspect)
        .Setter("ppuMultiplier", &Image::setPixelsPerUnitMultiplier);
    // A free function that takes the set, so it stands outside the chain of calls.
    NativeSizeField(f);
}

// Takes a "texture" and a "uv" rect where Image takes a "sprite"; "nativeSize" works the same way
// for both.
void RawImage::DescribeFields(FieldSet<RawImage>& f) {
    f.Base<Graphic>()
        .Setter("texture", &RawImage::setTexture)
        .Setter("uv", &RawImage::setUvRect);
    NativeSizeField(f);
}

// "bestFit" is the one key here that accepts two JSON shapes, which is why it has its own reader
// instead of a Setter.
void Text::DescribeFields(FieldSet<Text>& f) {
    f.Base<Graphic>()
        .Setter("text", &Text::setText)
        .Setter("font", &Text::setFont)
        .Setter("size", &Text::setFontSize)
        .Custom("bestFit",
                [](Text* t, const Json& j, FieldContext& ctx) {
                    // true, or [min, max] font sizes
                    if (j.is_boolean()) {
                        // A boolean switches best fit on or off and leaves the size range as the
                        // component had it.
                        if (t) t->setBestFit(j.get<bool>());
                        return true;
                    }
                    // Any other value must read as two numbers. For example [12, 30.8] turns best
                    // fit on with the range 12 to 30, since the casts cut off fractions. If
                    // ReadVec fails, neither the switch nor the range is touched.
                    float r[2];
                    if (!ReadVec(j, r, 2, ctx)) return false;
                    if (t) {
                        t->setBestFit(true);
                        t->setBestFitRange(static_cast<int>(r[0]), static_cast<int>(r[1]));
                    }
                    return true;
                })
        .EnumSetter("align", &Text::setAlignment, AnchorNames())
        .Setter("wrap", &Text::setWrap)
        .Setter("lineSpacing", &Text::setLineSpacing);
}

// Adds no keys of its own: a template can set only "color" and "raycast" on it.
void InverseMask::DescribeFields(FieldSet<InverseMask>& f) { f.Base<Graphic>(); }
// "shape" is written straight to the data member shape_, so no setter runs for it.
void MaskHole::DescribeFields(FieldSet<MaskHole>& f) {
    f.Base<Graphic>().Enum("shape", &MaskHole::shape_, {{"circle", Shape::Circle}, {"quad", Shape::Quad}});
}
// As with InverseMask, only the Graphic keys apply.
void InputBlocker::DescribeFields(FieldSet<InputBlocker>& f) { f.Base<Graphic>(); }

// Shadow does not take the Graphic keys, so "raycast" is not among its fields, and its "color" is
// a separate key that sets the effect colour.
void Shadow::DescribeFields(FieldSet<Shadow>& f) {
    f.Setter("color", &Shadow::setEffectColor)
        .Setter("distance", &Shadow::setEffectDistance)
        .Setter("useGraphicAlpha", &Shadow::setUseGraphicAlpha);
}
// Takes all three Shadow keys, so a key added there shows up here too.
void Outline::DescribeFields(FieldSet<Outline>& f) { f.Base<Shadow>(); }

// "overrideSorting" and "renderMode" must go through their setters: both bump the ancestry epoch,
// and setRenderMode also discards the last fit. Writing the members directly would leave cached
// root and fit results standing. "camera" may be left out, as eventCamera() then falls back to
// Camera::Main() for a world canvas.
void Canvas::DescribeFields(FieldSet<Canvas>& f) {
    SortingFields(f);
    f.Setter("overrideSorting", &Canvas::setOverrideSorting)
        .EnumSetter("renderMode", &Canvas::setRenderMode,
                    {{"screen", RenderMode::ScreenSpace}, {"world", RenderMode::WorldSpace}})
        .Field("camera", &Canvas::worldCamera);
}

// "match" goes through its setter because that clamps it to 0..1, so 1.5 is stored as 1. The other
// keys are written as they are, and ScaleFactorFor copes with zero or negative values.
// "scaleFactor" counts only in constantPixelSize mode, "referenceResolution" and "match" only in
// scaleWithScreenSize mode.
void CanvasScaler::DescribeFields(FieldSet<CanvasScaler>& f) {
    f.Enum("mode", &CanvasScaler::uiScaleMode,
           {{"constantPixelSize", ScaleMode::ConstantPixelSize}, {"scaleWithScreenSize", ScaleMode::ScaleWithScreenSize}})
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Setter("match", &CanvasScaler::setMatchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
}

// "ignoreParentGroups" relies on its setter to bump the ancestry epoch when the value changes.
void CanvasGroup::DescribeFields(FieldSet<CanvasGroup>& f) {
    f.Setter("alpha", &CanvasGroup::setAlpha)
        .Setter("blocksRaycasts", &CanvasGroup::setBlocksRaycasts)
        .Setter("interactable", &CanvasGroup::setInteractable)
        .Setter("ignoreParentGroups", &CanvasGroup::setIgnoreParentGroups);
}

void RectMask::DescribeFields(FieldSet<RectMask>& f) { f.Field("showMaskGraphic", &RectMask::showMaskGraphic); }

// The common keys of Button, Toggle, Slider and InputField, which each pull them in with
// Base<Selectable>(). A new key added here must not clash with one that those four add themselves,
// such as "text" or "value".
void Selectable::DescribeFields(FieldSet<Selectable>& f) {
    f.Setter("interactable", &Selectable::setInteractable)
        .Enum("transition", &Selectable::transition,
              {{"none", Transition::None}, {"tint", Transition::ColorTint}, {"sprite", Transition::SpriteSwap},
               {"scale", Transition::Scale}})
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("pressedSprite", &Selectable::pressedSprite)
        .Field("disabledSprite", &Selectable::disabledSprite)
        .Field("pressedScale", &Selectable::pressedScale)
        .Field("pressedOffset", &Selectable::pressedOffset)
        .Field("target", &Selectable::targetGraphic);
}

// A button has no keys beyond the Selectable ones.
void Button::DescribeFields(FieldSet<Button>& f) { f.Base<Selectable>(); }

// "isOn" is applied with SetIsOnWithoutNotify, the setter meant for changes that no listener
// should hear about, and after "graphic", which sorts before it.
void Toggle::DescribeFields(FieldSet<Toggle>& f) {
    f.Base<Selectable>().Setter("isOn", &Toggle::SetIsOnWithoutNotify).Field("graphic", &Toggle::graphic);
}

// In alphabetical order "max" and "min" come before "value", so the template's range is already in
// place when SetValueWithoutNotify runs. With min 0, max 10 and value 7, the 7 meets the range 0
// to 10 and not the component's defaults. Renaming these keys can upset that order.
void Slider::DescribeFields(FieldSet<Slider>& f) {
    f.Base<Selectable>()
        .Field("fill", &Slider::fillRect)
        .Field("handle", &Slider::handleRect)
        .Enum("direction", &Slider::direction,
              {{"leftToRight", Direction::LeftToRight}, {"rightToLeft", Direction::RightToLeft},
               {"bottomToTop", Direction::BottomToTop}, {"topToBottom", Direction::TopToBottom}})
        .Field("min", &Slider::minValue)
        .Field("max", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Setter("value", &Slider::SetValueWithoutNotify);
}

// "text" is set through SetTextWithoutNotify, after "characterLimit" and "contentType", which sort
// before it. The keys "integer" and "decimal" stand for IntegerNumber and DecimalNumber.
void InputField::DescribeFields(FieldSet<InputField>& f) {
    f.Base<Selectable>()
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Setter("text", &InputField::SetTextWithoutNotify)
        .Enum("contentType", &InputField::contentType,
              {{"standard", ContentType::Standard}, {"integer", ContentType::IntegerNumber},
               {"decimal", ContentType::DecimalNumber}, {"alphanumeric", ContentType::Alphanumeric}})
        .Field("characterLimit", &InputField::characterLimit)
        .Field("readOnly", &InputField::readOnly)
        .Field("multiLine", &InputField::multiLine);
}

// Plain members apart from the "movement" names. A scroll rect is not a Selectable or a Graphic
// here, so it has none of their keys; a template that needs a colour must put it on another
// component.
void ScrollRect::DescribeFields(FieldSet<ScrollRect>& f) {
    f.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Enum("movement", &ScrollRect::movementType,
              {{"unrestricted", MovementType::Unrestricted}, {"elastic", MovementType::Elastic},
               {"clamped", MovementType::Clamped}})
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("sensitivity", &ScrollRect::scrollSensitivity)
        .Field("wheelStep", &ScrollRect::wheelStep)
        .Field("wheelEaseTime", &ScrollRect::wheelEaseTime);
}

// Each key has the same name as its member and is written directly.
void LayoutElement::DescribeFields(FieldSet<LayoutElement>& f) {
    f.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

// The keys are shorter than the members they fill: "controlWidth" sets controlChildWidth,
// "expandWidth" sets forceExpandWidth and "fit" sets fitToContent. Both the horizontal and the
// vertical group use this set.
void LayoutGroup::DescribeFields(FieldSet<LayoutGroup>& f) {
    f.Custom("padding",
             [](LayoutGroup* g, const Json& j, FieldContext& ctx) {
                 // [all] or [left, right, top, bottom]
                 if (j.is_number()) {
                     // A bare number pads all four sides alike: 8 gives {8, 8, 8, 8}. It is read
                     // as a double and held to -1e6..1e6 before being narrowed to float.
                     double d = 0;
                     if (!ReadFloat(j, d, ctx) || !CheckRange(j, d, -1e6, 1e6, ctx)) return false;
                     float p = static_cast<float>(d);
                     if (g) g->padding = {p, p, p, p};
                     return true;
                 }
                 // Four numbers go left, right, top, bottom, which is not clockwise: [4, 6, 10, 0]
                 // pads 4 on the left, 6 on the right, 10 on top and nothing below.
                 float p[4];
                 if (!ReadVec(j, p, 4, ctx)) return false;
                 if (g) g->padding = {p[0], p[1], p[2], p[3]};
                 return true;
             })
        .Field("spacing", &LayoutGroup::spacing)
        .Enum("childAlignment", &LayoutGroup::childAlignment, AnchorNames())
        .Field("controlWidth", &LayoutGroup::controlChildWidth)
        .Field("controlHeight", &LayoutGroup::controlChildHeight)
        .Field("expandWidth", &LayoutGroup::forceExpandWidth)
        .Field("expandHeight", &LayoutGroup::forceExpandHeight)
        .Field("fit", &LayoutGroup::fitToContent);
}
// The direction lies in the type, not in a field, so neither group adds a key.
void HorizontalLayoutGroup::DescribeFields(FieldSet<HorizontalLayoutGroup>& f) { f.Base<LayoutGroup>(); }
void VerticalLayoutGroup::DescribeFields(FieldSet<VerticalLayoutGroup>& f) { f.Base<LayoutGroup>(); }

namespace {
// A free function, handed to the registry in RegisterBuiltinComponents, where the toolkit's own
// components carry a DescribeFields member instead.
void DescribeSpriteRenderer(FieldSet<SpriteRenderer>& f) {
    f.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Enum("drawMode", &SpriteRenderer::drawMode, {{"simple", SpriteDrawMode::Simple}, {"sliced", SpriteDrawMode::Sliced}})
        .Field("size", &SpriteRenderer::size)
        .Field("textureTiling", &SpriteRenderer::textureTiling)
        .Field("textureOffset", &SpriteRenderer::textureOffset)
        .Field("designSpace", &SpriteRenderer::designSpace);
    SortingFields(f);
}

}  // namespace

// Shares "desc", "startAnimation", "startLoop" and "timeScale" with SkeletonAnimation below, but
// sets all of them through setters. It takes the Graphic keys and has no sorting keys.
void SkeletonGraphic::DescribeFields(FieldSet<SkeletonGraphic>& f) {
    f.Base<Graphic>()
        .Setter("desc", &SkeletonGraphic::SetDesc)
        .Setter("startAnimation", &SkeletonGraphic::SetStartAnimation)
        .Setter("startLoop", &SkeletonGraphic::SetStartLoop)
        .Setter("timeScale", &SkeletonGraphic::SetTimeScale);
}

namespace {
// Only "desc" needs a setter here; the rest are plain members. "desc" sorts first, so the skeleton
// is given before its start animation.
void DescribeSkeleton(FieldSet<SkeletonAnimation>& f) {
    f.Setter("desc", &SkeletonAnimation::SetDesc)
        .Field("startAnimation", &SkeletonAnimation::startAnimation)
        .Field("startLoop", &SkeletonAnimation::startLoop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("useUnscaledTime", &SkeletonAnimation::useUnscaledTime);
    SortingFields(f);
}

// The effect's own sorting applies unless sortingLayer / sortingOrder are given ("effect" is
// applied first: fields go in alphabetical order).
void DescribeParticles(FieldSet<ParticleSystem>& f) {
    // An effect with "sortingOrder" 5 in the template first gets its order from SetDesc and then
    // has it overwritten with 5. The key must keep sorting before "sortingLayer", or the effect
    // would win.
    f.Setter("effect", &ParticleSystem::SetDesc)
        .Field("playOnEnable", &ParticleSystem::playOnEnable)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    SortingFields(f);
}

// Unlike the particle "effect", "desc" is stored directly with no setter call.
void DescribeTrail(FieldSet<TrailRenderer>& f) {
    f.Field("desc", &TrailRenderer::desc).Field("emitting", &TrailRenderer::emitting);
    SortingFields(f);
}

// A line's points are set by code (two of them unless "points" says otherwise).
void DescribeLine(FieldSet<LineRenderer>& f) {
    // "points" fills the member named positions.
    f.Field("points", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("texture", &LineRenderer::texture)
        .Field("dotSpacing", &LineRenderer::dotSpacing)
        .Field("dotScroll", &LineRenderer::dotScroll)
        .Field("textureTiling", &LineRenderer::textureTiling)
        .Field("textureOffset", &LineRenderer::textureOffset)
        .Field("designSpace", &LineRenderer::designSpace);
    SortingFields(f);
}

// Only these two settings can come from a template; anything else on a camera has to be set by
// code.
void DescribeCamera(FieldSet<Camera>& f) {
    f.Field("orthographicSize", &Camera::orthographicSize).Field("background", &Camera::backgroundColor);
}

// The collider shapes are all changed through setters, never by writing members directly.
void DescribeCircle(FieldSet<CircleCollider>& f) {
    f.Setter("radius", &CircleCollider::setRadius).Setter("offset", &CircleCollider::setOffset);
}
void DescribeBox(FieldSet<BoxCollider>& f) {
    f.Setter("size", &BoxCollider::setSize).Setter("offset", &BoxCollider::setOffset);
}
// "offset" is applied before "points", as the keys are taken alphabetically.
void DescribePolygon(FieldSet<PolygonCollider>& f) {
    f.Setter("points", &PolygonCollider::SetPoints).Setter("offset", &PolygonCollider::setOffset);
}
}  // namespace

// The string is the component name used in templates, so it must stay stable even if the class is
// renamed. Graphic, Selectable and LayoutGroup are not listed: they only lend their keys to other
// types through Base. A new built-in component needs its fields described above and a line here.
void RegisterBuiltinComponents() {
    using R = ComponentRegistry;
    R::Register<RectTransform>("RectTransform");
    R::Register<Canvas>("Canvas");
    R::Register<CanvasScaler>("CanvasScaler");
    R::Register<GraphicRaycaster>("GraphicRaycaster");
    R::Register<CanvasGroup>("CanvasGroup");
    R::Register<RectMask>("RectMask");
    R::Register<Image>("Image");
    R::Register<RawImage>("RawImage");
    R::Register<Text>("Text");
    R::Register<InverseMask>("InverseMask");
    R::Register<MaskHole>("MaskHole");
    R::Register<InputBlocker>("InputBlocker");
    R::Register<Shadow>("Shadow");
    R::Register<Outline>("Outline");
    R::Register<Button>("Button");
    R::Register<Toggle>("Toggle");
    R::Register<Slider>("Slider");
    R::Register<InputField>("InputField");
    R::Register<ScrollRect>("ScrollRect");
    R::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    R::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    R::Register<LayoutElement>("LayoutElement");
    R::Register<EventTrigger>("EventTrigger");
    // The types that pass a second argument are those described by the free functions above.
    // Leaving it out would cut the link to that function, since nothing else refers to it.
    R::Register<SpriteRenderer>("SpriteRenderer", &DescribeSpriteRenderer);
    R::Register<SkeletonAnimation>("SkeletonAnimation", &DescribeSkeleton);
    R::Register<SkeletonGraphic>("SkeletonGraphic");
    R::Register<ParticleSystem>("ParticleSystem", &DescribeParticles);
    R::Register<TrailRenderer>("TrailRenderer", &DescribeTrail);
    R::Register<LineRenderer>("LineRenderer", &DescribeLine);
    R::Register<Camera>("Camera", &DescribeCamera);
    R::Register<CircleCollider>("CircleCollider", &DescribeCircle);
    R::Register<BoxCollider>("BoxCollider", &DescribeBox);
    R::Register<PolygonCollider>("PolygonCollider", &DescribePolygon);
}

}  // namespace eng::ui
