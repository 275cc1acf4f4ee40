import { beforeEach, describe, expect, it } from "vitest";
import { alertDialog, confirmDialog, promptDialog, useDialogQueue } from "./dialog-queue";

const head = () => useDialogQueue.getState().queue[0];
const answer = (value: boolean | string | undefined) => useDialogQueue.getState().answer(head().id, value);

describe("dialog queue", () => {
  beforeEach(() => useDialogQueue.setState({ queue: [] }));

  it("shows two confirmations one after the other", async () => {
    const first = confirmDialog("Ștergi factura?", { danger: true });
    const second = confirmDialog("Sigur?");
    let secondDone = false;
    void second.then(() => (secondDone = true));
    expect(head()).toMatchObject({ kind: "confirm", message: "Ștergi factura?", danger: true, confirmLabel: "Confirmă", cancelLabel: "Anulează" });
    answer(true);
    await expect(first).resolves.toBe(true);
    await Promise.resolve();
    expect(secondDone).toBe(false);
    expect(head().message).toBe("Sigur?");
    answer(false);
    await expect(second).resolves.toBe(false);
    expect(useDialogQueue.getState().queue).toEqual([]);
  });

  it("a cancelled prompt answers none and an empty confirmed prompt the empty text", async () => {
    const cancelled = promptDialog("Motiv?", "implicit");
    expect(head()).toMatchObject({ kind: "prompt", defaultValue: "implicit", confirmLabel: "OK" });
    answer(undefined);
    await expect(cancelled).resolves.toBeUndefined();
    const empty = promptDialog("Motiv?");
    answer("");
    await expect(empty).resolves.toBe("");
  });

  it("an alert answers when dismissed", async () => {
    const done = alertDialog("Salvat.");
    expect(head()).toMatchObject({ kind: "alert", confirmLabel: "OK" });
    answer(undefined);
    await expect(done).resolves.toBeUndefined();
  });

  it("ignores a late answer for a dialog that is no longer shown", async () => {
    const first = confirmDialog("A");
    const id = head().id;
    const second = confirmDialog("B");
    useDialogQueue.getState().answer(id, true);
    useDialogQueue.getState().answer(id, true);
    await expect(first).resolves.toBe(true);
    expect(head().message).toBe("B");
    answer(true);
    await expect(second).resolves.toBe(true);
  });
});
