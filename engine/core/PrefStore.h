#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// The key-value preference store on SQLite (WAL). Every set is committed at once, so a crash or
// a kill never loses what was set; sets that belong together are made inside a Transaction and
// commit as one. A value stored with another type reads as the default.
//
// Faults: only a file that is no database, or fails its integrity check, is moved aside (never
// deleted) and replaced by a fresh store. A store that cannot be written (disk full, read-only
// file or folder, locked by another process) stays as it is: the game runs on with what was
// read, one error is logged, and the changes are held in memory and retried, all in one
// transaction, at the next set and at every Flush. A file that cannot be read at all (and is not
// damaged) is never written: the run keeps its values in memory only.
class PrefStore {
public:
    // A player's store is kept: its commits reach the disk. A scratch store, a tool's throwaway
    // player removed after its run, commits the same way but never waits for the disk (SQLite's
    // synchronous=OFF): only a crash of the machine, not of the process, could lose a commit.
    enum class Durability { Kept, Scratch };

    // The store in the user's data folder (SDL's preference path) unless a path was set.
    static PrefStore& Get();
    // Opens (or reopens) the process store at a file path; tests point it at a temporary folder.
    static void OpenAt(const std::filesystem::path& file, Durability durability = Durability::Kept);
    static std::filesystem::path DefaultPath();
    // Closes the process store (tests; the next Get() reopens at the last path).
    static void CloseProcessStore();
    // Opens the process store at a file path on another thread (the window opens meanwhile);
    // Get, OpenAt and CloseProcessStore wait for it, and its log lines are written then.
    static void OpenInBackground(const std::filesystem::path& file);

    // The store's port to the disk, for tests: `fault` answers the SQLite result code a step is
    // to fail with (0 lets it run), `committed` hears of every write that reached the disk (a
    // set outside a transaction, or a whole transaction).
    enum class Step { Open, Write };
    struct Port {
        std::function<int(Step)> fault;
        std::function<void()> committed;
    };
    static void SetPort(Port port);

    // Sets made while one is alive (nested ones join the outermost) commit together when the
    // outermost ends; reads see them at once.
    class Transaction {
    public:
        explicit Transaction(PrefStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        PrefStore& store_;
    };

    explicit PrefStore(std::filesystem::path file, Durability durability = Durability::Kept);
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
    // Stores the held changes, if any, then checkpoints the write-ahead log.
    void Flush();
    bool isOpen() const { return db_ != nullptr; }
    // Every key with its value as text (ints and floats in decimal), sorted by key: what a
    // test compares two stores by.
    std::map<std::string, std::string> Dump() const;
    // Changes not yet on disk (a failed write, or an open transaction).
    bool HasHeldChanges() const { return deleteAllHeld_ || !held_.empty(); }
    const std::filesystem::path& path() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, Damaged, Unwritable, Unreadable };
    OpenResult Open();
    OpenResult OpenReadOnly();
    int Setup();
    bool Load(int* rc);
    void Close();
    void Hold(std::string_view key, std::optional<Value> v);
    // Writes the held changes in one transaction unless one is open; false when they stay held.
    // Only a patient commit waits for another process's lock once a fault was logged.
    bool Commit(bool patient = false);
    int WriteHeld();
    // Renames the damaged file (and its side files); false, logged, when the rename fails.
    bool MoveAside(const std::string& reason);

    std::filesystem::path file_;
    Durability durability_ = Durability::Kept;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool memoryOnly_ = false;  // never write this file in this run
    bool faultLogged_ = false;
    int transactionDepth_ = 0;
    std::unordered_map<std::string, Value> cache_;
    // Changes not on disk yet: a value, or a delete (nullopt); a DeleteAll runs first.
    std::map<std::string, std::optional<Value>, std::less<>> held_;
    bool deleteAllHeld_ = false;
};

}  // namespace eng
