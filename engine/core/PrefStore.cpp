/*
 * Serves preferences from an in-memory map loaded from an SQLite file, and writes changes back as
 * they are made. A change goes into cache_ for reading and held_ for writing; Commit stores the
 * held ones in one SQL transaction. A failed write keeps them for the next set, flush or the
 * destructor. The process-wide store opens on first use or on a worker thread, which FinishOpening
 * must join before the store is touched. A damaged file is moved aside, while one that cannot be
 * read stays in place and values live in memory only.
 */
#include "engine/core/PrefStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
std::unique_ptr<PrefStore>& ProcessStore() {
    static std::unique_ptr<PrefStore> store;
    return store;
}
// Where the process store lives and how it is kept: a reopen after a close opens it alike.
struct Place {
    fs::path file;
    PrefStore::Durability durability = PrefStore::Durability::Kept;
};
Place& ProcessPlace() {
    static Place p;
    return p;
}
// The store being opened on another thread, and its log lines.
struct Opening {
    ~Opening() {
        // Destroying a std::thread that is still joinable ends the process, so an opening nobody
        // waited for is joined here.
        if (worker.joinable()) worker.join();
    }
    std::thread worker;
    fs::path file;
    std::unique_ptr<PrefStore> store;
    std::vector<Log::Held> messages;
};
Opening& Pending() {
    static Opening o;
    return o;
}
// The opening store becomes the process store, its log lines written here.
void FinishOpening() {
    Opening& o = Pending();
    // A joinable worker means an opening is outstanding. After the join this is false, so repeated
    // calls cost nothing.
    if (!o.worker.joinable()) return;
    // The worker writes store and messages without a lock; the join is what makes them ready to
    // read here.
    o.worker.join();
    // Null if the worker's opening threw. The place is recorded all the same, so Get can open that
    // file itself.
    ProcessStore() = std::move(o.store);
    ProcessPlace() = {o.file, PrefStore::Durability::Kept};
    const std::vector<Log::Held> messages = std::move(o.messages);
    o.messages.clear();
    Log::WriteHeld(messages);
}
struct PortState {
    PrefStore::Port port;
};
PrefStore::Port& ThePort() { return ResettableState<PortState>().port; }

int Fault(PrefStore::Step step) {
    auto& f = ThePort().fault;
    // Lets the port put an error code in place of a real step; with no hook set, the step goes
    // ahead.
    return f ? f(step) : SQLITE_OK;
}

// A lock held by another process is waited for briefly: the main thread must not stall.
constexpr int kBusyTimeoutMs = 250;

bool IsDamage(int rc) {
    // Extended SQLite codes keep the primary code in the low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xff is 11, SQLITE_CORRUPT, and so counts as damage.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string CodeText(int rc) { return sqlite3_errstr(rc); }
}  // namespace

fs::path PrefStore::DefaultPath() {
    char* base = SDL_GetPrefPath("smallstudio", "bubblegame");
    // SDL returns null when it has no such folder; the current directory is used then. A returned
    // string must be released with SDL_free.
    fs::path p = base ? fs::path(base) : fs::current_path();
    if (base) SDL_free(base);
    return p / "prefs.db";
}

PrefStore& PrefStore::Get() {
    FinishOpening();
    auto& s = ProcessStore();
    if (!s) {
        // An empty path means no place was chosen yet. After CloseProcessStore the place is still
        // known, so the same file is opened again.
        if (ProcessPlace().file.empty()) ProcessPlace() = {DefaultPath(), Durability::Kept};
        s = std::make_unique<PrefStore>(ProcessPlace().file, ProcessPlace().durability);
    }
    return *s;
}

void PrefStore::OpenAt(const fs::path& file, Durability durability) {
    FinishOpening();
    // The old store goes first: its destructor writes held changes and closes the file before the
    // new store reads, which matters when both use one path.
    ProcessStore().reset();
    ProcessPlace() = {file, durability};
    ProcessStore() = std::make_unique<PrefStore>(file, durability);
}

void PrefStore::CloseProcessStore() {
    FinishOpening();
    ProcessStore().reset();
}

