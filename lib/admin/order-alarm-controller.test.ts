import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { OrderAlarmController, PAGE_SOUND_REPEAT_MS, TEST_RING_MS } from "./order-alarm-controller";

interface Rig {
  controller: OrderAlarmController;
  alarmCalls: boolean[];
  native: { setAlarmActive: ReturnType<typeof vi.fn>; setKeepAwake: ReturnType<typeof vi.fn> };
  plays: () => number;
  blocked: boolean[];
  /** Answers the oldest pending set_order_alarm call. */
  answer: (ok: boolean) => Promise<void>;
}

/** The desktop's set_order_alarm either answers at once (true/false) or waits for the test to answer. */
function rig(nativeAnswer: boolean | "manual", soundReady = true): Rig {
  const alarmCalls: boolean[] = [];
  const pending: ((ok: boolean) => void)[] = [];
  let played = 0;
  const blocked: boolean[] = [];
  const native = {
    setOrderAlarm: (playing: boolean) => {
      alarmCalls.push(playing);
      if (nativeAnswer === "manual") return new Promise<boolean>((resolve) => pending.push(resolve));
      return Promise.resolve(nativeAnswer);
    },
    setAlarmActive: vi.fn(),
    setKeepAwake: vi.fn(),
  };
  const sound = { prime: async () => soundReady, playOnce: () => void played++, close: vi.fn() };
  const controller = new OrderAlarmController(native, sound, (b) => blocked.push(b));
  return {
    controller,
    alarmCalls,
    native,
    plays: () => played,
    blocked,
    answer: async (ok) => {
      pending.shift()?.(ok);
      await vi.advanceTimersByTimeAsync(0);
    },
  };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the order alarm's ringing", () => {
  it("rings the desktop for 1,800 ms when armed, and keeps it ringing when a real order came meanwhile", async () => {
    const quiet = rig(true);
    quiet.controller.arm();
    await vi.advanceTimersByTimeAsync(TEST_RING_MS - 1);
    expect(quiet.alarmCalls).toEqual([true]);
    await vi.advanceTimersByTimeAsync(1);
    expect(quiet.alarmCalls).toEqual([true, false]);
    expect(quiet.native.setKeepAwake).toHaveBeenCalledWith(true);
    expect(quiet.native.setAlarmActive).toHaveBeenCalledWith(true);

    const busy = rig(true);
    busy.controller.arm();
    await vi.advanceTimersByTimeAsync(500);
    await busy.controller.startRinging();
    await vi.advanceTimersByTimeAsync(TEST_RING_MS);
    expect(busy.alarmCalls).toEqual([true, true]);
  });

  it("plays the page's sound once when armed outside the desktop", async () => {
    const r = rig(false);
    r.controller.arm();
    await vi.advanceTimersByTimeAsync(TEST_RING_MS * 2);
    expect(r.plays()).toBe(1);
  });

  it("falls back to the page's sound every two seconds when the desktop refuses", async () => {
    const r = rig(false);
    await r.controller.startRinging();
    expect(r.plays()).toBe(1);
    await vi.advanceTimersByTimeAsync(PAGE_SOUND_REPEAT_MS * 2);
    expect(r.plays()).toBe(3);
    r.controller.stopRinging();
    await vi.advanceTimersByTimeAsync(PAGE_SOUND_REPEAT_MS * 3);
    expect(r.plays()).toBe(3);
  });

  it("plays nothing while the page's audio is still blocked, and says so", async () => {
    const r = rig(false, false);
    await r.controller.startRinging();
    expect(r.plays()).toBe(0);
    expect(r.blocked.at(-1)).toBe(true);
  });

  it.each([
    ["taken over", (c: OrderAlarmController) => c.stopRinging()],
    ["disarmed", (c: OrderAlarmController) => c.disarm()],
  ])("ends silent when %s while the desktop is still being asked to ring", async (_name, act) => {
    const r = rig("manual");
    const ringing = r.controller.startRinging();
    act(r.controller);
    await r.answer(true);
    await ringing;
    expect(r.alarmCalls).toEqual([true, false]);
  });

  it("rings only once for repeated answers, and again after a take-over", async () => {
    const r = rig(true);
    await r.controller.startRinging();
    await r.controller.startRinging();
    expect(r.alarmCalls).toEqual([true]);
    r.controller.stopRinging();
    expect(r.alarmCalls).toEqual([true, false]);
    await r.controller.startRinging();
    expect(r.alarmCalls).toEqual([true, false, true]);
  });

  it("stops the test ring even when the page is left during it", async () => {
    const r = rig(true);
    r.controller.arm();
    await vi.advanceTimersByTimeAsync(100);
    r.controller.disarm();
    r.controller.unmount();
    await vi.advanceTimersByTimeAsync(TEST_RING_MS);
    expect(r.alarmCalls.at(-1)).toBe(false);
  });

  it("re-arms after a reload with the sound blocked and the desktop told at once", () => {
    const r = rig(true);
    r.controller.rearm();
    expect(r.blocked[0]).toBe(true);
    expect(r.native.setAlarmActive).toHaveBeenCalledWith(true);
    expect(r.native.setKeepAwake).toHaveBeenCalledWith(true);
  });
});
