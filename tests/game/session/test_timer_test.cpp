/*
 * Checks that SaveTime stores the device's local time plus one day and logs the day of month of
 * that stored time.
 */
#include "game/session/test_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/data/http_date.h"
#include "game/session/save_file.h"

namespace game {
namespace {

TEST(TestTimer, SaveTimeNotesTomorrowAndLogsItsDay) {
  engine::World world;
  engine::LogCapture log;
  TestTimer& timer = engine::GameObject::Create("TestTimer").AddComponent<TestTimer>();
  // Readings on both sides of the call bound the stored time between before + 86400 and after +
  // 86400, however long the call takes.
  const double before = DeviceLocalSeconds();
  timer.SaveTime();
  const double after = DeviceLocalSeconds();
  EXPECT_GE(timer.m_curTime, before + 86400.0);
  EXPECT_LE(timer.m_curTime, after + 86400.0);
  EXPECT_TRUE(log.Contains("当前天数是" + std::to_string(SaveFile::DayOfMonth(timer.m_curTime))));
  timer.ShowTime();
  EXPECT_TRUE(log.Contains("当前时间差是"));
}

}  // namespace
}  // namespace game
