import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useUnsavedChanges } from "@/lib/ui/unsaved-changes";
import { UnsavedChangesGuard } from "./unsaved-changes-guard";

const push = vi.fn();
const replace = vi.fn();
vi.mock("next/navigation", () => ({ useRouter: () => ({ push, replace, refresh: vi.fn() }) }));

function Page() {
  return (
    <div>
      <a href="/clienti">Clienți</a>
      <a href="#total">Total</a>
      <a href={`${window.location.pathname}${window.location.search}#linii`}>Linii</a>
      <UnsavedChangesGuard />
    </div>
  );
}

describe("leaving a form with unsaved changes", () => {
  const clicks: string[] = [];
  const record = (e: MouseEvent) => {
    const a = (e.target as Element).closest("a");
    if (a) {
      clicks.push(a.getAttribute("href")!);
      e.preventDefault();
    }
  };
  beforeEach(() => {
    push.mockReset();
    replace.mockReset();
    clicks.length = 0;
    document.addEventListener("click", record);
  });
  afterEach(() => {
    document.removeEventListener("click", record);
    act(() => useUnsavedChanges.getState().setDirty(false));
  });

  it("asks before another page, and leaving clears the flag and goes there", async () => {
    const user = userEvent.setup();
    act(() => useUnsavedChanges.getState().setDirty(true));
    render(<Page />);
    await user.click(screen.getByText("Clienți"));
    expect(clicks).toEqual([]);
    expect(await screen.findByText("Modificări nesalvate")).toBeInTheDocument();
    await user.click(screen.getByRole("button", { name: "Renunță la modificări" }));
    // The target takes the place of the history step the guard holds for "back".
    expect(replace).toHaveBeenCalledWith("/clienti");
    expect(push).not.toHaveBeenCalled();
    expect(useUnsavedChanges.getState().dirty).toBe(false);
  });

  it("asks before \"back\" leaves the page, stays on it when told to, and goes back a real step when told to leave", async () => {
    const user = userEvent.setup();
    window.history.replaceState({ page: "form" }, "", "/facturi/nou");
    const before = window.history.length;
    act(() => useUnsavedChanges.getState().setDirty(true));
    render(<Page />);
    // The guard's own step: "back" lands on it first.
    expect(window.history.length).toBe(before + 1);
    const go = vi.spyOn(window.history, "go");
    for (const answer of ["Rămâi", "Renunță la modificări"]) {
      act(() => {
        window.history.replaceState({ page: "form" }, "", "/facturi/nou");
        window.dispatchEvent(new PopStateEvent("popstate", { state: { page: "form" } }));
      });
      expect(await screen.findByText("Modificări nesalvate")).toBeInTheDocument();
      expect(window.location.pathname).toBe("/facturi/nou");
      await user.click(screen.getByRole("button", { name: answer }));
    }
    expect(go).toHaveBeenCalledTimes(1);
    expect(go).toHaveBeenCalledWith(-2);
    expect(useUnsavedChanges.getState().dirty).toBe(false);
    go.mockRestore();
  });

  it("drops its history step once the edits are saved, so the next \"back\" is a real one and asks nothing", async () => {
    window.history.replaceState({ page: "form" }, "", "/facturi/nou");
    act(() => useUnsavedChanges.getState().setDirty(true));
    render(<Page />);
    const back = vi.spyOn(window.history, "back").mockImplementation(() => {
      window.history.replaceState({ page: "form" }, "", "/facturi/nou");
      window.dispatchEvent(new PopStateEvent("popstate", { state: { page: "form" } }));
    });
    act(() => useUnsavedChanges.getState().setDirty(false));
    expect(back).toHaveBeenCalledTimes(1);
    expect(screen.queryByText("Modificări nesalvate")).toBeNull();
    back.mockRestore();
  });

  it("staying keeps the page and the flag", async () => {
    const user = userEvent.setup();
    act(() => useUnsavedChanges.getState().setDirty(true));
    render(<Page />);
    await user.click(screen.getByText("Clienți"));
    await user.click(await screen.findByRole("button", { name: "Rămâi" }));
    expect(push).not.toHaveBeenCalled();
    expect(useUnsavedChanges.getState().dirty).toBe(true);
    expect(screen.queryByText("Modificări nesalvate")).toBeNull();
  });

  it("lets a fragment-only change through without asking", async () => {
    const user = userEvent.setup();
    act(() => useUnsavedChanges.getState().setDirty(true));
    render(<Page />);
    await user.click(screen.getByText("Linii"));
    await user.click(screen.getByText("Total"));
    expect(clicks).toEqual([expect.stringMatching(/#linii$/), "#total"]);
    expect(screen.queryByText("Modificări nesalvate")).toBeNull();
  });

  it("does nothing while there are no unsaved changes", async () => {
    const user = userEvent.setup();
    render(<Page />);
    await user.click(screen.getByText("Clienți"));
    expect(clicks).toEqual(["/clienti"]);
  });
});
