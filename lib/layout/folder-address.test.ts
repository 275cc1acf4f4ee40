import { describe, expect, it } from "vitest";
import { FOLDER_ADDRESS_SCRIPT } from "./folder-address";

/** Runs the script against an address and answers the address it leaves, and the kept state. */
function run(address: string, state: unknown = null) {
  const url = new URL(address, "http://localhost:1430");
  let current = url.pathname + url.search + url.hash;
  let kept: unknown = state;
  const window = {
    location: { pathname: url.pathname, search: url.search, hash: url.hash },
    history: {
      state,
      replaceState: (next: unknown, _title: string, target: string) => {
        kept = next;
        current = target;
      },
    },
  };
  new Function("window", FOLDER_ADDRESS_SCRIPT)(window);
  return { address: current, state: kept };
}

describe("the folder address of a page", () => {
  it.each([
    ["/nir", "/nir/"],
    ["/dashboard?tab=2#sus", "/dashboard/?tab=2#sus"],
    ["/contracte/42", "/contracte/42/"],
    ["/nir/", "/nir/"],
    ["/", "/"],
    ["/favicon.ico", "/favicon.ico"],
    ["/contracte/42/index.txt", "/contracte/42/index.txt"],
    ["/v1.2/pagina", "/v1.2/pagina/"],
  ])("%s → %s", (address, expected) => {
    expect(run(address).address).toBe(expected);
  });

  it("keeps the history entry's state", () => {
    expect(run("/nir", { key: "k1" }).state).toEqual({ key: "k1" });
  });
});
