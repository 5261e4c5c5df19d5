#pragma once
// A diagnostic component for the date arithmetic: notes tomorrow's local date-time and logs its
// day of the month, and logs the time difference on request. No game rule reads it. Main thread.

#include "engine/core/component.h"

namespace game {

class TestTimer : public engine::Behaviour<TestTimer> {
 public:
  // m_curTime = the device's local date-time plus one day; logs "当前天数是" and its day.
  void SaveTime();
  // Logs "当前时间差是".
  void ShowTime();

  double m_curTime = 0.0;  // local seconds since 1970-01-01
};

}  // namespace game
