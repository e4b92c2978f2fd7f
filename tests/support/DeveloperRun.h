#pragma once
// A developer's run for the length of a test (the game's --developer): the DEV button shows and
// the developer panel opens. The settings are emptied again at the end.

#include "engine/app/AppSettings.h"

namespace testing_support {

class DeveloperRun {
public:
    DeveloperRun() { engine::AppSettings::Main().SetBool("developer", true); }
    ~DeveloperRun() { engine::AppSettings::Main().Clear(); }
    DeveloperRun(const DeveloperRun&) = delete;
    DeveloperRun& operator=(const DeveloperRun&) = delete;
};

}  // namespace testing_support
