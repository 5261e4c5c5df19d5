/*
 * Adds 86400 seconds, one day, to the device's local time and logs that day of the month: 31
 * January gives 1.
 */
#include "game/session/test_timer.h"

#include <string>

#include "engine/core/debug.h"
#include "game/data/http_date.h"
#include "game/session/save_file.h"

namespace game {

void TestTimer::SaveTime() {
  m_curTime = DeviceLocalSeconds() + 86400.0;
  engine::Debug::Log("当前天数是" + std::to_string(SaveFile::DayOfMonth(m_curTime)));
}

void TestTimer::ShowTime() { engine::Debug::Log("当前时间差是"); }

}  // namespace game
