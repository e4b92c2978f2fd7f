#include "engine/scene/SceneContent.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Services.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace engine {

StagedContent::StagedContent() = default;
StagedContent::~StagedContent() = default;
StagedContent::StagedContent(StagedContent&&) noexcept = default;
StagedContent& StagedContent::operator=(StagedContent&&) noexcept = default;

namespace {

constexpr const char* kObjectMembers[] = {"id", "name", "tag", "layer", "active", "transform", "components", "children"};
constexpr const char* kComponentMembers[] = {"type", "enabled", "fields"};

template <std::size_t N>
bool Known(const char* const (&names)[N], const std::string& key) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return key == n; });
}

// Ids while reading content: the ids of the objects being built, and (for copies of live
// objects) handles to objects outside the copied tree.
class ReadRefs : public RefContext {
public:
    ReadRefs(World& world, bool allowHandles) : world_(world), allowHandles_(allowHandles) {}

    ordered_json IdOf(const GameObject&) override { return nullptr; }

    GameObject* Resolve(const ordered_json& id, JsonReader& reader) override {
        if (allowHandles_ && id.is_object() && id.size() == 1 && id.contains("handle") &&
            id["handle"].is_number_unsigned()) {
            return world_.FindByInstanceId(id["handle"].get<std::uint64_t>());
        }
        if (!id.is_string() && !id.is_number_integer()) {
            reader.Error("expected an object id or null");
            return nullptr;
        }
        auto it = ids.find(id.dump());
        if (it == ids.end()) {
            reader.Error("no object has the id " + id.dump());
            return nullptr;
        }
        return it->second;
    }

    void CheckTemplate(const std::string& name, JsonReader& reader) override {
        namespace fs = std::filesystem;
        const fs::path relative = fs::path("templates") / (name + ".json");
        bool sane = !fs::path(name).is_absolute() && name.find("..") == std::string::npos;
        std::error_code error;
        if (!sane || !fs::is_regular_file(Services::ContentRoot() / relative, error))
            reader.Error("no template is named \"" + name + "\" (templates/" + name + ".json)");
    }

    std::unordered_map<std::string, GameObject*> ids;  // id as JSON text -> object built

private:
    World& world_;
    bool allowHandles_;
};

// Ids while writing a copy: local ids inside the tree, handles outside it.
class WriteRefs : public RefContext {
public:
    ordered_json IdOf(const GameObject& target) override {
        auto it = local.find(&target);
        if (it != local.end()) return it->second;
        return ordered_json{{"handle", target.instanceId()}};
    }
    GameObject* Resolve(const ordered_json&, JsonReader&) override { return nullptr; }

    std::unordered_map<const GameObject*, int> local;
};

}  // namespace

// One build of content into staged objects: objects first, then (once every id is known) the
// transforms and fields.
class ContentBuilder::Build {
public:
    Build(World& world, const std::string& file, StagedContent& out, std::vector<std::string>& errors,
          bool allowHandles)
        : world_(world), file_(file), out_(out), errors_(errors), refs_(world, allowHandles) {}

    GameObject* Object(const ordered_json& j, const std::string& path, GameObject* parent);
    void ReadFields();
    void Error(const std::string& path, const std::string& what) {
        errors_.push_back(file_ + ": " + (path.empty() ? std::string("/") : path) + ": " + what);
    }

private:
    struct Pending {
        const ordered_json* json;
        std::string path;
        GameObject* object;        // for a transform
        Component* component;      // for a component's fields; null for a transform
    };
    void Components(const ordered_json& list, const std::string& path, GameObject& go);

    World& world_;
    const std::string& file_;
    StagedContent& out_;
    std::vector<std::string>& errors_;
    ReadRefs refs_;
    std::vector<Pending> pending_;
};

GameObject* ContentBuilder::Build::Object(const ordered_json& j, const std::string& path, GameObject* parent) {
    if (!j.is_object()) {
        Error(path, "expected an object");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!Known(kObjectMembers, it.key())) Error(path, "unknown member \"" + it.key() + "\"");

    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) name = it->get<std::string>();
        else Error(path + "/name", "expected a string");
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(&world_, name));
    GameObject* go = owned.get();
    out_.objects.push_back(std::move(owned));
    if (parent) {
        go->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&go->transform_);
    } else {
        out_.roots.push_back(go);
    }

    if (auto it = j.find("id"); it != j.end()) {
        if (!it->is_string() && !it->is_number_integer()) {
            Error(path + "/id", "expected an integer or a string");
        } else if (!refs_.ids.emplace(it->dump(), go).second) {
            Error(path + "/id", "the id " + it->dump() + " is used twice");
        }
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) go->tag_ = it->get<std::string>();
        else Error(path + "/tag", "expected a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_string()) {
            int layer = world_.layers().NameToLayer(it->get<std::string>());
            if (layer < 0) Error(path + "/layer", "unknown layer \"" + it->get<std::string>() + "\"");
            else go->layer_ = layer;
        } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < LayerTable::kCount) {
            go->layer_ = it->get<int>();
        } else {
            Error(path + "/layer", "expected a layer name");
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) go->activeSelf_ = it->get<bool>();
        else Error(path + "/active", "expected true or false");
    }
    if (auto it = j.find("transform"); it != j.end()) pending_.push_back({&*it, path + "/transform", go, nullptr});
    if (auto it = j.find("components"); it != j.end()) Components(*it, path + "/components", *go);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            Error(path + "/children", "expected an array");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) Object((*it)[i], path + "/children/" + std::to_string(i), go);
        }
    }
    return go;
}