void PrefStore::OpenInBackground(const fs::path& file) {
    FinishOpening();
    ProcessStore().reset();
    ThePort();  // made here: its reset hook is registered on this thread
    Opening& o = Pending();
    o.file = file;
    try {
        // The captured Opening is a static, so it outlives the worker. Its fields belong to the
        // worker until FinishOpening joins it.
        o.worker = std::thread([&o] {
            Log::Hold();
            // An exception leaving a thread function would end the process.
            try {
                o.store = std::make_unique<PrefStore>(o.file);
            } catch (...) {
                o.store.reset();  // the first Get opens it again, on its own thread
            }
            o.messages = Log::TakeHeld();
        });
    } catch (const std::system_error&) {
        OpenAt(file);  // no thread to be had: open it here
    }
}

void PrefStore::SetPort(Port port) { ThePort() = std::move(port); }

PrefStore::Transaction::Transaction(PrefStore& store) : store_(store) { ++store_.transactionDepth_; }

// Scopes nest, and only the outermost one writes. There is no rollback: changes made before an
// exception left the scope are written as well.
PrefStore::Transaction::~Transaction() {
    if (--store_.transactionDepth_ == 0) store_.Commit();
}

PrefStore::PrefStore(fs::path file, Durability durability) : file_(std::move(file)), durability_(durability) {
    std::error_code ec;
    if (fs::is_directory(file_, ec)) {
        // A folder is nobody's store: it is left alone.
        Log::Error("PrefStore.Open failed, " + file_.string() + " is a folder; values are kept in memory only");
        memoryOnly_ = true;
        return;
    }
    // A damaged file is moved away and opening is tried once more. If writing is refused but the
    // file exists, it is read through a read-only connection, so the game still starts with its
    // stored values.
    OpenResult r = Open();
    if (r == OpenResult::Damaged) {
        if (!MoveAside("the preference store is damaged")) return;
        r = Open();
    }
    if (r == OpenResult::Ok) return;
    Close();
    const bool existed = fs::exists(file_, ec);
    if (r == OpenResult::Unwritable && existed) {
        r = OpenReadOnly();
        // The values are in cache_ by now. Without a connection, the next Commit opens a writable
        // one.
        Close();
        if (r == OpenResult::Damaged) {
            // A fresh store is tried at the next set, in its place.
            MoveAside("the preference store is damaged");
            return;
        }
    }
    if (r == OpenResult::Ok) {
        Log::Error("PrefStore.Open failed, " + file_.string() +
                   " cannot be written; the game runs on with what it read and retries its changes");
        // This fault has been reported, so Commit stays quiet about it until a write succeeds.
        faultLogged_ = true;
    } else if (existed) {
        Log::Error("PrefStore.Open failed, " + file_.string() +
                   " cannot be read; it is left as it is and values are kept in memory only");
        // Contents that could not be read must not be overwritten, so Commit discards held changes
        // from here on instead of retrying.
        memoryOnly_ = true;
    } else {
        Log::Error("PrefStore.Open failed, " + file_.string() +
                   " cannot be created; changes are kept in memory and retried");
        faultLogged_ = true;
    }
}

PrefStore::~PrefStore() {
    // The last chance for changes a failed write held back.
    if (transactionDepth_ == 0) Commit(true);
    Close();
}

void PrefStore::Close() {
    // The statement goes first, because sqlite3_close refuses a connection with unfinalized
    // statements. Nulling both pointers makes repeated calls harmless.
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

int PrefStore::Setup() {
    // Set first, so that the setup statements also wait for a lock.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    const std::string setup =
        std::string("PRAGMA journal_mode=WAL;") +
        (durability_ == Durability::Scratch ? "PRAGMA synchronous=OFF;" : "PRAGMA synchronous=NORMAL;") +
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);";
    int rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    // Prepared after the table exists, since SQLite resolves table names while preparing.
    return sqlite3_prepare_v2(db_,
                              "INSERT INTO prefs(key,type,ival,fval,sval) VALUES(?1,?2,?3,?4,?5) "
                              "ON CONFLICT(key) DO UPDATE SET type=?2, ival=?3, fval=?4, sval=?5",
                              -1, &upsert_, nullptr);
}

PrefStore::OpenResult PrefStore::Open() {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    // The first failing step decides the result, and later steps are skipped. Failures other than
    // damage are reported as Unwritable, even one met while loading.
    int rc = Fault(Step::Open);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = Setup();
    if (rc == SQLITE_OK && Load(&rc)) return OpenResult::Ok;
    // SQLite may hand out a handle even when opening fails, so it is closed on this path too.
    Close();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unwritable;
}

