// The alarm's state table: which command starts, updates or stops a worker.
#include "alarm_state.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "alarm_worker.hpp"

namespace lom {
namespace {

// The two flags handed to the start callback for one worker. They are shared pointers, so the
// tests see each later change the commands make through them.
struct StartedWorker {
  SharedFlag stop_flag;
  SharedFlag playing_flag;
  bool stopped() const { return stop_flag->load(); }
  bool playing() const { return playing_flag->load(); }
};

// An alarm whose workers are recorded instead of run.
struct RecordedAlarm {
  // Declared before the state so that the vector exists before the callback can run and is
  // destroyed after it.
  std::vector<StartedWorker> workers;
  // The callback captures this, so a RecordedAlarm has to stay where it was built. Since no thread
  // is started, a flag changes only when a command changes it.
  AlarmState state{[this](SharedFlag stop, SharedFlag playing) {
    workers.push_back({std::move(stop), std::move(playing)});
  }};
};

// The assertion leaves only this helper, not the calling test, but it does keep a failed result
// from being dereferenced on the next line.
void expect_null(const CommandResult& result) {
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_TRUE(result->is_null());
}

TEST(AlarmState, StartsOffWithNoWorker) {
  RecordedAlarm alarm;
  auto fields = alarm.state.lock();
  ASSERT_TRUE(fields);
  EXPECT_FALSE((*fields)->active);
  EXPECT_FALSE((*fields)->playing);
  EXPECT_FALSE((*fields)->stop_flag);
  EXPECT_FALSE((*fields)->playing_flag);
}

TEST(AlarmState, ArmingStartsOneSilentWorkerEvenWhenArmedTwice) {
  RecordedAlarm alarm;
  expect_null(set_alarm_active(alarm.state, true));
  expect_null(set_alarm_active(alarm.state, true));
  ASSERT_EQ(alarm.workers.size(), 1u);
  EXPECT_FALSE(alarm.workers[0].playing());
  EXPECT_FALSE(alarm.workers[0].stopped());
  // The state shares the very flags the worker got.
  auto fields = alarm.state.lock();
  EXPECT_EQ(**(*fields)->stop_flag, *alarm.workers[0].stop_flag);
}

// The ring command only flips the playing flag of the worker that arming started. Going silent
// leaves that worker alive because the alarm is still armed.
TEST(AlarmState, ArmedAlarmRingsAndFallsSilentThroughTheSameWorker) {
  RecordedAlarm alarm;
  expect_null(set_alarm_active(alarm.state, true));
  expect_null(set_order_alarm(alarm.state, true));
  ASSERT_EQ(alarm.workers.size(), 1u);
  EXPECT_TRUE(alarm.workers[0].playing());
  expect_null(set_order_alarm(alarm.state, false));
  ASSERT_EQ(alarm.workers.size(), 1u);
  EXPECT_FALSE(alarm.workers[0].playing());
  EXPECT_FALSE(alarm.workers[0].stopped());
}

// With no worker to reuse, ringing starts one. Once it falls silent nothing needs it, as the alarm
// was not armed, so it is told to stop and the state drops both flags.
TEST(AlarmState, TestRingWhileNotArmedStartsRingingAndStopsTheWorkerAfter) {
  RecordedAlarm alarm;
  expect_null(set_order_alarm(alarm.state, true));
  ASSERT_EQ(alarm.workers.size(), 1u);
  EXPECT_TRUE(alarm.workers[0].playing());
  expect_null(set_order_alarm(alarm.state, false));
  EXPECT_TRUE(alarm.workers[0].stopped());
  auto fields = alarm.state.lock();
  EXPECT_FALSE((*fields)->stop_flag);
  EXPECT_FALSE((*fields)->playing_flag);
}

// A worker is stopped only when the alarm is neither armed nor ringing. Here disarming removes the
// first reason and the silencing command the second, and only then does the stop flag go up.
TEST(AlarmState, DisarmingWhileRingingKeepsRingingUntilTheRingingStops) {
  RecordedAlarm alarm;
  expect_null(set_alarm_active(alarm.state, true));
  expect_null(set_order_alarm(alarm.state, true));
  expect_null(set_alarm_active(alarm.state, false));
  EXPECT_FALSE(alarm.workers[0].stopped());
  EXPECT_TRUE(alarm.workers[0].playing());
  expect_null(set_order_alarm(alarm.state, false));
  EXPECT_TRUE(alarm.workers[0].stopped());
  EXPECT_EQ(alarm.workers.size(), 1u);
}

TEST(AlarmState, ReArmingRightAfterDisarmingStartsAFreshWorker) {
  RecordedAlarm alarm;
  expect_null(set_alarm_active(alarm.state, true));
  expect_null(set_alarm_active(alarm.state, false));
  expect_null(set_alarm_active(alarm.state, true));
  ASSERT_EQ(alarm.workers.size(), 2u);
  EXPECT_TRUE(alarm.workers[0].stopped());
  EXPECT_FALSE(alarm.workers[1].stopped());
  // This compares the pointers, not the values: a new worker needs its own stop flag, because
  // lowering the old one could revive a worker that had not yet seen it.
  EXPECT_NE(alarm.workers[0].stop_flag, alarm.workers[1].stop_flag);
}

// Passing false to either command with no worker present succeeds and does not start one.
TEST(AlarmState, DisarmingAnAlarmThatIsOffDoesNothing) {
  RecordedAlarm alarm;
  expect_null(set_alarm_active(alarm.state, false));
  expect_null(set_order_alarm(alarm.state, false));
  EXPECT_TRUE(alarm.workers.empty());
}

TEST(AlarmState, PoisonedLockRefusesBothCommandsAndChangesNothing) {
  RecordedAlarm alarm;
  expect_null(set_alarm_active(alarm.state, true));
  try {
    auto fields = alarm.state.lock();
    // The guard is still alive here, so it is destroyed while the exception unwinds, which is what
    // poisons the lock.
    throw std::runtime_error("a holder fails");
  } catch (const std::runtime_error&) {
  }
  // The braces run all three commands from left to right before the first result is checked, so
  // the later ones also show that the poisoning lasts.
  for (auto result : {set_order_alarm(alarm.state, true), set_alarm_active(alarm.state, false),
                      set_order_alarm(alarm.state, false)}) {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "poisoned lock: another task failed inside");
  }
  // The worker keeps the flags it had before the failure: neither the refused ring nor the refused
  // disarm reached it.
  ASSERT_EQ(alarm.workers.size(), 1u);
  EXPECT_FALSE(alarm.workers[0].stopped());
  EXPECT_FALSE(alarm.workers[0].playing());
}

TEST(AlarmState, HolderThatLeavesNormallyDoesNotPoisonTheLock) {
  RecordedAlarm alarm;
  try {
    { auto fields = alarm.state.lock(); }
    // The inner block has already released the guard, so this exception unwinds with no lock held
    // and the next command still works.
    throw std::runtime_error("after the lock was released");
  } catch (const std::runtime_error&) {
  }
  expect_null(set_order_alarm(alarm.state, true));
}

// Runs the thread body in the test's own thread, so it has to return by itself. A use count of 1
// afterwards means that only the test's own pointers remain.
TEST(AlarmThread, EndsAtOnceAndLetsGoOfItsFlagsWhenAlreadyToldToStop) {
  auto stop = std::make_shared<std::atomic<bool>>(true);
  auto playing = std::make_shared<std::atomic<bool>>(false);
  alarm_thread_body(stop, playing);
  EXPECT_EQ(stop.use_count(), 1);
  EXPECT_EQ(playing.use_count(), 1);
}

}  // namespace
}  // namespace lom
