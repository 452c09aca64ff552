// Component casts remembered per dynamic type must answer as dynamic_cast does: the right part of an
// object with several bases, no for a type that is not one, and the same when the memo is full.
#include <gtest/gtest.h>

#include "engine/ComponentCast.h"
#include "engine/Registry.h"
#include "support/Harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

// A plain interface a component may carry beside Behaviour: its part sits away from the object's start.
struct Tagged {
    virtual ~Tagged() = default;
    virtual int tag() const = 0;
    int padding[3] = {};
};

class Plain : public Behaviour {
  public:
    static void Describe(Fields<Plain>&) {}
};
class Marked : public Behaviour, public Tagged {
  public:
    static void Describe(Fields<Marked>&) {}
    int tag() const override { return 7; }
};
class MoreMarked : public Marked {
  public:
    static void Describe(Fields<MoreMarked>& f) { f.Base<Marked>(); }
    int tag() const override { return 9; }
};
CLAIMDESK_COMPONENT(Plain);
CLAIMDESK_COMPONENT(Marked);
CLAIMDESK_COMPONENT(MoreMarked);

}  // namespace

TEST(ComponentCast, FindsEachKindAndTheRightPartOfIt) {
    Harness h;
    h.LoadScene(R"({"name": "T", "objects": [
      {"name": "P", "components": [{"type": "Plain"}]},
      {"name": "M", "components": [{"type": "Plain"}, {"type": "Marked"}]},
      {"name": "MM", "components": [{"type": "MoreMarked"}]}]})");
    GameObject* p = h.Find("P");
    GameObject* m = h.Find("M");
    GameObject* mm = h.Find("MM");
    // Asked more than once each, so the remembered answers are the ones checked the second time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(p->GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(p->GetComponent<Marked>(), nullptr);
        ASSERT_NE(m->GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(m->GetComponent<Tagged>(), static_cast<Tagged*>(m->GetComponent<Marked>()));
        EXPECT_EQ(m->GetComponent<Tagged>()->tag(), 7);
        EXPECT_EQ(m->GetComponent<MoreMarked>(), nullptr);
        EXPECT_EQ(m->GetComponents<Behaviour>().size(), 2u);
        ASSERT_NE(mm->GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(mm->GetComponent<Tagged>()->tag(), 9);
        EXPECT_EQ(mm->GetComponent<Marked>(), mm->GetComponent<MoreMarked>());
        EXPECT_EQ(mm->GetComponent<Plain>(), nullptr);
    }
}

TEST(ComponentCast, AFullMemoStillAnswers) {
    // Room for four types, probed at most two deep: later types are worked out every time.
    detail::TypeMemo<int, 4> memo;
    const std::type_info* types[] = {&typeid(int),  &typeid(float), &typeid(double), &typeid(char),
                                     &typeid(long), &typeid(short), &typeid(bool),   &typeid(unsigned)};
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(memo.Get(types[i], [i] { return i * 10; }), i * 10) << i;
}
