import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { OfferContentUpdate, OfferItem } from "@/lib/api/offers";
import { notifyServiceAnswered } from "@/lib/api/service-answers";
import { markOutboxDelivered } from "@/lib/offline/outbox";
import { createOfferAutosave, positionsToSend, type OfferSnapshot, type SaveState } from "./offer-autosave";

const body = { title: "T" } as OfferContentUpdate;
const item = (name: string, extra: Partial<OfferItem> = {}): OfferItem => ({ name, quantity: 1, unit_price: 10, vat_rate: 19, ...extra });

function setup(initial: Partial<OfferSnapshot> = {}) {
  const snap: OfferSnapshot = { body, items: [item("Camera")], itemsVersion: 0, ...initial };
  const states: SaveState[] = [];
  let releaseContent: (() => void) | null = null;
  const writes = {
    updateContent: vi.fn(async () => {
      if (hold) await new Promise<void>((resolve) => (releaseContent = resolve));
    }),
    replaceItems: vi.fn(async () => undefined),
  };
  let hold = false;
  const autosave = createOfferAutosave({ writes, snapshot: () => snap, onState: (s) => states.push(s) });
  return {
    snap,
    states,
    writes,
    autosave,
    holdNextSave: () => (hold = true),
    release: () => {
      hold = false;
      releaseContent?.();
    },
  };
}

