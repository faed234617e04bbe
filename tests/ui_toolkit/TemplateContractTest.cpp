// The contract between templates and the code that binds them: every shipped template loads
// (every spr:, tex:, pf: and node: reference resolves) and every registered binding finds its
// paths with their kinds. New screens join by adding their template file and their
// BG_UI_BINDING line; nothing here changes.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Binding.h"
#include "engine/ui/Template.h"
#include "tests/support/TestEnv.h"

using namespace eng::ui;

namespace {

class TemplateContractTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
};

TEST_F(TemplateContractTest, EveryShippedTemplateLoads) {
    std::vector<std::string> names = Templates::List();
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
        Templates::LoadResult r = Templates::Load(name);
        std::string problems;
        for (const std::string& e : r.errors) problems += "\n  " + e;
        EXPECT_TRUE(r.ok()) << name << ":" << problems;
    }
}

TEST_F(TemplateContractTest, EveryBindingFindsItsPathsWithTheirKinds) {
    auto all = Bindings::All();
    EXPECT_NE(Bindings::Find("SampleScreenBinding"), nullptr);
    for (const BindingTable* b : all) {
        std::string problems;
        for (const std::string& p : Bindings::Check(*b)) problems += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << b->name << " (" << b->templateName << "):" << problems;
    }
}

}  // namespace
