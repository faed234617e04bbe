/*
 * Runs PrefStore on real SQLite files and compares what a store answers from memory with what a
 * second store opened on the same path reads back. Faults come through the port given to
 * PrefStore::SetPort, whose first callback answers an SQLite error code for a step (0 lets it
 * run), or from file modes, damaged bytes and a competing connection. The port belongs to the
 * process, not to one store, so it is set before the store under test opens and cleared
 * afterwards. Checks that need a killed process or an unprivileged user run in a forked child, and
 * the parent judges the outcome.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <chrono>

#include "engine/core/PrefStore.h"
#include "tests/support/TestEnv.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(PrefStoreTest, TypedValuesAndWrongTypeReadsDefault) {
    auto dir = testenv::TempDir("pref");
    PrefStore s(dir / "p.db");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("a", 7), 7);
    s.SetInt("a", 42);
    s.SetFloat("f", 1.25f);
    s.SetString("s", "héllo");
    EXPECT_EQ(s.GetInt("a"), 42);
    EXPECT_FLOAT_EQ(s.GetFloat("f"), 1.25f);
    EXPECT_EQ(s.GetString("s"), "héllo");
    // A read of the wrong type answers the caller's default and converts nothing: "a" holds the
    // int 42, yet GetString gives "def" and GetFloat 9.5.
    EXPECT_EQ(s.GetString("a", "def"), "def");
    EXPECT_EQ(s.GetInt("s", -1), -1);
    EXPECT_FLOAT_EQ(s.GetFloat("a", 9.5f), 9.5f);
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("a"));
    s.SetInt("b", 1);
    // Opened while s is still open and unflushed, so it sees only what the calls above have
    // already put in the file.
    PrefStore again(dir / "p.db");
    EXPECT_FALSE(again.HasKey("a"));
    EXPECT_EQ(again.GetInt("b"), 1);
}

// A scratch store (a tool's throwaway player) never waits for the disk, yet loses no commit
// to a killed process either.
TEST(PrefStoreTest, KeepsEveryCommittedValueWhenTheProcessIsKilled) {
    for (const PrefStore::Durability durability : {PrefStore::Durability::Kept, PrefStore::Durability::Scratch}) {
        const bool kept = durability == PrefStore::Durability::Kept;
        SCOPED_TRACE(kept ? "kept" : "scratch");
        auto file = testenv::TempDir(kept ? "kill" : "killscratch") / "p.db";
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Opened after the fork, since an SQLite connection must not be carried into a child
            // process.
            PrefStore s(file, durability);
            for (int i = 0; i < 50; ++i) s.SetInt("k" + std::to_string(i), i * 3);
            {
                // The block ends the transaction before the kill. Inside it the two sets would
                // still be uncommitted and rightly lost.
                PrefStore::Transaction t(s);
                s.SetInt("pair.a", 1);
                s.SetInt("pair.b", 2);
            }
            s.SetString("last", "set right before the kill");
            // SIGKILL cannot be caught, so no destructor or exit handler gets to store anything:
            // what the parent finds was in the file when each call returned.
            kill(getpid(), SIGKILL);
            // Reached only if the kill fails. The child then ends with a normal exit, which the
            // parent's WIFSIGNALED check reports, and never runs on into the parent's part of the
            // test.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        PrefStore s(file);
        // The default -1 is none of the stored values (0 to 147), so a lost k0 is told apart from
        // its real value 0.
        for (int i = 0; i < 50; ++i) EXPECT_EQ(s.GetInt("k" + std::to_string(i), -1), i * 3);
        EXPECT_EQ(s.GetInt("pair.a"), 1);
        EXPECT_EQ(s.GetInt("pair.b"), 2);
        EXPECT_EQ(s.GetString("last"), "set right before the kill");
    }
}

TEST(PrefStoreTest, RecoversFromDamagedFiles) {
    for (int variant = 0; variant < 2; ++variant) {
        auto dir = testenv::TempDir("bad");
        auto file = dir / "p.db";
        // Variant 0 never was a database; variant 1 is a real one cut to a third of its length.
        if (variant == 0) {
            std::ofstream(file) << "this is not a database at all, just garbage bytes \x01\x02\x03";
        } else {
            {
                PrefStore s(file);
                // At least 20,000 bytes of values, so the file spans several pages and the cut
                // below leaves the header but takes away pages it counts on.
                for (int i = 0; i < 200; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'x'));
                s.Flush();
            }
            // A log left beside the file could give SQLite back the pages the cut removes. If
            // there is none, remove just returns false.
            fs::remove(dir / "p.db-wal");
            fs::resize_file(file, fs::file_size(file) / 3);
        }
        testenv::LogCapture logs;
        PrefStore s(file);
        EXPECT_TRUE(s.isOpen());
        // Only the garbage file must give an error line. For the cut one the test asks just that
        // the store opens and keeps new values.
        if (variant == 0) {
            EXPECT_GE(logs.Count(LogLevel::Error), 1);
        }
        s.SetInt("fresh", 5);
        EXPECT_EQ(s.GetInt("fresh"), 5);
        PrefStore again(file);
        EXPECT_EQ(again.GetInt("fresh"), 5);
    }
}

namespace {

// Bare names in a set, so that comparisons don't depend on the order the directory is listed in.
std::set<std::string> FilesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

bool AnyMovedAside(const fs::path& dir) {
    for (const std::string& name : FilesIn(dir))
        if (name.find(".damaged-") != std::string::npos) return true;
    return false;
}

// What another process would read from the file now.
int OnDisk(const fs::path& file, const char* key) {
    // This store goes through the same port, so a fault still switched on applies to it as well.
    // With only Write failing it can still read.
    PrefStore other(file);
    return other.GetInt(key, -1);
}

// Runs check in a child process as an unprivileged user, so that file modes hold even when the
// tests run as root. check answers what went wrong (empty when all held).
std::string AsUnprivileged(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    // Output still buffered would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        // The group goes first: once the user is no longer root, the process may not change its
        // group. When not started as root, the check runs as the current user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) result = "cannot drop root";
        if (result.empty()) result = check();
        // Success is sent as a word, so that an empty pipe can only mean the child ended without
        // answering.
        if (result.empty()) result = "ok";
        ssize_t written = write(fds[1], result.data(), result.size());
        (void)written;
        _exit(0);
    }
    // While the parent holds its own write end, read never reports the end and the loop below
    // would hang.
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    // Waits only after reading to the end; a child blocked on a full pipe would otherwise never
    // exit.
    waitpid(pid, nullptr, 0);
    return out == "ok" ? "" : (out.empty() ? "the child died" : out);
}

// Starts each test from a closed store file holding coins 100 and level 7, the last good state
// that later checks compare with.
class PrefStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        dir = testenv::TempDir("faults");
        file = dir / "p.db";
        PrefStore s(file);
        s.SetInt("coins", 100);
        s.SetInt("level", 7);
    }
    // The callbacks refer to locals of the test body, which are gone by now. This also runs when
    // an ASSERT left the test early.
    void TearDown() override { PrefStore::SetPort({}); }
    fs::path dir, file;
};

}  // namespace

TEST_F(PrefStoreFaultTest, FailingWritesAreHeldInMemoryAndStoredOnceWritesSucceed) {
    for (int code : {SQLITE_FULL, SQLITE_IOERR, SQLITE_READONLY, SQLITE_BUSY}) {
        SCOPED_TRACE(sqlite3_errstr(code));
        // Puts coins back to 100 and level to 7, as the round before left 300 and 8. The port must
        // be clear here, or these writes would fail too.
        SetUp();
        bool failing = true;
        // Only the Write step fails, so the store opens and reads its file as usual.
        PrefStore::SetPort({[&](PrefStore::Step step) { return failing && step == PrefStore::Step::Write ? code : 0; }, nullptr});
        testenv::LogCapture logs;
        PrefStore s(file);
        s.SetInt("coins", 250);
        s.SetInt("level", 8);
        // Set twice while held: the later value wins, and 300, not 250, is what the flush stores.
        s.SetInt("coins", 300);
        EXPECT_EQ(s.GetInt("coins"), 300);  // the game plays on with its changes
        EXPECT_TRUE(s.HasHeldChanges());
        // Three sets failed but one line is logged, and the successful flush adds none.
        EXPECT_EQ(logs.Count(LogLevel::Error), 1);
        EXPECT_TRUE(logs.Contains("changes are kept in memory and retried"));
        EXPECT_EQ(OnDisk(file, "coins"), 100);  // the file still holds the last good state
        EXPECT_FALSE(AnyMovedAside(dir));

        failing = false;
        s.Flush();  // a pause or quit
        EXPECT_FALSE(s.HasHeldChanges());
        EXPECT_EQ(OnDisk(file, "coins"), 300);
        EXPECT_EQ(OnDisk(file, "level"), 8);
        EXPECT_EQ(logs.Count(LogLevel::Error), 1);
        PrefStore::SetPort({});  // its fault reads this round's flag
    }
}

TEST_F(PrefStoreFaultTest, AStoreThatCannotBeOpenedForWritingKeepsWhatItReadAndItsFile) {
    // A full disk: the journal's side files cannot be made.
    bool full = true;
    // Fails whichever step asks, from the opening on, where the test above fails only writes.
    PrefStore::SetPort({[&](PrefStore::Step) { return full ? SQLITE_FULL : 0; }, nullptr});
    testenv::LogCapture logs;
    PrefStore s(file);
    EXPECT_EQ(s.GetInt("coins"), 100);
    EXPECT_EQ(s.GetInt("level"), 7);
    EXPECT_EQ(logs.Count(LogLevel::Error), 1);
    EXPECT_TRUE(logs.Contains("cannot be written; the game runs on with what it read"));
    EXPECT_FALSE(AnyMovedAside(dir));
    s.SetInt("coins", 120);
    EXPECT_EQ(logs.Count(LogLevel::Error), 1);
    full = false;
    s.SetInt("level", 9);  // the next set stores what was held with it
    EXPECT_FALSE(s.HasHeldChanges());
    EXPECT_EQ(OnDisk(file, "coins"), 120);
    EXPECT_EQ(OnDisk(file, "level"), 9);
}

TEST_F(PrefStoreFaultTest, ReadOnlyFilesAndFoldersKeepTheirProgressAndNothingIsMoved) {
    // The child may run as another user than the one who made this folder, and must create its own
    // folders in it.
    fs::permissions(dir, fs::perms::all);
    std::string problems = AsUnprivileged([&]() -> std::string {
        std::string out;
        // Failures are gathered as text, because a gtest expectation failing in the child would
        // never reach the parent's results.
        auto expect = [&out](bool ok, const std::string& what) {
            if (!ok) out += what + "; ";
        };
        // lock takes write access away before the store opens; unlock gives it back while that
        // store is still open, so that its flush can succeed.
        struct Case {
            const char* what;
            std::function<void(const fs::path&)> lock, unlock;
        };
        const Case cases[] = {
            {"read-only file", [](const fs::path& f) { fs::permissions(f, fs::perms::owner_read); },
             // SQLite made the journal's side files as read-only as the store: all are given back.
             [](const fs::path& f) {
                 for (const auto& e : fs::directory_iterator(f.parent_path()))
                     fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write);
             }},
            {"read-only folder",
             [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
             [](const fs::path& f) { fs::permissions(f.parent_path(), fs::perms::owner_all); }},
        };
        int n = 0;
        for (const Case& c : cases) {
            fs::path folder = fs::path(dir) / ("case" + std::to_string(n++));
            fs::create_directory(folder);
            fs::path f = folder / "p.db";
            { PrefStore fresh(f); fresh.SetInt("coins", 100); }
            c.lock(f);
            {
                testenv::LogCapture logs;
                PrefStore s(f);
                expect(s.GetInt("coins") == 100, std::string(c.what) + ": progress not read");
                s.SetInt("coins", 140);
                s.SetInt("stars", 3);
                expect(s.GetInt("coins") == 140, std::string(c.what) + ": change lost in memory");
                // One error line in all for the open and both sets.
                expect(logs.Count(LogLevel::Error) == 1,
                       std::string(c.what) + ": " + std::to_string(logs.Count(LogLevel::Error)) + " errors");
                expect(!AnyMovedAside(folder), std::string(c.what) + ": moved aside");
                c.unlock(f);
                s.Flush();
                expect(!s.HasHeldChanges(), std::string(c.what) + ": still held after the flush");
            }
            expect(OnDisk(f, "coins") == 140 && OnDisk(f, "stars") == 3, std::string(c.what) + ": not stored");
        }

        // A damaged file in a folder that refuses the rename: left as it is, the failure logged.
        fs::path folder = fs::path(dir) / "damaged";
        fs::create_directory(folder);
        fs::path f = folder / "p.db";
        std::ofstream(f) << "no database in here";
        // The folder can be listed and entered, but nothing in it can be created, renamed or
        // removed.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        {
            testenv::LogCapture logs;
            PrefStore s(f);
            s.SetInt("coins", 5);
            expect(s.GetInt("coins") == 5, "damaged: no value in memory");
            expect(logs.Contains("failed (Permission denied)"), "damaged: the failed move is not logged");
            expect(!logs.Contains("moved aside to"), "damaged: a move is claimed");
        }
        fs::permissions(folder, fs::perms::owner_all);
        // Exactly one name: neither a renamed copy nor a journal side file was left behind.
        expect(FilesIn(folder) == std::set<std::string>{"p.db"}, "damaged: the folder changed");
        return out;
    });
    EXPECT_EQ(problems, "");
}

TEST_F(PrefStoreFaultTest, ALockedStoreKeepsProgressAndStoresItOnceTheLockIsGone) {
    PrefStore s(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once and keeps it until the COMMIT below, so the set
    // in between cannot be written. The row's type 0 with its value in ival is what GetInt reads
    // back as 1 at the end.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs(key,type,ival) VALUES('theirs',0,1)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    testenv::LogCapture logs;
    s.SetInt("coins", 180);
    EXPECT_EQ(s.GetInt("coins"), 180);
    EXPECT_TRUE(s.HasHeldChanges());
    EXPECT_EQ(logs.Count(LogLevel::Error), 1);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    s.Flush();
    EXPECT_FALSE(s.HasHeldChanges());
    EXPECT_EQ(OnDisk(file, "coins"), 180);
    // Both writers' values are there: the held change was added to the file and did not replace
    // what the other connection stored.
    EXPECT_EQ(OnDisk(file, "theirs"), 1);
    EXPECT_FALSE(AnyMovedAside(dir));
}

TEST_F(PrefStoreFaultTest, AFolderIsNoStoreAndIsLeftAlone) {
    fs::path folder = dir / "not-a-file";
    fs::create_directory(folder);
    std::ofstream(folder / "keep.txt") << "mine";
    testenv::LogCapture logs;
    {
        PrefStore s(folder);
        s.SetInt("coins", 3);
        EXPECT_EQ(s.GetInt("coins"), 3);
    }
    EXPECT_TRUE(logs.Contains("is a folder; values are kept in memory only"));
    // The folder's content is unchanged, so no database was made inside it either.
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{"keep.txt"});
    EXPECT_FALSE(AnyMovedAside(dir));
}

TEST_F(PrefStoreFaultTest, ATransactionCommitsItsSetsAsOne) {
    int commits = 0;
    // The second callback counts commits; the null first one leaves every step to run.
    PrefStore::SetPort({nullptr, [&] { ++commits; }});
    PrefStore s(file);
    {
        PrefStore::Transaction outer(s);
        s.SetInt("coins", 1);
        {
            PrefStore::Transaction inner(s);  // joins the outer one
            s.SetInt("level", 2);
            s.DeleteKey("coins");
        }
        // The inner transaction has ended by now, yet only the end of the outer one commits.
        EXPECT_EQ(commits, 0);
        EXPECT_EQ(s.GetInt("level"), 2);  // read at once
        // Another connection still sees the old level, while s itself already answers 2.
        EXPECT_EQ(OnDisk(file, "level"), 7);
    }
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(OnDisk(file, "level"), 2);
    // Set to 1 and then deleted within the transaction: neither that value nor the fixture's 100
    // remains, and -1 stands for a missing key.
    EXPECT_EQ(OnDisk(file, "coins"), -1);
    s.SetInt("coins", 4);
    // Outside a transaction a set commits by itself.
    EXPECT_EQ(commits, 2);
}

TEST_F(PrefStoreFaultTest, AStoreThatCannotBeReadAtAllIsNeverWrittenInThatRun) {
    fs::permissions(dir, fs::perms::all);
    std::string problems = AsUnprivileged([&]() -> std::string {
        std::string out;
        fs::path folder = dir / "unreadable";
        fs::create_directory(folder);
        fs::path f = folder / "p.db";
        { PrefStore fresh(f); fresh.SetInt("coins", 100); }
        fs::permissions(f, fs::perms::none);  // no one may read it, nor write it
        {
            testenv::LogCapture logs;
            PrefStore s(f);
            if (s.GetInt("coins", -1) != -1) out += "something was read; ";
            s.SetInt("coins", 1000);  // a first launch's grant, say
            if (s.GetInt("coins") != 1000) out += "no value in memory; ";
            // Access comes back before the flush on purpose. A store that merely held its changes
            // would now write 1000 over the 100 it never saw; this one must stay in memory for the
            // whole run.
            fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
            s.Flush();
            if (logs.Count(LogLevel::Error) != 1) out += std::to_string(logs.Count(LogLevel::Error)) + " errors; ";
            if (!logs.Contains("cannot be read; it is left as it is and values are kept in memory only"))
                out += "no error line; ";
        }
        // This run's values never reached the file it could not read.
        if (OnDisk(f, "coins") != 100) out += "the file was written; ";
        if (AnyMovedAside(folder)) out += "moved aside; ";
        return out;
    });
    EXPECT_EQ(problems, "");
}

// The window's start opens the store on another thread; whoever asks for it first waits, and
// the store's log lines come then, on the asking thread, as the serial open gave them.
TEST(PrefStoreTest, AStoreOpenedInTheBackgroundIsTheOneGetGivesWithItsLogLines) {
    auto dir = testenv::TempDir("background");
    {
        PrefStore s(dir / "kept.db");
        s.SetInt("coins", 120);
    }
    std::ofstream(dir / "bad.db") << "this is not a database at all, just garbage bytes \x01\x02\x03";
    for (const char* name : {"kept.db", "bad.db"}) {
        testenv::LogCapture logs;
        PrefStore::OpenInBackground(dir / name);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the open is done by now
        // Holds for the bad file too: its error line is kept back until Get is called and appears
        // only in the check below.
        EXPECT_EQ(logs.lines().size(), 0u) << name;
        PrefStore& s = PrefStore::Get();
        EXPECT_TRUE(s.isOpen()) << name;
        if (std::string(name) == "kept.db") {
            EXPECT_EQ(s.GetInt("coins"), 120);
            EXPECT_EQ(logs.lines().size(), 0u);
        } else {
            EXPECT_GE(logs.Count(LogLevel::Error), 1);
        }
        s.SetInt("fresh", 5);
        EXPECT_EQ(&PrefStore::Get(), &s);
        // Ends the process's store, so that the next round can open another file; the value is
        // then read back through a store of its own.
        PrefStore::CloseProcessStore();
        EXPECT_EQ(PrefStore(dir / name).GetInt("fresh"), 5) << name;
    }
    // Closed before anyone asked: the open is waited for and nothing is lost.
    PrefStore::OpenInBackground(dir / "kept.db");
    PrefStore::CloseProcessStore();
    EXPECT_EQ(PrefStore(dir / "kept.db").GetInt("coins"), 120);
}
