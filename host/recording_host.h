// A host for tests: answers every method of the standard table with a value the test can set, keeps
// each call with its arguments, and can be told to lack a method so the app's skipping is tested.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

class RecordingHost : public Host {
public:
    struct Call {
        std::string name;
        std::string signature;
        std::vector<Value> args;
        bool found = false;  // false: the method was missing, or the arguments did not fit
    };

    // Knows the standard methods: online, on Wi-Fi, version code 1, package "com.playroom.kids",
    // no file in the assets, void methods answering nothing.
    RecordingHost();

    std::optional<Value> call(const std::string& name, const std::string& signature,
                              const std::vector<Value>& args = {}) override;
    void requestExit(int status) override { exitStatus_ = status; }

    // ---- what to answer
    void setAnswer(const std::string& name, Value answer);
    // From now on `name` answers whatever `answerer` makes of the call's arguments.
    void setAnswerer(const std::string& name, std::function<Value(const std::vector<Value>& args)> answerer);
    // Adds a method that is not in the standard table.
    void addMethod(const std::string& name, const std::string& signature, Value answer = {});
    // From now on `name` is not found.
    void removeMethod(const std::string& name);

    // ---- what was called
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsTo(const std::string& name) const;
    size_t countOf(const std::string& name) const { return callsTo(name).size(); }
    void clearCalls() { calls_.clear(); }
    // The status of the last exit request, if any.
    std::optional<int> exitStatus() const { return exitStatus_; }

private:
    struct Method {
        std::string signature;
        Value answer;
        std::function<Value(const std::vector<Value>&)> answerer;
    };
    std::map<std::string, Method> methods_;
    std::vector<Call> calls_;
    std::optional<int> exitStatus_;
};

}  // namespace host
