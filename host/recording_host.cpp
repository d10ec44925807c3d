// The recording test host; see recording_host.h.
#include "host/recording_host.h"

#include <utility>

namespace host {

// The table must be loaded first, because setAnswer ignores names that are not in it. Methods
// given no answer here keep std::monostate, the void answer.
RecordingHost::RecordingHost() {
    for (const auto& method : standardMethods()) methods_[method.name] = Method{method.signature, {}, {}};
    setAnswer("isNetWorkConnectedJNI", true);
    setAnswer("isWifiConnectedJNI", true);
    setAnswer("getVersionCodeJni", 1);
    // Wrapped in std::string because a bare literal is a pointer, which a variant may turn into
    // bool.
    setAnswer("getPackageID", std::string("com.playroom.kids"));
    setAnswer("isFileInAssets", 0);
}

// An answerer wins over the fixed answer. The record is stored after the answerer has run, so
// calls made from inside it are listed first.
std::optional<Value> RecordingHost::call(const std::string& name, const std::string& signature,
                                         const std::vector<Value>& args) {
    Call record{name, signature, args, false};
    auto it = methods_.find(name);
    std::optional<Value> answer;
    if (it != methods_.end() && it->second.signature == signature && argumentsMatch(signature, args)) {
        record.found = true;
        answer = it->second.answerer ? it->second.answerer(args) : it->second.answer;
    }
    calls_.push_back(std::move(record));
    return answer;
}

void RecordingHost::setAnswer(const std::string& name, Value answer) {
    auto it = methods_.find(name);
    if (it != methods_.end()) it->second.answer = std::move(answer);
}

// An empty answerer brings the fixed answer back.
void RecordingHost::setAnswerer(const std::string& name, std::function<Value(const std::vector<Value>&)> answerer) {
    auto it = methods_.find(name);
    if (it != methods_.end()) it->second.answerer = std::move(answerer);
}

// Replaces the whole entry if the name exists, its answerer included.
void RecordingHost::addMethod(const std::string& name, const std::string& signature, Value answer) {
    methods_[name] = Method{signature, std::move(answer), {}};
}

void RecordingHost::removeMethod(const std::string& name) {
    methods_.erase(name);
}

// Returns copies, which outlive clearCalls, and includes calls that were not found.
std::vector<RecordingHost::Call> RecordingHost::callsTo(const std::string& name) const {
    std::vector<Call> matching;
    for (const auto& record : calls_) {
        if (record.name == name) matching.push_back(record);
    }
    return matching;
}

}  // namespace host
