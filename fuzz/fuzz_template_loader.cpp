// Feeds arbitrary bytes to the template loader as one template's text (its `use` entries find
// the shipped templates). Whatever it accepts must instantiate; nothing may crash.
//   build-fuzz/fuzz_template_loader build-fuzz/corpus_templates fuzz/corpus/templates data/templates -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "BuildSettings.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = [] {
        eng::Resources::SetRoot(eng::build::kDataDir);
        eng::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)init;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::ui::Templates::LoadResult r = eng::ui::Templates::LoadText("FUZZ", text);
    if (r.ok() == !r.errors.empty()) __builtin_trap();  // fails exactly when it reports problems
    if (r.ok())
        if (eng::Node* n = r.tpl->Instantiate(nullptr)) eng::Node::DestroyImmediate(n);
    return 0;
}
