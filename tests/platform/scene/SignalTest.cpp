/*
 * Checks which slots a Signal runs, in what order and with which arguments, while connections and
 * receivers come and go. Slots are plain callables or are tied to an Object receiver, whose
 * destruction removes its connections. Several tests change the signal from inside a running slot,
 * the case where emit has to cope with its own connection list changing, or with the signal itself
 * disappearing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Signal.h"

namespace qel {
namespace {

// Deriving from Object is what lets a signal notice that the receiver has died.
struct Receiver : Object {
    std::vector<std::string> calls;
    // Emitted values come first and bound ones after them, so emit(7) with "seat2" bound records
    // "seat2:7".
    void on_hit(int amount, std::string tag) { calls.push_back(tag + ":" + std::to_string(amount)); }
};

TEST(Signal, RunsSlotsInConnectionOrderWithBoundArguments) {
    Signal<int> hit;
    std::vector<std::string> log;
    Receiver r;
    hit.connect([&](int v) { log.push_back("a" + std::to_string(v)); });
    hit.connect(&r, &Receiver::on_hit, std::string("seat2"));
    // The bound 100 arrives as extra, giving 7 + 100 = 107.
    hit.connect(&r, [&](int v, int extra) { log.push_back("c" + std::to_string(v + extra)); }, 100);
    hit.connect([&](int v) { log.push_back("d" + std::to_string(v)); });
    hit.emit(7);
    EXPECT_EQ(log, (std::vector<std::string>{"a7", "c107", "d7"}));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"seat2:7"}));
}

TEST(Signal, SlotOfDeadReceiverIsNeverCalled) {
    Signal<int> hit;
    int other = 0;
    auto r = std::make_unique<Receiver>();
    hit.connect(r.get(), &Receiver::on_hit, std::string("x"));
    hit.connect([&](int) { ++other; });
    EXPECT_EQ(hit.connection_count(), 2u);
    r.reset();  // would crash under ASan if the slot ran
    // The count drops as soon as the receiver dies, without waiting for an emission.
    EXPECT_EQ(hit.connection_count(), 1u);
    hit.emit(3);
    EXPECT_EQ(other, 1);
}

TEST(Signal, DisconnectByIdAndByReceiver) {
    Signal<> s;
    Receiver a, b;
    int n1 = 0, n2 = 0, n3 = 0;
    ConnectionId id1 = s.connect([&] { ++n1; });
    s.connect(&a, [&] { ++n2; });
    s.connect(&b, [&] { ++n3; });
    EXPECT_TRUE(s.disconnect(id1));
    // An id works once: a repeated disconnect reports false and changes nothing.
    EXPECT_FALSE(s.disconnect(id1));
    EXPECT_FALSE(s.is_connected(id1));
    s.disconnect_all(&a);
    s.emit();
    EXPECT_EQ(n1, 0);
    EXPECT_EQ(n2, 0);
    EXPECT_EQ(n3, 1);
}

TEST(Signal, ChangesDuringEmissionAreSafe) {
    Signal<> s;
    std::vector<int> log;
    ConnectionId later = 0;
    ConnectionId self = 0;
    // 1 disconnects itself and the not-yet-run slot 3, and connects 5.
    self = s.connect([&] {
        log.push_back(1);
        // The slot goes on using its captures after this call, so the signal must keep a
        // disconnected callable alive until it returns.
        s.disconnect(self);
        s.disconnect(later);
        s.connect([&] { log.push_back(5); });
    });
    s.connect([&] { log.push_back(2); });
    later = s.connect([&] { log.push_back(3); });
    s.connect([&] { log.push_back(4); });
    s.emit();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 4}));  // 5 was connected during the emission
    log.clear();
    s.emit();
    EXPECT_EQ(log, (std::vector<int>{2, 4, 5}));
}

TEST(Signal, ReceiverDestroyedByEarlierSlotIsSkipped) {
    Signal<> s;
    auto victim = std::make_unique<Receiver>();
    int victim_calls = 0;
    // The receiver dies after the emission has begun but before its own slot is reached.
    s.connect([&] { victim.reset(); });
    s.connect(victim.get(), [&] { ++victim_calls; });
    s.emit();
    EXPECT_EQ(victim_calls, 0);
}

TEST(Signal, OwnerDestroyedDuringEmissionStopsIt) {
    struct Owner {
        Signal<> event;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // This destroys the signal while its emit is still on the stack, so emit may not touch its
    // members once the slot returns.
    owner->event.connect([&] { owner.reset(); });
    owner->event.connect([&] { ++after; });
    owner->event.emit();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(owner, nullptr);
}

TEST(Signal, ConnectOnceRunsOnce) {
    Signal<int> s;
    int total = 0;
    s.connect_once([&](int v) { total += v; });
    s.emit(2);
    s.emit(5);
    EXPECT_EQ(total, 2);
    EXPECT_EQ(s.connection_count(), 0u);
}

}  // namespace
}  // namespace qel
