#pragma once
// The frame of the developer tools that render pictures headless (langsample, standinshots):
// one argument, the output folder; the player data in a temporary store, never the player's
// own; the offscreen renderer at the design size.
//
//   PictureTool tool("langsample");
//   if (!tool.Start(argc, argv)) return tool.ExitCode();
//   ... build a screen, step frames ...
//   tool.Save("0_English.png");
//   return tool.ExitCode();
//
// --language=L (a number or a name: 4, German) draws every screen in that language.
// --textfit=FILE appends to FILE, at every saved picture, one line per shown text that does not
// fit its rect at its smallest best-fit size: picture, language, node path, what, text.
// --textfitshare=S checks best fit from S (0..1) of each text's largest size instead of 0.4, to
// find the texts that shrink most.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "board/SceneRoots.h"
#include "core/Language.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ScreenAdapter.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/render/Graphics.h"
#include "engine/render/Art.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextFit.h"
#include "engine/ui/UISystem.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"

class PictureTool {
public:
    static constexpr int kWidth = 720, kHeight = 1280;

    explicit PictureTool(const char* name) : _name(name) {}
    PictureTool(const PictureTool&) = delete;
    PictureTool& operator=(const PictureTool&) = delete;

    ~PictureTool() {
        if (!_started) return;
        eng::Graphics::Close();
        eng::PrefStore::CloseProcessStore();
        std::error_code ec;
        std::filesystem::remove_all(_store, ec);
    }

    // False, with a message and ExitCode set, when the run cannot start.
    bool Start(int argc, char** argv) {
        namespace fs = std::filesystem;
        std::vector<std::string> args = eng::Settings::ParseArgs(argc, argv);
        if (args.size() != 1) {
            std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", _name);
            _rc = 2;
            return false;
        }
        _out = args[0];
        std::error_code ec;
        fs::create_directories(_out, ec);
        if (!fs::is_directory(_out)) {
            std::fprintf(stderr, "%s: cannot create %s\n", _name, _out.string().c_str());
            _rc = 1;
            return false;
        }
        _store = fs::temp_directory_path() / (std::string(_name) + "-" + std::to_string(getpid()));
        fs::create_directories(_store, ec);
        eng::PrefStore::OpenAt(_store / "prefs.db");
        _started = true;

        eng::App& app = eng::App::Get();
        app.setHeadless(true);
        eng::InstallCoreSystems();
        eng::GraphicsOptions options;
        options.headless = true;
        // --width=W --height=H render another window shape.
        options.width = eng::Settings::GetInt("width", kWidth);
        options.height = eng::Settings::GetInt("height", kHeight);
        if (!eng::Graphics::Open(options)) {
            std::fprintf(stderr, "%s: no renderer\n", _name);
            _rc = 1;
            return false;
        }
        // --seed=S fixes the engine's random as the game's own flag does (the level's seed reads
        // the same setting), so a picture comes out the same on every run.
        if (eng::Settings::Has("seed")) eng::Random::Seed(static_cast<uint32_t>(eng::Settings::GetInt("seed", 0)));
        if (eng::Settings::Has("language")) {
            std::string name = eng::Settings::GetString("language", "");
            bool number = !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
            int value = number ? std::stoi(name.substr(0, 3)) : -1;
            if (number ? value >= kLanguageCount : !TryParse(name, _language)) {
                std::fprintf(stderr, "%s: unknown language %s\n", _name, name.c_str());
                _rc = 2;
                return false;
            }
            if (number) _language = static_cast<::Language>(value);
            UseLanguage(_language);
        }
        if (eng::Settings::Has("textfit")) {
            _textFit = eng::Settings::GetString("textfit", "");
            std::FILE* f = _textFit.empty() ? nullptr : std::fopen(_textFit.string().c_str(), "a");
            if (!f) {
                std::fprintf(stderr, "%s: cannot write the text-fit report %s\n", _name, _textFit.string().c_str());
                _rc = 2;
                return false;
            }
            std::fclose(f);
        }
        return true;
    }

    // The language of the run (--language, English by default).
    ::Language language() const { return _language; }
    // Switches the player's language and warms its font up.
    static void UseLanguage(::Language language) {
        PlayerDataMgr::Instance().SetCurrentLanguage(static_cast<int>(language));
        LanguageMgr::Instance().WarmUpFont();
    }
    // Texts that did not fit in the pictures saved so far (with --textfit).
    int misfits() const { return _misfits; }

