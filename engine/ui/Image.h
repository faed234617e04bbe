#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

// A sprite in a rect.
//   Simple - stretched over the rect (preserveAspect fits it inside, centred);
//   Sliced - 9-slice by the sprite's border: corners keep their size, edges and centre stretch;
//   Filled - the part fillAmount (0..1) of the picture, horizontally, vertically or radially.
// One sprite pixel is 100 / pixelsPerUnit canvas units (divided by pixelsPerUnitMultiplier for
// the border of sliced images): sprites of the default 100 ppu map a pixel to a design point.
class Image : public Graphic {
public:
    static void DescribeFields(FieldSet<Image>& f);
    Image() { meshesFromOwnFields_ = true; }
    enum class Type : int { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };
    // Fill origins: horizontal Left 0 / Right 1; vertical Bottom 0 / Top 1;
    // radial Bottom 0, Right 1, Top 2, Left 3.

    const SpritePtr& sprite() const { return sprite_; }
    void setSprite(SpritePtr s);
    Type type() const { return type_; }
    void setType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m);
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int o);
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on);
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on);
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void setPixelsPerUnitMultiplier(float m);

    // Canvas units per sprite pixel.
    float unitsPerPixel() const;
    // Sizes the rect to the sprite's pixel size.
    void SetNativeSize();

protected:
    void OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) override;

private:
    void AppendFilled(Mesh& m, Rect area, Color32 c);
    SpritePtr sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float ppuMultiplier_ = 1;
};

// A texture (or a part of it, uvRect in 0..1 from the top-left) stretched over the rect.
class RawImage : public Graphic {
public:
    static void DescribeFields(FieldSet<RawImage>& f);
    RawImage() { meshesFromOwnFields_ = true; }
    const TexturePtr& texture() const { return texture_; }
    void setTexture(TexturePtr t);
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect r);
    void SetNativeSize();

protected:
    void OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) override;

private:
    TexturePtr texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace eng::ui
