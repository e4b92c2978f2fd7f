#pragma once
// A developer's run for the length of a test (the game's --developer): the DEV button shows and
// the developer panel opens. The settings before it come back at the end.

#include "engine/core/Services.h"

namespace testing_support {

class DeveloperRun {
public:
    DeveloperRun() { engine::Services::Config().SetBool("developer", true); }
    ~DeveloperRun() { engine::Services::Config() = before_; }
    DeveloperRun(const DeveloperRun&) = delete;
    DeveloperRun& operator=(const DeveloperRun&) = delete;

private:
    engine::AppSettings before_ = engine::Services::Config();
};

}  // namespace testing_support
