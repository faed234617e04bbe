#pragma once
#include <vector>

#include "engine/ui/Graphic.h"

// Text and image outlines made of shifted, tinted copies of the graphic's triangles drawn
// behind it, on the toolkit's shadow effect (effect colour, distance, use-graphic-alpha). Their
// vertex lists are borrowed from ListPool, so a rebuild allocates no list. Screens change the
// colour at run time through setEffectColor (a popup title's theme colour).
namespace VertexEffect {

// The base: takes the mesh as a triangle list, lets ModifyVertices turn it into the effect's
// list and writes it back. Draws nothing extra itself.
class ModifiedShadow : public eng::ui::Shadow {
public:
    static void DescribeFields(eng::ui::FieldSet<ModifiedShadow>& f);
    void ModifyMesh(eng::Mesh& mesh) override;
    void ModifyVertices(std::vector<eng::Vertex>& verts) override {}

protected:
    // One copy of [start, start + n) at the offset, appended as the shadow-copy operation does.
    void Copy(std::vector<eng::Vertex>& verts, size_t& start, size_t n, float x, float y) const;
};

// The eight neighbours of a one-step grid of the effect distance.
class Outline8 : public ModifiedShadow {
public:
    static void DescribeFields(eng::ui::FieldSet<Outline8>& f);
    void ModifyVertices(std::vector<eng::Vertex>& verts) override;
};

// A dense rectangular grid whose outermost copies lie at +- the effect distance.
class BoxOutline : public ModifiedShadow {
public:
    static constexpr int maxHalfSampleCount = 20;
    static void DescribeFields(eng::ui::FieldSet<BoxOutline>& f);
    int halfSampleCountX() const { return m_halfSampleCountX; }
    int halfSampleCountY() const { return m_halfSampleCountY; }
    void setHalfSampleCountX(int v);  // clamped to 1..20
    void setHalfSampleCountY(int v);
    void ModifyVertices(std::vector<eng::Vertex>& verts) override;

private:
    int m_halfSampleCountX = 1;
    int m_halfSampleCountY = 1;
};

// Rings of copies: circle c of C at c / C of the distance, the first with firstSample copies,
// each next one sampleIncrement more (the titles' outline).
class CircleOutline : public ModifiedShadow {
public:
    static void DescribeFields(eng::ui::FieldSet<CircleOutline>& f);
    int circleCount() const { return m_circleCount; }
    int firstSample() const { return m_firstSample; }
    int sampleIncrement() const { return m_sampleIncrement; }
    void setCircleCount(int v);      // at least 1
    void setFirstSample(int v);      // at least 2
    void setSampleIncrement(int v);  // at least 1
    void ModifyVertices(std::vector<eng::Vertex>& verts) override;

private:
    int m_circleCount = 2;
    int m_firstSample = 4;
    int m_sampleIncrement = 2;
};

}  // namespace VertexEffect
