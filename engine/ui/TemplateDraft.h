#pragma once
#include <string>
#include <vector>

#include "engine/ui/Binding.h"

namespace eng::ui {

// A first-draft template for a binding: every declared path as a node with a component of its
// kind (and the helper children controls need: a scroll view's viewport and content, a
// slider's fill and handle, an input field's texts), stacked so nothing overlaps. It loads and
// passes the binding's check; a developer then lays it out by hand. Kinds the draft cannot
// make are listed in `notes`.
std::string DraftTemplate(const BindingTable& binding, std::vector<std::string>* notes = nullptr);

}  // namespace eng::ui
