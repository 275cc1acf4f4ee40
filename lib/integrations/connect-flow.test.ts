import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ConnectInBrowserFlow, isWebUrl, type ConnectFlowOptions } from "./connect-in-browser-flow";
import { readIntegrationReturns, withoutReturnQuery } from "./return-query";

function setup(overrides: Partial<ConnectFlowOptions> = {}) {
  const statuses: boolean[] = [];
  const spies = {
    readStatus: vi.fn(async () => statuses.shift() ?? false),
    onConnected: vi.fn(),
    onFailure: vi.fn(),
    onWaiting: vi.fn(),
    navigate: vi.fn(),
    openExternal: vi.fn(async () => {}),
  };
  const flow = new ConnectInBrowserFlow({
    request: async () => "https://anaf.example/authorize?x=1",
    pollMs: 4_000,
    failureText: "Conectare eșuată.",
    isDesktop: () => true,
    ...spies,
    ...overrides,
  });
  return { flow, statuses, ...spies };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("connecting in the browser", () => {
  it.each([4_000, 5_000])("inside the desktop program opens the system browser and polls every %i ms until connected, then stops", async (pollMs) => {
    const s = setup({ pollMs });
    s.statuses.push(false, false, true);
    await s.flow.start();
    expect(s.openExternal).toHaveBeenCalledWith("https://anaf.example/authorize?x=1");
    expect(s.flow.state).toBe("waiting");
    expect(s.onWaiting).toHaveBeenCalledOnce();
    await vi.advanceTimersByTimeAsync(pollMs - 1);
    expect(s.readStatus).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(pollMs * 3);
    expect(s.readStatus).toHaveBeenCalledTimes(3);
    expect(s.flow.state).toBe("connected");
    expect(s.onConnected).toHaveBeenCalledOnce();
    await vi.advanceTimersByTimeAsync(pollMs * 5);
    expect(s.readStatus).toHaveBeenCalledTimes(3);
  });

  it("keeps waiting while the status is not yet what the card needs (a Stripe account without charges)", async () => {
    const s = setup();
    await s.flow.start();
    await vi.advanceTimersByTimeAsync(40_000);
    expect(s.readStatus).toHaveBeenCalledTimes(10);
    expect(s.flow.state).toBe("waiting");
  });

  it("checks at once on request", async () => {
    const s = setup();
    s.statuses.push(true);
    await s.flow.start();
    await s.flow.check();
    expect(s.flow.state).toBe("connected");
  });

  it("in a browser navigates to the URL and never waits", async () => {
    const s = setup({ isDesktop: () => false });
    await s.flow.start();
    expect(s.navigate).toHaveBeenCalledWith("https://anaf.example/authorize?x=1");
    expect(s.openExternal).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(20_000);
    expect(s.readStatus).not.toHaveBeenCalled();
    expect(s.flow.state).not.toBe("waiting");
  });

  it.each([
    ["a failed request", async () => Promise.reject(new Error("boom")), "Conectare eșuată."],
    ["a javascript: link", async () => "javascript:alert(document.cookie)", "Conectare eșuată."],
    ["a data: link", async () => "data:text/html,<script>1</script>", "Conectare eșuată."],
    ["an answer without a link", async () => null, "Enable Banking nu a întors link-ul de conectare."],
  ])("%s returns to idle with the card's failure text and opens nothing", async (_, request, text) => {
    const s = setup({ request, missingUrlText: "Enable Banking nu a întors link-ul de conectare." });
    await s.flow.start();
    expect(s.flow.state).toBe("idle");
    expect(s.onFailure).toHaveBeenCalledWith(text);
    expect(s.openExternal).not.toHaveBeenCalled();
    expect(s.navigate).not.toHaveBeenCalled();
  });

  it("stops polling when the page is left", async () => {
    const s = setup();
    await s.flow.start();
    await vi.advanceTimersByTimeAsync(4_000);
    s.flow.dispose();
    await vi.advanceTimersByTimeAsync(40_000);
    expect(s.readStatus).toHaveBeenCalledTimes(1);
  });

  it("accepts only http and https addresses", () => {
    expect([isWebUrl("http://localhost:8000/x"), isWebUrl("https://a.ro"), isWebUrl("javascript:1"), isWebUrl("/relative"), isWebUrl("")]).toEqual([true, true, false, false, false]);
  });
});

describe("the return from an outside party", () => {
  it.each([
    ["ok=anaf&tab=x", [{ kind: "anaf_ok" }], "tab=x"],
    ["err=anaf&detail=Certificat+expirat", [{ kind: "anaf_err", detail: "Certificat expirat" }], ""],
    ["err=anaf", [{ kind: "anaf_err", detail: "detalii necunoscute" }], ""],
    ["stripe=return", [{ kind: "stripe_return" }], ""],
    ["stripe=refresh", [{ kind: "stripe_refresh" }], ""],
    ["code=abc&state=s1", [{ kind: "bank", code: "abc", state: "s1" }], ""],
    ["code=abc", [], null],
    ["tab=x", [], null],
  ])("%s is read as %j and leaves %j", (query, returns, rest) => {
    const params = new URLSearchParams(query);
    expect(readIntegrationReturns(params)).toEqual(returns);
    const next = withoutReturnQuery(params, readIntegrationReturns(params));
    expect(next === null ? null : next.toString()).toBe(rest);
  });
});
