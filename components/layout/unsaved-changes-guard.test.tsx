import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useUnsavedChanges } from "@/lib/ui/unsaved-changes";
import { UnsavedChangesGuard } from "./unsaved-changes-guard";

const push = vi.fn();
vi.mock("next/navigation", () => ({ useRouter: () => ({ push, replace: vi.fn(), refresh: vi.fn() }) }));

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
    expect(push).toHaveBeenCalledWith("/clienti");
    expect(useUnsavedChanges.getState().dirty).toBe(false);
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
