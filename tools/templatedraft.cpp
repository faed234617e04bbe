// templatedraft: writes a first-draft template from a binding's path table, to be laid out by
// hand afterwards.
//
//   build/templatedraft --list                 the registered bindings and their templates
//   build/templatedraft BINDING                writes data/templates/<TEMPLATE>.json
//   build/templatedraft BINDING --out FILE     writes FILE ("-" prints it)
//   --force overwrites an existing file (never done otherwise).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/core/Files.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Template.h"
#include "engine/ui/TemplateDraft.h"

namespace fs = std::filesystem;
using namespace eng::ui;

// Exit codes: 2 for a usage error or a missing binding, 1 when a step fails or the draft does not
// load cleanly, 0 otherwise.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string binding, out;
    bool force = false, list = false;
    // A trailing --out with no value fails its own test, starts with a dash and so ends in the
    // usage error. If several binding names are given, the last one wins.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--list") list = true;
        else if (args[i] == "--force") force = true;
        else if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
        else if (!args[i].empty() && args[i][0] != '-') binding = args[i];
        else {
            std::cerr << "usage: templatedraft --list | BINDING [--out FILE|-] [--force]\n";
            return 2;
        }
    }
    eng::Resources::SetRoot(eng::build::kDataDir);
    if (list || binding.empty()) {
        for (const BindingTable* b : Bindings::All())
            std::cout << b->name << "  ->  " << b->templateName << "  (" << b->paths.size() << " paths)\n";
        // With no binding the table is still printed as help, but the exit code is 0 only if
        // --list was given.
        return binding.empty() && !list ? 2 : 0;
    }
    const BindingTable* b = Bindings::Find(binding);
    if (!b) {
        std::cerr << "templatedraft: no binding " << binding << " (see --list)\n";
        return 1;
    }
    // The name becomes part of the default output path below, yet it is checked even when --out
    // replaces that path.
    if (!Templates::IsValidName(b->templateName)) {
        std::cerr << "templatedraft: invalid template name " << b->templateName << "\n";
        return 1;
    }
    std::vector<std::string> notes;
    std::string text = DraftTemplate(*b, &notes);
    for (const std::string& n : notes) std::cerr << "note: " << n << "\n";
    // Loads the draft back as a template to check it. Errors do not stop the output; they only
    // turn the final exit code into 1, so a file can be written and the run still report failure.
    Templates::LoadResult r = Templates::LoadText(b->templateName, text);
    for (const std::string& e : r.errors) std::cerr << "draft problem: " << e << "\n";
    // Notes and problems went to stderr, so stdout carries the template text alone and can be
    // piped.
    if (out == "-") {
        std::cout << text;
        return r.ok() ? 0 : 1;
    }
    fs::path file = out.empty() ? Templates::Folder() / (b->templateName + ".json") : fs::path(out);
    if (fs::exists(file) && !force) {
        std::cerr << "templatedraft: " << file.string() << " exists; use --force to replace it\n";
        return 1;
    }
    if (!eng::WriteFileAtomic(file, text)) {
        std::cerr << "templatedraft: cannot write " << file.string() << "\n";
        return 1;
    }
    std::cout << "wrote " << file.string() << "\n";
    return r.ok() ? 0 : 1;
}