describe("the offer editor's autosave", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("saves once, 30 s after the last of three edits made 10 s apart", async () => {
    const { autosave, writes } = setup();
    autosave.change();
    await vi.advanceTimersByTimeAsync(10_000);
    autosave.change();
    await vi.advanceTimersByTimeAsync(10_000);
    autosave.change();
    await vi.advanceTimersByTimeAsync(29_999);
    expect(writes.updateContent).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(writes.updateContent).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(writes.updateContent).toHaveBeenCalledTimes(1);
  });

  it("stays dirty when a change is made while the save is under way", async () => {
    const t = setup();
    t.holdNextSave();
    const saving = t.autosave.saveNow();
    await vi.advanceTimersByTimeAsync(0);
    t.autosave.change();
    t.release();
    await saving;
    expect(t.states.at(-1)).toBe("dirty");
    // The change's own timer still saves it.
    await vi.advanceTimersByTimeAsync(30_000);
    expect(t.writes.updateContent).toHaveBeenCalledTimes(2);
    expect(t.states.at(-1)).toBe("saved");
  });

  it("sends the positions only after they changed, and only the named ones", async () => {
    const t = setup();
    await t.autosave.saveNow();
    expect(t.writes.replaceItems).not.toHaveBeenCalled();

    t.snap.items = [item(" Camera "), item("   ")];
    t.snap.itemsVersion = 1;
    await t.autosave.saveNow();
    expect(t.writes.replaceItems).toHaveBeenCalledWith([expect.objectContaining({ name: "Camera" })]);
    expect(t.autosave.itemsPending(1)).toBe(false);

    await t.autosave.saveNow();
    expect(t.writes.replaceItems).toHaveBeenCalledTimes(1);
  });

  it("keeps the stored positions when every position is unnamed", async () => {
    const t = setup({ items: [item(""), item("  ")], itemsVersion: 2 });
    await t.autosave.saveNow();
    expect(t.writes.updateContent).toHaveBeenCalledTimes(1);
    expect(t.writes.replaceItems).not.toHaveBeenCalled();
    expect(t.autosave.itemsPending(2)).toBe(true);
  });

  it("keeps a change whose save found no service unsent, tries it at the next tick and when the service answers, and tells the failure once", async () => {
    const errors: unknown[] = [];
    const states: SaveState[] = [];
    let down = true;
    const writes = {
      updateContent: vi.fn(async () => {
        if (down) throw new TypeError("Failed to fetch");
      }),
      replaceItems: vi.fn(async () => undefined),
    };
    const autosave = createOfferAutosave({
      writes,
      snapshot: () => ({ body, items: [item("Camera")], itemsVersion: 0 }),
      onState: (state, error) => {
        states.push(state);
        if (error !== undefined) errors.push(error);
      },
    });
    autosave.change();
    await vi.advanceTimersByTimeAsync(30_000);
    expect(states.at(-1)).toBe("error");
    await vi.advanceTimersByTimeAsync(30_000);
    expect(writes.updateContent).toHaveBeenCalledTimes(2);
    expect(errors).toHaveLength(1);
    down = false;
    notifyServiceAnswered();
    await vi.advanceTimersByTimeAsync(0);
    expect(writes.updateContent).toHaveBeenCalledTimes(3);
    expect(states.at(-1)).toBe("saved");
    await vi.advanceTimersByTimeAsync(60_000);
    expect(writes.updateContent).toHaveBeenCalledTimes(3);
    autosave.dispose();
  });

  it("keeps the positions pending when replacing them fails, and reports the error", async () => {
    const t = setup({ itemsVersion: 1 });
    t.writes.replaceItems.mockRejectedValueOnce(new Error("down"));
    await t.autosave.saveNow();
    expect(t.states.at(-1)).toBe("error");
    expect(t.autosave.itemsPending(1)).toBe(true);
    await t.autosave.saveNow();
    expect(t.writes.replaceItems).toHaveBeenCalledTimes(2);
    expect(t.states.at(-1)).toBe("saved");
  });

  it.each([
    ["the content", { updateContent: true, replaceItems: false }],
    ["the positions", { updateContent: false, replaceItems: true }],
  ])("says a save whose %s the outbox kept is queued, never saved, and refreshes nothing", async (_what, kept) => {
    const onSaved = vi.fn();
    const states: SaveState[] = [];
    const queuedAnswer = { __offlineQueued: true, __tempId: "q1", id: "temp_q1" };
    const writes = {
      updateContent: vi.fn(async () => (kept.updateContent ? queuedAnswer : { id: 1 })),
      replaceItems: vi.fn(async () => (kept.replaceItems ? queuedAnswer : [])),
    };
    const autosave = createOfferAutosave({ writes, snapshot: () => ({ body, items: [item("Camera")], itemsVersion: 1 }), onState: (s) => states.push(s), onSaved });
    await autosave.saveNow();
    expect(states).toEqual(["saving", "queued"]);
    expect(onSaved).not.toHaveBeenCalled();
    // The positions wait in the outbox after the content: the next save does not send them again.
    expect(autosave.itemsPending(1)).toBe(false);
  });

  it("says saved, as after a direct save, once the outbox delivered the queued content and positions, and refreshes then", async () => {
    const onSaved = vi.fn();
    const states: SaveState[] = [];
    const writes = {
      updateContent: vi.fn(async () => ({ __offlineQueued: true, __tempId: "c1", id: 1 })),
      replaceItems: vi.fn(async () => ({ __offlineQueued: true, __tempId: "p1", id: "temp_p1" })),
    };
    const autosave = createOfferAutosave({ writes, snapshot: () => ({ body, items: [item("Camera")], itemsVersion: 1 }), onState: (s) => states.push(s), onSaved });
    await autosave.saveNow();
    markOutboxDelivered("c1");
    await vi.advanceTimersByTimeAsync(0);
    expect(states).toEqual(["saving", "queued"]);
    markOutboxDelivered("p1");
    await vi.advanceTimersByTimeAsync(0);
    expect(states).toEqual(["saving", "queued", "saved"]);
    expect(onSaved).toHaveBeenCalledTimes(1);
  });

  it("stays dirty when the editor changed before the outbox delivered the earlier save", async () => {
    const states: SaveState[] = [];
    const writes = { updateContent: vi.fn(async () => ({ __offlineQueued: true, __tempId: "c2", id: 1 })), replaceItems: vi.fn(async () => undefined) };
    const autosave = createOfferAutosave({ writes, snapshot: () => ({ body, items: [], itemsVersion: 0 }), onState: (s) => states.push(s) });
    await autosave.saveNow();
    autosave.change();
    markOutboxDelivered("c2");
    await vi.advanceTimersByTimeAsync(0);
    expect(states).toEqual(["saving", "queued", "dirty"]);
    autosave.dispose();
  });

  it("drops the pending timer when the page is left", async () => {
    const t = setup();
    t.autosave.change();
    t.autosave.dispose();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(t.writes.updateContent).not.toHaveBeenCalled();
  });
});

describe("positions to send", () => {
  it("trims names and group labels and sends empty numbers as 0", () => {
    expect(positionsToSend([item(" A ", { group_label: " Kit ", quantity: "", unit_price: "x", vat_rate: "9" })])).toEqual([
      { name: "A", group_label: "Kit", quantity: 0, unit_price: 0, vat_rate: 9 },
    ]);
  });
});
