// A batch of files replaced together: each new file is first written to a temporary file beside its
// target, and only when every one is complete are they renamed over their targets. A failure before
// that leaves every old file as it was; temporary files never outlive the batch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace face_tool {

class FileBatch {
public:
    // Files go into `folder`, which must exist.
    explicit FileBatch(std::string folder);
    // Removes the temporary files of a batch that was not committed.
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // A new, empty temporary file that will become `name` in the folder; its path, or empty with
    // `error` set.
    std::string stage(const std::string& name, std::string& error);
    // Stages `name` with the given contents.
    bool stageBytes(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error);
    // Forces every staged file to disk and renames it over its target. Nothing is renamed when a
    // target cannot be replaced (a folder of that name, say); false with `error` then.
    bool commit(std::string& error);
    // Full paths of the targets, in the order they were staged.
    std::vector<std::string> targets() const;

private:
    struct Staged {
        std::string temporary;
        std::string target;
    };
    std::string folder_;
    std::vector<Staged> staged_;
    bool committed_ = false;
};

}  // namespace face_tool
