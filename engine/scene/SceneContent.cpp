/*
 * Turns JSON object trees into staged GameObjects, and copies existing trees without JSON. Both
 * routes take two passes: objects and components are created and linked first, then transforms and
 * fields are filled in, since a reference may point at an object that comes later. BuildScene and
 * BuildTree each drive one Build, which queues the second pass in pending_ and looks ids up in
 * refs_. Errors gather in the caller's list while reading goes on, and a single new one empties
 * the staged result. CopyTree pairs originals with copies through a CopyMap instead of ids.
 */
#include "engine/scene/SceneContent.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/core/JsonText.h"
#include "engine/core/Services.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCopy.h"
#include "engine/scene/World.h"

namespace engine {

// These are defined here because the header only declares GameObject, and destroying a unique_ptr
// to it needs the full type.
StagedContent::StagedContent() = default;
StagedContent::~StagedContent() = default;
StagedContent::StagedContent(StagedContent&&) noexcept = default;
StagedContent& StagedContent::operator=(StagedContent&&) noexcept = default;

namespace {

// A new member must be added here as well as read in Object or Components, or content that uses it
// is refused as unknown.
constexpr const char* kObjectMembers[] = {"id", "name", "tag", "layer", "active", "transform", "components", "children"};
constexpr const char* kComponentMembers[] = {"type", "enabled", "fields"};

template <std::size_t N>
bool Known(const char* const (&names)[N], const std::string& key) {
    // key is a std::string, so == compares the text and not the pointers.
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return key == n; });
}

// Ids while reading content: the ids of the objects being built.
class ReadRefs : public RefContext {
public:
    // These refs serve reading alone; there is no id to write.
    ordered_json IdOf(const GameObject&) override { return nullptr; }

    // Ids are compared as JSON text, so the number 3 and the string "3" are different ids. It
    // gives the right answer only once the whole tree is built, which is why fields are read last.
    GameObject* Resolve(const ordered_json& id, JsonReader& reader) override {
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
        // Joining an absolute path would replace "templates" altogether, and ".." could climb out
        // of it. The test looks for two dots anywhere, so a name like "a..b" is refused as well.
        bool sane = !fs::path(name).is_absolute() && name.find("..") == std::string::npos;
        std::error_code error;
        if (!sane || !fs::is_regular_file(Services::ContentRoot() / relative, error))
            reader.Error("no template is named \"" + name + "\" (templates/" + name + ".json)");
    }

    std::unordered_map<std::string, GameObject*> ids;  // id as JSON text -> object built
};

}  // namespace

// One build of content into staged objects: objects first, then (once every id is known) the
// transforms and fields.
//
// Places in the content are kept as a chain of steps (PlaceStep) and only turned into path text
// when an error names one, so a deep tree costs no more than a flat one.
class ContentBuilder::Build {
public:
    // Keeps references to file, out and errors, so all three must outlive the Build.
    Build(World& world, const std::string& file, StagedContent& out, std::vector<std::string>& errors)
        : world_(world), file_(file), out_(out), errors_(errors) {}

    // The place of the value itself: the top of the file.
    static constexpr int kTop = -1;
    // The place of member `member` (and element `index` of it, when given) under `parent`.
    int Place(int parent, const char* member) { return AddPlace(parent, member, 0, false); }
    int Place(int parent, const char* member, std::size_t index) { return AddPlace(parent, member, index, true); }

