// Every test ctest runs has a time limit, so a loop that never ends fails instead of holding the run,
// and a name that reads the same in every run (no printed bytes, no bare case numbers).
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

std::string listOfTests() {
    const std::string command = std::string("'") + CTEST_COMMAND + "' --test-dir '" + BUILD_DIR + "' --show-only=json-v1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) return out;
    std::array<char, 65536> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
    return out;
}

double timeLimitOf(const rapidjson::Value& test) {
    if (!test.HasMember("properties")) return 0;
    for (const auto& property : test["properties"].GetArray())
        if (property["name"] == "TIMEOUT" && property["value"].IsNumber()) return property["value"].GetDouble();
    return 0;
}

class TestList : public ::testing::Test {
protected:
    void SetUp() override {
        list.Parse(listOfTests().c_str());
        ASSERT_FALSE(list.HasParseError()) << "ctest gave no list of tests";
        ASSERT_TRUE(list.HasMember("tests") && list["tests"].IsArray());
        // This program's own tests are in it, and many others.
        ASSERT_GT(list["tests"].Size(), 100u);
    }
    rapidjson::Document list;
};

}  // namespace

TEST_F(TestList, EveryTestHasATimeLimit) {
    std::vector<std::string> unlimited;
    for (const auto& test : list["tests"].GetArray())
        if (timeLimitOf(test) <= 0) unlimited.push_back(test["name"].GetString());
    EXPECT_TRUE(unlimited.empty()) << unlimited.size() << " without a time limit, the first: " << unlimited.front();
}

TEST_F(TestList, EveryTestHasAStableReadableName) {
    const std::regex readable(R"([A-Za-z0-9_]+(/[A-Za-z0-9_]+)?\.[A-Za-z0-9_]+(/[A-Za-z0-9_]*[A-Za-z_][A-Za-z0-9_]*)?)");
    std::vector<std::string> unreadable;
    for (const auto& test : list["tests"].GetArray()) {
        const std::string name = test["name"].GetString();
        if (!std::regex_match(name, readable)) unreadable.push_back(name);
    }
    EXPECT_TRUE(unreadable.empty()) << unreadable.size() << " names that print values or case numbers, the first: "
                                    << unreadable.front();
}
