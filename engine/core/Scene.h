#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Node;

// A loaded scene: the roots it owns. The persistent scene holds the roots marked to survive.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<Node>>& roots() const { return roots_; }
    // Depth-first search of every root and its subtree for a node with this name.
    Node* Find(std::string_view name) const;

private:
    friend class Node;
    friend class SceneManager;
    void AddRoot(std::shared_ptr<Node> n, int index = -1);
    std::shared_ptr<Node> RemoveRoot(Node* n);
    std::string name_;
    std::vector<std::shared_ptr<Node>> roots_;
};

// The progress of an asynchronous scene load.
struct SceneLoadOp {
    std::string scene;
    bool isDone = false;
    float progress = 0;
    int64_t requestedFrame = 0;
};

// Scenes are built by code: a builder per scene name fills a fresh scene. Loads are
// asynchronous: the swap happens at the end of a later frame than the request.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterBuilder(const std::string& name, Builder builder);
    static Scene& Active();
    static Scene& Persistent();
    static std::shared_ptr<SceneLoadOp> LoadAsync(const std::string& name);
    // Finds a node by name in the active scene, then among the survivors.
    static Node* FindNode(std::string_view name);
    // Called by the frame loop's late phase.
    static void ProcessLoads();
    // Whether the memory a load freed goes back to the system a second later (on by default; a
    // process that loads scenes back to back keeps it instead of faulting it in again).
    static void SetTrimAfterLoad(bool on);
    // Runs a second after each load, before the memory goes back, with the frame the load ended
    // (the renderer lets go of its copies of the pictures no frame drew since).
    using SettleHook = void (*)(int64_t loadedFrame);
    static void SetSettleHook(SettleHook hook);
    // Tests only: drop every node of every scene and start an empty scene named name.
    static void ResetAll(const std::string& name = "Start");

private:
    static void DoLoad(SceneLoadOp& op);
};

}  // namespace eng
