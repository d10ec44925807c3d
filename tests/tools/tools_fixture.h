// Shared helpers for the content tool tests: a temporary folder, running contentgen on a manifest
// folder, and small file edits that break a generated tree in one way.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace toolstest {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/content-test-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string& rel) const { return (fs::path(path_) / rel).string(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs contentgen; returns its exit status. Without `extra` the server scenarios are left out, so
// a small manifest gives a small tree.
inline int runContentgen(const std::string& manifests, const std::string& out, const std::string& cache,
                         const std::string& extra = "--scenarios ''") {
    std::string command = std::string(CONTENTGEN_PATH) + " --out '" + out + "' --manifests '" + manifests + "'" +
                          (cache.empty() ? "" : " --cache '" + cache + "'") + " " + extra + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace toolstest
