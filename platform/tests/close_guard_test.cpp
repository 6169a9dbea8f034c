#include <gtest/gtest.h>

#include "zandor/platform/headless.h"

namespace zandor::platform {
namespace {

std::size_t exit_item(const Platform& p) {
  const auto menus = p.menus();
  for (std::size_t k = 0; k < menus[0].items.size(); ++k)
    if (menus[0].items[k].action == MenuAction::exit) return k;
  return menus[0].items.size();
}

TEST(CloseGuard, ExitReachesTheProgramThreadOnlyWhileGuarded) {
  HeadlessPlatform p;
  p.set_menus({Menu{"&File", {MenuItem{"E&xit", MenuAction::exit, {}, true}}}});
  const std::size_t exit = exit_item(p);

  // Unguarded, Exit leaves the program's input alone.
  p.push_click(5, 5);
  ASSERT_TRUE(p.activate_menu_item(0, exit));
  EXPECT_NO_THROW(p.wait_mouse_event(mouse_mask(MouseEventKind::left_down)));

  // Guarded, the next wait (even one with input queued) throws once.
  p.set_close_guard(true);
  p.push_click(6, 6);
  ASSERT_TRUE(p.activate_menu_item(0, exit));
  EXPECT_THROW(p.wait_mouse_event(mouse_mask(MouseEventKind::left_down)), CloseRequested);
  EXPECT_EQ(p.wait_mouse_event(mouse_mask(MouseEventKind::left_down)).x, 6);

  // A request the guard took is dropped when the guard goes off.
  ASSERT_TRUE(p.hand_close_to_program());
  p.set_close_guard(false);
  EXPECT_FALSE(p.hand_close_to_program());
  p.push_key('a');
  EXPECT_EQ(p.read_key(), 'a');
}

}  // namespace
}  // namespace zandor::platform
