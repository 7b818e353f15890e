/*
 * Checks in what order handlers run and what stops them. The handlers push numbers into a local
 * vector, so its contents afterwards are the sequence that really ran.
 */
#include "runtime/dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace runtime {
namespace {

TEST(Dispatcher, EventsRaisedInsideAHandlerWaitForItsEnd) {
  Dispatcher dispatcher;
  std::vector<int> order;
  dispatcher.Deliver([&] {
    order.push_back(1);
    // Raised while the outer handler runs, so it waits until 2 is pushed, yet it must have run
    // before the outer Deliver returns.
    dispatcher.Deliver([&] { order.push_back(3); });
    order.push_back(2);
  });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Dispatcher, NothingIsDeliveredAfterTheEnd) {
  Dispatcher dispatcher;
  std::vector<int> order;
  dispatcher.Deliver([&] {
    dispatcher.Deliver([&] { order.push_back(2); });
    // Drops the waiting event but does not cut the running handler short, so 1 is still pushed.
    dispatcher.End();
    order.push_back(1);
  });
  dispatcher.Deliver([&] { order.push_back(3); });
  EXPECT_EQ(order, (std::vector<int>{1}));
}

// A handler that fails ends the program: it is reported once, and neither the events it
// left waiting nor later ones are delivered.
TEST(Dispatcher, AFailingHandlerIsTheEnd) {
  std::vector<std::string> failures;
  Dispatcher dispatcher{[&](const std::string& what) { failures.push_back(what); }};
  std::vector<int> order;
  dispatcher.Deliver([&] {
    dispatcher.Deliver([&] { order.push_back(2); });
    order.push_back(1);
    throw std::runtime_error{"out of paper"};
  });
  dispatcher.Deliver([&] { order.push_back(3); });
  // Must not run at all: a call would add a second failure.
  dispatcher.Deliver([] { throw 42; });
  EXPECT_EQ(order, (std::vector<int>{1}));
  EXPECT_EQ(failures, (std::vector<std::string>{"out of paper"}));
  EXPECT_TRUE(dispatcher.Ended());
}

}  // namespace
}  // namespace runtime