    // The frame drawn now, as a PNG in the output folder; prints its path.
    bool Save(const std::string& fileName) {
        std::filesystem::path file = _out / fileName;
        if (!SaveFrame(_name, file)) {
            _rc = 1;
            return false;
        }
        std::printf("%s\n", file.string().c_str());
        if (!_textFit.empty()) ReportTextFit(fileName);
        return true;
    }

    // The frame as it stands, as PNG; false (with a line naming the tool) when it cannot be written.
    static bool SaveFrame(const char* tool, const std::filesystem::path& file) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (eng::Graphics::CaptureNow(rgba, w, h) && eng::Image::SavePng(file, rgba.data(), w, h)) return true;
        std::fprintf(stderr, "%s: could not write %s\n", tool, file.string().c_str());
        return false;
    }

    int ExitCode() const { return _rc; }

    // A sprite at a design point (sprites are 100 pixels a unit: scale 100 is one pixel a point).
    static eng::SpriteRenderer* Sprite(eng::Node* parent, const char* art, eng::Vec2 designPos, float scale,
                                       const char* layer, int order) {
        eng::Node* n = eng::Node::Create(art, parent);
        n->setLocalPosition({designPos.x, designPos.y, 0});
        n->setLocalScale(scale);
        auto* r = n->AddComponent<eng::SpriteRenderer>();
        r->sprite = eng::Art::GetSprite(art);
        r->designSpace = true;
        r->SetSortingLayer(layer);
        r->sortingOrder = order;
        return r;
    }
    // The board screen's background behind everything.
    static void Background(eng::Node* parent) {
        auto* bg = eng::Node::Create("Background", parent);
        bg->setLocalScale(4.0f);
        auto* r = bg->AddComponent<eng::SpriteRenderer>();
        r->sprite = eng::Art::GetSprite("ktv_game_bg");
        r->SetSortingLayer("Default");
        r->sortingOrder = -100;
    }
    // The background under the board camera, its height `cover` times the camera's half height
    // (2 fills the view), so it follows the camera's layout.
    // The game's boot object (it outlives scene switches), after the UI system unless a tool
    // draws no screens.
    static void BootGame(bool ui = true) {
        if (ui) eng::ui::UISystem::Install();
        eng::Node* boot = eng::Node::Create("ProcessCtrl");
        boot->SetSurviveScene(true);
        boot->AddComponent<ProcessCtrl>();
    }

    static void BoardBackground(float cover = 2.0f) {
        eng::Node* camera = SceneRoots::Instance().GetCameraTransform();
        if (!camera) return;
        eng::Node* bg = eng::Node::Create("Background", camera);
        auto* r = bg->AddComponent<eng::SpriteRenderer>();
        r->sprite = eng::Art::GetSprite("ktv_game_bg");
        r->SetSortingLayer("Default");
        r->sortingOrder = -100;
        if (eng::Camera* cam = SceneRoots::Instance().GetCamera(); cam && r->sprite)
            bg->setLocalScale(cam->orthographicSize * cover / r->sprite->size().y);
    }
    // A level in play at once, without its start sequence, over the game background.
    static bool OpenLevel(int level, const std::vector<PreGameProp>& boosters = {}) {
        SceneRoots::CreateOrigin();
        ScreenAdapter::Init();
        if (!MatchLogic::Instance().CreateMatchOfLevel(level, level, boosters)) return false;
        PlayWithoutStartSequence();
        BoardBackground(2.2f);
        return true;
    }

private:
    // One line per misfit of the picture just saved, appended to the report.
    void ReportTextFit(const std::string& picture) {
        eng::ui::TextFitOptions options;
        options.readableShare = eng::Settings::GetFloat("textfitshare", options.readableShare);
        std::vector<eng::ui::TextMisfit> misfits = eng::ui::FindTextMisfits(options);
        if (misfits.empty()) return;
        std::FILE* f = std::fopen(_textFit.string().c_str(), "a");
        if (!f) {
            std::fprintf(stderr, "%s: cannot write the text-fit report %s\n", _name, _textFit.string().c_str());
            _rc = 1;
            return;
        }
        std::string shot = std::string(_name) + "/" + picture;
        const char* language = ToString(static_cast<::Language>(PlayerDataMgr::Instance().GetCurrentLanguage()));
        for (const eng::ui::TextMisfit& m : misfits)
            std::fprintf(f, "%s\t%s\t%s\n", shot.c_str(), language, eng::ui::DescribeMisfit(m).c_str());
        std::fclose(f);
        _misfits += static_cast<int>(misfits.size());
    }

    const char* _name;
    std::filesystem::path _out, _store, _textFit;
    ::Language _language = ::Language::English;
    bool _started = false;
    int _rc = 0;
    int _misfits = 0;
};
