import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { notifyServiceAnswered } from "@/lib/api/service-answers";
import { useUnsavedChanges } from "@/lib/ui/unsaved-changes";
import { useAutosave } from "./use-autosave";

beforeEach(() => {
  vi.useFakeTimers();
  useUnsavedChanges.setState({ dirty: false });
});
afterEach(() => vi.useRealTimers());

/** The hook over a fake save that records what the page held when it ran. */
function setup(fail = false, queued = false, delivered?: Promise<void>) {
  const state = { text: "saved" };
  const saves: string[] = [];
  const failures: unknown[] = [];
  let release: (() => void) | null = null;
  const hold = { on: false };
  let down: { on: boolean } | null = null;
  const perform = vi.fn(async () => {
    const text = state.text;
    saves.push(text);
    if (hold.on) await new Promise<void>((r) => (release = r));
    if (fail) throw new Error("nope");
    if (down?.on) throw new TypeError("Failed to fetch");
    return queued ? { snapshot: text, queued: true, delivered } : text;
  });
  const hook = renderHook(() => useAutosave(perform, (e) => failures.push(e)));
  act(() => hook.result.current.reset("saved"));
  const type = (text: string) => {
    state.text = text;
    act(() => hook.result.current.change(text));
  };
  const wait = async (ms: number) => {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(ms);
    });
  };
  const failWhile = (switchOn: { on: boolean }) => {
    down = switchOn;
  };
  return { hook, type, wait, saves, failures, hold, failWhile, release: () => release?.(), status: () => hook.result.current.status.kind };
}

describe("automatic saving", () => {
  it("two changes 20 s apart save once, 30 s after the second", async () => {
    const t = setup();
    t.type("a");
    await t.wait(20_000);
    t.type("ab");
    await t.wait(29_999);
    expect(t.saves).toEqual([]);
    expect(t.status()).toBe("dirty");
    expect(useUnsavedChanges.getState().dirty).toBe(true);
    await t.wait(1);
    expect(t.saves).toEqual(["ab"]);
    expect(t.status()).toBe("saved");
    expect(useUnsavedChanges.getState().dirty).toBe(false);
  });

  it("a change undone to the saved text still saves when the timer fires", async () => {
    const t = setup();
    t.type("x");
    t.type("saved");
    expect(t.status()).toBe("dirty");
    await t.wait(30_000);
    expect(t.saves).toEqual(["saved"]);
  });

  it("a template applied is dirty but waits for a manual save", async () => {
    const t = setup();
    act(() => t.hook.result.current.markDirty("template"));
    await t.wait(60_000);
    expect(t.saves).toEqual([]);
    expect(t.status()).toBe("dirty");
  });

  it("Salvează saves at once and stops the timer", async () => {
    const t = setup();
    t.type("now");
    await act(async () => {
      await t.hook.result.current.save();
    });
    expect(t.saves).toEqual(["now"]);
    await t.wait(30_000);
    expect(t.saves).toEqual(["now"]);
  });

  it("a failing save reports the failure and shows the error state", async () => {
    const t = setup(true);
    t.type("x");
    await t.wait(30_000);
    expect(t.status()).toBe("error");
    expect(t.failures).toHaveLength(1);
  });

  // Device storage off, service down: the change must not be lost or left unsent once it is back.
  it.each<[string, (t: ReturnType<typeof setup>) => Promise<void>]>([
    ["at the next tick", (t) => t.wait(30_000)],
    ["as soon as another call is answered", async (t) => act(() => notifyServiceAnswered())],
    ["as soon as the window is back online", async (t) => act(() => void window.dispatchEvent(new Event("online")))],
  ])("a failed save keeps the change unsent and guarded, and is sent %s", async (_when, serviceBack) => {
    const t = setup();
    const down = { on: true };
    t.failWhile(down);
    t.type("scris offline");
    await t.wait(30_000);
    expect(t.status()).toBe("error");
    expect(useUnsavedChanges.getState().dirty).toBe(true);
    // Still down at the next tick: tried again, and the failure is not told a second time.
    await t.wait(30_000);
    expect(t.saves).toEqual(["scris offline", "scris offline"]);
    expect(t.failures).toHaveLength(1);
    down.on = false;
    await serviceBack(t);
    await t.wait(0);
    expect(t.saves).toEqual(["scris offline", "scris offline", "scris offline"]);
    expect(t.status()).toBe("saved");
    expect(useUnsavedChanges.getState().dirty).toBe(false);
    // Saved: nothing is sent again.
    await t.wait(60_000);
    expect(t.saves).toHaveLength(3);
  });

  it("a save the outbox kept waits, is never saved, guards nothing and is not sent again", async () => {
    const t = setup(false, true);
    t.type("offline");
    await t.wait(30_000);
    expect(t.status()).toBe("queued");
    expect(useUnsavedChanges.getState().dirty).toBe(false);
    await act(async () => expect(await t.hook.result.current.flush()).toBe(true));
    await t.wait(60_000);
    expect(t.saves).toEqual(["offline"]);
  });

  it("a queued save says saved, as a direct save does, once the outbox delivered it", async () => {
    let deliver!: () => void;
    const t = setup(false, true, new Promise<void>((ok) => (deliver = ok)));
    t.type("offline");
    await t.wait(30_000);
    expect(t.status()).toBe("queued");
    await act(async () => deliver());
    expect(t.status()).toBe("saved");
    expect(t.saves).toEqual(["offline"]);
  });

  it("a queued save delivered after more typing leaves the page dirty", async () => {
    let deliver!: () => void;
    const t = setup(false, true, new Promise<void>((ok) => (deliver = ok)));
    t.type("offline");
    await t.wait(30_000);
    t.type("offline and more");
    await act(async () => deliver());
    expect(t.status()).toBe("dirty");
  });

  it("typing during a save leaves the page dirty and its timer saves the rest", async () => {
    const t = setup();
    t.hold.on = true;
    t.type("first");
    await t.wait(30_000);
    expect(t.status()).toBe("saving");
    t.type("first and more");
    t.hold.on = false;
    await act(async () => {
      t.release();
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(t.status()).toBe("dirty");
    expect(useUnsavedChanges.getState().dirty).toBe(true);
    await t.wait(30_000);
    expect(t.saves).toEqual(["first", "first and more"]);
    expect(t.status()).toBe("saved");
  });

  it("flush saves unsaved edits first and answers whether they were saved", async () => {
    const t = setup();
    await act(async () => expect(await t.hook.result.current.flush()).toBe(true));
    expect(t.saves).toEqual([]);
    t.type("pending");
    await act(async () => expect(await t.hook.result.current.flush()).toBe(true));
    expect(t.saves).toEqual(["pending"]);
  });

  it("leaving the page clears the timer and the navigation guard", async () => {
    const t = setup();
    t.type("x");
    expect(useUnsavedChanges.getState().dirty).toBe(true);
    t.hook.unmount();
    expect(useUnsavedChanges.getState().dirty).toBe(false);
    await t.wait(30_000);
    expect(t.saves).toEqual([]);
  });
});
