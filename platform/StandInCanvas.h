#pragma once

namespace eng {
class Node;
}

// The root canvas of a stand-in's screen (ad overlay, banner, store sheet): on the "Overlay"
// sorting layer above the game's UI, surviving scene changes, with a template instantiated
// into it. Null (logged) when the template does not load.
eng::Node* CreateStandInScreen(const char* nodeName, const char* templateName, int sortingOrder);
