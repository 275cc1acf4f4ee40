import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "./testing";
import { downloadPortalFile, getPortalToken, portalApi, portalApiBase, portalNavigation, portalRequest, PortalApiError, setPortalToken } from "./portal";

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  setPortalToken("portal-tok");
});
afterEach(() => {
  vi.useRealTimers();
  window.history.pushState(null, "", "/");
});

describe("the portal client", () => {
  it.each([
    [true, "localhost", "https://erp.test/api"],
    [false, "localhost", "http://localhost:8000/api"],
    [false, "127.0.0.1", "https://erp.test/api"],
    [false, "192.168.1.10", "https://erp.test/api"],
    [false, "app.firma.ro", "https://erp.test/api"],
  ])("desktop %s on host %s talks to %s", (desktop, host, base) => {
    expect(portalApiBase(desktop, host)).toBe(base);
  });

  it("keeps the token under its key and removes it when given nothing", () => {
    expect(localStorage.getItem("portal_client_token")).toBe("portal-tok");
    setPortalToken();
    expect(getPortalToken()).toBeNull();
  });

  it.each([
    ["/facturi", true],
    ["/portal/facturi", true],
    ["/portal/login", false],
    ["/portal/setup-password", false],
  ])("a 401 on %s removes the token; a full load of the sign-in page: %s", async (page, navigates) => {
    window.history.pushState(null, "", page);
    const load = vi.spyOn(portalNavigation, "load").mockImplementation(() => {});
    service.use(http.get(`${BROWSER_API}/portal-client/facturi`, () => HttpResponse.json({ detail: "expirat" }, { status: 401 })));
    const failure = await portalApi.listInvoices().catch((e) => e);
    expect(failure).toBeInstanceOf(PortalApiError);
    expect(failure).toMatchObject({ name: "PortalApiError", status: 401, detail: "Sesiune expirată. Te rugăm să te autentifici din nou." });
    expect(getPortalToken()).toBeNull();
    expect(load.mock.calls).toEqual(navigates ? [["/portal/login"]] : []);
  });

  it.each([
    [new HttpResponse("<html>Bad gateway</html>", { status: 502 }), 502, "HTTP 502"],
    [HttpResponse.json({ detail: "Factura nu există." }, { status: 404 }), 404, "Factura nu există."],
    [HttpResponse.json({ detail: [{ msg: "lipsă" }] }, { status: 422 }), 422, '[{"msg":"lipsă"}]'],
  ])("a failed answer becomes a PortalApiError with the service's detail or the status", async (answer, status, detail) => {
    service.use(http.get(`${BROWSER_API}/portal-client/me`, () => answer));
    await expect(portalApi.me()).rejects.toMatchObject({ status, detail, message: detail });
  });

  it("sends JSON with credentials, the bearer token, and none with skipAuth", async () => {
    const seen: { auth: string | null; type: string | null; body: unknown; credentials: string }[] = [];
    service.use(
      http.post(`${BROWSER_API}/portal-client/auth/login`, async ({ request }) => {
        seen.push({ auth: request.headers.get("authorization"), type: request.headers.get("content-type"), body: await request.json(), credentials: request.credentials });
        return HttpResponse.json({ access_token: "new", client: { name: "Alfa", company: { name: "Demo" } } });
      }),
      http.post(`${BROWSER_API}/portal-client/auth/logout`, ({ request }) => {
        seen.push({ auth: request.headers.get("authorization"), type: request.headers.get("content-type"), body: null, credentials: request.credentials });
        return HttpResponse.json({});
      }),
    );
    await expect(portalApi.login("a@b.ro", "secret")).resolves.toMatchObject({ access_token: "new" });
    await portalRequest("/portal-client/auth/logout", { method: "POST" });
    expect(seen).toEqual([
      { auth: null, type: "application/json", body: { email: "a@b.ro", password: "secret" }, credentials: "include" },
      { auth: "Bearer portal-tok", type: null, body: null, credentials: "include" },
    ]);
  });

  it("saves a portal file and releases its object URL after 60 s", async () => {
    URL.createObjectURL = vi.fn(() => "blob:pdf");
    const revoke = vi.fn();
    URL.revokeObjectURL = revoke;
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    service.use(http.get(`${BROWSER_API}/portal-client/facturi/5/pdf`, () => new HttpResponse("%PDF", { headers: { "Content-Type": "application/pdf" } })));
    const later = vi.spyOn(globalThis, "setTimeout");
    await downloadPortalFile("/portal-client/facturi/5/pdf", "Factura_FCT-5.pdf");
    expect(click).toHaveBeenCalledOnce();
    const release = later.mock.calls.find(([, ms]) => ms === 60_000);
    expect(release).toBeDefined();
    expect(revoke).not.toHaveBeenCalled();
    (release![0] as () => void)();
    expect(revoke).toHaveBeenCalledWith("blob:pdf");
  });
});
