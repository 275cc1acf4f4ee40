import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it } from "vitest";
import { alertDialog, confirmDialog, promptDialog, useDialogQueue } from "@/lib/ui/dialog-queue";
import { DialogHost } from "./dialog-host";

describe("dialogs on screen", () => {
  beforeEach(() => useDialogQueue.setState({ queue: [] }));

  it("shows queued confirmations one at a time, focusing the confirm button", async () => {
    const user = userEvent.setup();
    render(<DialogHost />);
    let first!: Promise<boolean>;
    let second!: Promise<boolean>;
    act(() => {
      first = confirmDialog("Ștergi factura?\nNu se poate anula.", { danger: true, confirmLabel: "Șterge" });
      second = confirmDialog("Trimiți e-mailul?");
    });
    const remove = await screen.findByRole("button", { name: "Șterge" });
    expect(remove).toHaveFocus();
    expect(screen.queryByText("Trimiți e-mailul?")).toBeNull();
    await user.click(remove);
    await expect(first).resolves.toBe(true);
    await screen.findByText("Trimiți e-mailul?");
    await user.click(screen.getByRole("button", { name: "Anulează" }));
    await expect(second).resolves.toBe(false);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("a prompt cancelled with Escape answers none; Enter confirms the typed text", async () => {
    const user = userEvent.setup();
    render(<DialogHost />);
    let cancelled!: Promise<string | undefined>;
    act(() => {
      cancelled = promptDialog("Motivul anulării?", "eroare");
    });
    const field = await screen.findByRole("textbox");
    expect(field).toHaveValue("eroare");
    expect(field).toHaveFocus();
    await user.keyboard("{Escape}");
    await expect(cancelled).resolves.toBeUndefined();

    let typed!: Promise<string | undefined>;
    act(() => {
      typed = promptDialog("Motivul anulării?");
    });
    const fresh = await screen.findByRole("textbox");
    expect(fresh).toHaveValue("");
    await user.keyboard("{Enter}");
    await expect(typed).resolves.toBe("");
  });

  it("an alert has only OK and ignores Escape", async () => {
    const user = userEvent.setup();
    render(<DialogHost />);
    let done = false;
    act(() => {
      void alertDialog("Salvat.").then(() => (done = true));
    });
    await screen.findByText("Salvat.");
    expect(screen.queryByRole("button", { name: "Anulează" })).toBeNull();
    await user.keyboard("{Escape}");
    expect(screen.getByText("Salvat.")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "OK" }));
    await act(async () => undefined);
    expect(done).toBe(true);
  });
});
