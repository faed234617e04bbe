#include "engine/core/PrefStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <memory>
#include <system_error>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
std::unique_ptr<PrefStore>& ProcessStore() {
    static std::unique_ptr<PrefStore> store;
    return store;
}
fs::path& ProcessPath() {
    static fs::path p;
    return p;
}
}  // namespace

fs::path PrefStore::DefaultPath() {
    char* base = SDL_GetPrefPath("smallstudio", "bubblegame");
    fs::path p = base ? fs::path(base) : fs::current_path();
    if (base) SDL_free(base);
    return p / "prefs.db";
}

PrefStore& PrefStore::Get() {
    auto& s = ProcessStore();
    if (!s) {
        if (ProcessPath().empty()) ProcessPath() = DefaultPath();
        s = std::make_unique<PrefStore>(ProcessPath());
    }
    return *s;
}

void PrefStore::OpenAt(const fs::path& file) {
    ProcessStore().reset();
    ProcessPath() = file;
    ProcessStore() = std::make_unique<PrefStore>(file);
}

void PrefStore::CloseProcessStore() { ProcessStore().reset(); }

PrefStore::PrefStore(fs::path file) : file_(std::move(file)) {
    if (!Open() || !Load()) {
        MoveAside("the preference store could not be read");
        if (!Open() || !Load()) {
            Log::Error("PrefStore failed, a fresh store could not be created at " + file_.string() +
                       "; values are kept in memory only");
            if (db_) { sqlite3_close(db_); db_ = nullptr; }
        }
    }
}

PrefStore::~PrefStore() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (db_) sqlite3_close(db_);
}

bool PrefStore::Open() {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (db_) { sqlite3_close(db_); db_ = nullptr; }
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    if (sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs(key,type,ival,fval,sval) VALUES(?1,?2,?3,?4,?5) "
                           "ON CONFLICT(key) DO UPDATE SET type=?2, ival=?3, fval=?4, sval=?5",
                           -1, &upsert_, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

bool PrefStore::Load() {
    if (!db_) return false;
    cache_.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) ?: "") == "ok";
    sqlite3_finalize(st);
    if (!ok) return false;
    if (sqlite3_prepare_v2(db_, "SELECT key,type,ival,fval,sval FROM prefs", -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        int type = sqlite3_column_int(st, 1);
        if (type == 0) cache_[k] = static_cast<int>(sqlite3_column_int64(st, 2));
        else if (type == 1) cache_[k] = static_cast<float>(sqlite3_column_double(st, 3));
        else {
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            cache_[k] = std::string(s ? s : "");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void PrefStore::MoveAside(const std::string& reason) {
    if (upsert_) { sqlite3_finalize(upsert_); upsert_ = nullptr; }
    if (db_) { sqlite3_close(db_); db_ = nullptr; }
    std::error_code ec;
    std::string stamp = DeviceClock::Now().ToText();
    for (char& c : stamp)
        if (c == ' ' || c == ':') c = '-';
    fs::path aside = file_;
    aside += ".damaged-" + stamp;
    if (fs::exists(file_, ec)) fs::rename(file_, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file_;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
    }
    Log::Error("PrefStore failed, " + reason + "; moved aside to " + aside.string() + " and started a fresh store");
    cache_.clear();
}

void PrefStore::Write(std::string_view key, const Value& v) {
    cache_[std::string(key)] = v;
    if (!db_ || !upsert_) return;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(v.index()));
    sqlite3_bind_null(upsert_, 3);
    sqlite3_bind_null(upsert_, 4);
    sqlite3_bind_null(upsert_, 5);
    if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int64(upsert_, 3, *i);
    else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(upsert_, 4, *f);
    else {
        auto& s = std::get<std::string>(v);
        sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE)
        Log::Error(std::string("PrefStore.Set failed, ") + sqlite3_errmsg(db_));
}

int PrefStore::GetInt(std::string_view key, int def) const {
    auto it = cache_.find(std::string(key));
    if (it == cache_.end()) return def;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return def;
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    auto it = cache_.find(std::string(key));
    if (it == cache_.end()) return def;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    auto it = cache_.find(std::string(key));
    if (it == cache_.end()) return std::string(def);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

void PrefStore::SetInt(std::string_view key, int v) { Write(key, Value(v)); }
void PrefStore::SetFloat(std::string_view key, float v) { Write(key, Value(v)); }
void PrefStore::SetString(std::string_view key, std::string_view v) { Write(key, Value(std::string(v))); }

bool PrefStore::HasKey(std::string_view key) const { return cache_.count(std::string(key)) > 0; }

void PrefStore::DeleteKey(std::string_view key) {
    cache_.erase(std::string(key));
    if (!db_) return;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
}

void PrefStore::DeleteAll() {
    cache_.clear();
    if (db_) sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
}

void PrefStore::Flush() {
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace eng
