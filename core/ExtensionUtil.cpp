#include "core/ExtensionUtil.h"

#include "engine/render/Text.h"

void ExtensionUtil::EnableBestFit(eng::TextStyle& style) {
    if (style.bestFit) return;
    style.bestFit = true;
    style.minSize = kBestFitMinSize;
    style.maxSize = style.size;
}

void ExtensionUtil::EnableBestFit(eng::TextRenderer* text) {
    if (text) EnableBestFit(text->style);
}