    // `depth` counts the object itself: 1 for a top-level one.
    GameObject* Object(const ordered_json& j, int place, GameObject* parent, int depth);
    void ReadFields();
    // An error at `place`, or at its member `member` when given.
    void Error(int place, const char* member, const std::string& what) {
        std::string path = PathOf(place);
        if (member) path += std::string("/") + member;
        errors_.push_back(file_ + ": " + (path.empty() ? std::string("/") : path) + ": " + what);
    }

private:
    struct PlaceStep {
        int parent;         // the enclosing place, or kTop
        // The pointer is stored, not the text, so callers pass string literals.
        const char* member;
        std::size_t index;  // the element of the member, when indexed
        bool indexed;
    };
    struct Pending {
        // Points into the caller's JSON, which must stay alive and unchanged until ReadFields has
        // run.
        const ordered_json* json;
        int place;
        GameObject* object;    // for a transform
        Component* component;  // for a component's fields; null for a transform
    };
    // A place is an index and not a pointer, because places_ moves its steps when it grows.
    int AddPlace(int parent, const char* member, std::size_t index, bool indexed) {
        places_.push_back({parent, member, index, indexed});
        return static_cast<int>(places_.size()) - 1;
    }
    // Climbs from the place to the top, then writes the steps in reverse. A child 0 of object 2
    // comes out as "/objects/2/children/0"; kTop gives an empty text, which Error shows as "/".
    std::string PathOf(int place) const {
        std::vector<const PlaceStep*> chain;
        for (int p = place; p != kTop; p = places_[static_cast<std::size_t>(p)].parent)
            chain.push_back(&places_[static_cast<std::size_t>(p)]);
        std::string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            path += '/';
            path += (*it)->member;
            if ((*it)->indexed) path += "/" + std::to_string((*it)->index);
        }
        return path;
    }
    void Components(const ordered_json& list, int place, GameObject& go);

    World& world_;
    const std::string& file_;
    StagedContent& out_;
    std::vector<std::string>& errors_;
    ReadRefs refs_;
    std::vector<PlaceStep> places_;
    std::vector<Pending> pending_;
};

// Builds one object and, by recursion, its children. A bad member is reported and its default
// kept, so one run can report many mistakes. Null comes back only when the value is not a JSON
// object, and then nothing has been staged for it.
GameObject* ContentBuilder::Build::Object(const ordered_json& j, int place, GameObject* parent, int depth) {
    if (!j.is_object()) {
        Error(place, nullptr, "expected an object");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!Known(kObjectMembers, it.key())) Error(place, nullptr, "unknown member \"" + it.key() + "\"");

    std::string name = "GameObject";
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) name = it->get<std::string>();
        else Error(place, "name", "expected a string");
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(&world_, name));
    GameObject* go = owned.get();
    // The flat list owns the object; parent, child and root links are plain pointers. Adding it
    // before its children are read is what puts parents first.
    out_.objects.push_back(std::move(owned));
    if (parent) {
        go->transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&go->transform_);
    } else {
        out_.roots.push_back(go);
    }

    // The first object to claim an id keeps it. An object without an id is fine, but no field can
    // refer to it.
    if (auto it = j.find("id"); it != j.end()) {
        if (!it->is_string() && !it->is_number_integer()) {
            Error(place, "id", "expected an integer or a string");
        } else if (!refs_.ids.emplace(it->dump(), go).second) {
            Error(place, "id", "the id " + it->dump() + " is used twice");
        }
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) go->tag_ = it->get<std::string>();
        else Error(place, "tag", "expected a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_string()) {
            // Names are looked up in the world's own table, so its layers must be defined before
            // content is built.
            int layer = world_.layers().NameToLayer(it->get<std::string>());
            if (layer < 0) Error(place, "layer", "unknown layer \"" + it->get<std::string>() + "\"");
            else go->layer_ = layer;
        } else if (std::optional<int> layer = it->is_number_integer() ? WholeNumberAs<int>(*it) : std::nullopt;
                   layer && *layer >= 0 && *layer < LayerTable::kCount) {
            // Numbers 0 to 31 are taken even when the slot has no name; 32 or -1 falls to the
            // error below.
            go->layer_ = *layer;
        } else {
            Error(place, "layer", "expected a layer name");
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) go->activeSelf_ = it->get<bool>();
        else Error(place, "active", "expected true or false");
    }
    // Only queued here: the reading itself waits for ReadFields.
    if (auto it = j.find("transform"); it != j.end())
        pending_.push_back({&*it, Place(place, "transform"), go, nullptr});
    if (auto it = j.find("components"); it != j.end()) Components(*it, place, *go);
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            Error(place, "children", "expected an array");
        } else if (!it->empty() && depth >= kMaxObjectDepth) {
            // An object at depth 100 may carry an empty list but not one child. This also bounds
            // how deep the recursion goes.
            Error(place, "children", "children nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        } else {
            for (std::size_t i = 0; i < it->size(); ++i) Object((*it)[i], Place(place, "children", i), go, depth + 1);
        }
    }
    return go;
}

