// Copies of live objects and of templates: what a copy holds, where its references point, and
// that a template's prototype stays out of the world.

#include "EngineTestSupport.h"
#include "engine/core/SharedRecordCodec.h"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Ref;

// A record inside a component's fields that holds references of its own.
struct Post {
    Ref<GameObject> at;
    Ref<Recorder> watch;
    int shift = 0;
    // Passes each member to the visitor under its name, so one list drives whatever a visitor does
    // with the record. The references in it are handed over like top-level ones, which lets a copy
    // redirect them inside posts, spare and duty too.
    template <class V> void Fields(V& v) {
        v("at", at);
        v("watch", watch);
        v("shift", shift);
    }
};

// References at every depth of a field list, and one member that is run-time state only.
class Crew : public engine::Behaviour {
    ENGINE_COMPONENT(Crew, engine::Behaviour)
public:
    std::vector<Post> posts;
    std::optional<Post> spare;
    std::shared_ptr<Post> duty;
    Ref<Recorder> second;
    std::vector<Ref<GameObject>> marks;
    Ref<engine::Transform> mastTransform;
    glm::quat heading{1, 0, 0, 0};
    std::string motto;
    int runtimeOnly = 0;  // not in the field list: a copy starts at 0
    template <class V> void Fields(V& v) {
        v("posts", posts);
        v("spare", spare);
        v("duty", duty);
        v("second", second);
        v("marks", marks);
        v("mastTransform", mastTransform);
        v("heading", heading);
        v("motto", motto);
    }
};

using Instantiate = WorldTest;

TEST_F(Instantiate, ALiveCopyPointsIntoItselfAtEveryDepthOfItsFieldsAndKeepsReferencesThatLeaveIt) {
    // Harbour is not under Ship, so it stays outside the copied tree: references to it must come
    // through unchanged, while those to Ship, Mast and Flag must move to the copies.
    GameObject* harbour = GameObject::Create("Harbour");
    Recorder* harbourWatch = harbour->AddComponent<Recorder>();
    GameObject* ship = GameObject::Create("Ship");
    ship->transform().SetPositionAndRotation({4, 0, -2}, glm::quat(glm::radians(glm::vec3(0, 30, 0))));
    // Crew goes on first, which makes it component 0 and the two Recorders 1 and 2. The lookup by
    // index further down depends on this order.
    Crew* crew = ship->AddComponent<Crew>();
    ship->AddComponent<Recorder>()->value = 1;
    Recorder* secondOnShip = ship->AddComponent<Recorder>();
    secondOnShip->value = 2;
    secondOnShip->SetEnabled(false);
    GameObject* mast = GameObject::Create("Mast");
    // With false the child keeps its local pose, so Mast ends at local (0, 5, 0). Ship's turn is
    // about Y and leaves the up axis alone, giving a world position of (4, 5, -2).
    mast->transform().SetParent(&ship->transform(), false);
    mast->transform().SetLocalPosition({0, 5, 0});
    Recorder* mastWatch = mast->AddComponent<Recorder>();
    mastWatch->value = 3;
    GameObject* flag = GameObject::Create("Flag");
    flag->transform().SetParent(&mast->transform(), false);
    // Only Flag is switched off. The copy must carry that switch over, and references to an
    // inactive object must still be redirected.
    flag->SetActive(false);

    crew->posts = {{mast, mastWatch, 1}, {harbour, harbourWatch, 2}};
    crew->spare = Post{flag, secondOnShip, 3};
    crew->duty = std::make_shared<Post>(Post{mast, nullptr, 4});
    crew->second = secondOnShip;
    crew->marks = {ship, harbour, flag};
    crew->mastTransform = &mast->transform();
    // A normalized rotation with four uneven components. It is compared with == below, not with a
    // tolerance, so a copy that went through angles or rounded text would show up.
    crew->heading = glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, 0.2f));
    crew->motto = "steady";
    crew->runtimeOnly = 9;

    // Called with a component, Instantiate copies its whole object with the children and returns
    // the matching component of the copy.
    Crew* copy = engine::Object::Instantiate(*crew);
    ASSERT_NE(copy, nullptr);
    GameObject& ship2 = copy->gameObject();
    ASSERT_EQ(ship2.transform().childCount(), 1);
    GameObject& mast2 = ship2.transform().GetChild(0)->gameObject();
    ASSERT_EQ(mast2.transform().childCount(), 1);
    GameObject& flag2 = mast2.transform().GetChild(0)->gameObject();
    ASSERT_EQ(ship2.components().size(), 3u);
    // Taken by index because two Recorders sit on the object and a lookup by type could not tell
    // which one the reference should mean.
    auto* secondOnShip2 = dynamic_cast<Recorder*>(ship2.components()[2].get());
    ASSERT_NE(secondOnShip2, nullptr);

    ASSERT_EQ(copy->posts.size(), 2u);
    EXPECT_EQ(copy->posts[0].at.get(), &mast2);
    EXPECT_EQ(copy->posts[0].watch.get(), mast2.GetComponent<Recorder>());
    EXPECT_EQ(copy->posts[1].at.get(), harbour) << "a reference out of the copied tree stays";
    EXPECT_EQ(copy->posts[1].watch.get(), harbourWatch);
    EXPECT_EQ(copy->posts[1].shift, 2);
    ASSERT_TRUE(copy->spare.has_value());
    EXPECT_EQ(copy->spare->at.get(), &flag2);
    EXPECT_EQ(copy->spare->watch.get(), secondOnShip2) << "the second Recorder of the copy, not the first";
    ASSERT_NE(copy->duty, nullptr);
    EXPECT_NE(copy->duty, crew->duty) << "a shared record is the copy's own";
    EXPECT_EQ(copy->duty->at.get(), &mast2);
    EXPECT_EQ(copy->duty->shift, 4);
    EXPECT_EQ(copy->second.get(), secondOnShip2);
    // Covers three cases in one list: the copied root itself, an object outside the tree, and an
    // inactive grandchild. Order counts as well.
    EXPECT_EQ(copy->marks, (std::vector<Ref<GameObject>>{&ship2, harbour, &flag2}));
    EXPECT_EQ(copy->mastTransform.get(), &mast2.transform());
    EXPECT_EQ(copy->heading, crew->heading) << "a rotation is copied exactly";
    EXPECT_EQ(copy->motto, "steady");
    EXPECT_EQ(copy->runtimeOnly, 0);

    // The rest of the tree as it was: names, values, switches, where each object stands.
    EXPECT_EQ(ship2.name(), "Ship");
    EXPECT_EQ(mast2.name(), "Mast");
    EXPECT_EQ(mast2.GetComponent<Recorder>()->value, 3);
    EXPECT_EQ(secondOnShip2->value, 2);
    EXPECT_FALSE(secondOnShip2->enabled());
    EXPECT_FALSE(flag2.activeSelf());
    EXPECT_TRUE(mast2.activeInHierarchy());
    EXPECT_NEAR(glm::distance(ship2.transform().position(), glm::vec3(4, 0, -2)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(mast2.transform().position(), mast->transform().position()), 0.0f, 1e-5f);
    // The original still points into itself.
    EXPECT_EQ(crew->posts[0].at.get(), mast);
    EXPECT_EQ(crew->spare->watch.get(), secondOnShip);

    // A child copied to the top level stands where it stands in the world.
    GameObject* mastAlone = engine::Object::Instantiate(*mast);
    ASSERT_NE(mastAlone, nullptr);
    EXPECT_EQ(mastAlone->transform().parent(), nullptr);
    EXPECT_NEAR(glm::distance(mastAlone->transform().position(), mast->transform().position()), 0.0f, 1e-5f);
    // The dot product of two unit quaternions is 1 when they are equal. Losing the 30 degrees
    // inherited from Ship would give cos(15°), about 0.966, and fail.
    EXPECT_NEAR(glm::dot(mastAlone->transform().rotation(), mast->transform().rotation()), 1.0f, 1e-5f);
}

