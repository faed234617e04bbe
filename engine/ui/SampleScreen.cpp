/*
 * Builds a demo dialog from two templates and wires its controls to log lines. ShowSampleScreen
 * creates a root canvas if it gets none, instantiates the dialog, finds its parts by path through
 * a NodeBinding, fills the list with rows and adds the listeners. The bindings are locals that end
 * with the function, so the listeners capture the text pointer or a node Ref instead.
 */
#include "engine/ui/SampleScreen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"

namespace eng::ui {

// Paths start at the view's root. The lookups below repeat some of them as strings, so a node
// renamed in the template has to be renamed in both places.
BG_UI_BINDING(SampleScreenBinding, "SAMPLE_UI",
              {{"bg_img", Kind<Image>()},
               {"main_rect", Kind<RectTransform>()},
               {"main_rect/title_img/title_txt", Kind<Text>()},
               {"main_rect/close_btn", Kind<Button>()},
               {"main_rect/list_sr", Kind<ScrollRect>()},
               {"main_rect/list_sr/viewport/content", Kind<RectTransform>()},
               {"main_rect/volume_rect/volume_sl", Kind<Slider>()},
               {"main_rect/volume_rect/volume_txt", Kind<Text>()},
               {"main_rect/name_rect/name_input", Kind<InputField>()},
               {"main_rect/cancel_btn", Kind<Button>()},
               {"main_rect/ok_btn", Kind<Button>()},
               {"main_rect/ok_btn/label_txt", Kind<Text>()}});

// Paths start at the root of a single row, and each row gets its own NodeBinding below.
BG_UI_BINDING(SampleRowBinding, "SAMPLE_UI_ROW",
              {{"badge_img/num_txt", Kind<Text>()},
               {"label_txt", Kind<Text>()},
               {"stars_rect/star1", Kind<Image>()},
               {"stars_rect/star2", Kind<Image>()},
               {"stars_rect/star3", Kind<Image>()}});

Node* CreateRootCanvas(const char* name) {
    Node* n = Node::Create(name);
    n->AddComponent<RectTransform>();
    n->AddComponent<Canvas>()->SetSortingLayer("UI1");
    n->AddComponent<CanvasScaler>();
    n->AddComponent<GraphicRaycaster>();
    return n;
}

Node* ShowSampleScreen(Node* canvas, bool holdOk) {
    // A canvas created here is not returned; the caller gets the view placed under it.
    if (!canvas) canvas = CreateRootCanvas();
    Node* view = Templates::Instantiate("SAMPLE_UI", canvas);
    if (!view) return nullptr;
    NodeBinding b;
    b.Bind(view);
    // Fifty rows from the row template.
    TemplateRef rowTemplate("SAMPLE_UI_ROW");
    Node* content = b.GetNode("main_rect/list_sr/viewport/content");
    // Without a content node the list stays empty, and a row that cannot be created ends the
    // filling. The dialog itself is still set up.
    for (int i = 1; content && i <= 50; ++i) {
        Node* row = rowTemplate.Instantiate(content);
        if (!row) break;
        row->setName("row" + std::to_string(i));
        NodeBinding r;
        r.Bind(row);
        r.Get<Text>("badge_img/num_txt")->setText(std::to_string(i));
        r.Get<Text>("label_txt")->setText("Level " + std::to_string(i));
        int stars = 3 - (i - 1) % 4;  // a made-up history: 3, 2, 1, 0 stars in turn
        // Stars beyond the row's count are tinted dark and the others keep their template colour.
        // Row 2 has two stars, so just star3 is dimmed.
        for (int s = 1; s <= 3; ++s)
            if (s > stars) r.Get<Image>("stars_rect/star" + std::to_string(s))->setColor({0.35f, 0.25f, 0.15f, 0.35f});
    }
    auto* volume = b.Get<Slider>("main_rect/volume_rect/volume_sl");
    Text* volumeText = b.Get<Text>("main_rect/volume_rect/volume_txt");
    volume->onValueChanged.AddListener([volumeText](float v) {
        // The cast drops the fraction, so 49.9 shows as 49%. The label keeps its template text
        // until the slider first reports a change.
        volumeText->setText(std::to_string(static_cast<int>(v)) + "%");
    });
    b.Get<InputField>("main_rect/name_rect/name_input")->onEndEdit.AddListener([](const std::string& s) {
        Log::Info("sample screen: name \"" + s + "\"");
    });
    b.Get<Button>("main_rect/ok_btn")->onClick.AddListener([] { Log::Info("sample screen: OK"); });
    Node* main = b.GetNode("main_rect");
    // A Ref rather than a raw pointer, because the listeners stay with the buttons and check that
    // the node still exists. Closing hides main_rect and leaves the view in place.
    Ref<Node> mainRef(main);
    auto close = [mainRef] {
        Log::Info("sample screen: closed");
        if (Node* m = mainRef.get()) m->SetActive(false);
    };
    b.Get<Button>("main_rect/cancel_btn")->onClick.AddListener(close);
    b.Get<Button>("main_rect/close_btn")->onClick.AddListener(close);
    if (holdOk) Input::InjectPress(NodeCenter(b.GetNode("main_rect/ok_btn")));
    return view;
}

}  // namespace eng::ui
