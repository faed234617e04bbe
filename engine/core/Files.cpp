/*
 * Reads, writes and lists files below two root folders, one for packaged resources and one for the
 * working folder. Names from callers go through SafeRelativePath first, and only the checked
 * result is joined to a root; a rejected name comes back as nothing, false or an empty list. The
 * roots are static and shared by all calls without a lock, so set them before other threads use
 * these classes. A new root applies from the next call on.
 */
#include "engine/core/Files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "BuildSettings.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {

std::optional<fs::path> SafeRelativePath(std::string_view rel) {
    if (rel.empty() || rel.size() > 512) return std::nullopt;
    while (rel.size() >= 2 && rel[0] == '.' && rel[1] == '/') rel.remove_prefix(2);
    if (rel.empty() || rel.front() == '/' || rel.front() == '\\') return std::nullopt;
    fs::path out;
    size_t start = 0;
    // After a trailing slash start equals the size, which substr still accepts: "Levels/" yields
    // "Levels" and then an empty last part. "a//b" has its empty part before another slash and is
    // rejected.
    while (start <= rel.size()) {
        size_t slash = rel.find('/', start);
        std::string_view part = rel.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty()) {
            // A trailing slash names the folder itself.
            if (slash == std::string_view::npos) break;
            return std::nullopt;
        }
        if (part == "." || part == ".." || part.front() == '.') return std::nullopt;
        // Plain ASCII ranges keep the result independent of the locale; a backslash or a colon
        // inside a part fails here too.
        for (char c : part) {
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.' || c == ' ';
            if (!ok) return std::nullopt;
        }
        out /= std::string(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Binary mode keeps line endings as stored. An empty file gives an empty text, not a failure:
// inserting nothing sets the fail bit on ss, while only the state of the input stream is tested.
std::optional<std::string> ReadFileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool WriteFileAtomic(const fs::path& p, std::string_view data) {
    std::error_code ec;
    // The error is not tested here, because a folder that could not be made shows up as a failed
    // open below.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename. The temporary sits beside the
        // target, so the rename stays within one folder.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Buffered bytes go out now, so that a write error is visible in the stream state before
        // the target is replaced.
        out.flush();
        if (!out) {
            // A half-written temporary (a full disk) is not left behind.
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// --- Resources

namespace {
fs::path& ResRoot() {
    static fs::path root = build::kDataDir;
    return root;
}
// The current folder is taken once, at the first use; a later change of the process's folder does
// not move the root.
fs::path& WorkRoot() {
    static fs::path root = fs::current_path();
    return root;
}
// Tried in this order and the first match wins. The empty entry lets a name that already has its
// extension match as it is; with both a.txt and a.json present, "a" means a.txt.
constexpr const char* kTextExtensions[] = {"", ".txt", ".json", ".bytes", ".tsv", ".csv"};
}  // namespace

void Resources::SetRoot(fs::path root) { ResRoot() = std::move(root); }
const fs::path& Resources::Root() { return ResRoot(); }

std::optional<fs::path> Resources::PathOf(std::string_view name) {
    auto rel = SafeRelativePath(name);
    if (!rel) return std::nullopt;
    for (const char* ext : kTextExtensions) {
        fs::path p = ResRoot() / *rel;
        // Appends to the last part without a separator and keeps dots already in the name: "v1.2"
        // becomes "v1.2.txt".
        p += ext;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    auto p = PathOf(name);
    if (!p) return std::nullopt;
    return ReadFileText(*p);
}

bool Resources::Exists(std::string_view name) { return PathOf(name).has_value(); }

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> out;
    fs::path dir = ResRoot();
    if (!folder.empty()) {
        auto rel = SafeRelativePath(folder);
        if (!rel) return out;
        dir /= *rel;
    }
    std::error_code ec;
    // A missing folder sets ec and gives an end iterator, so the list stays empty. Only the last
    // extension is cut, and a.txt beside a.json puts "a" in the list twice.
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

// --- WorkFolder

void WorkFolder::SetRoot(fs::path root) { WorkRoot() = std::move(root); }
const fs::path& WorkFolder::Root() { return WorkRoot(); }

std::optional<fs::path> WorkFolder::Resolve(std::string_view rel) {
    auto r = SafeRelativePath(rel);
    if (!r) return std::nullopt;
    return WorkRoot() / *r;
}

bool WorkFolder::Exists(std::string_view rel) {
    auto p = Resolve(rel);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

std::optional<std::string> WorkFolder::ReadText(std::string_view rel) {
    auto p = Resolve(rel);
    if (!p) return std::nullopt;
    return ReadFileText(*p);
}

bool WorkFolder::WriteTextAtomic(std::string_view rel, std::string_view text) {
    auto p = Resolve(rel);
    if (!p) {
        Log::Error("WorkFolder.WriteTextAtomic failed, unsafe path");
        return false;
    }
    return WriteFileAtomic(*p, text);
}

bool WorkFolder::CreateFolder(std::string_view rel) {
    auto p = Resolve(rel);
    if (!p) return false;
    std::error_code ec;
    fs::create_directories(*p, ec);
    // A folder that already exists counts as success, since create_directories reports no error
    // for it.
    return !ec;
}

bool WorkFolder::Remove(std::string_view rel) {
    auto p = Resolve(rel);
    if (!p) return false;
    std::error_code ec;
    // Removes a file or an empty folder. The answer is false when nothing was there, and also when
    // a folder still has contents.
    return fs::remove(*p, ec);
}

std::vector<std::string> WorkFolder::List(std::string_view rel) {
    std::vector<std::string> out;
    // SafeRelativePath rejects an empty name, so the root itself has to be chosen here.
    auto p = rel.empty() ? std::optional<fs::path>(WorkRoot()) : Resolve(rel);
    if (!p) return out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(*p, ec))
        if (e.is_regular_file()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> WorkFolder::ListTree(std::string_view rel) {
    std::vector<std::string> out;
    auto p = rel.empty() ? std::optional<fs::path>(WorkRoot()) : Resolve(rel);
    if (!p) return out;
    std::error_code ec;
    // An error while stepping ends the walk, and the files found up to then are still sorted and
    // returned.
    for (auto it = fs::recursive_directory_iterator(*p, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().lexically_relative(*p).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