TEST_F(Instantiate, ATemplateIsCopiedFromAPrototypeThatNoSearchOrHookEverSees) {
    // Each Crate adds two objects, the root and its Lid, hence before + 2 and then before + 4. A
    // prototype counted in the world would raise these numbers.
    const std::size_t before = world_->objectCount();
    GameObject* first = engine::Object::Instantiate(engine::TemplateRef{"Crate"});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(world_->objectCount(), before + 2);
    // Changes the first copy only. The second must still read value 3 and tag Pickup, which proves
    // the two share no state with each other or with the prototype.
    first->transform().GetChild(0)->gameObject().GetComponent<Recorder>()->value = 99;
    first->SetTag("Opened");

    GameObject* second = engine::Object::Instantiate(engine::TemplateRef{"Crate"}, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(world_->objectCount(), before + 4);
    EXPECT_EQ(second->tag(), "Pickup");
    EXPECT_EQ(second->transform().GetChild(0)->gameObject().GetComponent<Recorder>()->value, 3)
        << "a copy starts from the template, not from an earlier copy";
    // Passing true includes inactive objects, so a prototype that was merely switched off would be
    // found here as a third Recorder.
    EXPECT_EQ(engine::Object::FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(JournalOf("Lid/Recorder.Awake").size(), 2u) << "one Awake per copy, none for the prototype";
    EXPECT_EQ(JournalOf("Crate/Linker.Awake").size(), 2u);
    Run(1);
    EXPECT_EQ(JournalOf("Lid/Recorder.Start").size(), 2u);
}

}  // namespace
}  // namespace enginetest
