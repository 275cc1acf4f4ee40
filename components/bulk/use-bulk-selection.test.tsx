import { act, render, renderHook, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import { BulkActionBar, SelectAllBox } from "./BulkActionBar";
import { useBulkSelection } from "./use-bulk-selection";

describe("row selection of a list", () => {
  it("selects rows and the page, and shows the mixed state while only some are on", () => {
    const { result } = renderHook(() => useBulkSelection<number>(["firma", 1, "", "all"]));
    act(() => result.current.toggle(2));
    expect(result.current.count).toBe(1);
    expect(result.current.someOn([1, 2, 3])).toBe(true);
    expect(result.current.allOn([1, 2, 3])).toBe(false);
    act(() => result.current.setAll([1, 2, 3], true));
    expect(result.current.count).toBe(3);
    expect(result.current.allOn([1, 2, 3])).toBe(true);
    expect(result.current.someOn([1, 2, 3])).toBe(false);
    act(() => result.current.toggle(2));
    expect(result.current.isSelected(2)).toBe(false);
    act(() => result.current.setAll([1, 2, 3], false));
    expect(result.current.count).toBe(0);
    expect(result.current.allOn([])).toBe(false);
  });

  it("changing page or search empties the selection", () => {
    const { result, rerender } = renderHook(({ page, q }) => useBulkSelection<number>(["firma", page, q]), {
      initialProps: { page: 1, q: "" },
    });
    act(() => result.current.setAll([1, 2], true));
    rerender({ page: 2, q: "" });
    expect(result.current.count).toBe(0);
    act(() => result.current.toggle(5));
    rerender({ page: 2, q: "abc" });
    expect(result.current.count).toBe(0);
    expect(result.current.isSelected(5)).toBe(false);
    act(() => result.current.toggle(6));
    rerender({ page: 1, q: "" });
    rerender({ page: 2, q: "abc" });
    expect(result.current.count).toBe(0);
  });
});

describe("the bulk action bar", () => {
  it("is hidden with nothing selected and counts one or many", async () => {
    const onClear = vi.fn();
    const { rerender, container } = render(<BulkActionBar count={0} onClear={onClear} />);
    expect(container).toBeEmptyDOMElement();
    rerender(<BulkActionBar count={1} onClear={onClear} />);
    expect(screen.getByText("1 selectat")).toBeInTheDocument();
    rerender(
      <BulkActionBar count={3} onClear={onClear}>
        <button type="button">Anulează selectate</button>
      </BulkActionBar>,
    );
    expect(screen.getByText("3 selectate")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Deselectează" }));
    expect(onClear).toHaveBeenCalledOnce();
  });

  it("the header box shows the mixed state", () => {
    render(<SelectAllBox all={false} some onChange={() => {}} />);
    expect((screen.getByRole("checkbox") as HTMLInputElement).indeterminate).toBe(true);
  });
});
