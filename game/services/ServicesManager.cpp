#include "game/services/ServicesManager.h"

#include "game/core/Singletons.h"

namespace QEL {
namespace {
engine::Ref<ServicesManager> s_instance;
}

ServicesManager* ServicesManager::Instance() { return s_instance.get(); }

void ServicesManager::Awake() { ClaimPersistentSingleton(*this, s_instance); }

void ServicesManager::OnDestroy() {
    if (s_instance.get() == this) s_instance = nullptr;
}

void ServicesManager::LogPlayerLevelDesignEvent(const std::string& location, int level) {
    Record("LogPlayerLevelDesignEvent", {location, std::to_string(level)});
}

void ServicesManager::SendTenjinEvent(const std::string& eventName, const std::string& eventValue) {
    Record("SendTenjinEvent", {eventName, eventValue});
}

void ServicesManager::LogLevelStartEvent(const std::string& areaId) { Record("LogLevelStartEvent", {areaId}); }

void ServicesManager::LogNonUniqueLevelStartEventCount(const std::string& areaId) {
    Record("LogNonUniqueLevelStartEventCount", {areaId});
}

std::vector<ServicesCall> ServicesManager::CallsOf(const std::string& operation) const {
    std::vector<ServicesCall> out;
    for (const ServicesCall& call : calls_) {
        if (call.operation == operation) out.push_back(call);
    }
    return out;
}

void ServicesManager::Record(std::string operation, std::vector<std::string> arguments) {
    calls_.push_back(ServicesCall{std::move(operation), std::move(arguments)});
}

}  // namespace QEL