PrefStore::OpenResult PrefStore::OpenReadOnly() {
    // A read-only folder cannot hold the journal's side files: read the file as it is.
    for (const char* uri : {"", "?immutable=1"}) {
        // The second try adds immutable=1, which tells SQLite the file will not change, so it
        // needs neither locks nor side files. Damage ends the loop at once.
        std::string name = "file:" + file_.string() + uri;
        int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK && Load(&rc)) return OpenResult::Ok;
        Close();
        if (IsDamage(rc)) return OpenResult::Damaged;
    }
    return OpenResult::Unreadable;
}

bool PrefStore::Load(int* rc) {
    // On failure the cache is left empty and *rc tells the cause, which Open uses to tell damage
    // from other trouble.
    cache_.clear();
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    if (*rc != SQLITE_OK) return false;
    int step = sqlite3_step(st);
    bool ok = step == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) ?: "") == "ok";
    sqlite3_finalize(st);
    if (!ok) {
        // A check that ran and found faults is damage; one that could not run is not.
        *rc = step == SQLITE_ROW ? SQLITE_CORRUPT : step;
        return false;
    }
    *rc = sqlite3_prepare_v2(db_, "SELECT key,type,ival,fval,sval FROM prefs", -1, &st, nullptr);
    if (*rc != SQLITE_OK) return false;
    while ((step = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // SQLite allows NULL in a TEXT primary key; such a row has no usable name.
        if (!k) continue;
        int type = sqlite3_column_int(st, 1);
        // The type column is the index of the alternative in Value, as WriteHeld stores it.
        // Reordering those alternatives would misread existing files.
        if (type == 0) cache_[k] = static_cast<int>(sqlite3_column_int64(st, 2));
        else if (type == 1) cache_[k] = static_cast<float>(sqlite3_column_double(st, 3));
        else {
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            cache_[k] = std::string(s ? s : "");
        }
    }
    sqlite3_finalize(st);
    *rc = step == SQLITE_DONE ? SQLITE_OK : step;
    // A read that stopped halfway must not pass for the full set.
    if (*rc != SQLITE_OK) cache_.clear();
    return *rc == SQLITE_OK;
}

bool PrefStore::MoveAside(const std::string& reason) {
    // The connection is released before its file is renamed.
    Close();
    std::error_code ec;
    std::string stamp = DeviceClock::Now().ToText();
    // Spaces and colons become dashes to suit file names, so "12:30" turns into "12-30".
    for (char& c : stamp)
        if (c == ' ' || c == ':') c = '-';
    fs::path aside = file_;
    aside += ".damaged-" + stamp;
    cache_.clear();
    fs::rename(file_, aside, ec);
    if (ec) {
        Log::Error("PrefStore.Open failed, " + reason + "; moving it aside to " + aside.string() + " failed (" +
                   ec.message() + "), so it is left as it is and values are kept in memory only");
        memoryOnly_ = true;
        return false;
    }
    // The journal's side files follow the database; left behind, they would lie beside the fresh
    // store under the names SQLite expects for it.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file_;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        if (fs::exists(side, ec)) fs::rename(side, sideAside, ec);
    }
    Log::Error("PrefStore.Open failed, " + reason + "; moved aside to " + aside.string() + " and started a fresh store");
    return true;
}

void PrefStore::Hold(std::string_view key, std::optional<Value> v) {
    // Copied here because v is moved into held_ below. An empty v means deletion: gone from the
    // cache, but kept in held_ as an order to delete the row. Each key holds its latest change
    // only, so setting 5 and then 7 in one transaction writes just 7.
    if (v) cache_[std::string(key)] = *v;
    else cache_.erase(std::string(key));
    held_[std::string(key)] = std::move(v);
    Commit();
}