// Creates the components in content order. An entry with a bad or unknown type is skipped after
// its error, and the rest are still read.
void ContentBuilder::Build::Components(const ordered_json& list, int objectPlace, GameObject& go) {
    if (!list.is_array()) {
        Error(objectPlace, "components", "expected an array");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ordered_json& c = list[i];
        const int at = Place(objectPlace, "components", i);
        if (!c.is_object()) {
            Error(at, nullptr, "expected an object");
            continue;
        }
        for (auto it = c.begin(); it != c.end(); ++it)
            if (!Known(kComponentMembers, it.key())) Error(at, nullptr, "unknown member \"" + it.key() + "\"");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            Error(at, "type", "expected a component type name");
            continue;
        }
        const ComponentType* registered = ComponentRegistry::Find(type->get<std::string>());
        if (!registered) {
            Error(at, "type", "unknown component type \"" + type->get<std::string>() + "\"");
            continue;
        }
        std::unique_ptr<Component> owned = registered->create();
        // Taken before the move below; the component itself stays put when components_ grows, so
        // the pointer can wait in pending_.
        Component* component = owned.get();
        component->gameObject_ = &go;
        component->serial_ = GameObject::NextComponentSerial();
        go.components_.push_back(std::move(owned));

        if (auto it = c.find("enabled"); it != c.end()) {
            // Only a Behaviour has an enabled flag, so "enabled" on another kind of component is
            // an error even when it is true.
            auto* b = dynamic_cast<Behaviour*>(component);
            if (!it->is_boolean()) Error(at, "enabled", "expected true or false");
            else if (!b) Error(at, "enabled", "\"" + registered->name + "\" cannot be disabled");
            else b->enabled_ = it->get<bool>();
        }
        if (auto it = c.find("fields"); it != c.end()) pending_.push_back({&*it, Place(at, "fields"), &go, component});
    }
}

// Runs once, after the last Object call, when refs_ knows every id. Entries are read in the order
// they were queued, so an object's transform comes before its components' fields.
void ContentBuilder::Build::ReadFields() {
    for (const Pending& p : pending_) {
        JsonReader reader(*p.json, JsonReader::Mode::Strict, &refs_);
        if (p.component) {
            if (!p.json->is_object()) reader.Error("expected an object");
            else p.component->ReadFields(reader, *p.json);
        } else {
            reader.ReadRecord(p.object->transform_, *p.json);
        }
        // Path text is built only for an entry that failed. The reader's own paths start at the
        // queued value, so the entry's place is put in front.
        if (reader.ok()) continue;
        const std::string path = PathOf(p.place);
        for (const JsonReader::Problem& problem : reader.problems())
            errors_.push_back(file_ + ": " + path + problem.path + ": " + problem.what);
    }
}

bool ContentBuilder::Parse(const std::string& text, const std::string& file, ordered_json& out,
                           std::vector<std::string>& errors) {
    std::string error;
    if (ParseJson(text, out, error)) return true;
    errors.push_back(file + ": " + error);
    return false;
}

