/*
 * Gives tests a clean engine, temporary folders, frame stepping and log capture. GlobalEnv resets
 * the engine once before the first test and deletes the folders after the last; a test that needs
 * a clean state in between calls ResetEngine() itself.
 */
#include "tests/support/TestEnv.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "core/ProcessCtrl.h"
#include "engine/core/App.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "ui/UIMgr.h"

namespace fs = std::filesystem;

namespace testenv {

namespace {
// Stays empty until the first TempDir() call, which is how TearDown() knows whether there is a
// folder to delete.
fs::path& Base() {
    static fs::path base;
    return base;
}
}  // namespace

fs::path TempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    if (Base().empty()) {
        // The process id keeps test binaries that run side by side apart.
        Base() = fs::temp_directory_path() / ("bgtest-" + std::to_string(getpid()));
        fs::create_directories(Base());
    }
    // One counter serves all tags, giving for example "prefs-0" and then "analytics-1".
    fs::path p = Base() / (tag + "-" + std::to_string(counter++));
    fs::create_directories(p);
    return p;
}

void ResetEngine() {
    eng::Routines::StopEverything();
    eng::App::Get().Reset();
    eng::SceneManager::ResetAll("Start");
    eng::Routines::Update();  // purge stopped records
    eng::Time::Reset();
    eng::DeviceClock::ClearFake();
    eng::InstallCoreSystems();
    // A new folder per reset, so no preference carries over from an earlier test.
    eng::PrefStore::OpenAt(TempDir("prefs") / "prefs.db");
    eng::RunResetHooks();
    // A checking run of the whole suite: every collected list against a walk of every node.
    if (std::getenv("BG_COLLECT_CHECK")) eng::Settings::Set("CollectCheck", "1");
}

ProcessCtrl* BootProcessCtrl() {
    if (ProcessCtrl::Instance) return ProcessCtrl::Instance;
    return eng::Node::Create("ProcessCtrl")->AddComponent<ProcessCtrl>();
}

void Step(int n, float dt) { eng::App::Get().StepFrames(n, dt); }

void DismissTutorial() {
    if (!UIMgr::HasInstance()) return;
    for (UIId id : {UIId::GuideTransparent, UIId::GuideOk, UIId::GuideIntroduce}) {
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(id);
        // An overlay that is still busy is left alone and closed by a later call.
        if (ctrl && ctrl->IsOpen && !ctrl->IsBusy) UIMgr::Instance().CloseImmediately(id);
    }
}

LogCapture::LogCapture() {
    // The listener holds this object's address, so the destructor has to remove it. The message is
    // copied because it arrives as a view.
    id_ = eng::Log::AddListener([this](eng::LogLevel lv, std::string_view msg, std::string_view) {
        lines_.push_back({lv, std::string(msg)});
    });
}
LogCapture::~LogCapture() { eng::Log::RemoveListener(id_); }

int LogCapture::Count(eng::LogLevel level) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void GlobalEnv::SetUp() { ResetEngine(); }

void GlobalEnv::TearDown() {
    // The store's database lies inside the folder deleted below, so it is closed first.
    eng::PrefStore::CloseProcessStore();
    std::error_code ec;
    // With an error code, a failed deletion does not throw.
    if (!Base().empty()) fs::remove_all(Base(), ec);
}

}  // namespace testenv
