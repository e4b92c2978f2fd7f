#pragma once
// Two data-asset records that the game carries and no code of it reads or writes: a list of
// character sheets and the sheet itself.

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/scene/TemplateRef.h"

enum class PersonType { First = 0, Second = 1 };

struct PersonData {
    std::string id;
    PersonType personType = PersonType::First;
    std::string name;
    engine::TemplateRef prefab;  // the character's template
    float energy = 100.0f;
    float maxEnergy = 100.0f;
    int level = 1;
    int experience = 0;
    int subscriberCount = 0;
    float weeklyRevenue = 0.0f;
    int defaultChannelIndex = 0;
    std::vector<std::string> randomTexts;

    template <class V> void Fields(V& v) {
        v("id", id);
        v("personType", personType);
        v("name", name);
        v("prefab", prefab);
        v("energy", energy);
        v("maxEnergy", maxEnergy);
        v("level", level);
        v("experience", experience);
        v("subscriberCount", subscriberCount);
        v("weeklyRevenue", weeklyRevenue);
        v("defaultChannelIndex", defaultChannelIndex);
        v("randomTexts", randomTexts);
    }
};

struct PersonList {
    std::vector<PersonData> people;

    template <class V> void Fields(V& v) { v("people", people); }
};
