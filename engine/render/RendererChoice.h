#pragma once
#include <string>
#include <string_view>

namespace eng {

// Which SDL renderer draws the window. A real GPU draws through OpenGL; where the OpenGL driver
// is a software rasteriser (llvmpipe, softpipe, swrast) or there is none, SDL's own software
// renderer draws, which costs far less than rasterising through a GL stand-in. The setting
// "Renderer" ("gpu", "software", "auto" the default) forces either.
enum class RendererKind { Gpu, Software };

enum class RendererSetting { Auto, Gpu, Software };
// "gpu", "software" (any case); anything else is Auto.
RendererSetting ParseRendererSetting(std::string_view text);
// True for the GL_RENDERER strings of software rasterisers (and for an empty one: no driver).
bool IsSoftwareRasteriser(std::string_view glRenderer);
// The choice for a setting and the driver found: glRenderer is the GL_RENDERER text, empty when
// no GL driver could be had.
RendererKind ChooseRenderer(RendererSetting setting, std::string_view glRenderer);
// Whether the machine has a GPU device node at all (/dev/dri/card*, renderD*, /dev/nvidia*):
// without one the GL driver could only be a software rasteriser, so it is not even loaded.
bool HasGpuDevice();
const char* ToString(RendererKind kind);

}  // namespace eng