bool ContentBuilder::BuildScene(World& world, const ordered_json& scene, const std::string& file, StagedContent& out,
                                std::vector<std::string>& errors) {
    // The list may already hold errors from other files, so success means that it did not grow,
    // not that it is empty.
    const std::size_t before = errors.size();
    Build build(world, file, out, errors);
    if (!scene.is_object()) {
        build.Error(Build::kTop, nullptr, "expected {\"objects\": [...]}");
    } else {
        for (auto it = scene.begin(); it != scene.end(); ++it)
            if (it.key() != "objects") build.Error(Build::kTop, nullptr, "unknown member \"" + it.key() + "\"");
        auto objects = scene.find("objects");
        // A scene without "objects" is valid and builds nothing.
        if (objects != scene.end() && !objects->is_array()) {
            build.Error(Build::kTop, "objects", "expected an array");
        } else if (objects != scene.end()) {
            for (std::size_t i = 0; i < objects->size(); ++i)
                build.Object((*objects)[i], build.Place(Build::kTop, "objects", i), nullptr, 1);
        }
        // Runs even after errors, to report bad fields in the same go. One mistake can therefore
        // show twice: a component of unknown type, and then a reference that does not find it.
        build.ReadFields();
    }
    if (errors.size() == before) return true;
    // Destroys the objects built so far, along with whatever `out` held before the call.
    out = StagedContent();
    return false;
}

bool ContentBuilder::BuildTree(World& world, const ordered_json& tree, const std::string& file, StagedContent& out,
                               std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    Build build(world, file, out, errors);
    build.Object(tree, Build::kTop, nullptr, 1);
    build.ReadFields();
    // Expects `out` to come in empty: a root already in it makes the count 2, and the call fails
    // without adding an error.
    if (errors.size() == before && out.roots.size() == 1) return true;
    out = StagedContent();
    return false;
}

// Copies with an explicit stack, so depth costs no call stack. `out` must be empty on entry,
// because the second pass matches originals[i] with out.objects[i] by position. The root's own
// parent is not carried over; its copy becomes a top-level object.
void ContentBuilder::CopyTree(World& world, const GameObject& root, StagedContent& out) {
    // The objects and their components first, parents before children, so that every reference
    // into the tree has its counterpart when the fields are copied.
    CopyMap map;
    std::vector<const GameObject*> originals;  // originals[i] is the original of out.objects[i]
    struct Next {
        const GameObject* original;
        GameObject* parentCopy;  // null for the root
    };
    std::vector<Next> stack{{&root, nullptr}};
    while (!stack.empty()) {
        // Copied by value, since pop_back destroys the entry.
        const Next next = stack.back();
        stack.pop_back();
        const GameObject& from = *next.original;
        auto owned = std::unique_ptr<GameObject>(new GameObject(&world, from.name_));
        GameObject* go = owned.get();
        go->tag_ = from.tag_;
        go->layer_ = from.layer_;
        go->activeSelf_ = from.activeSelf_;
        if (next.parentCopy) {
            go->transform_.parent_ = &next.parentCopy->transform_;
            next.parentCopy->transform_.children_.push_back(&go->transform_);
        } else {
            out.roots.push_back(go);
        }
        go->components_.reserve(from.components_.size());
        for (const auto& c : from.components_) {
            // A fresh component of the same type, with its fields still at their defaults; the
            // second loop fills them.
            std::unique_ptr<Component> copy = c->type()->create();
            copy->gameObject_ = go;
            copy->serial_ = GameObject::NextComponentSerial();
            if (const auto* b = dynamic_cast<const Behaviour*>(c.get()))
                static_cast<Behaviour&>(*copy).enabled_ = b->enabled_;
            go->components_.push_back(std::move(copy));
        }
        // Added after the component loop, so the copy already has its components, in the
        // original's order.
        map.Add(from, *go);
        originals.push_back(&from);
        out.objects.push_back(std::move(owned));
        const auto& children = from.transform_.children_;
        // Pushed in reverse because the stack takes the last one first: children A, B, C go in as
        // C, B, A, and A with its whole subtree is copied before B. That keeps both the sibling
        // order and the depth-first order of out.objects.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({&(*it)->gameObject(), go});
    }
    map.Seal();

    FieldCopy fields(map);
    for (std::size_t i = 0; i < originals.size(); ++i) {
        const GameObject& from = *originals[i];
        GameObject& to = *out.objects[i];
        from.transform_.CopyFieldsTo(to.transform_, fields);
        // The first pass made one copy per component in the same order, so index k names the same
        // component on both sides.
        for (std::size_t k = 0; k < from.components_.size(); ++k)
            from.components_[k]->CopyFieldsTo(*to.components_[k], fields);
    }
}

}  // namespace engine
