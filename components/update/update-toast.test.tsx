import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "@/lib/desktop/fake-bridge";
import { UPDATE_DISMISSED_KEY } from "@/lib/ui/update-prompt";
import { UpdateToast } from "./update-toast";

const push = vi.fn();
vi.mock("next/navigation", () => ({ useRouter: () => ({ push, replace: vi.fn() }) }));

let shell: FakeShell;

async function passStartDelay() {
  await act(async () => {
    vi.advanceTimersByTime(4000);
  });
  await act(async () => undefined);
}

describe("update card", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    localStorage.clear();
    push.mockReset();
    shell = installFakeShell({
      commands: {
        "plugin:updater|check": { rid: 1, version: "1.4.0", currentVersion: "1.3.3" },
        "plugin:notification|is_permission_granted": true,
        "plugin:notification|notify": null,
      },
    });
  });
  afterEach(() => {
    shell.uninstall();
    vi.useRealTimers();
  });

  it("checks 4 s after start, notifies once and shows the card until dismissed", async () => {
    const first = render(<UpdateToast />);
    expect(shell.calls).toEqual([]);
    await passStartDelay();
    expect(screen.getByText("Versiune nouă disponibilă: 1.4.0")).toBeInTheDocument();
    expect(screen.getByText(/Ai versiunea 1\.3\.3\./)).toBeInTheDocument();
    const notes = shell.calls.filter((c) => c.command === "plugin:notification|notify");
    expect(notes.map((c) => c.args)).toEqual([
      { options: { title: "Actualizare LOM disponibilă", body: "Versiunea 1.4.0 este gata de instalat. Deschide aplicația pentru a actualiza." } },
    ]);
    fireEvent.click(screen.getByRole("button", { name: "Mai târziu" }));
    expect(localStorage.getItem(UPDATE_DISMISSED_KEY)).toBe("1.4.0");
    expect(screen.queryByText(/Versiune nouă/)).toBeNull();
    first.unmount();

    render(<UpdateToast />);
    await passStartDelay();
    expect(screen.queryByText(/Versiune nouă/)).toBeNull();
    expect(shell.calls.filter((c) => c.command === "plugin:notification|notify")).toHaveLength(1);
  });

  it("opens the application page from Actualizează acum", async () => {
    render(<UpdateToast />);
    await passStartDelay();
    fireEvent.click(screen.getByRole("button", { name: "Actualizează acum" }));
    expect(push).toHaveBeenCalledWith("/setari/aplicatie");
    expect(screen.queryByText(/Versiune nouă/)).toBeNull();
  });

  it("never asks when the page is left before the delay", async () => {
    const view = render(<UpdateToast />);
    view.unmount();
    await passStartDelay();
    expect(shell.calls).toEqual([]);
  });
});
