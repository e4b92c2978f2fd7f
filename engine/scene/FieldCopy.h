#pragma once
// Copies of field lists, member by member, from a live object to a fresh one of the same class:
// what Instantiate does for every component of the tree it copies. The same field list that
// reads content and writes saved JSON decides what is copied (run-time state that is not listed
// starts at the class's defaults in the copy), and no JSON is involved.
//
// Values are assigned as they are, except:
//   - references (Ref<T>) that point into the copied tree point to the counterpart in the copy
//     (the same object, or the component at the same place on it); others stay as they are;
//   - records with a field list, and lists, optional and shared records of them, are copied
//     member by member, so references inside them are mapped too (a shared record becomes the
//     copy's own).

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Component;

// The objects of a copied tree and their copies.
class CopyMap {
public:
    // Records that `copy` is the copy of `original`; every pair is added before the first lookup.
    void Add(const GameObject& original, GameObject& copy) { pairs_.emplace_back(&original, &copy); }
    // Makes the pairs ready for lookups.
    void Seal();

    // The copy of `original`, or null when it is not in the copied tree.
    GameObject* CopyOf(const GameObject& original) const;
    // The component at the same place on the copy of its object (the Transform for a Transform),
    // or null when it is not in the copied tree.
    Component* CopyOf(const Component& original) const;

    template <class T>
    Ref<T> Map(const Ref<T>& original) const {
        T* target = original.get();
        if (!target) return {};
        if constexpr (std::is_same_v<T, GameObject>) {
            GameObject* copy = CopyOf(*target);
            return copy ? copy : target;
        } else {
            static_assert(std::is_base_of_v<Component, T>, "a reference names an object or a component");
            Component* copy = CopyOf(static_cast<const Component&>(*target));
            return copy ? static_cast<T*>(copy) : target;  // the same class: the copy was made from it
        }
    }

private:
    std::vector<std::pair<const GameObject*, GameObject*>> pairs_;  // sorted by original once sealed
};

class FieldCopy {
public:
    explicit FieldCopy(const CopyMap& map) : map_(map) {}

    // Copies every listed member of `original` into `copy`, a record of the same type.
    template <class R>
    void Record(R& original, R& copy) {
        const std::size_t first = slots_.size();
        SlotCollector collect{slots_};
        copy.Fields(collect);
        Copier copier{*this, first, slots_.size()};
        original.Fields(copier);
        slots_.resize(first);
    }

    template <class T>
    void Value(const T& original, T& copy) {
        if constexpr (IsRef<T>::value) {
            copy = map_.Map(original);
        } else if constexpr (HasFields<T>) {
            Record(const_cast<T&>(original), copy);
        } else if constexpr (IsVector<T>::value) {
            using Item = typename T::value_type;
            if constexpr (NeedsFieldCopy<Item>()) {
                T items(original.size());
                for (std::size_t i = 0; i < original.size(); ++i) Value(original[i], items[i]);
                copy = std::move(items);
            } else {
                copy = original;
            }
        } else if constexpr (IsOptional<T>::value) {
            using Item = typename T::value_type;
            if (!original) {
                copy.reset();
            } else if constexpr (NeedsFieldCopy<Item>()) {
                Item item{};
                Value(*original, item);
                copy = std::move(item);
            } else {
                copy = original;
            }
        } else if constexpr (IsShared<T>::value) {
            using Item = typename T::element_type;
            if (!original) {
                copy.reset();
            } else {
                auto item = std::make_shared<Item>();
                Value(*original, *item);
                copy = std::move(item);
            }
        } else {
            copy = original;
        }
    }

private:
    template <class T> struct IsRef : std::false_type {};
    template <class T> struct IsRef<Ref<T>> : std::true_type {};
    template <class T> struct IsVector : std::false_type {};
    template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class T> struct IsOptional : std::false_type {};
    template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T> struct IsShared : std::false_type {};
    template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type {};

    // True for the types whose copy is more than an assignment.
    template <class T>
    static constexpr bool NeedsFieldCopy() {
        if constexpr (IsRef<T>::value || HasFields<T> || IsShared<T>::value) return true;
        else if constexpr (IsVector<T>::value || IsOptional<T>::value) return NeedsFieldCopy<typename T::value_type>();
        else return false;
    }

    struct Slot {
        const char* name;
        void* member;
    };
    // Notes where each member of the copy is, in field-list order.
    struct SlotCollector {
        std::vector<Slot>& slots;
        template <class T>
        void operator()(const char* name, T& member) {
            slots.push_back({name, &member});
        }
    };
    // Walks the original's field list in the same order and copies each member into its slot.
    struct Copier {
        FieldCopy& fields;
        std::size_t next;
        std::size_t end;
        template <class T>
        void operator()(const char* name, T& member) {
            // A field list visits the same members in the same order for two objects of one
            // class; a list that depends on the object's state would stop the copy here.
            if (next >= end || (fields.slots_[next].name != name && std::strcmp(fields.slots_[next].name, name) != 0)) {
                if (next < end) LogError(std::string("Instantiate: a field list visited \"") + name +
                                         "\" out of its order; the rest of that record keeps its defaults");
                next = end;
                return;
            }
            T& target = *static_cast<T*>(fields.slots_[next++].member);
            fields.Value(member, target);
        }
    };

    const CopyMap& map_;
    // The members of the records being copied, outermost record first; each Record call adds its
    // own after its caller's and takes them off again.
    std::vector<Slot> slots_;
};

}  // namespace engine