void ContentBuilder::Build::Components(const ordered_json& list, const std::string& path, GameObject& go) {
    if (!list.is_array()) {
        Error(path, "expected an array");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ordered_json& c = list[i];
        const std::string at = path + "/" + std::to_string(i);
        if (!c.is_object()) {
            Error(at, "expected an object");
            continue;
        }
        for (auto it = c.begin(); it != c.end(); ++it)
            if (!Known(kComponentMembers, it.key())) Error(at, "unknown member \"" + it.key() + "\"");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            Error(at + "/type", "expected a component type name");
            continue;
        }
        const ComponentType* registered = ComponentRegistry::Find(type->get<std::string>());
        if (!registered) {
            Error(at + "/type", "unknown component type \"" + type->get<std::string>() + "\"");
            continue;
        }
        std::unique_ptr<Component> owned = registered->create();
        Component* component = owned.get();
        component->gameObject_ = &go;
        component->serial_ = GameObject::NextComponentSerial();
        go.components_.push_back(std::move(owned));

        if (auto it = c.find("enabled"); it != c.end()) {
            auto* b = dynamic_cast<Behaviour*>(component);
            if (!it->is_boolean()) Error(at + "/enabled", "expected true or false");
            else if (!b) Error(at + "/enabled", "\"" + registered->name + "\" cannot be disabled");
            else b->enabled_ = it->get<bool>();
        }
        if (auto it = c.find("fields"); it != c.end()) pending_.push_back({&*it, at + "/fields", &go, component});
    }
}

void ContentBuilder::Build::ReadFields() {
    for (const Pending& p : pending_) {
        JsonReader reader(*p.json, JsonReader::Mode::Strict, &refs_, p.path);
        if (p.component) {
            if (!p.json->is_object()) reader.Error("expected an object");
            else p.component->ReadFields(reader, *p.json);
        } else {
            reader.ReadRecord(p.object->transform_, *p.json);
        }
        for (const std::string& e : reader.errors()) errors_.push_back(file_ + ": " + e);
    }
}

bool ContentBuilder::Parse(const std::string& text, const std::string& file, ordered_json& out,
                           std::vector<std::string>& errors) {
    try {
        out = ordered_json::parse(text);
        return true;
    } catch (const ordered_json::parse_error& e) {
        std::string what = e.what();
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what = what.substr(close + 2);
        errors.push_back(file + ": " + what);
        return false;
    }
}

bool ContentBuilder::BuildScene(World& world, const ordered_json& scene, const std::string& file, StagedContent& out,
                                std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    Build build(world, file, out, errors, false);
    if (!scene.is_object()) {
        build.Error("", "expected {\"objects\": [...]}");
    } else {
        for (auto it = scene.begin(); it != scene.end(); ++it)
            if (it.key() != "objects") build.Error("", "unknown member \"" + it.key() + "\"");
        auto objects = scene.find("objects");
        if (objects != scene.end() && !objects->is_array()) {
            build.Error("/objects", "expected an array");
        } else if (objects != scene.end()) {
            for (std::size_t i = 0; i < objects->size(); ++i)
                build.Object((*objects)[i], "/objects/" + std::to_string(i), nullptr);
        }
        build.ReadFields();
    }
    if (errors.size() == before) return true;
    out = StagedContent();
    return false;
}

bool ContentBuilder::BuildTree(World& world, const ordered_json& tree, const std::string& file, StagedContent& out,
                               std::vector<std::string>& errors, bool isCopy) {
    const std::size_t before = errors.size();
    Build build(world, file, out, errors, isCopy);
    build.Object(tree, "", nullptr);
    build.ReadFields();
    if (errors.size() == before && out.roots.size() == 1) return true;
    out = StagedContent();
    return false;
}

ordered_json ContentBuilder::WriteTree(const GameObject& root) {
    std::vector<const GameObject*> order;
    std::vector<const GameObject*> stack{&root};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        order.push_back(go);
        const auto& children = go->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    WriteRefs refs;
    for (std::size_t i = 0; i < order.size(); ++i) refs.local.emplace(order[i], static_cast<int>(i + 1));

    struct Writer {
        WriteRefs& refs;
        ordered_json operator()(const GameObject& go) {
            ordered_json j = ordered_json::object();
            j["id"] = refs.local.at(&go);
            j["name"] = go.name();
            j["tag"] = go.tag();
            const std::string& layerName = go.world().layers().LayerToName(go.layer());
            if (layerName.empty()) j["layer"] = go.layer();
            else j["layer"] = layerName;
            j["active"] = go.activeSelf();
            const Transform& t = go.transform();
            glm::quat q = t.localRotation();
            j["transform"] = {{"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
                              {"rotation", {q.x, q.y, q.z, q.w}},  // exact: a quaternion, not Euler angles
                              {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}}};
            ordered_json components = ordered_json::array();
            for (const auto& c : go.components()) {
                if (!c->type()) continue;
                ordered_json entry = {{"type", c->type()->name}};
                if (auto* b = dynamic_cast<const Behaviour*>(c.get())) entry["enabled"] = b->enabled();
                ordered_json fields = ordered_json::object();
                JsonWriter writer(fields, &refs);
                c->WriteFields(writer);
                entry["fields"] = std::move(fields);
                components.push_back(std::move(entry));
            }
            j["components"] = std::move(components);
            ordered_json children = ordered_json::array();
            for (const Transform* child : t.children()) children.push_back((*this)(child->gameObject()));
            j["children"] = std::move(children);
            return j;
        }
    };
    return Writer{refs}(root);
}

}  // namespace engine
