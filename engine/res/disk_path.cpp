// Resolution of content names to disk paths.
#include "engine/res/disk_path.h"

#include "engine/core/text_string.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Finds an entry of directory whose name equals component without regard to case.
bool FindIgnoringCase(const std::string& directory, const std::string& component,
                      std::string& found) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) {
        return false;
    }
    bool matched = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualsIgnoringCase(entry->d_name, component.c_str())) {
            found = entry->d_name;
            matched = true;
            break;
        }
    }
    ::closedir(dir);
    return matched;
}

} // namespace

std::string ResolveDiskPath(const char* name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty() || Exists(path)) {
        return path;
    }
    // Walk the components; the first one that cannot be matched ends the search and the rest
    // is kept as written (a file about to be created, or one that is simply absent).
    std::string resolved;
    size_t start = 0;
    if (path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string component = path.substr(start, end - start);
        std::string directory = resolved;
        if (!component.empty() && component != "." && component != "..") {
            std::string candidate = directory + component;
            std::string match;
            if (!Exists(candidate) && FindIgnoringCase(directory, component, match)) {
                component = match;
            } else if (!Exists(candidate)) {
                return resolved + path.substr(start);
            }
        }
        resolved += component;
        if (end < path.size()) {
            resolved += '/';
        }
        start = end + 1;
    }
    return resolved;
}

FILE* OpenDiskFile(const char* name, const char* mode) {
    std::string path = ResolveDiskPath(name);
    if (mode[0] == 'r') {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            return nullptr;
        }
    }
    return std::fopen(path.c_str(), mode);
}
