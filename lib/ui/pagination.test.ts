import { describe, expect, it } from "vitest";
import { pageButtons, pageRange, rangeText, readPaging, withPage, withPerPage } from "./pagination";

describe("paging window", () => {
  it("120 rows at 25 per page on page 3", () => {
    const range = pageRange(3, 25, 120);
    expect(rangeText(range, 120)).toBe("Afișează 51–75 din 120");
    expect(pageButtons(range.current, range.pages)).toEqual([1, 2, 3, 4, 5]);
  });

  it.each([
    [10, 20, [1, "…", 9, 10, 11, "…", 20]],
    [1, 20, [1, 2, "…", 20]],
    [2, 20, [1, 2, 3, "…", 20]],
    [3, 20, [1, 2, 3, 4, "…", 20]],
    [20, 20, [1, "…", 19, 20]],
    [7, 7, [1, 2, 3, 4, 5, 6, 7]],
    [4, 8, [1, "…", 3, 4, 5, "…", 8]],
  ])("page %i of %i shows %j", (current, pages, expected) => {
    expect(pageButtons(current, pages)).toEqual(expected);
  });

  it("an empty list shows no rows and one page", () => {
    const range = pageRange(1, 25, 0);
    expect(range).toEqual({ pages: 1, current: 1, first: 0, last: 0 });
    expect(rangeText(range, 0)).toBe("Niciun rezultat");
  });

  it("a page beyond the end shows the last page", () => {
    expect(pageRange(9, 25, 60)).toEqual({ pages: 3, current: 3, first: 51, last: 60 });
  });
});

describe("paging in the URL", () => {
  it.each([
    ["", 1, 25],
    ["page=3&per_page=50", 3, 50],
    ["page=abc&per_page=x", 1, 25],
    ["page=0&per_page=-10", 1, 25],
    ["page=2.5", 1, 25],
    ["per_page=30", 1, 25],
    ["per_page=100&page=2", 2, 100],
  ])("%j reads as page %i, %i per page", (query, page, perPage) => {
    const paging = readPaging(new URLSearchParams(query));
    expect(paging).toEqual({ page, perPage, offset: (page - 1) * perPage });
  });

  it("writes the page and removes it for page 1, keeping other parameters", () => {
    expect(withPage(new URLSearchParams("q=ana&page=2"), 4).toString()).toBe("q=ana&page=4");
    expect(withPage(new URLSearchParams("q=ana&page=2"), 1).toString()).toBe("q=ana");
  });

  it("a new page size returns to page 1 and the default size leaves the URL", () => {
    expect(withPerPage(new URLSearchParams("q=ana&page=3"), 50).toString()).toBe("q=ana&per_page=50");
    expect(withPerPage(new URLSearchParams("page=3&per_page=50"), 25).toString()).toBe("");
  });
});
