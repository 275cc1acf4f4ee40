import { renderHook } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { usePagination } from "./use-pagination";

const replace = vi.fn();
let query = "";
vi.mock("next/navigation", () => ({
  useRouter: () => ({ replace, push: vi.fn() }),
  usePathname: () => "/facturi",
  useSearchParams: () => new URLSearchParams(query),
}));

function at(search: string) {
  query = search;
  window.history.replaceState(null, "", "/facturi" + (search ? "?" + search : ""));
}

describe("list paging in the address", () => {
  beforeEach(() => {
    replace.mockReset();
    at("");
  });

  it("reads page and size from the URL and writes changes without scrolling", () => {
    at("q=ana&page=3&per_page=50");
    const { result } = renderHook(() => usePagination());
    expect(result.current).toMatchObject({ page: 3, perPage: 50, offset: 100, perPageOptions: [10, 25, 50, 100] });
    result.current.setPage(1);
    expect(replace).toHaveBeenLastCalledWith("/facturi?q=ana&per_page=50", { scroll: false });
    result.current.setPerPage(25);
    expect(replace).toHaveBeenLastCalledWith("/facturi?q=ana", { scroll: false });
  });

  it("returns to page 1 when a filter changes, and only then", () => {
    at("page=4");
    const { rerender } = renderHook(({ key }) => usePagination({ resetKey: key }), { initialProps: { key: "a" } });
    rerender({ key: "a" });
    expect(replace).not.toHaveBeenCalled();
    rerender({ key: "b" });
    expect(replace).toHaveBeenCalledWith("/facturi", { scroll: false });
  });

  it("leaves page 1 alone when a filter changes", () => {
    const { rerender } = renderHook(({ key }) => usePagination({ resetKey: key }), { initialProps: { key: "a" } });
    rerender({ key: "b" });
    expect(replace).not.toHaveBeenCalled();
  });
});

describe("a filter changed on a later page", () => {
  beforeEach(() => {
    replace.mockReset();
  });

  it("answers offset 0 in the same render as the new key, never the old offset", () => {
    at("status=all&page=2");
    const offsets: number[] = [];
    const { rerender, result } = renderHook(
      ({ key }) => {
        const paging = usePagination({ resetKey: key });
        offsets.push(paging.offset);
        return paging;
      },
      { initialProps: { key: "all" } },
    );
    expect(result.current.offset).toBe(25);
    offsets.length = 0;
    rerender({ key: "draft" });
    // Every render carrying the new key, before the address catches up, asks for the first page.
    expect(offsets.every((offset) => offset === 0)).toBe(true);
    expect(result.current).toMatchObject({ page: 1, offset: 0 });
    expect(replace).toHaveBeenCalledWith("/facturi?status=all", { scroll: false });
    // The address rewritten to page 1, then the user turns to page 3 under the new filter.
    at("status=draft");
    rerender({ key: "draft" });
    expect(result.current.offset).toBe(0);
    at("status=draft&page=3");
    rerender({ key: "draft" });
    expect(result.current).toMatchObject({ page: 3, offset: 50 });
  });

  it("follows the address again once it moved, even back to the old page", () => {
    at("page=2");
    const { rerender, result } = renderHook(({ key }) => usePagination({ resetKey: key }), { initialProps: { key: "a" } });
    rerender({ key: "b" });
    at("");
    rerender({ key: "b" });
    at("page=2");
    rerender({ key: "b" });
    expect(result.current).toMatchObject({ page: 2, offset: 25 });
  });

  it("follows a page chosen before the address was rewritten", () => {
    at("page=2");
    const { rerender, result } = renderHook(({ key }) => usePagination({ resetKey: key }), { initialProps: { key: "a" } });
    rerender({ key: "b" });
    expect(result.current.offset).toBe(0);
    at("page=4");
    rerender({ key: "b" });
    expect(result.current).toMatchObject({ page: 4, offset: 75 });
  });
});