bool PrefStore::Commit(bool patient) {
    // Also true while a transaction is open, so true does not prove that anything reached the
    // file.
    if (transactionDepth_ > 0 || !HasHeldChanges()) return true;
    if (memoryOnly_) {
        // There is nowhere to write, so the list is emptied rather than left to grow; cache_ still
        // has the values.
        held_.clear();
        deleteAllHeld_ = false;
        return false;
    }
    int rc = SQLITE_OK;
    if (!db_) {
        // Reopen to write; what this run read and changed stays as it is in memory.
        std::error_code ec;
        if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
        rc = Fault(Step::Open);
        if (rc == SQLITE_OK)
            rc = sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // Setup without Load: reading the file now would replace newer values in cache_.
        if (rc == SQLITE_OK) rc = Setup();
        if (rc != SQLITE_OK) Close();
    }
    // While a fault lasts, a set retries without waiting for a lock: only a flush waits.
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db_, patient || !faultLogged_ ? kBusyTimeoutMs : 0);
    if (rc == SQLITE_OK) rc = WriteHeld();
    if (rc != SQLITE_OK) {
        // The retry opens afresh: a connection made while the file was read-only stays so.
        Close();
        // One line per fault, however many sets fail while it lasts.
        if (!faultLogged_) {
            Log::Error("PrefStore.Set failed, " + CodeText(rc) + "; " + std::to_string(held_.size()) +
                       " changes are kept in memory and retried");
            faultLogged_ = true;
        }
        return false;
    }
    // Cleared only after the SQL commit succeeded; before that, held_ is what a retry writes.
    held_.clear();
    deleteAllHeld_ = false;
    if (faultLogged_) {
        Log::Info("PrefStore: the held changes are stored");
        faultLogged_ = false;
    }
    // Called last, when the held state is already settled.
    if (auto& committed = ThePort().committed) committed();
    return true;
}

int PrefStore::WriteHeld() {
    int rc = Fault(Step::Write);
    if (rc != SQLITE_OK) return rc;
    // Takes the write lock at the start, so a competing writer shows up here and not halfway
    // through the rows.
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
    // The wipe precedes the rows: DeleteAll empties held_, so whatever is held now was set after
    // it and must survive.
    if (deleteAllHeld_) rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    sqlite3_stmt* del = nullptr;
    for (auto it = held_.begin(); rc == SQLITE_OK && it != held_.end(); ++it) {
        const std::string& key = it->first;
        if (!it->second) {
            // Prepared at the first deletion and reused for later ones.
            if (!del) rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key=?1", -1, &del, nullptr);
            if (rc != SQLITE_OK) break;
            sqlite3_reset(del);
            sqlite3_bind_text(del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(del) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
            continue;
        }
        const Value& v = *it->second;
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(v.index()));
        // Bindings survive a reset. Without these nulls, an int written after a string would carry
        // the earlier row's text in sval.
        sqlite3_bind_null(upsert_, 3);
        sqlite3_bind_null(upsert_, 4);
        sqlite3_bind_null(upsert_, 5);
        if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int64(upsert_, 3, *i);
        else if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(upsert_, 4, *f);
        else {
            auto& s = std::get<std::string>(v);
            sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        rc = sqlite3_step(upsert_) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
    if (del) sqlite3_finalize(del);
    sqlite3_reset(upsert_);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    // The result is ignored so that rc keeps the original error. No row of the batch stays, and
    // the caller still has them all in held_.
    if (rc != SQLITE_OK) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

int PrefStore::GetInt(std::string_view key, int def) const {
    auto it = cache_.find(std::string(key));
    if (it == cache_.end()) return def;
    // No conversion between types: a key stored as a float gives def here, though HasKey reports
    // it.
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

void PrefStore::SetInt(std::string_view key, int v) { Hold(key, Value(v)); }
void PrefStore::SetFloat(std::string_view key, float v) { Hold(key, Value(v)); }
void PrefStore::SetString(std::string_view key, std::string_view v) { Hold(key, Value(std::string(v))); }

std::map<std::string, std::string> PrefStore::Dump() const {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : cache_) {
        if (auto* i = std::get_if<int>(&value)) out[key] = std::to_string(*i);
        else if (auto* f = std::get_if<float>(&value)) out[key] = std::to_string(*f);
        else out[key] = std::get<std::string>(value);
    }
    return out;
}

bool PrefStore::HasKey(std::string_view key) const { return cache_.count(std::string(key)) > 0; }

void PrefStore::DeleteKey(std::string_view key) { Hold(key, std::nullopt); }

void PrefStore::DeleteAll() {
    cache_.clear();
    // Earlier changes are overtaken by the wipe, so only the flag is kept. Inside a transaction,
    // later sets collect in held_ and are written after the wipe.
    held_.clear();
    deleteAllHeld_ = true;
    Commit();
}

void PrefStore::Flush() {
    if (transactionDepth_ == 0) Commit(true);
    // Moves the write-ahead log into the main file as far as possible without waiting for other
    // users. After a failed commit there is no connection and this is skipped.
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace eng
