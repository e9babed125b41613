#include "engine/core/FixedList.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using eng::FixedList;

namespace {
std::vector<int> Items(const FixedList<int, 4>& list) { return {list.begin(), list.end()}; }
}  // namespace

// Removing keeps the order of what stays, and the room freed is taken again.
TEST(FixedListTest, RemovingKeepsTheOrderAndFreesTheRoom) {
  FixedList<int, 4> list = {1, 2, 3, 4};
  EXPECT_TRUE(list.full());
  EXPECT_EQ(*list.erase(list.begin() + 1), 3);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(list.EraseIf([](int i) { return i != 3; }), 2u);
  EXPECT_EQ(Items(list), (std::vector<int>{3}));
  list.push_back(5);
  list.emplace_back(6);
  list.push_back(7);
  EXPECT_EQ(Items(list), (std::vector<int>{3, 5, 6, 7}));
  list.clear();
  EXPECT_TRUE(list.empty());
  list = {8, 9};
  EXPECT_EQ(Items(list), (std::vector<int>{8, 9}));
}

// A bound that was too small shows at once, and what the list held stays as it was.
TEST(FixedListTest, AddingPastItsRoomThrowsAndKeepsTheList) {
  FixedList<int, 4> list = {1, 2, 3, 4};
  EXPECT_THROW(list.push_back(5), std::length_error);
  EXPECT_THROW((list = {5, 6, 7, 8, 9}), std::length_error);
  EXPECT_EQ(Items(list), (std::vector<int>{1, 2, 3, 4}));
}
