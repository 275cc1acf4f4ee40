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
