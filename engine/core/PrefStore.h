#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The key-value preference store on SQLite (WAL). Every set is committed at once, so a crash or
// a kill never loses what was set. A value stored with another type reads as the default.
// A damaged database file is moved aside with a logged error and a fresh store is used.
class PrefStore {
public:
    // The store in the user's data folder (SDL's preference path) unless a path was set.
    static PrefStore& Get();
    // Opens (or reopens) the process store at a file path; tests point it at a temporary folder.
    static void OpenAt(const std::filesystem::path& file);
    static std::filesystem::path DefaultPath();
    // Closes the process store (tests; the next Get() reopens at the last path).
    static void CloseProcessStore();

    explicit PrefStore(std::filesystem::path file);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    void SetInt(std::string_view key, int v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every set is already committed; this checkpoints the write-ahead log.
    void Flush();
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    bool Open();
    bool Load();
    void Write(std::string_view key, const Value& v);
    void MoveAside(const std::string& reason);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::unordered_map<std::string, Value> cache_;
};

}  // namespace eng
