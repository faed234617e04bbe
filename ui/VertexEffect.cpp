/*
 * Builds outlines by growing a triangle list with offset copies of the graphic. ModifyMesh unpacks
 * the mesh into a pooled list, the subclass's ModifyVertices adds one block of n vertices per
 * offset through Copy, and the result is written back. The BoxOutline and CircleOutline setters
 * limit the sample counts and mark the graphic dirty after a change.
 */
#include "ui/VertexEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ComponentRegistry.h"
#include "ui/ListPool.h"

namespace VertexEffect {

BG_UI_COMPONENT(ModifiedShadow, "ModifiedShadow");
BG_UI_COMPONENT(Outline8, "Outline8");
BG_UI_COMPONENT(BoxOutline, "BoxOutline");
BG_UI_COMPONENT(CircleOutline, "CircleOutline");

void ModifiedShadow::DescribeFields(eng::ui::FieldSet<ModifiedShadow>& f) { f.Base<eng::ui::Shadow>(); }
void Outline8::DescribeFields(eng::ui::FieldSet<Outline8>& f) { f.Base<eng::ui::Shadow>(); }
void BoxOutline::DescribeFields(eng::ui::FieldSet<BoxOutline>& f) {
    // Binding setters instead of the raw fields puts described values through the same clamps, so
    // ModifyVertices can divide by the counts.
    f.Base<eng::ui::Shadow>()
        .Setter("m_halfSampleCountX", &BoxOutline::setHalfSampleCountX)
        .Setter("m_halfSampleCountY", &BoxOutline::setHalfSampleCountY);
}
void CircleOutline::DescribeFields(eng::ui::FieldSet<CircleOutline>& f) {
    f.Base<eng::ui::Shadow>()
        .Setter("m_circleCount", &CircleOutline::setCircleCount)
        .Setter("m_firstSample", &CircleOutline::setFirstSample)
        .Setter("m_sampleIncrement", &CircleOutline::setSampleIncrement);
}

void ModifiedShadow::ModifyMesh(eng::Mesh& mesh) {
    if (!isActiveAndEnabled()) return;
    ListPool<eng::Vertex>::Scoped verts;
    eng::ui::ToTriangleStream(mesh, *verts);
    ModifyVertices(*verts);
    eng::ui::FromTriangleStream(*verts, mesh);
}

void ModifiedShadow::Copy(std::vector<eng::Vertex>& verts, size_t& start, size_t n, float x, float y) const {
    ApplyShadow(verts, eng::Color32::From(effectColor_), start, start + n, x, y, useGraphicAlpha_);
    // Moves on to the block just appended, so the next Copy works from n vertices again; calls
    // must share one start and run in sequence.
    start += n;
}

void Outline8::ModifyVertices(std::vector<eng::Vertex>& verts) {
    // Repeated from ModifyMesh because this method is public and can be called directly; an
    // inactive effect leaves the list as it was.
    if (!isActiveAndEnabled()) return;
    const size_t n = verts.size();
    // Room for the original plus eight copies: 6 vertices need 54.
    verts.reserve(n * 9);
    size_t start = 0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            if (i != 0 || j != 0) Copy(verts, start, n, effectDistance_.x * i, effectDistance_.y * j);
}

void BoxOutline::setHalfSampleCountX(int v) {
    m_halfSampleCountX = std::clamp(v, 1, maxHalfSampleCount);
    SetGraphicDirty();
}

void BoxOutline::setHalfSampleCountY(int v) {
    m_halfSampleCountY = std::clamp(v, 1, maxHalfSampleCount);
    SetGraphicDirty();
}

void BoxOutline::ModifyVertices(std::vector<eng::Vertex>& verts) {
    if (!isActiveAndEnabled()) return;
    const int X = m_halfSampleCountX, Y = m_halfSampleCountY;
    const size_t n = verts.size();
    verts.reserve(n * static_cast<size_t>((2 * X + 1) * (2 * Y + 1)));
    // Both counts are at least 1. With X = 2 and a distance of 4, the columns fall at -4, -2, 0, 2
    // and 4.
    const float dx = effectDistance_.x / X, dy = effectDistance_.y / Y;
    size_t start = 0;
    for (int i = -X; i <= X; ++i)
        for (int j = -Y; j <= Y; ++j)
            if (i != 0 || j != 0) Copy(verts, start, n, dx * i, dy * j);
}

void CircleOutline::setCircleCount(int v) {
    m_circleCount = std::max(1, v);
    SetGraphicDirty();
}

void CircleOutline::setFirstSample(int v) {
    m_firstSample = std::max(2, v);
    SetGraphicDirty();
}

void CircleOutline::setSampleIncrement(int v) {
    m_sampleIncrement = std::max(1, v);
    SetGraphicDirty();
}

void CircleOutline::ModifyVertices(std::vector<eng::Vertex>& verts) {
    if (!isActiveAndEnabled()) return;
    const int C = m_circleCount, F = m_firstSample, I = m_sampleIncrement;
    const size_t n = verts.size();
    // One original plus the arithmetic series of ring sizes: the defaults 2, 4, 2 give rings of 4
    // and 6, so 11 blocks.
    verts.reserve(n * static_cast<size_t>(1 + (C * (2 * F + I * (C - 1))) / 2));
    if (C < 1) return;
    const float rx = effectDistance_.x / C, ry = effectDistance_.y / C;
    int samples = F;
    size_t start = 0;
    for (int c = 1; c <= C; ++c) {
        // Unequal x and y distances turn the ring into an ellipse.
        const float x = rx * c, y = ry * c;
        if (samples >= 1) {
            const float step = 2.0f * 3.14159265358979f / samples;
            // Odd rings start half a step round, which staggers them against even ones: 4 samples
            // begin at 45 degrees, the next ring's 6 at 0.
            float angle = c % 2 == 1 ? step * 0.5f : 0.0f;
            for (int s = 0; s < samples; ++s) {
                Copy(verts, start, n, x * std::cos(angle), y * std::sin(angle));
                angle += step;
            }
        }
        samples += I;
    }
}

}  // namespace VertexEffect
