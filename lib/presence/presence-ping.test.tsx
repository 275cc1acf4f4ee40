import { act, render } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { PresencePingBody } from "@/lib/api/presence";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { presenceLabel } from "./presence-label";
import { PresencePing } from "./PresencePing";
import { VISITOR_ID_KEY, visitorId } from "./visitor-id";

let pathname = "/dashboard";
vi.mock("next/navigation", () => ({ usePathname: () => pathname }));

const server = startTestService();
let pings: PresencePingBody[];

function setVisibility(state: "visible" | "hidden") {
  Object.defineProperty(document, "visibilityState", { value: state, configurable: true });
  document.dispatchEvent(new Event("visibilitychange"));
}

async function settle() {
  await act(() => vi.advanceTimersByTimeAsync(20));
}

describe("presence ping", () => {
  beforeEach(async () => {
    await resetWorld();
    vi.useFakeTimers({ shouldAdvanceTime: true });
    pings = [];
    pathname = "/dashboard";
    window.history.replaceState(null, "", "/dashboard");
    server.use(
      http.post(`${BROWSER_API}/stats/ping`, async ({ request }) => {
        pings.push((await request.json()) as PresencePingBody);
        return new HttpResponse(null, { status: 204 });
      }),
    );
  });

  afterEach(() => {
    vi.useRealTimers();
    setVisibility("visible");
  });

  it("pings on the first render and on every page change, then every 45 s, with the values of the moment", async () => {
    signIn();
    const view = render(<PresencePing />);
    await settle();
    expect(pings).toEqual([{ vid: expect.any(String), path: "/dashboard", nav: true, label: "Alice Pop · Firma A", company_id: 1 }]);
    const vid = localStorage.getItem(VISITOR_ID_KEY);
    expect(pings[0].vid).toBe(vid);

    pathname = "/facturi";
    window.history.pushState(null, "", "/facturi");
    view.rerender(<PresencePing />);
    await settle();
    expect(pings[1]).toMatchObject({ path: "/facturi", nav: true, vid });

    act(() => useAuthStore.setState({ selectedCompanyId: 2 }));
    await act(() => vi.advanceTimersByTimeAsync(45_000));
    expect(pings[2]).toMatchObject({ path: "/facturi", nav: false, label: "Alice Pop · Firma B", company_id: 2, vid });
    expect(pings).toHaveLength(3);
  });

  it("sends nothing while the page is hidden and pings again when it shows", async () => {
    render(<PresencePing />);
    await settle();
    expect(pings).toEqual([{ vid: expect.any(String), path: "/dashboard", nav: true, label: "", company_id: "" }]);

    act(() => setVisibility("hidden"));
    await act(() => vi.advanceTimersByTimeAsync(3 * 45_000));
    expect(pings).toHaveLength(1);

    act(() => setVisibility("visible"));
    await settle();
    expect(pings).toHaveLength(2);
    expect(pings[1].nav).toBe(false);
  });

  it("a failing ping changes nothing", async () => {
    server.use(http.post(`${BROWSER_API}/stats/ping`, () => HttpResponse.json({ detail: "x" }, { status: 500 })));
    const errors = vi.spyOn(console, "error");
    render(<PresencePing />);
    await settle();
    expect(errors).not.toHaveBeenCalled();
  });
});

describe("visitor id", () => {
  beforeEach(() => {
    vi.restoreAllMocks();
    localStorage.clear();
  });

  it("is made once and kept in local storage", () => {
    const first = visitorId();
    expect(first).toMatch(/^[0-9a-f-]{36}$/);
    expect(visitorId()).toBe(first);
    expect(localStorage.getItem("lom_vid")).toBe(first);
  });

  it("without randomUUID it is v-, milliseconds and a random number", () => {
    // Shadows the prototype's method on this object only; deleting the own property restores it.
    Object.defineProperty(crypto, "randomUUID", { value: undefined, configurable: true });
    try {
      expect(visitorId()).toMatch(/^v-\d+-\d{1,9}$/);
    } finally {
      delete (crypto as { randomUUID?: unknown }).randomUUID;
    }
    expect(typeof crypto.randomUUID).toBe("function");
  });

  it("without working local storage it is v- and milliseconds for this ping", () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.spyOn(Date, "now").mockReturnValue(1_700_000_000_000);
    expect(visitorId()).toBe("v-1700000000000");
  });
});

describe("presence label", () => {
  it.each([
    [null, null, ""],
    [{ full_name: "Ana Pop", email: "ana@x.ro" }, null, "Ana Pop"],
    [{ full_name: " ", email: "ana@x.ro" }, { name: "Firma" }, "ana@x.ro · Firma"],
    [{ full_name: null, email: "ana@x.ro" }, { name: "Firma" }, "ana@x.ro · Firma"],
  ])("%j in %j is %j", (user, company, label) => {
    expect(presenceLabel(user, company)).toBe(label);
  });
});
